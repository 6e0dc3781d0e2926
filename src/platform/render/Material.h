#pragma once
// Material and MaterialPropertyBlock: named colour and number properties read by the sprite shader.
//
// The sprite shader knows two properties besides the texture: "_Overlay" (a colour laid over the sprite:
// rgb = lerp(texel.rgb, overlay.rgb, overlay.a), alpha kept; hit flashes, dissolve tint) and "_Disolve"
// (0..1: pixels whose noise value is below it are cut, with a thin rim in the overlay colour). Renderers
// copy both into their vertices, so a thousand private materials still draw in one batch. Other properties
// are stored and read back (game code animates them) but do not change the picture.
//
// Renderers share a material by default; asking a renderer for its material makes a private copy for
// that object alone (see SpriteRenderer). Property ids come from PropertyToID and are stable for the run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/RenderBackend.h"

namespace engine {

class MaterialProperties {
public:
    static int PropertyToID(std::string_view name);
    static int OverlayId();   // "_Overlay"
    static int DissolveId();  // "_Disolve"

    void SetColor(int id, const Color& c);
    void SetColor(std::string_view name, const Color& c) { SetColor(PropertyToID(name), c); }
    void SetFloat(int id, float v);
    void SetFloat(std::string_view name, float v) { SetFloat(PropertyToID(name), v); }
    // Missing properties read as transparent black / 0.
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    bool HasColor(int id) const;
    bool HasFloat(int id) const;
    bool IsEmpty() const { return entries.empty(); }
    void Clear() { entries.clear(); }

private:
    struct Entry {
        int id;
        bool isColor;
        Color value;  // numbers live in r
    };
    const Entry* Find(int id, bool isColor) const;
    std::vector<Entry> entries;
};

class Material : public MaterialProperties {
public:
    explicit Material(std::string name, BlendMode blend = BlendMode::Alpha) : name(std::move(name)), blend(blend) {}
    const std::string& GetName() const { return name; }
    BlendMode GetBlend() const { return blend; }
    void SetBlend(BlendMode b) { blend = b; }
    // A private copy: same properties, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

    // The shared default sprite material (alpha blended, no overlay, no dissolve).
    static std::shared_ptr<Material> DefaultSprite();
    // The shared additive material (glows, sparks).
    static std::shared_ptr<Material> DefaultAdditive();

private:
    std::string name;
    BlendMode blend;
};

// Per-renderer values laid over the material without copying it.
class MaterialPropertyBlock : public MaterialProperties {};

}  // namespace engine
