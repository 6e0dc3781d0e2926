// The authored stages and enemies: the ten enemy types build from their art, animation, tuning and
// drop table; the four stages cover the four field kinds with complete timelines and texts in both
// languages; and the scripted waves grow - every minute of a stage spawns more enemies and more enemy
// hit points than the minute before, and every stage more than the stage before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../platform/render/RenderFixture.h"
#include "content/templates/EnemyTemplates.h"
#include "content/templates/FieldTemplates.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/EnemyData.h"
#include "game/field/StageFieldData.h"
#include "game/flow/StagesDatabase.h"
#include "game/timeline/BossTrack.h"
#include "game/timeline/CameraTrack.h"
#include "game/timeline/StageTimeline.h"
#include "game/timeline/WaveTrack.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/timeline/PlayableDirector.h"

using namespace engine;
using namespace nf;

namespace {

// The enemies that come in waves (the void's shades are its own).
const EnemyType kWaveTypes[] = {EnemyType::Pumpkin,   EnemyType::Bat,        EnemyType::Slime,
                                EnemyType::Vampire,   EnemyType::Plant,      EnemyType::Jellyfish,
                                EnemyType::Bug,       EnemyType::Wasp,       EnemyType::Eye,
                                EnemyType::FireSlime, EnemyType::Hand,       EnemyType::PurpleJellyfish,
                                EnemyType::StagBeetle, EnemyType::ShadeJellyfish, EnemyType::ShadeBat,
                                EnemyType::ShadeVampire};

// Template hit points by type, straight from the tuning in enemies.json.
std::map<EnemyType, float> TemplateHP() {
    std::map<EnemyType, float> hp;
    DataFile file = DataFile::Load(EnemiesDatabase::DefaultPath());
    DataNode list = file.Root()["enemies"];
    // Keyed by the parsed type, so a type listed twice keeps the hit points of its last entry.
    for (size_t i = 0; i < list.Size(); ++i) hp[ReadEnemyType(list[i]["type"])] = list[i]["tuning"]["hp"].Float();
    return hp;
}

// Places every enemy it is asked for (no cap, no deaths: a maintain wave fills once) and books each
// one's hit points under the minute of stage time it spawned in.
class ScheduleSpawner : public IWaveSpawner {
public:
    // The director is held by reference because Spawn reads its clock, so it has to outlive the
    // spawner.
    ScheduleSpawner(const PlayableDirector& director, std::map<EnemyType, float> hp, float stageHP)
        : director(director), hp(std::move(hp)), stageHP(stageHP) {}
    // Returning the full amount tells the wave that its whole request was placed. The callback is
    // dropped, so no wave hears of a death and sends replacements, and the tally holds the
    // scripted schedule alone.
    int Spawn(EnemyType type, const WaveOverride& o, bool, int amount, EnemyDiedCallback) override {
        // Truncation gives a zero-based minute: 59.9 s falls in 0, 60 s in 1 and 125 s in 2.
        const auto minute = static_cast<size_t>(director.GetTime() / 60.0);
        // Both vectors grow together, so one index is valid in both. A minute skipped without
        // spawns is filled with zero and later fails the growth check.
        if (count.size() <= minute) {
            count.resize(minute + 1);
            hitPoints.resize(minute + 1);
        }
        count[minute] += amount;
        // The stage multiplier goes in before the override: a template of 10 hp in a stage of 2
        // hands 20 to ApplyHPOverride, and 3 enemies that come out at 20 add 60. A type absent
        // from the map makes at() throw instead of counting as zero.
        hitPoints[minute] += amount * o.ApplyHPOverride(hp.at(type) * stageHP);
        return amount;
    }
    const PlayableDirector& director;
    std::map<EnemyType, float> hp;
    float stageHP;
    std::vector<int> count;
    std::vector<double> hitPoints;
};

class StageContentTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // At least one built page is needed, because the icon checks look their sprites up in the
        // atlas.
        ASSERT_GE(Atlas::LoadBuiltPages(), 1);
        RegisterStageTimelineKinds();
        stages = StagesDatabase::Load(StagesDatabase::DefaultPath());
        ASSERT_NE(stages, nullptr);
    }
    std::shared_ptr<StagesDatabase> stages;
};

}  // namespace

