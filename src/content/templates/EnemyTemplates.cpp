/*
 * Builds the templates of the enemies, their two kinds of shot and the warning circle. ReadTuning
 * turns a record of the enemies file into an EnemyTuning, and BuildEnemy later assembles the
 * object from a copy of it, choosing the plain or the shooting behaviour. Registration first sets
 * up what the builders load by path, namely animator controllers and dissolve settings, then puts
 * the fixed templates, then the enemies, and ends with the bosses. Enemies are put only after the
 * whole list has parsed.
 */
#include "content/templates/EnemyTemplates.h"

#include "content/templates/BossTemplates.h"

#include <memory>
#include <optional>
#include <vector>

#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/RangedEnemyBehavior.h"
#include "game/services/EnemyDissolveSettings.h"
#include "game/enemy/SimpleEnemyProjectileBehavior.h"
#include "game/enemy/WarningCircleBehavior.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Atlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace nf {

namespace {

// A shooting enemy's numbers ("ranged" in an enemy's tuning).
struct RangedTuning {
    RangedEnemyBehavior::AttackType attackType = RangedEnemyBehavior::AttackType::AtPlayer;
    int minProjectiles = 1, maxProjectiles = 1;
    float timeBetweenProjectiles = 0, projectileDamage = 1, projectileSpread = 0;
    // The flag records whether the file gave a speed at all. It is needed because 0 is a valid
    // speed, so the number alone could not mean "not given"; the lifetime and the attack speed
    // below work the same way.
    bool overrideSpeed = false;
    float projectileSpeed = 1;
    bool overrideLifetime = false;
    float projectileLifetime = 1;
    std::string projectile = "Enemies/Shot";
    float cooldown = 3;
    bool useAttackAnimation = false;
    float attackDistance = 5;
    bool changeSpeed = false;
    float speedDuringAttack = 1;
};

// One enemy record after checking. The defaults here repeat those passed to the optional reads in
// ReadTuning, so change both together.
struct EnemyTuning {
    std::string name;       // "Pumpkin"
    std::string art;        // atlas family
    std::string animation;  // controller under assets/anim
    float speed = 1, damage = 1, hp = 1;
    bool canBeKickedBack = true, shouldFadeIn = false;
    float colliderRadius = 0.3f;
    glm::vec2 colliderOffset{0, 0};
    glm::vec2 shadowSize{0.8f, 0.3f};
    // Scales the picture and the shadow but not the collider, whose radius and offset are used as
    // written.
    float size = 1;
    float hitScaleAmount = 0.2f;
    engine::Color hitColor{1, 1, 1, 1};
    std::string dissolve = "enemy";
    // Empty for an enemy that does not shoot; BuildEnemy chooses the behaviour class by it.
    std::optional<RangedTuning> ranged;
};

// An offset (min -kSize) or a size (min 0), in world units.
glm::vec2 ReadVec2(const engine::DataNode& n, double min = -engine::datalimits::kSize) {
    if (!n.IsArray() || n.Size() != 2) n.Fail("[x, y]");
    return {n[0].Float(min, engine::datalimits::kSize), n[1].Float(min, engine::datalimits::kSize)};
}

// Three numbers give an opaque colour: [1, 0.5, 0] is read with alpha 1.
engine::Color ReadColor(const engine::DataNode& n) {
    if (!n.IsArray() || (n.Size() != 3 && n.Size() != 4)) n.Fail("a colour [r, g, b] or [r, g, b, a]");
    return {n[0].Float(0, 1), n[1].Float(0, 1), n[2].Float(0, 1), n.Size() == 4 ? n[3].Float(0, 1) : 1.0f};
}

// Members read with [] are required, while those read through Get or Optional may be left out.
// Only "tuning" is closed to unknown members; the record around it is not checked that way, as the
// same file also feeds EnemiesDatabase.
EnemyTuning ReadTuning(const engine::DataNode& record) {
    EnemyTuning t;
    t.name = record["type"].String();
    engine::DataNode n = record["tuning"];
    n.AllowOnly({"art", "animation", "speed", "damage", "hp", "canBeKickedBack", "shouldFadeIn", "colliderRadius",
                 "colliderOffset", "shadowSize", "size", "hitScaleAmount", "hitColor", "dissolve", "ranged"});
    t.art = n["art"].String();
    t.animation = n["animation"].String();
    using namespace engine::datalimits;
    t.speed = n["speed"].Float(0, kSpeed);  // 0: stands still
    t.damage = n.Get("damage", 1.0f, 0, kAmount);
    t.hp = n["hp"].Positive(kAmount);
    t.canBeKickedBack = n.Get("canBeKickedBack", true);
    t.shouldFadeIn = n["shouldFadeIn"].Bool();
    t.colliderRadius = n["colliderRadius"].Positive(kSize);
    t.colliderOffset = ReadVec2(n["colliderOffset"]);
    t.shadowSize = ReadVec2(n["shadowSize"], 0);
    t.size = n.Get("size", 1.0f, 0, kSize);
    // The range given to Get lets 0 through, but a picture needs a size above 0. For 0 the member
    // is read again with Positive, which raises the error under the name "size". A missing member
    // never gets here, since its default is 1.
    if (!(t.size > 0)) n["size"].Positive(kSize);
    t.hitScaleAmount = n.Get("hitScaleAmount", 0.2f, 0, kFactor);
    if (auto c = n.Optional("hitColor")) t.hitColor = ReadColor(*c);
    t.dissolve = n.Get("dissolve", "enemy");
    if (auto r = n.Optional("ranged")) {
        r->AllowOnly({"attackType", "minProjectilesPerAttack", "maxProjectilesPerAttack", "timeBetweenProjectiles",
                      "projectileDamage", "projectileSpread", "projectileSpeed", "projectileLifetime", "projectile",
                      "rangedAttackCooldown", "useAttackAnimation", "minDistanceToPlayerForAttacking",
                      "speedDuringAttackAnimation"});
        RangedTuning rt;
        using Type = RangedEnemyBehavior::AttackType;
        if (auto a = r->Optional("attackType")) rt.attackType = a->Enum<Type>({{"AtPlayer", Type::AtPlayer}, {"Circular", Type::Circular}});
        rt.minProjectiles = r->Get("minProjectilesPerAttack", 1);
        rt.maxProjectiles = r->Get("maxProjectilesPerAttack", 1);
        // Checked together because the two limits depend on each other. 2 and 5 pass, and so do 3
        // and 3. A minimum of 3 with no maximum is refused, because the maximum then defaults to
        // 1; raise both when raising the minimum.
        if (rt.minProjectiles < 1 || rt.maxProjectiles < rt.minProjectiles || rt.maxProjectiles > 100)
            (*r)["maxProjectilesPerAttack"].Fail("1 <= minProjectilesPerAttack <= maxProjectilesPerAttack <= 100");
        rt.timeBetweenProjectiles = r->Get("timeBetweenProjectiles", 0.0f, 0, kSeconds);
        rt.projectileDamage = r->Get("projectileDamage", 1.0f, 0, kAmount);
        rt.projectileSpread = r->Get("projectileSpread", 0.0f, 0, 180);
        // The comma operator keeps both assignments under the one if, so the flag and its number
        // are set together or not at all.
        if (auto v = r->Optional("projectileSpeed")) rt.overrideSpeed = true, rt.projectileSpeed = v->Float(0, kSpeed);
        if (auto v = r->Optional("projectileLifetime")) rt.overrideLifetime = true, rt.projectileLifetime = v->Positive(kSeconds);
        rt.projectile = r->Get("projectile", "Enemies/Shot");
        rt.cooldown = r->Get("rangedAttackCooldown", 3.0f, 0, kSeconds);
        rt.useAttackAnimation = r->Get("useAttackAnimation", false);
        rt.attackDistance = r->Get("minDistanceToPlayerForAttacking", 5.0f, 0, kSize);
        if (auto v = r->Optional("speedDuringAttackAnimation")) rt.changeSpeed = true, rt.speedDuringAttack = v->Float(0, kSpeed);
        t.ranged = rt;
    }
    return t;
}

// Templates live for the run: the pools and databases keep plain pointers to them.
std::vector<std::shared_ptr<engine::Template>>& Kept() {
    static std::vector<std::shared_ptr<engine::Template>> kept;
    return kept;
}

// The single way templates are registered here, so that each one is also kept. Calling
// Resources::Put directly would leave the plain pointers relying on the resource table alone.
void Put(const std::string& path, engine::TemplateBuilder builder) {
    auto t = std::make_shared<engine::Template>(path, std::move(builder));
    Kept().push_back(t);
    engine::Resources::Put<engine::Template>(path, t);
}

// Looks the layer up by name and uses the fixed number only when the name is not defined, which
// shows as a negative result.
int LayerOr(const char* name, int fallback) {
    const int layer = engine::Physics2D::NameToLayer(name);
    return layer >= 0 ? layer : fallback;
}

// The ground shadow: fx/shadow is 1 x 0.4 units.
engine::SpriteRenderer* AddShadow(engine::GameObject& root, glm::vec2 size) {
    engine::GameObject* shadow = engine::GameObject::Create("Shadow", &root.GetTransform());
    auto* r = shadow->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(engine::Atlas::Find("fx/shadow"));
    r->SetSortingLayerName("Ground");
    r->SetSortingOrder(50);
    r->SetColor({1, 1, 1, 0.55f});
    // Dividing by the picture's height of 0.4 makes size the shadow's real extent in units. A size
    // of 0.8 x 0.3 gives the scale 0.8 x 0.75.
    shadow->GetTransform().SetLocalScale({size.x, size.y / 0.4f, 1});
    return r;
}

// Physics, animator and behaviour sit on the root, the picture and the shadow on children. Size is
// applied to the children and never to the root, which would stretch the collider as well. With
// size 1.5 a 0.8 x 0.3 shadow becomes 1.2 x 0.45, while a collider radius of 0.3 stays 0.3.
void BuildEnemy(engine::GameObject& root, const EnemyTuning& t) {
    root.SetLayer(LayerOr("Enemy", 7));
    auto* body = root.AddComponent<engine::Rigidbody2D>();
    // Keeps any gravity of the physics world from pulling the enemy down the screen.
    body->SetGravityScale(0);
    auto* collider = root.AddComponent<engine::CircleCollider2D>(t.colliderRadius);
    collider->SetOffset(t.colliderOffset);

    engine::SpriteRenderer* shadow = AddShadow(root, t.shadowSize * t.size);

    engine::GameObject* visuals = engine::GameObject::Create("Visuals", &root.GetTransform());
    auto* sprite = visuals->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Atlas::Find(t.art + "/walk_0"));
    sprite->SetSortingLayerName("Characters");
    visuals->GetTransform().SetLocalScale({t.size, t.size, 1});

