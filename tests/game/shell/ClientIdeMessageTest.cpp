// The receiver's message edge cases: queues answered in order, single slots replaced, owner-bound
// callbacks dropped in queue order, hostile payloads rejected without a crash.
#include <string>
#include <vector>

#include "game/shell/ClientIdeSystem.h"
#include "platform/render/Atlas.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "game/shell/ShellFixture.h"

using namespace nf;
using shelltest::ShellTest;

namespace {

// Puts a recording transport behind the bridge and a live receiver in front of it, so a test can
// queue requests through ClientIdeSystem, play the host with Message and read what was sent.
class ReceiverTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The transport has to be in place before the receiver is made, because creating the
        // receiver already sends onReady. The bridge keeps the address of a fixture member, and
        // the base TearDown resets the bridge before that member goes.
        engine::HostBridge::SetTransport(&transport);
        receiver = MakeReceiver();
    }
    shelltest::RecordingTransport transport;
    ClientIdeMessage* receiver = nullptr;
};

// A sprite with a name and no image is enough here, since the picture test compares names.
std::shared_ptr<const engine::Sprite> Dummy(const char* name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    return s;
}

}  // namespace

TEST_F(ReceiverTest, CreationSendsReadyAndASecondCopyRemovesItself) {
    EXPECT_EQ(transport.sent, std::vector<std::string>{"onReady()"});
    ASSERT_EQ(ClientIdeMessage::Instance(), receiver);
    auto* second = engine::GameObject::Create("Second");
    second->AddComponent<ClientIdeMessage>();
    // No frame runs in between: the copy is marked destroyed while it is being added, and it does
    // so without sending a second onReady.
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(ClientIdeMessage::Instance(), receiver);
    EXPECT_EQ(transport.sent.size(), 1u);
}

TEST_F(ReceiverTest, ChannelRequestsQueueAndEachMessageAnswersOne) {
    std::vector<std::string> answers;
    ClientIdeSystem::Control("onChannelInfo", nullptr, ClientIdeSystem::ChannelCallback([&](const ChannelObj& c) {
        answers.push_back("first:" + c.mail);
    }));
    ClientIdeSystem::Control("onChannelInfo", nullptr, ClientIdeSystem::ChannelCallback([&](const ChannelObj& c) {
        answers.push_back("second:" + c.mail);
    }));
    Message("callChannel", R"({"channelName":"vivo","mail":"a@b"})");
    // Two requests wait and one message came, so the older one is answered and the second stays
    // queued for the next message.
    EXPECT_EQ(answers, std::vector<std::string>{"first:a@b"});
    EXPECT_EQ(receiver->Channel().initChannel, Channel::vivo);
    // An empty payload keeps the stored settings and still answers.
    Message("callChannel", "");
    EXPECT_EQ(answers, (std::vector<std::string>{"first:a@b", "second:a@b"}));
    // A key left out resets its setting.
    Message("callChannel", R"({"channelName":"vivo"})");
    // Both requests are used up by now, so this message answers nobody, yet its settings are still
    // stored.
    EXPECT_EQ(receiver->Channel().mail, "");
}

