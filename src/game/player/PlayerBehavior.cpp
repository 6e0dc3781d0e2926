/*
 * Runs the avatar: it builds the chosen character, keeps the player's stats, turns collisions into
 * damage and steers from the active input. The trigger callbacks fill enemiesInside, which Update
 * reads for repeated hits, and contact, shot and interval damage all pass through TakeDamage. HP
 * lives in the health bar, so without one the player counts as dead: Update, TakeDamage and
 * healing do nothing. Death and revive run on delayed tasks held in diedTask, moveTask and
 * invincibleTask, which are stopped before being replaced so an older one cannot cut a newer one
 * short.
 */
#include "game/player/PlayerBehavior.h"

#include <algorithm>
#include <cmath>

#include "game/flow/GameController.h"
#include "game/input/IInputManager.h"
#include "game/player/CharacterBehavior.h"
#include "game/player/HealthbarBehavior.h"
#include "game/player/PlayerEnemyCollisionHelper.h"
#include "game/player/IPlayerStage.h"
#include "game/player/PlayerHazards.h"
#include "game/services/BKMusic.h"
#include "game/services/EasingExtensions.h"
#include "game/services/EasingFunctions.h"
#include "game/services/EasingManager.h"
#include "game/services/RenderEasingExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

namespace {
constexpr int kDefaultEnemyLayer = 7;

// Looked up on each call; a negative result means the name is not registered and selects the
// fallback number.
int EnemyLayer() {
    const int layer = engine::Physics2D::NameToLayer("Enemy");
    return layer >= 0 ? layer : kDefaultEnemyLayer;
}

void PlaySound(const char* path) {
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(path);
}

// A bought value of 0 means "no upgrade": a multiplier then leaves the stat as it is.
float UpgradeFactor(float v) { return v == 0 ? 1.0f : v; }

// Shared by every player without a stage; it has no fields, so nothing carries over from one
// player to the next.
RunPlayerStage gRunDefaults;
}  // namespace

// Awake already asks through here. A stage handed over later therefore reaches damage, max HP and
// armor only at their next Recalculate call.
IPlayerStage& PlayerBehavior::Stage() const { return stage ? *stage : gRunDefaults; }

engine::Transform* PlayerBehavior::CenterTransform() {
    PlayerBehavior* p = Player();
    if (!p) return nullptr;
    return p->centerPoint ? p->centerPoint : &p->GetTransform();
}

glm::vec2 PlayerBehavior::CenterPosition() {
    engine::Transform* t = CenterTransform();
    if (!t) return {0, 0};
    const glm::vec3 p = t->GetPosition();
    return {p.x, p.y};
}

float PlayerBehavior::HP() const { return healthbar ? healthbar->HP() : 0.0f; }
float PlayerBehavior::MaxHP() const { return healthbar ? healthbar->MaxHP() : 0.0f; }

// The object check comes first because the raw pointer of a destroyed hazard proves nothing: a new
// hazard could sit at the same address.
bool PlayerBehavior::IsEnemyInside(const IPlayerContactHazard* enemy) const {
    for (const Contact& c : enemiesInside)
        if (c.object.Get() && c.hazard == enemy) return true;
    return false;
}

// ---- creation

