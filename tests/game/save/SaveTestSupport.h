/*
 * Gives each test a folder of its own, named after its suite and name, and directs the game's
 * persistent data there. Log lines are collected from SetUp on, so tests can check both the files
 * and what was reported about them. TearDown undoes the global settings, which would otherwise
 * reach the next test.
 */
#pragma once
// Shared fixture for save tests: a fresh persistent folder per test and captured log lines.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "game/save/SerializationHelper.h"
#include "peer/PeerSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace nf::testing {

class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = FreshDir(std::string("save-") + info->test_suite_name() + "-" + info->name());
        engine::Paths::SetPersistentDataPath(dir);
        // Background writes may log from their own thread, so the lines are guarded by the mutex
        // here and in Count.
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            std::lock_guard lock(mutex);
            lines.emplace_back(level, std::string(text));
        });
    }
    void TearDown() override {
        // The sink captures this fixture and must be gone before it is destroyed.
        engine::Log::RemoveSink(sink);
        SerializationHelper::ClearWriteInterruptForTesting();
        engine::Paths::SetPersistentDataPath("");
    }
    std::string File(const std::string& name = "game_save") const { return dir + "/" + name; }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    int Count(engine::LogLevel level, const std::string& part) {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto& [l, t] : lines) n += (l == level && t.find(part) != std::string::npos);
        return n;
    }

    std::string dir;
    int sink = 0;
    std::mutex mutex;
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
};

}  // namespace nf::testing
