/*
 * Turns a tuning file into object templates for the bosses and the pieces they throw or leave
 * behind. The file is first read completely into tuning records, and only then does each record go
 * to the function listed for its name, which stores the pieces' templates and after them the
 * boss's own. Boss builders hold plain pointers to the piece templates, so a list in this file
 * keeps those alive. Every boss shares one routine for its body, and numbers missing from the file
 * fall back on defaults in the code.
 */
#include "content/templates/BossTemplates.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "game/enemy/BossfightData.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/SimpleEnemyProjectileBehavior.h"
#include "game/enemy/bosses/CrabBehavior.h"
#include "game/enemy/bosses/EarthSpikeBehavior.h"
#include "game/enemy/bosses/EnemyBellBehavior.h"
#include "game/enemy/bosses/EnemyBellProjectile.h"
#include "game/enemy/bosses/HoneyMineBehavior.h"
#include "game/enemy/bosses/MaskBehavior.h"
#include "game/enemy/bosses/MegaSlimeBehavior.h"
#include "game/enemy/bosses/QueenWaspBehavior.h"
#include "game/enemy/bosses/VoidBehavior.h"
#include "game/enemy/bosses/VoidBlackHoleBehavior.h"
#include "game/services/EnemyDissolveSettings.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Atlas.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace nf {

namespace {

// The values common to all bosses. ReadTuning assigns every field except hitColor from the file or
// from a stated default; hitColor keeps the white given here when the file leaves it out.
struct BossBody {
    std::string sprite;     // the first frame ("bosses/crab_walk_0")
    std::string animation;  // controller under assets/anim ("bosses/Crab")
    float hp = 100, speed = 1, damage = 10;
    float colliderRadius = 1;
    glm::vec2 colliderOffset{0, 1};
    glm::vec2 shadowSize{2, 0.6f};
    engine::Color hitColor{1, 1, 1, 1};
    std::string dissolve = "enemy";
};

struct BossTuning {
    std::string name;
    BossBody body;
    // Values particular to one boss, by name. The names are not compared with any list, so a key
    // no builder asks for has no effect.
    std::map<std::string, float> numbers;
    // The default applies only when the key is absent. A 0 written in the file is returned as 0,
    // so it can switch a value off.
    float Num(const std::string& key, float def) const {
        auto it = numbers.find(key);
        return it == numbers.end() ? def : it->second;
    }
};

// The lower limit applies to both components: offsets pass a negative one so they can point either
// way, while shadow sizes start at 0.
glm::vec2 ReadVec2(const engine::DataNode& n, double min) {
    if (!n.IsArray() || n.Size() != 2) n.Fail("[x, y]");
    return {n[0].Float(min, engine::datalimits::kSize), n[1].Float(min, engine::datalimits::kSize)};
}

BossTuning ReadTuning(const std::string& name, const engine::DataNode& n) {
    n.AllowOnly({"body", "numbers"});
    BossTuning t;
    t.name = name;
    const engine::DataNode b = n["body"];
    b.AllowOnly({"sprite", "animation", "hp", "speed", "damage", "colliderRadius", "colliderOffset", "shadowSize",
                 "hitColor", "dissolve"});
    using namespace engine::datalimits;
    t.body.sprite = b["sprite"].String();
    t.body.animation = b["animation"].String();
    // Health and the collider radius are read as positive amounts, while speed and damage may be
    // 0, which allows a boss that stands still or does no harm by touch.
    t.body.hp = b["hp"].Positive(kAmount);
    t.body.speed = b["speed"].Float(0, kSpeed);
    t.body.damage = b["damage"].Float(0, kAmount);
    t.body.colliderRadius = b["colliderRadius"].Positive(kSize);
    t.body.colliderOffset = ReadVec2(b["colliderOffset"], -kSize);
    t.body.shadowSize = ReadVec2(b["shadowSize"], 0);
    if (auto c = b.Optional("hitColor")) {
        // All four channels have to be given, alpha included, each between 0 and 1.
        if (!c->IsArray() || c->Size() != 4) c->Fail("[r, g, b, a]");
        t.body.hitColor = {(*c)[0].Float(0, 1), (*c)[1].Float(0, 1), (*c)[2].Float(0, 1), (*c)[3].Float(0, 1)};
    }
    t.body.dissolve = b.Get("dissolve", "enemy");
    if (auto nums = n.Optional("numbers")) {
        if (!nums->IsObject()) nums->Fail("an object of named numbers");
        // Numbers are held to the range from 0 upwards, so the builders that turn one into a count
        // never start from a negative value.
        for (const std::string& key : nums->Keys()) t.numbers[key] = (*nums)[key].Float(0, kAmount);
    }
    return t;
}

// Owns a reference to each template stored through Put and is never emptied here. The boss
// builders keep raw pointers taken with get(), which would dangle if a resource were replaced and
// nothing else held the old template. Registering again therefore adds entries and leaves earlier
// pointers valid.
std::vector<std::shared_ptr<engine::Template>>& Kept() {
    static std::vector<std::shared_ptr<engine::Template>> kept;
    return kept;
}

// Use this rather than storing a template directly whenever another builder will point to it,
// since only this way does it land in the kept list.
std::shared_ptr<engine::Template> Put(const std::string& path, engine::TemplateBuilder builder) {
    auto t = std::make_shared<engine::Template>(path, std::move(builder));
    Kept().push_back(t);
    engine::Resources::Put<engine::Template>(path, t);
    return t;
}

int LayerOr(const char* name, int fallback) {
    const int layer = engine::Physics2D::NameToLayer(name);
    // A negative number means the name is unknown, and the caller's number is used in its place.
    // Callers for the same layer should pass the same fallback, such as 4 for enemy shots.
    return layer >= 0 ? layer : fallback;
}

engine::SpriteRenderer* AddShadow(engine::GameObject& root, glm::vec2 size) {
    engine::GameObject* shadow = engine::GameObject::Create("Shadow", &root.GetTransform());
    auto* r = shadow->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(engine::Atlas::Find("fx/shadow"));
    r->SetSortingLayerName("Ground");
    // The ground pictures are ordered by number: shadows at 50, the black hole at 55 and the
    // wasp's warning line at 58, so the hazards are drawn over the shadows.
    r->SetSortingOrder(50);
    r->SetColor({1, 1, 1, 0.55f});
    // Only the height is divided by 0.4. The default size {2, 0.6} gives a scale of {2, 1.5, 1}.
    shadow->GetTransform().SetLocalScale({size.x, size.y / 0.4f, 1});
    return r;
}

engine::Animator* AddAnimator(engine::GameObject& root, const std::string& controller) {
    auto* animator = root.AddComponent<engine::Animator>();
    // The name from the tuning file is relative: "bosses/Crab" is loaded as "Anim/bosses/Crab".
    animator->SetController(engine::Resources::Load<engine::AnimatorController>("Anim/" + controller));
    return animator;
}

// A burst of dust or sparks under a boss or a piece (a child, not playing until asked).
engine::ParticleSystem* AddParticles(engine::GameObject& parent, const char* name, glm::vec2 at, int count,
                                     engine::Color color, bool looping, float radius) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.GetTransform());
    go->GetTransform().SetLocalPosition({at.x, at.y, 0});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings& s = ps->Settings();
    s.looping = looping;
    s.playOnAwake = false;
    s.duration = looping ? 1.f : 0.4f;
    // The count has two meanings: for a looping effect it is the emission rate, for a single one
    // it is the size of the burst at time 0. A count of 30 is thus a steady flow in the first case
    // and 30 particles at once in the second.
    s.rateOverTime = looping ? static_cast<float>(count) : 0.f;
    if (!looping) s.bursts = {engine::ParticleBurst{0, count}};
    s.lifetime = {0.25f, 0.6f};
    s.speed = {0.6f, 1.8f};
    s.size = {0.06f, 0.16f};
    s.startColor = color;
    // Ends in the same colour with no opacity, so particles fade out instead of vanishing at the
    // end of their life.
    s.endColor = color.WithAlpha(0);
    s.endSizeFactor = 0.4f;
    s.shape = engine::ParticleShape::Circle;
    s.radius = radius;
    // Twice the count leaves room for a second burst to start while the first is still fading: a
    // burst of 24 has a limit of 48.
    s.maxParticles = count * 2;
    ps->SetSortingLayerName("Effects");
    return ps;
}

