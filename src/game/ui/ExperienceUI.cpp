/*
 * Draws the bar by masking a full-width fill from the right, so only the mask's inset changes, and
 * writes the level text.
 */
#include "game/ui/ExperienceUI.h"

#include <fmt/format.h>

#include "game/shell/AdShow.h"
#include "game/shell/Texts.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace nf {

float ExperienceUI::ClampProgress(float p) {
    if (!(p > 0)) return 0;  // NaN and negatives
    return p < 1 ? p : 1;
}

void ExperienceUI::SetProgress(float p) {
    progress = ClampProgress(p);
    if (!rectMask) return;
    glm::vec4 pad = rectMask->GetPadding();
    // Progress 0.75 on a mask 400 wide gives an inset of 100, leaving 300 visible.
    pad.z = RightInset(progress, engine::RectTransform::Of(rectMask->GetGameObject()).GetWidth());
    rectMask->SetPadding(pad);
}

void ExperienceUI::SetLevelText(int levelNumber) {
    if (!levelText) return;
    levelText->SetText(TrFormat("xp.level"_txt, levelNumber));
}

}  // namespace nf
