// Wave clips against a counting spawner: the three kinds' counts with the enemy cap, resume after a
// pause and starts part-way into a clip (no replay of the past), the pool estimates; camera clips.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/camera/CameraManager.h"
#include "game/timeline/CameraTrack.h"
#include "game/timeline/StageTimeline.h"
#include "game/timeline/ToolkitExtensions.h"
#include "game/timeline/WaveTrack.h"
#include "platform/core/CoreFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/timeline/PlayableDirector.h"

using namespace engine;
using namespace nf;

namespace {

// Places enemies up to a cap and remembers when; deaths are not simulated here.
class CountingSpawner : public IWaveSpawner {
public:
    // One record for each Spawn call, kept even when nothing was placed, so calls.size() counts
    // attempts while Total() counts enemies. asked and placed differ when the cap cuts a request.
    struct Call {
        double time;
        int asked, placed;
        EnemyType type;
        bool circular;
    };
    // Enemies that may be alive at once. The default leaves ample room: the cases that keep it
    // expect 60 enemies at most. A test may change it mid-run, as the next Spawn reads it afresh.
    int cap = 500;
    // Grows and never shrinks, since nothing dies here. A wave can therefore get more room solely
    // from a higher cap.
    int alive = 0;
    std::vector<Call> calls;
    // Clock for the recorded times; without it they are all 0. Assigning a fresh CountingSpawner
    // clears it, so tests that reset the spawner must set it again.
    const PlayableDirector* director = nullptr;

    // Returns how many enemies were really placed, which is how a wave learns that the cap cut its
    // request. The died callback is dropped, so a wave is never told of a death.
    int Spawn(EnemyType type, const WaveOverride&, bool circular, int amount, EnemyDiedCallback) override {
        // min trims the request to the room left, and max keeps the result from going negative if
        // the cap is lowered below alive. With a cap of 15, two requests for 10 place 10 and then
        // min(10, 15 - 10) = 5.
        const int placed = std::max(0, std::min(amount, cap - alive));
        alive += placed;
        calls.push_back({director ? director->GetTime() : 0, amount, placed, type, circular});
        return placed;
    }
    int Total() const {
        int n = 0;
        for (const Call& c : calls) n += c.placed;
        return n;
    }
};

// Builds a timeline with one wave track of bats holding one clip. data is the inside of the clip's
// JSON object, without its braces. A timelineDuration of 0 leaves the "duration" key out
// altogether.
std::string OneClip(const std::string& kind, const std::string& data, double duration, double start = 0,
                    double timelineDuration = 0) {
    // fmt turns doubled braces into single literal ones, while a lone {} is a slot to fill. New
    // JSON braces in this text must be doubled too.
    return fmt::format(R"({{ {} "tracks": [ {{ "kind": "WaveTrack", "data": {{"enemyType": "Bat"}}, "clips": [
        {{ "kind": "{}", "start": {}, "duration": {}, "data": {{ {} }} }} ] }} ] }})",
                       timelineDuration > 0 ? fmt::format(R"("duration": {},)", timelineDuration) : "", kind, start,
                       duration, data);
}

class WaveTrackTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The timeline kinds must be registered before a test parses JSON that names them.
        RegisterStageTimelineKinds();
        director = GameObject::Create("Timeline")->AddComponent<PlayableDirector>();
        spawner.director = director;
        // Registers the member's address. Tests reset the spawner by assigning to it in place, so
        // this pointer stays valid.
        IWaveSpawner::SetCurrent(&spawner);
    }
    void TearDown() override {
        // The spawner is a fixture member and dies with the test, so its global registration has
        // to go first.
        IWaveSpawner::ClearCurrent(&spawner);
        CoreTest::TearDown();
    }
    // Sets the time before Play, so playback begins at startAt instead of running through the
    // earlier part of the clip.
    void Load(const std::string& json, double startAt = 0) {
        director->SetAsset(TimelineAsset::Parse(json, "test.json"));
        director->SetTime(startAt);
        director->Play();
    }
    // 20 steps per second until the director has passed `until` (or stopped).
    void PlayUntil(double until) {
        while (director->State() == PlayState::Playing && director->GetTime() < until - 1e-9) director->Advance(0.05);
    }
    PlayableDirector* director = nullptr;
    CountingSpawner spawner;
};