// The body every boss has; `enemy` is the boss behaviour the builder added to root.
engine::SpriteRenderer* BuildBody(engine::GameObject& root, const BossTuning& t, EnemyBehavior& enemy) {
    // The behaviour has to be on the root before this runs, because the fields below are written
    // straight into it. Each boss builder adds its behaviour, calls this, and then sets what is
    // its own.
    root.SetLayer(LayerOr("Enemy", 7));
    auto* body = root.AddComponent<engine::Rigidbody2D>();
    // Without this the body would be pulled down the screen, as the view's vertical axis is
    // ordinary ground to walk on.
    body->SetGravityScale(0);
    auto* collider = root.AddComponent<engine::CircleCollider2D>(t.body.colliderRadius);
    collider->SetOffset(t.body.colliderOffset);
    engine::SpriteRenderer* shadow = AddShadow(root, t.body.shadowSize);
    // The picture sits on a child, so it can be scaled or moved without changing the collider on
    // the root.
    engine::GameObject* visuals = engine::GameObject::Create("Visuals", &root.GetTransform());
    auto* sprite = visuals->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Atlas::Find(t.body.sprite));
    sprite->SetSortingLayerName("Characters");
    enemy.speed = t.body.speed;
    enemy.damage = t.body.damage;
    enemy.hp = t.body.hp;
    // Set for every boss, and not open to the tuning file.
    enemy.canBeKickedBack = false;
    enemy.shouldFadeIn = true;
    enemy.rb = body;
    enemy.spriteRenderer = sprite;
    // The tuning names only the last part of the resource, "enemy" by default; the prefix comes
    // from the settings class.
    enemy.dissolveSettings = engine::Resources::Load<DissolveSettings>(DissolveSettings::kResourcePrefix + t.body.dissolve);
    enemy.shadowSprite = shadow;
    enemy.enemyCollider = collider;
    enemy.hitScaleAmount = 0.08f;
    enemy.hitColor = t.body.hitColor;
    return sprite;
}

