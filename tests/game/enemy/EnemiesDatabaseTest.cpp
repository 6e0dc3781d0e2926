// The enemy, character and dissolve data: the shipped files load, and a bad file is rejected with the
// file and the member named; stored and authored indices outside the lists are clamped with an error (a
// character choice outside the list gives the first character).
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "game/enemy/EnemyData.h"
#include "game/services/EnemyDissolveSettings.h"
#include "game/player/CharactersDatabase.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"

using namespace nf;

// Loads the shipped data through Load and the default paths, and feeds small inline texts to Parse
// together with a made-up file name. A rejected text has to throw engine::DataError, and its
// message is searched for the place of the bad member. The index tests go through the int lookups
// and compare the returned pointer with the address of the stored record. They also measure how
// far the log's running error count moved, so that both the fallback and its report are checked.
TEST(EnemiesDatabaseTest, TheShippedDataLoads) {
    auto enemies = EnemiesDatabase::Load(EnemiesDatabase::DefaultPath());
    // every enemy type has its record: the seventeen of the game
    ASSERT_EQ(enemies->EnemiesCount(), 17);
    for (EnemyType t : {EnemyType::Pumpkin, EnemyType::Bat, EnemyType::Slime, EnemyType::Vampire, EnemyType::Plant,
                        EnemyType::Jellyfish, EnemyType::Bug, EnemyType::Wasp, EnemyType::Eye, EnemyType::FireSlime,
                        EnemyType::Hand, EnemyType::PurpleJellyfish, EnemyType::StagBeetle, EnemyType::Shade,
                        EnemyType::ShadeJellyfish, EnemyType::ShadeBat, EnemyType::ShadeVampire}) {
        const EnemyData* d = enemies->GetEnemyData(t);
        // A null record ends the test here, because the next lines dereference it.
        ASSERT_NE(d, nullptr) << EnemyTypeName(t);
        EXPECT_EQ(d->PrefabPath(), "Enemies/" + std::string(EnemyTypeName(t)));
        EXPECT_FALSE(d->EnemyDrop().empty());
    }
    auto characters = CharactersDatabase::Load(CharactersDatabase::DefaultPath());
    ASSERT_GE(characters->CharactersCount(), 1);
    EXPECT_EQ(characters->GetCharacterData(0)->Name().en, "Hunter");
    auto dissolve = DissolveSettings::Load(DissolveSettings::DefaultPath(), "enemy");
    EXPECT_FLOAT_EQ(dissolve->Duration(), 0.5f);
    EXPECT_FLOAT_EQ(dissolve->DissolveCurve()->Evaluate(0), 0);
    // 1.2 lies past the last key, so the curve has to hold its end value of 1 instead of
    // extrapolating.
    EXPECT_FLOAT_EQ(dissolve->DissolveCurve()->Evaluate(1.2f), 1) << "clamped past the last key";
}