    auto* animator = root.AddComponent<engine::Animator>();
    animator->SetController(engine::Resources::Load<engine::AnimatorController>("Anim/" + t.animation));

    EnemyBehavior* enemy = nullptr;
    // Exactly one behaviour is added. The shooting numbers are set through the derived pointer,
    // then both cases share the assignments after the branch through the base pointer.
    if (t.ranged) {
        auto* ranged = root.AddComponent<RangedEnemyBehavior>();
        const RangedTuning& r = *t.ranged;
        ranged->animator = animator;
        ranged->attackType = r.attackType;
        ranged->minProjectilesPerAttack = r.minProjectiles;
        ranged->maxProjectilesPerAttack = r.maxProjectiles;
        ranged->timeBetweenProjectiles = r.timeBetweenProjectiles;
        ranged->projectileDamage = r.projectileDamage;
        ranged->projectileSpread = r.projectileSpread;
        ranged->overrideProjectileSpeed = r.overrideSpeed;
        ranged->projectileSpeed = r.projectileSpeed;
        ranged->overrideProjectileLifetime = r.overrideLifetime;
        ranged->projectileLifetime = r.projectileLifetime;
        // The projectile is looked up when the builder runs, not when the file is parsed, so its
        // template must be registered by then; a wrong path is not caught by ReadTuning. Only a
        // plain pointer is stored, so something else has to keep the template alive, as Put does
        // for the two shots here.
        ranged->projectilePrefab = engine::Resources::Load<engine::Template>(r.projectile).get();
        ranged->rangedAttackCooldown = r.cooldown;
        ranged->useAttackAnimation = r.useAttackAnimation;
        ranged->minDistanceToPlayerForAttacking = r.attackDistance;
        ranged->changeSpeedDuringAttackAnimation = r.changeSpeed;
        ranged->speedDuringAttackAnimation = r.speedDuringAttack;
        enemy = ranged;
    } else {
        enemy = root.AddComponent<EnemyBehavior>();
    }
    enemy->speed = t.speed;
    enemy->damage = t.damage;
    enemy->hp = t.hp;
    enemy->canBeKickedBack = t.canBeKickedBack;
    enemy->shouldFadeIn = t.shouldFadeIn;
    enemy->rb = body;
    enemy->spriteRenderer = sprite;
    // The tuning holds just the last part of the name; the prefix makes it a resource path.
    // RegisterDissolveSettings must have run before this load.
    enemy->dissolveSettings = engine::Resources::Load<DissolveSettings>(DissolveSettings::kResourcePrefix + t.dissolve);
    enemy->shadowSprite = shadow;
    enemy->enemyCollider = collider;
    enemy->hitScaleAmount = t.hitScaleAmount;
    enemy->hitColor = t.hitColor;
}