// [SECTION] crab

void BuildEarthSpike(engine::GameObject& root, const BossTuning&) {
    root.SetLayer(LayerOr("EnemyProjectile", 4));
    auto* collider = root.AddComponent<engine::CircleCollider2D>(0.25f);
    collider->SetOffset({0, 0.15f});
    engine::GameObject* visuals = engine::GameObject::Create("Visuals", &root.GetTransform());
    auto* sprite = visuals->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Atlas::Find("bosses/earth_spike_0"));
    // Only the picture shrinks to 0.6; the collider stays on the root at its radius of 0.25.
    sprite->SetSortingLayerName("Characters");
    // The art is drawn for a close view; a star of them must leave room to walk between its arms.
    visuals->GetTransform().SetLocalScale({0.6f, 0.6f, 1});
    engine::ParticleSystem* dust = AddParticles(root, "Dust", {0, 0}, 8, {0.55f, 0.45f, 0.35f, 0.9f}, false, 0.2f);
    auto* animator = AddAnimator(root, "bosses/EarthSpike");
    auto* spike = root.AddComponent<EarthSpikeBehavior>();
    // Nothing about the spike's flight is read from the tuning here. The crab carries the spike's
    // speed and damage in its own fields.
    spike->speed = 0;
    spike->lifetime = 0;
    spike->animator = animator;
    spike->visuals = sprite;
    spike->spikeCollider = collider;
    spike->particle = dust;
}

void BuildCrab(engine::GameObject& root, const BossTuning& t, const engine::Template* spike) {
    auto* crab = root.AddComponent<CrabBehavior>();
    BuildBody(root, t, *crab);
    crab->animator = AddAnimator(root, t.body.animation);
    crab->burrowingParticle = AddParticles(root, "Burrowing", {0, 0.2f}, 24, {0.5f, 0.4f, 0.3f, 0.9f}, false, 1.2f);
    // The one looping effect of the three: dust flows for as long as it is left playing, while the
    // burrowing and claw effects are single bursts.
    crab->burrowingTrail = AddParticles(root, "Burrowing Trail", {0, 0.1f}, 30, {0.45f, 0.36f, 0.28f, 0.8f}, true, 0.9f);
    crab->hitParticle = AddParticles(root, "Claw Hit", {0, 0.3f}, 14, {0.95f, 0.85f, 0.6f, 1}, false, 0.8f);
    // An empty child marks the place, so the point moves along with the crab.
    engine::GameObject* start = engine::GameObject::Create("Spike Start Point", &root.GetTransform());
    start->GetTransform().SetLocalPosition({0, 0.3f, 0});
    crab->spikeStartPoint = &start->GetTransform();
    crab->spikePrefab = spike;
    // The fallback is the value the behaviour already has, so a key missing from the file leaves
    // the class's default in force. The other bosses' numbers are read in the same way.
    crab->burrowedDuration = t.Num("burrowedDuration", crab->burrowedDuration);
    crab->burrowedMoveSpeed = t.Num("burrowedMoveSpeed", crab->burrowedMoveSpeed);
    crab->chargingWavesCount = t.Num("chargingWavesCount", crab->chargingWavesCount);
    crab->spikeSpeed = t.Num("spikeSpeed", crab->spikeSpeed);
    crab->timeBetweenSpikes = t.Num("timeBetweenSpikes", crab->timeBetweenSpikes);
    crab->spikeDamage = t.Num("spikeDamage", crab->spikeDamage);
}

void RegisterCrab(const BossTuning& t) {
    // The piece is stored first because the boss's builder needs its pointer. The tuning is copied
    // into each builder, since the record passed in belongs to a local list that is gone by the
    // time objects are made.
    std::shared_ptr<engine::Template> spike =
        Put("Bosses/Crab/EarthSpike", [t](engine::GameObject& root) { BuildEarthSpike(root, t); });
    // Captures a plain pointer, not a share of ownership; the kept list is what makes it last.
    Put("Bosses/Crab", [t, spike = spike.get()](engine::GameObject& root) { BuildCrab(root, t, spike); });
}

// [SECTION] void

// A straight boss shot: a sprite on the enemy-shot layer with a small trigger (hideOnHit).
SimpleEnemyProjectileBehavior* BuildBossShot(engine::GameObject& root, const char* sprite, float radius, float speed,
                                             float lifetime, SimpleEnemyProjectileBehavior* shot = nullptr) {
    root.SetLayer(LayerOr("EnemyProjectile", 4));
    root.AddComponent<engine::CircleCollider2D>(radius);
    auto* r = root.AddComponent<engine::SpriteRenderer>();
    r->SetSprite(engine::Atlas::Find(sprite));
    r->SetSortingLayerName("Effects");
    // A caller that needs a more specific behaviour adds it first and passes it in, as the bell's
    // orb does. Adding another here would leave two behaviours driving one shot.
    if (!shot) shot = root.AddComponent<SimpleEnemyProjectileBehavior>();
    shot->speed = speed;
    shot->lifetime = lifetime;
    shot->hideOnHit = true;
    return shot;
}

