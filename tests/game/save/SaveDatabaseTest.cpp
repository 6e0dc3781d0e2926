// The in-memory save database: live records shared by key, untouched cells written back unchanged,
// unreadable cells kept, and the text hash that keys everything.
#include <gtest/gtest.h>

#include <functional>

#include "game/abilities/AbilitiesSave.h"
#include "game/player/CharactersSave.h"
#include "game/save/CurrencySave.h"
#include "game/save/SaveDatabase.h"
#include "game/flow/StageSave.h"
#include "game/save/UpgradesSave.h"
#include "platform/core/TextHash.h"

namespace {

using namespace nf;

// Save cells are found by these hashes, not by their text. If TextHash gave another value for a
// key, records already stored under the old number would no longer be found, so the numbers are
// fixed here as literals.
TEST(SaveTextHash, EveryKeyOfTheSaveTable) {
    const std::vector<std::pair<const char*, int32_t>> keys = {
        {"Stage", -1745385472},   {"Characters", 751597202}, {"gold", -151839020},  {"Upgrades Save", -575314976},
        {"Abilities Save", 24626193}, {"Audio", 1527921004},  {"Vibration", -1279818192}, {"Input", 748212478},
    };
    for (const auto& [key, hash] : keys) EXPECT_EQ(hash, engine::TextHash(key)) << key;
}

// Builds a database as if the given cells had just been read from a file. Init comes before the
// first GetSave, as it does wherever the tests open a database.
SaveDatabase Loaded(std::vector<engine::nrbf::SaveFileCell> cells) {
    engine::nrbf::SaveFileContents contents;
    contents.cells = std::move(cells);
    SaveDatabase db(contents);
    db.Init();
    return db;
}

TEST(SaveDatabase, SameLiveObjectForAKeyAndItsChangesAreSaved) {
    SaveDatabase db = Loaded({});
    auto a = db.GetSave<CurrencySave>("gold");
    // Asking by hash is the same as asking by text, so this must reach the record already handed
    // out rather than create a second one.
    auto b = db.GetSave<CurrencySave>(engine::TextHash("gold"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    a->Deposit(40);
    EXPECT_EQ(40, b->Amount());
    db.Flush();
    // Two requests for one key make one cell, and its text carries the deposit made through either
    // pointer.
    ASSERT_EQ(1u, db.LastFlushed()->cells.size());
    EXPECT_EQ(-151839020, db.LastFlushed()->cells[0].hash);
    EXPECT_EQ("{\"amount\":40}", db.LastFlushed()->cells[0].json);
    // A flush does not replace the live object, so callers may keep their pointer across saves.
    EXPECT_EQ(a.get(), db.GetSave<CurrencySave>("gold").get());
}

TEST(SaveDatabase, UntouchedRecordsKeepTheirTextByteForByte) {
    // Text this build never parses (spacing, unknown record) must survive a flush unchanged.
    const std::string odd = "{ \"future\" : [1, 2.50, \"\\u00e9\"] }";
    SaveDatabase db = Loaded({{12345, odd, true}, {engine::TextHash("Stage"), "{\"maxReachedStageId\":2}", true}});
    // Only Stage is asked for. Cell 12345 never becomes a live record, so the flush has nothing to
    // write it from except its stored text.
    auto stage = db.GetSave<StageSave>("Stage");
    EXPECT_EQ(2, stage->MaxReachedStageId());
    stage->SetTime(61.25f);
    db.Flush();
    const auto& cells = db.LastFlushed()->cells;
    ASSERT_EQ(2u, cells.size());
    EXPECT_EQ(odd, cells[0].json);
    // After a flush the flag tells the two cases apart: false for text carried over, true for text
    // written from a live record.
    EXPECT_FALSE(cells[0].isReassembled);
    EXPECT_TRUE(cells[1].isReassembled);
    // The stored text had one field, yet the rewritten one has them all, with defaults for the
    // rest. Names, order and number format are pinned; 61.25 is exact in binary, so no rounding
    // shows.
    EXPECT_EQ("{\"maxReachedStageId\":2,\"selectedStageId\":0,\"isPlaying\":false,\"time\":61.25,"
              "\"resetAbilities\":false,\"xpLevel\":0,\"xp\":0,\"enemiesKilled\":0,\"loadedBefore\":false}",
              cells[1].json);
}

TEST(SaveDatabase, UnreadableCellGivesDefaultsAndKeepsItsTextUntilChanged) {
    // The amount is text where a number is expected, so the record cannot be read and starts at 0.
    const std::string bad = "{\"amount\":\"lots\"}";
    SaveDatabase db = Loaded({{engine::TextHash("gold"), bad, false}});
    auto gold = db.GetSave<CurrencySave>("gold");
    ASSERT_TRUE(gold);
    EXPECT_EQ(0, gold->Amount());
    db.Flush();
    EXPECT_EQ(bad, db.LastFlushed()->cells[0].json);  // still defaults: the stored text stays
    // The first real change ends the protection: from here the record's own text replaces the
    // unreadable one.
    gold->Deposit(5);
    db.Flush();
    EXPECT_EQ("{\"amount\":5}", db.LastFlushed()->cells[0].json);
}

TEST(SaveDatabase, KeyAskedForWithAnotherTypeGivesNothing) {
    SaveDatabase db = Loaded({});
    ASSERT_TRUE(db.GetSave<CurrencySave>("gold"));
    // The first request fixed the type of this key. A request with another type gets an empty
    // pointer, not the same memory seen as a different record.
    EXPECT_FALSE(db.GetSave<StageSave>("gold"));
}

TEST(SaveDatabase, NewCellsGrowTheListAsTheRuntimeListWould) {
    // Three loaded cells start at capacity 3. The fourth doubles it to 6 and the fifth fits, so
    // the capacity stays 6, while the version counts the two additions. An empty list goes
    // straight to 4 on its first addition.
    SaveDatabase db = Loaded({{1, "{}", false}, {2, "{}", false}, {3, "{}", false}});
    db.GetSave<CurrencySave>("a");  // 3 -> capacity 6
    db.GetSave<CurrencySave>("b");
    db.Flush();
    EXPECT_EQ(5u, db.LastFlushed()->cells.size());
    EXPECT_EQ(6, db.LastFlushed()->listCapacity);
    EXPECT_EQ(2, db.LastFlushed()->listVersion);
    SaveDatabase empty = Loaded({});
    empty.GetSave<CurrencySave>("a");
    empty.Flush();
    EXPECT_EQ(4, empty.LastFlushed()->listCapacity);
}

// Flushes reuse their buffers (the record texts, the snapshot nobody holds): what they publish must be
// byte for byte what a database flushing the same records for the first time publishes, whether the
// texts grew, shrank or stayed.
TEST(SaveDatabase, ReusedBuffersGiveTheBytesOfAFirstFlush) {
    const std::vector<engine::nrbf::SaveFileCell> file = {
        {12345, "{ \"future\" : true }", true}, {engine::TextHash("Stage"), "{\"maxReachedStageId\":2}", true}};
    struct Step {
        int32_t kills;
        float time;
        int32_t gold;
        std::vector<std::pair<UpgradeType, int32_t>> upgrades;
    };
    // The steps make the texts grow twice, shrink and then stay equal. Shrinking is the risky case
    // for a reused buffer, since the tail of the longer text could remain.
    const std::vector<Step> steps = {
        {0, 0, 0, {}},
        {9, 1.5f, 3, {{UpgradeType::Damage, 1}}},
        {123456789, 1234.875f, 100000, {{UpgradeType::Damage, 2}, {UpgradeType::Health, 1}}},
        {5, 2, 1, {}},  // every text shorter again
        {5, 2, 1, {}},  // nothing changed
    };
    // Sets the records to the step's values instead of adding to them: gold is emptied before the
    // deposit and upgrades are cleared first. The order of the GetSave calls also matters, because
    // it decides the order in which new cells are appended.
    auto play = [](SaveDatabase& db, const Step& step) {
        auto stage = db.GetSave<StageSave>("Stage");
        stage->SetEnemiesKilled(step.kills);
        stage->SetTime(step.time);
        auto gold = db.GetSave<CurrencySave>("gold");
        gold->Withdraw(gold->Amount());
        gold->Deposit(step.gold);
        auto upgrades = db.GetSave<UpgradesSave>("Upgrades Save");
        upgrades->Clear();
        for (const auto& [type, level] : step.upgrades) upgrades->SetUpgradeLevel(type, level);
    };
    SaveDatabase db = Loaded(file);
    const SaveSnapshot* reused = nullptr;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        play(db, steps[i]);
        db.Flush();
        std::string bytes;
        db.LastFlushed()->Encode(bytes);

        // This database replays the same steps but flushes only once, so its buffers cannot hold
        // anything from an earlier, longer text.
        SaveDatabase fresh = Loaded(file);
        for (size_t k = 0; k <= i; ++k) play(fresh, steps[k]);  // the same cells, appended in the same order
        fresh.Flush();
        std::string expected;
        fresh.LastFlushed()->Encode(expected);
        EXPECT_EQ(expected, bytes);
        // Nobody else holds the snapshot, so every flush after the first reuses it.
        if (i == 0) reused = db.LastFlushed().get();
        EXPECT_EQ(reused, db.LastFlushed().get());
    }
}

// A snapshot may be reused only when nobody outside holds it. The flushes here publish 1, 2, 3 and
// 4 gold; the first two snapshots are held and must keep their values until they are let go.
TEST(SaveDatabase, SnapshotIsNotChangedByLaterFlushes) {
    SaveDatabase db = Loaded({});
    auto gold = db.GetSave<CurrencySave>("gold");
    gold->Deposit(1);
    db.Flush();
    // Holding this shared pointer is what forces the next flush to take another snapshot.
    auto first = db.LastFlushed();
    gold->Deposit(1);
    db.GetSave<StageSave>("Stage");
    db.Flush();
    EXPECT_EQ(1u, first->cells.size());
    EXPECT_EQ("{\"amount\":1}", first->cells[0].json);
    EXPECT_EQ(2u, db.LastFlushed()->cells.size());
    // Still held: later flushes leave it alone too, and it is reused once let go.
    auto second = db.LastFlushed();
    gold->Deposit(1);
    db.Flush();
    EXPECT_EQ("{\"amount\":1}", first->cells[0].json);
    EXPECT_EQ("{\"amount\":2}", second->cells[0].json);
    EXPECT_EQ("{\"amount\":3}", db.LastFlushed()->cells[0].json);
    // The bare address is kept for comparison only and is never read through, so it may outlast
    // the reset below.
    const SaveSnapshot* firstAddress = first.get();
    first.reset();
    gold->Deposit(1);
    db.Flush();
    // The test still holds the second snapshot, so the flush has to pick the released first one
    // and fill it with the new amount.
    EXPECT_EQ(firstAddress, db.LastFlushed().get());
    EXPECT_EQ("{\"amount\":4}", db.LastFlushed()->cells[0].json);
    EXPECT_EQ("{\"amount\":2}", second->cells[0].json);
}

}  // namespace

// Records whose users initialise them (or whose flush fills their saved lists) still flush to "the
// defaults" when nobody changed them: an unreadable stored text must survive those flushes too, for
// every such record type, initialised by its manager or not.
TEST(SaveDatabase, UnreadableTextSurvivesFlushesOfUntouchedInitialisedRecords) {
    struct Case {
        const char* key;
        std::string text;
        std::function<void(SaveDatabase&)> take;  // what the record's user does with it
    };
    const std::vector<Case> cases = {
        {"Upgrades Save", "{\"savedUpgrades\":[{\"upgradeType\":\"Armor\",\"level\":\"two\"}]}",
         [](SaveDatabase& db) { db.GetSave<UpgradesSave>("Upgrades Save")->Init(); }},
        {"Upgrades Save", "{\"savedUpgrades\":7}", [](SaveDatabase& db) { db.GetSave<UpgradesSave>("Upgrades Save"); }},
        {"Characters", "{\"boughtCharacterIds\":\"all\",\"selectedCharacterId\":0}",
         [](SaveDatabase& db) { db.GetSave<CharactersSave>("Characters")->Init(); }},
        {"Characters", "{\"boughtCharacterIds\":[0.5]}",
         [](SaveDatabase& db) { db.GetSave<CharactersSave>("Characters")->HasCharacterBeenBought(0); }},
        {"Abilities Save", "{\"savedAbilities\":[{\"abilityType\":1}],\"removedAbilities\":{}}",
         [](SaveDatabase& db) { db.GetSave<AbilitiesSave>(AbilitiesSave::kKey)->Init(); }},
        {"Abilities Save", "[]", [](SaveDatabase& db) { db.GetSave<AbilitiesSave>(AbilitiesSave::kKey); }},
    };
    for (const Case& c : cases) {
        SaveDatabase db = Loaded({{engine::TextHash(c.key), c.text, false}});
        c.take(db);
        for (int i = 0; i < 3; ++i) {
            db.Flush();
            EXPECT_EQ(c.text, db.LastFlushed()->cells[0].json) << c.key << " " << c.text << " flush " << i;
        }
    }
    // A real change still replaces the text.
    SaveDatabase db = Loaded({{engine::TextHash("Upgrades Save"), "{\"savedUpgrades\":7}", false}});
    auto upgrades = db.GetSave<UpgradesSave>("Upgrades Save");
    upgrades->Init();
    upgrades->SetUpgradeLevel(UpgradeType::Armor, 1);
    db.Flush();
    EXPECT_NE("{\"savedUpgrades\":7}", db.LastFlushed()->cells[0].json);
}
