/*
 * Moves the launched projectiles and decides when each is done. A launch call (Init or Spawn)
 * turns the authored values and the current PlayerStats multipliers into a path and a duration,
 * and Update then advances a timer until the end. Fireball and meteor run a small state machine
 * whose last phase is the explosion, while the others have one moving flag. The fields must be
 * filled in before the launch call, and fireball, boomerang and dagger must also be placed first,
 * because they start from where they stand. Objects are reused, so each launch resets what the
 * previous flight left behind.
 */
#include "game/abilities/launched/LaunchedProjectiles.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/abilities/PlayerStats.h"
#include "game/abilities/launched/AbilityFx.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "game/camera/CameraManager.h"  // needs Camera.h first (its inline GetCamera)
#include "game/enemy/EnemyBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace nf {

namespace {

// Starting capacity of the hit lists, reserved once in Awake to spare reallocations during a
// blast. It is not a limit, as a vector grows past it.
constexpr size_t kBlastRoom = 64;

glm::vec2 Planar(const engine::Transform& t) {
    const glm::vec3 p = t.GetPosition();
    return {p.x, p.y};
}

void SetUniformScale(engine::Transform& t, float s) { t.SetLocalScale(glm::vec3(s, s, s)); }

// Plays an explosion sized to cover `radius` world units (the sprite spans 2 units at scale 1) under a
// parent of uniform scale `parentScale`.
void PlayExplosion(FlipbookEffect* fx, float radius, float parentScale) {
    // The effect is optional; a projectile without one still deals its damage.
    if (!fx) return;
    // Dividing by the parent's scale cancels it out. For radius 3 under a parent of scale 1.5 the
    // local scale is 2, which makes 3 in the world and a sprite 6 units across, the blast's
    // diameter. A parent scale of zero or less skips the division.
    SetUniformScale(fx->GetTransform(), parentScale > 0 ? radius / parentScale : radius);
    fx->Play();
}

}  // namespace

// [SECTION] fireball

void FireballProjectileBehavior::Awake() { hits.reserve(kBlastRoom); }

// Reads the transform's present position and rotation, so the caller must place and turn the
// fireball before this call.
void FireballProjectileBehavior::Init() {
    engine::Transform& t = GetTransform();
    const float scale = Size * PlayerStats::SizeMultiplier();
    SetUniformScale(t, scale);
    const float r = glm::radians(t.GetRotation());
    // The up axis (0, 1) turned by r: a rotation of 0 flies up, and 90 degrees gives (-1, 0), to
    // the left.
    const glm::vec2 up(-std::sin(r), std::cos(r));
    start = Planar(t);
    // Path length and flight time are scaled by different bonuses. With Speed 4, Lifetime 3,
    // duration multiplier 1.5 and speed multiplier 2, the fireball covers 18 units in 1.5 seconds.
    travel = up * (Speed * Lifetime * PlayerStats::DurationMultiplier());
    const float speedMultiplier = PlayerStats::ProjectileSpeedMultiplier();
    flightTime = speedMultiplier > 0 ? Lifetime / speedMultiplier : Lifetime;
    elapsed = 0;
    state = State::Flying;
    // The previous flight ended in Explode, which hid the visuals, disabled the collider and
    // started the effect; these lines undo that for the reused object.
    if (explosionParticle) explosionParticle->Stop();
    if (visuals) visuals->SetActive(true);
    if (fireballCollider) fireballCollider->SetEnabled(true);
}

void FireballProjectileBehavior::Update() {
    const float dt = engine::Time::DeltaTime();
    if (state == State::Flying) {
        elapsed += dt;
        // The cap at 1 keeps a long frame from carrying the fireball past its end point. A flight
        // time of zero gives 1 at once, so it explodes on its first update.
        const float f = flightTime > 0 ? std::min(1.0f, elapsed / flightTime) : 1.0f;
        GetTransform().SetPosition(glm::vec3(start + travel * f, 0));
        if (f >= 1) Explode();
    } else if (state == State::Exploding) {
        elapsed += dt;
        if (elapsed >= kExplosionTime) {
            state = State::Idle;
            // State and activity are settled before the event, so a listener finds the fireball
            // idle and may launch it again; nothing here touches it afterwards.
            GetGameObject().SetActive(false);
            onFinished.Invoke(*this);
        }
    }
}

void FireballProjectileBehavior::OnTriggerEnter2D(engine::Collider2D& other) {
    // Enemies entering after the explosion has begun are ignored, as is anything without an
    // EnemyBehavior.
    if (state != State::Flying || !other.GetGameObject().GetComponent<EnemyBehavior>()) return;
    Explode();
}