void BuildBlackHole(engine::GameObject& root, const BossTuning& t) {
    // A hazard on the ground: the player's body meets its trigger, shots and weapons pass over it.
    root.SetLayer(LayerOr("EnemyHazard", 5));
    // The radius can be tuned, but the picture is not scaled with it, so a larger hole in the
    // numbers does not look larger.
    auto* collider = root.AddComponent<engine::CircleCollider2D>(t.Num("holeRadius", 0.85f));
    engine::GameObject* visuals = engine::GameObject::Create("Visuals", &root.GetTransform());
    auto* sprite = visuals->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Atlas::Find("bosses/black_hole_0"));
    sprite->SetSortingLayerName("Ground");
    sprite->SetSortingOrder(55);
    auto* hole = root.AddComponent<VoidBlackHoleBehavior>();
    hole->animator = AddAnimator(root, "bosses/BlackHole");
    hole->spriteRenderer = sprite;
    hole->holeCollider = collider;
    hole->chargeParticle = AddParticles(root, "Charge", {0, 0}, 18, {0.7f, 0.35f, 1.f, 1}, false, 0.9f);
    hole->projectileDamage = t.Num("projectileDamage", hole->projectileDamage);
}

void BuildVoid(engine::GameObject& root, const BossTuning& t, const engine::Template* hole, const engine::Template* shot) {
    // Added first, since both the body routine and the fallback values further down read or write
    // this behaviour.
    auto* boss = root.AddComponent<VoidBehavior>();
    BuildBody(root, t, *boss);
    boss->animator = AddAnimator(root, t.body.animation);
    boss->blackHolePrefab = hole;
    boss->projectilePrefab = shot;
    boss->blackHoleDamage = t.Num("blackHoleDamage", boss->blackHoleDamage);
}

void RegisterVoid(const BossTuning& t) {
    std::shared_ptr<engine::Template> hole = Put("Bosses/Void/BlackHole", [t](engine::GameObject& root) { BuildBlackHole(root, t); });
    std::shared_ptr<engine::Template> shot = Put("Bosses/Void/Shot", [t](engine::GameObject& root) {
        // These numbers are looked up each time a shot is built, from the builder's own copy of
        // the tuning.
        BuildBossShot(root, "bosses/void_shot", 0.16f, t.Num("shotSpeed", 3.5f), t.Num("shotLifetime", 4));
    });
    Put("Bosses/Void", [t, hole = hole.get(), shot = shot.get()](engine::GameObject& root) { BuildVoid(root, t, hole, shot); });
}

// [SECTION] queen wasp

void BuildHoneyMine(engine::GameObject& root, const BossTuning& t) {
    root.SetLayer(LayerOr("EnemyHazard", 5));
    auto* collider = root.AddComponent<engine::CircleCollider2D>(t.Num("mineRadius", 0.35f));
    collider->SetOffset({0, 0.15f});
    // The blob is a separate level between the root and the picture. The explosion effect and the
    // collider belong to the root, so switching the blob off removes the picture without cutting
    // off the explosion.
    engine::GameObject* blob = engine::GameObject::Create("Blob", &root.GetTransform());
    engine::GameObject* visuals = engine::GameObject::Create("Visuals", &blob->GetTransform());
    auto* sprite = visuals->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Atlas::Find("bosses/honey_mine_0"));
    sprite->SetSortingLayerName("Characters");
    visuals->GetTransform().SetLocalScale({0.6f, 0.6f, 1});
    auto* mine = root.AddComponent<HoneyMineBehavior>();
    mine->animator = AddAnimator(root, "bosses/HoneyMine");
    mine->explosionParticle = AddParticles(root, "Explosion", {0, 0.2f}, 26, {1.f, 0.78f, 0.2f, 1}, false, 0.6f);
    mine->mineCollider = collider;
    mine->blobObject = blob;
    mine->damageRadius = t.Num("damageRadius", 1.2f);
    // A lob: quick off the wasp, settling onto its landing point.
    static const auto curve = std::make_shared<engine::AnimationCurve>(
        std::vector<engine::Keyframe>{{0, 0, 0, 1.9f}, {0.55f, 0.78f, 0.9f, 0.9f}, {1, 1, 0.3f, 0}});
    mine->movementCurve = curve;
}

