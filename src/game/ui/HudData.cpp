/*
 * Turns data/hud.json into one shared, read-only HudData. Get is the usual way in: on its first
 * call it runs Load, which walks the JSON tree and has ReadCurve and ReadJoystick check and
 * convert the nested parts. Each reader stops at the first bad value by throwing, so a half-filled
 * object never leaves Load. Get catches that and keeps the built-in defaults instead.
 */
#include "game/ui/HudData.h"

#include <vector>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace nf {

namespace {

// [[t, v], ...] with linear tangents between the keys.
engine::AnimationCurve ReadCurve(const engine::DataNode& n, double minValue) {
    if (!n.IsArray() || n.Size() == 0) n.Fail("a curve: a non-empty list of [time, value] keys");
    // Filled in file order; the tangents come afterwards, because a key's slope depends on its
    // neighbour.
    std::vector<engine::Keyframe> keys;
    for (size_t i = 0; i < n.Size(); ++i) {
        engine::DataNode k = n[i];
        if (!k.IsArray() || k.Size() != 2) k.Fail("a key [time, value]");
        engine::Keyframe key;
        // Curves run over the normalised life of a number: time 0..1, values a scale or a fraction.
        key.time = k[0].Float(0, 1);
        key.value = k[1].Float(minValue, 100);
        // Strictly increasing times also keep the slope division below from dividing by zero.
        if (!keys.empty() && key.time <= keys.back().time) k.Fail("keys in increasing time order");
        keys.push_back(key);
    }
    // Keys (0, 0), (0.5, 1), (1, 0) give slopes 2 and -2: the middle key arrives with 2 and leaves
    // with -2, which makes a sharp corner. A single key skips the loop.
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const float slope = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
        keys[i].outTangent = slope;
        keys[i + 1].inTangent = slope;
    }
    return engine::AnimationCurve(std::move(keys));
}

// Screen sizes are in reference pixels: a few screens at most.
constexpr double kPixels = 10000;

float Positive(const engine::DataNode& n, double max) { return n.Positive(max); }

float Unit(const engine::DataNode& n) { return n.Float(0, 1); }

JoystickData ReadJoystick(const engine::DataNode& n, bool withPlacement) {
    // Only moveBar may name a placement. In the plain joystick the member is rejected as unknown,
    // and the field keeps its default.
    if (withPlacement) n.AllowOnly({"placement", "handleRange", "deadZone", "backgroundSize", "handleSize"});
    else n.AllowOnly({"handleRange", "deadZone", "backgroundSize", "handleSize"});
    JoystickData j;
    if (withPlacement) {
        engine::DataNode p = n["placement"];
        j.placement = p.String();
        if (j.placement != "Fixed" && j.placement != "Floating" && j.placement != "Dynamic")
            p.Fail("Fixed, Floating or Dynamic");
    }
    j.handleRange = Positive(n["handleRange"], engine::datalimits::kFactor);
    j.deadZone = Unit(n["deadZone"]);
    j.backgroundSize = Positive(n["backgroundSize"], kPixels);
    j.handleSize = Positive(n["handleSize"], kPixels);
    return j;
}

}  // namespace

std::string HudData::DefaultPath() { return engine::Paths::Asset("data/hud.json"); }

std::shared_ptr<const HudData> HudData::Load(const std::string& path) {
    engine::DataFile file = engine::DataFile::Load(path, "data/hud.json");
    engine::DataNode root = file.Root();
    root.AllowOnly({"damageNumbers", "joystick", "moveBar"});
    auto data = std::make_shared<HudData>();
    engine::DataNode dn = root["damageNumbers"];
    dn.AllowOnly({"prepared", "duration", "maxScale", "maxY", "fontSize", "scaleCurve", "positionCurve"});
    DamageNumbersData& d = data->damageNumbers;
    d.prepared = dn["prepared"].Int(0, 5000);
    d.duration = Positive(dn["duration"], engine::datalimits::kSeconds);
    d.maxScale = Positive(dn["maxScale"], engine::datalimits::kFactor);
    // Unlike the sizes, this may be zero or negative.
    d.maxY = dn["maxY"].Float(-kPixels, kPixels);
    d.fontSize = Positive(dn["fontSize"], 1000);
    d.scaleCurve = ReadCurve(dn["scaleCurve"], 0);            // a scale: 0 or more
    d.positionCurve = ReadCurve(dn["positionCurve"], -100);   // a fraction of maxY, either way
    data->joystick = ReadJoystick(root["joystick"], false);
    data->moveBar = ReadJoystick(root["moveBar"], true);
    return data;
}

std::shared_ptr<const HudData> HudData::Get() {
    static std::shared_ptr<const HudData> cached;
    if (cached) return cached;
    try {
        cached = Load(DefaultPath());
    } catch (const std::exception& e) {
        engine::Log::Error("HUD data: {}", e.what());
        // The defaults are cached too, so a bad file is read and logged once and not tried again
        // during the run.
        cached = std::make_shared<HudData>();
    }
    return cached;
}

}  // namespace nf
