/*
 * Gives audio tests a headless engine on the loopback output with two generated clips, and puts
 * the global state back afterwards. SetUp moves the data path to a folder of its own before prefs
 * are reloaded and the engine starts. It reads the log counts last, so NewWarnings and NewErrors
 * leave out what was logged while starting.
 */
#pragma once
// A headless engine with the audio loopback, a private data folder and a few made-up clips.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

namespace nftest {

// Makes a mono 330 Hz sine with a peak of 12000 out of 32767, about 0.37 of full scale. Half a
// second at 44100 Hz is 22050 samples.
inline std::shared_ptr<engine::AudioClip> MakeTone(std::string name, float seconds, int rate = 44100) {
    engine::PcmData pcm;
    pcm.sampleRate = rate;
    pcm.channels = 1;
    pcm.samples.resize(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = static_cast<int16_t>(12000 * std::sin(2 * 3.14159265 * 330 * i / rate));
    return std::make_shared<engine::AudioClip>(std::move(name), std::move(pcm));
}

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test programs running at the same time, and the counter
        // separates tests within one program.
        dataDir = std::string(NIGHTFIELD_TEST_TMP) + "/audio-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter++);
        // Process ids come round again, so a folder left by an interrupted run may already bear
        // this name.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Paths::SetPersistentDataPath(dataDir);
        engine::Prefs::Reload();
        engine::EngineConfig cfg;
        cfg.headless = true;
        engine::Engine::Get().Init(cfg);
        ASSERT_EQ(engine::AudioSystem::Init(engine::AudioOutput::Loopback), engine::AudioOutput::Loopback);
        engine::Resources::Put<engine::AudioClip>("Sounds/TestHalf", MakeTone("TestHalf", 0.5f));
        engine::Resources::Put<engine::AudioClip>("Sounds/TestLong", MakeTone("TestLong", 3.0f));
        warningsAtStart = engine::Log::WarningCount();
        errorsAtStart = engine::Log::ErrorCount();
    }
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        engine::AudioSystem::Shutdown();
        engine::Resources::Unregister("Sounds/TestHalf");
        engine::Resources::Unregister("Sounds/TestLong");
        engine::Resources::UnloadCached();
        // The path changes before prefs are reloaded and the folder is deleted last, so later
        // tests do not keep values read from it.
        engine::Paths::SetPersistentDataPath({});
        engine::Prefs::Reload();
        std::filesystem::remove_all(dataDir);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().RunFrame();
    }
    int64_t NewWarnings() const { return engine::Log::WarningCount() - warningsAtStart; }
    int64_t NewErrors() const { return engine::Log::ErrorCount() - errorsAtStart; }

    std::string dataDir;
    int64_t warningsAtStart = 0, errorsAtStart = 0;
};

}  // namespace nftest
