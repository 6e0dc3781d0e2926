/*
 * Registers the wand and its bolt as object templates built from a settings file, and sets up the
 * stage's ability manager. Settings are read in full before anything is stored, so a bad file
 * leaves neither template behind. The wand's builder holds the bolt's template and hands it to
 * each wand it makes. The manager is created only after the content is registered, because it
 * takes the shared database at once.
 */
#include "content/templates/AbilityTemplates.h"

#include "content/templates/BouncingFieldTemplates.h"
#include "content/templates/PlayerProjectileTemplate.h"

#include "content/templates/LaunchedAbilityTemplates.h"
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


}  // namespace

namespace {

// Reads the settings (throws engine::DataError) and registers the templates.
void RegisterFrom(const engine::DataFile& file) {
    content::PlayerProjectileSettings wandProjectile;
    {
        const engine::DataNode root = file.Root();
        if (!root.IsObject()) root.Fail("an object");
        // Any other member is refused, so a misspelt name is reported instead of being passed
        // over.
        root.AllowOnly({"WandProjectile"});
        wandProjectile = content::ReadPlayerProjectile(root["WandProjectile"]);
    }

    auto projectileTemplate = std::make_shared<engine::Template>(
        kWandProjectilePath, [wandProjectile](engine::GameObject& root) { content::BuildPlayerProjectile(root, wandProjectile); });
    engine::Resources::Put<engine::Template>(kWandProjectilePath, projectileTemplate);

    // Capturing the shared pointer keeps the bolt's template alive for as long as the wand's
    // template exists.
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
        // The text is written only on failure; on success the caller's string is left untouched.
        error = e.what();
        return false;
    }
}

void RegisterAbilityContent() {
    AbilitiesDatabase::RegisterResource();
    RegisterWeaponTemplates();
    RegisterStatAbilityTemplates();
    RegisterLaunchedAbilityTemplates();
    RegisterBouncingFieldTemplates();
    // This check covers only the wand and its bolt. The calls above run on every call, so they
    // have to cope with being repeated.
    if (engine::Resources::Exists(kWandPath)) return;
    try {
        RegisterFrom(engine::DataFile::Load(engine::Paths::Asset("data/abilities_templates.json")));
    } catch (const engine::DataError& e) {
        // The error ends here and the game goes on without the two templates.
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
