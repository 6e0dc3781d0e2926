#pragma once
// AnimationCurve: an authored keyframed curve (time -> value), cubic Hermite between keys.
//
// Evaluate() clamps outside the key range to the first/last key's value (easing tasks evaluate with
// progress above 1 on their last frame). An empty curve evaluates to 0; one key is a constant.
// Keys are kept sorted by time.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float t) const;
    void AddKey(Keyframe k);
    const std::vector<Keyframe>& Keys() const { return keys_; }

    // Reads [[time, value], ...] or [{"time":..,"value":..,"in":..,"out":..}, ...]; pairs get linear
    // tangents. On failure returns false and names what was wrong in error.
    static bool FromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
