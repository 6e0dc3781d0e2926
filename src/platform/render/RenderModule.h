#pragma once
// RenderModule: start-up of rendering for the application.
//
// StartRendering finds the fonts (a missing font is an error naming what was looked for), loads the
// sprite atlases the build made, and then either attaches a renderer on the null backend (headless: same
// bounds, visibility and draw counts, no window) or installs the window factory with the engine, which
// opens an SDL window with an OpenGL 3.3 core or OpenGL ES 3.0 context when the app asks for one.
// A screenshot request is handed to the window's renderer; RenderingExitCode() is 1 when one was asked
// for and not written (the app ends with that code).
#include <string>

namespace engine {

struct RenderSetup {
    bool headless = true;
    bool gles = false;           // OpenGL ES 3.0 instead of OpenGL 3.3 core
    std::string fontFile;        // empty: system fonts
    std::string screenshotFile;  // empty: none
    float screenshotAt = 0.f;    // seconds of 1/60 s frames
};

bool StartRendering(const RenderSetup& setup, std::string& error);
int RenderingExitCode();

}  // namespace engine