void BuildQueenWasp(engine::GameObject& root, const BossTuning& t, const engine::Template* mine) {
    auto* wasp = root.AddComponent<QueenWaspBehavior>();
    BuildBody(root, t, *wasp);
    wasp->animator = AddAnimator(root, t.body.animation);
    // The warning line: a tiled red strip from the wasp's body towards where it will dash.
    engine::GameObject* line = engine::GameObject::Create("Charge Line", &root.GetTransform());
    // Starts at the height of the collider's centre, so the strip leaves from the body and not
    // from the feet.
    line->GetTransform().SetLocalPosition({0, t.body.colliderOffset.y, 0});
    auto* strip = line->AddComponent<engine::SpriteRenderer>();
    strip->SetSprite(engine::Atlas::Find("bosses/wasp_charge"));
    // A tiled strip repeats its picture when it grows longer, where a plain one would stretch it.
    strip->SetDrawMode(engine::SpriteDrawMode::Tiled);
    // The tuning sets the width only. The length starts at 0, so nothing shows until the strip is
    // given one.
    strip->SetSize({t.Num("chargeLineWidth", 1.f), 0});
    strip->SetSortingLayerName("Ground");
    strip->SetSortingOrder(58);
    strip->SetColor({1, 1, 1, 0.8f});
    wasp->chargeSprite = strip;
    engine::GameObject* muzzle = engine::GameObject::Create("Mine Spawn Position", &root.GetTransform());
    muzzle->GetTransform().SetLocalPosition({0.5f, 1.0f, 0});
    wasp->mineSpawnPosition = &muzzle->GetTransform();
    // Attached to the spawn point rather than the root, so the burst appears where the mine leaves
    // the wasp.
    wasp->shootParticle = AddParticles(*muzzle, "Shoot", {0, 0}, 10, {1.f, 0.8f, 0.25f, 1}, false, 0.25f);
    wasp->minePrefab = mine;
    // One number serves both axes, so the margin is the same sideways and upwards.
    wasp->fenceOffset = {t.Num("fenceOffset", 0.5f), t.Num("fenceOffset", 0.5f)};
    wasp->chargeSpriteDistance = t.Num("chargeSpriteDistance", wasp->chargeSpriteDistance);
    wasp->chargeWarningDuration = t.Num("chargeWarningDuration", wasp->chargeWarningDuration);
    wasp->chargeMovementDuration = t.Num("chargeMovementDuration", wasp->chargeMovementDuration);
    wasp->chargeMovementSpeed = t.Num("chargeMovementSpeed", wasp->chargeMovementSpeed);
    // Tuning numbers are floats, and the cast drops the fraction: 3.8 in the file gives 3 charges.
    // The default makes the trip to float and back unchanged for small counts like these.
    wasp->chargesCount = static_cast<int>(t.Num("chargesCount", static_cast<float>(wasp->chargesCount)));
    wasp->minesAmount = static_cast<int>(t.Num("minesAmount", static_cast<float>(wasp->minesAmount)));
    wasp->attacksCount = static_cast<int>(t.Num("attacksCount", static_cast<float>(wasp->attacksCount)));
    wasp->timeBetweenAttacks = t.Num("timeBetweenAttacks", wasp->timeBetweenAttacks);
    wasp->mineDamageMultiplier = t.Num("mineDamageMultiplier", wasp->mineDamageMultiplier);
    wasp->followingPlayerDuration = t.Num("followingPlayerDuration", wasp->followingPlayerDuration);
}

void RegisterQueenWasp(const BossTuning& t) {
    std::shared_ptr<engine::Template> mine = Put("Bosses/QueenWasp/HoneyMine", [t](engine::GameObject& root) { BuildHoneyMine(root, t); });
    Put("Bosses/QueenWasp", [t, mine = mine.get()](engine::GameObject& root) { BuildQueenWasp(root, t, mine); });
}

// [SECTION] bell

void BuildBellExplosion(engine::GameObject& root) {
    // The effect is an object of its own, so the particle system sits on the root; AddParticles
    // would have put it on a child.
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings& s = ps->Settings();
    s.looping = false;
    // Creating the object does not start the burst, so whoever spawns it has to play it.
    s.playOnAwake = false;
    s.duration = 0.4f;
    s.rateOverTime = 0;
    s.bursts = {engine::ParticleBurst{0, 16}};
    s.lifetime = {0.2f, 0.45f};
    s.speed = {1.f, 2.6f};
    s.size = {0.08f, 0.2f};
    s.startColor = {0.55f, 0.95f, 1.f, 1};
    // Derived from the start colour, so it has to come after that line.
    s.endColor = s.startColor.WithAlpha(0);
    s.endSizeFactor = 0.3f;
    s.shape = engine::ParticleShape::Circle;
    s.radius = 0.15f;
    s.maxParticles = 32;
    ps->SetSortingLayerName("Effects");
}