TEST(EnemiesDatabaseTest, ABadFileIsRejectedNamingTheMember) {
    struct Case {
        const char* label;
        std::function<void()> load;
        // The path expected in the error text: member names and zero-based list positions from the
        // root. "/enemies/0/enemyDrop/0/chance" is the chance of the first drop of the first
        // enemy.
        const char* where;
    };
    // A record with nothing wrong in it, kept for the accepting check at the end.
    const std::string enemy =
        R"({"type": "Bat", "prefab": "Enemies/Bat", "icon": "bat/walk_0", "enemyDrop": [{"dropType": "Coin", "chance": 5}]})";
    const Case cases[] = {
        {"unknown enemy type",
         [] { EnemiesDatabase::Parse(R"({"enemies": [{"type": "Dragon", "prefab": "x", "icon": "", "enemyDrop": []}]})", "e.json"); },
         "/enemies/0/type"},
        {"chance beyond 100",
         [] {
             EnemiesDatabase::Parse(R"({"enemies": [{"type": "Bat", "prefab": "x", "icon": "",
                 "enemyDrop": [{"dropType": "Coin", "chance": 120}]}]})", "e.json");
         },
         "/enemies/0/enemyDrop/0/chance"},
        {"misspelt member",
         [] {
             // The expected path stops at the record, since the wrongly named "enemyDrops" has no
             // valid member path of its own.
             EnemiesDatabase::Parse(R"({"enemies": [{"type": "Bat", "prefab": "x", "icon": "", "enemyDrops": []}]})", "e.json");
         },
         "/enemies/0"},
        {"unknown drop type",
         [] {
             EnemiesDatabase::Parse(R"({"enemies": [{"type": "Bat", "prefab": "x", "icon": "",
                 "enemyDrop": [{"dropType": "Diamond", "chance": 1}]}]})", "e.json");
         },
         "/enemies/0/enemyDrop/0/dropType"},
        {"character without HP",
         [] {
             CharactersDatabase::Parse(R"({"characters": [{"name": {"zh": "甲", "en": "A"}, "cost": 0, "icon": "",
                 "prefab": "C", "hasStartingAbility": false, "startingAbility": 0, "baseHP": 0, "baseDamage": 1}]})", "c.json");
         },
         "/characters/0/baseHP"},
        {"no characters", [] { CharactersDatabase::Parse(R"({"characters": []})", "c.json"); }, "/characters"},
        {"dissolve keys out of order",
         [] {
             // The key times run 0, 1, 0.5, so the third key steps back and the error points at
             // position 2.
             DissolveSettings::Parse(R"({"enemy": {"duration": 0.5, "dissolveColor": [0, 0, 0],
                 "dissolveCurve": [[0, 0], [1, 1], [0.5, 0.2]]}})", "d.json", "enemy");
         },
         "/enemy/dissolveCurve/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Reaching the line after load means that the bad text was accepted. Only DataError is
        // caught, so an exception of an unrelated type does not pass for a rejection.
        try {
            c.load();
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
    // The control: a complete record in the same wrapper parses, so the wrapper itself is not what
    // the cases above are rejected for.
    EXPECT_NO_THROW(EnemiesDatabase::Parse("{\"enemies\": [" + enemy + "]}", "e.json"));
}

TEST(EnemiesDatabaseTest, IndicesOutsideTheListsAreClampedWithAnError) {
    auto enemies = EnemiesDatabase::Load(EnemiesDatabase::DefaultPath());
    // The count covers everything logged before as well, so only its growth is compared.
    const int64_t errors = engine::Log::ErrorCount();
    // 99 gives the last enemy and -1 the first, one logged error each, which makes the 2 below.
    EXPECT_EQ(enemies->GetEnemyData(99), &enemies->enemies.back());
    EXPECT_EQ(enemies->GetEnemyData(-1), &enemies->enemies.front());
    EXPECT_EQ(engine::Log::ErrorCount() - errors, 2);
}

TEST(EnemiesDatabaseTest, ACharacterIndexOutsideTheListGivesTheFirstCharacterWithAnError) {
    auto characters = CharactersDatabase::Load(CharactersDatabase::DefaultPath());
    const int n = characters->CharactersCount();
    // With fewer than two characters, index 1 would not be valid, and the last character could not
    // be told from the first.
    ASSERT_GE(n, 2);
    struct Case {
        int index;
        int expected;
        bool error;
    };
    // Unlike the enemy lookup, an index past the end does not go to the nearest entry: with n = 3,
    // index 2 gives character 2, but index 3 gives character 0. The int limits cover the ends of
    // the index type.
    for (const Case& c : {Case{0, 0, false}, Case{1, 1, false}, Case{n - 1, n - 1, false}, Case{n, 0, true},
                          Case{n + 1, 0, true}, Case{-1, 0, true}, Case{std::numeric_limits<int>::max(), 0, true},
                          Case{std::numeric_limits<int>::min(), 0, true}}) {
        SCOPED_TRACE(c.index);
        const int64_t errors = engine::Log::ErrorCount();
        EXPECT_EQ(characters->GetCharacterData(c.index), &characters->characters[static_cast<size_t>(c.expected)]);
        EXPECT_EQ(engine::Log::ErrorCount() - errors, c.error ? 1 : 0);
    }
}