void PlayerBehavior::Awake() {
    if (!charactersDatabase) charactersDatabase = engine::Resources::Load<CharactersDatabase>(CharactersDatabase::kResourcePath);
    if (charactersDatabase) {
        // A stored choice outside the list (another version, a hand-edited file) gives the first character.
        data = charactersDatabase->GetCharacterData(engine::Prefs::GetInt(kSkinPref, 0));
    } else {
        engine::Log::Error("PlayerBehavior: no characters database; the player has no character");
    }
    // data stays null without a database or with an empty one. The player then has no visual, and
    // base HP and base damage both count as 1.
    if (data) {
        if (const engine::Template* prefab = data->Prefab()) {
            engine::GameObject* copy = engine::Instantiate(*prefab, &GetTransform());
            character = copy ? copy->GetComponent<CharacterBehavior>() : nullptr;
            if (copy) {
                // Clears whatever pose the template carries, so the character sits exactly on the
                // player; Move later changes its scale for facing.
                engine::Transform& t = copy->GetTransform();
                t.SetLocalPosition({0, 0, 0});
                t.SetLocalRotation(0);
                t.SetLocalScale({1, 1, 1});
            }
            if (!character) engine::Log::Error("PlayerBehavior: template \"{}\" has no CharacterBehavior", data->PrefabPath());
        }
    }

    instance = this;

    // Init has to come before RecalculateMaxHP below, which adds the Health upgrade to the same
    // base and has the bar scale HP to the new maximum.
    if (healthbar) {
        healthbar->Init(data ? data->BaseHP() : 1.0f);
        healthbar->SetAutoHideWhenMax(true);
        healthbar->SetAutoShowOnChanged(true);
    }
    currentSpeed = speed;
    magnetRadiusSqr = defaultMagnetRadius * defaultMagnetRadius;
    RecalculateDamage(1);
    RecalculateMaxHP(1);
    currentXPMultiplier = xpMultiplier;
    currentCooldownMultiplier = cooldownMultiplier;
    // The neutral argument is 0 here, not 1: this operation takes a percentage, the others a
    // multiplier.
    RecalculateDamageReduction(0);
    projectileSpeedMultiplier = initialProjectileSpeedMultiplier;
    sizeMultiplier = initialSizeMultiplier;
    durationMultiplier = initialDurationMultiplier;
    goldMultiplier = initialGoldMultiplier;
    lookDirection = {1, 0};
    movingAllowed = true;
}

void PlayerBehavior::OnDestroy() {
    // The ended callbacks capture this as a raw pointer, so each one still registered on a living
    // hazard must be dropped before the player goes.
    for (const Contact& c : enemiesInside)
        if (c.object.Get()) c.hazard->UnsubscribeEnded(c.endedSubscription);
    enemiesInside.clear();
    // Cleared only if it still points here; a player that woke later has already taken the
    // reference over.
    if (instance.Get() == this) instance.Reset();
}

// ---- stats

void PlayerBehavior::RecalculateMagnetRadius(float m) {
    // Stored squared so that IsInsideMagnetRadius needs no square root: 0.75 with a multiplier of
    // 2 gives 1.5, stored as 2.25.
    const float r = defaultMagnetRadius * m;
    magnetRadiusSqr = r * r;
}

void PlayerBehavior::RecalculateMoveSpeed(float m) { currentSpeed = speed * m; }

void PlayerBehavior::RecalculateDamage(float m) {
    damage = (data ? data->BaseDamage() : 1.0f) * m;
    if (Stage().IsUpgradeAquired(UpgradeType::Damage))
        damage *= UpgradeFactor(Stage().GetUpgradeValue(UpgradeType::Damage));
}

void PlayerBehavior::RecalculateMaxHP(float m) {
    if (!healthbar) return;
    // The Health upgrade is a flat amount added before multiplying, so the multiplier raises it
    // too: (20 + 100) x 1.1 = 132. Unbought it is 0 and needs no ownership check.
    const float newMax = (Stage().GetUpgradeValue(UpgradeType::Health) + (data ? data->BaseHP() : 1.0f)) * m;
    healthbar->ChangeMaxHP(newMax, true);
}

void PlayerBehavior::RecalculateXPMuliplier(float m) { currentXPMultiplier = xpMultiplier * m; }
void PlayerBehavior::RecalculateCooldownMuliplier(float m) { currentCooldownMultiplier = cooldownMultiplier * m; }

void PlayerBehavior::RecalculateDamageReduction(float percent) {
    damageReductionMultiplier = (100.0f - static_cast<float>(initialDamageReductionPercent) - percent) / 100.0f;
    if (Stage().IsUpgradeAquired(UpgradeType::Armor))
        damageReductionMultiplier *= UpgradeFactor(Stage().GetUpgradeValue(UpgradeType::Armor));
}

