// The game's host bridge against a host played in a real JVM: the JNI transport (loaded by Java as on a
// phone), the Java host interface, and the game's receiver and commands, end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "game/shell/AdShow.h"
#include "game/shell/ClientIde.h"
#include "game/shell/ClientIdeSystem.h"
#include "game/shell/ShellFixture.h"
#include "game/shell/ShellHost.h"
#include "game/services/VibrationManager.h"
#include "jvm/JvmHost.h"
#include "platform/core/Log.h"

using namespace nf;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class JvmHostTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        std::string why;
        if (!jvmtest::Jvm(&why)) {
            const char* ci = std::getenv("CI");
            if (ci && std::string(ci) == "true") FAIL() << "no JVM: " << why;
            GTEST_SKIP() << "no JVM: " << why;
        }
        // The game speaks Chinese here, so its texts cross the bridge in CJK.
        LanguageManager::SetOverride(Language::Chinese);
        engine::GameObject::Create("Language")->AddComponent<LanguageManager>();
        Frames(1);
        ASSERT_TRUE(LanguageManager::IsChinese());
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Info) warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        if (installed) {
            jvmtest::CallVoid("settle");
            jvmtest::CallVoid("detach");
        }
        engine::Log::RemoveSink(sink);
        ShellTest::TearDown();
    }
    // Loads the JNI library (once) and attaches a scripted host: the full one, or an older one.
    void Install(bool partial = false) {
        jvmtest::CallVoid(partial ? "installPartial" : "install");
        installed = true;
    }
    // The host's answers made on its own threads have been delivered; one frame dispatches them.
    static void Answers() {
        jvmtest::CallVoid("settle");
        Frames(1);
    }
    bool Warned(std::string_view text) const {
        for (const std::string& w : warnings)
            if (w.find(text) != std::string::npos) return true;
        return false;
    }

    bool installed = false;
    int sink = 0;
    std::vector<std::string> warnings;
};

}  // namespace

TEST_F(JvmHostTest, EveryCommandOfTheProtocolIsAMethodOfTheHostInterface) {
    JNIEnv* env = jvmtest::Jvm();
    jclass host = env->FindClass("com/nightfield/host/GameHost");
    ASSERT_NE(host, nullptr);
    const char* commands[] = {
        ClientIde::Img, ClientIde::Interstitial, ClientIde::Video, ClientIde::NativeNt, ClientIde::Native,
        ClientIde::iconNative, ClientIde::HideNative, ClientIde::Quit, ClientIde::MoreExciting,
        ClientIde::hasShortcut, ClientIde::isShortcut, ClientIde::Yscl, ClientIde::YsclVal, ClientIde::Alert,
        ClientIde::Toast, ClientIde::TestNative, ClientIde::TestInterstitial, ClientIde::TestVideo,
        ClientIde::Ready, ClientIde::ChannelInfo, ClientIde::Logout, ClientIde::ABPath, ClientIde::ReqOperate,
        ClientIde::onSideBar, ClientIde::onInit, ClientIde::EnterGame, ClientIde::vibShort, ClientIde::vibLong,
        ClientIde::installShortcut,
        // the host's own audio commands (ClientIdeSystem::IS_AUDIO_CLIENT)
        "PlayMusic", "PlaySound", "OpenMusic", "OpenSound", "StopMusic", "StopSound", "PauseMusic", "PauseSound"};
    for (const char* name : commands) {
        EXPECT_NE(env->GetMethodID(host, name, "(Ljava/lang/String;)V"), nullptr) << name;
        env->ExceptionClear();
    }
    EXPECT_NE(env->GetMethodID(host, "vibrate", "(JI)Z"), nullptr);
    env->ExceptionClear();
    env->DeleteLocalRef(host);
}

