/*
 * Reads the player's tuning from a characters file and registers a template that builds the player
 * object from it. The whole "player" member is checked into a PlayerTuning before any resource is
 * touched, and the builder keeps its own copy of that struct. BuildPlayer then creates the
 * children and stores pointers to them in PlayerBehavior and HealthbarBehavior. The registered
 * template is also held in a static pointer, which the next successful registration replaces.
 */
#include "content/templates/PlayerTemplate.h"

#include <memory>

#include "game/player/CharactersDatabase.h"
#include "game/player/HealthbarBehavior.h"
#include "game/player/PlayerBehavior.h"
#include "game/player/PlayerEnemyCollisionHelper.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Atlas.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

namespace {

// The defaults matter for the members that ReadTuning reads with Get, which fall back to them.
// Those read with [] replace theirs on every successful read.
struct PlayerTuning {
    float speed = 2, defaultMagnetRadius = 0.75f, xpMultiplier = 1, cooldownMultiplier = 1;
    int initialDamageReductionPercent = 0;
    float initialProjectileSpeedMultiplier = 1, initialSizeMultiplier = 1, initialDurationMultiplier = 1,
          initialGoldMultiplier = 1;
    float enemyInsideDamageInterval = 2;
    glm::vec2 fenceOffset{0.3f, 0.3f};
    float colliderRadius = 0.3f;
    glm::vec2 colliderOffset{0, 0.35f};
    glm::vec2 centerOffset{0, 0.45f};
    glm::vec2 healthbarOffset{0, 1.3f};
    glm::vec2 healthbarSize{0.84f, 0.18f};
    float maskMaxPosition = 0.42f, maskMaxScale = 1;
    float reviveBackgroundAlpha = 0.65f, reviveBackgroundSpawnDelay = 0, reviveBackgroundHideDelay = 0.4f;
    float reviveBottomAlpha = 0.9f, reviveBottomSpawnDelay = 0.15f, reviveBottomHideDelay = 0.6f;
};

// An offset (min -kSize) or a size (min 0), in world units.
glm::vec2 ReadVec2(const engine::DataNode& n, double min = -engine::datalimits::kSize) {
    // The length is checked before the elements are read, so [1] or [1, 2, 3] fails as a whole
    // instead of being cut or padded.
    if (!n.IsArray() || n.Size() != 2) n.Fail("[x, y]");
    return {n[0].Float(min, engine::datalimits::kSize), n[1].Float(min, engine::datalimits::kSize)};
}

PlayerTuning ReadTuning(const engine::DataNode& n) {
    // A new tuning member has to be added to this list as well as read below, or a file that uses
    // it is refused.
    n.AllowOnly({"speed", "defaultMagnetRadius", "xpMultiplier", "cooldownMultiplier", "initialDamageReductionPercent",
                 "initialProjectileSpeedMultiplier", "initialSizeMultiplier", "initialDurationMultiplier",
                 "initialGoldMultiplier", "enemyInsideDamageInterval", "fenceOffset", "colliderRadius",
                 "colliderOffset", "centerOffset", "healthbar", "reviveBackgroundAlpha", "reviveBackgroundSpawnDelay",
                 "reviveBackgroundHideDelay", "reviveBottomAlpha", "reviveBottomSpawnDelay", "reviveBottomHideDelay"});
    using namespace engine::datalimits;
    PlayerTuning t;
    // The field's current value is passed as the fallback, so each default is written once, in the
    // struct: a file without "speed" leaves it at 2.
    t.speed = n.Get("speed", t.speed, 0, kSpeed);
    t.defaultMagnetRadius = n.Get("defaultMagnetRadius", t.defaultMagnetRadius, 0, kSize);
    t.xpMultiplier = n.Get("xpMultiplier", t.xpMultiplier, 0, kFactor);
    t.cooldownMultiplier = n.Get("cooldownMultiplier", t.cooldownMultiplier, 0, kFactor);
    t.initialDamageReductionPercent = n.Get("initialDamageReductionPercent", t.initialDamageReductionPercent, 0, 100);
    t.initialProjectileSpeedMultiplier = n.Get("initialProjectileSpeedMultiplier", t.initialProjectileSpeedMultiplier, 0, kFactor);
    t.initialSizeMultiplier = n.Get("initialSizeMultiplier", t.initialSizeMultiplier, 0, kFactor);
    t.initialDurationMultiplier = n.Get("initialDurationMultiplier", t.initialDurationMultiplier, 0, kFactor);
    t.initialGoldMultiplier = n.Get("initialGoldMultiplier", t.initialGoldMultiplier, 0, kFactor);
    t.enemyInsideDamageInterval = n.Get("enemyInsideDamageInterval", t.enemyInsideDamageInterval, 0, kSeconds);
    t.fenceOffset = ReadVec2(n["fenceOffset"]);
    // Unlike the magnet radius, which may be 0, the collider needs a radius above 0.
    t.colliderRadius = n["colliderRadius"].Positive(kSize);
    t.colliderOffset = ReadVec2(n["colliderOffset"]);
    t.centerOffset = ReadVec2(n["centerOffset"]);
    engine::DataNode bar = n["healthbar"];
    // The nested object needs its own list of names; the one above covers only the members of
    // "player" itself.
    bar.AllowOnly({"offset", "size", "maskMaxPosition", "maskMaxScale"});
    t.healthbarOffset = ReadVec2(bar["offset"]);
    t.healthbarSize = ReadVec2(bar["size"], 0);
    t.maskMaxPosition = bar["maskMaxPosition"].Float(-kSize, kSize);
    t.maskMaxScale = bar["maskMaxScale"].Float(0, kFactor);
    t.reviveBackgroundAlpha = n["reviveBackgroundAlpha"].Float(0, 1);
    t.reviveBackgroundSpawnDelay = n["reviveBackgroundSpawnDelay"].Float(0, kSeconds);
    t.reviveBackgroundHideDelay = n["reviveBackgroundHideDelay"].Float(0, kSeconds);
    t.reviveBottomAlpha = n["reviveBottomAlpha"].Float(0, 1);
    t.reviveBottomSpawnDelay = n["reviveBottomSpawnDelay"].Float(0, kSeconds);
    t.reviveBottomHideDelay = n["reviveBottomHideDelay"].Float(0, kSeconds);
    return t;
}

// The active state is given at creation, so a child meant to start hidden is not switched off
// afterwards. Callers get the renderer and reach the object through its transform. Within one
// sorting layer a higher order is drawn on top.
engine::SpriteRenderer* AddSprite(engine::GameObject& parent, const char* name, const char* sprite, const char* layer,
                                  int order, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.GetTransform(), active);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(engine::Atlas::Find(sprite));
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return r;
}