// The default projectile of ranged enemies. Its speed and lifetime are the template's own values,
// and an enemy's tuning can carry replacements with their override flags set.
void BuildShot(engine::GameObject& root) {
    root.SetLayer(LayerOr("EnemyProjectile", 4));
    root.AddComponent<engine::CircleCollider2D>(0.12f);
    auto* sprite = root.AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Atlas::Find("fx/enemy_shot"));
    sprite->SetSortingLayerName("Effects");
    engine::GameObject* trailObject = engine::GameObject::Create("Trail", &root.GetTransform());
    auto* trail = trailObject->AddComponent<engine::TrailRenderer>();
    trail->SetSortingLayerName("Effects");
    trail->startWidth = 0.12f;
    trail->startColor = engine::Color(0.85f, 0.3f, 0.95f, 0.8f);
    // The same hue with alpha 0, so the trail fades out without changing colour.
    trail->endColor = engine::Color(0.85f, 0.3f, 0.95f, 0);
    auto* shot = root.AddComponent<SimpleEnemyProjectileBehavior>();
    shot->speed = 3;
    shot->lifetime = 4;
    shot->hideOnHit = true;
    shot->trail = trail;
}

// The plants' acid: a slower, larger green drop.
void BuildAcidShot(engine::GameObject& root) {
    root.SetLayer(LayerOr("EnemyProjectile", 4));
    root.AddComponent<engine::CircleCollider2D>(0.14f);
    auto* sprite = root.AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Atlas::Find("fx/acid_shot"));
    sprite->SetSortingLayerName("Effects");
    engine::GameObject* trailObject = engine::GameObject::Create("Trail", &root.GetTransform());
    auto* trail = trailObject->AddComponent<engine::TrailRenderer>();
    trail->SetSortingLayerName("Effects");
    trail->startWidth = 0.14f;
    trail->startColor = engine::Color(0.6f, 0.95f, 0.2f, 0.7f);
    trail->endColor = engine::Color(0.6f, 0.95f, 0.2f, 0);
    auto* shot = root.AddComponent<SimpleEnemyProjectileBehavior>();
    shot->speed = 2.2f;
    shot->lifetime = 4;
    shot->hideOnHit = true;
    shot->trail = trail;
}

