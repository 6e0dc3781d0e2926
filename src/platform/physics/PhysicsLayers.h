#pragma once
// PhysicsLayers: the 32 physics layers, their names and which layers' triggers meet.
//
// A collider is on its object's layer (0..31). Two colliders can only touch when the matrix says their
// layers interact; the matrix is symmetric and is authored in a layer file together with the grid cell
// size of the broad phase. The engine knows no layer by meaning: the game's layer names and numbers
// live in its file (Physics2D::UseLayerFile), and game code looks them up by name or keeps its own
// constants checked against the file.
//
// Guarantees: Interacts(a, b) == Interacts(b, a); out-of-range layers interact with nothing.
// The loader rejects a bad file with one message naming the file, the path inside it and what was
// expected; it never keeps half of a bad file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kPhysicsLayerCount = 32;

class LayerMatrix {
public:
    // No names, nothing interacts.
    LayerMatrix();
    // Every layer with every layer (the matrix used until a layer file is loaded).
    static LayerMatrix AllInteract();

    bool Interacts(int a, int b) const;
    void SetInteracts(int a, int b, bool interacts);
    // Bit b set when layer `layer` interacts with layer b.
    uint32_t Mask(int layer) const { return layer >= 0 && layer < kPhysicsLayerCount ? masks[layer] : 0u; }

    // "" for an unnamed layer.
    const std::string& Name(int layer) const;
    void SetName(int layer, std::string name);
    // -1 when no layer has that name.
    int IndexOf(std::string_view name) const;

private:
    std::array<uint32_t, kPhysicsLayerCount> masks{};
    std::array<std::string, kPhysicsLayerCount> names;
};

struct PhysicsSettings {
    LayerMatrix layers = LayerMatrix::AllInteract();
    float cellSize = 1.0f;            // world units per grid cell; about twice a typical enemy radius
    int maxCellsPerCollider = 64;     // a collider covering more cells is tested apart from the grid
};

// File shape:
// { "cellSize": 1.0, "maxCellsPerCollider": 64,
//   "layers": { "Default": 0, "Player": 1, ..., "Enemy": 7 },
//   "interactions": { "Player": ["Enemy", ...], ... } }
// Interactions are listed once per pair (either side); listing a pair twice is allowed.
std::optional<PhysicsSettings> ParsePhysicsSettings(std::string_view jsonText, std::string_view fileName,
                                                    std::string& error);
std::optional<PhysicsSettings> LoadPhysicsSettings(const std::string& path, std::string& error);

}  // namespace engine
