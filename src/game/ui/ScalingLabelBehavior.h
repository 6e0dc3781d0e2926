#pragma once
// ScalingLabelBehavior: an icon-and-number label ("[coin] 1250") that keeps the pair together as the
// number's width changes.
//
// At creation it measures the authored gap between the icon's right edge and the label's left edge
// (`spacing`, from the anchored x positions and widths). SetAmount writes the number, sizes the label to
// its preferred text width W and places both along x only (icon width I):
//   Left:   icon x = I/2,                     label x = I + spacing + W/2
//   Center: label x = (I + spacing)/2,         icon x = I/2 - (W + I + spacing)/2
//   Right:  label x = -W/2,                    icon x = -W - spacing - I/2
// so the icon always stands left of the number. Needs a label and an icon (either missing: the number
// is still written when there is a label, nothing is moved). An optional backing plate (a sibling drawn
// under both) is resized to hold the pair with `platePadding` to spare on the left and right, so the
// number stays readable over whatever moves under it however many digits it has.
#include <cstdint>

#include "platform/core/Component.h"

namespace engine {
class RectTransform;
class UIText;
class UIImage;
}  // namespace engine

namespace nf {

enum class AligmentType : int32_t { Left = 0, Center = 1, Right = 2 };

class ScalingLabelBehavior : public engine::Component {
public:
    engine::UIText* label = nullptr;
    engine::UIImage* icon = nullptr;
    AligmentType aligment = AligmentType::Left;
    engine::RectTransform* plate = nullptr;
    float platePadding = 0;

    void SetAmount(int amount);
    // Lays the pair out for a label width (the preferred width of the text in SetAmount).
    void RecalculatePositions(float labelWidth);
    float Spacing() const { return spacing; }

protected:
    void Awake() override;

private:
    float spacing = 0;
};

}  // namespace nf