void FireballProjectileBehavior::Explode() {
    // Contact and the end of the flight can both lead here; without this guard a second call would
    // deal the damage twice.
    if (state == State::Exploding) return;
    state = State::Exploding;
    // The same timer now measures the explosion, so it must restart from zero.
    elapsed = 0;
    if (fireballCollider) fireballCollider->SetEnabled(false);
    if (visuals) visuals->SetActive(false);
    DealAreaDamage(stage, Planar(GetTransform()), ExplosionRadius, DamageMultiplier, damageSource, hits);
    // Init put the size bonus on this transform, so its scale is passed on to be divided out; the
    // effect then matches the damage radius whatever the fireball's size.
    PlayExplosion(explosionParticle, ExplosionRadius, GetTransform().GetLocalScale().x);
    if (explosionSound) PlayAbilitySound(explosionSound);
}

// May interrupt any state, so it also restores the visuals and collider that an explosion in
// progress had switched off.
void FireballProjectileBehavior::Clear() {
    state = State::Idle;
    if (explosionParticle) explosionParticle->Stop();
    GetGameObject().SetActive(false);
    if (visuals) visuals->SetActive(true);
    if (fireballCollider) fireballCollider->SetEnabled(true);
}

// [SECTION] meteor

void MeteorProjectileBehavior::Awake() { hits.reserve(kBlastRoom); }

void MeteorProjectileBehavior::Init(glm::vec2 impactPosition) {
    float tilt = 0;
    if (visuals) {
        tilt = visuals->GetTransform().GetRotation();
        visuals->SetActive(true);
    }
    if (explosionParticle) explosionParticle->Stop();
    const float r = glm::radians(tilt);
    // Points from the impact back to the starting point, so the meteor travels against it. With no
    // tilt it is (0, 1) and the meteor drops from straight above.
    const glm::vec2 fallDirection(-std::sin(r), std::cos(r));
    impact = impactPosition;
    // With a half height of 5 the start is 11 units away, and at speed 4 the fall takes 2.75
    // seconds. The height is read once, so later camera changes do not alter this fall.
    start = impactPosition + fallDirection * (CameraManager::HalfHeight() * kStartDistanceInHalfHeights);
    GetTransform().SetPosition(glm::vec3(start, 0));
    // A speed of zero or less gives no fall time, and the first update then puts the meteor on its
    // target and explodes it.
    fallTime = speed > 0 ? glm::length(impact - start) / speed : 0;
    elapsed = 0;
    state = State::Falling;
}

void MeteorProjectileBehavior::Update() {
    const float dt = engine::Time::DeltaTime();
    if (state == State::Falling) {
        elapsed += dt;
        const float f = fallTime > 0 ? std::min(1.0f, elapsed / fallTime) : 1.0f;
        GetTransform().SetPosition(glm::vec3(start + (impact - start) * f, 0));
        if (f >= 1) Explode();
    } else if (state == State::Exploding) {
        elapsed += dt;
        if (elapsed >= kExplosionTime) {
            state = State::Idle;
            GetGameObject().SetActive(false);
            if (visuals) visuals->SetActive(true);
            onFinished.Invoke(*this);
        }
    }
}

void MeteorProjectileBehavior::Explode() {
    if (state == State::Exploding) return;
    state = State::Exploding;
    elapsed = 0;
    if (visuals) visuals->SetActive(false);
    // When Update calls this, the meteor has just been moved to the impact point, so the blast is
    // centred there.
    DealAreaDamage(stage, Planar(GetTransform()), ExplosionRadius, DamageMultiplier, damageSource, hits);
    PlayExplosion(explosionParticle, ExplosionRadius, GetTransform().GetLocalScale().x);
    if (explosionSound) PlayAbilitySound(explosionSound);
}

void MeteorProjectileBehavior::Clear() {
    state = State::Idle;
    if (explosionParticle) explosionParticle->Stop();
    GetGameObject().SetActive(false);
    if (visuals) visuals->SetActive(true);
}

// [SECTION] boomerang

void BoomerangProjectileBehavior::Spawn(glm::vec2 direction) {
    ProjectileBehavior::Init();
    SetUniformScale(GetTransform(), Size * PlayerStats::SizeMultiplier());
    start = Planar(GetTransform());
    // The length of direction scales the reach too, so a unit vector gives the configured
    // distance. Distance 3 with size multiplier 1.5 and duration multiplier 2 puts the far point 9
    // units away.
    far = start + direction * (ProjectileTravelDistance * PlayerStats::SizeMultiplier() * PlayerStats::DurationMultiplier());
    const float speedMultiplier = PlayerStats::ProjectileSpeedMultiplier();
    duration = speedMultiplier > 0 ? ProjectileLifetime / speedMultiplier : ProjectileLifetime;
    elapsed = 0;
    moving = true;
    SetKickBack(false);
}

