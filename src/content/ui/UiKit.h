#pragma once
// UiKit: the pieces every screen of the game is built from - the shell's panels, the stage's windows
// and the in-stage HUD - and the one palette they share.
//
// Geometry is in reference units of the 1080x1920 design. Nodes are rectangles placed on an anchor point
// (Node) or stretched over their parent (Fill); graphics and texts go on a node. Text() carries a TextFit,
// so a long translation shrinks instead of leaving its box; PlainText() keeps its size (numbers laid out
// by their own behaviour, damage numbers made by the hundred). Label() and Localize() show a text of
// the strings table in the current language and follow the language chosen at start.
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/shell/Texts.h"
#include "platform/core/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace nf::uikit {

// [SECTION] palette
namespace colors {
inline const engine::Color Backdrop{0.03f, 0.02f, 0.06f, 0.78f};
inline const engine::Color Outline{0.102f, 0.078f, 0.125f, 1.f};  // the art's outline colour #1a1420
inline const engine::Color Text{0.97f, 0.95f, 0.90f, 1.f};
inline const engine::Color TextDim{0.78f, 0.74f, 0.84f, 1.f};
inline const engine::Color Gold{1.f, 0.80f, 0.27f, 1.f};
inline const engine::Color Green{0.50f, 0.88f, 0.38f, 1.f};
inline const engine::Color Blue{0.45f, 0.70f, 1.f, 1.f};
inline const engine::Color Red{1.f, 0.42f, 0.40f, 1.f};
inline const engine::Color Night{0.07f, 0.06f, 0.12f, 1.f};
inline const engine::Color NightHigh{0.13f, 0.11f, 0.22f, 1.f};
// Over the field (stage windows and HUD): pure white lettering and a warmer gold read over the bright
// effects under them; the shade behind the windows and the danger red of the boss warning.
inline const engine::Color FieldText{1.f, 1.f, 1.f, 1.f};
inline const engine::Color FieldGold{1.f, 0.82f, 0.25f, 1.f};
inline const engine::Color Shade{0.04f, 0.03f, 0.06f, 1.f};
inline const engine::Color Danger{0.93f, 0.25f, 0.25f, 1.f};
// The HUD's plates under counters and the timer (the panel art, nearly opaque).
inline const engine::Color Plate{1.f, 1.f, 1.f, 0.88f};
// The warm tint of the control that has the keyboard's or the gamepad's focus.
inline const engine::Color Focus{1.f, 0.93f, 0.72f, 1.f};
}  // namespace colors

// [SECTION] rectangles
engine::RectTransform& Node(engine::RectTransform& parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                            glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f});
// Stretched over the parent, inset per side (left, bottom, right, top); negative insets reach past it.
engine::RectTransform& Fill(engine::RectTransform& parent, const char* name, glm::vec4 insets = {0, 0, 0, 0});

// [SECTION] graphics (an empty sprite: none, set later)
// A picture fitted into the node, keeping its shape.
engine::UIImage& Image(engine::RectTransform& node, std::string_view sprite,
                       engine::Color colour = engine::Color::White(), bool raycast = false);
// A picture stretched over the node.
engine::UIImage& Stretched(engine::RectTransform& node, std::string_view sprite,
                           engine::Color colour = engine::Color::White(), bool raycast = false);
// A nine-sliced picture (frames, buttons, bars).
engine::UIImage& Sliced(engine::RectTransform& node, std::string_view sprite,
                        engine::Color colour = engine::Color::White(), bool raycast = false);
engine::UIBox& Box(engine::RectTransform& node, engine::Color background, float border = 0,
                   engine::Color borderColour = colors::Outline);

// [SECTION] texts
engine::UIText& PlainText(engine::RectTransform& node, float size, engine::Color colour,
                          engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool wrap = false);
// PlainText with a TextFit: shrinks to its box.
engine::UIText& Text(engine::RectTransform& node, float size, engine::Color colour,
                     engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool wrap = false);
// Shows `text` in the current language now and after every language change.
engine::UIText& Localize(engine::UIText& t, const Bilingual& text);
engine::UIText& Label(engine::RectTransform& node, const Bilingual& text, float size, engine::Color colour,
                      engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool wrap = false);

// [SECTION] controls
// The focused control shows itself to keyboard and gamepad players: a warm tint, a slow breath of
// `pulse` and the selection arrows on both sides.
void Focusable(engine::Selectable& s, float pulse = 0.06f);

}  // namespace nf::uikit