TEST_F(ReceiverTest, ChannelPayloadsFromAHostileHostAreCheckedAndStillAnswered) {
    struct Case {
        const char* payload;
        Channel channel;
        Platform platform;
        int safeSize;
    };
    // Fields are judged one by one: in the first row the unknown name becomes Null while platform
    // and safeSize are still taken. A number too big for an int and a value of the wrong type both
    // fall back to the default, 0 or Null.
    const Case cases[] = {
        {R"({"channelName":"nosuch","platform":"Pc","safeSize":40})", Channel::Null, Platform::Pc, 40},
        {R"({"channelName":"OPPO","platform":"pc"})", Channel::Null, Platform::Null, 0},  // names are exact
        {R"({"channelName":"oppo_rpk","safeSize":99999999999})", Channel::oppo_rpk, Platform::Null, 0},
        {R"({"channelName":7,"moreGames":"yes","safeSize":"12"})", Channel::Null, Platform::Null, 0},
    };
    for (const Case& c : cases) {
        // One request per row, queued before the message, lets the count prove that a bad payload
        // still answers exactly once.
        int answered = 0;
        ClientIdeSystem::Control("onChannelInfo", nullptr,
                                 ClientIdeSystem::ChannelCallback([&](const ChannelObj&) { ++answered; }));
        Message("callChannel", c.payload);
        EXPECT_EQ(answered, 1) << c.payload;
        EXPECT_EQ(receiver->Channel().initChannel, c.channel) << c.payload;
        EXPECT_EQ(receiver->Channel().platform, c.platform) << c.payload;
        EXPECT_EQ(receiver->Channel().safeSize, c.safeSize) << c.payload;
        // An empty queue here keeps the rows apart; a leftover request would take the next row's
        // answer.
        EXPECT_EQ(receiver->PendingChannelCount(), 0u);
    }
    // Not JSON at all: the stored settings stay, the request is answered with them.
    Message("callChannel", R"({"channelName":"honor","mail":"m"})");
    ChannelObj got;
    // This request comes on top of the one queued in each round, so a message answers the request
    // from the round before. That makes no difference to the checks, as all these callbacks write
    // to the same variable.
    ClientIdeSystem::Control("onChannelInfo", nullptr, ClientIdeSystem::ChannelCallback([&](const ChannelObj& c) { got = c; }));
    // The list mixes broken JSON with valid JSON that is not an object, such as an array, a string
    // and null. Both kinds leave the stored settings as they were.
    for (const char* junk : {"{", "[1,2]", "\"text\"", "{\"a\":", "null"}) {
        // Clearing the result first means that a value from an earlier round cannot pass for an
        // answer to this one.
        got = ChannelObj{};
        ClientIdeSystem::Control("onChannelInfo", nullptr,
                                 ClientIdeSystem::ChannelCallback([&](const ChannelObj& c) { got = c; }));
        Message("callChannel", junk);
        EXPECT_EQ(got.initChannel, Channel::honor) << junk;
        EXPECT_EQ(got.mail, "m") << junk;
    }
}

