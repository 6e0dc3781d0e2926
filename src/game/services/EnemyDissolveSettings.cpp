/*
 * Turns one named entry of a dissolve JSON file into a checked, shared settings object. Load and
 * Parse differ only in where the text comes from; both end in Read, which takes the duration
 * itself and leaves the colour and curve to ReadColor and ReadCurve. The loader registered at the
 * bottom follows the same path for the default file, but turns a DataError into a logged message
 * and a null resource.
 */
#include "game/services/EnemyDissolveSettings.h"

#include <vector>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"

namespace nf {

namespace {

engine::Color ReadColor(const engine::DataNode& n) {
    if (!n.IsArray() || (n.Size() != 3 && n.Size() != 4)) n.Fail("a colour [r, g, b] or [r, g, b, a]");
    // Three components mean opaque: [1, 0.5, 0] gets alpha 1.
    engine::Color c(n[0].Float(0, 1), n[1].Float(0, 1), n[2].Float(0, 1), n.Size() == 4 ? n[3].Float(0, 1) : 1.0f);
    return c;
}

// [[t, v], ...] (linear between keys) or [{"time", "value", "in", "out"}, ...].
engine::AnimationCurve ReadCurve(const engine::DataNode& n) {
    if (!n.IsArray() || n.Size() == 0) n.Fail("a curve: a non-empty list of keys");
    std::vector<engine::Keyframe> keys;
    bool pairs = false;
    for (size_t i = 0; i < n.Size(); ++i) {
        engine::DataNode k = n[i];
        engine::Keyframe key;
        if (k.IsArray()) {
            if (k.Size() != 2) k.Fail("a key [time, value]");
            // The curve runs over the normalised dissolve: time 0..1, value the dissolved fraction.
            key.time = k[0].Float(0, 1);
            key.value = k[1].Float(0, 1);
            pairs = true;
        } else {
            k.AllowOnly({"time", "value", "in", "out"});
            key.time = k["time"].Float(0, 1);
            key.value = k["value"].Float(0, 1);
            key.inTangent = k.Get("in", 0.0f, -1e4, 1e4);
            key.outTangent = k.Get("out", 0.0f, -1e4, 1e4);
        }
        // Equal times are refused too, so the slope division below never divides by zero.
        if (!keys.empty() && key.time <= keys.back().time) k.Fail("keys in increasing time order");
        keys.push_back(key);
    }
    if (pairs) {  // linear tangents between [t, v] keys
        // Keys [0, 0], [0.5, 0.8], [1, 1] give slopes 1.6 and 0.4, so the middle key enters at 1.6
        // and leaves at 0.4. A single key has no segment and skips the loop.
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            const float slope = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
            keys[i].outTangent = slope;
            keys[i + 1].inTangent = slope;
        }
    }
    return engine::AnimationCurve(std::move(keys));
}

std::shared_ptr<const DissolveSettings> Read(const engine::DataFile& file, std::string_view name) {
    engine::DataNode entry = file.Root()[name];
    entry.AllowOnly({"duration", "dissolveColor", "dissolveCurve"});
    auto s = std::make_shared<DissolveSettings>();
    s->duration = entry["duration"].Float(0, engine::datalimits::kSeconds);
    // Exactly 0.1 is refused as well; the negated test would also catch a NaN.
    if (!(s->duration > 0.1f)) entry["duration"].Fail("a duration above 0.1 s (the death flash takes 0.1 s of it)");
    s->dissolveColor = ReadColor(entry["dissolveColor"]);
    s->dissolveCurve = std::make_shared<engine::AnimationCurve>(ReadCurve(entry["dissolveCurve"]));
    return s;
}

}  // namespace

std::string DissolveSettings::DefaultPath() { return engine::Paths::Asset("data/dissolve.json"); }

std::shared_ptr<const DissolveSettings> DissolveSettings::Load(const std::string& path, std::string_view name) {
    return Read(engine::DataFile::Load(path), name);
}

std::shared_ptr<const DissolveSettings> DissolveSettings::Parse(std::string_view json, std::string displayName,
                                                                std::string_view name) {
    return Read(engine::DataFile::Parse(json, std::move(displayName)), name);
}

void RegisterDissolveSettings() {
    engine::Resources::RegisterPrefix<DissolveSettings>(
        DissolveSettings::kResourcePrefix, [](std::string_view path) -> std::shared_ptr<DissolveSettings> {
            // "Data/Dissolve/enemy" leaves "enemy". The path must be at least as long as the
            // prefix, or substr throws std::out_of_range, which the catch below does not take.
            const std::string_view name = path.substr(std::string_view(DissolveSettings::kResourcePrefix).size());
            try {
                // The cast only fits the loader's return type. Read creates the object non-const,
                // but it is shared, so holders must not modify it.
                return std::const_pointer_cast<DissolveSettings>(DissolveSettings::Load(DissolveSettings::DefaultPath(), name));
            } catch (const engine::DataError& e) {
                engine::Log::Error("{}", e.what());
                return nullptr;
            }
        });
}

}  // namespace nf