void PlayerBehavior::RecalculateProjectileSpeedMultiplier(float m) {
    projectileSpeedMultiplier = initialProjectileSpeedMultiplier * m;
}
void PlayerBehavior::RecalculateSizeMultiplier(float m) { sizeMultiplier = initialSizeMultiplier * m; }
void PlayerBehavior::RecalculateDurationMultiplier(float m) { durationMultiplier = initialDurationMultiplier * m; }
void PlayerBehavior::RecalculateGoldMultiplier(float m) { goldMultiplier = initialGoldMultiplier * m; }

// A dead player is not healed back to life by a pick-up that lands during the death delay.
void PlayerBehavior::RestoreHP(float hpPercent) {
    if (healthbar && HP() > 0) healthbar->AddPercentage(hpPercent);
}

// The Healing upgrade adds a flat amount to each call; RestoreHP, which works in percent of max
// HP, does not get it.
void PlayerBehavior::Heal(float hp) {
    if (healthbar && HP() > 0) healthbar->AddHP(Stage().GetUpgradeValue(UpgradeType::Healing) + hp);
}

bool PlayerBehavior::IsInsideMagnetRadius(const engine::Transform& target) const {
    const glm::vec3 d = target.GetPosition() - GetTransform().GetPosition();
    return d.x * d.x + d.y * d.y + d.z * d.z <= magnetRadiusSqr;
}

// ---- damage, death, revive

void PlayerBehavior::TakeDamage(float amount) {
    // The HP test also keeps the death sequence below from starting again when further hits land
    // on a dead player.
    if (invincible || !healthbar || HP() <= 0) return;
    healthbar->Subtract(damageReductionMultiplier * amount);
    if (character) character->FlashHit();
    if (HP() > 0) {
        PlaySound("Sounds/Damage");
        return;
    }
    if (character) {
        character->PlayDefeatAnimation();
        character->SetSortingOrder(kDeathSortingOrder);
    }
    if (reviveBackgroundSpriteRenderer) {
        engine::Transform& bt = reviveBackgroundSpriteRenderer->GetTransform();
        const glm::vec3 p = GetTransform().GetPosition();
        // Only x and y follow the player; the sprite keeps its own z.
        bt.SetPosition({p.x, p.y, bt.GetPosition().z});
        FadeDeathSprite(reviveBackgroundSpriteRenderer, reviveBackgroundAlpha, reviveBackgroundSpawnDelay, false);
    }
    if (reviveBottomSpriteRenderer) FadeDeathSprite(reviveBottomSpriteRenderer, reviveBottomAlpha, reviveBottomSpawnDelay, false);
    PlaySound("Sounds/Death");
    engine::WeakRef<PlayerBehavior> self(this);
    EasingExtensions::StopIfExists(diedTask);
    // The last argument selects real time, so the report still comes when the game's time scale is
    // 0.
    diedTask = EasingManager::For(*this).DoAfter(
        kDeathEventDelay,
        [self] {
            if (PlayerBehavior* p = self.Get()) p->onPlayerDied.Invoke();
        },
        true);
}

void PlayerBehavior::FadeDeathSprite(engine::SpriteRenderer* sprite, float alpha, float delay, bool deactivateAtEnd) {
    engine::GameObject& go = sprite->GetGameObject();
    // A fade-in must activate the object and start from alpha 0, or the sprite would show at its
    // last opacity during the delay. A fade-out starts from the current opacity and switches the
    // object off only when finished.
    if (!deactivateAtEnd) {
        go.SetActive(true);
        sprite->SetColor(sprite->GetColor().WithAlpha(0));
    }
    IEasingCoroutine fade = EasingExtensions::DoAlpha(*sprite, alpha, kSpriteFadeDuration, delay).SetUnscaledTime(true);
    if (deactivateAtEnd) {
        engine::WeakRef<engine::GameObject> target(&go);
        fade.SetOnFinish([target] {
            if (engine::GameObject* g = target.Get()) g->SetActive(false);
        });
    }
}