TEST_F(ReceiverTest, EntranceListParsesPieceByPiece) {
    // Empty text gives an empty list, not a list holding one false. Pieces are trimmed and
    // compared without regard to case, and a piece that is neither word counts as false.
    EXPECT_EQ(StringToBoolList("", '_'), std::vector<bool>{});
    EXPECT_EQ(StringToBoolList("true_ FALSE _True", '_'), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(StringToBoolList("true_maybe", '_'), (std::vector<bool>{true, false}));
}

TEST_F(ReceiverTest, VideoSlotKeepsOnlyTheNewestRequest) {
    std::vector<std::string> calls;
    ClientIdeSystem::Control("ADShowVideo", "Brawns", true, nullptr, [&](bool ok) { calls.push_back(ok ? "a+" : "a-"); });
    // The second request takes over the slot. The first callback is never told, not even of a
    // failure, which is why the list below holds b+ alone.
    ClientIdeSystem::Control("ADShowVideo", "Coins", true, nullptr, [&](bool ok) { calls.push_back(ok ? "b+" : "b-"); });
    EXPECT_EQ(transport.sent.back(), "TestADShowVideo(Coins)");
    Message("callMsg", "");  // empty success: nothing, the request stays
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(receiver->HasVideoCallback());
    Message("callMsg", "Coins");
    EXPECT_EQ(calls, std::vector<std::string>{"b+"});
    // The success before this emptied the slot, so a late failure finds no callback.
    Message("callFail", "x");  // nothing waits any more
    EXPECT_EQ(calls.size(), 1u);
    ClientIdeSystem::Control("ADShowVideo", "Revive", true, nullptr, [&](bool ok) { calls.push_back(ok ? "c+" : "c-"); });
    // An empty payload is a full answer for callFail, whereas an empty callMsg is ignored.
    Message("callFail", "");
    EXPECT_EQ(calls.back(), "c-");
}

TEST_F(ReceiverTest, YesNoAnswersAreExactAndOnlyShortcutCommandsQueue) {
    std::vector<int> got;
    ClientIdeSystem::Control("onHasShortcutInstalled", nullptr, ClientIdeSystem::BoolCallback([&](bool b) { got.push_back(b); }));
    // Adding 10 shows both who answered and what: 0 is the first callback with false, 11 the
    // second with true.
    ClientIdeSystem::Control("onInstallShortcut", nullptr, ClientIdeSystem::BoolCallback([&](bool b) { got.push_back(10 + b); }));
    // The command is not a shortcut command, so its callback is not queued: three requests, two
    // pending, and 99 never shows up.
    ClientIdeSystem::Control("onSomethingElse", nullptr, ClientIdeSystem::BoolCallback([&](bool b) { got.push_back(99); }));
    EXPECT_EQ(receiver->PendingBoolCount(), 2u);
    // The capital letter makes this a no, but it still uses up the first request. Of the two exact
    // answers that follow, one reaches the second request and the other finds the queue empty.
    Message("callBool", "True");
    Message("callBool", "true");
    Message("callBool", "true");
    EXPECT_EQ(got, (std::vector<int>{0, 11}));
}

TEST_F(ReceiverTest, PicturesAnswerInOrderWithDefaultsAndCheckedNumbers) {
    receiver->customizeImgArr = {Dummy("one"), Dummy("two"), Dummy("three")};
    std::vector<std::string> got;
    auto ask = [&] {
        ClientIdeSystem::Control("CustomizeImg", 1, nullptr,
                                 ClientIdeSystem::PictureCallback([&](Picture p) { got.push_back(p ? p->name : "none"); }));
    };
    // The number before the separator counts from 1, so 3 picks the third default and 0, 4 and -1
    // pick nothing. Text after the separator is taken as picture data; when it yields no picture
    // the answer is none, with no return to the default of that number.
    const char* payloads[] = {"3_JCL_", "1_JCL_", "0_JCL_", "4_JCL_", "-1_JCL_", "x_JCL_", "no separator",
                              "2_JCL_!!not base64!!", "2_JCL_aGVsbG8=", "99999999999999999999_JCL_"};
    // All ten requests are queued before the first message, so the result list also checks that
    // answers keep the order of the requests.
    for (size_t i = 0; i < std::size(payloads); ++i) ask();
    for (const char* p : payloads) Message("callImgArr", p);
    EXPECT_EQ(got, (std::vector<std::string>{"three", "one", "none", "none", "none", "none", "none", "none", "none",
                                             "none"}));
    EXPECT_EQ(receiver->PendingPictureCount(), 0u);
    Message("callImgArr", "1_JCL_");  // nothing waiting: nothing happens
}

// Makes a real PNG with the engine's own writer, encodes it as the host would and sends it through
// the normal message path, so the decoder sees genuine picture bytes.
TEST_F(ReceiverTest, Base64PictureBecomesASpriteWithCentredPivot) {
    engine::Image img;
    img.width = 3;
    img.height = 2;
    img.rgba.assign(3 * 2 * 4, 200);
    const std::string file = dataDir + "/p.png";
    std::string err;
    ASSERT_TRUE(engine::Atlas::WritePng(file, img, err)) << err;
    std::string bytes;
    ASSERT_TRUE(engine::ReadFile(file, bytes));
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string b64;
    // Three bytes make 24 bits, cut into four digits of 6 bits. Missing bytes at the end count as
    // zero bits and their digits become '=': 4 bytes give 8 characters, the last two being '='.
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to uint8_t matters where char is signed: a PNG starts with byte 0x89, which
        // would otherwise widen to a negative number and fill the upper bits with ones.
        uint32_t v = uint8_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= uint8_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= uint8_t(bytes[i + 2]);
        b64 += abc[(v >> 18) & 63];
        b64 += abc[(v >> 12) & 63];
        b64 += i + 1 < bytes.size() ? abc[(v >> 6) & 63] : '=';
        b64 += i + 2 < bytes.size() ? abc[v & 63] : '=';
    }
    Picture got;
    ClientIdeSystem::Control("CustomizeImg", 2, nullptr, ClientIdeSystem::PictureCallback([&](Picture p) { got = p; }));
    Message("callImgArr", "2_JCL_" + b64);
    ASSERT_TRUE(got);
    // The rectangle is in pixels and covers the whole 3 by 2 picture, while the pivot is a
    // fraction of its size.
    EXPECT_EQ(got->rect, glm::ivec4(0, 0, 3, 2));
    EXPECT_EQ(got->pivot, glm::vec2(0.5f, 0.5f));
    // Cut short, the same text is no picture.
    EXPECT_FALSE(ClientIdeMessage::ConvertFromBase64(b64.substr(0, b64.size() / 2)));
}

