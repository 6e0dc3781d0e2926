/*
 * Reads the looks of each character from the characters file and turns them into object templates.
 * ReadVisual checks one record into a CharacterVisual, and BuildCharacter later works from a copy
 * of it to make the shadow, the sprite and the wired behaviour. The entire list is parsed before
 * the first template is put, so one bad record leaves no character template registered by that
 * call. The animator controller resources are registered first, because BuildCharacter loads its
 * controller by path.
 */
#include "content/templates/CharacterTemplates.h"

#include <memory>
#include <vector>

#include "game/player/CharacterBehavior.h"
#include "game/player/CharactersDatabase.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/render/Atlas.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

namespace {

struct CharacterVisual {
    std::string art;
    std::string animation;
    engine::Color hitColor{1, 0.25f, 0.25f, 0.8f};
};

// Unknown members are rejected, so a misspelt "hitColor" is an error instead of silently leaving
// the default red. A colour given here needs exactly four numbers from 0 to 1, such as [1, 0.25,
// 0.25, 0.8].
CharacterVisual ReadVisual(const engine::DataNode& n) {
    n.AllowOnly({"art", "animation", "hitColor"});
    CharacterVisual v;
    v.art = n["art"].String();
    v.animation = n["animation"].String();
    if (auto c = n.Optional("hitColor")) {
        if (!c->IsArray() || c->Size() != 4) c->Fail("a colour [r, g, b, a]");
        v.hitColor = {(*c)[0].Float(0, 1), (*c)[1].Float(0, 1), (*c)[2].Float(0, 1), (*c)[3].Float(0, 1)};
    }
    return v;
}

// Holds a reference to each template registered below for the rest of the run. Registering again
// appends, so the older templates stay alive too.
std::vector<std::shared_ptr<engine::Template>>& Kept() {
    static std::vector<std::shared_ptr<engine::Template>> kept;
    return kept;
}

void BuildCharacter(engine::GameObject& root, const CharacterVisual& v) {
    engine::GameObject* shadow = engine::GameObject::Create("Shadow", &root.GetTransform());
    auto* shadowSprite = shadow->AddComponent<engine::SpriteRenderer>();
    shadowSprite->SetSprite(engine::Atlas::Find("fx/shadow"));
    shadowSprite->SetSortingLayerName("Ground");
    shadowSprite->SetSortingOrder(50);
    shadowSprite->SetColor({1, 1, 1, 0.6f});
    shadow->GetTransform().SetLocalScale({0.8f, 0.8f, 1});

    engine::GameObject* spriteObject = engine::GameObject::Create("Sprite", &root.GetTransform());
    auto* sprite = spriteObject->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Atlas::Find(v.art + "/idle_0"));
    sprite->SetSortingLayerName("Characters");

    auto* animator = root.AddComponent<engine::Animator>();
    animator->SetController(engine::Resources::Load<engine::AnimatorController>("Anim/" + v.animation));

    // Added last because it is handed the sprite and the animator made above.
    auto* character = root.AddComponent<CharacterBehavior>();
    character->playerSpriteRenderer = sprite;
    character->animator = animator;
    character->hitColor = v.hitColor;
}

}  // namespace

bool RegisterCharacterTemplates() { return RegisterCharacterTemplates(CharactersDatabase::DefaultPath()); }

bool RegisterCharacterTemplates(const std::string& charactersFile) {
    engine::RegisterAnimatorControllerResources();
    // The path is captured by value, since the loader may run after this call has returned. A load
    // error is logged and becomes an empty pointer.
    engine::Resources::Register<CharactersDatabase>(CharactersDatabase::kResourcePath, [charactersFile] {
        try {
            return CharactersDatabase::Load(charactersFile);
        } catch (const engine::DataError& e) {
            engine::Log::Error("{}", e.what());
            return std::shared_ptr<CharactersDatabase>();
        }
    });
    std::vector<std::pair<std::string, CharacterVisual>> visuals;
    try {
        engine::DataFile file = engine::DataFile::Load(charactersFile);
        engine::DataNode list = file.Root()["characters"];
        for (size_t i = 0; i < list.Size(); ++i)
            visuals.emplace_back(list[i]["prefab"].String(), ReadVisual(list[i]["visual"]));
    } catch (const engine::DataError& e) {
        engine::Log::Error("{}", e.what());
        return false;
    }
    for (auto& [path, visual] : visuals) {
        // The builder takes its own copy of the visual; the local list is gone once this function
        // returns.
        auto t = std::make_shared<engine::Template>(
            path, [v = visual](engine::GameObject& root) { BuildCharacter(root, v); });
        Kept().push_back(t);
        engine::Resources::Put<engine::Template>(path, t);
    }
    return true;
}

}  // namespace nf