void BuildBell(engine::GameObject& root, const BossTuning& t, const engine::Template* orb, const engine::Template* spike,
               const engine::Template* small, const engine::Template* explosion) {
    auto* bell = root.AddComponent<EnemyBellBehavior>();
    BuildBody(root, t, *bell);
    bell->animator = AddAnimator(root, t.body.animation);
    // Left, middle and right above the bell, the middle one 0.8 higher. The behaviour's list gets
    // them in this order, so reordering the table changes which place each index means.
    const glm::vec2 places[] = {{-1.2f, 2.3f}, {0, 3.1f}, {1.2f, 2.3f}};
    for (const glm::vec2& at : places) {
        engine::GameObject* p = engine::GameObject::Create("Projectile Position", &root.GetTransform());
        p->GetTransform().SetLocalPosition({at.x, at.y, 0});
        bell->projectilePositions.push_back(&p->GetTransform());
    }
    bell->projectilePrefab = orb;
    bell->spikeProjectilePrefab = spike;
    bell->smallProjectilePrefab = small;
    bell->explosionParticlePrefab = explosion;
    bell->attackCooldown = t.Num("attackCooldown", bell->attackCooldown);
    bell->movementCooldown = t.Num("movementCooldown", bell->movementCooldown);
    bell->simpleAttackWavesCount = static_cast<int>(t.Num("simpleAttackWavesCount", static_cast<float>(bell->simpleAttackWavesCount)));
    bell->simpleAttackDamage = t.Num("simpleAttackDamage", bell->simpleAttackDamage);
    bell->simpleAttackProjectileCooldown = t.Num("simpleAttackProjectileCooldown", bell->simpleAttackProjectileCooldown);
    bell->simpleAttackStayDuration = t.Num("simpleAttackStayDuration", bell->simpleAttackStayDuration);
    bell->slowAttackRadialAmount = static_cast<int>(t.Num("slowAttackRadialAmount", static_cast<float>(bell->slowAttackRadialAmount)));
    bell->slowAttackWavesAmount = static_cast<int>(t.Num("slowAttackWavesAmount", static_cast<float>(bell->slowAttackWavesAmount)));
    bell->slowAttackDamage = t.Num("slowAttackDamage", bell->slowAttackDamage);
    bell->slowAttackWaveCooldown = t.Num("slowAttackWaveCooldown", bell->slowAttackWaveCooldown);
    // A count as well, so the fraction is dropped in the same way as for the wasp.
    bell->burstAttackRadialAmount = static_cast<int>(t.Num("burstAttackRadialAmount", static_cast<float>(bell->burstAttackRadialAmount)));
    bell->burstAttackSingleBurstAmount =
        static_cast<int>(t.Num("burstAttackSingleBurstAmount", static_cast<float>(bell->burstAttackSingleBurstAmount)));
    bell->burstAttackDamage = t.Num("burstAttackDamage", bell->burstAttackDamage);
    bell->burstAttackProjectileCooldown = t.Num("burstAttackProjectileCooldown", bell->burstAttackProjectileCooldown);
}

void RegisterBell(const BossTuning& t) {
    std::shared_ptr<engine::Template> orb = Put("Bosses/Bell/Orb", [t](engine::GameObject& root) {
        // Added before the shared shot routine and handed to it, so that routine fills in this
        // behaviour and creates none.
        auto* orbBehaviour = root.AddComponent<EnemyBellProjectile>();
        BuildBossShot(root, "bosses/bell_shot", 0.22f, t.Num("orbSpeed", 6), 3, orbBehaviour);
        // The collider is created inside the shot routine, so it can only be fetched after that
        // call.
        orbBehaviour->orbCollider = root.GetComponent<engine::CircleCollider2D>();
    });
    std::shared_ptr<engine::Template> spike = Put("Bosses/Bell/Spike", [t](engine::GameObject& root) {
        BuildBossShot(root, "bosses/bell_spike", 0.14f, t.Num("spikeSpeed", 3), t.Num("spikeLifetime", 5));
    });
    std::shared_ptr<engine::Template> small = Put("Bosses/Bell/SmallShot", [t](engine::GameObject& root) {
        BuildBossShot(root, "bosses/bell_small_shot", 0.1f, t.Num("smallShotSpeed", 4.5f), t.Num("smallShotLifetime", 4));
    });
    // Captures nothing, because the explosion takes no numbers from the tuning.
    std::shared_ptr<engine::Template> explosion = Put("Bosses/Bell/Explosion", [](engine::GameObject& root) { BuildBellExplosion(root); });
    // All four piece templates have to be stored by now, as their pointers are copied into this
    // builder when it is created.
    Put("Bosses/Bell", [t, orb = orb.get(), spike = spike.get(), small = small.get(), explosion = explosion.get()](engine::GameObject& root) {
        BuildBell(root, t, orb, spike, small, explosion);
    });
}

// [SECTION] mask

void BuildMaskHand(engine::GameObject& root, const BossTuning&) {
    root.SetLayer(LayerOr("EnemyProjectile", 4));
    auto* collider = root.AddComponent<engine::CircleCollider2D>(0.32f);
    engine::GameObject* visuals = engine::GameObject::Create("Visuals", &root.GetTransform());
    auto* sprite = visuals->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Atlas::Find("bosses/mask_hand_0"));
    sprite->SetSortingLayerName("Characters");
    sprite->SetColor({1, 1, 1, 0.92f});
    auto* animator = AddAnimator(root, "bosses/MaskHand");
    auto* hand = root.AddComponent<EnemyMaskHandBehavior>();
    hand->speed = 0;       // it sweeps by its own ease, never as a flying shot
    hand->lifetime = 30;   // far longer than any sweep: it ends by hiding
    hand->animator = animator;
    // The behaviour gets the collider and the picture's transform separately, so it can handle
    // contact and appearance independently.
    hand->handCollider = collider;
    hand->visuals = &visuals->GetTransform();
}

