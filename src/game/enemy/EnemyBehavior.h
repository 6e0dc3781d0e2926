#pragma once
// EnemyBehavior: every enemy of a stage, and the base of every boss and special enemy.
//
// An ordinary enemy walks straight at the player (or at CustomPoint), hurts the player by touching it
// (the player counts the contacts, PlayerBehavior.h), takes damage with a hit flash, a squash, a floating
// damage number and a hit sound, can be knocked back and slowed, and on death dissolves and goes back to
// its pool (deactivates). Enemies come from pools: the spawner takes one, sets Data / WaveOverride and the
// position, then calls Play(), which restarts it completely.
//
// Numbers: MaxHP = stage enemyHP x hp (an HP override replaces it, unscaled); Speed = speed (or the
// override); GetDamage = (override or damage) x stage enemyDamage x every Damage effect.
// Guarantees:
// - onEnemyDied is raised exactly once per life, at the start of dying (collider already off); handlers
//   may unsubscribe themselves. onHealthChanged(hp, maxHP) on every damage taken.
// - Damage is ignored once dead or while IsInvulnerable. Many enemies hit in one frame play one hit sound.
// - Flash, squash, knock-back, fade-in and dissolve are easing tasks owned by the enemy's scene; they hold
//   the enemy through checked references, so nothing touches an enemy that has been destroyed.
// - The hit flash and the dissolve run on a private copy of the sprite's material ("_Overlay",
//   "_Disolve"); the shared material is put back when they end, so idle enemies batch together.
// It is a contact hazard of the player (PlayerHazards.h): the player finds it on what it touches.
// Needs: the player (PlayerBehavior::Player) to walk to; stage numbers through the stage the spawner hands
// it (IEnemyStage); sounds
// through BKMusic when it exists. Virtual hooks for bosses: Awake (creation), Play, Update (frame step),
// Die(flash).
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/enemy/EnemyData.h"
#include "game/services/EnemyDissolveSettings.h"
#include "game/enemy/EnemyEffect.h"
#include "game/enemy/IEnemyStage.h"
#include "game/player/PlayerHazards.h"
#include "game/vocabulary/WaveOverride.h"
#include "game/services/EasingCoroutine.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Collider2D;
class Material;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace nf {

class EnemyBehavior : public engine::Component, public IPlayerContactHazard {
public:
    // ---- authored (the template builder sets these before the copy is activated)
    float speed = 1;
    float damage = 1;
    float hp = 1;
    bool canBeKickedBack = true;
    bool shouldFadeIn = false;
    engine::Rigidbody2D* rb = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    std::shared_ptr<const DissolveSettings> dissolveSettings;
    engine::SpriteRenderer* shadowSprite = nullptr;
    engine::Collider2D* enemyCollider = nullptr;
    float hitScaleAmount = 0.2f;
    engine::Color hitColor = engine::Color(1, 1, 1, 1);

    // Distance and duration of a knock-back (expo-out).
    static constexpr float kKickBackDistance = 0.6f;
    static constexpr float kKickBackDuration = 0.15f;

    // ---- set by the spawner
    void SetData(const EnemyData* data) { enemyData = data; }
    void SetStage(IEnemyStage* enemyStage) { stage = enemyStage; }  // kept, not owned; nullptr: none
    void SetWaveOverride(const WaveOverride* waveOverride);  // copied; nullptr clears
    const EnemyData* Data() const { return enemyData; }
    const WaveOverride* GetWaveOverride() const { return hasWaveOverride ? &waveOverride : nullptr; }

    // (Re)starts a pooled enemy: numbers, HP full, moving, shadow and collider back, optional fade-in.
    virtual void Play();

    float GetDamage() const;
    // The override's drop list when the override says so, else Data's (empty without Data).
    const std::vector<EnemyDropData>& GetDropData() const;

    virtual void TakeDamage(float damage);
    // HP = 0, then Die(false). Nothing for an enemy that is already dying.
    void Kill();
    // Starts dying: collider off, onEnemyDied, dissolve (after a hit flash when flash), then back to the
    // pool. Once per life: a second call while dying does nothing.
    virtual void Die(bool flash);
    bool IsDying() const { return dying; }
    // Pushes the enemy 0.6 units away from `from` over 0.15 s; the body is not simulated meanwhile.
    void KickBack(glm::vec3 from);

    void AddEffects(const std::vector<EffectRef>& effects);
    void AddEffect(const EffectRef& effect);
    void RemoveEffect(const EffectRef& effect);
    // Product of the modifiers of the attached effects of that type (1 with none).
    float EffectMultiplier(EffectType type) const;
    int EffectCount(EffectType type) const { return static_cast<int>(appliedEffects[static_cast<int>(type)].size()); }

