#pragma once
// AnimatorController: an authored animation state machine (assets/anim/*.json, format in
// assets/anim/README.md), immutable once loaded and shared by every animator that plays it.
//
// - Parameters: triggers, flags and numbers, by name or by id (TextHash of the name).
// - States: one clip each (sprite frames plus position/scale/rotation/colour/child-active keys and
//   events at clip times), a playback speed optionally multiplied by a number parameter, and
//   transitions taken when all their conditions hold (and, if given, once the exit time is reached).
// - Any-state transitions are checked before the current state's own.
// The loader rejects a bad file with a message naming the file, the path inside it and what was
// expected (DataFile); it never returns half a controller.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

enum class AnimParameterType { Trigger, Flag, Number };

struct AnimParameterDef {
    std::string name;
    int32_t id = 0;  // TextHash(name)
    AnimParameterType type = AnimParameterType::Trigger;
    bool defaultFlag = false;
    float defaultNumber = 0.0f;
};

enum class AnimProperty { Position, Scale, Rotation, Color, Active };

struct AnimKey {
    float time = 0;
    glm::vec4 value{0.0f};  // position/scale: x, y (z when the track has 3 components); rotation: x; colour: rgba; active: x != 0
};

struct AnimTrack {
    std::string target;  // path below the animator's object ("" = the object itself, "Lid", "Arm/Hand")
    AnimProperty property = AnimProperty::Position;
    int components = 2;  // position/scale: 2 keeps the object's own z
    bool step = false;   // hold each key until the next (always for Active)
    std::vector<AnimKey> keys;  // sorted by time

    glm::vec4 Evaluate(float time) const;  // clamps outside the keys
};

struct SpriteKey {
    float time = 0;
    std::string sprite;  // atlas name "<family>/<name>"
};

struct AnimEventDef {
    float time = 0;
    std::string method;
    int32_t methodId = 0;  // TextHash(method)
};

struct AnimationClip {
    float length = 0;  // seconds
    bool loop = false;
    std::string spriteTarget;        // path of the object whose sprite the frames set
    std::vector<SpriteKey> sprites;  // sorted by time
    std::vector<AnimTrack> tracks;
    std::vector<AnimEventDef> events;  // sorted by time

    // Index of the sprite key showing at clip time t, -1 when there are none.
    int SpriteIndexAt(float t) const;
};

enum class AnimConditionMode { If, IfNot, Greater, Less };

struct AnimCondition {
    int parameter = 0;  // index into AnimatorController::parameters
    AnimConditionMode mode = AnimConditionMode::If;
    float threshold = 0;
};

struct AnimTransition {
    int target = 0;  // state index
    std::vector<AnimCondition> conditions;
    std::optional<float> exitTime;  // normalised state time (1 = end of the first pass through the clip)
    bool canTransitionToSelf = false;  // any-state transitions only: may restart the current state
};

struct AnimState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
    int speedParameter = -1;  // number parameter multiplying the speed, or -1
    std::vector<AnimTransition> transitions;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimParameterDef> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> anyState;
    int defaultState = 0;

    int FindState(std::string_view stateName) const;  // -1 when absent
    int FindParameter(int32_t id) const;               // -1 when absent
};

// Reads a controller; on failure returns nullptr and error holds "<file>: <path>: expected ...".
std::shared_ptr<const AnimatorController> ParseAnimatorController(std::string_view jsonText, std::string_view fileName,
                                                                  std::string& error);
std::shared_ptr<const AnimatorController> LoadAnimatorController(const std::string& path, std::string& error);
// Resources: Load<AnimatorController>("Anim/<Name>") reads assets/anim/<Name>.json once (errors are
// logged and the load yields nullptr).
void RegisterAnimatorControllerResources();

}  // namespace engine
