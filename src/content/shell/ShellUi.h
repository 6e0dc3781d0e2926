#pragma once
// ShellUi: the building blocks every shell screen is assembled from, so all panels share one look -
// rounded frames (ui/panel) with a title ribbon on a dark translucent backdrop, chunky sliced buttons
// (ui/button_*) with an icon and a label, accent colours by meaning (gold coins, green stamina, blue
// XP / information, red danger), texts drawn by the engine in the current language.
//
// Geometry is in reference units of the 1080x1920 design. A panel is laid out in its "column": a
// 1080-wide strip over the full height of the safe area, centred on the screen, so the same layout holds
// on tall phones (1080x2400) and in landscape. Texts made here carry a TextFit, so a long translation
// shrinks instead of leaving its box. Labels are LanguageTextComponents (Chinese / English).
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine {
class GameObject;
}

namespace nf {

class BasePanel;

namespace shellui {

// [SECTION] palette
namespace colors {
inline const engine::Color Backdrop{0.03f, 0.02f, 0.06f, 0.78f};
inline const engine::Color Outline{0.102f, 0.078f, 0.125f, 1.f};
inline const engine::Color Text{0.97f, 0.95f, 0.90f, 1.f};
inline const engine::Color TextDim{0.78f, 0.74f, 0.84f, 1.f};
inline const engine::Color Gold{1.f, 0.80f, 0.27f, 1.f};
inline const engine::Color Green{0.50f, 0.88f, 0.38f, 1.f};
inline const engine::Color Blue{0.45f, 0.70f, 1.f, 1.f};
inline const engine::Color Red{1.f, 0.42f, 0.40f, 1.f};
inline const engine::Color Night{0.07f, 0.06f, 0.12f, 1.f};
inline const engine::Color NightHigh{0.13f, 0.11f, 0.22f, 1.f};
}  // namespace colors

enum class ButtonStyle { Green, Gold, Red, Blue, Grey };
const char* ButtonSprite(ButtonStyle s);

// [SECTION] rectangles
engine::RectTransform& Node(engine::RectTransform& parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                            glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f});
// Stretched over the parent, inset per side (left, bottom, right, top).
engine::RectTransform& Fill(engine::RectTransform& parent, const char* name, glm::vec4 insets = {0, 0, 0, 0});

// [SECTION] graphics
engine::UIImage& Image(engine::RectTransform& node, std::string_view sprite, engine::Color colour = engine::Color::White(),
                       bool raycast = false);
engine::UIImage& Sliced(engine::RectTransform& node, std::string_view sprite, engine::Color colour = engine::Color::White(),
                        bool raycast = false);
engine::UIBox& Box(engine::RectTransform& node, engine::Color background, float border = 0,
                   engine::Color borderColour = colors::Outline);
// A text on node (fitted); `zh`/`en` empty = set in code.
engine::UIText& Text(engine::RectTransform& node, float size, engine::Color colour,
                     engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool wrap = false);
engine::UIText& Label(engine::RectTransform& node, std::string_view zh, std::string_view en, float size,
                      engine::Color colour, engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                      bool wrap = false);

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
                       glm::vec2 pos, glm::vec2 size, const char* icon, std::string_view zh, std::string_view en,
                       float fontSize = 54.f);
// A square icon button with a small caption under it (home-screen side buttons).
ButtonParts MakeIconButton(engine::RectTransform& parent, const char* name, ButtonStyle style, glm::vec2 anchor,
                           glm::vec2 pos, float side, const char* icon, std::string_view zh = {},
                           std::string_view en = {});

// [SECTION] frames and panels
struct FrameParts {
    engine::RectTransform* frame = nullptr;  // the rounded panel
    engine::RectTransform* body = nullptr;   // inner area below the ribbon
    engine::UIText* title = nullptr;
};
FrameParts MakeFrame(engine::RectTransform& parent, const char* name, glm::vec2 pos, glm::vec2 size,
                     std::string_view zh, std::string_view en, engine::Color ribbon = colors::Gold);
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
