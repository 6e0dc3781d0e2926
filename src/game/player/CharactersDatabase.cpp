#include "game/player/CharactersDatabase.h"

#include <utility>

#include "game/vocabulary/AbilityType.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"

namespace nf {

const engine::Template* CharacterData::Prefab() const {
    // Templates are registered for the run and never unloaded, so the raw pointer stays valid.
    return engine::Resources::Load<engine::Template>(prefab).get();
}

std::string CharactersDatabase::DefaultPath() { return engine::Paths::Asset("data/characters.json"); }

namespace {

LocalizedText ReadText(const engine::DataNode& n) {
    n.AllowOnly({"zh", "en"});
    return LocalizedText{n["zh"].String(), n["en"].String()};
}

std::shared_ptr<CharactersDatabase> Read(const engine::DataFile& file) {
    auto db = std::make_shared<CharactersDatabase>();
    engine::DataNode root = file.Root();
    engine::DataNode list = root["characters"];
    if (list.Size() == 0) list.Fail("at least one character");
    for (size_t i = 0; i < list.Size(); ++i) {
        engine::DataNode c = list[i];
        // "visual" holds the template's own numbers; the template builders read it from the same file.
        c.AllowOnly({"name", "cost", "icon", "prefab", "hasStartingAbility", "startingAbility", "baseHP", "baseDamage",
                     "visual"});
        CharacterData d;
        d.name = ReadText(c["name"]);
        d.cost = c["cost"].Int(0, 1000000000);
        d.icon = c["icon"].String();
        d.prefab = c["prefab"].String();
        if (d.prefab.empty()) c["prefab"].Fail("a template path");
        d.hasStartingAbility = c["hasStartingAbility"].Bool();
        d.startingAbility = c["startingAbility"].Int();
        if (d.hasStartingAbility && !IsDefined(static_cast<AbilityType>(d.startingAbility)))
            c["startingAbility"].FailMessage(fmt::format("expected the number of an ability type, found {}", d.startingAbility));
        d.baseHP = c["baseHP"].Positive(engine::datalimits::kAmount);
        d.baseDamage = c["baseDamage"].Float(0, engine::datalimits::kAmount);
        db->characters.push_back(std::move(d));
    }
    return db;
}

}  // namespace

std::shared_ptr<CharactersDatabase> CharactersDatabase::Load(const std::string& path) {
    return Read(engine::DataFile::Load(path));
}

std::shared_ptr<CharactersDatabase> CharactersDatabase::Parse(std::string_view json, std::string displayName) {
    return Read(engine::DataFile::Parse(json, std::move(displayName)));
}

const CharacterData* CharactersDatabase::GetCharacterData(int index) const {
    if (characters.empty()) {
        engine::Log::Error("CharactersDatabase: no characters (asked for index {})", index);
        return nullptr;
    }
    if (index < 0 || index >= CharactersCount()) {
        // A choice that names no character (another version's list, a hand-edited file) falls back to the
        // first character, the one every player owns - never to whichever happens to be last.
        engine::Log::Error("CharactersDatabase: character index {} is outside 0..{}; using 0", index,
                           CharactersCount() - 1);
        index = 0;
    }
    return &characters[static_cast<size_t>(index)];
}

}  // namespace nf
