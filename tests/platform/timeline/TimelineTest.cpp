/*
 * Parses a small JSON timeline into an asset, plays it through a director and checks which clips
 * are entered and left, and at what local time. The test clips create behaviours that write their
 * play and pause calls into one shared log, which the tests compare as a whole list. The track and
 * clip kinds have to be registered before any text is parsed, and the log has to be emptied before
 * each test. Most tests step the director by hand; the last one lets engine frames drive it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/CoreFixture.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/Timeline.h"

using namespace engine;

namespace {

// One list for the whole test program, so entries outlive a test unless SetUp clears them.
std::vector<std::string>& Calls() {
    static std::vector<std::string> c;
    return c;
}

// Logs entering and leaving a clip, with the local time in two decimals. Processed frames are only
// counted, so the log stays short enough to compare exactly.
class NoteBehaviour : public ClipBehaviour {
public:
    explicit NoteBehaviour(std::string n) : name(std::move(n)) {}
    void OnBehaviourPlay(const ClipFrameInfo& i) override { Calls().push_back(fmt::format("{}:play@{:.2f}", name, i.time)); }
    void OnBehaviourPause(const ClipFrameInfo&) override { Calls().push_back(name + ":pause"); }
    void ProcessFrame(const ClipFrameInfo& i) override {
        ++frames;
        lastTime = i.time;
        lastDuration = i.duration;
    }
    std::string name;
    int frames = 0;
    // No clip time or duration is negative, so -1 means that no frame has been processed.
    double lastTime = -1, lastDuration = -1;
};

class NoteClip : public ClipAsset {
public:
    void Load(const DataNode& d) override { label = d.Get("label", "?"); }
    // Joins track name and label, so the clip "first" on track "a" logs as "a.first".
    std::unique_ptr<ClipBehaviour> CreateBehaviour(const TimelineClip&, TrackAsset& track) override {
        return std::make_unique<NoteBehaviour>(track.Name() + "." + label);
    }
    std::string label;
    int stamped = 0;
};

// Gives no default duration of its own, so a clip without "duration" falls back to the 5 s checked
// below.
class EndlessClip : public ClipAsset {
public:
    std::unique_ptr<ClipBehaviour> CreateBehaviour(const TimelineClip&, TrackAsset&) override {
        return std::make_unique<NoteBehaviour>("endless");
    }
};

class FixedClip : public EndlessClip {
public:
    double DefaultDuration() const override { return 8; }
};

class StampTrack : public TrackAsset {
public:
    void Load(const DataNode& d) override { stamp = d["stamp"].Int(); }
    // Copies the track's stamp into its clips, which shows that the hook ran after the track's own
    // data was loaded. Clips of other kinds are left alone.
    void OnBuildClip(ClipAsset& a) override {
        if (auto* n = dynamic_cast<NoteClip*>(&a)) n->stamped = stamp;
    }
    int stamp = 0;
};

class OtherTrack : public TrackAsset {};

// These strings are what "kind" in the JSON is matched against; an unregistered one makes parsing
// fail.
void RegisterKinds() {
    TimelineRegistry::RegisterTrack<StampTrack>("StampTrack");
    TimelineRegistry::RegisterTrack<OtherTrack>("OtherTrack");
    TimelineRegistry::RegisterClip<NoteClip>("Note");
    TimelineRegistry::RegisterClip<EndlessClip>("Endless");
    TimelineRegistry::RegisterClip<FixedClip>("Fixed");
}

// On track a, first covers 0 to 1 and second 2 to 4; on track b, third covers 1.5 to 2.5 and the
// endless clip starts at 4. Second and third overlap from 2 to 2.5, which the saved-time test
// uses.
constexpr const char* kTimeline = R"({
  "tracks": [
    {"kind": "StampTrack", "name": "a", "data": {"stamp": 7}, "clips": [
      {"kind": "Note", "start": 0, "duration": 1, "data": {"label": "first"}},
      {"kind": "Note", "start": 2, "duration": 2, "data": {"label": "second"}}]},
    {"kind": "OtherTrack", "name": "b", "clips": [
      {"kind": "Note", "start": 1.5, "duration": 1, "data": {"label": "third"}},
      {"kind": "Endless", "start": 4}]}
  ]})";

class TimelineTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Must come before Parse, which looks the kinds up by name.
        RegisterKinds();
        Calls().clear();
        asset = TimelineAsset::Parse(kTimeline, "stage.json");
        director = GameObject::Create("director")->AddComponent<PlayableDirector>();
        director->SetAsset(asset);
    }
    // Frames of 0.1 s of game time.
    void Advance(int frames) {
        for (int i = 0; i < frames; ++i) director->Advance(0.1);
    }
    std::shared_ptr<TimelineAsset> asset;
    PlayableDirector* director = nullptr;
};

}  // namespace

TEST_F(TimelineTest, LoadsTracksClipsAndDefaults) {
    ASSERT_EQ(asset->Tracks().size(), 2u);
    EXPECT_DOUBLE_EQ(asset->Duration(), 9.0);  // the endless clip gets 5 s: 4 + 5
    const auto& endless = asset->Tracks()[1]->Clips()[1];
    EXPECT_DOUBLE_EQ(endless.duration, 5.0);
    // This track has no name and the clip no duration, so the 8 s can only come from the clip
    // asset.
    auto fixed = TimelineAsset::Parse(R"({"tracks":[{"kind":"OtherTrack","clips":[{"kind":"Fixed","start":1}]}]})", "f.json");
    EXPECT_DOUBLE_EQ(fixed->Tracks()[0]->Clips()[0].duration, 8.0);
    // Queries by track kind and asset kind, in output order then clip order.
    auto notes = asset->FindClips<TrackAsset, NoteClip>();
    ASSERT_EQ(notes.size(), 3u);
    // Track a gives two notes first, so index 2 is the one on track b.
    EXPECT_DOUBLE_EQ(notes[2]->start, 1.5);
    EXPECT_EQ((asset->FindClips<StampTrack, NoteClip>().size()), 2u);
    EXPECT_TRUE((asset->FindClips<StampTrack, EndlessClip>().empty()));
}

TEST_F(TimelineTest, BadFilesAreRejectedWithTheirPath) {
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {R"({"tracks":[{"kind":"Nope"}]})", "t.json: /tracks/0/kind: unknown track kind \"Nope\""},
        {R"({"tracks":[{"kind":"OtherTrack","clips":[{"kind":"Note"}]}]})", "t.json: /tracks/0/clips/0: missing member \"start\""},
        {R"({"tracks":[{"kind":"OtherTrack","clips":[{"kind":"Note","start":-1}]}]})", "t.json: /tracks/0/clips/0/start: expected a number in 0..36000, found -1"},
        {R"({"tracks":[{"kind":"OtherTrack","clips":[{"kind":"Note","start":1e30}]}]})", "t.json: /tracks/0/clips/0/start: expected a number in 0..36000, found 1e+30"},
        {R"({"tracks":[{"kind":"OtherTrack","clips":[{"kind":"Note","start":0,"duration":1e30}]}]})", "t.json: /tracks/0/clips/0/duration: expected a number greater than 0 and at most 36000, found 1e+30"},
        {R"({"tracks":[{"kind":"StampTrack","data":{"stamp":"x"}}]})", "t.json: /tracks/0/data/stamp: expected an integer, found a string"},
        {R"({"tracks":[], "lenght": 3})", "t.json: /lenght: unknown member"},
    };
    for (const Case& c : cases) {
        // Stays empty if nothing is thrown, and then the prefix check below fails as it should.
        std::string message;
        try {
            TimelineAsset::Parse(c.text, "t.json");
        } catch (const DataError& e) {
            message = e.what();
        }
        // Only the start of the message is compared, so further text may follow it.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
}

TEST_F(TimelineTest, ClipsEnterWithLocalTimeAndTheGraphIsBuiltOnce) {
    director->Play();
    Advance(1);
    // Time moves before clips are entered, so the first step logs 0.10 and not 0.00.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.first:play@0.10"}));
    auto* first = static_cast<NoteBehaviour*>(director->GetBehaviour(asset->Tracks()[0]->Clips()[0]));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<NoteClip*>(asset->Tracks()[0]->Clips()[0].asset.get())->stamped, 7);
    Advance(15);  // t = 1.6
    // Third is entered on the step that reaches 1.5, hence local time 0.00; the step to 1.6 is
    // already inside it and logs nothing.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.first:play@0.10", "a.first:pause", "b.third:play@0.00"}));
    // The steps from 0.1 to 0.9 are surely inside the clip. The tenth may land just below 1.0
    // through rounding, so the count is a lower bound.
    EXPECT_GE(first->frames, 9);
    EXPECT_LT(first->lastTime, 1.0);
    EXPECT_DOUBLE_EQ(first->lastDuration, 1.0);
}

TEST_F(TimelineTest, ResumeReentersClipsUnderThePlayheadAndPauseNeverStops) {
    int stops = 0;
    director->stopped.Subscribe([&](PlayableDirector&) { ++stops; });
    director->Play();
    Advance(5);
    director->Pause();
    Advance(10);  // paused: time stands
    EXPECT_NEAR(director->GetTime(), 0.5, 1e-9);
    director->Resume();
    Advance(1);
    // Resuming logs a new play at 0.60: the 0.5 s held through the pause plus one step.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.first:play@0.10", "a.first:pause", "a.first:play@0.60"}));
    EXPECT_EQ(stops, 0);
    // 20 s runs far past the 9 s end, yet the stop is reported once and not on each later step.
    Advance(200);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(director->State(), PlayState::Stopped);
}

TEST_F(TimelineTest, StartingAtASavedTimeEntersOnlyTheClipsContainingIt) {
    director->SetTime(2.4);
    director->Play();
    // A step of zero enters the clips without moving time, so the local times are exact: 2.4 - 2 =
    // 0.40 and 2.4 - 1.5 = 0.90.
    director->Advance(0.0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.second:play@0.40", "b.third:play@0.90"}));
    // A clip's end is outside it: at 2.5 the third clip has finished.
    director->Stop();
    // Cleared after Stop, so whatever stopping logs is not compared.
    Calls().clear();
    director->SetTime(2.5);
    director->Play();
    director->Advance(0.0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.second:play@0.50"}));
}

TEST_F(TimelineTest, TheEngineAdvancesDirectorsInGameTimeOnly) {
    director->Play();
    Frames(30);
    EXPECT_NEAR(director->GetTime(), 0.5, 1e-4);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(director->GetTime(), 0.5, 1e-4);
    // Game time runs again before the object is deactivated, so the last check depends on the
    // inactive object alone.
    Time::SetTimeScale(1);
    director->GetGameObject().SetActive(false);
    Frames(30);
    EXPECT_NEAR(director->GetTime(), 0.5, 1e-4);
}
