#pragma once
// Shared fixture for the renderer tests: a fresh headless engine with the renderer on the null backend
// (it answers bounds, visibility and draw counts as the window would), the fonts, and a tiny test atlas:
//   "test/square"  64x64 px, ppu 64 (1 unit), pivot centre
//   "test/panel"   32x32 px, ppu 32, pivot centre, border 8 on every side (sliced)
//   "test/tile"    16x16 px, ppu 16, pivot bottom-left
//   "other/square" the same square on a second page (to see a page change split a batch)
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Atlas.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Text.h"
#include "platform/render/null/NullBackend.h"

namespace rendertest {

inline engine::Image SolidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
        img.rgba[i + 3] = a;
    }
    return img;
}

inline void LoadTestAtlas() {
    std::string error;
    const char* main = R"({"page": "test", "width": 128, "height": 64, "origin": "top-left", "sprites": {
        "test/square": {"x": 0, "y": 0, "w": 64, "h": 64, "pivotX": 0.5, "pivotY": 0.5, "ppu": 64},
        "test/panel": {"x": 64, "y": 0, "w": 32, "h": 32, "pivotX": 0.5, "pivotY": 0.5, "ppu": 32,
                       "border": [8, 8, 8, 8]},
        "test/tile": {"x": 96, "y": 0, "w": 16, "h": 16, "pivotX": 0, "pivotY": 0, "ppu": 16}}})";
    ASSERT_TRUE(engine::Atlas::AddPage(SolidImage(128, 64, 200, 100, 50), main, "test.json", error)) << error;
    const char* other = R"({"page": "other", "width": 64, "height": 64, "sprites": {
        "other/square": {"x": 0, "y": 0, "w": 64, "h": 64, "pivotX": 0.5, "pivotY": 0.5, "ppu": 64}}})";
    ASSERT_TRUE(engine::Atlas::AddPage(SolidImage(64, 64, 10, 200, 10), other, "other.json", error)) << error;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Init(engine::EngineConfig{});
        auto backend = std::make_unique<engine::NullBackend>();
        nullBackend = backend.get();
        renderer = std::make_unique<engine::Renderer>(std::move(backend));
        renderer->Attach();
        std::string error;
        ASSERT_TRUE(engine::Fonts::Init("", error)) << error;
        LoadTestAtlas();
    }
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        renderer.reset();
        engine::Atlas::Clear();
        engine::Time::SetTimeScale(1);
    }

    static engine::GameObject* MakeCamera(glm::vec3 at = {0, 0, -10}, float size = 5.f) {
        engine::GameObject* go = engine::GameObject::Create("Camera");
        go->GetTransform().SetPosition(at);
        go->AddComponent<engine::Camera>()->SetOrthographicSize(size);
        return go;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().RunFrame();
    }

    engine::NullBackend* nullBackend = nullptr;
    std::unique_ptr<engine::Renderer> renderer;
};

}  // namespace rendertest
