#pragma once
// ShellUi: the building blocks every shell screen is assembled from, so all panels share one look -
// rounded frames (ui/panel) with a title ribbon on a dark translucent backdrop, chunky sliced buttons
// (ui/button_*) with an icon and a label, accent colours by meaning (gold coins, green stamina, blue
// XP / information, red danger), texts drawn by the engine in the current language.
//
// The pieces (nodes, pictures, texts, the palette) are the game's UI kit (content/ui/UiKit.h); this adds
// the shell's buttons, frames and panel bodies. Geometry is in reference units of the 1080x1920 design.
// A panel is laid out in its "column": a 1080-wide strip over the full height of the safe area, centred
// on the screen, so the same layout holds on tall phones (1080x2400) and in landscape. Texts made here
// carry a TextFit, so a long translation shrinks instead of leaving its box. Labels are texts of the
// strings table (Chinese / English); an empty text means none.
#include <glm/vec2.hpp>

#include "content/ui/UiKit.h"

namespace engine {
class GameObject;
}

namespace nf {

class BasePanel;

namespace shellui {

// The kit's pieces and palette, under the shell's name.
namespace colors = uikit::colors;
using uikit::Box;
using uikit::Fill;
using uikit::Focusable;
using uikit::Image;
using uikit::Label;
using uikit::Localize;
using uikit::Node;
using uikit::PlainText;
using uikit::Sliced;
using uikit::Stretched;
using uikit::Text;

enum class ButtonStyle { Green, Gold, Red, Blue, Grey };
const char* ButtonSprite(ButtonStyle s);

// [SECTION] controls
struct ButtonParts {
    engine::Button* button = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::UIImage* face = nullptr;
    engine::UIImage* icon = nullptr;
    engine::UIText* label = nullptr;
};
// A sliced button; icon (atlas name) on the left of the label, or centred without a label.
ButtonParts MakeButton(engine::RectTransform& parent, const char* name, ButtonStyle style, glm::vec2 anchor,
                       glm::vec2 pos, glm::vec2 size, const char* icon, const Bilingual& label,
                       float fontSize = 54.f);
// A square icon button with a small caption under it (home-screen side buttons).
ButtonParts MakeIconButton(engine::RectTransform& parent, const char* name, ButtonStyle style, glm::vec2 anchor,
                           glm::vec2 pos, float side, const char* icon, const Bilingual& caption = {});

// [SECTION] frames and panels
struct FrameParts {
    engine::RectTransform* frame = nullptr;  // the rounded panel
    engine::RectTransform* body = nullptr;   // inner area below the ribbon
    engine::UIText* title = nullptr;
};
FrameParts MakeFrame(engine::RectTransform& parent, const char* name, glm::vec2 pos, glm::vec2 size,
                     const Bilingual& title, engine::Color ribbon = colors::Gold);
// The red round close button in the frame's top-right corner.
ButtonParts MakeCloseButton(engine::RectTransform& frame);

struct PanelParts {
    engine::RectTransform* root = nullptr;
    engine::RectTransform* content = nullptr;   // first child: carries the panel's inner fade
    engine::RectTransform* backdrop = nullptr;
    engine::RectTransform* form = nullptr;      // safe area, host inset applied
    engine::RectTransform* column = nullptr;    // 1080 wide, centred, full height of the form
};
// The standard panel body: a full-screen backdrop (blocking the screens below) and the column. The
// panel's applyInset seam moves the form by the host's safe inset.
PanelParts MakePanel(engine::GameObject& root, BasePanel& panel, engine::Color backdrop = colors::Backdrop);

// A night sky over the whole screen for the full-screen shell screens (start, loading, home): bands of
// darkening blue, stars, a moon, and the silhouettes of the four stage fields along the bottom.
engine::RectTransform& NightBackdrop(engine::RectTransform& parent);
// The game's title lettering ("夜野" / "NIGHTFIELD") with its tag line.
engine::RectTransform& TitleLogo(engine::RectTransform& parent, glm::vec2 anchor, glm::vec2 pos, float width);

}  // namespace shellui
}  // namespace nf