TEST_F(JvmHostTest, ScriptedConversation) {
    Install();
    ASSERT_TRUE(engine::HostBridge::HasNativeHost());
    ClientIdeMessage* receiver = MakeReceiver();
    auto pictureA = std::make_shared<engine::Sprite>();
    auto pictureB = std::make_shared<engine::Sprite>();
    receiver->customizeImgArr = {pictureA, pictureB};
    Frames(1);

    // A video watched to the end, and one closed early: the answers come from the host's own threads.
    int watched = -1, closed = -1;
    AdShow::AdVideo("Brawns", nullptr, [&](bool ok) { watched = ok; });
    Answers();
    AdShow::AdVideo("close", nullptr, [&](bool ok) { closed = ok; });
    Answers();
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(closed, 0);

    // Channel settings, with Chinese text through UTF-16 both ways.
    ChannelObj channel;
    bool channelAnswered = false;
    ClientIdeSystem::Control(ClientIde::ChannelInfo, nullptr, ClientIdeSystem::ChannelCallback([&](const ChannelObj& c) {
        channel = c;
        channelAnswered = true;
    }));
    Answers();
    ASSERT_TRUE(channelAnswered);
    EXPECT_EQ(channel.initChannel, Channel::oppo);
    EXPECT_EQ(channel.platform, Platform::Android);
    EXPECT_EQ(channel.mail, "客服 help@example.com");
    EXPECT_EQ(channel.SCIauthor, "夜野工作室");
    EXPECT_TRUE(channel.moreGames);
    EXPECT_TRUE(channel.showExit);
    EXPECT_FALSE(channel.showMail);
    EXPECT_EQ(channel.safeSize, 44);
    EXPECT_EQ(channel.AGE, 3);
    EXPECT_EQ(channel.entranceArr, (std::vector<bool>{true, false, true}));

    // Pictures: the host's own for request 1 (a 2x1 PNG made by Java), the game's default for request 2.
    Picture first, second;
    int pictures = 0;
    ClientIdeSystem::Control(ClientIde::Img, 1, nullptr, ClientIdeSystem::PictureCallback([&](Picture p) {
        first = p;
        ++pictures;
    }));
    ClientIdeSystem::Control(ClientIde::Img, 2, nullptr, ClientIdeSystem::PictureCallback([&](Picture p) {
        second = p;
        ++pictures;
    }));
    Answers();
    ASSERT_EQ(pictures, 2);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rect, glm::ivec4(0, 0, 2, 1));
    EXPECT_EQ(second, pictureB);

    // Shortcuts: answered in request order, one answer made inside the command itself (it still waits
    // for the next frame), and "True" is not "true".
    std::vector<std::string> shortcuts;
    auto note = [&](const char* what) {
        return ClientIdeSystem::BoolCallback([&shortcuts, what](bool ok) { shortcuts.push_back(std::string(what) + (ok ? "=yes" : "=no")); });
    };
    ClientIdeSystem::Control(ClientIde::hasShortcut, nullptr, note("installed"));
    EXPECT_TRUE(shortcuts.empty());
    ClientIdeSystem::Control(ClientIde::installShortcut, nullptr, note("install"));
    ClientIdeSystem::Control(ClientIde::isShortcut, nullptr, note("startedByShortcut"));
    Answers();
    EXPECT_EQ(shortcuts, (std::vector<std::string>{"installed=no", "install=yes", "startedByShortcut=no"}));

    // The privacy text, emoji included.
    std::string privacy = "(none)";
    ClientIdeSystem::Control(ClientIde::YsclVal, nullptr, ClientIdeSystem::StringCallback([&](const std::string& t) { privacy = t; }));
    Answers();
    EXPECT_EQ(privacy, "隐私政策：本游戏不收集个人信息。Privacy: nothing is collected. 🎮");

    // An alert, a host method that throws (logged with its text; the game goes on), and quitting.
    AdShow::AdAlert("金币不足 🪙", "Not enough coins");
    ClientIdeSystem::Control(ClientIde::MoreExciting);
    EXPECT_TRUE(Warned("'ADShowMoreExciting' threw java.lang.IllegalStateException: more games are not available here"));
    AdShow::AdQuit();
    Answers();

    // What the host heard, in order.
    EXPECT_EQ(Lines(jvmtest::CallString("transcript")),
              (std::vector<std::string>{"onReady()", "TestADShowVideo(Brawns)", "TestADShowVideo(close)", "onChannelInfo()",
                                        "CustomizeImg(1)", "CustomizeImg(2)", "onHasShortcutInstalled()",
                                        "onInstallShortcut()", "isStartupByShortcut()", "YinSiZhengCeVal()",
                                        "ADShowAlert(金币不足 🪙)", "ADShowMoreExciting()", "ADShowQuit()"}));
    EXPECT_EQ(engine::HostBridge::QueuedCount(), 0u);
}

