#pragma once
// TextFit: keeps a text inside its rectangle by lowering its font size (down to minSize) when the text,
// the rectangle or the language makes it too long; it grows back to baseSize when there is room again.
// Single-line texts (overflow) are fitted by width, wrapped texts by height. Runs after the frame's
// updates, so texts set in Update fit before they are drawn. Without fonts nothing is measured.
#include <string>

#include "platform/core/Component.h"

namespace engine {
class UIText;
}

namespace nf {

class TextFit final : public engine::Component {
public:
    float baseSize = 40.f;
    float minSize = 18.f;
    // Fits now (the component does it whenever text or width changed).
    void Fit();
    // True when the text lies inside its rectangle at the current size.
    static bool Fits(engine::UIText& text);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    std::string lastText;
    float lastWidth = -1, lastHeight = -1;
};

// FocusPulse: next to a selectable; while it is the selection the object breathes (scale 1 .. 1.06 on
// real time) so keyboard and gamepad players see where they are, and rests at scale 1 otherwise.
class FocusPulse final : public engine::Component {
public:
    float amount = 0.06f;

protected:
    void Update() override;
    void OnDisable() override;

private:
    float phase = 0;
    bool pulsing = false;
};

}  // namespace nf
