/*
 * Lays out an icon and a number side by side from a gap measured once in Awake. SetAmount passes
 * the text's preferred width to RecalculatePositions, which derives both x positions and then the
 * plate from them. Awake has to run before the first layout, or the gap counts as 0.
 */
#include "game/ui/ScalingLabelBehavior.h"

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace nf {

void ScalingLabelBehavior::Awake() {
    if (!label || !icon) return;
    engine::RectTransform& l = label->GetRectTransform();
    engine::RectTransform& i = icon->GetRectTransform();
    // Treats each x position as the middle of its rectangle, as does the layout below.
    spacing = (l.GetAnchoredPosition().x - l.GetWidth() / 2) - (i.GetAnchoredPosition().x + i.GetWidth() / 2);
}

void ScalingLabelBehavior::SetAmount(int amount) {
    if (!label) return;
    label->SetText(std::to_string(amount));
    RecalculatePositions(label->GetPreferredWidth());
}

void ScalingLabelBehavior::RecalculatePositions(float w) {
    if (!label || !icon) return;
    engine::RectTransform& l = label->GetRectTransform();
    engine::RectTransform& i = icon->GetRectTransform();
    l.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, w);
    const float iw = i.GetWidth();
    float labelX = 0, iconX = 0;
    switch (aligment) {
        case AligmentType::Left:
            iconX = iw / 2;
            labelX = iw + spacing + w / 2;
            break;
        case AligmentType::Center:
            // With iw 40, spacing 10 and w 100, the label sits at 25 and the icon at -55; the pair
            // spans -75 to 75, centred on 0.
            labelX = (iw + spacing) / 2;
            iconX = iw / 2 - (w + iw + spacing) / 2;
            break;
        case AligmentType::Right:
            labelX = -w / 2;
            iconX = -w - spacing - iw / 2;
            break;
    }
    l.SetAnchoredPosition({labelX, l.GetAnchoredPosition().y});
    i.SetAnchoredPosition({iconX, i.GetAnchoredPosition().y});
    if (plate) {
        const float left = iconX - iw / 2 - platePadding, right = labelX + w / 2 + platePadding;
        plate->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, right - left);
        plate->SetAnchoredPosition({(left + right) / 2, plate->GetAnchoredPosition().y});
    }
}

}  // namespace nf
