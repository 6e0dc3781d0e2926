/*
 * Carries one pooled enemy from Play through walking and being hit to its death. Play resets
 * numbers, visuals and body; Update then moves the enemy while it has HP, and trigger contacts
 * feed TakeDamage, which informs the tally and listeners before starting hit reactions or Die. Die
 * tells its listeners first, clears effects and the wave override afterwards, and leaves a timed
 * task to deactivate the object. The easing handles double as state: a running squash blocks
 * turning and a second squash. Awake must run before Play, because it makes the material copy that
 * the animations write to.
 */
#include "game/enemy/EnemyBehavior.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "game/enemy/DamageTally.h"
#include "game/enemy/EnemyDamageSource.h"
#include "game/player/PlayerBehavior.h"
#include "game/services/BKMusic.h"
#include "game/services/EasingExtensions.h"
#include "game/services/RenderEasingExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

namespace {
// Flash and squash each go out and back, so a whole flash lasts 0.1 s and a whole squash 0.14 s.
constexpr float kFlashHalf = 0.05f;
constexpr float kSquashHalf = 0.07f;
constexpr float kFadeIn = 0.2f;
constexpr float kFacingFlipDelay = 0.1f;    // real seconds between facing flips
constexpr float kDamageTextDelay = 0.2f;    // real seconds between damage numbers of one enemy
constexpr float kHitSoundDelay = 0.2f;      // real seconds between hit sounds of one enemy
constexpr const char* kHitSound = "Sounds/Hit";
const engine::Color kTransparentBlack(0, 0, 0, 0);

float Now() { return engine::Time::RealtimeSinceStartup(); }
int OverlayId() { return engine::MaterialProperties::OverlayId(); }
int DissolveId() { return engine::MaterialProperties::DissolveId(); }
// GetDropData returns a reference, so the empty case needs a list that outlives the call.
const std::vector<EnemyDropData>& NoDrops() {
    static const std::vector<EnemyDropData> none;
    return none;
}
}  // namespace

using EasingExtensions::ExistsAndActive;
using EasingExtensions::StopIfExists;

// Play reads HP and speed from the override once, while GetDamage and GetDropData consult it at
// each call. An override set in mid-life therefore changes damage and drops at once, but HP and
// speed not before the next Play.
void EnemyBehavior::SetWaveOverride(const WaveOverride* o) {
    hasWaveOverride = o != nullptr;
    waveOverride = o ? *o : WaveOverride{};
}

void EnemyBehavior::Awake() {
    if (spriteRenderer) {
        sharedMaterial = spriteRenderer->GetSharedMaterial();
        effectsMaterial = sharedMaterial->Clone();
        // The properties a life sets, at the values Play gives them: the copy's first play (often long
        // after the pool made it) then changes values rather than adding entries.
        effectsMaterial->SetColor(OverlayId(), kTransparentBlack);
        effectsMaterial->SetFloat(DissolveId(), 0);
    }
    // Die fades the shadow to alpha 0, so the authored alpha is remembered here for Play to
    // restore.
    if (shadowSprite) shadowAlpha = shadowSprite->GetColor().a;
}

void EnemyBehavior::StopTasks() {
    for (IEasingCoroutine* t : {&kickBackTask, &flashTask, &scaleTask, &fadeInTask, &dissolveTask, &dissolveColorTask,
                                &shadowTask})
        StopIfExists(*t);
    // The callback belongs to the flash just stopped; a death callback left here would otherwise
    // keep its captures into the next life.
    flashFinish = nullptr;
}