    float Speed() const { return currentSpeed; }
    float HP() const { return currentHP; }
    float MaxHP() const { return maxHP; }
    bool IsAlive() const { return currentHP > 0; }
    bool IsInvulnerable() const { return invulnerable; }
    bool IsMovingToCustomPoint() const { return movingToCustomPoint; }
    glm::vec2 CustomPoint() const { return customPoint; }
    // Centre of the body collider's bounds (the object's position without a collider).
    glm::vec2 Center() const;
    // The body sprite is drawn by the camera now (its current placement).
    bool IsVisible() const;

    bool ShouldSpawnChestOnDeath = false;  // set by the boss clip
    float LastTimeDamagedPlayer = 0;       // game time of the last contact hit (the player writes it)

    engine::Event<EnemyBehavior&> onEnemyDied;
    // The contact hazard's end, raised right after onEnemyDied: its handlers are kept as given (wrapping
    // them for onEnemyDied would allocate at every contact).
    engine::Event<> onEnded;
    engine::Event<float, float> onHealthChanged;  // (hp, maxHP)

    // ---- as the player's contact hazard: GetDamage, LastTimeDamagedPlayer, onEnemyDied
    float ContactDamage() const override { return GetDamage(); }
    float LastContactHitTime() const override { return LastTimeDamagedPlayer; }
    void SetLastContactHitTime(float time) override { LastTimeDamagedPlayer = time; }
    uint64_t SubscribeEnded(std::function<void()> ended) override {
        return onEnded.Subscribe(std::move(ended));
    }
    void UnsubscribeEnded(uint64_t id) override { onEnded.Unsubscribe(id); }

    // Running tasks, for tests and bosses.
    bool IsFlashing() const;
    bool IsSquashing() const;
    bool IsKnockedBack() const;
    bool IsDissolving() const;
    const std::shared_ptr<engine::Material>& EffectsMaterial() const { return effectsMaterial; }
    const std::shared_ptr<engine::Material>& SharedMaterial() const { return sharedMaterial; }

    // Frame of the last hit sound of any enemy (one per frame at most).
    static int LastFrameHitSound() { return lastFrameHitSound; }

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void SetSpeed(float s) { currentSpeed = s; }
    void SetInvulnerable(bool v) { invulnerable = v; }
    void SetMovingToCustomPoint(bool v, glm::vec2 point = {0, 0}) { movingToCustomPoint = v, customPoint = point; }
    void SetHP(float v) { currentHP = v; }
    // The stage the spawner handed this enemy (nullptr: none).
    IEnemyStage* Stage() const { return stage; }
    float StageDamageMultiplier() const { return stage ? stage->StageMultipliers().enemyDamage : 1.0f; }
    void SetMoving(bool v) { IsMoving = v; }
    bool Moving() const { return IsMoving; }

    bool IsMoving = false;

    // Hit flash on the effects material: "_Overlay" to hitColor and back over 0.05 s each; with
    // resetMaterial the shared material is put back at the end; then onFinish.
    void Flash(bool resetMaterial, std::function<void()> onFinish = nullptr);

private:
    IEnemyStage* stage = nullptr;
    void ShowDamageNumber(float damage);
    void PlayHitSound();
    void Squash();
    void Face(const glm::vec2& direction);
    void StopTasks();

    const EnemyData* enemyData = nullptr;
    WaveOverride waveOverride;
    bool hasWaveOverride = false;
    float currentSpeed = 0;
    float currentHP = 0;
    float maxHP = 0;
    bool invulnerable = false;
    bool dying = false;
    bool movingToCustomPoint = false;
    glm::vec2 customPoint{0, 0};

    std::shared_ptr<engine::Material> sharedMaterial;
    std::shared_ptr<engine::Material> effectsMaterial;
    float shadowAlpha = 1;
    std::array<std::vector<EffectRef>, kEffectTypeCount> appliedEffects;

    float lastTimeSwitchedDirection = -1000;
    IEasingCoroutine kickBackTask, flashTask, scaleTask, fadeInTask;
    IEasingCoroutine dissolveTask, dissolveColorTask, shadowTask;
    std::function<void()> flashFinish;
    float damageTextValue = 0;
    float lastTimeDamageText = -1000;
    float lastTimeHitSound = -1000;
    static inline int lastFrameHitSound = -1;
};

}  // namespace nf
