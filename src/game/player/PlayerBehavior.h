#pragma once
// PlayerBehavior: the player's avatar in a stage - one per stage, reached through Player().
//
// Creation: the character chosen in the preferences ("CurrentSkinNum"; a choice outside the list gives
// the first character, error logged) is instantiated under the player; the health bar starts full (and
// hidden); every stat starts from its authored base. Stats change only through the Recalculate... operations; each takes the
// ability's whole current multiplier and replaces the previous value.
//
// Every frame (nothing once HP is 0): contact damage from each touching enemy whenever more than
// enemyInsideDamageInterval seconds of game time have passed since its last hit; then, while movement is
// allowed, steering: the movement of the active input - InputManager.MovementValue for keyboard and
// gamepad, the on-screen joystick (IPlayerStage::MoveBar) while that is the active input - moved per
// axis and refused per axis where the field says no (so the avatar slides along walls), with facing and
// LookDirection following the stick.
//
// Contacts: enemies on the enemies' layer (contact hazards, PlayerHazards.h) are tracked from trigger
// begin to trigger end always, also while invincible; only the damage is skipped then (an enemy still
// touching when invincibility ends resumes its interval hits, one that walked away does not). Any other
// contact is checked for an enemy shot.
//
// The stage it plays in (IPlayerStage: where it may walk, upgrades, the move bar) is handed to it by the
// stage; without one the run's defaults apply (RunPlayerStage).
//
// Death: the defeat animation, the two death sprites fade in (real time), "Sounds/Death"; 0.5 s of real
// time later onPlayerDied is raised, once per death. Revive: revive animation and particle, frozen for 1 s
// and invincible for 3 s of game time, HP refilled over 1 s, death sprites faded out. Timed steps are
// easing tasks of the stage scene, so none fires after the stage is gone.
// The class-wide instance is a checked reference cleared by the instance's destruction.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/player/CharactersDatabase.h"
#include "game/services/EasingCoroutine.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/WeakRef.h"

namespace engine {
class Collider2D;
class ParticleSystem;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace nf {

class CharacterBehavior;
class HealthbarBehavior;
class IPlayerContactHazard;
class IPlayerStage;
class PlayerEnemyCollisionHelper;

class PlayerBehavior : public engine::Component {
public:
    static constexpr const char* kSkinPref = "CurrentSkinNum";
    static constexpr int kDeathSortingOrder = 102;
    static constexpr float kDeathEventDelay = 0.5f;  // real seconds
    static constexpr float kSpriteFadeDuration = 0.3f;
    static constexpr float kReviveFreeze = 1;          // game seconds without movement after a revive
    static constexpr float kReviveInvincibility = 3;   // game seconds without damage after a revive

    // ---- authored (defaults apply when the template sets nothing)
    std::shared_ptr<const CharactersDatabase> charactersDatabase;
    float speed = 2;
    float defaultMagnetRadius = 0.75f;
    float xpMultiplier = 1;
    float cooldownMultiplier = 1;
    int initialDamageReductionPercent = 0;
    float initialProjectileSpeedMultiplier = 1;
    float initialSizeMultiplier = 1;
    float initialDurationMultiplier = 1;
    float initialGoldMultiplier = 1;
    HealthbarBehavior* healthbar = nullptr;
    engine::Transform* centerPoint = nullptr;
    PlayerEnemyCollisionHelper* collisionHelper = nullptr;
    engine::ParticleSystem* reviveParticle = nullptr;
    engine::SpriteRenderer* reviveBackgroundSpriteRenderer = nullptr;
    float reviveBackgroundAlpha = 0.6f, reviveBackgroundSpawnDelay = 0, reviveBackgroundHideDelay = 0;
    engine::SpriteRenderer* reviveBottomSpriteRenderer = nullptr;
    float reviveBottomAlpha = 0.8f, reviveBottomSpawnDelay = 0, reviveBottomHideDelay = 0;
    glm::vec2 fenceOffset{0.3f, 0.3f};
    float enemyInsideDamageInterval = 2;

    // ---- class-wide
    static PlayerBehavior* Player() { return instance.Get(); }
    static engine::Transform* CenterTransform();
    static glm::vec2 CenterPosition();  // (0, 0) without a player