void EnemyBehavior::Play() {
    // A copy put away early (the pool emptied mid-death) may still have tasks from its last life.
    StopTasks();
    // Kill and Die return at once while this is set, so a reused enemy could not die again without
    // the reset.
    dying = false;
    if (spriteRenderer && sharedMaterial) {
        effectsMaterial->SetColor(OverlayId(), kTransparentBlack);
        effectsMaterial->SetFloat(DissolveId(), 0);
        spriteRenderer->SetSharedMaterial(sharedMaterial);
    }
    engine::Transform& t = GetTransform();
    const glm::vec3 s = t.GetLocalScale();
    // The sign of the x scale is the facing. A squash stopped midway can leave x at -0.8, which
    // becomes -1: full size, still facing the same way.
    t.SetLocalScale({s.x < 0 ? -1.0f : 1.0f, 1, 1});
    if (rb) rb->SetSimulated(true);

    const IEnemyStage::Multipliers multipliers = stage ? stage->StageMultipliers() : IEnemyStage::Multipliers{};
    maxHP = multipliers.enemyHP * hp;
    currentSpeed = speed;
    if (hasWaveOverride) {
        maxHP = waveOverride.ApplyHPOverride(maxHP);  // an overridden HP is not scaled by the stage
        currentSpeed = waveOverride.ApplySpeedOverride(currentSpeed);
    }
    currentHP = maxHP;
    IsMoving = true;
    // Damage too small or too recent to have been shown must not appear in the new life's first
    // number.
    damageTextValue = 0;
    if (shadowSprite) shadowSprite->SetColor(shadowSprite->GetColor().WithAlpha(shadowAlpha));
    if (enemyCollider) enemyCollider->SetEnabled(true);
    if (shouldFadeIn && spriteRenderer) {
        spriteRenderer->SetColor(spriteRenderer->GetColor().WithAlpha(0));
        fadeInTask = EasingExtensions::DoAlpha(*spriteRenderer, 1, kFadeIn);
    } else if (spriteRenderer) {
        spriteRenderer->SetColor(spriteRenderer->GetColor().WithAlpha(1));
    }
}

// The override goes in before the multipliers, so unlike an HP override it is scaled by the stage.
// Damage 4 with a stage factor of 1.5 and two Damage effects of 0.5 gives 4 x 1.5 x 0.25 = 1.5.
float EnemyBehavior::GetDamage() const {
    float base = hasWaveOverride ? waveOverride.ApplyDamageOverride(damage) : damage;
    const float stageDamage = stage ? stage->StageMultipliers().enemyDamage : 1.0f;
    return base * stageDamage * EffectMultiplier(EffectType::Damage);
}

// The reference may point into the enemy's own override copy, which Die clears, so callers should
// copy whatever they need to keep.
const std::vector<EnemyDropData>& EnemyBehavior::GetDropData() const {
    const std::vector<EnemyDropData>& own = enemyData ? enemyData->EnemyDrop() : NoDrops();
    return hasWaveOverride ? waveOverride.ApplyDropOverride(own) : own;
}

glm::vec2 EnemyBehavior::Center() const {
    if (enemyCollider) return enemyCollider->GetBounds().center;
    const glm::vec3 p = GetTransform().GetPosition();
    return {p.x, p.y};
}

bool EnemyBehavior::IsVisible() const { return spriteRenderer && spriteRenderer->IsVisible(); }

bool EnemyBehavior::IsFlashing() const { return ExistsAndActive(flashTask); }
bool EnemyBehavior::IsSquashing() const { return ExistsAndActive(scaleTask); }
bool EnemyBehavior::IsKnockedBack() const { return ExistsAndActive(kickBackTask); }
bool EnemyBehavior::IsDissolving() const { return ExistsAndActive(dissolveTask); }

// ---- frame step

void EnemyBehavior::Update() {
    // The object stays active while it dissolves, so the HP test is what keeps a dying enemy from
    // walking on. HP also starts at 0, which holds an enemy still until Play.
    if (currentHP <= 0 || !IsMoving) return;
    PlayerBehavior* player = PlayerBehavior::Player();
    if (!player) return;
    engine::Transform& t = GetTransform();
    const glm::vec3 position = t.GetPosition();
    const glm::vec3 target = movingToCustomPoint ? glm::vec3(customPoint, 0) : player->GetTransform().GetPosition();
    const glm::vec2 diff(target.x - position.x, target.y - position.y);
    const float distance = std::sqrt(diff.x * diff.x + diff.y * diff.y);
    // On top of the target there is no direction to normalise; the zero vector avoids dividing by
    // zero and also leaves the facing alone.
    const glm::vec2 direction = distance <= 1e-5f ? glm::vec2(0, 0) : diff / distance;
    const float effectiveSpeed = currentSpeed * EffectMultiplier(EffectType::Speed);
    const glm::vec2 step = direction * effectiveSpeed * engine::Time::DeltaTime();
    t.SetPosition({position.x + step.x, position.y + step.y, position.z});
    Face(direction);
}

