#pragma once
// Fixture for the shell tests: a fresh headless engine, a private data folder, the host bridge
// installed, and (optionally) the simulated host and the message receiver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "game/shell/ClientIdeMessage.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/SimulatedShellHost.h"
#include "game/shell/UIManager.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/host/HostBridge.h"
#include "platform/host/PictureDownload.h"
#include "platform/tween/Tween.h"
#include "platform/core/CoreFixture.h"  // tests/platform/core

namespace shelltest {

class ShellTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dataDir = std::string(NIGHTFIELD_TEST_TMP) + "/shell-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter++);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Paths::SetPersistentDataPath(dataDir);
        engine::Prefs::Reload();
        CoreTest::SetUp();
        engine::HostBridge::Reset();
        engine::HostBridge::Install();
        engine::PictureDownload::Install();
    }
    void TearDown() override {
        host.reset();
        engine::PictureDownload::CancelAll();
        engine::PictureDownload::Uninstall();
        engine::HostBridge::Uninstall();
        engine::HostBridge::Reset();
        nf::UIManager::Instance().Reset();
        CoreTest::TearDown();
        nf::LanguageManager::ResetForTests();
        engine::tween::KillAll();
        engine::Paths::SetPersistentDataPath("");
        engine::Prefs::Reload();
    }

    // The simulated host, answering after `delay` real seconds.
    nf::SimulatedShellHost& StartHost(nf::SimulatedHostSettings s = nf::DefaultSimulatedHostSettings(),
                                     float delay = 0) {
        s.answerDelay = delay;
        host = std::make_unique<nf::SimulatedShellHost>(std::move(s));
        host->Install();
        return *host;
    }
    nf::ClientIdeMessage* MakeReceiver() {
        auto* go = engine::GameObject::Create("ClientIdeMessage");
        return go->AddComponent<nf::ClientIdeMessage>();
    }
    // Delivers a message and runs one frame (the bridge dispatches it then).
    static void Message(const std::string& method, const std::string& payload) {
        engine::HostBridge::Deliver(method, payload);
        Frames(1);
    }

    std::string dataDir;
    std::unique_ptr<nf::SimulatedShellHost> host;
};

// Records what reached the host.
class RecordingTransport final : public engine::IHostTransport {
public:
    void Send(std::string_view m, std::string_view p) override { sent.push_back(std::string(m) + "(" + std::string(p) + ")"); }
    std::vector<std::string> sent;
};

}  // namespace shelltest