void BuildPlayer(engine::GameObject& root, const PlayerTuning& t) {
    // Added before the children, because its fields take the center, the collision helper, the
    // health bar and the two revive sprites as these are made.
    auto* player = root.AddComponent<PlayerBehavior>();
    // The database comes from its own resource path, not from the file the tuning was read from.
    // Registering with another file changes the tuning but not this lookup.
    player->charactersDatabase = engine::Resources::Load<CharactersDatabase>(CharactersDatabase::kResourcePath);
    player->speed = t.speed;
    player->defaultMagnetRadius = t.defaultMagnetRadius;
    player->xpMultiplier = t.xpMultiplier;
    player->cooldownMultiplier = t.cooldownMultiplier;
    player->initialDamageReductionPercent = t.initialDamageReductionPercent;
    player->initialProjectileSpeedMultiplier = t.initialProjectileSpeedMultiplier;
    player->initialSizeMultiplier = t.initialSizeMultiplier;
    player->initialDurationMultiplier = t.initialDurationMultiplier;
    player->initialGoldMultiplier = t.initialGoldMultiplier;
    player->enemyInsideDamageInterval = t.enemyInsideDamageInterval;
    player->fenceOffset = t.fenceOffset;

    engine::GameObject* center = engine::GameObject::Create("Center", &root.GetTransform());
    // A child of the root, so the point moves with the player; the default offset puts it 0.45
    // units above the root's origin.
    center->GetTransform().SetLocalPosition({t.centerOffset, 0});
    player->centerPoint = &center->GetTransform();

    engine::GameObject* collision = engine::GameObject::Create("Collision", &root.GetTransform());
    const int playerLayer = engine::Physics2D::NameToLayer("Player");
    // A negative index means the name is unknown; the fixed number then takes its place, so
    // SetLayer does not get a negative layer.
    collision->SetLayer(playerLayer >= 0 ? playerLayer : 1);
    auto* circle = collision->AddComponent<engine::CircleCollider2D>(t.colliderRadius);
    // The object stays at the root's origin and only the circle is shifted. With the defaults,
    // radius 0.3 and offset 0.35, it reaches from 0.05 to 0.65 above the origin.
    circle->SetOffset(t.colliderOffset);
    player->collisionHelper = collision->AddComponent<PlayerEnemyCollisionHelper>();

    // Health bar: the fill is its own mask - shifting it left while narrowing it keeps its left edge put.
    engine::GameObject* bar = engine::GameObject::Create("Healthbar", &root.GetTransform());
    bar->GetTransform().SetLocalPosition({t.healthbarOffset, 0});
    auto* healthbar = bar->AddComponent<HealthbarBehavior>();
    // Over every effect and enemy shot, on its own dark back: the player's health is read at a glance.
    healthbar->backgroundImage = AddSprite(*bar, "Back", "healthbar/back", "Foreground", 10);
    // Orders 10, 11 and 12 put the fill over the back and the frame over both.
    healthbar->fillImage = AddSprite(*bar, "Fill", "healthbar/fill", "Foreground", 11);
    healthbar->frameImage = AddSprite(*bar, "Frame", "healthbar/frame", "Foreground", 12);
    healthbar->maskTransform = &healthbar->fillImage->GetTransform();
    // The shift and the scale have to match the fill's width. For a centred fill 0.84 wide, half
    // health means a scale of 0.5 and a shift of 0.21 to the left, which is half of the default
    // 0.42.
    healthbar->maskMaxPosition = t.maskMaxPosition;
    healthbar->maskMaxScale = t.maskMaxScale;
    player->healthbar = healthbar;

    engine::GameObject* particleObject = engine::GameObject::Create("ReviveParticle", &root.GetTransform());
    particleObject->GetTransform().SetLocalPosition({t.centerOffset, 0});
    auto* particle = particleObject->AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings& s = particle->Settings();
    // Nothing is emitted when the player is created; the effect waits to be played and then runs
    // once.
    s.playOnAwake = false;
    s.looping = false;
    s.duration = 0.8f;
    s.rateOverTime = 0;
    // With a rate of 0 the burst at time 0 is the only source: 40 particles appear together, and
    // since they live at most 0.9 s the effect is over by then.
    s.bursts = {{0.0f, 40}};
    s.lifetime = {0.5f, 0.9f};
    s.speed = {1.5f, 3.0f};
    s.size = {0.06f, 0.14f};
    s.startColor = engine::Color(1, 0.85f, 0.4f, 1);
    // The end alpha of 0 lets the particles fade out instead of vanishing at full strength.
    s.endColor = engine::Color(1, 0.6f, 0.2f, 0);
    s.radius = 0.2f;
    particle->SetSortingLayerName("Effects");

    // Death sprites: the backdrop darkens the field under the fallen avatar (drawn at order 102).
    engine::SpriteRenderer* backdrop =
        AddSprite(root, "ReviveBackground", "fx/spotlight_shadow", "Characters", 100, false);
    // Starts fully transparent as well as inactive. The tuned alpha goes to the behaviour below,
    // not to the sprite.
    backdrop->SetColor({0, 0, 0, 0});
    backdrop->GetTransform().SetLocalScale({12, 12, 1});
    player->reviveBackgroundSpriteRenderer = backdrop;
    player->reviveBackgroundAlpha = t.reviveBackgroundAlpha;
    player->reviveBackgroundSpawnDelay = t.reviveBackgroundSpawnDelay;
    player->reviveBackgroundHideDelay = t.reviveBackgroundHideDelay;
    // Order 101 places the glow above the backdrop at 100 and below the avatar at 102.
    engine::SpriteRenderer* bottom = AddSprite(root, "ReviveBottom", "fx/spotlight", "Characters", 101, false);
    bottom->SetColor({1, 0.35f, 0.3f, 0});
    // The height scale is half the width scale, which flattens the glow under the avatar.
    bottom->GetTransform().SetLocalScale({0.7f, 0.35f, 1});
    player->reviveBottomSpriteRenderer = bottom;
    player->reviveBottomAlpha = t.reviveBottomAlpha;
    player->reviveBottomSpawnDelay = t.reviveBottomSpawnDelay;
    player->reviveBottomHideDelay = t.reviveBottomHideDelay;
}

