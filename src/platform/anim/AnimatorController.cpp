/*
 * Reads authored animation JSON into an AnimatorController and answers the lookups and key
 * evaluation that playback needs. Parse and Load both hand a DataFile to ReadController, which
 * fills parameters first, then state names, then each state's clip and transitions, and last the
 * any-state list and default state. That order matters because conditions store parameter indexes
 * and transitions store state indexes, so both lists must be complete before anything refers to
 * them. The readers report bad input by throwing DataError, which the two entry points turn into a
 * null result with a message. Evaluation relies on keys being sorted by time, which the readers
 * enforce.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/TextHash.h"

namespace engine {

// ---- evaluation

glm::vec4 AnimTrack::Evaluate(float time) const {
    // The loader refuses a track without keys, so only a track built in code gets this zero value.
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // last key at or before time
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
    // The two clamps above leave time strictly between the first and last key, so the search lands
    // past the first key and before the end, and both it and it - 1 can be read.
    const AnimKey& b = *it;
    const AnimKey& a = *(it - 1);
    // Active must hold rather than blend: it counts as on when x is not 0, so a blend from 0 to 1
    // would switch the object on right after the first key.
    if (step || property == AnimProperty::Active || b.time <= a.time) return a.value;
    // Keys at 1 s and 3 s with values 10 and 20, asked at 1.5 s: u = 0.5 / 2 = 0.25, giving 12.5.
    float u = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * u;
}

int AnimationClip::SpriteIndexAt(float t) const {
    if (sprites.empty()) return -1;
    auto it = std::upper_bound(sprites.begin(), sprites.end(), t, [](float v, const SpriteKey& k) { return v < k.time; });
    // Before the first key there is nothing to step back to, so the first sprite shows early
    // instead of none.
    if (it == sprites.begin()) return 0;
    return static_cast<int>(it - sprites.begin()) - 1;
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// At most one parameter can match in a loaded controller, since ReadController rejects two names
// with the same id.
int AnimatorController::FindParameter(int32_t id) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == id) return static_cast<int>(i);
    return -1;
}

// ---- reading

namespace {

// Times inside a clip (keys, events, lengths, exit times): 0 or more, at most an hour.
float NonNegative(const DataNode& n) { return n.Float(0, datalimits::kSeconds); }

// Compares the whole name rather than its hash, so a misspelt name that happens to share an id is
// still refused.
int FindParameterByName(const AnimatorController& c, const std::string& name) {
    for (size_t i = 0; i < c.parameters.size(); ++i)
        if (c.parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimProperty ReadProperty(const DataNode& n) {
    return n.Enum<AnimProperty>({{"position", AnimProperty::Position},
                                 {"scale", AnimProperty::Scale},
                                 {"rotation", AnimProperty::Rotation},
                                 {"color", AnimProperty::Color},
                                 {"active", AnimProperty::Active}});
}

// Packs the value of any property into one vec4, leaving unused components at 0. It also writes to
// the track: the first key of a position or scale track fixes the component count for the rest.
glm::vec4 ReadValue(const DataNode& n, AnimTrack& track, bool first) {
    glm::vec4 v(0.0f);
    switch (track.property) {
        case AnimProperty::Rotation:
            v.x = n.Float(-36000, 36000);  // degrees: a hundred turns at most
            break;
        case AnimProperty::Active:
            v.x = n.Bool() ? 1.0f : 0.0f;
            break;
        case AnimProperty::Color: {
            if (!n.IsArray() || (n.Size() != 3 && n.Size() != 4)) n.Fail("a colour [r, g, b] or [r, g, b, a]");
            // A missing alpha means opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
            v = glm::vec4(n[0].Float(0, 1), n[1].Float(0, 1), n[2].Float(0, 1), n.Size() == 4 ? n[3].Float(0, 1) : 1.0f);
            break;
        }
        case AnimProperty::Position:
        case AnimProperty::Scale: {
            if (!n.IsArray() || (n.Size() != 2 && n.Size() != 3)) n.Fail("a vector [x, y] or [x, y, z]");
            int count = static_cast<int>(n.Size());
            // The count is stored once per track and decides whether z is animated, so keys with
            // and without z cannot be mixed.
            if (first) track.components = count;
            else if (count != track.components)
                n.Fail(fmt::format("a vector of {} numbers like the track's first key", track.components));
            const double lim = datalimits::kSize;
            v = glm::vec4(n[0].Float(-lim, lim), n[1].Float(-lim, lim), count == 3 ? n[2].Float(-lim, lim) : 0.0f, 0.0f);
            break;
        }
    }
    return v;
}

// Sprites and tracks are read before the length because their last key supplies the default, and
// events after it because their times are checked against it.
AnimationClip ReadClip(const DataNode& n) {
    n.AllowOnly({"length", "loop", "sprites", "spriteTarget", "tracks", "events"});
    AnimationClip clip;
    clip.loop = n.Get("loop", false);
    clip.spriteTarget = n.Get("spriteTarget", "");
    float lastKey = 0;
    if (auto sprites = n.Optional("sprites")) {
        if (sprites->IsObject()) {
            sprites->AllowOnly({"fps", "frames"});
            float fps = (*sprites)["fps"].Positive(1000);
            DataNode frames = (*sprites)["frames"];
            if (!frames.IsArray() || frames.Size() == 0) frames.Fail("a non-empty list of sprite names");
            // Frame i starts at i / fps, and the end counts one frame more so the last one gets
            // its full time: 4 frames at 10 fps start at 0, 0.1, 0.2 and 0.3 and end at 0.4.
            // Requiring a positive fps keeps these divisions valid.
            for (size_t i = 0; i < frames.Size(); ++i)
                clip.sprites.push_back({static_cast<float>(i) / fps, frames[i].String()});
            lastKey = std::max(lastKey, static_cast<float>(frames.Size()) / fps);
        } else if (sprites->IsArray()) {
            // Here the last key adds only its own time, so without an explicit "length" the clip
            // ends the moment its last sprite appears.
            for (size_t i = 0; i < sprites->Size(); ++i) {
                DataNode k = (*sprites)[i];
                k.AllowOnly({"time", "sprite"});
                SpriteKey key{NonNegative(k["time"]), k["sprite"].String()};
                // Equal times are accepted, earlier ones are not: SpriteIndexAt does a binary
                // search and needs sorted keys.
                if (!clip.sprites.empty() && key.time < clip.sprites.back().time)
                    k["time"].Fail("a time not before the previous key's");
                lastKey = std::max(lastKey, key.time);
                clip.sprites.push_back(std::move(key));
            }
        } else {
            sprites->Fail("{\"fps\": n, \"frames\": [...]} or a list of {\"time\", \"sprite\"} keys");
        }
    }
    if (auto tracks = n.Optional("tracks")) {
        if (!tracks->IsArray()) tracks->Fail("a list of tracks");
        for (size_t i = 0; i < tracks->Size(); ++i) {
            DataNode t = (*tracks)[i];
            t.AllowOnly({"target", "property", "step", "keys"});
            AnimTrack track;
            track.target = t.Get("target", "");
            track.property = ReadProperty(t["property"]);
            track.step = t.Get("step", false);
            DataNode keys = t["keys"];
            if (!keys.IsArray() || keys.Size() == 0) keys.Fail("a non-empty list of keys");
            for (size_t j = 0; j < keys.Size(); ++j) {
                DataNode k = keys[j];
                k.AllowOnly({"time", "value"});
                AnimKey key;
                key.time = NonNegative(k["time"]);
                if (!track.keys.empty() && key.time < track.keys.back().time)
                    k["time"].Fail("a time not before the previous key's");
                // Index 0 marks the key that sets the track's component count.
                key.value = ReadValue(k["value"], track, j == 0);
                lastKey = std::max(lastKey, key.time);
                track.keys.push_back(key);
            }
            clip.tracks.push_back(std::move(track));
        }
    }
    // An authored length wins even when it is shorter than the last key. Events do not extend the
    // default, so a clip holding only events has length 0 unless one is given.
    if (auto len = n.Optional("length")) clip.length = NonNegative(*len);
    else clip.length = lastKey;
    // A loop of zero length would have no period to wrap the time around.
    if (clip.loop && clip.length <= 0.0f) n.FailMessage("a looping clip needs a positive length");
    if (auto events = n.Optional("events")) {
        if (!events->IsArray()) events->Fail("a list of events");
        for (size_t i = 0; i < events->Size(); ++i) {
            DataNode e = (*events)[i];
            e.AllowOnly({"time", "method"});
            AnimEventDef ev;
            ev.time = NonNegative(e["time"]);
            // An event exactly at the end is allowed; a later one would lie outside the clip.
            if (ev.time > clip.length) e["time"].Fail(fmt::format("a time within the clip (0..{})", clip.length));
            ev.method = e["method"].String();
            if (ev.method.empty()) e["method"].Fail("a method name");
            ev.methodId = TextHash(ev.method);
            clip.events.push_back(std::move(ev));
        }
        // Unlike keys, events may be written in any order. The stable sort keeps those with equal
        // times in file order.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimEventDef& a, const AnimEventDef& b) { return a.time < b.time; });
    }
    return clip;
}

// Needs the controller's parameters to be complete, because the condition keeps an index into them
// and not the name.
AnimCondition ReadCondition(const DataNode& n, const AnimatorController& c) {
    AnimCondition cond;
    // Resolves the parameter named under the given key to its index, and rejects an undeclared
    // name or one of another type, so a condition cannot compare a flag as a number.
    auto param = [&](const char* key, AnimParameterType type, const char* typeName) {
        DataNode p = n[key];
        std::string name = p.String();
        int index = FindParameterByName(c, name);
        if (index < 0) p.FailMessage(fmt::format("\"{}\" is not a declared parameter", name));
        if (c.parameters[static_cast<size_t>(index)].type != type)
            p.FailMessage(fmt::format("\"{}\" is not a {} parameter", name, typeName));
        return index;
    };
    if (n.Has("trigger")) {
        n.AllowOnly({"trigger"});
        cond.parameter = param("trigger", AnimParameterType::Trigger, "trigger");
        cond.mode = AnimConditionMode::If;
    } else if (n.Has("flag")) {
        n.AllowOnly({"flag", "is"});
        cond.parameter = param("flag", AnimParameterType::Flag, "flag");
        // "is": false turns into IfNot, so one flag can drive transitions both ways.
        cond.mode = n["is"].Bool() ? AnimConditionMode::If : AnimConditionMode::IfNot;
    } else if (n.Has("number")) {
        n.AllowOnly({"number", "greater", "less"});
        cond.parameter = param("number", AnimParameterType::Number, "number");
        // The two are equal when both are present or both are missing, and either case is an
        // error.
        if (n.Has("greater") == n.Has("less")) n.FailMessage("expected exactly one of \"greater\" or \"less\"");
        cond.mode = n.Has("greater") ? AnimConditionMode::Greater : AnimConditionMode::Less;
        // Number parameters carry speeds, directions and the like: a threshold beyond any of them is a slip.
        cond.threshold = n.Has("greater") ? n["greater"].Float(-1e6, 1e6) : n["less"].Float(-1e6, 1e6);
    } else {
        n.Fail("a condition {\"trigger\": name}, {\"flag\": name, \"is\": bool} or {\"number\": name, \"greater\"|\"less\": n}");
    }
    return cond;
}

// Targets become state indexes, so every state must already be in the controller, at least by
// name.
std::vector<AnimTransition> ReadTransitions(const DataNode& list, const AnimatorController& c, bool anyState) {
    if (!list.IsArray()) list.Fail("a list of transitions");
    std::vector<AnimTransition> out;
    for (size_t i = 0; i < list.Size(); ++i) {
        DataNode t = list[i];
        if (anyState) t.AllowOnly({"to", "when", "exitTime", "canTransitionToSelf"});
        else t.AllowOnly({"to", "when", "exitTime"});
        AnimTransition tr;
        std::string to = t["to"].String();
        tr.target = c.FindState(to);
        if (tr.target < 0) t["to"].FailMessage(fmt::format("\"{}\" is not a state of this controller", to));
        if (auto when = t.Optional("when")) {
            if (!when->IsArray()) when->Fail("a list of conditions");
            for (size_t j = 0; j < when->Size(); ++j) tr.conditions.push_back(ReadCondition((*when)[j], c));
        }
        if (auto exit = t.Optional("exitTime")) tr.exitTime = NonNegative(*exit);
        // With no conditions and no exit time nothing would hold the transition back. An empty
        // "when" list counts as no conditions, while an exit time of 0 counts as given because
        // presence is tested, not value.
        if (tr.conditions.empty() && !tr.exitTime)
            t.FailMessage("a transition needs conditions (\"when\") or an \"exitTime\"");
        if (anyState) tr.canTransitionToSelf = t.Get("canTransitionToSelf", false);
        out.push_back(std::move(tr));
    }
    return out;
}

// Builds the controller locally and returns it only at the end, so an exception on the way
// discards the partial one.
std::shared_ptr<const AnimatorController> ReadController(const DataFile& file) {
    DataNode root = file.Root();
    if (!root.IsObject()) root.Fail("an object");
    root.AllowOnly({"parameters", "defaultState", "states", "anyState"});
    auto c = std::make_shared<AnimatorController>();
    c->name = file.Name();
    if (auto params = root.Optional("parameters")) {
        if (!params->IsObject()) params->Fail("an object of parameter name to type");
        for (const std::string& name : params->Keys()) {
            DataNode p = (*params)[name];
            AnimParameterDef def;
            def.name = name;
            def.id = TextHash(name);
            const std::vector<std::pair<std::string_view, AnimParameterType>> types = {
                {"trigger", AnimParameterType::Trigger}, {"flag", AnimParameterType::Flag}, {"number", AnimParameterType::Number}};
            // A parameter is either a bare type, as in "Hit": "trigger", or an object that can add
            // a default, as in "Speed": {"type": "number", "default": 1}.
            if (p.IsObject()) {
                p.AllowOnly({"type", "default"});
                def.type = p["type"].Enum(types);
                if (auto d = p.Optional("default")) {
                    if (def.type == AnimParameterType::Flag) def.defaultFlag = d->Bool();
                    else if (def.type == AnimParameterType::Number) def.defaultNumber = d->Float(-1e6, 1e6);
                    else d->FailMessage("a trigger has no default");
                }
            } else {
                def.type = p.Enum(types);
            }
            // Animators address parameters by id, so two names with the same hash could not be
            // told apart.
            if (c->FindParameter(def.id) >= 0) p.FailMessage(fmt::format("\"{}\" has the same id as another parameter", name));
            c->parameters.push_back(std::move(def));
        }
    }
    DataNode states = root["states"];
    if (!states.IsObject() || states.Keys().empty()) states.Fail("an object of at least one state");
    const std::vector<std::string> names = states.Keys();
    for (const std::string& name : names) {  // names first, so transitions may point forward
        AnimState s;
        s.name = name;
        c->states.push_back(std::move(s));
    }
    for (size_t i = 0; i < names.size(); ++i) {
        DataNode s = states[names[i]];
        if (!s.IsObject()) s.Fail("a state object");
        s.AllowOnly({"clip", "speed", "speedParameter", "transitions"});
        // The reference stays valid because no state is added after the loop above.
        AnimState& state = c->states[i];
        // A state without a clip keeps an empty one: length 0, no loop, nothing to draw.
        if (auto clip = s.Optional("clip")) state.clip = ReadClip(*clip);
        state.speed = s.Get("speed", 1.0f, 0, 100);  // 0 holds the state's first frame
        if (auto sp = s.Optional("speedParameter")) {
            std::string pname = sp->String();
            state.speedParameter = FindParameterByName(*c, pname);
            // The index is tested before it is used, as the lookup gives -1 for an unknown name.
            if (state.speedParameter < 0 ||
                c->parameters[static_cast<size_t>(state.speedParameter)].type != AnimParameterType::Number)
                sp->FailMessage(fmt::format("\"{}\" is not a number parameter", pname));
        }
        if (auto tr = s.Optional("transitions")) state.transitions = ReadTransitions(*tr, *c, false);
    }
    if (auto any = root.Optional("anyState")) c->anyState = ReadTransitions(*any, *c, true);
    // Without this member the index stays 0, the first state in the order Keys() gave.
    if (auto def = root.Optional("defaultState")) {
        std::string d = def->String();
        c->defaultState = c->FindState(d);
        if (c->defaultState < 0) def->FailMessage(fmt::format("\"{}\" is not a state of this controller", d));
    }
    return c;
}

}  // namespace

// Success clears the error text, so a caller may reuse one string. Only DataError is turned into a
// null result; any other exception passes through.
std::shared_ptr<const AnimatorController> ParseAnimatorController(std::string_view text, std::string_view fileName,
                                                                  std::string& error) {
    try {
        auto c = ReadController(DataFile::Parse(text, std::string(fileName)));
        error.clear();
        return c;
    } catch (const DataError& e) {
        error = e.what();
        return nullptr;
    }
}

// Follows the same contract as ParseAnimatorController, but takes a path for DataFile to load.
std::shared_ptr<const AnimatorController> LoadAnimatorController(const std::string& path, std::string& error) {
    try {
        auto c = ReadController(DataFile::Load(path));
        error.clear();
        return c;
    } catch (const DataError& e) {
        error = e.what();
        return nullptr;
    }
}

void RegisterAnimatorControllerResources() {
    // Resources hands out non-const pointers; the controller is still never changed after loading.
    Resources::RegisterPrefix<AnimatorController>("Anim/", [](std::string_view path) {
        // The 5 is the length of "Anim/" and must change with the prefix: "Anim/Crab" reads
        // anim/Crab.json.
        std::string file = Paths::Asset(fmt::format("anim/{}.json", path.substr(5)));
        std::string error;
        auto c = LoadAnimatorController(file, error);
        if (!c) Log::Error("{}", error);
        // The object was created non-const, so the cast itself is valid, but a write through it
        // would reach every animator sharing the controller. A null from a failed load passes
        // through as null.
        return std::const_pointer_cast<AnimatorController>(c);
    });
}

}  // namespace engine