void EnemyBehavior::Face(const glm::vec2& direction) {
    // The squash animates towards x scales fixed when it started, so a flip made meanwhile would
    // be overwritten.
    if (IsSquashing()) return;
    engine::Transform& t = GetTransform();
    glm::vec3 s = t.GetLocalScale();
    const bool turn = (direction.x > 0 && s.x < 0) || (direction.x < 0 && s.x > 0);
    // The delay keeps an enemy from flickering when its target crosses its x position back and
    // forth. A purely vertical direction never counts as a turn.
    if (!turn || Now() - lastTimeSwitchedDirection <= kFacingFlipDelay) return;
    s.x = -s.x;
    t.SetLocalScale(s);
    lastTimeSwitchedDirection = Now();
}

// ---- damage

void EnemyBehavior::OnTriggerEnter2D(engine::Collider2D& other) {
    IEnemyDamageSource* source = other.GetGameObject().GetComponent<IEnemyDamageSource>();
    if (!source) return;
    PlayerBehavior* player = PlayerBehavior::Player();
    {
        // The inner braces end the attribution right after this hit, while the tally record made
        // inside TakeDamage still falls within it.
        const DamageTally::Attribution by(source->DamageSource());
        // Without a player the source's multiplier alone is the damage.
        TakeDamage((player ? player->Damage() : 1.0f) * source->DamageMultiplier());
    }
    // Die has already emptied the effect lists, so effects added after it would carry over into
    // the next life.
    if (!IsAlive()) return;  // a killing hit neither pushes nor leaves effects
    // The push leads away from the player's centre, not from the projectile that hit.
    if (source->HasKickBack() && canBeKickedBack) KickBack(glm::vec3(PlayerBehavior::CenterPosition(), 0));
    if (!source->Effects().empty()) AddEffects(source->Effects());
}

void EnemyBehavior::TakeDamage(float amount) {
    if (currentHP <= 0 || invulnerable) return;
    const float before = currentHP;
    currentHP -= amount;
    // The tally gets the HP really removed: a hit of 10 on 3 HP records 3 and a kill. HP itself is
    // not clamped, so health listeners receive -7 here.
    if (DamageTally* tally = DamageTally::Instance()) tally->Record(std::min(amount, before), currentHP <= 0);
    onHealthChanged.Invoke(currentHP, maxHP);
    ShowDamageNumber(amount);
    PlayHitSound();
    if (currentHP <= 0) {
        Die(true);
        return;
    }
    if (!IsFlashing()) Flash(true);
    // Squash takes the current x scale as its resting size, so starting one during another would
    // make a half-squashed width permanent.
    if (!IsSquashing()) Squash();
}

// Hits add up until a number may be shown. Three hits of 0.4, each 0.3 s apart, total 0.4, 0.8 and
// 1.2; the third shows 1, and the remaining 0.2 is dropped by the reset to 0.
void EnemyBehavior::ShowDamageNumber(float amount) {
    damageTextValue += amount;
    const float now = Now();
    if (!(now - lastTimeDamageText > kDamageTextDelay) || !(damageTextValue >= 1)) return;
    // nearbyint follows the current rounding mode, so the mode is set for this call and then
    // restored for other code. A total of 2.5 shows 2 and 3.5 shows 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);  // halves to even
    const int shown = static_cast<int>(std::nearbyint(damageTextValue));
    std::fesetround(saved);
    const glm::vec3 p = GetTransform().GetPosition();
    const float dx = engine::Random::Range(-0.1f, 0.1f);
    const float dy = engine::Random::Range(0.0f, 0.1f);
    if (stage) stage->SpawnDamageText({p.x + dx, p.y + dy, p.z}, shown);
    damageTextValue = 0;
    lastTimeDamageText = now;
}

void EnemyBehavior::PlayHitSound() {
    const int frame = engine::Time::FrameCount();
    const float now = Now();
    // The frame is shared by all enemies, the time is per enemy. An enemy silenced by another's
    // sound keeps its old time, so it can still sound on a hit in the next frame.
    if (lastFrameHitSound == frame || !(now - lastTimeHitSound > kHitSoundDelay)) return;
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(kHitSound);
    lastFrameHitSound = frame;
    lastTimeHitSound = now;
}

