// The host cannot flood the log: payloads with thousands of bad entrance pieces, huge failure texts and
// unknown names each leave a few short lines.
#include <gtest/gtest.h>

#include <string>

#include "game/shell/ClientIdeSystem.h"
#include "game/shell/ShellFixture.h"

using namespace nf;

namespace {

// Sends the message receiver oversized and malformed host payloads and bounds what each adds to
// the log. SetUp creates the receiver, then adds a sink that keeps running totals of lines, bytes
// and the longest line in the fixture. The test zeroes these before each payload, delivers it,
// runs one frame and checks the totals.
class HostLogFlood : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::HostBridge::SetTransport(&transport);
        MakeReceiver();
        sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view t) {
            ++lines;
            bytes += t.size();
            longest = std::max(longest, t.size());
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture does.
        engine::Log::RemoveSink(sink);
        ShellTest::TearDown();
    }
    shelltest::RecordingTransport transport;
    int sink = 0;
    size_t lines = 0, bytes = 0, longest = 0;
};

TEST_F(HostLogFlood, EachHostMessageLeavesAFewShortLines) {
    std::string entrance;
    // Joins 20000 pieces of 20 letters with underscores: 419,999 characters, and no piece reads
    // true or false.
    for (int i = 0; i < 20000; ++i) entrance += (i ? "_" : "") + std::string(20, 'q');
    const std::string big(1 << 20, 'z');
    const std::vector<std::pair<std::string, std::string>> messages = {
        {"callChannel", "{\"entrance\":\"" + entrance + "\"}"},
        {"callChannel", "{\"channelName\":\"" + big + "\",\"platform\":\"" + big + "\"}"},
        {"callFail", big},
        {"callFail", "line one\n[error] forged line"},
        {"AdjustCanvasScalers", big},
        {"callSomethingElse", big},
    };
    for (const auto& [method, payload] : messages) {
        lines = bytes = longest = 0;
        // Asks for the channel info first, so that this payload meets a waiting callback.
        if (method == "callChannel")
            ClientIdeSystem::Control("onChannelInfo", nullptr, ClientIdeSystem::ChannelCallback([](const ChannelObj&) {}));
        Message(method, payload);
        EXPECT_LE(lines, 6u) << method;
        EXPECT_LE(longest, 600u) << method;
        EXPECT_LE(bytes, 2500u) << method;
    }
}

}  // namespace
