#pragma once
// The stage's HUD in a headless actor scene: a phone-sized screen, the game's input service on an
// injected input system with an event system reading it, an in-memory save service for the stage
// record, the panel templates registered, and helpers to build the in-stage screen (which opens the
// shell's game panel) and to tap or drag on screen pixels.
#include <map>
#include <memory>

#include "content/ui/GamePanel.h"
#include "game/flow/GameController.h"
#include "game/input/InputManager.h"
#include "game/progression/ProgressionStage.h"
#include "game/save/ISaveManager.h"
#include "game/flow/StageSave.h"
#include "game/shell/UIManager.h"
#include "game/ui/GamePanel.h"
#include "game/ui/GameScreenBehavior.h"
#include "platform/core/Pause.h"
#include "platform/input/InputFrame.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "game/player/ActorFixture.h"

namespace hudtest {

class MemorySaves final : public nf::ISaveManager {
public:
    void Save(bool) override {}
    std::shared_ptr<nf::ISave> GetSaveRecord(int32_t hash, const nf::SaveRecordType& type) override {
        auto& slot = records[hash];
        if (!slot) slot = type.create();
        return slot;
    }
    std::map<int32_t, std::shared_ptr<nf::ISave>> records;
};

class HudTest : public actortest::ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        engine::UIScreen::SetSizeOverride({1080, 1920});
        nf::UIManager::Instance().Reset();
        nf::GameController::RegisterSaveManager(&saves);
        record = saves.GetSave<nf::StageSave>(nf::GameController::kStageSaveKey);
        engine::InputFrame::Install(engine::Engine::Get(), false, system);
        auto* input = engine::GameObject::Create("Input")->AddComponent<nf::InputManager>(nullptr, &system);
        nf::GameController::RegisterInputManager(&input->Service());  // as the run services do
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>(&system);
        nf::RegisterGamePanelTemplate();
    }
    void TearDown() override {
        engine::tween::KillAll();
        ActorTest::TearDown();
        engine::InputFrame::Uninstall(engine::Engine::Get());
        nf::UIManager::Instance().Reset();
        nf::GamePanel::SetPausePanelOpener(nullptr);
        engine::PauseService::ReleaseAll();
        engine::UIScreen::ClearOverrides();
    }

    nf::GameScreenParts BuildScreen() {
        nf::GameScreenParts parts = nf::BuildGameScreen();
        Frames(1);  // start steps
        return parts;
    }
    static nf::GamePanel* Panel() { return nf::GameScreenBehavior::Panel(); }
    static glm::vec2 CentreOf(engine::Component& c) {
        glm::vec2 corners[4];
        engine::RectTransform::Of(c.GetGameObject()).GetScreenCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }
    void Tap(glm::vec2 p) {
        system.InjectTouchDown(7, p);
        Frames(1);
        system.InjectTouchUp(7, p);
        Frames(1);
    }

    MemorySaves saves;
    std::shared_ptr<nf::StageSave> record;
    engine::InputSystem system;
};

}  // namespace hudtest
