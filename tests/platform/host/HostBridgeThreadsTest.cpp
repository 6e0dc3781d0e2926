// The host delivers from its own threads while the main thread dispatches: every accepted message
// arrives once, in each sender's order, and the log (which both sides write) stays whole. Run in the
// ThreadSanitizer build too (`make tsan`), where a race here is a failure.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/host/HostBridge.h"

namespace {

TEST(HostBridgeThreads, MessagesFromSeveralThreadsArriveOnceInEachSendersOrder) {
    engine::HostBridge::Reset();
    std::map<std::string, std::vector<int>> got;
    engine::HostBridge::SetReceiver([&](const std::string& method, const std::string& payload) {
        got[method].push_back(std::stoi(payload));
    });
    constexpr int kSenders = 4, kEach = 500;
    std::atomic<int> accepted{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> senders;
    for (int t = 0; t < kSenders; ++t)
        senders.emplace_back([t, &accepted] {
            for (int i = 0; i < kEach; ++i) {
                if (engine::HostBridge::Deliver("callSender" + std::to_string(t), std::to_string(i))) ++accepted;
                if (i % 100 == 0) engine::Log::Info("sender {} at {}", t, i);  // the log from another thread
            }
        });
    std::thread dispatcher([&] {
        // Stands in for the main thread's frames.
        while (!done.load()) engine::HostBridge::DispatchQueued();
        engine::HostBridge::DispatchQueued();
    });
    for (auto& s : senders) s.join();
    done = true;
    dispatcher.join();
    int total = 0;
    for (const auto& [method, values] : got) {
        total += static_cast<int>(values.size());
        for (size_t i = 1; i < values.size(); ++i) ASSERT_LT(values[i - 1], values[i]) << method;
    }
    EXPECT_EQ(total, accepted.load());
    EXPECT_EQ(accepted.load(), kSenders * kEach);  // well under the queue's limit when drained
    engine::HostBridge::Reset();
}

}  // namespace