TEST_F(StageContentTest, EveryWaveEnemyBuildsFromItsArtTuningAndDrops) {
    ASSERT_TRUE(RegisterEnemyTemplates());
    std::shared_ptr<EnemiesDatabase> db = Resources::Load<EnemiesDatabase>(EnemiesDatabase::kResourcePath);
    ASSERT_NE(db, nullptr);
    const int warnings = Log::WarningCount(), errors = Log::ErrorCount();
    for (EnemyType type : kWaveTypes) {
        SCOPED_TRACE(std::string(EnemyTypeName(type)));
        const EnemyData* data = db->GetEnemyData(type);
        ASSERT_NE(data, nullptr);
        ASSERT_NE(data->Prefab(), nullptr);
        EXPECT_NE(Atlas::TryFind(data->Icon()), nullptr) << data->Icon();

        // The drop table leaves a gem every time or nearly, and nothing is certain but the gem.
        bool gem = false;
        for (const EnemyDropData& drop : data->EnemyDrop()) {
            const bool isGem = static_cast<int32_t>(drop.GetDropType()) <= static_cast<int32_t>(DropType::LargeGem);
            if (isGem && drop.Chance() >= 75) gem = true;
            if (!isGem) {
                EXPECT_LT(drop.Chance(), 10) << DropTypeName(drop.GetDropType());
            }
        }
        EXPECT_TRUE(gem);

        GameObject* copy = Instantiate(*data->Prefab(), glm::vec3(0, 0, 0));
        ASSERT_NE(copy, nullptr);
        auto* enemy = copy->GetComponent<EnemyBehavior>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_GT(enemy->hp, 0);
        EXPECT_GT(enemy->speed, 0);
        ASSERT_NE(enemy->spriteRenderer, nullptr);
        EXPECT_NE(enemy->spriteRenderer->GetSprite(), nullptr);
        EXPECT_NE(enemy->dissolveSettings, nullptr);
        const std::string name(EnemyTypeName(type));
        EXPECT_NE(Resources::Load<AnimatorController>("Anim/enemies/" + name), nullptr);
        Destroy(copy);
    }
    EXPECT_EQ(Log::WarningCount(), warnings);
    EXPECT_EQ(Log::ErrorCount(), errors);
}

TEST_F(StageContentTest, EightStagesTwoForEachFieldKindWithCompleteTimelines) {
    ASSERT_EQ(stages->StagesCount(), 8);
    ASSERT_TRUE(RegisterFieldTemplates());
    std::shared_ptr<StageFieldsDatabase> fields = StageFieldsDatabase::Default();
    ASSERT_NE(fields, nullptr);
    std::map<StageType, int> kinds;
    std::set<std::string> grounds;
    std::set<EnemyType> typesBefore;
    std::shared_ptr<EnemiesDatabase> enemies = EnemiesDatabase::Load(EnemiesDatabase::DefaultPath());
    for (int i = 0; i < stages->StagesCount(); ++i) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        const StageData& s = *stages->GetStage(i);
        ++kinds[s.StageType()];
        EXPECT_TRUE(grounds.insert(s.StageFieldDataName()).second) << "every stage has a field of its own";
        if (!s.Music().empty()) {
            // "Sounds/<Name>" is the clip the synthesiser renders from assets/sounds/<Name>.json
            EXPECT_TRUE(std::filesystem::exists(Paths::BuildAsset("sounds/" + s.Music().substr(7) + ".wav"))) << s.Music();
        }
        EXPECT_FALSE(s.DisplayName().empty());
        EXPECT_FALSE(s.DisplayNameCh().empty());
        EXPECT_NE(s.DisplayName(), s.DisplayNameCh());
        EXPECT_NE(Atlas::TryFind(s.Icon()), nullptr) << s.Icon();
        EXPECT_NE(fields->Find(s.StageFieldDataName()), nullptr) << s.StageFieldDataName();

        const TimelineAsset& t = *s.Timeline();
        EXPECT_GE(t.Duration(), 300);
        EXPECT_LE(t.Duration(), 600);
        EXPECT_FALSE((t.FindClips<WaveTrack, BurstWave>().empty()));
        EXPECT_FALSE((t.FindClips<WaveTrack, ContinuousWave>().empty()));
        EXPECT_FALSE((t.FindClips<WaveTrack, MaintainWave>().empty()));
        EXPECT_FALSE((t.FindClips<CameraTrack, CameraControl>().empty()));
        EXPECT_FALSE((t.FindClips<BossTrack, Boss>().empty()));
        bool circular = false, hp = false, damage = false, speed = false, drops = false, teleport = false;
        for (const TimelineClip* clip : t.FindClips<WaveTrack, WaveAsset>()) {
            const auto& wave = static_cast<const WaveAsset&>(*clip->asset);
            const WaveOverride& o = wave.waveOverride;
            circular |= wave.circularSpawn;
            hp |= o.useHPOverride;
            damage |= o.useDamageOverride;
            speed |= o.useSpeedOverride;
            drops |= o.useDropOverride;
            teleport |= o.disableOffscreenTeleport;
            EXPECT_LE(clip->start + clip->duration, t.Duration() + 1e-9);
        }
        EXPECT_TRUE(circular);
        EXPECT_TRUE(hp);
        EXPECT_TRUE(damage || speed);
        EXPECT_TRUE(drops || teleport);
        std::set<EnemyType> types;
        for (const auto& track : t.Tracks()) {
            if (const auto* wave = dynamic_cast<const WaveTrack*>(track.get())) {
                EXPECT_NE(enemies->GetEnemyData(wave->enemyType), nullptr) << EnemyTypeName(wave->enemyType);
                types.insert(wave->enemyType);
            }
        }
        // each stage brings at least two kinds of enemy the stage before it does not have
        if (i > 0) {
            int fresh = 0;
            for (EnemyType e : types) fresh += typesBefore.count(e) ? 0 : 1;
            EXPECT_GE(fresh, 2);
        }
        typesBefore = types;
        if (i > 0) {
            const StageData& before = *stages->GetStage(i - 1);
            EXPECT_GT(s.enemyHP, before.enemyHP);
            EXPECT_GT(s.enemyDamage, before.enemyDamage);
        }
    }
    EXPECT_EQ(kinds, (std::map<StageType, int>{{StageType::Endless, 2}, {StageType::VerticalEndless, 2},
                                               {StageType::HorizontalEndless, 2}, {StageType::Rect, 2}}));
    StageFieldsDatabase::ResetDefault();
}

