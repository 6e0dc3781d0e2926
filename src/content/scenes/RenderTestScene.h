#pragma once
// The render gallery, `nightfield --scene render-test`: every sprite of the loaded atlases in a grid,
// a hit flash and a dissolve in progress, sliced and tiled sprites, Chinese and English text (also a
// rising damage number), particles (a fountain and a looping burst) and a trail on an orbiting shot.
// Layout constants the screenshot check relies on are in RenderTestLayout.h.
namespace nf {

inline constexpr const char* kRenderTestSceneName = "render-test";
void RegisterRenderTestScene();

}  // namespace nf
