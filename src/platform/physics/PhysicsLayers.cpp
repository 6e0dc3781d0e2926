/*
 * Stores which layers meet as one 32-bit mask per layer, and turns a layer file into such a matrix
 * plus the grid settings. Text or a path becomes a DataFile, which ReadPhysicsSettings walks in a
 * fixed order: layer names first, then the interactions that refer to them. Problems inside the
 * reading code travel as DataError and are turned at each entry point into an empty optional and a
 * message in `error`.
 */
#include "platform/physics/PhysicsLayers.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/DataFile.h"

namespace engine {

LayerMatrix::LayerMatrix() = default;

LayerMatrix LayerMatrix::AllInteract() {
    LayerMatrix m;
    m.masks.fill(0xFFFFFFFFu);
    return m;
}

// The range check comes first because a bad number would index outside `masks` or shift by an
// invalid amount.
bool LayerMatrix::Interacts(int a, int b) const {
    if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) return false;
    return (masks[a] >> b) & 1u;
}

// Writes both halves of the pair, since Interacts reads only the row of its first argument: for
// layers 1 and 7, bit 7 of masks[1] and bit 1 of masks[7] change together. With a == b both writes
// hit the same bit.
void LayerMatrix::SetInteracts(int a, int b, bool interacts) {
    if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) return;
    if (interacts) {
        masks[a] |= 1u << b;
        masks[b] |= 1u << a;
    } else {
        masks[a] &= ~(1u << b);
        masks[b] &= ~(1u << a);
    }
}

const std::string& LayerMatrix::Name(int layer) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string empty;
    return layer >= 0 && layer < kPhysicsLayerCount ? names[layer] : empty;
}

void LayerMatrix::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kPhysicsLayerCount) names[layer] = std::move(name);
}

int LayerMatrix::IndexOf(std::string_view name) const {
    // Unnamed layers hold "", so without this an empty name would match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kPhysicsLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::optional<PhysicsSettings> ReadPhysicsSettings(const DataFile& file, std::string& error) {
    try {
        DataNode root = file.Root();
        if (!root.IsObject()) root.Fail("an object");
        root.AllowOnly({"cellSize", "maxCellsPerCollider", "layers", "interactions"});
        PhysicsSettings out;
        // PhysicsSettings starts with every layer meeting every other; starting from an empty
        // matrix makes the listed interactions the only ones.
        out.layers = LayerMatrix();
        if (auto cell = root.Optional("cellSize")) {
            out.cellSize = cell->Positive(datalimits::kSize);
        }
        if (auto maxCells = root.Optional("maxCellsPerCollider")) out.maxCellsPerCollider = maxCells->Int(1, 1 << 20);

        DataNode layers = root["layers"];
        if (!layers.IsObject()) layers.Fail("an object of layer names to numbers");
        for (const std::string& name : layers.Keys()) {
            DataNode entry = layers[name];
            if (name.empty()) entry.Fail("a non-empty layer name");
            int index = entry.Int(0, kPhysicsLayerCount - 1);
            // Two names may not share a number, as the second would overwrite the first.
            if (!out.layers.Name(index).empty())
                entry.FailMessage(fmt::format("layer {} is already named \"{}\"", index, out.layers.Name(index)));
            out.layers.SetName(index, name);
        }
        if (auto inter = root.Optional("interactions")) {
            if (!inter->IsObject()) inter->Fail("an object of layer name to list of layer names");
            for (const std::string& name : inter->Keys()) {
                DataNode list = (*inter)[name];
                int a = out.layers.IndexOf(name);
                if (a < 0) list.FailMessage(fmt::format("\"{}\" is not a layer declared in /layers", name));
                if (!list.IsArray()) list.Fail("a list of layer names");
                for (size_t i = 0; i < list.Size(); ++i) {
                    DataNode other = list[i];
                    std::string otherName = other.String();
                    int b = out.layers.IndexOf(otherName);
                    if (b < 0) other.FailMessage(fmt::format("\"{}\" is not a layer declared in /layers", otherName));
                    out.layers.SetInteracts(a, b, true);
                }
            }
        }
        error.clear();
        return out;
    } catch (const DataError& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<PhysicsSettings> ParsePhysicsSettings(std::string_view text, std::string_view fileName, std::string& error) {
    try {
        // Parse runs before the reader's own try block is entered, so its DataError has to be
        // caught here.
        return ReadPhysicsSettings(DataFile::Parse(text, std::string(fileName)), error);
    } catch (const DataError& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<PhysicsSettings> LoadPhysicsSettings(const std::string& path, std::string& error) {
    try {
        return ReadPhysicsSettings(DataFile::Load(path), error);
    } catch (const DataError& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace engine
