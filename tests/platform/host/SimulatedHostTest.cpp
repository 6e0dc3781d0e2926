// The simulated host as a transport: it answers through the protocol table it is given, after its
// delay and in order, and runs the overlays' endings the table asked for.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/CoreFixture.h"
#include "platform/host/HostBridge.h"
#include "platform/host/SimulatedHost.h"

namespace {

using engine::HostBridge;
using engine::SimulatedHost;
using Kind = engine::ISimulatedHostPresenter::Kind;

// Connects a freshly reset bridge to a list of "method:payload" lines, so a test can compare
// everything the game side heard, in order.
class SimulatedHostTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        HostBridge::Reset();
        HostBridge::Install();
        HostBridge::SetReceiver(
            [this](const std::string& m, const std::string& p) { heard.push_back(m + ":" + p); });
    }
    void TearDown() override {
        // The receiver points into this fixture, so the bridge is taken down before the fixture
        // goes.
        HostBridge::Uninstall();
        HostBridge::Reset();
        CoreTest::TearDown();
    }
    std::vector<std::string> heard;
};

// Writes shows and hides into one list so that their order can be compared. Updates are only
// counted, since they come with the passing of time.
class RecordingPresenter final : public engine::ISimulatedHostPresenter {
public:
    void ShowOverlay(Kind k, std::string_view label, float seconds) override {
        calls.push_back("show " + std::string(label) + " " + std::to_string(static_cast<int>(seconds)) +
                        (k == Kind::Video ? " video" : " interstitial"));
    }
    void UpdateOverlay(float) override { ++updates; }
    void HideOverlay() override { calls.push_back("hide"); }
    std::vector<std::string> calls;
    int updates = 0;
};

TEST_F(SimulatedHostTest, AnswersThroughTheTableItIsGivenAfterItsDelay) {
    int echoes = 0;
    // Maps a method name to the handler that answers it. A null handler marks a method that is
    // known but gives no answer.
    engine::SimulatedHostProtocol table = {
        {"ping", [](SimulatedHost& h, std::string_view p) { h.Answer("pong", std::string(p) + "!"); }},
        {"twice",
         [&](SimulatedHost& h, std::string_view) {
             ++echoes;
             h.Answer("first", "1");
             h.Answer("second", "2");
         }},
        {"silent", nullptr},
    };
    SimulatedHost host(std::move(table), 0.1f);
    host.Install();
    ASSERT_EQ(HostBridge::GetTransport(), &host);
    EXPECT_EQ(SimulatedHost::Current(), &host);

    HostBridge::Send("ping", "a");
    HostBridge::Send("unknown", "x");  // recorded and logged, never answered
    HostBridge::Send("silent", "");
    HostBridge::Send("twice", "");
    // Handlers run inside Send: the calls are recorded and echoes is already 1 before any time has
    // passed. Only the answers wait.
    EXPECT_EQ(host.Received(), (std::vector<std::string>{"ping(a)", "unknown(x)", "silent()", "twice()"}));
    EXPECT_EQ(echoes, 1);

    host.Advance(0.05f);
    HostBridge::DispatchQueued();
    EXPECT_TRUE(heard.empty()) << "answers wait for the delay";
    // The two steps of 0.05 add up to the delay of 0.1. Advance hands the due answers to the
    // bridge, and DispatchQueued then passes them to the receiver, so both calls are needed.
    host.Advance(0.05f);
    HostBridge::DispatchQueued();
    EXPECT_EQ(heard, (std::vector<std::string>{"pong:a!", "first:1", "second:2"}));

    // The host is a local object, so it must stop being the transport before it is destroyed.
    host.Uninstall();
    EXPECT_EQ(HostBridge::GetTransport(), nullptr);
    EXPECT_EQ(SimulatedHost::Current(), nullptr);
}

TEST_F(SimulatedHostTest, OverlaysEndWatchedOrClosedAndANewOneReplacesTheOld) {
    std::vector<std::string> endings;
    engine::SimulatedHostProtocol table = {
        {"show",
         [&](SimulatedHost& h, std::string_view p) {
             // The name is copied into the ending because p is only a view, and the ending runs
             // long after this handler has returned.
             h.ShowOverlay(Kind::Video, "clip", 2.0f, [&endings, name = std::string(p)](bool watched) {
                 endings.push_back(name + (watched ? " watched" : " closed"));
             });
         }},
        {"flash",
         [](SimulatedHost& h, std::string_view) {
             h.ShowOverlay(Kind::Interstitial, "flash", 1.0f, nullptr);
         }},
    };
    SimulatedHost host(std::move(table), 0);
    RecordingPresenter presenter;
    // This test calls the host directly and never installs it, so the bridge plays no part.
    host.SetPresenter(&presenter);

    host.Send("show", "a");
    EXPECT_TRUE(host.OverlayShown());
    host.Advance(1.5f);
    EXPECT_FLOAT_EQ(host.OverlaySecondsLeft(), 0.5f);
    EXPECT_EQ(presenter.updates, 1);
    // Uses up the last half second, so the overlay ends by itself and counts as watched. Ending it
    // early through CloseOverlay counts as closed.
    host.Advance(0.5f);
    EXPECT_FALSE(host.OverlayShown());

    host.Send("show", "b");
    host.CloseOverlay();
    host.CloseOverlay();  // nothing shown: nothing more ends

    host.Send("show", "c");
    host.Send("flash", "");  // replaces c, whose ending never runs
    // Runs out the one second of flash. It was shown with a null ending, so its end must do no
    // more than hide it.
    host.Advance(1.0f);
    EXPECT_FALSE(host.OverlayShown());

    EXPECT_EQ(endings, (std::vector<std::string>{"a watched", "b closed"}));
    // Each show is followed by exactly one hide, also where flash replaces c: the old overlay is
    // hidden before the new one appears.
    EXPECT_EQ(presenter.calls,
              (std::vector<std::string>{"show clip 2 video", "hide", "show clip 2 video", "hide",
                                        "show clip 2 video", "hide", "show flash 1 interstitial", "hide"}));
}

}  // namespace