TEST_F(ReceiverTest, CallbacksOfDestroyedOwnersAreDroppedInQueueOrder) {
    auto* owner = engine::GameObject::Create("Panel");
    std::vector<std::string> got;
    ClientIdeSystem::Control("onChannelInfo", owner, ClientIdeSystem::ChannelCallback([&](const ChannelObj&) { got.push_back("gone"); }));
    ClientIdeSystem::Control("onChannelInfo", nullptr, ClientIdeSystem::ChannelCallback([&](const ChannelObj&) { got.push_back("kept"); }));
    ClientIdeSystem::Control("ADShowVideo", "Revive", true, owner, [&](bool) { got.push_back("revive"); });
    engine::Destroy(owner);
    // The frame lets the destruction finish before the host answers, so the callbacks are tested
    // against an owner that is really gone.
    Frames(1);
    Message("callChannel", "");
    EXPECT_TRUE(got.empty());  // the first request is taken off the queue, its owner is gone
    // A message spent on a dead owner is not passed on to the next request, so the living one
    // needs a second message.
    Message("callChannel", "");
    EXPECT_EQ(got, std::vector<std::string>{"kept"});
    Message("callMsg", "Revive");
    EXPECT_EQ(got.size(), 1u);
    // The answer clears the video slot although its callback was not run, so the dead request
    // cannot block the slot or fire later.
    EXPECT_FALSE(receiver->HasVideoCallback());
}

TEST_F(ReceiverTest, PrivacyTextAndPathsAreSingleSlots) {
    std::vector<std::string> got;
    ClientIdeSystem::Control("YinSiZhengCeVal", nullptr, ClientIdeSystem::StringCallback([&](const std::string& s) { got.push_back("a" + s); }));
    ClientIdeSystem::Control("YinSiZhengCeVal", nullptr, ClientIdeSystem::StringCallback([&](const std::string& s) { got.push_back("b" + s); }));
    // Empty text is still delivered here, unlike an empty callMsg. The newer callback adds nothing
    // to its letter, hence the plain b.
    Message("callYSVal", "");
    EXPECT_EQ(got, std::vector<std::string>{"b"});
    std::vector<std::string> paths;
    ClientIdeSystem::Control("onAbPath", nullptr, ClientIdeSystem::PathsCallback([&](const std::vector<std::string>& p) { paths = p; }));
    // The paths arrive as a JSON array of strings and reach the callback in the same order.
    Message("callAbPath", R"(["a/b","c"])");
    EXPECT_EQ(paths, (std::vector<std::string>{"a/b", "c"}));
}

