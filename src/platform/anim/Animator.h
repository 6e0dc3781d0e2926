#pragma once
// Animator: plays an AnimatorController on its scene object.
//
// - Ticks in the Animators phase of the frame (after updates, routines, tasks and the timeline):
//   state time, clip events, then transitions (AnimatorPlayer.h), then the pose of the current clip
//   at its current time is written: sprite frames and colour through the IAnimatedSpriteTarget of the
//   track's object, local position/scale/rotation on its transform, active flags of children.
//   Track targets are paths below this object ("" = itself), resolved when the controller is set.
// - Update mode per animator: Normal follows the scaled frame time (nothing moves while the time scale
//   is 0 - no time, no events, no transitions); UnscaledTime follows real time and plays while paused.
// - Parameters by name or id (StringToHash = TextHash). Setting an unknown parameter changes nothing
//   and logs a warning once per name.
// - Events call the named method on every component of this object that offers it
//   (AnimationEventReceiver.h); an event nobody offers logs a warning once.
// - Every activation (OnEnable) starts over: default state at time 0, default parameters, no latched
//   triggers, and the first pose is written at once - a pooled piece replays its appear animation.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatedSpriteTarget.h"
#include "platform/anim/AnimatorPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"

namespace engine {

class GameObject;
class AnimationEventReceiver;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator final : public Component, private IAnimatorEventSink {
public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);
    ~Animator() override;

    static int32_t StringToHash(std::string_view name);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* GetController() const { return player.Controller(); }

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
    void SetTrigger(int32_t id) { SetTrigger(id, {}); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
    void ResetTrigger(int32_t id) { ResetTrigger(id, {}); }
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v, name); }
    void SetBool(int32_t id, bool v) { SetBool(id, v, {}); }
    bool GetBool(std::string_view name) const { return player.GetFlag(StringToHash(name)); }
    bool GetBool(int32_t id) const { return player.GetFlag(id); }
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v, name); }
    void SetFloat(int32_t id, float v) { SetFloat(id, v, {}); }
    float GetFloat(std::string_view name) const { return player.GetNumber(StringToHash(name)); }
    float GetFloat(int32_t id) const { return player.GetNumber(id); }
    bool IsTriggerSet(std::string_view name) const { return player.IsTriggerSet(StringToHash(name)); }

    // Enters the state now (restarting it when current) and writes its first pose.
    void Play(std::string_view state, float normalizedTime = 0);
    std::string_view GetCurrentStateName() const;
    bool IsInState(std::string_view state) const { return GetCurrentStateName() == state; }
    float GetNormalizedTime() const { return player.NormalizedTime(); }

    AnimatorUpdateMode GetUpdateMode() const { return updateMode; }
    void SetUpdateMode(AnimatorUpdateMode m) { updateMode = m; }
    float GetSpeed() const { return speed; }
    void SetSpeed(float s) { speed = s; }

    // Advances by dt seconds (already in this animator's time base) and writes the pose. The
    // Animators phase calls it; tests may too.
    void Advance(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;
    struct Binding {
        std::string path;
        WeakRef<GameObject> object;
        IAnimatedSpriteTarget* sprite = nullptr;  // looked up again while missing
        bool warnedNoSprite = false;
    };

    void SetTrigger(int32_t id, std::string_view name);
    void ResetTrigger(int32_t id, std::string_view name);
    void SetBool(int32_t id, bool v, std::string_view name);
    void SetFloat(int32_t id, float v, std::string_view name);
    void WarnParameter(int32_t id, std::string_view name);
    void Bind();
    int BindingFor(const std::string& path);
    IAnimatedSpriteTarget* SpriteTarget(int binding);
    void ApplyPose();
    void OnAnimationEvent(const AnimEventDef& event) override;

    AnimatorPlayer player;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;
    std::vector<Binding> bindings;
    std::vector<std::vector<int>> trackBindings;  // per state, per track
    std::vector<int> spriteBindings;              // per state
    uint32_t appliedEpoch = 0;
    int appliedSprite = -1;
    std::vector<int32_t> warned;  // parameter and event ids already warned about
    std::vector<AnimationEventReceiver*> receivers;
    int systemIndex = -1;
    bool bound = false;
};

}  // namespace engine