void PlayerBehavior::Revive() {
    // A revive that comes before the death was reported cancels the report.
    EasingExtensions::StopIfExists(diedTask);
    if (character) character->PlayReviveAnimation();
    if (reviveParticle) reviveParticle->Play();
    movingAllowed = false;
    invincible = true;
    if (healthbar) healthbar->ResetHP(1);
    // The character keeps the death sorting order while the sprites fade out; moveTask sets it
    // back to 0 when the freeze ends.
    if (character) character->SetSortingOrder(kDeathSortingOrder);
    // A sprite that is not showing is skipped, so there is no fade-out to run on an inactive
    // object.
    if (reviveBackgroundSpriteRenderer && reviveBackgroundSpriteRenderer->GetGameObject().ActiveInHierarchy())
        FadeDeathSprite(reviveBackgroundSpriteRenderer, 0, reviveBackgroundHideDelay, true);
    if (reviveBottomSpriteRenderer && reviveBottomSpriteRenderer->GetGameObject().ActiveInHierarchy())
        FadeDeathSprite(reviveBottomSpriteRenderer, 0, reviveBottomHideDelay, true);
    PlaySound("Sounds/Revive");

    engine::WeakRef<PlayerBehavior> self(this);
    const EasingRequests tasks = EasingManager::For(*this);
    // A second revive must not inherit the first one's timers: with revives at 0 s and 2 s, the
    // old task would end invincibility at 3 s instead of 5 s.
    EasingExtensions::StopIfExists(moveTask);
    EasingExtensions::StopIfExists(invincibleTask);
    moveTask = tasks.DoAfter(kReviveFreeze, [self] {
        PlayerBehavior* p = self.Get();
        if (!p) return;
        p->movingAllowed = true;
        if (p->character) p->character->SetSortingOrder(0);
    });
    invincibleTask = tasks.DoAfter(kReviveInvincibility, [self] {
        if (PlayerBehavior* p = self.Get()) p->invincible = false;
    });
}

// ---- contacts

void PlayerBehavior::CheckTriggerEnter2D(engine::Collider2D& collider) {
    engine::GameObject& other = collider.GetGameObject();
    if (other.GetLayer() != EnemyLayer()) {
        if (invincible) return;
        // The collider may sit on a child object, so the hazard is searched for up the parents.
        if (auto* shot = other.GetComponentInParent<IPlayerShotHazard>()) TakeDamage(shot->ShotDamage());
        return;
    }
    IPlayerContactHazard* enemy = other.GetComponentInParent<IPlayerContactHazard>();
    // An enemy with several colliders is tracked, and hits on entry, only once.
    if (!enemy || IsEnemyInside(enemy)) return;
    // Tracked while invincible too: only the damage is skipped then (TakeDamage ignores it).
    Contact contact{engine::WeakRef<engine::Component>(dynamic_cast<engine::Component*>(enemy)), enemy, 0};
    // The entry hit starts the interval: after entering at 10 s with an interval of 2, the next
    // hit comes on the first frame past 12 s.
    enemy->SetLastContactHitTime(engine::Time::GetTime());
    contact.endedSubscription = enemy->SubscribeEnded([this, enemy] { RemoveEnemy(*enemy); });
    enemiesInside.push_back(contact);
    TakeDamage(enemy->ContactDamage());
}

void PlayerBehavior::CheckTriggerExit2D(engine::Collider2D& collider) {
    engine::GameObject& other = collider.GetGameObject();
    if (other.GetLayer() != EnemyLayer()) return;
    if (IPlayerContactHazard* enemy = other.GetComponentInParent<IPlayerContactHazard>()) RemoveEnemy(*enemy);
}

