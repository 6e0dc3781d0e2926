#pragma once
// ExperienceUI: the experience bar with its level label (on the shell's game panel).
//
// SetProgress(p) cuts the fill from the right through the bar's mask: right inset = (1 - p) x the mask's
// own width, the other insets kept. p is clamped to 0..1 (NaN reads 0): XP above the target while
// level-ups are pending, or a damaged record, would otherwise give a negative inset and a bar spilling
// past its frame. SetLevelText(n) shows "等级 n" in Chinese, "LVL n" otherwise.
// Needs the mask and the text (either missing: that half does nothing).
#include "platform/core/Component.h"

namespace engine {
class CanvasGroup;
class RectMask;
class UIText;
}  // namespace engine

namespace nf {

class ExperienceUI : public engine::Component {
public:
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::RectMask* rectMask = nullptr;
    engine::UIText* levelText = nullptr;

    void SetProgress(float progress);
    void SetLevelText(int levelNumber);
    float Progress() const { return progress; }

    // The clamp every bar of the HUD uses: 0..1, NaN -> 0.
    static float ClampProgress(float p);
    // Right inset of a mask `width` wide showing `progress` of its fill.
    static float RightInset(float progress, float width) { return (1 - ClampProgress(progress)) * width; }

private:
    float progress = 0;
};

}  // namespace nf
