#pragma once
// A fresh headless engine per test (1/60 s frames on both clocks) with the easing host installed, and a
// helper to register and load scenes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/services/EasingManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Pause.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace nftest {

class GameEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Init(engine::EngineConfig{});
        engine::SceneManager::ClearRegistry();
        engine::SceneManager::SetLoadSlices(2);
        nf::EasingManager::Install();
    }
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        engine::SceneManager::ClearRegistry();
        engine::Time::SetTimeScale(1);
        nf::EasingManager::Uninstall();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().RunFrame();
    }
    // Registers a scene and loads it in single mode; returns once it is loaded.
    static engine::Scene* LoadScene(const std::string& name, int buildIndex,
                                    std::function<void(engine::Scene&)> builder = [](engine::Scene&) {}) {
        if (!engine::SceneManager::IsRegistered(name)) engine::SceneManager::Register(name, buildIndex, std::move(builder));
        engine::SceneManager::LoadScene(name);
        for (int i = 0; i < 20 && !engine::SceneManager::GetSceneByName(name); ++i) Frames(1);
        return engine::SceneManager::GetSceneByName(name);
    }
};

}  // namespace nftest
