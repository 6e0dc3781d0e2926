/*
 * Registers the templates of three weapon abilities and of the slashes and shots they use, from
 * one settings file. RegisterFrom first reads the whole file into a WeaponSettings and only then
 * puts templates into the resources. The parts are put before the abilities, because an ability's
 * builder captures shared pointers to its parts. The sword and the blade go through the same slash
 * builder and take the same list of slash directions.
 */
#include "content/templates/WeaponTemplates.h"

#include "content/templates/PlayerProjectileTemplate.h"

#include <memory>
#include <optional>
#include <vector>

#include "game/abilities/SimplePlayerProjectileBehavior.h"
#include "game/abilities/weapons/SacredBladeAbilityBehavior.h"
#include "game/abilities/weapons/ScepterWeaponAvilityBehavior.h"
#include "game/abilities/weapons/SwordSlashBehavior.h"
#include "game/abilities/weapons/SwordWeaponAbilityBehavior.h"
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

// Besides naming the ability, this path serves RegisterWeaponTemplates() as the mark that the
// templates are already there.
constexpr const char* kSwordPath = "Abilities/SteelSword";
constexpr const char* kSwordSlashPath = "Abilities/SwordSlash";
constexpr const char* kScepterPath = "Abilities/AncientScepter";
constexpr const char* kScepterProjectilePath = "Abilities/ScepterProjectile";
constexpr const char* kBladePath = "Abilities/SacredBlade";
constexpr const char* kBladeSlashPath = "Abilities/BladeSlash";
constexpr const char* kBladeWavePath = "Abilities/BladeWave";

struct SlashSettings {
    std::string sprite;
    std::string sortingLayer;
    float duration = 0.25f;
    // With the defaults the box covers x from 0.4 to 1.2 and y from -0.9 to 0.9 in the slash's own
    // space, so it begins a little ahead of the origin.
    glm::vec2 colliderOffset{0.8f, 0};
    glm::vec2 colliderSize{0.8f, 1.8f};
    float opacity = 1;  // the slash's peak alpha (it fades from there)
};


// One list of angles serves both the sword and the blade; the slashes and shots have settings of
// their own.
struct WeaponSettings {
    std::vector<float> slashDirections;
    SlashSettings swordSlash, bladeSlash;
    content::PlayerProjectileSettings scepterProjectile, bladeWave;
};

// [SECTION] reading


glm::vec2 ReadVec2(const engine::DataNode& node) {
    // Negative numbers are allowed because offsets need them, so a caller reading a size has to
    // check its sign itself.
    if (!node.IsArray() || node.Size() != 2) node.Fail("an array of 2 numbers (x, y)");
    const double lim = engine::datalimits::kSize;
    return {node[0].Float(-lim, lim), node[1].Float(-lim, lim)};
}

SlashSettings ReadSlash(const engine::DataNode& node) {
    if (!node.IsObject()) node.Fail("an object");
    node.AllowOnly({"sprite", "sortingLayer", "duration", "colliderOffset", "colliderSize", "opacity"});
    SlashSettings s;
    s.sprite = node["sprite"].String();
    s.sortingLayer = node["sortingLayer"].String();
    s.duration = node["duration"].Float(0, engine::datalimits::kSeconds);
    // The slash has to last longer than the time its collider is on; an equal duration is refused
    // too. The message spells that time out, so a change to kColliderTime has to be carried into
    // the text.
    if (!(s.duration > SwordSlashBehavior::kColliderTime))
        node["duration"].Fail("a number above the 0.1 s the slash can hit");
    s.colliderOffset = ReadVec2(node["colliderOffset"]);
    s.colliderSize = ReadVec2(node["colliderSize"]);
    // Both sides have to be above 0: a size of (0.8, 0) is refused, since a flat box has no area
    // to hit with.
    if (!(s.colliderSize.x > 0 && s.colliderSize.y > 0)) node["colliderSize"].Fail("two numbers above 0");
    s.opacity = content::ReadOpacity(node);
    return s;
}


WeaponSettings ReadSettings(const engine::DataFile& file) {
    const engine::DataNode root = file.Root();
    if (!root.IsObject()) root.Fail("an object");
    root.AllowOnly({"slashDirections", "SwordSlash", "BladeSlash", "ScepterProjectile", "BladeWave"});
    WeaponSettings s;
    const engine::DataNode dirs = root["slashDirections"];
    // An empty list is refused here, as the sword and the blade would otherwise be built without a
    // single direction.
    if (!dirs.IsArray() || dirs.Size() == 0) dirs.Fail("an array with at least one angle (degrees)");
    // The order in the file is kept: the angle at index i becomes the child "Slash Direction i".
    for (size_t i = 0; i < dirs.Size(); ++i) s.slashDirections.push_back(dirs[i].Float(-360, 360));
    s.swordSlash = ReadSlash(root["SwordSlash"]);
    s.bladeSlash = ReadSlash(root["BladeSlash"]);
    s.scepterProjectile = content::ReadPlayerProjectile(root["ScepterProjectile"]);
    s.bladeWave = content::ReadPlayerProjectile(root["BladeWave"]);
    return s;
}