void BoomerangProjectileBehavior::Update() {
    if (!moving) return;
    const float dt = engine::Time::DeltaTime();
    elapsed += dt;
    const float f = duration > 0 ? std::min(1.0f, elapsed / duration) : 1.0f;
    // The curve's value is the share of the way to the far point: 1 is the far point and 0 is the
    // start.
    GetTransform().SetPosition(glm::vec3(start + (far - start) * trajectiory.Evaluate(f), 0));
    if (spinningPart) spinningPart->SetLocalRotation(spinningPart->GetLocalRotation() + spinSpeed * dt);
    if (f >= 1) {
        moving = false;
        GetGameObject().SetActive(false);
        onFinished.Invoke(*this);
    }
}

void BoomerangProjectileBehavior::Disable() {
    moving = false;
    GetGameObject().SetActive(false);
}

// [SECTION] flying dagger

void FlyingDaggerProjectileBehavior::Spawn(glm::vec2 force) {
    ProjectileBehavior::Init();
    SetUniformScale(GetTransform(), Size * PlayerStats::SizeMultiplier());
    SetKickBack(true);
    GetTransform().SetRotation(0);
    if (rigidBody) {
        // An impulse adds to the motion the body already has, so leftover velocity and spin from
        // the last throw must be cleared first.
        rigidBody->SetVelocity({0, 0});
        rigidBody->SetAngularVelocity(0);
        rigidBody->AddForce(force, engine::ForceMode2D::Impulse);
    }
    // Faces the art along the throw at once, without waiting for Update to read a velocity.
    if (rotatingPart) rotatingPart->SetRotation(UpToDirectionAngle(force));
    elapsed = 0;
    flying = true;
}

void FlyingDaggerProjectileBehavior::Update() {
    if (!flying) return;
    if (rotatingPart && rigidBody) {
        const glm::vec2 v = rigidBody->GetVelocity();
        // The squared speed is compared, so the limit is 0.001 units per second. Below it the
        // direction means little and the art keeps its last angle.
        if (glm::dot(v, v) > 1e-6f) rotatingPart->SetRotation(UpToDirectionAngle(v));
    }
    elapsed += engine::Time::DeltaTime();
    // The lifetime is used as it stands; no duration or speed multiplier applies to the dagger.
    if (elapsed >= ProjectileLifetime) {
        flying = false;
        // Raised before Disable, unlike the other projectiles, so listeners see the dagger still
        // active. Relaunching it inside the event would be undone by the next line.
        onFinished.Invoke(*this);
        Disable();
    }
}

void FlyingDaggerProjectileBehavior::Disable() {
    flying = false;
    GetGameObject().SetActive(false);
}

// [SECTION] recoiler

void RecoilerProjectileBehavior::Spawn(float startingAngle) {
    ProjectileBehavior::Init();
    SetUniformScale(GetTransform(), Size * PlayerStats::SizeMultiplier());
    SetKickBack(false);
    angle0 = startingAngle;
    t = 0;
    lifetime = ProjectileLifetime * PlayerStats::DurationMultiplier();
    // Taken once, so the spiral stays where it was launched when the player walks on.
    centre = PlayerStats::CenterPosition();
    distance = ProjectileTravelDistance * PlayerStats::SizeMultiplier();
    radius = 0;
    flying = true;
    GetTransform().SetPosition(glm::vec3(centre, 0));
}

void RecoilerProjectileBehavior::Update() {
    if (!flying) return;
    const float dt = engine::Time::DeltaTime();
    t += dt;
    const float angle = angle0 + t * AngularSpeed * PlayerStats::ProjectileSpeedMultiplier();
    const float growth = lifetime > 0 ? distance / lifetime : 0;
    // With distance 3 and lifetime 2 the growth is 1.5 per second: the radius gains 1.5 at 0 or
    // 180 degrees but 0.75 at 90. The final radius thus lies roughly between half the distance and
    // the whole of it.
    radius += dt * growth * (0.5f + 0.5f * std::min(std::fabs(std::cos(glm::radians(angle))), 1.0f));
    GetTransform().SetPosition(glm::vec3(centre + UpRotated(angle) * radius, 0));
    if (spinningPart) spinningPart->SetLocalRotation(spinningPart->GetLocalRotation() + spinSpeed * dt);
    if (t >= lifetime) {
        flying = false;
        GetGameObject().SetActive(false);
        onFinished.Invoke(*this);
    }
}

void RecoilerProjectileBehavior::Disable() {
    flying = false;
    GetGameObject().SetActive(false);
}

}  // namespace nf