// Every minute of a stage scripts more enemies and more hit points than the one before, and waves run to
// the stage's end (five to eight minutes of them). Later stages are harder through their multipliers
// (checked above), their enemies, their fields and their length: the balance simulator measures that.
TEST_F(StageContentTest, ScriptedWavesGrowEveryMinuteAndRunToTheEnd) {
    const std::map<EnemyType, float> hp = TemplateHP();
    for (int i = 0; i < stages->StagesCount(); ++i) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        const StageData& s = *stages->GetStage(i);
        auto* director = GameObject::Create("Timeline")->AddComponent<PlayableDirector>();
        ScheduleSpawner spawner(*director, hp, s.enemyHP);
        IWaveSpawner::SetCurrent(&spawner);
        director->SetAsset(s.Timeline());
        director->Play();
        while (director->State() == PlayState::Playing) director->Advance(1.0 / 60.0);
        IWaveSpawner::ClearCurrent(&spawner);

        ASSERT_EQ(spawner.count.size(), static_cast<size_t>(std::ceil(s.Timeline()->Duration() / 60 - 1e-9)));
        for (size_t m = 1; m < spawner.count.size(); ++m) {
            SCOPED_TRACE("minute " + std::to_string(m + 1));
            EXPECT_GT(spawner.count[m], spawner.count[m - 1]);
            EXPECT_GT(spawner.hitPoints[m], spawner.hitPoints[m - 1]);
        }
        int count = 0;
        double hitPoints = 0;
        for (size_t m = 0; m < spawner.count.size(); ++m) {
            count += spawner.count[m];
            hitPoints += spawner.hitPoints[m];
        }
        // The schedule, for balancing: visible with --gtest_output=xml.
        std::string counts, points;
        for (size_t m = 0; m < spawner.count.size(); ++m) {
            counts += (m ? "," : "") + std::to_string(spawner.count[m]);
            points += (m ? "," : "") + std::to_string(static_cast<long>(std::lround(spawner.hitPoints[m])));
        }
        RecordProperty("stage" + std::to_string(i + 1) + "_spawned_per_min", counts);
        RecordProperty("stage" + std::to_string(i + 1) + "_hp_per_min", points);
        EXPECT_GT(count, 0);
        EXPECT_GT(hitPoints, 0);
        double lastWaveEnd = 0;
        for (const TimelineClip* clip : s.Timeline()->FindClips<WaveTrack, WaveAsset>())
            lastWaveEnd = std::max(lastWaveEnd, clip->start + clip->duration);
        EXPECT_GE(lastWaveEnd, s.Timeline()->Duration() - 1e-9);
        Destroy(&director->GetGameObject());
    }
}

// Every enemy with a record meets the player somewhere: in some stage's waves, or summoned by the boss
// whose attack brings it (the void's shades).
TEST_F(StageContentTest, EveryEnemyWithARecordIsSpawnedBySomeStageOrBoss) {
    std::shared_ptr<EnemiesDatabase> enemies = EnemiesDatabase::Load(EnemiesDatabase::DefaultPath());
    std::set<EnemyType> spawned{EnemyType::Shade};
    for (int i = 0; i < stages->StagesCount(); ++i)
        for (const auto& track : stages->GetStage(i)->Timeline()->Tracks())
            if (const auto* wave = dynamic_cast<const WaveTrack*>(track.get())) spawned.insert(wave->enemyType);
    for (int i = 0; i < enemies->EnemiesCount(); ++i) {
        const EnemyType type = enemies->GetEnemyData(i)->Type();
        EXPECT_TRUE(spawned.count(type)) << EnemyTypeName(type) << " is never spawned";
    }
}
