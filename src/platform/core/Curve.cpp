/*
 * Builds key lists sorted by time and evaluates them as piecewise cubics. The constructor sorts
 * and AddKey inserts in place, and the binary search in Evaluate depends on that order. FromJson
 * parses into local data and assigns the result only once every key was accepted, so a failed load
 * leaves the caller's curve as it was.
 */
#include "platform/core/Curve.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order given, which allows a jump: just
    // before that time the curve heads for the first of them, and after it starts from the last.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 0) to (2, 10) the slope is 5. Equal times would divide by zero, so they get slope
    // 0.
    const float slope = (t1 != t0) ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Flat tangents at both ends give the slow start and stop: from (0, 0) to (1, 1), t = 0.25
    // evaluates to 0.15625.
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe k) {
    // upper_bound places the new key after existing keys of the same time, matching the
    // constructor's order.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    keys_.insert(it, k);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // With t strictly between the first and last key times, hi is neither begin() nor end(), so
    // both neighbours exist.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights. Tangents are slopes per unit of time, so they are scaled by dt to fit the
    // 0..1 range of s. For keys (0, 0) and (2, 10) with facing tangents of 5, t = 1 gives s = 0.5
    // and 0 + 1.25 + 5 - 1.25 = 5.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

bool AnimationCurve::FromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error) {
    if (!j.is_array() || j.empty()) {
        error = "expected a non-empty array of keys";
        return false;
    }
    std::vector<Keyframe> keys;
    bool pairs = false;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& k = j[i];
        Keyframe key;
        if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number()) {
            key.time = k[0].get<float>();
            key.value = k[1].get<float>();
            // One pair is enough to switch the whole list to linear tangents, replacing the "in"
            // and "out" values on every segment.
            pairs = true;
        } else if (k.is_object() && k.contains("time") && k["time"].is_number() && k.contains("value") &&
                   k["value"].is_number()) {
            key.time = k["time"].get<float>();
            key.value = k["value"].get<float>();
            if (k.contains("in")) {
                if (!k["in"].is_number()) { error = "[" + std::to_string(i) + "].in: expected a number"; return false; }
                key.inTangent = k["in"].get<float>();
            }
            if (k.contains("out")) {
                if (!k["out"].is_number()) { error = "[" + std::to_string(i) + "].out: expected a number"; return false; }
                key.outTangent = k["out"].get<float>();
            }
        } else {
            error = "[" + std::to_string(i) + "]: expected [time, value] or {time, value, in, out}";
            return false;
        }
        keys.push_back(key);
    }
    AnimationCurve c(std::move(keys));
    if (pairs) {
        // Linear segments between the given points.
        auto& ks = c.keys_;
        // The constructor has already sorted the keys, so each slope joins neighbours in time, not
        // neighbours in the file.
        for (size_t i = 0; i + 1 < ks.size(); ++i) {
            const float dt = ks[i + 1].time - ks[i].time;
            const float slope = dt > 0 ? (ks[i + 1].value - ks[i].value) / dt : 0.0f;
            ks[i].outTangent = slope;
            ks[i + 1].inTangent = slope;
        }
    }
    out = std::move(c);
    return true;
}

}  // namespace engine
