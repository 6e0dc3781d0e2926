#include "content/templates/AbilityTemplates.h"

#include "content/templates/StatAbilityTemplates.h"
#include "content/templates/WeaponTemplates.h"

#include <memory>

#include "game/abilities/AbilitiesDatabase.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/SimplePlayerProjectileBehavior.h"
#include "game/abilities/WandWeaponAbilityBehavior.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Atlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace nf {

namespace {

constexpr const char* kWandPath = "Abilities/WoodenWand";
constexpr const char* kWandProjectilePath = "Abilities/WandProjectile";
constexpr int kPlayerProjectileLayer = 2;  // "PlayerProjectile" in physics_layers.json

struct TrailSettings {
    float time = 0.15f;
    float startWidth = 0.1f;
    float endWidth = 0;
    engine::Color startColor = engine::Color::White();
    engine::Color endColor = engine::Color(1, 1, 1, 0);
};

struct ProjectileSettings {
    std::string sprite;
    std::string sortingLayer;
    float speed = 5;
    float lifetime = -1;
    bool selfDestructOnHit = true;
    bool kickBack = false;
    float colliderRadius = 0.1f;
    bool hasTrail = false;
    TrailSettings trail;
};

engine::Color ReadColor(const engine::DataNode& node) {
    if (!node.IsArray() || node.Size() != 4) node.Fail("an array of 4 numbers (r, g, b, a)");
    return engine::Color(node[0].Float(), node[1].Float(), node[2].Float(), node[3].Float());
}

ProjectileSettings ReadProjectile(const engine::DataNode& node) {
    if (!node.IsObject()) node.Fail("an object");
    node.AllowOnly({"sprite", "sortingLayer", "speed", "lifetime", "selfDestructOnHit", "kickBack", "colliderRadius",
                    "trail"});
    ProjectileSettings s;
    s.sprite = node["sprite"].String();
    s.sortingLayer = node["sortingLayer"].String();
    s.speed = node["speed"].Float();
    s.lifetime = node["lifetime"].Float();
    s.selfDestructOnHit = node["selfDestructOnHit"].Bool();
    s.kickBack = node["kickBack"].Bool();
    s.colliderRadius = node["colliderRadius"].Float();
    if (!(s.colliderRadius > 0)) node["colliderRadius"].Fail("a number above 0");
    if (std::optional<engine::DataNode> t = node.Optional("trail")) {
        t->AllowOnly({"time", "startWidth", "endWidth", "startColor", "endColor"});
        s.hasTrail = true;
        s.trail.time = (*t)["time"].Float();
        s.trail.startWidth = (*t)["startWidth"].Float();
        s.trail.endWidth = (*t)["endWidth"].Float();
        s.trail.startColor = ReadColor((*t)["startColor"]);
        s.trail.endColor = ReadColor((*t)["endColor"]);
    }
    return s;
}

int PlayerProjectileLayer() {
    const int layer = engine::Physics2D::NameToLayer("PlayerProjectile");
    return layer >= 0 ? layer : kPlayerProjectileLayer;
}

void BuildProjectile(engine::GameObject& root, const ProjectileSettings& s) {
    root.SetLayer(PlayerProjectileLayer());
    auto* projectile = root.AddComponent<SimplePlayerProjectileBehavior>();
    projectile->speed = s.speed;
    projectile->lifetime = s.lifetime;
    projectile->selfDestructOnHit = s.selfDestructOnHit;
    projectile->SetKickBack(s.kickBack);

    // The visual turns along the flight; the collider is a circle, so it needs no turning.
    engine::GameObject* visual = engine::GameObject::Create("Visual", &root.GetTransform());
    visual->SetLayer(root.GetLayer());
    auto* sprite = visual->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Atlas::Find(s.sprite));
    sprite->SetSortingLayerName(s.sortingLayer);
    projectile->spriteRenderer = sprite;
    projectile->rotatingPart = &visual->GetTransform();

    if (s.hasTrail) {
        auto* trail = root.AddComponent<engine::TrailRenderer>();
        trail->time = s.trail.time;
        trail->startWidth = s.trail.startWidth;
        trail->endWidth = s.trail.endWidth;
        trail->startColor = s.trail.startColor;
        trail->endColor = s.trail.endColor;
        trail->SetSortingLayerName(s.sortingLayer);
        projectile->trail = trail;
    }
    root.AddComponent<engine::CircleCollider2D>(s.colliderRadius);
}

}  // namespace

namespace {

// Reads the settings (throws engine::DataError) and registers the templates.
void RegisterFrom(const engine::DataFile& file) {
    ProjectileSettings wandProjectile;
    {
        const engine::DataNode root = file.Root();
        if (!root.IsObject()) root.Fail("an object");
        root.AllowOnly({"WandProjectile"});
        wandProjectile = ReadProjectile(root["WandProjectile"]);
    }

    auto projectileTemplate = std::make_shared<engine::Template>(
        kWandProjectilePath, [wandProjectile](engine::GameObject& root) { BuildProjectile(root, wandProjectile); });
    engine::Resources::Put<engine::Template>(kWandProjectilePath, projectileTemplate);

    auto wandTemplate = std::make_shared<engine::Template>(kWandPath, [projectileTemplate](engine::GameObject& root) {
        auto* wand = root.AddComponent<WandWeaponAbilityBehavior>();
        wand->projectilePrefab = projectileTemplate;
    });
    engine::Resources::Put<engine::Template>(kWandPath, wandTemplate);
}

}  // namespace

bool RegisterAbilityTemplates(std::string_view settingsJson, const std::string& displayName, std::string& error) {
    try {
        RegisterFrom(engine::DataFile::Parse(settingsJson, displayName));
        return true;
    } catch (const engine::DataError& e) {
        error = e.what();
        return false;
    }
}

void RegisterAbilityContent() {
    AbilitiesDatabase::RegisterResource();
    RegisterWeaponTemplates();
    RegisterStatAbilityTemplates();
    if (engine::Resources::Exists(kWandPath)) return;
    try {
        RegisterFrom(engine::DataFile::Load(engine::Paths::Asset("data/abilities_templates.json")));
    } catch (const engine::DataError& e) {
        engine::Log::Error("{}", e.what());
    }
}

AbilityManager* AddAbilityManager(engine::GameObject& controllerObject) {
    RegisterAbilityContent();
    auto* manager = controllerObject.AddComponent<AbilityManager>();
    manager->abilitiesDatabase = AbilitiesDatabase::LoadShared();
    return manager;
}

}  // namespace nf
