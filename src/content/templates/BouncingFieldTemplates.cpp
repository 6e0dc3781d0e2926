/*
 * Reads picture and collider settings from JSON and registers builders for a group of player
 * abilities and the projectiles they use. Data flows one way: the Read functions turn the whole
 * file into one Settings value, and RegisterFrom then hands copies of its parts to builder lambdas
 * stored in Resources under fixed paths. When a builder runs, it assembles components and child
 * objects on the root it is given. Abilities that launch a separate projectile hold that
 * projectile's template, so it has to be registered first. The two public functions differ in how
 * they get the JSON and how they report a data error.
 */
#include "content/templates/BouncingFieldTemplates.h"

#include <memory>

#include "content/templates/PlayerProjectileTemplate.h"
#include "game/abilities/bouncing/BouncingAbilityBehaviors.h"
#include "game/abilities/fields/FieldAbilityBehaviors.h"
#include "game/abilities/fields/RayAbilityBehaviors.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Atlas.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

namespace {

// These strings are the keys under which the templates are stored in Resources. This first one
// also serves as the "already registered" marker in RegisterBouncingFieldTemplates().
constexpr const char* kIceShardPath = "Abilities/IceShard";
constexpr const char* kIceShardProjectilePath = "Abilities/IceShardProjectile";
constexpr const char* kSilverStakesPath = "Abilities/SilverStakes";
constexpr const char* kSilverStakeProjectilePath = "Abilities/SilverStakeProjectile";
constexpr const char* kMaceBallPath = "Abilities/MaceBall";
constexpr const char* kRollingStonePath = "Abilities/RollingStone";
constexpr const char* kShootingStarPath = "Abilities/ShootingStar";
constexpr const char* kShootingStarProjectilePath = "Abilities/ShootingStarProjectile";
constexpr const char* kVoidStarPath = "Abilities/VoidStar";
constexpr const char* kVoidStarProjectilePath = "Abilities/VoidStarProjectile";
constexpr const char* kGuardianEyePath = "Abilities/GuardianEye";
constexpr const char* kTimeGazerPath = "Abilities/TimeGazer";
constexpr const char* kLunarProjectorPath = "Abilities/LunarProjector";
constexpr const char* kEclipseRayPath = "Abilities/EclipseRay";
constexpr const char* kSolarMagnifierPath = "Abilities/SolarMagnifier";
constexpr const char* kSunRayPath = "Abilities/SunRay";
constexpr int kPlayerFieldLayer = 3;  // "PlayerField" in physics_layers.json

struct PictureSettings {
    std::string sprite;
    std::string sortingLayer;
    float artRotation = 0;
    float opacity = 1;
};

struct ShardSettings {
    PictureSettings picture;
    // Width, then height. ReadShard overwrites this default, because the file has to give the
    // size.
    glm::vec2 colliderSize{0.2f, 0.5f};
};

struct RoundSettings {  // boulders, stars, eclipse rays
    PictureSettings picture;
    float colliderRadius = 0.3f;
    // Read for each round entry, but only BuildBoulderAbility passes it on; BuildRound uses just
    // the picture and the radius.
    bool kickBack = false;
};

struct SunRaySettings {
    PictureSettings spot, beam;
};

struct Settings {
    ShardSettings iceShard, silverStake;
    RoundSettings maceBall, rollingStone, shootingStar, voidStar, eclipseRay;
    PictureSettings guardianField, timeField;
    SunRaySettings sunRay;
};

// [SECTION] reading

PictureSettings ReadPicture(const engine::DataNode& node) {
    PictureSettings p;
    p.sprite = node["sprite"].String();
    p.sortingLayer = node["sortingLayer"].String();
    p.artRotation = node.Get("artRotation", 0.0f, -360, 360);
    p.opacity = content::ReadOpacity(node);
    return p;
}

ShardSettings ReadShard(const engine::DataNode& node) {
    if (!node.IsObject()) node.Fail("an object");
    // The list has to match what is read below plus the keys of ReadPicture. A new setting must be
    // added here too, or its key is refused.
    node.AllowOnly({"sprite", "sortingLayer", "artRotation", "opacity", "colliderSize"});
    ShardSettings s;
    s.picture = ReadPicture(node);
    const engine::DataNode size = node["colliderSize"];
    // The array check comes first so that Size is asked only of an array, and both come before the
    // indexing below. For example, [0.2, 0.5] gives a collider 0.2 wide and 0.5 high.
    if (!size.IsArray() || size.Size() != 2) size.Fail("an array of 2 numbers (width, height)");
    s.colliderSize = {size[0].Positive(engine::datalimits::kSize), size[1].Positive(engine::datalimits::kSize)};
    return s;
}

RoundSettings ReadRound(const engine::DataNode& node) {
    if (!node.IsObject()) node.Fail("an object");
    node.AllowOnly({"sprite", "sortingLayer", "artRotation", "opacity", "colliderRadius", "kickBack"});
    RoundSettings s;
    s.picture = ReadPicture(node);
    s.colliderRadius = node["colliderRadius"].Positive(engine::datalimits::kSize);
    s.kickBack = node.Get("kickBack", false);
    return s;
}

PictureSettings ReadField(const engine::DataNode& node) {
    if (!node.IsObject()) node.Fail("an object");
    node.AllowOnly({"sprite", "sortingLayer", "artRotation", "opacity"});
    return ReadPicture(node);
}

Settings ReadSettings(const engine::DataFile& file) {
    const engine::DataNode root = file.Root();
    if (!root.IsObject()) root.Fail("an object");
    // The keys name settings, not template paths: "SilverStake" feeds
    // Abilities/SilverStakeProjectile, and "SunRaySpot" and "SunRayBeam" together feed the single
    // Abilities/SunRay.
    root.AllowOnly({"IceShard", "SilverStake", "MaceBall", "RollingStone", "ShootingStar", "VoidStar", "GuardianEye",
                    "TimeGazer", "EclipseRay", "SunRaySpot", "SunRayBeam"});
    Settings s;
    s.iceShard = ReadShard(root["IceShard"]);
    s.silverStake = ReadShard(root["SilverStake"]);
    s.maceBall = ReadRound(root["MaceBall"]);
    s.rollingStone = ReadRound(root["RollingStone"]);
    s.shootingStar = ReadRound(root["ShootingStar"]);
    s.voidStar = ReadRound(root["VoidStar"]);
    s.eclipseRay = ReadRound(root["EclipseRay"]);
    s.guardianField = ReadField(root["GuardianEye"]);
    s.timeField = ReadField(root["TimeGazer"]);
    s.sunRay.spot = ReadField(root["SunRaySpot"]);
    s.sunRay.beam = ReadField(root["SunRayBeam"]);
    return s;
}

// [SECTION] building

int PlayerFieldLayer() {
    const int layer = engine::Physics2D::NameToLayer("PlayerField");
    // A negative result means the name was not found, so -1 gives the constant 3, while a found
    // layer, 0 included, is used as it is.
    return layer >= 0 ? layer : kPlayerFieldLayer;
}

// The child copies the parent's layer once, at creation. Set the parent's layer before adding
// children, as a later change on the parent is not passed down by this function.
engine::GameObject& AddChild(engine::GameObject& parent, const char* name) {
    engine::GameObject* child = engine::GameObject::Create(name, &parent.GetTransform());
    child->SetLayer(parent.GetLayer());
    return *child;
}

engine::SpriteRenderer* AddPicture(engine::GameObject& parent, const PictureSettings& p, const char* name = "Visual") {
    engine::GameObject& visual = AddChild(parent, name);
    // The art's own rotation sits on this separate child, so turning the parent adds to it instead
    // of overwriting it.
    visual.GetTransform().SetLocalRotation(p.artRotation);
    auto* renderer = visual.AddComponent<engine::SpriteRenderer>();
    // The name is looked up when the builder runs; reading the settings only stores the string, so
    // an unknown sprite does not show up there.
    renderer->SetSprite(engine::Atlas::Find(p.sprite));
    renderer->SetSortingLayerName(p.sortingLayer);
    // White leaves the picture's colours unchanged, and only the alpha varies: an opacity of 0.5
    // draws it half transparent.
    renderer->SetColor({1, 1, 1, p.opacity});
    return renderer;
}

void BuildShard(engine::GameObject& root, const ShardSettings& s) {
    root.SetLayer(content::PlayerProjectileLayer());
    auto* shard = root.AddComponent<IceShardProjectileBehavior>();
    // The field is filled after AddComponent has returned, so code of the behaviour that runs
    // inside AddComponent cannot use it yet. The same holds for the pointers set in the boulder
    // and field builders.
    shard->boxCollider = root.AddComponent<engine::BoxCollider2D>(s.colliderSize);
    AddPicture(root, s.picture);
}

void BuildRound(engine::GameObject& root, const RoundSettings& s) {
    root.SetLayer(content::PlayerProjectileLayer());
    root.AddComponent<engine::CircleCollider2D>(s.colliderRadius);
    AddPicture(root, s.picture);
}

// Unlike the shards and stars, the boulder is no separate template: it is built as a child of the
// ability's own object, and the ability gets a direct pointer to it.
template <class TBoulderAbility>
void BuildBoulderAbility(engine::GameObject& root, const RoundSettings& s) {
    auto* ability = root.AddComponent<TBoulderAbility>();
    engine::GameObject& boulderObject = AddChild(root, "Boulder");
    // The root's layer is not set here, so the layer copied by AddChild is replaced. This comes
    // before "Picture" is added, so that the picture inherits the projectile layer.
    boulderObject.SetLayer(content::PlayerProjectileLayer());
    auto* boulder = boulderObject.AddComponent<BoulderProjectileBehavior>();
    boulder->kickBack = s.kickBack;
    boulderObject.AddComponent<engine::CircleCollider2D>(s.colliderRadius);
    engine::GameObject& picture = AddChild(boulderObject, "Picture");
    // The behaviour gets "Picture", not the "Visual" below it that carries artRotation. With an
    // artRotation of 45, turning "Picture" by 30 shows the art at 75.
    boulder->boulderTransform = &picture.GetTransform();
    AddPicture(picture, s.picture);
    ability->boulderProjectileBehavior = boulder;
}

template <class TFieldAbility>
void BuildField(engine::GameObject& root, const PictureSettings& p) {
    root.SetLayer(PlayerFieldLayer());
    auto* field = root.AddComponent<TFieldAbility>();
    // Radius 0.5 means diameter 1, the same as the 1 x 1 picture below, so collider and picture
    // match at equal scale.
    field->abilityCollider = root.AddComponent<engine::CircleCollider2D>(0.5f);
    engine::GameObject& visuals = AddChild(root, "Visuals");
    field->visuals = &visuals.GetTransform();
    engine::SpriteRenderer* renderer = AddPicture(visuals, p, "Picture");
    // The picture is a circle of diameter 1 drawn at 1 x 1 unit; the ability scales it by 2 x radius.
    renderer->SetDrawMode(engine::SpriteDrawMode::Sliced);
    renderer->SetSize({1, 1});
}

void BuildSunRay(engine::GameObject& root, const SunRaySettings& s) {
    root.AddComponent<SunRayProjectileBehavior>();
    AddPicture(root, s.beam, "Beam");  // its pivot is at its foot, on the spot
    AddPicture(root, s.spot, "Spot");
}

// Returns the same shared template that Resources receives, so an ability's builder can capture it
// and keep it alive.
std::shared_ptr<engine::Template> Put(const char* path, engine::TemplateBuilder builder) {
    auto t = std::make_shared<engine::Template>(path, std::move(builder));
    engine::Resources::Put<engine::Template>(path, t);
    return t;
}

void RegisterFrom(const engine::DataFile& file) {
    // The whole file is read before the first Put, so a data error found while reading registers
    // none of these templates.
    const Settings s = ReadSettings(file);

    // The settings are captured by copy because s is gone once this function returns, while the
    // stored builder can run later.
    auto iceShard = Put(kIceShardProjectilePath, [p = s.iceShard](engine::GameObject& r) { BuildShard(r, p); });
    Put(kIceShardPath, [iceShard](engine::GameObject& root) {
        root.AddComponent<IceShardAbilityBehavior>()->iceShardPrefab = iceShard;
    });
    auto stake = Put(kSilverStakeProjectilePath, [p = s.silverStake](engine::GameObject& r) { BuildShard(r, p); });
    Put(kSilverStakesPath, [stake](engine::GameObject& root) {
        root.AddComponent<SilverStakesAbilityBehavior>()->silverShardPrefab = stake;
    });

    Put(kMaceBallPath, [p = s.maceBall](engine::GameObject& r) { BuildBoulderAbility<MaceBallAbilityBehavior>(r, p); });
    Put(kRollingStonePath,
        [p = s.rollingStone](engine::GameObject& r) { BuildBoulderAbility<RollingStoneAbilityBehavior>(r, p); });

    auto shootingStar = Put(kShootingStarProjectilePath, [p = s.shootingStar](engine::GameObject& r) {
        // The collider and picture are added before the behaviour, so they already exist when its
        // component is created.
        BuildRound(r, p);
        r.AddComponent<ShootingStarProjectile>();
    });
    Put(kShootingStarPath, [shootingStar](engine::GameObject& root) {
        root.AddComponent<ShootingStarsAbilityBehavior>()->starPrefab = shootingStar;
    });
    auto voidStar = Put(kVoidStarProjectilePath, [p = s.voidStar](engine::GameObject& r) {
        BuildRound(r, p);
        // Uses the same projectile behaviour as the shooting star; the two templates differ in
        // their settings and in the ability that holds them.
        r.AddComponent<ShootingStarProjectile>();
    });
    Put(kVoidStarPath, [voidStar](engine::GameObject& root) {
        root.AddComponent<VoidStarAbilityBehavior>()->starPrefab = voidStar;
    });

    Put(kGuardianEyePath, [p = s.guardianField](engine::GameObject& r) { BuildField<GuardianEyeAbilityBehavior>(r, p); });
    Put(kTimeGazerPath, [p = s.timeField](engine::GameObject& r) { BuildField<TimeZoneAbilityBehavior>(r, p); });

    auto eclipse = Put(kEclipseRayPath, [p = s.eclipseRay](engine::GameObject& r) {
        BuildRound(r, p);
        r.AddComponent<EclipseRayProjectileBehavior>();
    });
    Put(kLunarProjectorPath, [eclipse](engine::GameObject& root) {
        root.AddComponent<LunarProjectorAbilityBehavior>()->eclipseRayPrefab = eclipse;
    });
    auto sunRay = Put(kSunRayPath, [p = s.sunRay](engine::GameObject& r) { BuildSunRay(r, p); });
    Put(kSolarMagnifierPath, [sunRay](engine::GameObject& root) {
        root.AddComponent<SolarMagnifierAbilityBehavior>()->sunRayPrefab = sunRay;
    });
}

}  // namespace

// Has no "already registered" check, so each successful call puts the templates again under the
// same paths. The error text is written only on failure, and only DataError is caught; other
// exceptions reach the caller.
bool RegisterBouncingFieldTemplates(std::string_view settingsJson, const std::string& displayName, std::string& error) {
    try {
        RegisterFrom(engine::DataFile::Parse(settingsJson, displayName));
        return true;
    } catch (const engine::DataError& e) {
        error = e.what();
        return false;
    }
}

void RegisterBouncingFieldTemplates() {
    // Makes repeated calls harmless to templates already in place, including those put by the
    // overload above. After a failed read the path is still absent, so a later call tries the file
    // again.
    if (engine::Resources::Exists(kIceShardPath)) return;
    try {
        RegisterFrom(engine::DataFile::Load(engine::Paths::Asset("data/bouncing_fields_templates.json")));
    } catch (const engine::DataError& e) {
        // The caller gets no result here: a data error is only logged.
        engine::Log::Error("{}", e.what());
    }
}

}  // namespace nf
