#pragma once
// Shared fixture for the UI tests: a fresh headless engine with the null renderer, the fonts, a screen
// of a chosen phone size, an input system of the test's own driven through the engine's frame, and an
// event system reading it. Pointer positions are screen pixels (the size override has no letterbox).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputFrame.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Text.h"
#include "platform/render/null/NullBackend.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISystem.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Init(engine::EngineConfig{});
        renderer = std::make_unique<engine::Renderer>(std::make_unique<engine::NullBackend>());
        renderer->Attach();
        std::string error;
        ASSERT_TRUE(engine::Fonts::Init("", error)) << error;
        engine::UIScreen::SetSizeOverride({1080, 1920});
        engine::InputFrame::Install(engine::Engine::Get(), false, input);
    }
    void TearDown() override {
        engine::tween::KillAll();
        engine::Engine::Get().Shutdown();
        engine::InputFrame::Uninstall(engine::Engine::Get());
        renderer.reset();
        engine::UIScreen::ClearOverrides();
        engine::Time::SetTimeScale(1);
    }

    // An overlay canvas scaled from 1080x1920 (match 0 = width) with an event system on it.
    engine::Canvas* MakeCanvas(int sortOrder = 0, float match = 0.f, bool withEvents = true) {
        engine::GameObject* go = engine::GameObject::Create("Canvas");
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetSortOrder(sortOrder);
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        scaler->SetMatchWidthOrHeight(match);
        if (withEvents && !engine::EventSystem::Current())
            engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>(&input);
        canvas->UpdatePlacement();
        return canvas;
    }
    static engine::RectTransform& Rect(engine::Component& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                                       const char* name = "Rect") {
        engine::RectTransform& rt =
            engine::RectTransform::Create(name, &engine::RectTransform::Of(parent.GetGameObject()));
        rt.SetAnchors(anchor, anchor);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return rt;
    }
    static engine::UIImage& Image(engine::Component& parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                                  const char* name = "Image") {
        engine::RectTransform& rt = Rect(parent, anchor, pos, size, name);
        return *rt.GetGameObject().AddComponent<engine::UIImage>();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().RunFrame();
    }
    // One frame with a mouse move to p; with press / release of the left button.
    void MouseAt(glm::vec2 p) {
        input.InjectMouseMove(p);
        Frames(1);
    }
    void Click(glm::vec2 p) {
        input.InjectMouseMove(p);
        input.InjectMouseButton(engine::MouseButton::Left, true);
        Frames(1);
        input.InjectMouseButton(engine::MouseButton::Left, false);
        Frames(1);
    }

    engine::InputSystem input;
    std::unique_ptr<engine::Renderer> renderer;
};

}  // namespace uitest
