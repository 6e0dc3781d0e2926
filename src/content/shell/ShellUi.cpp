/*
 * Builds the shell's shared controls and layout out of the UI kit's nodes, pictures and texts.
 * Each maker creates its objects under a given parent and returns pointers to the parts a caller
 * may wire up; parts that were not asked for stay null. MakePanel lays the ground with a backdrop,
 * a form and a column, MakeFrame usually goes into that column, and buttons go into the frame or
 * its body. Later siblings lie over earlier ones, so the order of creation matters throughout.
 * Insets given to Fill run left, bottom, right, top.
 */
#include "content/shell/ShellUi.h"

#include <algorithm>
#include <memory>

#include "game/ui/ModalArea.h"
#include "game/shell/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"

namespace nf::shellui {

using engine::Color;
using engine::RectTransform;

const char* ButtonSprite(ButtonStyle s) {
    switch (s) {
        case ButtonStyle::Green: return "ui/button_green";
        case ButtonStyle::Gold: return "ui/button_gold";
        case ButtonStyle::Red: return "ui/button_red";
        case ButtonStyle::Blue: return "ui/button_blue";
        // Grey leaves the switch for the shared return below, which also serves a value outside
        // the enum. With no default case, a compiler can warn when a new style is left out.
        case ButtonStyle::Grey: break;
    }
    return "ui/button_grey";
}

// [SECTION] controls

namespace {
engine::Button& AddButton(RectTransform& rt, engine::UIImage& face) {
    auto* b = rt.GetGameObject().AddComponent<engine::Button>();
    // The button and its face are on the same object; the face was made by the caller with its
    // last argument true, so that it takes the clicks.
    b->SetTargetGraphic(&face);
    Focusable(*b);
    b->colors.highlightedColor = Color(1.f, 0.96f, 0.86f, 1.f);
    b->colors.disabledColor = Color(0.55f, 0.55f, 0.6f, 1.f);
    return *b;
}
}  // namespace

ButtonParts MakeButton(RectTransform& parent, const char* name, ButtonStyle style, glm::vec2 anchor, glm::vec2 pos,
                       glm::vec2 size, const char* icon, const Bilingual& label, float fontSize) {
    ButtonParts p;
    RectTransform& rt = Node(parent, name, anchor, pos, size);
    p.rect = &rt;
    p.face = &Sliced(rt, ButtonSprite(style), Color::White(), true);
    p.button = &AddButton(rt, *p.face);
    const bool hasLabel = !label.Empty();
    // The icon is 62% of the button's height, up to 120: a button 150 high gets 93, and the limit
    // is reached a little above 193.
    const float side = std::min(size.y * 0.62f, 120.f);
    if (icon && *icon) {
        // Adding half the side puts the icon's left edge, not its centre, 34 from the button's
        // edge.
        RectTransform& ic = hasLabel ? Node(rt, "Icon", {0, 0.5f}, {34 + side * 0.5f, 4}, {side, side})
                                     : Node(rt, "Icon", {0.5f, 0.5f}, {0, 4}, {side, side});
        p.icon = &Image(ic, icon);
    }
    if (hasLabel) {
        // The text starts 10 past the icon. For a button 150 high that is 34 + 93 + 10 = 137;
        // without an icon it is 28, the same as the right margin.
        const float left = icon && *icon ? 34 + side + 10 : 28;
        RectTransform& lr = Fill(rt, "Label", {left, 16, 28, 12});
        p.label = &Label(lr, label, fontSize, colors::Text);
    }
    return p;
}

ButtonParts MakeIconButton(RectTransform& parent, const char* name, ButtonStyle style, glm::vec2 anchor, glm::vec2 pos,
                           float side, const char* icon, const Bilingual& caption) {
    ButtonParts p;
    RectTransform& rt = Node(parent, name, anchor, pos, {side, side});
    p.rect = &rt;
    p.face = &Sliced(rt, ButtonSprite(style), Color::White(), true);
    p.button = &AddButton(rt, *p.face);
    const bool hasCaption = !caption.Empty();
    RectTransform& ic =
        Node(rt, "Icon", {0.5f, 0.5f}, {0, hasCaption ? 14 : 4}, glm::vec2(side * (hasCaption ? 0.56f : 0.66f)));
    p.icon = &Image(ic, icon);
    if (hasCaption) {
        RectTransform& lr = Node(rt, "Caption", {0.5f, 0}, {0, 30}, {side - 16, 40});
        p.label = &Label(lr, caption, 30, colors::Text);
    }
    return p;
}

// [SECTION] frames and panels

FrameParts MakeFrame(RectTransform& parent, const char* name, glm::vec2 pos, glm::vec2 size, const Bilingual& title,
                     Color ribbon) {
    FrameParts f;
    RectTransform& fr = Node(parent, name, {0.5f, 0.5f}, pos, size);
    // A block behind the frame takes the clicks that miss every button, so they do not fall through.
    Sliced(fr, "ui/panel", Color::White(), true);
    f.frame = &fr;
    // Leaves 26 on three sides and 120 at the top for the ribbon, so a 980x1440 frame has a body
    // of 928x1294. The top gap stays even when there is no title.
    RectTransform& inner = Fill(fr, "Inner", {26, 26, 26, 120});
    Sliced(inner, "ui/panel_inner", Color(1, 1, 1, 0.9f));
    f.body = &inner;
    if (!title.Empty()) {
        // The ribbon straddles the frame's top edge: 104 high and centred 8 below it, it reaches
        // 44 above and 60 below, clear of the body. Its width stops at 620, so a 900-wide frame
        // gets 620 and a 700-wide one 580.
        RectTransform& rib = Node(fr, "Ribbon", {0.5f, 1}, {0, -8}, {std::min(size.x - 120, 620.f), 104});
        Sliced(rib, "ui/badge", ribbon);
        RectTransform& tr = Fill(rib, "Title", {30, 14, 30, 12});
        f.title = &Label(tr, title, 58, colors::Text);
    }
    return f;
}

ButtonParts MakeCloseButton(RectTransform& frame) {
    ButtonParts b = MakeIconButton(frame, "CloseBtn", ButtonStyle::Red, {1, 1}, {-16, -16}, 120, "icons/close");
    // Replaces the placing done by MakeIconButton: with the pivot in the top-right corner, the
    // button sticks out 18 past the frame's right and top edges.
    b.rect->SetPivot({1, 1});
    b.rect->SetAnchoredPosition({18, 18});
    return b;
}

PanelParts MakePanel(engine::GameObject& root, BasePanel& panel, Color backdrop) {
    PanelParts p;
    RectTransform& rt = RectTransform::Of(root);
    // Anchors on all four corners with zero offsets make the root cover its parent at any screen
    // size.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
    p.root = &rt;
    p.content = &Fill(rt, "Content");
    p.backdrop = &Fill(*p.content, "Backdrop");
    auto* block = p.backdrop->GetGameObject().AddComponent<engine::UIBox>();
    block->Style().backgroundColor = backdrop;
    block->SetRaycastTarget(true);  // the screens below take no clicks
    // The form is the backdrop's sibling, not its parent, so a safe-area inset moves the controls
    // while the backdrop still covers the whole screen. Made second, it lies over the backdrop.
    p.form = &Fill(*p.content, "Form");
    auto* safe = p.form->GetGameObject().AddComponent<engine::SafeArea>();
    // The host's banner may show over the bottom of the screen while a panel is open: the form stays
    // above it, so no button of a panel is ever under the advertisement.
    p.form->GetGameObject().AddComponent<BannerClearance>();
    // The callback is stored in the panel and may be called after the form is gone; the weak
    // reference then gives null and the inset is ignored.
    engine::WeakRef<engine::SafeArea> safeRef(safe);
    panel.applyInset = [safeRef](const SafeInset& inset) {
        // The maximum offsets point inwards as negative numbers while extraInsets wants positive
        // distances, hence the minus signs: an offsetMax.y of -80 becomes a top inset of 80.
        if (engine::SafeArea* s = safeRef.Get())
            s->extraInsets = {inset.offsetMin.x, inset.offsetMin.y, -inset.offsetMax.x, -inset.offsetMax.y};
    };
    RectTransform& col = RectTransform::Create("Column", p.form);
    // Both anchors share the middle in x, so the size delta is a fixed width of 1080; in y they
    // span the form, so a delta of 0 means its full height.
    col.SetAnchors({0.5f, 0}, {0.5f, 1});
    col.SetSizeDelta({1080, 0});
    col.SetAnchoredPosition({0, 0});
    col.GetGameObject().AddComponent<ClearColumn>();
    p.column = &col;
    return p;
}

// [SECTION] backgrounds

RectTransform& NightBackdrop(RectTransform& parent) {
    RectTransform& sky = Fill(parent, "Night");
    Box(sky, colors::Night);
    // Bands that lighten towards the horizon.
    static const float bands[][2] = {{0.00f, 0.10f}, {0.10f, 0.08f}, {0.18f, 0.06f}, {0.24f, 0.04f}};
    // Each band starts where the one before it ends: 0.22 to 0.32, then 0.40, 0.46 and 0.50 of the
    // height. The first begins under the ground's top edge at 0.24, so no gap shows between them,
    // and each step up is darker.
    for (int i = 0; i < 4; ++i) {
        RectTransform& b = RectTransform::Create("Band", &sky);
        b.SetAnchors({0, bands[i][0] + 0.22f}, {1, bands[i][0] + bands[i][1] + 0.22f});
        b.SetOffsetMin({0, 0});
        b.SetOffsetMax({0, 0});
        Box(b, Color(0.16f - 0.02f * i, 0.13f - 0.015f * i, 0.26f - 0.03f * i, 0.55f));
    }
    // Stars on fixed places (anchors), small dots that read as points at any scale.
    static const float stars[][3] = {{0.08f, 0.93f, 10}, {0.21f, 0.86f, 6},  {0.33f, 0.95f, 8}, {0.47f, 0.88f, 5},
                                     {0.62f, 0.97f, 7},  {0.71f, 0.83f, 9},  {0.86f, 0.91f, 6}, {0.93f, 0.78f, 8},
                                     {0.14f, 0.74f, 5},  {0.39f, 0.79f, 7},  {0.55f, 0.72f, 5}, {0.78f, 0.69f, 6},
                                     {0.05f, 0.62f, 6},  {0.95f, 0.58f, 5},  {0.27f, 0.66f, 4}, {0.66f, 0.61f, 4}};
    for (const auto& s : stars) {
        // The third number is a radius, doubled here for the size: 10 gives a dot 20 across.
        RectTransform& st = Node(sky, "Star", {s[0], s[1]}, {0, 0}, {s[2] * 2, s[2] * 2});
        Image(st, "ui/dot", Color(1, 0.95f, 0.8f, 0.75f));
    }
    // Made before the moon so that it lies behind it; the same anchor and sizes of 300 and 170
    // leave a ring 65 wide.
    RectTransform& halo = Node(sky, "MoonHalo", {0.8f, 0.86f}, {0, 0}, {300, 300});
    Image(halo, "ui/dot", Color(1.f, 0.9f, 0.6f, 0.12f));
    RectTransform& moon = Node(sky, "Moon", {0.8f, 0.86f}, {0, 0}, {170, 170});
    Image(moon, "ui/dot", Color(1.f, 0.95f, 0.78f, 1.f));
    // The four fields of the game along the ground, darkened into the night.
    static const char* fields[] = {"stages/forest", "stages/graveyard", "stages/ice", "stages/ruins"};
    RectTransform& ground = RectTransform::Create("Ground", &sky);
    ground.SetAnchors({0, 0}, {1, 0.24f});
    ground.SetOffsetMin({0, 0});
    ground.SetOffsetMax({0, 0});
    Box(ground, Color(0.05f, 0.04f, 0.08f, 1));
    for (int i = 0; i < 4; ++i) {
        RectTransform& f = RectTransform::Create(fields[i], &ground);
        // Each field takes a quarter of the width, the third one 0.5 to 0.75, and the 4-unit
        // offsets leave 8 between neighbours. The loop's count must match the list of names.
        f.SetAnchors({i * 0.25f, 0.25f}, {(i + 1) * 0.25f, 1.f});
        f.SetOffsetMin({4, 0});
        f.SetOffsetMax({-4, 0});
        engine::UIImage& img = Image(f, fields[i], Color(0.55f, 0.55f, 0.7f, 0.85f));
        img.SetPreserveAspect(false);
    }
    // Made last so that it covers the feet of the fields, from 0.25 to 0.45 of the ground, in the
    // ground's own colour.
    RectTransform& fog = RectTransform::Create("Fog", &ground);
    fog.SetAnchors({0, 0}, {1, 0.45f});
    fog.SetOffsetMin({0, 0});
    fog.SetOffsetMax({0, 0});
    Box(fog, Color(0.05f, 0.04f, 0.08f, 0.85f));
    return sky;
}

RectTransform& TitleLogo(RectTransform& parent, glm::vec2 anchor, glm::vec2 pos, float width) {
    RectTransform& logo = Node(parent, "Logo", anchor, pos, {width, 300});
    // The title takes -45 to 125 around the logo's middle and the tag line -125 to -55, so a gap
    // of 10 stays between them inside the 300-high box.
    RectTransform& title = Node(logo, "Title", {0.5f, 0.5f}, {0, 40}, {width, 170});
    Label(title, "brand.title"_txt, 116, colors::Gold);
    RectTransform& tag = Node(logo, "Tag", {0.5f, 0.5f}, {0, -90}, {width, 70});
    Label(tag, "brand.tagline"_txt, 48, colors::TextDim);
    return logo;
}

}  // namespace nf::shellui
