#pragma once
// Fixture for the shell panel tests: the shell fixture (fresh engine, private data folder, host bridge)
// plus the null renderer with fonts and the built atlas pages, a phone-sized screen, the run's services
// (save, audio, input), the shell's templates and persistent objects, and the simulated host answering
// on the next frame. Pointer input goes through the engine's own input system (InputSystem::Get()).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/RunServices.h"
#include "content/shell/ShellContent.h"
#include "game/flow/GameController.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/ShellFixture.h"
#include "game/shell/UIManager.h"
#include "game/shell/panels/ShellRules.h"
#include "platform/core/Log.h"
#include "platform/input/InputFrame.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Atlas.h"
#include "platform/render/Renderer.h"
#include "platform/render/Text.h"
#include "platform/render/null/NullBackend.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIScreen.h"

namespace paneltest {

class PanelTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        renderer = std::make_unique<engine::Renderer>(std::make_unique<engine::NullBackend>());
        renderer->Attach();
        std::string error;
        ASSERT_TRUE(engine::Fonts::Init("", error)) << error;
        if (!engine::Atlas::Page("ui")) engine::Atlas::LoadBuiltPages();
        engine::UIScreen::SetSizeOverride({1080, 1920});
        engine::InputFrame::Install(engine::Engine::Get(), false, engine::InputSystem::Get());
        nf::BrawnManager::SetClock([this] { return now; });
        nf::CreateRunServices();
        nf::RegisterShellTemplates();
        StartHost(nf::DefaultSimulatedHostSettings(), 0);
        host->Settings().videoSeconds = 0.5f;
        nf::EnsureShellServices();
        errorsBefore = engine::Log::ErrorCount();
        Frames(2);
    }
    void TearDown() override {
        EXPECT_EQ(engine::Log::ErrorCount(), errorsBefore) << "errors were logged";
        ShellTest::TearDown();
        nf::GameController::ClearRegistry();
        nf::BrawnManager::SetClock(nullptr);
        nf::ShellRules::SetLevelCountOverride(0);
        engine::InputFrame::Uninstall(engine::Engine::Get());
        renderer.reset();
        engine::UIScreen::ClearOverrides();
    }

    // Runs frames of the simulated clock for `seconds`.
    static void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }

    // Screen centre of a control, and a mouse click there (press and release on two frames).
    static glm::vec2 Centre(engine::Component& c) {
        glm::vec2 k[4];
        engine::RectTransform::Of(c.GetGameObject()).GetScreenCorners(k);
        return (k[0] + k[2]) * 0.5f;
    }
    static void Click(engine::Component& c) {
        engine::InputSystem& in = engine::InputSystem::Get();
        in.InjectMouseMove(Centre(c));
        Frames(1);
        in.InjectMouseButton(engine::MouseButton::Left, true);
        Frames(1);
        in.InjectMouseButton(engine::MouseButton::Left, false);
        Frames(1);
    }
    // Commands the host received since the last call, as "name(parameter)".
    std::vector<std::string> TakeSent() {
        std::vector<std::string> out(host->Received().begin() + static_cast<long>(seen), host->Received().end());
        seen = host->Received().size();
        return out;
    }
    static bool Contains(const std::vector<std::string>& v, const std::string& s) {
        for (const std::string& x : v)
            if (x == s) return true;
        return false;
    }

    int64_t now = 1'700'000'000;
    std::unique_ptr<engine::Renderer> renderer;
    int errorsBefore = 0;
    size_t seen = 0;
};

}  // namespace paneltest