TEST_F(WaveTrackTest, CountsOfTheThreeKindsWithTheEnemyCap) {
    struct Case {
        const char* name;
        const char* kind;
        const char* data;
        double duration;
        int cap;
        int expected;
    };
    const Case cases[] = {
        {"burst 3 x 4 on 30 s", "BurstWave", R"("enemiesCount": 4, "burstCount": 3)", 30, 500, 12},
        {"burst count 0 spawns nothing", "BurstWave", R"("enemiesCount": 4, "burstCount": 0)", 30, 500, 0},
        {"burst cut by the cap", "BurstWave", R"("enemiesCount": 10, "burstCount": 2)", 20, 15, 15},
        {"continuous 2/s on 10 s", "ContinuousWave", R"("continuousSpawnPerSecond": 2)", 10, 500, 20},
        {"continuous 0/s spawns nothing", "ContinuousWave", R"("continuousSpawnPerSecond": 0)", 10, 500, 0},
        {"continuous stops at the cap", "ContinuousWave", R"("continuousSpawnPerSecond": 2)", 10, 7, 7},
        {"maintain 5", "MaintainWave", R"("enemiesCount": 5)", 10, 500, 5},
        {"maintain 5 under a cap of 3", "MaintainWave", R"("enemiesCount": 5)", 10, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh spawner drops the previous case's enemies and calls; otherwise alive would eat
        // into the next cap and Total() would add up across cases.
        spawner = CountingSpawner{};
        spawner.director = director;
        spawner.cap = c.cap;
        // The timeline outlasts the clip by a second, so stopping at duration + 0.5 leaves the
        // clip while the director is still playing.
        Load(OneClip(c.kind, c.data, c.duration, 0, c.duration + 1));
        PlayUntil(c.duration + 0.5);
        EXPECT_EQ(spawner.Total(), c.expected);
        for (const auto& call : spawner.calls) EXPECT_EQ(call.type, EnemyType::Bat);
    }
}

TEST_F(WaveTrackTest, BurstsFireJustAfterTheirTimes) {
    Load(OneClip("BurstWave", R"("enemiesCount": 4, "burstCount": 3)", 30, 0, 31));
    PlayUntil(31);
    ASSERT_EQ(spawner.calls.size(), 3u);
    // Three bursts share the 30 s clip evenly, 30 / 3 = 10 s apart, with the first at the clip's
    // start.
    const double burstTimes[] = {0, 10, 20};
    for (int i = 0; i < 3; ++i) {
        // The first evaluated frame past the burst's time (frames are 0.05 s apart).
        EXPECT_GT(spawner.calls[static_cast<size_t>(i)].time, burstTimes[i]);
        // The 1e-6 absorbs the rounding that builds up from adding 0.05 hundreds of times.
        EXPECT_LE(spawner.calls[static_cast<size_t>(i)].time, burstTimes[i] + 0.05 + 1e-6);
        EXPECT_EQ(spawner.calls[static_cast<size_t>(i)].placed, 4);
    }
}

// At 2 per second the spawns are due every 0.5 s: 0, 0.5, ... 9.5, which makes 20 in 10 s. None is
// due at the clip's end.
TEST_F(WaveTrackTest, TheContinuousStreamSpawnsItsLastEnemyJustAfterNineAndAHalfSeconds) {
    Load(OneClip("ContinuousWave", R"("continuousSpawnPerSecond": 2)", 10, 0, 11));
    PlayUntil(11);
    // Fatal on purpose, because back() on an empty vector is undefined.
    ASSERT_FALSE(spawner.calls.empty());
    EXPECT_GT(spawner.calls.back().time, 9.5);
    EXPECT_LE(spawner.calls.back().time, 9.55 + 1e-6);
}

TEST_F(WaveTrackTest, ALongFrameCatchesUpTheStream) {
    Load(OneClip("ContinuousWave", R"("continuousSpawnPerSecond": 10)", 10, 0, 11));
    // This step reaches 0.05 s and releases the spawn due at 0; the long step must then deliver
    // the other three in one go.
    director->Advance(0.05);
    director->Advance(1.0 / 3.0);  // a capped long frame
    EXPECT_EQ(spawner.Total(), 4);  // t = 0.383: spawns due after 0, 0.1, 0.2, 0.3
}

TEST_F(WaveTrackTest, MaintainWaveCountsOnlyWhatTheCapLetThrough) {
    spawner.cap = 3;
    Load(OneClip("MaintainWave", R"("enemiesCount": 5)", 10, 0, 11));
    PlayUntil(1);
    EXPECT_EQ(spawner.Total(), 3);
    spawner.cap = 500;  // room again: the wave tops up to its count at once
    PlayUntil(2);
    EXPECT_EQ(spawner.Total(), 5);
    PlayUntil(5);
    EXPECT_EQ(spawner.Total(), 5);
}

TEST_F(WaveTrackTest, ResumingAfterAPauseDoesNotReplayTheClip) {
    struct Case {
        const char* kind;
        const char* data;
        int expected;
    };
    // The totals equal those of an uninterrupted run: 3 x 4 bursts, 30 s x 2 per second, and 5
    // maintained.
    const Case cases[] = {
        {"BurstWave", R"("enemiesCount": 4, "burstCount": 3)", 12},
        {"ContinuousWave", R"("continuousSpawnPerSecond": 2)", 60},
        {"MaintainWave", R"("enemiesCount": 5)", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        spawner = CountingSpawner{};
        spawner.director = director;
        Load(OneClip(c.kind, c.data, 30, 0, 31));
        // At 15 s the bursts at 0 and 10 s are past and the one at 20 s is ahead. A single replay
        // of the past would add 8 to the burst total.
        PlayUntil(15);
        for (int i = 0; i < 3; ++i) {  // a boss fight pauses and resumes the director, more than once
            director->Pause();
            director->Advance(1.0);  // paused: time stands
            director->Resume();
            director->Advance(0.05);
        }
        PlayUntil(31);
        EXPECT_EQ(spawner.Total(), c.expected);
    }
}

TEST_F(WaveTrackTest, StartingPartWayIntoAClipDoesNotSpawnThePast) {
    struct Case {
        const char* kind;
        const char* data;
        double startAt;
        int expected;
    };
    // The stream started at 25 s has spawns due at 25, 25.5, ... 29.5, which makes 10. A
    // maintained count has no past to skip, so it fills up in full wherever playback starts.
    const Case cases[] = {
        {"BurstWave", R"("enemiesCount": 4, "burstCount": 3)", 15, 4},          // only the burst at 20 s
        {"BurstWave", R"("enemiesCount": 4, "burstCount": 3)", 10, 8},          // a burst exactly at the start is ahead
        {"ContinuousWave", R"("continuousSpawnPerSecond": 2)", 25, 10},         // 25 .. 30 s
        {"MaintainWave", R"("enemiesCount": 5)", 20, 5},                        // its state now: 5 alive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} from {} s", c.kind, c.startAt));
        spawner = CountingSpawner{};
        spawner.director = director;
        Load(OneClip(c.kind, c.data, 30, 0, 31), c.startAt);
        PlayUntil(31);
        EXPECT_EQ(spawner.Total(), c.expected);
    }
}

TEST_F(WaveTrackTest, PoolEstimatesAndClipData) {
    auto timeline = TimelineAsset::Parse(R"({ "tracks": [ { "kind": "WaveTrack", "data": {"enemyType": "Slime"},
      "clips": [
        {"kind": "BurstWave", "start": 0, "duration": 10, "data": {"enemiesCount": 10, "circularSpawn": true}},
        {"kind": "ContinuousWave", "start": 10, "duration": 30, "data": {"continuousSpawnPerSecond": 2}},
        {"kind": "MaintainWave", "start": 40, "duration": 5,
         "data": {"enemiesCount": 5, "waveOverride": {"useHPOverride": true, "hpOverride": 7,
                  "disableOffscreenTeleport": true, "useDropOverride": true,
                  "dropOverride": [{"dropType": "Coin", "chance": 50}]}}} ] } ] })",
                                         "estimates.json");
    director->SetAsset(timeline);
    auto clips = ToolkitExtensions::GetClips<WaveTrack, WaveAsset>(director);
    ASSERT_EQ(clips.size(), 3u);
    auto assets = ToolkitExtensions::GetAssets<WaveTrack, WaveAsset>(director);
    EXPECT_EQ(assets[0]->EnemiesCountFor(clips[0]->duration), 12);  // 10 x 1.2
    EXPECT_EQ(assets[1]->EnemiesCountFor(clips[1]->duration), 30);  // 30 s x 2/s x 0.5
    // Without a clip's duration the continuous estimate is no usable number, so a pool size has to
    // come from EnemiesCountFor.
    EXPECT_EQ(assets[1]->EnemiesCount(), INT_MIN);                  // the asset's own length is infinite
    EXPECT_EQ(assets[2]->EnemiesCountFor(clips[2]->duration), 5);
    EXPECT_TRUE(assets[0]->circularSpawn);
    const WaveOverride& o = assets[2]->waveOverride;
    EXPECT_TRUE(o.useHPOverride);
    EXPECT_FLOAT_EQ(o.ApplyHPOverride(1), 7);
    EXPECT_TRUE(o.DisableOffscreenTeleport());
    ASSERT_EQ(o.dropOverride.size(), 1u);
    EXPECT_EQ(o.dropOverride[0].dropType, DropType::Coin);
    // A timeline without a camera track gives an empty list. The extra parentheses keep the comma
    // between the template arguments from splitting the macro's argument.
    EXPECT_TRUE((ToolkitExtensions::GetAssets<CameraTrack, CameraControl>(director).empty()));
}