void EnemyBehavior::Flash(bool resetMaterial, std::function<void()> onFinish) {
    // The callback still runs when there is nothing to flash, so a caller waiting for it is not
    // left hanging.
    if (!spriteRenderer || !effectsMaterial) {
        if (onFinish) onFinish();
        return;
    }
    spriteRenderer->SetSharedMaterial(effectsMaterial);
    // Starting from the hit colour at alpha 0 means that just the alpha changes, with no shift of
    // hue on the way.
    effectsMaterial->SetColor(OverlayId(), hitColor.WithAlpha(0));
    // Kept in a member rather than captured by the task, so that Die and StopTasks can cancel it.
    flashFinish = std::move(onFinish);
    engine::WeakRef<EnemyBehavior> self(this);
    flashTask = EasingExtensions::DoColor(effectsMaterial, OverlayId(), hitColor, kFlashHalf, 0, *this)
                    .SetOnFinish([self, resetMaterial] {
                        EnemyBehavior* e = self.Get();
                        if (!e) return;
                        e->flashTask = EasingExtensions::DoColor(e->effectsMaterial, OverlayId(), e->hitColor.WithAlpha(0),
                                                                 kFlashHalf, 0, *e)
                                           .SetOnFinish([self, resetMaterial] {
                                               EnemyBehavior* e2 = self.Get();
                                               if (!e2) return;
                                               if (resetMaterial) e2->spriteRenderer->SetSharedMaterial(e2->sharedMaterial);
                                               // Moved to a local and cleared before the call,
                                               // because the callback may start another flash that
                                               // stores its own callback in the member.
                                               std::function<void()> done = std::move(e2->flashFinish);
                                               e2->flashFinish = nullptr;
                                               if (done) done();
                                           });
                    });
}

// Working from the signed x scale keeps the facing: with x = -1 and an amount of 0.2 the scale
// goes to (-0.8, 1.2) and back to (-1, 1).
void EnemyBehavior::Squash() {
    engine::Transform& t = GetTransform();
    const float sx = t.GetLocalScale().x;
    engine::WeakRef<EnemyBehavior> self(this);
    scaleTask = EasingExtensions::DoLocalScale(t, {sx * (1 - hitScaleAmount), 1 + hitScaleAmount, 1}, kSquashHalf)
                    .SetEasing(EasingType::SineOut)
                    .SetOnFinish([self, sx] {
                        EnemyBehavior* e = self.Get();
                        if (!e) return;
                        e->scaleTask = EasingExtensions::DoLocalScale(e->GetTransform(), {sx, 1, 1}, kSquashHalf)
                                           .SetEasing(EasingType::SineInOut);
                    });
}