TEST_F(ReceiverTest, CanvasAdaptationWidensNarrowScreensAndIgnoresBadSizes) {
    auto* camGo = engine::GameObject::Create("Main Camera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->SetOrthographicSize(8);
    // This static is the authored camera size that the adaptation scales from. Setting it by hand
    // keeps the result independent of earlier tests.
    ClientIdeMessage::OldorthographicSize = 8;
    std::vector<float> matches;
    ClientIdeMessage::SetCanvasMatchSink([&](float m) { matches.push_back(m); });
    // Sizes that cannot be used fall back to the real screen, so the test supplies one with fixed
    // dimensions.
    ClientIdeMessage::SetScreenSizeSource([] { return glm::ivec2(1080, 1920); });
    auto* canvasGo = engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<engine::Canvas>();
    auto* scaler = canvasGo->AddComponent<engine::CanvasScaler>();
    scaler->SetMatchWidthOrHeight(1);
    // The height to width ratio is 2400/1080 = 2.222 against 1920/1080 = 1.778 for the design. The
    // camera grows by the quotient 1.25, from 8 to 10, so the full width stays in view.
    Message("AdjustCanvasScalers", "1080_2400");
    EXPECT_FLOAT_EQ(cam->GetOrthographicSize(), 10.f);
    EXPECT_EQ(scaler->GetMatchWidthOrHeight(), 0.f);  // narrower than the design: match width
    for (const char* bad : {"1080_0", "0_0", "abc_def", "1080", "-5_100", "1080_2400_7", "99999999999_1"}) {
        // A size of 1 fits no expected result, so reading 8 afterwards proves that the bad message
        // still led to a fresh adaptation and was not merely skipped.
        cam->SetOrthographicSize(1);
        Message("AdjustCanvasScalers", bad);
        EXPECT_FLOAT_EQ(cam->GetOrthographicSize(), 8.f) << bad;  // the real 1080x1920: the authored size
    }
    ASSERT_FALSE(matches.empty());
    // The narrow screen came first and reported 0, match width. The fallback has the design's own
    // shape and reports 1, match height.
    EXPECT_EQ(matches.front(), 0.f);
    EXPECT_EQ(matches.back(), 1.f);
    // Both hooks are static and the sink refers to a local vector, so they must be cleared before
    // the test returns.
    ClientIdeMessage::SetCanvasMatchSink(nullptr);
    ClientIdeMessage::SetScreenSizeSource(nullptr);
}

TEST_F(ReceiverTest, HostileMessagesAreRejectedBeforeTheyReachTheGame) {
    // The 65 letters are harmless in themselves, so that name fails by its length, while the
    // others fail by being empty or by a character that is not allowed.
    const std::string bad[] = {"", "call Msg", "../etc", std::string(65, 'a'), "callMsg;rm"};
    for (const std::string& m : bad) EXPECT_FALSE(engine::HostBridge::Deliver(m, "x")) << m;
    // 0xC3 announces a two-byte character, but 0x28 is no continuation byte. The next payload is
    // well formed bit by bit yet encodes U+D800, which UTF-8 forbids.
    EXPECT_FALSE(engine::HostBridge::Deliver("callYSVal", std::string("\xC3\x28", 2)));   // broken UTF-8
    EXPECT_FALSE(engine::HostBridge::Deliver("callYSVal", std::string("\xED\xA0\x80", 3)));  // a surrogate
    EXPECT_FALSE(engine::HostBridge::Deliver("callYSVal", std::string(engine::HostBridge::kMaxPayloadBytes + 1, 'a')));
    EXPECT_TRUE(engine::HostBridge::Deliver("callYSVal", "隐私"));
    // Unknown names and garbage for every message the game accepts: logged, nothing breaks.
    for (const char* m : {"callMsg", "callFail", "callChannel", "callImgArr", "callBool", "callYSVal", "callAbPath",
                          "abMask", "callAcceptOperate", "callNaviteData", "hideNavite", "callIconNaviteData",
                          "hideIconNavite", "IconSetActive", "AdjustCanvasScalers", "noSuchMessage"})
        for (const char* p : {"", "{", "\x01\x02", "[[[[[[[[[[", "{\"adList\":[1]}", "_JCL__JCL_"})
            engine::HostBridge::Deliver(m, p);
    Frames(1);
    // Up to 97 messages wait at this point: 16 names with 6 payloads, plus the accepted one above.
    // A single frame has to drain them all, the unknown name included.
    EXPECT_EQ(engine::HostBridge::QueuedCount(), 0u);
}

TEST_F(ReceiverTest, MessagesAreHandledInArrivalOrderOnTheNextFrame) {
    std::vector<std::string> got;
    for (int i = 0; i < 3; ++i)
        ClientIdeSystem::Control("onChannelInfo", nullptr, ClientIdeSystem::ChannelCallback([&got, i](const ChannelObj& c) {
            // The index is captured by value because the callbacks run after the loop has ended.
            got.push_back(std::to_string(i) + c.mail);
        }));
    // Deliver is called directly because the Message helper runs a frame each time, which would
    // spread the three over three frames.
    engine::HostBridge::Deliver("callChannel", R"({"mail":"x"})");
    engine::HostBridge::Deliver("callChannel", R"({"mail":"y"})");
    engine::HostBridge::Deliver("callChannel", R"({"mail":"z"})");
    EXPECT_TRUE(got.empty());  // nothing before the frame's host-message phase
    Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"0x", "1y", "2z"}));
}