TEST_F(JvmHostTest, MalformedMessagesGetClearErrorsAndBreakNothing) {
    Install();
    ClientIdeMessage* receiver = MakeReceiver();
    Frames(1);
    std::vector<ChannelObj> channels;
    for (int i = 0; i < 3; ++i) receiver->AddChannelCallback(nullptr, [&](const ChannelObj& c) { channels.push_back(c); });
    std::vector<Picture> pictures;
    for (int i = 0; i < 3; ++i) receiver->AddPictureCallback(nullptr, [&](Picture p) { pictures.push_back(p); });
    std::string boolAnswer;
    receiver->AddBoolCallback(nullptr, [&](bool ok) { boolAnswer = ok ? "yes" : "no"; });
    std::string privacy = "(none)";
    receiver->SetStringCallback(nullptr, [&](const std::string& t) { privacy = t; });

    const std::string kNull = "\x01", kBrokenUtf16 = "\x02";
    const std::string accepted = jvmtest::DeliverAll({
        {"bad name!", "x"},                           // not an identifier: rejected
        {kNull, "x"},                                 // no name at all: rejected
        {std::string(65, 'a'), "x"},                  // name too long: rejected
        {"callChannel", "{\"channelName\":\"oppo\",\"mail\":\"m\"}"},
        {"callChannel", "{not json"},                 // keeps the stored settings, answers the request
        {"callChannel", "{\"channelName\":\"nokia\"}"},  // unknown name: Null, still answered
        {"callImgArr", "7_JCL_"},                     // no default picture 7
        {"callImgArr", "nonsense"},                   // no separator
        {"callImgArr", "1_JCL_@@not base64@@"},       // not a picture
        {"AdjustCanvasScalers", "0_0"},               // unusable size: the real screen's
        {"callBool", kNull},                          // null payload: ""
        {"callYSVal", kBrokenUtf16},                  // an unpaired surrogate: U+FFFD
        {"noSuchMessage", "x"},                       // accepted by the bridge, unknown to the receiver
    });
    EXPECT_EQ(accepted, "0001111111111");
    Frames(1);

    ASSERT_EQ(channels.size(), 3u);
    EXPECT_EQ(channels[0].initChannel, Channel::oppo);
    EXPECT_EQ(channels[1].mail, "m");  // the bad JSON kept what was stored
    EXPECT_EQ(channels[2].initChannel, Channel::Null);
    ASSERT_EQ(pictures.size(), 3u);
    for (const Picture& p : pictures) EXPECT_FALSE(p);
    EXPECT_EQ(boolAnswer, "no");
    EXPECT_EQ(privacy, "lone \xEF\xBF\xBD surrogate");
    EXPECT_TRUE(Warned("message with an unusable name rejected"));
    EXPECT_TRUE(Warned("nokia"));
    EXPECT_EQ(engine::Log::ErrorCount(), 0);
}

TEST_F(JvmHostTest, AnOlderHostWithoutSomeMethods) {
    Install(true);
    ClientIdeMessage* receiver = MakeReceiver();
    Frames(1);
    int result = -1;
    AdShow::AdVideo("Coins", nullptr, [&](bool ok) { result = ok; });
    Frames(2);
    EXPECT_TRUE(Warned("the host has no method 'TestADShowVideo'"));
    EXPECT_EQ(result, -1);  // no answer will come: the callback waits, replaced by the next request
    EXPECT_TRUE(receiver->HasVideoCallback());
    EXPECT_FALSE(engine::HostBridge::Vibrate(80, 102));
    EXPECT_FALSE(engine::HostBridge::Vibrate(80, 102));
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("no method 'vibrate'") != std::string::npos; }),
              1);  // said once, not at every vibration
    AdShow::AdAlert("提示", "Notice");
    EXPECT_EQ(Lines(jvmtest::CallString("transcript")), (std::vector<std::string>{"onReady()", "ADShowAlert(提示)"}));

    // Detached: nothing reaches a host any more, and the bridge says so.
    jvmtest::CallVoid("detach");
    EXPECT_FALSE(engine::HostBridge::HasNativeHost());
    AdShow::AdAlert("提示", "Notice");
    EXPECT_TRUE(Warned("no host attached for 'ADShowAlert'"));
}

