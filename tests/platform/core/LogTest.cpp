/*
 * Checks that Log formats its text, counts messages per level and passes them to a sink until that
 * sink is removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

TEST(Log, CountsLevelsAndFeedsSinks) {
    // The counters are static, so messages logged by earlier tests would spoil the totals.
    engine::Log::ResetCounts();
    std::vector<std::string> seen;
    int id = engine::Log::AddSink([&](engine::LogLevel, std::string_view t) { seen.emplace_back(t); });
    engine::Log::Info("a {}", 1);
    engine::Log::Warning("b");
    engine::Log::Error("c {}", "x");
    // The sink writes to a local vector and must be gone before that vector is. The error logged
    // next is still counted, but the sink does not see it.
    engine::Log::RemoveSink(id);
    engine::Log::Error("after");
    EXPECT_EQ(engine::Log::InfoCount(), 1);
    EXPECT_EQ(engine::Log::WarningCount(), 1);
    EXPECT_EQ(engine::Log::ErrorCount(), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a 1", "b", "c x"}));
}
