/*
 * Follows drops from their data table to their effect on the player, the coins, the enemies and
 * the chest window. A DropManager takes a copy from the pool of its kind and puts it on the field
 * list; a copy near the player, or pulled by a magnet, leaves that list, flies in, takes effect on
 * arrival and goes back to its pool. Most cases build the manager from records made in memory,
 * while others load the authored tables or feed in bad ones. The coin fraction and the particle
 * pools are class-wide, so they outlive a single drop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "content/templates/DropTemplates.h"
#include "game/progression/DropBehavior.h"
#include "game/progression/DropData.h"
#include "game/progression/DropManager.h"
#include "game/progression/ExperienceData.h"
#include "game/progression/ExperienceManager.h"
#include <fstream>

#include <glm/geometric.hpp>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/TextHash.h"
#include "platform/core/Time.h"

using namespace nf;

namespace {

// The switch has no default, so a compiler with that warning enabled can point at a kind added
// later. The empty path is reached only by a value outside the listed kinds.
const char* PathOf(DropType t) {
    switch (t) {
        case DropType::SmallGem: return "Drops/SmallGem";
        case DropType::MediumGem: return "Drops/MediumGem";
        case DropType::BigGem: return "Drops/BigGem";
        case DropType::LargeGem: return "Drops/LargeGem";
        case DropType::Magnet: return "Drops/Magnet";
        case DropType::Bomb: return "Drops/Bomb";
        case DropType::Food: return "Drops/Food";
        case DropType::Coin: return "Drops/Coin";
        case DropType::Chest: return "Drops/Chest";
    }
    return "";
}

class DropsTest : public nftest::ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        // MakeManager() loads its prefabs by path, so the templates have to be registered before
        // any test body runs.
        ASSERT_TRUE(content::RegisterDropTemplates());
        // The coin fraction is shared by the whole class, so one left over from another test would
        // change how many coins are paid here.
        CoinDropBehavior::SetLeftover(0);
        // Near and far in these tests are measured from the origin, so the player is placed there.
        player.object->GetTransform().SetPosition({0, 0, 0});
    }
    void TearDown() override {
        CoinDropBehavior::SetLeftover(0);
        ProgressionTest::TearDown();
    }
    // Every kind, magnet-affected as authored, with the given cooldowns (0 unless listed).
    DropManager* MakeManager(std::vector<std::pair<DropType, float>> cooldowns = {}) {
        std::vector<DropData> records;
        for (DropType t : {DropType::SmallGem, DropType::MediumGem, DropType::BigGem, DropType::LargeGem,
                           DropType::Coin, DropType::Food, DropType::Magnet, DropType::Bomb, DropType::Chest}) {
            DropData d;
            d.dropType = t;
            d.prefab = engine::Resources::Load<engine::Template>(PathOf(t));
            // Leans on the four gem kinds having the enumerator values up to 3. Renumbering
            // DropType would change which kinds the magnet pulls in these tests.
            d.affectedByMagnet = static_cast<int>(t) <= 3 || t == DropType::Coin;
            for (auto& [type, c] : cooldowns)
                if (type == t) d.dropCooldown = c;
            records.push_back(d);
        }
        auto* m = engine::GameObject::Create("Drops")->AddComponent<DropManager>(std::make_shared<DropDatabase>(records));
        // The stage is assigned before Init(), so the manager already has it while it sets itself
        // up.
        m->stage = &progression;
        m->Init();
        return m;
    }
    ExperienceManager* MakeExperience() {
        auto* m = engine::GameObject::Create("Experience")->AddComponent<ExperienceManager>(
            std::make_shared<ExperienceData>(std::vector<ExperienceDataLevel>{{1, 1000}}));
        m->stage = &progression;
        m->Init();
        return m;
    }
    // Counts the drops on their way to the player, which is how the magnet test follows its
    // batches from frame to frame.
    static int Flying(const std::vector<DropBehavior*>& drops) {
        int n = 0;
        for (DropBehavior* d : drops) n += d->IsFlying() ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(DropsTest, AuthoredDropsLoadWithTheirTemplatesPoolsAndSounds) {
    auto db = DropDatabase::Load(engine::Paths::Asset("data/drops.json"));
    ASSERT_EQ(db->GemsCount(), 9);
    DropManager* manager = engine::GameObject::Create("Drops")->AddComponent<DropManager>(db);
    manager->stage = &progression;
    manager->Init();
    struct Case { DropType type; const char* sound; bool magnet; };
    const Case cases[] = {
        {DropType::SmallGem, "Sounds/Gem", true}, {DropType::MediumGem, "Sounds/Gem", true},
        {DropType::BigGem, "Sounds/Gem", true},   {DropType::LargeGem, "Sounds/Gem", true},
        {DropType::Coin, "Sounds/FDBtn", true},   {DropType::Food, "Sounds/Heal", false},
        {DropType::Magnet, "Sounds/Magnet", false}, {DropType::Bomb, "Sounds/Bomb", false},
        {DropType::Chest, "Sounds/Bomb", false},
    };
    // Relies on the cases listing the gems from smallest to largest, since each gem's worth is
    // compared with the one before it.
    int lastGemXp = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(DropTypeName(c.type)));
        const DropData* data = db->GetGemData(c.type);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->affectedByMagnet, c.magnet);
        PoolComponent<DropBehavior>* pool = manager->GetPool(c.type);
        ASSERT_NE(pool, nullptr);
        // A pool is identified by the hash of "Drop_" and the kind's name, so renaming a kind also
        // changes its pool's identity.
        EXPECT_TRUE(pool->CompareHash(engine::TextHash("Drop_" + std::string(DropTypeName(c.type)))));
        EXPECT_EQ(pool->Count(), DropManager::kPoolStartingSize + 1);
        DropBehavior* drop = manager->Drop(c.type, {1, 2, 0});
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->GetGameObject().GetLayer(), 6) << "the pick-up layer";
        EXPECT_STREQ(DropBehavior::PickUpSoundPath(drop->pickUpSoundHash), c.sound);
        // The cast gives null for kinds that are not gems, so the worth is compared among the gems
        // alone.
        if (auto* gem = dynamic_cast<GemBehavior*>(drop)) {
            EXPECT_GT(gem->xp, lastGemXp) << "bigger gems are worth more";
            lastGemXp = gem->xp;
        }
    }
    EXPECT_TRUE(dynamic_cast<BombDropBehavior*>(manager->Drop(DropType::Bomb, {}))->damageMultiplier == 100);
    // Nine from the loop and the extra bomb. No frame has run, so not even the bomb dropped on the
    // player has been picked up.
    EXPECT_EQ(manager->DropsOnField(), 10);
}

TEST_F(DropsTest, TheStageGetsBothManagersWithTheAuthoredTables) {
    engine::GameObject* stageObject = engine::GameObject::Create("Managers");
    const content::ProgressionManagers m = content::AddProgressionManagers(*stageObject);
    ASSERT_NE(m.experience, nullptr);
    ASSERT_NE(m.drops, nullptr);
    ASSERT_NE(m.experience->experienceData, nullptr);
    ASSERT_NE(m.drops->database, nullptr);
    EXPECT_EQ(m.drops->database->GemsCount(), 9);
    // Set before the managers start, so experience begins at the first level and the target is
    // entry 0 of the table.
    stage->SetResetStageData(true);
    m.experience->Init(nullptr);
    m.drops->Init();
    EXPECT_EQ(ExperienceManager::Current(), m.experience);
    EXPECT_FLOAT_EQ(m.experience->TargetXP(), m.experience->experienceData->GetXP(0));
}

TEST_F(DropsTest, BadTemplateOrDatabaseFilesAreRejected) {
    // "Gem" names no drop kind; the kinds are spelled out by size, as in SmallGem.
    EXPECT_THROW(DropDatabase::Parse(R"({"gems": [{"dropType": "Gem", "prefab": "Drops/SmallGem",
        "affectedByMagnet": true, "dropCooldown": 0}]})", "d"), engine::DataError);
    // The kind is valid but its prefab path leads to no registered template, which is found while
    // parsing and not at the first drop.
    EXPECT_THROW(DropDatabase::Parse(R"({"gems": [{"dropType": "Coin", "prefab": "Drops/Nothing",
        "affectedByMagnet": true, "dropCooldown": 0}]})", "d"), engine::DataError);
    // A cooldown may be 0 but not negative.
    EXPECT_THROW(DropDatabase::Parse(R"({"gems": [{"dropType": "Coin", "prefab": "Drops/Coin",
        "affectedByMagnet": true, "dropCooldown": -1}]})", "d"), engine::DataError);
    // Each record is valid by itself; listing the same kind twice is what gets the table rejected.
    EXPECT_THROW(DropDatabase::Parse(R"({"gems": [
        {"dropType": "Coin", "prefab": "Drops/Coin", "affectedByMagnet": true, "dropCooldown": 0},
        {"dropType": "Coin", "prefab": "Drops/Coin", "affectedByMagnet": false, "dropCooldown": 0}]})", "d"),
                 engine::DataError);
    const std::string bad = dataDir + "/bad_templates.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(bad) << R"({"particles": [], "templates": [{"path": "Drops/X", "behavior": "Gem", "sprite": "s",
        "shadowScale": 1, "pickUpSoundName": "Gem Pick Up", "particleDisableDelay": 0, "hp": 3}]})";
    EXPECT_FALSE(content::RegisterDropTemplates(bad)) << "a gem has xp, not hp";
    // A rejected file leaves none of its templates registered.
    EXPECT_FALSE(engine::Resources::Exists("Drops/X"));
}

TEST_F(DropsTest, CooldownHoldsAKindBackForItsSeconds) {
    DropManager* m = MakeManager({{DropType::Food, 5}});
    // With a last drop time of 0 and a cooldown of 5, food is held back for the first five seconds
    // of game time even though none has dropped. Small gems have a cooldown of 0 and pass at once.
    EXPECT_FALSE(m->CheckDropCooldown(DropType::Food)) << "the last drop time starts at 0";
    EXPECT_TRUE(m->CheckDropCooldown(DropType::SmallGem));
    while (engine::Time::GetTime() < 5.0f) Frames(1);
    EXPECT_TRUE(m->CheckDropCooldown(DropType::Food));
    m->Drop(DropType::Food, {5, 5, 0});
    const float dropped = m->LastTimeDropped(DropType::Food);
    EXPECT_FALSE(m->CheckDropCooldown(DropType::Food));
    EXPECT_TRUE(m->CheckDropCooldown(DropType::Coin)) << "each kind has its own clock";
    // Stops one frame short of the five seconds, because rounding could put the boundary frame on
    // either side. The two frames after the loop carry the clock safely past it.
    while (engine::Time::GetTime() - dropped < 5.0f - 1.0f / 60) {
        EXPECT_FALSE(m->CheckDropCooldown(DropType::Food)) << engine::Time::GetTime();
        Frames(1);
    }
    Frames(2);
    EXPECT_TRUE(m->CheckDropCooldown(DropType::Food));

    // The spawner's side of the roll: a kind on cooldown does not drop, a chance of 0 never does.
    engine::Random::InitState(7);
    // This drop restarts the food clock, so the roll below fails although its chance is 100.
    m->Drop(DropType::Food, {0, 9, 0});
    EXPECT_FALSE(m->RollDrop(DropType::Food, 100, {0, 9, 0}));
    EXPECT_FALSE(m->RollDrop(DropType::Coin, 0, {0, 9, 0}));
    EXPECT_TRUE(m->RollDrop(DropType::Coin, 100, {0, 9, 0}));
}

TEST_F(DropsTest, ChancesAreRolledPerEntryInPercent) {
    DropManager* m = MakeManager();
    engine::Random::InitState(42);
    // RollDrops() must be a template to accept a type declared inside a test; it works on entries
    // with a dropType and a chance.
    struct Entry { DropType dropType; float chance; };
    const std::vector<Entry> table = {{DropType::SmallGem, 100}, {DropType::Coin, 100}, {DropType::Chest, 0}};
    EXPECT_EQ(m->RollDrops(table, {3, 3, 0}), 2) << "two certain entries both drop; a chance of 0 never";
    for (const auto& ref : m->DropList()) {
        const glm::vec3 p = ref.Get()->GetTransform().GetPosition();
        // Drops from one table are scattered around the given point, within this radius. The small
        // allowance covers rounding in the length.
        EXPECT_LE(glm::length(glm::vec2(p) - glm::vec2(3, 3)), DropManager::kDropScatterRadius + 1e-5f);
    }
    int dropped = 0;
    // 2000 rolls at 25 % average 500 with a standard deviation of about 19, so the margin of 80 is
    // some four deviations wide. The fixed seed makes the result repeatable.
    for (int i = 0; i < 2000; ++i) dropped += m->RollDrop(DropType::MediumGem, 25, {30, 30, 0}) ? 1 : 0;
    EXPECT_NEAR(dropped, 500, 80) << "25 % of the rolls";
}

TEST_F(DropsTest, ADropInsideTheRadiusFliesToThePlayerAndTakesEffect) {
    ExperienceManager* experience = MakeExperience();
    DropManager* m = MakeManager();
    DropBehavior* near = m->Drop(DropType::BigGem, {0.5f, 0.3f, 0});
    DropBehavior* far = m->Drop(DropType::SmallGem, {3, 0, 0});
    const int xp = dynamic_cast<GemBehavior*>(near)->xp;
    Frames(3);
    EXPECT_TRUE(near->IsFlying()) << "looked at within three frames";
    EXPECT_FALSE(far->IsFlying());
    // A drop leaves the field list when its flight starts, not when it arrives, so just the far
    // gem is counted.
    EXPECT_EQ(m->DropsOnField(), 1);
    player.object->GetTransform().SetPosition({-1, 0, 0});  // the player moves: the drop follows its centre
    // Twelve frames are 0.2 s. The four that follow bring the flight past its 0.25 s, and the
    // experience is paid on arrival, not at take-off.
    Frames(12);
    EXPECT_TRUE(near->GetGameObject().ActiveSelf()) << "still flying after 0.2 s";
    EXPECT_FLOAT_EQ(experience->XP(), 0);
    Frames(4);
    EXPECT_FALSE(near->GetGameObject().ActiveSelf()) << "arrived after 0.25 s, back in its pool";
    EXPECT_FLOAT_EQ(experience->XP(), static_cast<float>(xp));
    EXPECT_EQ(CountOf(PlayingSounds(), "Gem"), 1);
    EXPECT_EQ(DropBehavior::ParticlePoolCount(), 2) << "one sparkle pool per kind dropped so far";

    // A copy reused from the pool is a fresh drop: no stale flight picks it up again.
    DropBehavior* reused = m->Drop(DropType::BigGem, {10, 10, 0});
    // The pool hands the same object out again, which is what makes leftover state from its first
    // life possible.
    EXPECT_EQ(reused, near);
    // Half a second is twice the length of a flight, so one carried over from the earlier pick-up
    // would have ended and paid a second time.
    Frames(30);
    EXPECT_TRUE(reused->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(experience->XP(), static_cast<float>(xp));
}

TEST_F(DropsTest, AMagnetPullsOnlyMagnetDropsTenPerFrame) {
    MakeExperience();
    DropManager* m = MakeManager();
    std::vector<DropBehavior*> gems;
    // Even numbers make 13 gems and odd ones 12 coins, in a row too far from the player to be
    // picked up without the magnet.
    for (int i = 0; i < 25; ++i) gems.push_back(m->Drop(i % 2 ? DropType::Coin : DropType::SmallGem, {5.0f + i * 0.1f, 5, 0}));
    std::vector<DropBehavior*> others = {m->Drop(DropType::Food, {-5, 5, 0}), m->Drop(DropType::Bomb, {-5, -5, 0}),
                                         m->Drop(DropType::Chest, {5, -5, 0})};
    DropBehavior* magnet = m->Drop(DropType::Magnet, {0.2f, 0, 0});
    // Wait for the magnet to be caught by the radius check and to arrive.
    int frames = 0;
    while (magnet->GetGameObject().ActiveSelf() && frames < 60) Frames(1), ++frames;
    // The wait above is capped at 60 frames, so a magnet that is never picked up fails here
    // instead of hanging the test.
    ASSERT_FALSE(magnet->GetGameObject().ActiveSelf());
    EXPECT_EQ(CountOf(PlayingSounds(), "Magnet"), 1);
    EXPECT_EQ(Flying(gems), 0) << "nothing flies in the frame of the pick-up";
    // The 25 pulled drops are off the list although none of them flies yet; the food, the bomb and
    // the chest remain.
    EXPECT_EQ(m->DropsOnField(), 3) << "the magnet drops left the field list at once";
    // Ten take off in each frame and the last five in the third. A flight lasts about 15 frames,
    // so the first batch is still in the air when the third starts.
    const int expected[] = {10, 20, 25};
    for (int n : expected) {
        Frames(1);
        EXPECT_EQ(Flying(gems), n);
    }
    Frames(30);
    EXPECT_EQ(Flying(gems), 0);
    for (DropBehavior* g : gems) EXPECT_FALSE(g->GetGameObject().ActiveSelf());
    for (DropBehavior* o : others) {
        EXPECT_TRUE(o->GetGameObject().ActiveSelf()) << "food, bombs and chests are not pulled";
        EXPECT_FALSE(o->IsFlying());
    }
    EXPECT_EQ(m->DropsOnField(), 3);
    // The 12 coins pay 1 each; the gems pay experience, not gold.
    EXPECT_EQ(coins.coins, 12);
}

// A full field makes room for each new drop: far gems and coins add their worth to other far ones and go
// back to their pools, so the pools stop growing, nothing is lost, and what drops near the player lies
// there to be picked up.
TEST_F(DropsTest, AFullFieldMergesFarGemsAndCoinsToMakeRoom) {
    ExperienceManager* experience = MakeExperience();
    DropManager* m = MakeManager();
    const int limit = DropManager::kMaxDropsOnField;
    int gemsDropped = 0, coinsDropped = 0;
    // Fills the field in rows of 100 starting at (40, 40), far from the player, with a coin in
    // every tenth place. The first two places therefore hold a coin and a gem, which serve as the
    // samples below.
    for (int i = 0; m->DropsOnField() < limit; ++i) {
        const bool coin = i % 10 == 0;
        m->Drop(coin ? DropType::Coin : DropType::SmallGem,
                {40.f + static_cast<float>(i % 100), 40.f + static_cast<float>(i / 100), 0});
        (coin ? coinsDropped : gemsDropped)++;
    }
    // Counts the copies the two pools have made, whether in use or waiting, so it rises only when
    // a pool has to create a new one.
    const auto copies = [&] { return m->GetPool(DropType::SmallGem)->Count() + m->GetPool(DropType::Coin)->Count(); };
    const int copiesWhenFull = copies();
    const auto* sampleGem = dynamic_cast<GemBehavior*>(m->DropList()[1].Get());
    const auto* sampleCoin = dynamic_cast<CoinDropBehavior*>(m->DropList()[0].Get());
    ASSERT_TRUE(sampleGem && sampleCoin);
    const int64_t small = sampleGem->xp, coin = sampleCoin->amount;
    std::vector<DropBehavior*> near;
    // Adds 570 gems and 30 coins close to the player but out of pick-up reach. No frame runs
    // meanwhile, so the room can come only from merging far drops.
    for (int i = 0; i < 600; ++i) {
        const bool isCoin = i % 20 == 0;
        near.push_back(m->Drop(isCoin ? DropType::Coin : DropType::SmallGem, {1.5f + 0.001f * i, 1.5f, 0}));
        (isCoin ? coinsDropped : gemsDropped)++;
    }
    EXPECT_EQ(m->DropsOnField(), limit) << "one far drop made room for each";
    EXPECT_LE(copies(), copiesWhenFull + 60) << "the pools stop growing";
    // The totals are summed by merge group, 1 for gems and 2 for coins. They must match what was
    // dropped, because a merge moves worth from one drop to another of its group.
    int64_t xp = 0, gold = 0, most = 0;
    for (const auto& ref : m->DropList()) {
        DropBehavior* d = ref.Get();
        // A merged-away drop must be off the list, not left there as an inactive or dead entry.
        ASSERT_TRUE(d && d->GetGameObject().ActiveSelf());
        (d->MergeGroup() == 1 ? xp : gold) += d->Worth();
        most = std::max(most, d->Worth());
    }
    EXPECT_EQ(xp, small * gemsDropped) << "no experience lost";
    EXPECT_EQ(gold, coin * coinsDropped) << "no gold lost";
    // Without spreading, one drop could swallow hundreds of others; the limit is eight times the
    // larger of the two plain worths.
    EXPECT_LE(most, 8 * std::max(small, coin)) << "merges spread over the field";
    for (DropBehavior* d : near) {
        EXPECT_TRUE(d->GetGameObject().ActiveSelf()) << "drops near the player stay where they fell";
        EXPECT_EQ(d->Worth(), d->MergeGroup() == 1 ? small : coin);
    }
    EXPECT_NE(m->Drop(DropType::Food, {41, 40, 0}), nullptr) << "every kind still drops";
    // Nothing is flying at this point, so the copies out of their pools are exactly those on the
    // field.
    EXPECT_EQ(m->CopiesOut(), m->DropsOnField());


    // A merged drop pays all it carries, and its next life starts plain.
    DropBehavior* merged = nullptr;
    // Looks for a coin that has taken in at least one other, which shows in a worth above the
    // plain amount.
    for (const auto& ref : m->DropList())
        if (DropBehavior* d = ref.Get(); d->MergeGroup() == 2 && d->Worth() > coin) merged = d;
    ASSERT_NE(merged, nullptr);
    const int64_t pays = merged->Worth();
    // Moved next to the player by hand, so the usual radius check picks it up; 30 frames cover
    // both the check and the flight.
    merged->GetTransform().SetPosition({0.1f, 0, 0});
    Frames(30);
    EXPECT_FALSE(merged->GetGameObject().ActiveSelf());
    EXPECT_EQ(coins.coins, pays);
    // Init() is what a copy goes through for its next life, and it must bring the worth back to
    // the plain amount.
    merged->Init(merged->GetDropData());
    EXPECT_EQ(merged->Worth(), coin);

    // A magnet sets everything flying: what drops meanwhile still finds the field full, so the pools do
    // not grow by the copies in flight.
    m->PickUpAllDrop();
    // Two frames start the first flights. The pulled drops are off the field list but not back in
    // their pools, so a limit based on the list alone would let the pools grow.
    Frames(2);
    for (int i = 0; i < 300; ++i) m->Drop(DropType::SmallGem, {1.5f + 0.001f * i, -1.5f, 0});
    EXPECT_LE(copies(), copiesWhenFull + 80) << "the copies in flight count against the limit";
    // Long enough for the batches to take off and land, so CopiesOut() and the field list must
    // agree again.
    Frames(600);
    EXPECT_EQ(m->CopiesOut(), m->DropsOnField()) << "every copy back in its pool is counted back";
    (void)experience;
}

TEST_F(DropsTest, CoinsCarryTheirFractionsOver) {
    DropManager* m = MakeManager();
    player.goldMultiplier = 1.5f;
    std::vector<int> logged;
    // The position argument of 0 makes rfind a starts-with test. The prefix is cut by its length
    // in bytes, since its characters take several bytes each.
    const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view text) {
        if (text.rfind("金币奖励:", 0) == 0) logged.push_back(std::stoi(std::string(text.substr(std::string("金币奖励:").size()))));
    });
    // Each coin is worth 1.5 here. The first pays 1 and keeps 0.5; the second has 0.5 + 1.5 = 2
    // and pays it all; the third is like the first.
    const float leftovers[] = {0.5f, 0, 0.5f};
    for (int i = 0; i < 3; ++i) {
        // Calling the pick-up directly skips the flight, so the three coins are paid one after
        // another without running frames.
        m->Drop(DropType::Coin, {0, 0, 0})->OnPickedUp();
        EXPECT_FLOAT_EQ(CoinDropBehavior::Leftover(), leftovers[i]);
    }
    // The sink refers to a local vector, so it has to be removed before that goes out of scope.
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(coins.added, (std::vector<int32_t>{1, 2, 1}));
    EXPECT_EQ(logged, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(CountOf(PlayingSounds(), "FDBtn"), 3);
}

TEST_F(DropsTest, FoodBombAndChestTakeEffectAndAreConsumed) {
    DropManager* m = MakeManager();
    player.damage = 3;
    auto* food = dynamic_cast<FoodDropBehavior*>(m->Drop(DropType::Food, {}));
    food->OnPickedUp();
    EXPECT_EQ(player.healed, std::vector<float>{food->hp}) << "the player adds the healing upgrade itself";
    m->Drop(DropType::Bomb, {})->OnPickedUp();
    // The bomb multiplies the player's damage at the moment of the pick-up: 100 * 3 is 300, dealt
    // as a single hit.
    EXPECT_EQ(enemies.hits, std::vector<float>{300}) << "100 x the player's damage";
    DropBehavior* box = m->Drop(DropType::Chest, {});
    box->OnPickedUp();
    EXPECT_EQ(chest.shown, 1);
    EXPECT_FALSE(box->GetGameObject().ActiveSelf());
    EXPECT_FALSE(food->GetGameObject().ActiveSelf());
    const auto sounds = PlayingSounds();
    EXPECT_EQ(CountOf(sounds, "Heal"), 1);
    EXPECT_EQ(CountOf(sounds, "Bomb"), 2) << "the bomb's and the chest's";

    // Without an ability manager a chest grants nothing, says so, and is still consumed.
    progression.chest = nullptr;
    // Counts messages at info level that mention the chest. The missing manager is a normal case
    // to report, not an error.
    int infos = 0;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        infos += level == engine::LogLevel::Info && text.find("Chest") != std::string_view::npos;
    });
    DropBehavior* lonely = m->Drop(DropType::Chest, {});
    lonely->OnPickedUp();
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(infos, 1);
    EXPECT_FALSE(lonely->GetGameObject().ActiveSelf());
}

TEST_F(DropsTest, ParticlePoolsGoWithTheDrops) {
    DropManager* m = MakeManager();
    m->Drop(DropType::SmallGem, {})->OnPickedUp();
    m->Drop(DropType::Coin, {})->OnPickedUp();
    // Picking up two kinds has made two particle pools; they belong to the class and not to this
    // manager.
    EXPECT_EQ(DropBehavior::ParticlePoolCount(), 2);
    Frames(40);
    // The magnet copy was never dropped and is still waiting in its pool. Destroying any one drop
    // is enough to clear the class-wide particle pools of all kinds.
    engine::Destroy(&m->GetPool(DropType::Magnet)->EntityAt(0)->GetGameObject());
    Frames(1);
    EXPECT_EQ(DropBehavior::ParticlePoolCount(), 0) << "no class-wide pool outlives a drop's teardown";
    // The manager and its other pools still work after the clearing, and the gem makes a particle
    // pool for its own kind alone.
    m->Drop(DropType::SmallGem, {})->OnPickedUp();
    EXPECT_EQ(DropBehavior::ParticlePoolCount(), 1) << "made again by the next drop that needs one";
}