TEST_F(JvmHostTest, DeliverFromManyThreadsKeepsEachThreadsOrder) {
    Install();
    std::vector<std::string> got;
    engine::HostBridge::SetReceiver([&](const std::string& method, const std::string& payload) {
        if (method == "flood") got.push_back(payload);
    });
    EXPECT_EQ(jvmtest::CallInt("flood", "(II)I", 4, 250), 1000);
    Frames(1);
    ASSERT_EQ(got.size(), 1000u);
    std::map<int, int> next;
    for (const std::string& p : got) {
        const int thread = std::stoi(p.substr(0, p.find(':')));
        const int n = std::stoi(p.substr(p.find(':') + 1));
        EXPECT_EQ(n, next[thread]) << p;
        next[thread] = n + 1;
    }
}

TEST_F(JvmHostTest, TheSimulatedHostStandsInOnlyWithoutANativeHost) {
    std::string error;
    Install();
    ASSERT_TRUE(StartShellHost("", "", error)) << error;
    EXPECT_EQ(ShellSimulatedHost(), nullptr);
    MakeReceiver();
    Frames(1);
    EXPECT_EQ(Lines(jvmtest::CallString("transcript")), (std::vector<std::string>{"onReady()"}));
    StopShellHost();

    jvmtest::CallVoid("detach");
    engine::HostBridge::Install();
    ASSERT_TRUE(StartShellHost("", "", error)) << error;
    ASSERT_NE(ShellSimulatedHost(), nullptr);
    EXPECT_EQ(engine::HostBridge::GetTransport(), ShellSimulatedHost());
    StopShellHost();
    engine::HostBridge::Install();
}

// The Java side chooses the platform's vibrator call; the game asks through the bridge.
TEST_F(JvmHostTest, VibrationGoesThroughTheBridgeAndJavaChoosesThePlatformCall) {
    Install();
    struct Case {
        int apiLevel;
        bool present, throws;
        float duration, intensity;
        bool started;
        const char* call;  // what the vibrator was asked, "" for nothing
    };
    const Case cases[] = {
        {26, true, false, 0.08f, 0.4f, true, "oneShot(80,102)"},
        {33, true, false, 0.15f, 2.0f, true, "oneShot(150,255)"},
        {30, true, false, 0.1f, -1.0f, true, "oneShot(100,1)"},
        {30, true, false, 0.1f, 0.5f, true, "oneShot(100,128)"},
        {25, true, false, 0.1f, 0.6f, true, "legacy(100)"},
        {30, false, false, 0.1f, 0.6f, false, ""},   // no vibrator on the device
        {30, true, true, 0.1f, 0.6f, false, ""},     // the platform call throws
        {30, true, false, 0.0004f, 1.0f, false, ""}, // under a millisecond
    };
    HostVibrationHandler handler;
    for (const Case& c : cases) {
        Install();
        jvmtest::CallVoid("setVibrator", "(IZZ)V", c.apiLevel, c.present, c.throws);
        EXPECT_EQ(handler.Vibrate(c.duration, c.intensity), c.started) << c.call;
        EXPECT_EQ(jvmtest::CallString("vibratorCalls"), c.call);
    }

    // The game's vibration service, end to end: its light vibration, then nothing with the setting off.
    Install();
    auto* vibration = engine::GameObject::Create("Vibration")->AddComponent<VibrationManager>();
    vibration->SetHandler(std::make_unique<HostVibrationHandler>());
    vibration->LightVibration();
    vibration->SetIsVibrationEnabled(false);
    vibration->StrongVibration();
    EXPECT_EQ(jvmtest::CallString("vibratorCalls"), "oneShot(80,102)");
}
