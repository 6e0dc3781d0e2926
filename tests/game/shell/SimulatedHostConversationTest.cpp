// A scripted conversation between the shell and the simulated desktop host.
#include <fstream>

#include "game/shell/AdShow.h"
#include "game/shell/ClientIdeSystem.h"
#include "game/shell/ShellFixture.h"
#include "game/shell/ShellHost.h"

using namespace nf;
using shelltest::ShellTest;

namespace {

// Plays the game's side of ads, channel settings, pictures, shortcuts and quitting against a
// simulated host. Each test starts the host and creates the receiver, makes a request with a
// callback, then runs frames until the answer arrives and checks what came back or what the host
// recorded. Settings come from the defaults, changed in code or overlaid from a JSON file in the
// test's data folder; the last test checks how bad files are refused.
class ConversationTest : public ShellTest {
protected:
    std::string WriteConfig(const std::string& text) {
        const std::string path = dataDir + "/host.json";
        // The temporary stream closes here, so the file is complete when its path is returned.
        std::ofstream(path) << text;
        return path;
    }
};

}  // namespace

TEST_F(ConversationTest, RewardedVideoSucceedsAfterItsCountdown) {
    nf::SimulatedHostSettings s = nf::DefaultSimulatedHostSettings();
    s.videoSeconds = 0.5f;
    nf::SimulatedShellHost& h = StartHost(s, 0.1f);
    MakeReceiver();
    // Three states in one int: -1 for no answer yet, then 0 or 1 from the callback's bool.
    int result = -1;
    AdShow::AdVideo("Brawns", nullptr, [&](bool ok) { result = ok; });
    Frames(2);
    EXPECT_TRUE(h.OverlayShown());
    EXPECT_EQ(result, -1);
    Frames(40);  // 0.5 s of video + 0.1 s answer delay
    EXPECT_FALSE(h.OverlayShown());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(h.Received().front(), "onReady()");
    EXPECT_EQ(h.Received().back(), "TestADShowVideo(Brawns)");
}

TEST_F(ConversationTest, VideoFailsByItsSettingOrWhenClosedEarly) {
    nf::SimulatedHostSettings s = nf::DefaultSimulatedHostSettings();
    s.videoSeconds = 0.2f;
    s.videoSucceeds = false;
    nf::SimulatedShellHost& h = StartHost(s);
    MakeReceiver();
    int result = -1;
    AdShow::AdVideo("Coins", nullptr, [&](bool ok) { result = ok; });
    Frames(20);
    EXPECT_EQ(result, 0);
    // Changes the running host's own settings. StartHost took a copy, so changing s here would
    // have no effect.
    h.Settings().videoSucceeds = true;
    h.Settings().videoSeconds = 5;
    result = -1;
    AdShow::AdVideo("Coins", nullptr, [&](bool ok) { result = ok; });
    // With success switched on and five seconds of video, the 0 below can come only from closing
    // early, not from the setting or the countdown.
    Frames(3);
    h.CloseOverlay();  // the overlay's close button
    Frames(2);
    EXPECT_EQ(result, 0);
}