void BuildMaskShot(engine::GameObject& root, const BossTuning& t) {
    root.SetLayer(LayerOr("EnemyProjectile", 4));
    root.AddComponent<engine::CircleCollider2D>(0.2f);
    engine::GameObject* shadow = engine::GameObject::Create("Shadow", &root.GetTransform());
    shadow->GetTransform().SetLocalPosition({0, -0.35f, 0});
    auto* shadowSprite = shadow->AddComponent<engine::SpriteRenderer>();
    shadowSprite->SetSprite(engine::Atlas::Find("bosses/mask_shot"));
    // The shadow is the shot's own picture in black at 0.3 opacity, set 0.35 below it, so its
    // outline follows the shot's art.
    shadowSprite->SetColor({0, 0, 0, 0.3f});
    shadowSprite->SetSortingLayerName("Ground");
    shadowSprite->SetSortingOrder(50);
    engine::GameObject* visuals = engine::GameObject::Create("Visuals", &root.GetTransform());
    auto* sprite = visuals->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Atlas::Find("bosses/mask_shot"));
    sprite->SetSortingLayerName("Effects");
    engine::GameObject* trailObject = engine::GameObject::Create("Trail", &root.GetTransform());
    auto* trail = trailObject->AddComponent<engine::TrailRenderer>();
    trail->SetSortingLayerName("Effects");
    trail->startWidth = 0.22f;
    trail->startColor = engine::Color(0.7f, 0.35f, 1.f, 0.7f);
    // Same colour as the start with no opacity, so the tail fades out; change both together or the
    // trail will shift in hue.
    trail->endColor = engine::Color(0.7f, 0.35f, 1.f, 0);
    auto* shot = root.AddComponent<EnemyMaskProjectile>();
    shot->speed = t.Num("projectileSpeed", 4);
    shot->lifetime = t.Num("projectileLifetime", 4);
    shot->hideOnHit = true;
    shot->trail = trail;
    // Picture and shadow are handed over as two transforms on separate children, so turning one
    // does not swing the other around it.
    shot->visuals = &visuals->GetTransform();
    shot->shadow = &shadow->GetTransform();
}

void BuildMask(engine::GameObject& root, const BossTuning& t, const engine::Template* hand, const engine::Template* shot) {
    auto* mask = root.AddComponent<EnemyMaskBehavior>();
    BuildBody(root, t, *mask);
    mask->animator = AddAnimator(root, t.body.animation);
    mask->handPrefab = hand;
    mask->projectilePrefab = shot;
    mask->attackCooldown = t.Num("attackCooldown", mask->attackCooldown);
    // Goes through a float and loses any fraction, like the other counts.
    mask->projectilesCount = static_cast<int>(t.Num("projectilesCount", static_cast<float>(mask->projectilesCount)));
    mask->handDamage = t.Num("handDamage", mask->handDamage);
}

void RegisterMask(const BossTuning& t) {
    std::shared_ptr<engine::Template> hand = Put("Bosses/Mask/Hand", [t](engine::GameObject& root) { BuildMaskHand(root, t); });
    std::shared_ptr<engine::Template> shot = Put("Bosses/Mask/Shot", [t](engine::GameObject& root) { BuildMaskShot(root, t); });
    Put("Bosses/Mask", [t, hand = hand.get(), shot = shot.get()](engine::GameObject& root) { BuildMask(root, t, hand, shot); });
}

// [SECTION] mega slime

void BuildSlimeSword(engine::GameObject& root, const BossTuning&) {
    root.SetLayer(LayerOr("EnemyProjectile", 4));
    auto* collider = root.AddComponent<engine::CircleCollider2D>(0.45f);
    // The sword starts with its collider off, so it touches nothing on appearing. Contact begins
    // only when something enables it through the pointer stored below.
    collider->SetEnabled(false);
    engine::GameObject* visuals = engine::GameObject::Create("Visuals", &root.GetTransform());
    auto* sprite = visuals->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Atlas::Find("bosses/slime_sword"));
    sprite->SetSortingLayerName("Effects");
    auto* animator = AddAnimator(root, "bosses/SlimeSword");
    engine::ParticleSystem* hit = AddParticles(root, "Hit", {0, 0}, 16, {0.6f, 0.95f, 0.4f, 1}, false, 0.3f);
    auto* sword = root.AddComponent<EnemyMegaSlimeProjectileBehavior>();
    // No flight speed of its own, and a lifetime of 30 as for the mask's hand.
    sword->speed = 0;
    sword->lifetime = 30;
    sword->projectileCollider = collider;
    sword->visuals = sprite;
    sword->animator = animator;
    sword->hitParticle = hit;
}