// Drawn sliced so that its extent is set through SetSize and not by scaling. It starts at 0 x 0
// and shows nothing until it is given a size. Order 60 puts it over the enemy shadows, which use
// 50 on the same sorting layer.
void BuildWarningCircle(engine::GameObject& root) {
    auto* sprite = root.AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Atlas::Find("fx/warning_circle"));
    sprite->SetDrawMode(engine::SpriteDrawMode::Sliced);
    sprite->SetSize({0, 0});
    sprite->SetSortingLayerName("Ground");
    sprite->SetSortingOrder(60);
    auto* circle = root.AddComponent<WarningCircleBehavior>();
    circle->sprite = sprite;
}

}  // namespace

bool RegisterEnemyTemplates() { return RegisterEnemyTemplates(EnemiesDatabase::DefaultPath()); }

// False can mean two things. If the enemies file is bad, the call stops before any enemy or boss
// is put, though the shots, the warning circle and the database loader are already registered. If
// only the boss step fails, the enemies are registered too.
bool RegisterEnemyTemplates(const std::string& enemiesFile) {
    engine::RegisterAnimatorControllerResources();
    RegisterDissolveSettings();
    // The loader owns a copy of the path, as it can run after this function has ended. It reads
    // the file separately from the parse below, so a failure may be logged by each.
    engine::Resources::Register<EnemiesDatabase>(EnemiesDatabase::kResourcePath, [enemiesFile] {
        try {
            return EnemiesDatabase::Load(enemiesFile);
        } catch (const engine::DataError& e) {
            engine::Log::Error("{}", e.what());
            return std::shared_ptr<EnemiesDatabase>();
        }
    });
    Put("Enemies/Shot", BuildShot);
    Put("Enemies/AcidShot", BuildAcidShot);
    Put("Enemies/WarningCircle", BuildWarningCircle);

    // Collected first and registered afterwards, so that an error in the last record does not
    // leave the earlier enemies behind.
    std::vector<std::pair<std::string, EnemyTuning>> tunings;
    try {
        engine::DataFile file = engine::DataFile::Load(enemiesFile);
        engine::DataNode list = file.Root()["enemies"];
        for (size_t i = 0; i < list.Size(); ++i) tunings.emplace_back(list[i]["prefab"].String(), ReadTuning(list[i]));
    } catch (const engine::DataError& e) {
        engine::Log::Error("{}", e.what());
        return false;
    }
    // Each builder gets its own copy of the tuning, as the list ends with this call.
    for (auto& [path, tuning] : tunings) Put(path, [t = tuning](engine::GameObject& root) { BuildEnemy(root, t); });
    return RegisterBossTemplates();
}

}  // namespace nf