TEST_F(WaveTrackTest, BadWaveDataIsRejectedWithItsPath) {
    struct Case {
        const char* data;
        const char* where;
    };
    // A value out of range, a misspelt key, and an override switched on without its value. The
    // misspelt key must be an error, or the clip would quietly run with a default burst count.
    const Case cases[] = {
        {R"("enemiesCount": -1)", "/tracks/0/clips/0/data/enemiesCount"},
        {R"("enemiesCount": 3, "burstCout": 2)", "burstCout"},
        {R"("waveOverride": {"useHPOverride": true})", "hpOverride"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        try {
            TimelineAsset::Parse(OneClip("BurstWave", c.data, 10), "bad.json");
            // Reached when Parse accepts the bad data; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        }
    }
    // The same error type covers data on the track itself, here an unknown enemy type.
    EXPECT_THROW(TimelineAsset::Parse(R"({"tracks": [{"kind": "WaveTrack", "data": {"enemyType": "Dragon"}}]})", "t"),
                 DataError);
}

TEST_F(WaveTrackTest, CameraClipsEaseTheViewSizeAndKeepTheTarget) {
    // Created inactive, so the camera has its size of 5 and its manager before the object is
    // activated.
    GameObject* cam = GameObject::Create("Main Camera", nullptr, false);
    cam->AddComponent<Camera>()->SetOrthographicSize(5.f);
    cam->AddComponent<CameraManager>();
    cam->SetActive(true);
    // Linear from 5 to 7 over 10 s is 0.2 per second: 6.0 at 5 s and 6.5 at 7.5 s.
    Load(R"({ "duration": 30, "tracks": [ { "kind": "CameraTrack", "clips": [
        { "kind": "CameraControl", "start": 0, "duration": 10, "data": {"targetCameraSize": 7, "easingType": "Linear"} } ] } ] })");
    PlayUntil(5);
    EXPECT_NEAR(cam->GetComponent<Camera>()->GetOrthographicSize(), 6.0f, 1e-4);
    // Taking the current size 6 as a new start would give 6 + 1 x 0.75 = 6.75 at 7.5 s instead of
    // 6.5.
    director->Pause();  // re-entering keeps the start size: the ease goes on from where it was
    director->Resume();
    PlayUntil(7.5);
    EXPECT_NEAR(cam->GetComponent<Camera>()->GetOrthographicSize(), 6.5f, 1e-4);
    // Two seconds past the clip's end the view keeps the target size and does not fall back to 5.
    PlayUntil(12);
    EXPECT_FLOAT_EQ(cam->GetComponent<Camera>()->GetOrthographicSize(), 7.0f);
}

}  // namespace