void BuildMegaSlime(engine::GameObject& root, const BossTuning& t, const engine::Template* sword) {
    auto* slime = root.AddComponent<EnemyMegaSlimeBehavior>();
    BuildBody(root, t, *slime);
    slime->animator = AddAnimator(root, t.body.animation);
    slime->swordProjectilePrefab = sword;
    // Three points in an arc over the slime, listed from left to right; their order becomes the
    // order of the behaviour's list.
    const glm::vec2 points[] = {{-1.0f, 1.9f}, {0.f, 2.3f}, {1.0f, 1.9f}};
    for (const glm::vec2& p : points) {
        engine::GameObject* go = engine::GameObject::Create("Sword Spawn Point", &root.GetTransform());
        go->GetTransform().SetLocalPosition({p.x, p.y, 0});
        slime->swordSpawnPoints.push_back(&go->GetTransform());
    }
    // Looping, so once started it keeps giving off particles until it is stopped.
    slime->spawningParticle = AddParticles(root, "Spawning", {0, 0.3f}, 30, {0.55f, 0.95f, 0.45f, 0.9f}, true, 1.4f);
    slime->swordsWavesCount = static_cast<int>(t.Num("swordsWavesCount", static_cast<float>(slime->swordsWavesCount)));
    slime->durationBetweenSwordWaves = t.Num("durationBetweenSwordWaves", slime->durationBetweenSwordWaves);
    slime->swordDamage = t.Num("swordDamage", slime->swordDamage);
    slime->movingDuration = t.Num("movingDuration", slime->movingDuration);
    slime->spawningWavesCount = static_cast<int>(t.Num("spawningWavesCount", static_cast<float>(slime->spawningWavesCount)));
    slime->spawnedEnemiesCount = static_cast<int>(t.Num("spawnedEnemiesCount", static_cast<float>(slime->spawnedEnemiesCount)));
    slime->durationBetweenSpawning = t.Num("durationBetweenSpawning", slime->durationBetweenSpawning);
    slime->durationBetweenWarningAndSpawning =
        t.Num("durationBetweenWarningAndSpawning", slime->durationBetweenWarningAndSpawning);
}

void RegisterMegaSlime(const BossTuning& t) {
    std::shared_ptr<engine::Template> sword =
        Put("Bosses/MegaSlime/Sword", [t](engine::GameObject& root) { BuildSlimeSword(root, t); });
    Put("Bosses/MegaSlime", [t, sword = sword.get()](engine::GameObject& root) { BuildMegaSlime(root, t, sword); });
}

// [SECTION] the table of bosses: name in the tuning file -> what registers its templates.

const std::vector<std::pair<std::string, std::function<void(const BossTuning&)>>>& Builders() {
    // The names have to match the keys of the tuning file exactly. A new boss needs an entry here
    // as well as one in the file, because a key without an entry makes the whole file fail.
    static const std::vector<std::pair<std::string, std::function<void(const BossTuning&)>>> builders = {
        {"Crab", RegisterCrab},
        {"Void", RegisterVoid},
        {"QueenWasp", RegisterQueenWasp},
        {"Bell", RegisterBell},
        {"Mask", RegisterMask},
        {"MegaSlime", RegisterMegaSlime},
    };
    return builders;
}

}  // namespace

bool RegisterBossTemplates() {
    return RegisterBossTemplates(engine::Paths::Asset("data/bosses_templates.json"), BossfightDatabase::DefaultPath());
}

bool RegisterBossTemplates(const std::string& tuningFile, const std::string& bossfightsFile) {
    // Registered before the tuning file is read, so it stays in place even when this function
    // returns false. The path is copied into the loader, which may run after the caller's string
    // is gone.
    engine::Resources::Register<BossfightDatabase>(BossfightDatabase::kResourcePath, [bossfightsFile] {
        try {
            return BossfightDatabase::Load(bossfightsFile);
        } catch (const engine::DataError& e) {
            engine::Log::Error("{}", e.what());
            // The loader catches the error itself and yields a null pointer, so users of the
            // database have to allow for getting none.
            return std::shared_ptr<BossfightDatabase>();
        }
    });
    // Collected first and registered later: an error in the last boss of the file then leaves none
    // of this call's templates stored, rather than half of them.
    std::vector<BossTuning> tunings;
    try {
        engine::DataFile file = engine::DataFile::Load(tuningFile);
        const engine::DataNode root = file.Root();
        for (const std::string& name : root.Keys()) {
            // Lets the file carry a note at the top level without it being taken for a boss.
            if (name == "comment") continue;
            bool known = false;
            for (const auto& [builder, fn] : Builders()) known = known || builder == name;
            // Reports an unknown name through the file's own error, which ends in the handler
            // below and makes the result false.
            if (!known) root[name].FailMessage("no boss builder is named \"" + name + "\"");
            tunings.push_back(ReadTuning(name, root[name]));
        }
    } catch (const engine::DataError& e) {
        engine::Log::Error("{}", e.what());
        return false;
    }
    // Every name was matched against the table above, so each record finds its function. A boss
    // that the file leaves out is simply not registered, and the result is still true.
    for (const BossTuning& t : tunings)
        for (const auto& [name, fn] : Builders())
            if (name == t.name) fn(t);
    return true;
}

}  // namespace nf
