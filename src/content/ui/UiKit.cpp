/*
 * Makes the rectangles, pictures, texts and focus effects that screens are put together from. Node
 * or Fill gives a rectangle, and the graphic and text helpers add components to its game object
 * and return the picture or text for further settings. The variants stack: Image and Sliced start
 * from Stretched, while Label runs Text, itself built on PlainText, and then Localize.
 */
#include "content/ui/UiKit.h"

#include <algorithm>
#include <string>

#include "game/shell/LanguageManager.h"
#include "game/shell/panels/TextFit.h"
#include "game/ui/HighlightableButtonUI.h"
#include "platform/core/GameObject.h"

namespace nf::uikit {

using engine::Color;
using engine::RectTransform;

// [SECTION] rectangles

RectTransform& Node(RectTransform& parent, const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                    glm::vec2 pivot) {
    // Both anchors sit on one point, so the size delta is the node's full size and does not follow
    // the parent's.
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
}

RectTransform& Fill(RectTransform& parent, const char* name, glm::vec4 insets) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors({0, 0}, {1, 1});
    // Offsets at the upper corner are negated because inward is negative there: insets {10, 20,
    // 30, 40} in a 400x300 parent leave a 360x240 node.
    rt.SetOffsetMin({insets.x, insets.y});
    rt.SetOffsetMax({-insets.z, -insets.w});
    return rt;
}

// [SECTION] graphics

engine::UIImage& Stretched(RectTransform& node, std::string_view sprite, Color colour, bool raycast) {
    auto* img = node.GetGameObject().AddComponent<engine::UIImage>();
    if (!sprite.empty()) img->SetSprite(sprite);
    img->SetColor(colour);
    img->SetRaycastTarget(raycast);
    return *img;
}

engine::UIImage& Image(RectTransform& node, std::string_view sprite, Color colour, bool raycast) {
    engine::UIImage& img = Stretched(node, sprite, colour, raycast);
    img.SetPreserveAspect(true);
    return img;
}

engine::UIImage& Sliced(RectTransform& node, std::string_view sprite, Color colour, bool raycast) {
    engine::UIImage& img = Stretched(node, sprite, colour, raycast);
    img.SetType(engine::UIImage::Type::Sliced);
    return img;
}

engine::UIBox& Box(RectTransform& node, Color background, float border, Color borderColour) {
    auto* box = node.GetGameObject().AddComponent<engine::UIBox>();
    box->Style().backgroundColor = background;
    // Without a positive border the style's own border settings stay as they are and borderColour
    // goes unused.
    if (border > 0) {
        box->Style().SetBorderWidth(border);
        box->Style().borderBottomColor = box->Style().borderTopColor = box->Style().borderLeftColor =
            box->Style().borderRightColor = borderColour;
    }
    box->SetRaycastTarget(false);
    return *box;
}

// [SECTION] texts

engine::UIText& PlainText(RectTransform& node, float size, Color colour, engine::TextAnchor align, bool wrap) {
    auto* t = node.GetGameObject().AddComponent<engine::UIText>();
    t->SetFontSize(size);
    t->SetColor(colour);
    t->SetAlignment(align);
    t->SetHorizontalOverflow(wrap ? engine::TextOverflow::Wrap : engine::TextOverflow::Overflow);
    // The outline is chosen from the size given here: 30 gets 3, 29 gets 2. Nothing here picks it
    // again if the size changes later.
    t->SetOutline(size >= 30 ? 3.f : 2.f, colors::Outline);
    t->SetRaycastTarget(false);
    return *t;
}

engine::UIText& Text(RectTransform& node, float size, Color colour, engine::TextAnchor align, bool wrap) {
    engine::UIText& t = PlainText(node, size, colour, align, wrap);
    auto* fit = node.GetGameObject().AddComponent<TextFit>();
    fit->baseSize = size;
    // Keeps the floor from rising above the starting size: a text of 48 may go down to 20, one of
    // 16 stays at 16.
    fit->minSize = std::min(size, 20.f);
    return t;
}

engine::UIText& Localize(engine::UIText& t, const Bilingual& text) {
    auto* lang = t.GetGameObject().AddComponent<LanguageTextComponent>();
    lang->ChineseText = text.zh;
    lang->EnglishText = text.en;
    // The setter is held by the language component, so it keeps a weak reference and does nothing
    // once the text is gone.
    engine::WeakRef<engine::UIText> ref(&t);
    lang->setText = [ref](std::string_view s) {
        if (engine::UIText* x = ref.Get()) x->SetText(std::string(s));
    };
    // The text is right from the first frame, also before any language change is broadcast.
    t.SetText(LanguageTextComponent::WithLineBreaks(text.Now()));
    return t;
}

engine::UIText& Label(RectTransform& node, const Bilingual& text, float size, Color colour, engine::TextAnchor align,
                      bool wrap) {
    return Localize(Text(node, size, colour, align, wrap), text);
}

// [SECTION] controls

void Focusable(engine::Selectable& s, float pulse) {
    // Only the selected colour is replaced; the control's other state colours stay as the caller
    // left them.
    s.colors.selectedColor = colors::Focus;
    s.GetGameObject().AddComponent<FocusPulse>()->amount = pulse;
    s.GetGameObject().AddComponent<HighlightableButtonUI>();  // the arrows beside it for keys and pads
}

}  // namespace nf::uikit
