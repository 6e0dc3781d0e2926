#pragma once
// DissolveSettings: how a dying enemy (or a removed prop) dissolves - duration, the colour it burns to
// and the curve the "_Disolve" amount follows (progress 0..1 -> amount, clamped outside its keys).
//
// Authored in assets/data/dissolve.json as named entries: {"enemy": {...}, "prop": {...}}. Each is
// {"duration": 0.5, "dissolveColor": [r, g, b, a], "dissolveCurve": [[t, v], ...] or keyframe objects}.
// Loaded through Resources as "Data/Dissolve/<name>" (registered by RegisterDissolveSettings), shared,
// immutable once loaded. A bad file throws DataError with the file and member named.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Curve.h"

namespace nf {

struct DissolveSettings {
    float duration = 0.5f;
    engine::Color dissolveColor{0, 0, 0, 1};
    std::shared_ptr<const engine::AnimationCurve> dissolveCurve =
        std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::Linear(0, 0, 1, 1));

    float Duration() const { return duration; }
    const engine::Color& DissolveColor() const { return dissolveColor; }
    const std::shared_ptr<const engine::AnimationCurve>& DissolveCurve() const { return dissolveCurve; }

    static constexpr const char* kResourcePrefix = "Data/Dissolve/";
    static std::string DefaultPath();  // <assets>/data/dissolve.json
    // The named entry of a dissolve file; throws engine::DataError.
    static std::shared_ptr<const DissolveSettings> Load(const std::string& path, std::string_view name);
    static std::shared_ptr<const DissolveSettings> Parse(std::string_view json, std::string displayName,
                                                         std::string_view name);
};

// Registers "Data/Dissolve/<name>" with Resources for the default file (a load error is logged and the
// resource reads as nullptr).
void RegisterDissolveSettings();

}  // namespace nf