    // ---- stats
    float Damage() const { return damage; }
    float MagnetRadiusSqr() const { return magnetRadiusSqr; }
    float Speed() const { return currentSpeed; }
    float XPMultiplier() const { return currentXPMultiplier; }
    float CooldownMultiplier() const { return currentCooldownMultiplier; }
    float DamageReductionMultiplier() const { return damageReductionMultiplier; }
    float ProjectileSpeedMultiplier() const { return projectileSpeedMultiplier; }
    float SizeMultiplier() const { return sizeMultiplier; }
    float DurationMultiplier() const { return durationMultiplier; }
    float GoldMultiplier() const { return goldMultiplier; }
    glm::vec2 LookDirection() const { return lookDirection; }
    bool IsMovingAlowed() const { return movingAllowed; }
    void SetMovingAlowed(bool allowed) { movingAllowed = allowed; }
    bool IsInvincible() const { return invincible; }
    float HP() const;
    float MaxHP() const;
    const CharacterData* Data() const { return data; }
    CharacterBehavior* Character() const { return character; }
    HealthbarBehavior* Healthbar() const { return healthbar; }
    int EnemiesInsideCount() const { return static_cast<int>(enemiesInside.size()); }
    bool IsEnemyInside(const IPlayerContactHazard* enemy) const;

    // The stage the player plays in (kept, not owned; nullptr: the run's defaults).
    void SetStage(IPlayerStage* playerStage) { stage = playerStage; }
    IPlayerStage* GivenStage() const { return stage; }
    // What it asks: the given stage, else the run's defaults.
    IPlayerStage& Stage() const;

    void RecalculateMagnetRadius(float magnetRadiusMultiplier);
    void RecalculateMoveSpeed(float moveSpeedMultiplier);
    void RecalculateDamage(float damageMultiplier);
    void RecalculateMaxHP(float maxHPMultiplier);
    void RecalculateXPMuliplier(float xpMultiplier);
    void RecalculateCooldownMuliplier(float cooldownMultiplier);
    void RecalculateDamageReduction(float damageReductionPercent);
    void RecalculateProjectileSpeedMultiplier(float multiplier);
    void RecalculateSizeMultiplier(float multiplier);
    void RecalculateDurationMultiplier(float multiplier);
    void RecalculateGoldMultiplier(float multiplier);

    void RestoreHP(float hpPercent);
    void Heal(float hp);
    void TakeDamage(float damage);
    bool IsInsideMagnetRadius(const engine::Transform& target) const;
    void Revive();

    void CheckTriggerEnter2D(engine::Collider2D& collider);
    void CheckTriggerExit2D(engine::Collider2D& collider);

    engine::Event<> onPlayerDied;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Contact {
        engine::WeakRef<engine::Component> object;  // the hazard's component: empty once destroyed
        IPlayerContactHazard* hazard = nullptr;
        uint64_t endedSubscription = 0;
    };
    void RemoveEnemy(const IPlayerContactHazard& enemy);
    glm::vec2 ReadMovement() const;
    void Move(glm::vec2 stick);
    void FadeDeathSprite(engine::SpriteRenderer* sprite, float alpha, float delay, bool deactivateAtEnd);

    const CharacterData* data = nullptr;
    CharacterBehavior* character = nullptr;
    float damage = 1;
    float magnetRadiusSqr = 0;
    float currentSpeed = 0;
    float currentXPMultiplier = 1;
    float currentCooldownMultiplier = 1;
    float damageReductionMultiplier = 1;
    float projectileSpeedMultiplier = 1;
    float sizeMultiplier = 1;
    float durationMultiplier = 1;
    float goldMultiplier = 1;
    glm::vec2 lookDirection{1, 0};
    bool movingAllowed = true;
    bool invincible = false;
    std::vector<Contact> enemiesInside;  // each removed on its death or trigger end
    IPlayerStage* stage = nullptr;
    IEasingCoroutine diedTask, moveTask, invincibleTask;
    static inline engine::WeakRef<PlayerBehavior> instance;
};

}  // namespace nf
