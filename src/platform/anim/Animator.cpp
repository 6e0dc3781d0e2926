/*
 * Drives an AnimatorPlayer and writes the resulting pose to scene objects. Enabled animators
 * register with one system, whose Tick passes each its time step through Advance: time and events
 * first, then the pose, then a possible transition and its pose. Bind turns the controller's
 * target paths into indices in a shared binding list, and ApplyPose relies on those indices
 * matching the current controller, so changing the controller must be followed by Bind before any
 * pose is written.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TextHash.h"
#include "platform/core/Time.h"

namespace engine {

// ---- the Animators phase

class AnimatorSystem final : public ISystem {
public:
    // Created on first use; the constructor registers the system with the engine for the Animators
    // phase.
    static AnimatorSystem& Get() {
        static AnimatorSystem instance;
        return instance;
    }

    // systemIndex is the animator's slot in the list, or -1 when it isn't registered, so adding
    // twice has no effect.
    void Add(Animator& a) {
        if (a.systemIndex >= 0) return;
        a.systemIndex = static_cast<int>(animators.size());
        animators.push_back(&a);
    }
    // Fills the gap with the last entry, so removal needs no search but changes the order:
    // removing A from [A, B, C] leaves [C, B]. The index is reset to -1 last because the removed
    // animator may itself be the last entry.
    void Remove(Animator& a) {
        if (a.systemIndex < 0) return;
        Animator* last = animators.back();
        animators[static_cast<size_t>(a.systemIndex)] = last;
        last->systemIndex = a.systemIndex;
        animators.pop_back();
        a.systemIndex = -1;
    }

    void Tick(FramePhase) override {
        // Handlers may switch animators on or off; walk a copy and skip those switched off meanwhile.
        snapshot.assign(animators.begin(), animators.end());
        // Both time steps are read once for the whole walk. An animator first registered during
        // the walk is not in the copy and waits for the next tick.
        const float scaled = Time::DeltaTime();
        const float real = Time::UnscaledDeltaTime();
        for (Animator* a : snapshot) {
            if (a->systemIndex < 0 || !a->IsActiveAndEnabled()) continue;
            const float dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? real : scaled;
            // The test is on the frame time before speed is applied, so a speed of zero still
            // calls Advance, with a step of zero.
            if (dt > 0) a->Advance(dt * a->speed);
        }
    }

private:
    AnimatorSystem() { Engine::Get().AddSystem(FramePhase::Animators, this); }
    std::vector<Animator*> animators;
    std::vector<Animator*> snapshot;
};

// ---- Animator

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { player.SetController(std::move(controller)); }

// Does nothing if OnDisable has already removed the animator; otherwise it keeps a dead pointer
// out of the system's list.
Animator::~Animator() { AnimatorSystem::Get().Remove(*this); }

int32_t Animator::StringToHash(std::string_view name) { return TextHash(name); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    player.SetController(std::move(controller));
    // While inactive, the old bindings are only marked stale here, and OnEnable rebuilds them.
    // While active they are rebuilt at once, because the pose is written straight after.
    bound = false;
    if (IsActiveAndEnabled()) {
        Bind();
        ApplyPose();
    }
}

void Animator::Awake() { Bind(); }

void Animator::OnEnable() {
    // The reset comes before ApplyPose so that the pose written on activation is the start pose,
    // not the one left from the last use.
    player.Reset();
    if (!bound) Bind();
    AnimatorSystem::Get().Add(*this);
    ApplyPose();
}

void Animator::OnDisable() { AnimatorSystem::Get().Remove(*this); }

void Animator::WarnParameter(int32_t id, std::string_view name) {
    if (std::find(warned.begin(), warned.end(), id) != warned.end()) return;
    // The id is recorded before logging, so a call repeated each frame logs once. Callers that
    // pass only an id have an empty name, and the message then shows the number.
    warned.push_back(id);
    const AnimatorController* c = player.Controller();
    Log::Warning("animator on '{}' ({}): no parameter {} of that kind", GetGameObject().GetName(),
                 c ? c->name : std::string("no controller"),
                 name.empty() ? std::to_string(id) : "\"" + std::string(name) + "\"");
}

void Animator::SetTrigger(int32_t id, std::string_view name) {
    if (!player.SetTrigger(id)) WarnParameter(id, name);
}
void Animator::ResetTrigger(int32_t id, std::string_view name) {
    if (!player.ResetTrigger(id)) WarnParameter(id, name);
}
void Animator::SetBool(int32_t id, bool v, std::string_view name) {
    if (!player.SetFlag(id, v)) WarnParameter(id, name);
}
void Animator::SetFloat(int32_t id, float v, std::string_view name) {
    if (!player.SetNumber(id, v)) WarnParameter(id, name);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    const AnimatorController* c = player.Controller();
    int index = c ? c->FindState(state) : -1;
    // An unknown state leaves the current one playing.
    if (index < 0) {
        Log::Warning("animator on '{}': no state \"{}\"", GetGameObject().GetName(), state);
        return;
    }
    player.Play(index, normalizedTime);
    // On an inactive object only the player changes; the next OnEnable resets it, so a state meant
    // to last must be played after activation.
    if (IsActiveAndEnabled()) ApplyPose();
}

std::string_view Animator::GetCurrentStateName() const {
    const AnimState* s = player.CurrentStateDef();
    return s ? std::string_view(s->name) : std::string_view();
}

void Animator::Advance(float dt) {
    const bool sameState = player.AdvanceTime(dt, this);
    // An event handler may have switched this animator off (its object returned to a pool): an inactive
    // object's pose is left alone; its next activation starts over anyway.
    if (!IsActiveAndEnabled()) return;
    ApplyPose();  // the state's pose at its new time, also when it is about to be left
    // A transition is tried only when AdvanceTime reports the same state. If one is taken, the new
    // state's pose is written in the same update, over the one just applied.
    if (sameState && player.TakeTransition()) ApplyPose();
}

// Tracks and sprite targets with the same path share one binding. An index is returned because the
// vector may move its elements as it grows.
int Animator::BindingFor(const std::string& path) {
    for (size_t i = 0; i < bindings.size(); ++i)
        if (bindings[i].path == path) return static_cast<int>(i);
    Binding b;
    b.path = path;
    if (path.empty()) {
        b.object = GetGameObject().Weak();
    } else if (Transform* t = GetTransform().Find(path)) {
        b.object = t->GetGameObject().Weak();
    } else {
        // The binding is still stored, with an empty reference, so the indices stay valid,
        // ApplyPose skips the track, and the path is warned about once per Bind.
        Log::Warning("animator on '{}': no child \"{}\" for an animation track", GetGameObject().GetName(), path);
    }
    bindings.push_back(std::move(b));
    return static_cast<int>(bindings.size()) - 1;
}

void Animator::Bind() {
    bindings.clear();
    trackBindings.clear();
    spriteBindings.clear();
    bound = true;
    // No sprite of the new controller has been shown yet, so its first frame must not be mistaken
    // for one already applied.
    appliedSprite = -1;
    const AnimatorController* c = player.Controller();
    if (!c) return;
    // Both lists get one entry per state in the controller's order, and each inner list one index
    // per track, so trackBindings[2][0] is the first track of the third state. A state without
    // sprite frames gets -1.
    for (const AnimState& s : c->states) {
        std::vector<int> tracks;
        tracks.reserve(s.clip.tracks.size());
        for (const AnimTrack& t : s.clip.tracks) tracks.push_back(BindingFor(t.target));
        trackBindings.push_back(std::move(tracks));
        spriteBindings.push_back(s.clip.sprites.empty() ? -1 : BindingFor(s.clip.spriteTarget));
    }
}

IAnimatedSpriteTarget* Animator::SpriteTarget(int index) {
    if (index < 0) return nullptr;
    Binding& b = bindings[static_cast<size_t>(index)];
    // The object is checked before the cached sprite pointer is used, because that pointer is not
    // weak and must not be followed once the object is gone.
    GameObject* go = b.object.Get();
    if (!go) return nullptr;
    // The lookup repeats while nothing is found, so a sprite component added later is picked up;
    // the warning is still given once per binding.
    if (!b.sprite) b.sprite = go->GetComponent<IAnimatedSpriteTarget>();
    if (!b.sprite && !b.warnedNoSprite) {
        b.warnedNoSprite = true;
        Log::Warning("animator on '{}': \"{}\" has nothing that shows sprites; its frames and colour are skipped",
                     GetGameObject().GetName(), b.path.empty() ? GetGameObject().GetName() : b.path);
    }
    return b.sprite;
}

void Animator::ApplyPose() {
    const AnimState* s = player.CurrentStateDef();
    if (!s || !bound) return;
    const size_t stateIndex = static_cast<size_t>(player.CurrentState());
    if (stateIndex >= trackBindings.size()) return;
    const AnimationClip& clip = s->clip;
    const float t = player.ClipTime();
    // A changed epoch forces the sprite to be written even when the index is equal: going from
    // frame 0 of one clip to frame 0 of another keeps index 0 but may need a different sprite.
    const bool entered = player.Epoch() != appliedEpoch;
    appliedEpoch = player.Epoch();

    const int spriteIndex = clip.SpriteIndexAt(t);
    if (spriteIndex >= 0 && (entered || spriteIndex != appliedSprite)) {
        if (IAnimatedSpriteTarget* target = SpriteTarget(spriteBindings[stateIndex]))
            target->SetAnimatedSprite(clip.sprites[static_cast<size_t>(spriteIndex)].sprite);
    }
    appliedSprite = spriteIndex;

    const std::vector<int>& tb = trackBindings[stateIndex];
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& track = clip.tracks[i];
        const int bi = tb[i];
        GameObject* go = bindings[static_cast<size_t>(bi)].object.Get();
        // The child was not found by Bind or has since been destroyed; the other tracks still
        // apply.
        if (!go) continue;
        const glm::vec4 v = track.Evaluate(t);
        Transform& tr = go->GetTransform();
        switch (track.property) {
            case AnimProperty::Position: {
                glm::vec3 p = tr.GetLocalPosition();
                // A track without three components leaves z as it is, so animating x and y doesn't
                // disturb depth.
                tr.SetLocalPosition({v.x, v.y, track.components == 3 ? v.z : p.z});
                break;
            }
            case AnimProperty::Scale: {
                glm::vec3 sc = tr.GetLocalScale();
                tr.SetLocalScale({v.x, v.y, track.components == 3 ? v.z : sc.z});
                break;
            }
            case AnimProperty::Rotation:
                tr.SetLocalRotation(v.x);
                break;
            case AnimProperty::Color:
                if (IAnimatedSpriteTarget* target = SpriteTarget(bi)) target->SetAnimatedColor(Color(v.x, v.y, v.z, v.w));
                break;
            case AnimProperty::Active:
                // The flag is compared first, so SetActive is called on a change and not on every
                // frame. Any value other than zero means active.
                if (go->ActiveSelf() != (v.x != 0.0f)) go->SetActive(v.x != 0.0f);
                break;
        }
    }
}

void Animator::OnAnimationEvent(const AnimEventDef& e) {
    // The list is a member so its storage is reused between events, and it must be emptied before
    // each lookup.
    receivers.clear();
    GetGameObject().GetComponents<AnimationEventReceiver>(receivers);
    bool handled = false;
    // The |= operator doesn't short-circuit, so every receiver gets the call even after one has
    // handled it.
    for (AnimationEventReceiver* r : receivers) handled |= r->HandleAnimationEvent(e.methodId);
    if (!handled && std::find(warned.begin(), warned.end(), e.methodId) == warned.end()) {
        warned.push_back(e.methodId);
        Log::Warning("animator on '{}': no component offers the animation event \"{}\"", GetGameObject().GetName(),
                     e.method);
    }
}

}  // namespace engine