// Reached from the trigger exit and from the hazard's own ended event. Whichever comes second
// finds no entry and does nothing.
void PlayerBehavior::RemoveEnemy(const IPlayerContactHazard& enemy) {
    for (size_t i = 0; i < enemiesInside.size(); ++i) {
        // Copied, not referenced: the entry is erased before its subscription is used.
        const Contact c = enemiesInside[i];
        if (c.object.Get() && c.hazard == &enemy) {
            enemiesInside.erase(enemiesInside.begin() + static_cast<std::ptrdiff_t>(i));
            c.hazard->UnsubscribeEnded(c.endedSubscription);
            return;
        }
    }
}

// ---- frame step

glm::vec2 PlayerBehavior::ReadMovement() const {
    IInputManager* input = GameController::InputManager();
    if (!input) return {0, 0};
    // Keys and sticks hide the on-screen joystick, so they are read through the input service; the
    // on-screen joystick only while it is the active input.
    if (input->ActiveInput() == InputType::Keyboard || input->ActiveInput() == InputType::Gamepad)
        return input->MovementValue();
    IJoystick* moveBar = Stage().MoveBar();
    return moveBar ? moveBar->Value() : glm::vec2(0, 0);
}

void PlayerBehavior::Update() {
    if (HP() <= 0) return;

    const float now = engine::Time::GetTime();
    if (!invincible) {
        // HP is tested again on each pass, so a lethal hit stops the remaining enemies from
        // striking in that frame.
        for (size_t i = 0; i < enemiesInside.size() && HP() > 0; ++i) {
            const Contact& c = enemiesInside[i];
            if (!c.object.Get()) continue;
            IPlayerContactHazard* e = c.hazard;
            if (now - e->LastContactHitTime() > enemyInsideDamageInterval) {
                TakeDamage(e->ContactDamage());
                // Counted from now, not from when the hit fell due, so a late frame does not
                // shorten the next interval.
                e->SetLastContactHitTime(now);
            }
        }
    }
    // Drops hazards destroyed without reporting their end; with the object gone there is nothing
    // to unsubscribe from.
    std::erase_if(enemiesInside, [](const Contact& c) { return !c.object.Get(); });

    if (!movingAllowed) return;
    Move(ReadMovement());
}

void PlayerBehavior::Move(glm::vec2 stick) {
    float magnitude = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    // A stick of (1, 1) has length 1.41 and becomes (0.71, 0.71); shorter input is kept, so a
    // half-pushed stick walks at half speed.
    if (magnitude > 1) {  // keys held on both axes: the same speed as a full stick
        stick /= magnitude;
        magnitude = 1;
    }
    // Set before the return below, so the character also hears of speed 0 when the stick is
    // released.
    if (character) character->SetSpeed(magnitude);
    // With no input or stopped time, position, facing and lookDirection stay as they were.
    if (EasingFunctions::Approximately(magnitude, 0) || !(engine::Time::GetTimeScale() > 0)) return;

    const float h = stick.x, v = stick.y;
    const float dt = engine::Time::DeltaTime();
    engine::Transform& t = GetTransform();
    glm::vec3 p = t.GetPosition();
    const float dx = h * dt * currentSpeed;
    if (Stage().ValidatePosition({p.x + dx, p.y}, fenceOffset, true)) p.x += dx;
    const float dy = v * dt * currentSpeed;
    // Checked from the x just accepted, so the two steps together cannot end on a spot that was
    // never validated, such as diagonally past a corner.
    if (Stage().ValidatePosition({p.x, p.y + dy}, fenceOffset, true)) p.y += dy;
    t.SetPosition(p);

    if (collisionHelper) collisionHelper->GetTransform().SetLocalPosition({0, 0, 0});
    if (character) character->SetLocalScale(h > 0 ? glm::vec3(1, 1, 1) : glm::vec3(-1, 1, 1));
    // Unit length however far the stick is pushed: (0.3, 0.4) has length 0.5 and gives (0.6, 0.8).
    lookDirection = magnitude > 1e-5f ? glm::vec2(h, v) / magnitude : glm::vec2(0, 0);
}

}  // namespace nf