TEST_F(ConversationTest, ChannelSettingsComeFromTheHostConfig) {
    nf::SimulatedHostSettings s = nf::DefaultSimulatedHostSettings();
    std::string err;
    ASSERT_TRUE(LoadHostConfig(WriteConfig(R"({"channelName":"oppo_rpk","mail":"help@x","AGE":3,"safeSize":44,
        "entrance":"true_false","videoOutcome":"fail","answerDelay":0.05})"), s, err)) << err;
    // StartHost overwrites the loaded answerDelay with its own argument, so the delay is passed
    // again; left out, it would become 0.
    StartHost(s, 0.05f);
    MakeReceiver();
    ChannelObj got;
    bool answered = false;
    ClientIdeSystem::Control("onChannelInfo", nullptr, ClientIdeSystem::ChannelCallback([&](const ChannelObj& c) {
        got = c;
        answered = true;
    }));
    Frames(1);
    EXPECT_FALSE(answered);  // the answer comes later
    Frames(5);
    ASSERT_TRUE(answered);
    EXPECT_EQ(got.initChannel, Channel::oppo_rpk);
    EXPECT_EQ(got.platform, Platform::Pc);  // from the defaults the file did not override
    EXPECT_EQ(got.mail, "help@x");
    EXPECT_EQ(got.AGE, 3);
    EXPECT_EQ(got.safeSize, 44);
    // The entrance text is split at the underscore, one flag a piece: "true_false" gives true,
    // then false.
    EXPECT_EQ(got.entranceArr, (std::vector<bool>{true, false}));
}

TEST_F(ConversationTest, PicturesShortcutsAndQuitAreAnswered) {
    StartHost();
    ClientIdeMessage* r = MakeReceiver();
    auto pic = std::make_shared<engine::Sprite>();
    pic->name = "home";
    // Pictures are asked for by numbers from 1, so request 3 below takes index 2, the only slot
    // filled here.
    r->customizeImgArr = {nullptr, nullptr, pic};
    Picture got;
    ClientIdeSystem::Control("CustomizeImg", 3, nullptr, ClientIdeSystem::PictureCallback([&](Picture p) { got = p; }));
    // Collects three answers in the order of the requests: not installed, then the desktop
    // request's success, then installed. The middle step is what changes the host's answer.
    std::vector<bool> shortcut;
    ClientIdeSystem::Control("onHasShortcutInstalled", nullptr, ClientIdeSystem::BoolCallback([&](bool b) { shortcut.push_back(b); }));
    AdShow::AdDesktop(nullptr, [&] { shortcut.push_back(true); }, nullptr);
    ClientIdeSystem::Control("onHasShortcutInstalled", nullptr, ClientIdeSystem::BoolCallback([&](bool b) { shortcut.push_back(b); }));
    Frames(2);
    EXPECT_EQ(got, pic);  // no custom picture: the game's third default
    EXPECT_EQ(shortcut, (std::vector<bool>{false, true, true}));
    AdShow::AdQuit();
    // Checked without running another frame: the quit request is in place when AdQuit returns.
    EXPECT_TRUE(engine::Engine::Get().QuitRequested());
}

TEST_F(ConversationTest, NativePlacementsAreDrawnByTheGamesOwnView) {
    StartHost();
    MakeReceiver();
    auto* root = engine::GameObject::Create("Ads");
    auto* view = root->AddComponent<ADCanvasInfo>();
    // Created inactive, so finding it active later shows that the view switched it on.
    view->NativeAd = engine::GameObject::Create("NativeAd", &root->GetTransform(), false);
    AdShow::AdCom();
    Frames(2);
    EXPECT_TRUE(view->NativeAd->ActiveSelf());
    EXPECT_EQ(view->adId, "sim-native-101");
    // The id is reported back to the host as shown, and it is the same id the view holds.
    EXPECT_EQ(host->Received().back(), "reportAdShow(sim-native-101)");
}

TEST_F(ConversationTest, HostConfigErrorsNameTheFileAndTheKey) {
    struct Case {
        const char* text;
        const char* expect;
    };
    // The cases go from unreadable text to a wrong top-level type, bad values, a misspelt key and
    // unknown names. The misspelt key must be refused, not ignored, or the setting would silently
    // keep its default.
    const Case cases[] = {
        {"{", "is not valid JSON"},
        {"[]", "must be one JSON object"},
        {R"({"videoOutcome":"maybe"})", "\"videoOutcome\""},
        {R"({"answerDelay":-1})", "\"answerDelay\""},
        {R"({"moreGames":"yes"})", "\"moreGames\""},
        {R"({"chanelName":"vivo"})", "unknown key \"chanelName\""},
        {R"({"channelName":"nosuch"})", "is not a channel"},
        {R"({"platform":"Windows"})", "is not a platform"},
    };
    for (const Case& c : cases) {
        // Fresh settings and error text for each case, so that nothing from an earlier file can
        // satisfy a later check.
        nf::SimulatedHostSettings s;
        std::string err;
        const std::string path = WriteConfig(c.text);
        EXPECT_FALSE(LoadHostConfig(path, s, err)) << c.text;
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    }
    nf::SimulatedHostSettings s;
    std::string err;
    EXPECT_FALSE(LoadHostConfig(dataDir + "/missing.json", s, err));
    EXPECT_NE(err.find("missing.json' cannot be read"), std::string::npos) << err;
}