// From the origin, an enemy at (3, 4) has direction (0.6, 0.8) and ends at (3.36, 4.48). A push
// that interrupts another starts from wherever the enemy is by then. With both points equal the
// enemy stays put, yet its body is still switched off for the duration.
void EnemyBehavior::KickBack(glm::vec3 from) {
    engine::Transform& t = GetTransform();
    const glm::vec3 p = t.GetPosition();
    const glm::vec2 d(p.x - from.x, p.y - from.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const glm::vec2 direction = length < 1e-5f ? glm::vec2(0, 0) : d / length;
    if (rb) rb->SetSimulated(false);
    StopIfExists(kickBackTask);
    engine::WeakRef<EnemyBehavior> self(this);
    kickBackTask = EasingExtensions::DoPosition(t, p + glm::vec3(direction * kKickBackDistance, 0), kKickBackDuration)
                       .SetEasing(EasingType::ExpoOut)
                       .SetOnFinish([self] {
                           EnemyBehavior* e = self.Get();
                           if (e && e->rb) e->rb->SetSimulated(true);
                       });
}

void EnemyBehavior::Kill() {
    if (dying) return;
    // The HP left counts as damage dealt, so it must be recorded before it is zeroed.
    // Invulnerability is not consulted, and onHealthChanged is not raised.
    if (DamageTally* tally = DamageTally::Instance(); tally && currentHP > 0) tally->Record(currentHP, true);
    currentHP = 0;
    Die(false);
}

void EnemyBehavior::Die(bool flash) {
    if (dying) return;
    // Set before the events, so a handler that calls Kill or Die again returns at once instead of
    // raising them twice.
    dying = true;
    if (enemyCollider) enemyCollider->SetEnabled(false);
    // An ordinary hit flash ends by putting the shared material back, which would cut off the
    // dissolve if it were left running.
    StopIfExists(flashTask);
    flashFinish = nullptr;

    // Handlers run while the wave override is still in place, so GetDropData gives them this
    // life's drops.
    onEnemyDied.Invoke(*this);
    onEnded.Invoke();

    StopIfExists(kickBackTask);
    // The stopped push would have switched the body back on at its end, so that is done here.
    if (rb) rb->SetSimulated(true);
    StopIfExists(fadeInTask);

    const float duration = dissolveSettings ? dissolveSettings->Duration() : 0.5f;
    const engine::Color dissolveColor = dissolveSettings ? dissolveSettings->DissolveColor() : engine::Color(0, 0, 0, 1);
    engine::WeakRef<EnemyBehavior> self(this);
    if (spriteRenderer && effectsMaterial) {
        spriteRenderer->SetSharedMaterial(effectsMaterial);
        if (flash) {
            // Captures only the reference (no allocation per death); the numbers are read again at the end.
            Flash(false, [self] {
                EnemyBehavior* e = self.Get();
                if (!e) return;
                const float d = e->dissolveSettings ? e->dissolveSettings->Duration() : 0.5f;
                const engine::Color color =
                    e->dissolveSettings ? e->dissolveSettings->DissolveColor() : engine::Color(0, 0, 0, 1);
                e->effectsMaterial->SetColor(OverlayId(), kTransparentBlack);
                // The flash has used up 0.1 s, so the tint gets the rest: with a duration of 0.5
                // it runs 0.4 s and ends at the same moment as without a flash.
                e->dissolveColorTask = EasingExtensions::DoColor(e->effectsMaterial, OverlayId(), color, d - 0.1f, 0, *e);
            });
        } else {
            effectsMaterial->SetColor(OverlayId(), kTransparentBlack);
            dissolveColorTask = EasingExtensions::DoColor(effectsMaterial, OverlayId(), dissolveColor, duration, 0, *this);
        }
        effectsMaterial->SetFloat(DissolveId(), 0);
        // The dissolve starts at once, alongside any flash. The extra 0.02 s lets the tint and the
        // shadow fade finish before the callback deactivates the object: 0.52 s against 0.5 s.
        dissolveTask = EasingExtensions::DoFloat(effectsMaterial, DissolveId(), 1, duration + 0.02f, 0, *this);
        if (dissolveSettings && dissolveSettings->DissolveCurve()) dissolveTask.SetEasingCurve(dissolveSettings->DissolveCurve());
        dissolveTask.SetOnFinish([self] {
            EnemyBehavior* e = self.Get();
            if (!e) return;
            e->effectsMaterial->SetColor(OverlayId(), kTransparentBlack);
            e->effectsMaterial->SetFloat(DissolveId(), 0);
            e->GetGameObject().SetActive(false);
            e->spriteRenderer->SetSharedMaterial(e->sharedMaterial);
        });
    } else {
        // Nothing to dissolve: back to the pool once the dissolve would have ended.
        dissolveTask = EasingManager::For(*this).DoAfter(duration + 0.02f, [self] {
            if (EnemyBehavior* e = self.Get()) e->GetGameObject().SetActive(false);
        });
    }
    if (shadowSprite) shadowTask = EasingExtensions::DoAlpha(*shadowSprite, 0, duration);

    for (auto& list : appliedEffects) list.clear();
    // Cleared last, after the death handlers have run, so a reused enemy does not inherit it.
    SetWaveOverride(nullptr);
}

// ---- effects

void EnemyBehavior::AddEffects(const std::vector<EffectRef>& effects) {
    for (const EffectRef& e : effects) AddEffect(e);
}

// Duplicates are recognised by object, not by value: the same effect added twice counts once,
// while two separate effects of 0.5 both stay and multiply to 0.25.
void EnemyBehavior::AddEffect(const EffectRef& effect) {
    if (!effect) return;
    auto& list = appliedEffects[static_cast<int>(effect->GetEffectType())];
    if (std::find(list.begin(), list.end(), effect) == list.end()) list.push_back(effect);
}

void EnemyBehavior::RemoveEffect(const EffectRef& effect) {
    if (!effect) return;
    auto& list = appliedEffects[static_cast<int>(effect->GetEffectType())];
    auto it = std::find(list.begin(), list.end(), effect);
    if (it != list.end()) list.erase(it);
}

// Computed afresh at each call, so a SetModifier on a shared effect shows in the next step or
// contact. Entries need no null test because AddEffect turns null away.
float EnemyBehavior::EffectMultiplier(EffectType type) const {
    float m = 1;
    for (const EffectRef& e : appliedEffects[static_cast<int>(type)]) m *= e->Modifier();
    return m;
}

}  // namespace nf