// [SECTION] building


engine::SpriteRenderer* AddSprite(engine::GameObject& parent, const std::string& sprite, const std::string& layer) {
    engine::GameObject* visual = engine::GameObject::Create("Visual", &parent.GetTransform());
    // The layer is copied once, at creation, so the parent's layer has to be set before this
    // function is called.
    visual->SetLayer(parent.GetLayer());
    auto* renderer = visual->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(engine::Atlas::Find(sprite));
    renderer->SetSortingLayerName(layer);
    return renderer;
}

void BuildSlash(engine::GameObject& root, const SlashSettings& s) {
    // Comes first because AddSprite copies the root's layer to the visual.
    root.SetLayer(content::PlayerProjectileLayer());
    auto* slash = root.AddComponent<SwordSlashBehavior>();
    slash->duration = s.duration;
    auto* collider = root.AddComponent<engine::BoxCollider2D>(s.colliderSize);
    collider->SetOffset(s.colliderOffset);
    slash->slashCollider = collider;
    slash->sprite = AddSprite(root, s.sprite, s.sortingLayer);
    // The peak alpha is handed over only through the sprite's colour; white leaves the picture's
    // own colours unchanged.
    slash->sprite->SetColor({1, 1, 1, s.opacity});
}


// Makes one empty child per angle, turned in the root's space: angles 0 and 180 give "Slash
// Direction 0" unturned and "Slash Direction 1" facing the other way. The returned pointers are
// not owned; the transforms belong to the children and must not be used after those are destroyed.
std::vector<engine::Transform*> AddDirections(engine::GameObject& root, const std::vector<float>& angles) {
    std::vector<engine::Transform*> out;
    for (size_t i = 0; i < angles.size(); ++i) {
        engine::GameObject* d = engine::GameObject::Create("Slash Direction " + std::to_string(i), &root.GetTransform());
        d->GetTransform().SetLocalRotation(angles[i]);
        out.push_back(&d->GetTransform());
    }
    return out;
}

// Returns the template it has just put, so that the builder of an ability can capture it as a
// part.
std::shared_ptr<engine::Template> Put(const char* path, engine::TemplateBuilder builder) {
    auto t = std::make_shared<engine::Template>(path, std::move(builder));
    engine::Resources::Put<engine::Template>(path, t);
    return t;
}

void RegisterFrom(const engine::DataFile& file) {
    // Everything is read before the first Put, so an error in the last member, "BladeWave", still
    // leaves the resources unchanged.
    const WeaponSettings s = ReadSettings(file);

    auto swordSlash = Put(kSwordSlashPath, [slash = s.swordSlash](engine::GameObject& r) { BuildSlash(r, slash); });
    // The captured pointer keeps the slash template alive as long as the sword's template exists.
    // The angles are copied because the settings end with this call, while the builder runs later.
    Put(kSwordPath, [swordSlash, dirs = s.slashDirections](engine::GameObject& root) {
        auto* sword = root.AddComponent<SwordWeaponAbilityBehavior>();
        sword->slashPrefab = swordSlash;
        sword->shashDirections = AddDirections(root, dirs);
    });

    auto orb = Put(kScepterProjectilePath, [p = s.scepterProjectile](engine::GameObject& r) { content::BuildPlayerProjectile(r, p); });
    Put(kScepterPath, [orb](engine::GameObject& root) {
        root.AddComponent<ScepterWeaponAvilityBehavior>()->projectilePrefab = orb;
    });

    auto bladeSlash = Put(kBladeSlashPath, [slash = s.bladeSlash](engine::GameObject& r) { BuildSlash(r, slash); });
    auto wave = Put(kBladeWavePath, [p = s.bladeWave](engine::GameObject& r) { content::BuildPlayerProjectile(r, p); });
    // The blade needs two parts, the slash and the wave, so both are put before it.
    Put(kBladePath, [bladeSlash, wave, dirs = s.slashDirections](engine::GameObject& root) {
        auto* blade = root.AddComponent<SacredBladeAbilityBehavior>();
        blade->slashPrefab = bladeSlash;
        blade->wavePrefab = wave;
        blade->shashDirections = AddDirections(root, dirs);
    });
}

}  // namespace

// Does not look for an earlier registration, so each call registers the settings it is given. The
// error text is written only on failure; after a success it still holds what the caller had in it.
bool RegisterWeaponTemplates(std::string_view settingsJson, const std::string& displayName, std::string& error) {
    try {
        RegisterFrom(engine::DataFile::Parse(settingsJson, displayName));
        return true;
    } catch (const engine::DataError& e) {
        error = e.what();
        return false;
    }
}

void RegisterWeaponTemplates() {
    // One path can stand for all of them, because RegisterFrom throws on bad settings before its
    // first Put. After a failed load the path is still absent, so the next call tries the file
    // again and logs again if it is still bad.
    if (engine::Resources::Exists(kSwordPath)) return;
    try {
        RegisterFrom(engine::DataFile::Load(engine::Paths::Asset("data/weapons_templates.json")));
    } catch (const engine::DataError& e) {
        engine::Log::Error("{}", e.what());
    }
}

}  // namespace nf
