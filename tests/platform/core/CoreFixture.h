/*
 * Drives the engine singleton through Init, frames and Shutdown around each test, while probes
 * report what the engine calls on them. Probes write to one shared trace, so entries from
 * different objects appear in true call order. Tests run frames, then compare the trace, and the
 * teardown fails a test that leaks objects or routines.
 */
#pragma once
// Shared fixture for the engine-core tests: a fresh headless engine per test and a probe component
// that writes its hooks into one trace.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace coretest {

// The static inside an inline function is a single vector for the whole program, so tests in
// separate source files share it.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

// Records lifecycle hooks as "label:Hook". Per-frame hooks are recorded only when ticks is true.
class Probe : public engine::Component {
public:
    explicit Probe(std::string label, bool ticks = false) : label_(std::move(label)), ticks_(ticks) {}
    // A hook's own entry is written before its callback runs, so entries caused by the callback
    // come after it. onUpdate runs even when ticks is false.
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onDisable, onDestroy;
    // Counted whether or not ticks is set, so a test can check updates without filling the trace.
    int updates = 0, fixedUpdates = 0;
    void Note(const char* what) { Trace().push_back(label_ + ":" + what); }

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        if (ticks_) Note("FixedUpdate");
    }
    void Update() override {
        ++updates;
        if (ticks_) Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (ticks_) Note("LateUpdate");
    }
    void OnDisable() override {
        Note("OnDisable");
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }

private:
    std::string label_;
    bool ticks_;
};

inline void RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Get().RunFrame();
}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Init(engine::EngineConfig{});
        engine::SceneManager::ClearRegistry();
        engine::SceneManager::SetLoadSlices(2);
        Trace().clear();
    }
    void TearDown() override {
        // Shutdown has to come first: the two counts below measure what outlived it.
        engine::Engine::Get().Shutdown();
        EXPECT_EQ(engine::Object::LiveObjectCount(), 0) << "objects left after shutdown";
        EXPECT_EQ(engine::detail::RunningRoutineCount(), 0) << "routines left after shutdown";
        engine::SceneManager::ClearRegistry();
        // The time scale is static state, so a test that stopped time must not pass that on to the
        // next one.
        engine::Time::SetTimeScale(1);
        Trace().clear();
    }
    static void Frames(int n) { RunFrames(n); }
    static std::vector<std::string> TakeTrace() {
        std::vector<std::string> t;
        // The swap also empties the shared trace, so the next call returns just what was recorded
        // since this one.
        t.swap(Trace());
        return t;
    }
};

}  // namespace coretest