// Holds a strong reference to the registered template. A static inside a function is created on
// first use, so it does not depend on the order in which other statics are set up. It is returned
// by reference so that the caller can replace the pointer.
std::shared_ptr<engine::Template>& Kept() {
    static std::shared_ptr<engine::Template> kept;
    return kept;
}

}  // namespace

bool RegisterPlayerTemplate() { return RegisterPlayerTemplate(CharactersDatabase::DefaultPath()); }

// There is no check for an earlier registration: each call reads the file again and, on success,
// puts a new template under the same name.
bool RegisterPlayerTemplate(const std::string& charactersFile) {
    PlayerTuning tuning;
    try {
        engine::DataFile file = engine::DataFile::Load(charactersFile);
        // A throw from loading or reading leaves through the catch before Kept() and the resources
        // are touched, so a template from an earlier call stays in place.
        tuning = ReadTuning(file.Root()["player"]);
    } catch (const engine::DataError& e) {
        engine::Log::Error("{}", e.what());
        return false;
    }
    // The tuning is captured by value because the local variable ends with this call, while the
    // builder runs later, when a player is created.
    Kept() = std::make_shared<engine::Template>("Player", [tuning](engine::GameObject& root) { BuildPlayer(root, tuning); });
    engine::Resources::Put<engine::Template>("Player", Kept());
    return true;
}

}  // namespace nf
