// The ad canvas: the native-ad view (a card along the bottom of the screen), the icon-sized ad view
// (a mini icon placed where the host says), the ad mask and the host-started events, built with the
// shell's UI parts and kept for the whole run. The host's native ads are drawn here with the game's own
// frames; their texts and pictures arrive through the views' AdViewParts.
#include "content/shell/ShellContent.h"
#include "content/shell/ShellUi.h"
#include "game/shell/AdViews.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/ModalArea.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIScreen.h"

namespace nf {

using engine::Color;
using engine::RectTransform;
namespace ui = shellui;

namespace {

// The ad views set their canvas's scale for themselves (576 x 1024 portrait, matched by width;
// 1024 x 576 landscape, matched by height), every frame so a resized window follows.
class AdCanvasScaler final : public engine::Component {
protected:
    // Sets the scale as soon as the component wakes, so that the first frame is already laid out
    // for the real window; LateUpdate then follows later changes of size.
    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    // Does nothing while the window has no area, as when it is minimised, and so keeps the last
    // good scale. The icon view is looked up anew on each call, and without one just the canvas
    // scale is set.
    void Apply() {
        auto* scaler = GetComponent<engine::CanvasScaler>();
        const glm::vec2 s = engine::UIScreen::Size();
        if (!scaler || s.x <= 0 || s.y <= 0) return;
        float match = 0;
        // ReferenceResolution also fills in match, so it has to run before the next line passes
        // match on.
        scaler->SetReferenceResolution(ADCanvasInfo::ReferenceResolution(glm::ivec2(s), match));
        scaler->SetMatchWidthOrHeight(match);
        if (auto* icon = GetComponentInChildrenOf()) {
            // Converts window pixels to canvas units for the icon view. A 1080x2400 window matched
            // by width to 576 has a factor of 1.875, so the view is told 576x1280. A factor of 0
            // would divide by zero, and the pixel size is used instead.
            const float f = scaler->ComputeScaleFactor(s);
            icon->screenSize = f > 0 ? s / f : s;
        }
    }
    ADCanvasIconInfo* GetComponentInChildrenOf() { return GetGameObject().GetComponentInChildren<ADCanvasIconInfo>(true); }
};

// A null button is skipped, so callers can pass on a pointer without checking it first.
void OnClick(engine::Button* b, std::function<void()> fn) {
    if (b) b->onClick.Subscribe(std::move(fn));
}

// Makes a rect clickable without changing its look: the image is fully transparent by default but
// gives the pointer something to hit. With no transition the button does not tint that image, so a
// colour set later by placeCloseButton stays. With navigation off, keys and pads pass the ad areas
// by.
engine::Button& ClickArea(RectTransform& rt, Color colour = Color(1, 1, 1, 0)) {
    auto* img = rt.GetGameObject().AddComponent<engine::UIImage>();
    img->SetColor(colour);
    auto* b = rt.GetGameObject().AddComponent<engine::Button>();
    b->SetTargetGraphic(img);
    b->transition = engine::Selectable::Transition::None;
    b->navigation.mode = engine::Navigation::Mode::None;
    return *b;
}

// One picture target per AdPicture value, indexed by the enum's number; the three-picture group
// takes three consecutive entries from Three0. A view fills just the entries it draws, and the
// rest stay empty. The array must grow if the enum gets a larger value.
struct PictureSlots {
    engine::WeakRef<engine::UIImage> slot[7];
};

// A picture for an entry that this view did not build, or whose image is gone, is dropped quietly.
void SetPicture(PictureSlots& s, AdPicture which, Picture p) {
    engine::UIImage* img = s.slot[static_cast<int>(which)].Get();
    if (!img) return;
    // The colour has to be chosen before the next line moves p away, since it depends on whether p
    // holds a picture. An empty picture makes the image transparent; otherwise a blank white
    // rectangle would show in its place.
    img->SetColor(Color(1, 1, 1, p ? 1.f : 0.f));
    img->SetSprite(std::move(p));
}

// Starts transparent and keeps the picture's proportions, so a picture of another shape is fitted
// into the slot and not stretched.
engine::UIImage& PictureSlot(RectTransform& parent, const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    RectTransform& rt = ui::Node(parent, name, anchor, pos, size);
    engine::UIImage& img = ui::Image(rt, "", Color(1, 1, 1, 0));
    img.SetPreserveAspect(true);
    return img;
}

// Builds the card first, then gives the view its setters and click handlers, and hides the card at
// the end. The view component sits on the holder, which stays active, so it is still there to show
// the card later.
void BuildNativeView(RectTransform& canvas) {
    RectTransform& holder = ui::Fill(canvas, "NativeAdView");
    auto* view = holder.GetGameObject().AddComponent<ADCanvasInfo>();
    auto slots = std::make_shared<PictureSlots>();

    // Anchored and pivoted at the bottom centre, the card floats 8 above the screen's edge. In the
    // 576-wide portrait layout its 556 leave 10 free on either side.
    RectTransform& card = ui::Node(holder, "NativeAd", {0.5f, 0}, {0, 8}, {556, 150}, {0.5f, 0});
    ui::Sliced(card, "ui/panel", Color::White(), true).SetPixelsPerUnitMultiplier(2.f);
    view->NativeAd = &card.GetGameObject();
    BannerArea::SetBanner(&card);  // the windows keep clear of it while it shows
    RectTransform& tag = ui::Node(card, "AdTag", {0, 1}, {14, -8}, {64, 30}, {0, 1});
    ui::Sliced(tag, "ui/badge", ui::colors::Blue).SetPixelsPerUnitMultiplier(2.f);
    RectTransform& tagText = ui::Fill(tag, "Text", {4, 2, 4, 2});
    ui::Label(tagText, "ad.tag"_txt, 20, ui::colors::Text);

    // Pictures: by creative type one of the groups on the left shows.
    RectTransform& pics = ui::Node(card, "Pictures", {0, 0.5f}, {20, -6}, {108, 108}, {0, 0.5f});
    // The app icon and the four groups fill the same 108x108 square. The icon comes first and so
    // lies beneath the others; it is not a slot and remains visible wherever no picture covers it.
    RectTransform& appIcon = ui::Fill(pics, "AppIcon");
    ui::Image(appIcon, "portraits/knight");
    RectTransform& big = ui::Fill(pics, "AdImageGroup");
    slots->slot[int(AdPicture::Image)] = &ui::Image(big, "", Color(1, 1, 1, 0));
    RectTransform& small = ui::Fill(pics, "AdSmallGroup");
    slots->slot[int(AdPicture::Small)] = &ui::Image(small, "", Color(1, 1, 1, 0));
    RectTransform& three = ui::Fill(pics, "AdThreeGroup");
    // The centres are at -36, 0 and 36. With a width of 34 the pictures are 2 apart and run from
    // -53 to 53, just inside the 108 square.
    for (int i = 0; i < 3; ++i)
        slots->slot[int(AdPicture::Three0) + i] = &PictureSlot(three, "Image", {0.5f, 0.5f}, {(i - 1) * 36.f, 0}, {34, 100});
    RectTransform& vid = ui::Fill(pics, "AdVideoGroup");
    slots->slot[int(AdPicture::Video)] = &ui::Image(vid, "", Color(1, 1, 1, 0));
    // A child of the video group, so the play mark appears and disappears with it.
    RectTransform& play = ui::Node(vid, "Play", {0.5f, 0.5f}, {0, 0}, {48, 48});
    ui::Image(play, "icons/video");
    view->AdImageGroup = &big.GetGameObject();
    view->AdSmallGroup = &small.GetGameObject();
    view->AdThreeGroup = &three.GetGameObject();
    view->AdVideoGroup = &vid.GetGameObject();
    // The groups overlap, so they start hidden and the view switches on the one that fits the
    // creative.
    for (engine::GameObject* g : {view->AdImageGroup, view->AdSmallGroup, view->AdThreeGroup, view->AdVideoGroup})
        g->SetActive(false);

    RectTransform& texts = ui::Node(card, "AdTextGroup", {0, 0.5f}, {142, -4}, {250, 110}, {0, 0.5f});
    // The click area covers the whole text block, so a press between the title and the source
    // counts as well.
    engine::Button& textClick = ClickArea(texts);
    view->AdTextGroup = &texts.GetGameObject();
    RectTransform& titleRt = ui::Node(texts, "AdTitle", {0, 1}, {0, 0}, {250, 56}, {0, 1});
    engine::UIText& title = ui::Text(titleRt, 32, ui::colors::Gold, engine::TextAnchor::MiddleLeft);
    RectTransform& srcRt = ui::Node(texts, "AdSourceText", {0, 0}, {0, 4}, {250, 44}, {0, 0});
    engine::UIText& source = ui::Text(srcRt, 24, ui::colors::TextDim, engine::TextAnchor::MiddleLeft);

    // Made without a label of its own, because the wording comes from the host: the text built
    // below is filled through setButtonText.
    ui::ButtonParts btn = ui::MakeButton(card, "AdBtn", ui::ButtonStyle::Gold, {1, 0.5f}, {-96, -6}, {120, 84}, nullptr,
                                         {}, 30);
    RectTransform& btnLabel = ui::Fill(*btn.rect, "AdBtnText", {10, 12, 10, 8});
    engine::UIText& btnText = ui::Text(btnLabel, 30, ui::colors::Text);

    // The close area the host sizes and places (invisible unless the host tests it), then the visible
    // close mark over it.
    RectTransform& closeArea = ui::Node(card, "AdCloseBtn", {1, 1}, {0, 0}, {80, 80}, {1, 1});
    engine::Button& closeBg = ClickArea(closeArea);
    // A later sibling of the close area, so it lies on top, and where the two overlap the press
    // goes to the mark. The two lead to different calls: the area reports clickNativeCloseBg, the
    // mark onNativeClose. Offset (6, 6) lets the mark stick out a little over the card's corner.
    RectTransform& closeIcon = ui::Node(card, "AdCloseIcon", {1, 1}, {6, 6}, {44, 44}, {1, 1});
    engine::Button& closeMark = ClickArea(closeIcon);
    RectTransform& closeMarkRt = ui::Node(closeIcon, "Mark", {0.5f, 0.5f}, {0, 0}, {36, 36});
    ui::Image(closeMarkRt, "icons/close", Color(1, 1, 1, 0.85f));

    // The setters below are stored in the view and run whenever the host sends something, so they
    // reach the widgets through weak references and do nothing once a widget is gone.
    engine::WeakRef<engine::UIText> t(&title), s(&source), b(&btnText);
    engine::WeakRef<engine::RectTransform> ca(&closeArea);
    engine::WeakRef<engine::UIImage> caImg(closeArea.GetGameObject().GetComponent<engine::UIImage>());
    view->parts.setTitle = [t](std::string_view v) { if (auto* x = t.Get()) x->SetText(std::string(v)); };
    view->parts.setSource = [s](std::string_view v) { if (auto* x = s.Get()) x->SetText(std::string(v)); };
    view->parts.setButtonText = [b](std::string_view v) { if (auto* x = b.Get()) x->SetText(std::string(v)); };
    // The closure shares ownership of the slot table, which keeps the table alive after this
    // function returns.
    view->parts.setPicture = [slots](AdPicture which, Picture p) { SetPicture(*slots, which, std::move(p)); };
    // This view has a single close area, so the flag is ignored. Just the press area is resized,
    // moved and coloured; the visible mark stays in its corner.
    view->parts.placeCloseButton = [ca, caImg](bool, glm::vec2 size, glm::vec2 pos, Color c) {
        if (auto* r = ca.Get()) {
            r->SetSizeDelta(size);
            r->SetAnchoredPosition(pos);
        }
        if (auto* i = caImg.Get()) i->SetColor(c);
    };
    engine::WeakRef<ADCanvasInfo> v(view);
    OnClick(btn.button, [v] { if (auto* x = v.Get()) x->clickNativeBtn(); });
    OnClick(&textClick, [v] { if (auto* x = v.Get()) x->clickNativeTextGroup(); });
    OnClick(&closeBg, [v] { if (auto* x = v.Get()) x->clickNativeCloseBg(); });
    OnClick(&closeMark, [v] { if (auto* x = v.Get()) x->onNativeClose(); });
    // Hidden once everything is wired; the view shows the card through its NativeAd pointer.
    card.GetGameObject().SetActive(false);
}

// Builds two alternative forms under one group: a round mini icon and a small native card. They
// share one slot table and one set of setters, and the setters that place things take a flag
// saying which form is meant.
void BuildIconView(RectTransform& canvas) {
    RectTransform& holder = ui::Fill(canvas, "IconAdView");
    auto* view = holder.GetGameObject().AddComponent<ADCanvasIconInfo>();
    auto slots = std::make_shared<PictureSlots>();
    RectTransform& group = ui::Fill(holder, "Icon_NativeGroup");
    view->Icon_NativeGroup = &group.GetGameObject();

    // Mini icon: a round frame with the picture (the game's hero until the host sends one) and a close mark.
    RectTransform& mini = ui::Node(group, "Icon_miniAD", {1, 1}, {-70, -250}, view->miniRectSize);
    // The mini icon's size comes from the view's own field, as the card's does further down, so
    // that the view's placing and the drawn size agree.
    view->Icon_miniAD = &mini.GetGameObject();
    RectTransform& ring = ui::Fill(mini, "Ring");
    ui::Image(ring, "ui/card_icon_back");
    // The default picture has the same inset of 10 as the ad picture that follows. The later one
    // lies on top but is transparent until a picture is set, so the default shows through until
    // then.
    RectTransform& hero = ui::Fill(mini, "Default", {10, 10, 10, 10});
    ui::Image(hero, "portraits/witch");
    RectTransform& picRt = ui::Fill(mini, "Icon_miniAdImage", {10, 10, 10, 10});
    engine::UIImage& pic = ui::Image(picRt, "", Color(1, 1, 1, 0));
    slots->slot[int(AdPicture::Mini)] = &pic;
    engine::Button& click = ClickArea(picRt, Color(1, 1, 1, 0));
    (void)click;
    RectTransform& closeArea = ui::Node(mini, "Icon_miniAdCloseBtn", {1, 1}, {0, 0}, {40, 40}, {1, 1});
    engine::Button& closeBg = ClickArea(closeArea);
    // As on the large card, the mark is a later sibling of the close area and wins where they
    // overlap.
    RectTransform& closeIcon = ui::Node(mini, "Icon_miniAdCloseIcon", {1, 1}, {10, 10}, {34, 34}, {1, 1});
    engine::Button& closeMark = ClickArea(closeIcon);
    RectTransform& mark = ui::Fill(closeIcon, "Mark");
    ui::Image(mark, "icons/close", Color(1, 1, 1, 0.9f));
    RectTransform& tag = ui::Node(mini, "AdTag", {0.5f, 0}, {0, -6}, {56, 24});
    ui::Sliced(tag, "ui/badge", ui::colors::Blue).SetPixelsPerUnitMultiplier(2.5f);
    RectTransform& tagText = ui::Fill(tag, "Text", {4, 1, 4, 1});
    ui::Label(tagText, "ad.tag"_txt, 16, ui::colors::Text);

    // Icon-sized native card for the other icon types.
    RectTransform& card = ui::Node(group, "Icon_NativeAd", {1, 1}, {-110, -300}, view->iconRectSize);
    ui::Sliced(card, "ui/panel", Color::White(), true).SetPixelsPerUnitMultiplier(2.f);
    view->NativeAd = &card.GetGameObject();
    RectTransform& titleRt = ui::Node(card, "Icon_AdTitle", {0.5f, 0}, {0, 40}, {180, 40});
    engine::UIText& title = ui::Text(titleRt, 24, ui::colors::Gold);
    RectTransform& picArea = ui::Node(card, "Pictures", {0.5f, 1}, {0, -14}, {120, 110}, {0.5f, 1});
    RectTransform& big = ui::Fill(picArea, "Icon_AdImageGroup");
    slots->slot[int(AdPicture::Image)] = &ui::Image(big, "", Color(1, 1, 1, 0));
    RectTransform& small = ui::Fill(picArea, "Icon_AdSmallGroup");
    slots->slot[int(AdPicture::Small)] = &ui::Image(small, "", Color(1, 1, 1, 0));
    RectTransform& three = ui::Fill(picArea, "Icon_AdThreeGroup");
    // The same arrangement as on the large card with wider steps: centres at -40, 0 and 40 and a
    // width of 38 run from -59 to 59 within the 120 of the picture area.
    for (int i = 0; i < 3; ++i)
        slots->slot[int(AdPicture::Three0) + i] = &PictureSlot(three, "Image", {0.5f, 0.5f}, {(i - 1) * 40.f, 0}, {38, 100});
    RectTransform& vid = ui::Fill(picArea, "Icon_AdVideoGroup");
    slots->slot[int(AdPicture::Video)] = &ui::Image(vid, "", Color(1, 1, 1, 0));
    view->AdImageGroup = &big.GetGameObject();
    view->AdSmallGroup = &small.GetGameObject();
    view->AdThreeGroup = &three.GetGameObject();
    view->AdVideoGroup = &vid.GetGameObject();
    for (engine::GameObject* g : {view->AdImageGroup, view->AdSmallGroup, view->AdThreeGroup, view->AdVideoGroup})
        g->SetActive(false);
    RectTransform& srcRt = ui::Node(card, "Icon_AdSourceText", {0.5f, 0}, {0, 14}, {180, 26});
    engine::UIText& source = ui::Text(srcRt, 18, ui::colors::TextDim);
    // The card has its own close area and mark, apart from the mini icon's, and both pairs are
    // wired to the same two calls of the view.
    RectTransform& cardClose = ui::Node(card, "Icon_AdCloseBtn", {1, 1}, {0, 0}, {60, 60}, {1, 1});
    engine::Button& cardCloseBg = ClickArea(cardClose);
    RectTransform& cardCloseIcon = ui::Node(card, "Icon_AdCloseIcon", {1, 1}, {6, 6}, {36, 36}, {1, 1});
    engine::Button& cardCloseMark = ClickArea(cardCloseIcon);
    RectTransform& mark2 = ui::Fill(cardCloseIcon, "Mark");
    ui::Image(mark2, "icons/close", Color(1, 1, 1, 0.9f));

    engine::WeakRef<engine::UIText> t(&title), s(&source);
    engine::WeakRef<engine::RectTransform> miniRt(&mini), cardRt(&card), miniClose(&closeArea), cardCloseRt(&cardClose);
    view->parts.setTitle = [t](std::string_view v) { if (auto* x = t.Get()) x->SetText(std::string(v)); };
    view->parts.setSource = [s](std::string_view v) { if (auto* x = s.Get()) x->SetText(std::string(v)); };
    view->parts.setPicture = [slots](AdPicture which, Picture p) { SetPicture(*slots, which, std::move(p)); };
    // Picks the close area of the form in question and does nothing if it is gone. The image to
    // colour is fetched from the rect, where ClickArea put it for both forms.
    view->parts.placeCloseButton = [miniClose, cardCloseRt](bool isMini, glm::vec2 size, glm::vec2 pos, Color c) {
        RectTransform* r = (isMini ? miniClose : cardCloseRt).Get();
        if (!r) return;
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(pos);
        if (auto* img = r->GetGameObject().GetComponent<engine::UIImage>()) img->SetColor(c);
    };
    // Moves a whole form to another point of the screen. Both anchors are set to the same point,
    // so the size stays what it was and pos is the distance from that point; with anchor (0, 1)
    // and position (70, -250) the form sits near the upper left corner.
    view->parts.placeIconRoot = [miniRt, cardRt](bool isMini, glm::vec2 anchor, glm::vec2 pos) {
        RectTransform* r = (isMini ? miniRt : cardRt).Get();
        if (!r) return;
        r->SetAnchors(anchor, anchor);
        r->SetAnchoredPosition(pos);
    };
    engine::WeakRef<ADCanvasIconInfo> v(view);
    OnClick(&click, [v] { if (auto* x = v.Get()) x->clickNativeBtn(); });
    OnClick(&closeBg, [v] { if (auto* x = v.Get()) x->clickNativeCloseBg(); });
    OnClick(&closeMark, [v] { if (auto* x = v.Get()) x->onNativeClose(); });
    OnClick(&cardCloseBg, [v] { if (auto* x = v.Get()) x->clickNativeCloseBg(); });
    OnClick(&cardCloseMark, [v] { if (auto* x = v.Get()) x->onNativeClose(); });
    // Both forms and their group start hidden, so showing an ad takes two steps: the group and one
    // of the forms. The holder with the view component stays active.
    mini.GetGameObject().SetActive(false);
    card.GetGameObject().SetActive(false);
    group.GetGameObject().SetActive(false);
}

// The mask component sits on the holder while only the child View is switched on and off, so the
// component itself is not deactivated along with the cover.
void BuildMask(RectTransform& canvas) {
    RectTransform& holder = ui::Fill(canvas, "ADMask");
    auto* mask = holder.GetGameObject().AddComponent<JADMask>();
    RectTransform& view = ui::Fill(holder, "View");
    auto* cover = view.GetGameObject().AddComponent<engine::UIBox>();
    cover->Style().backgroundColor = Color(0.02f, 0.02f, 0.04f, 0.85f);
    // The cover fills the screen and takes raycasts, so while it shows, presses stop there and do
    // not reach the ads or the game below.
    cover->SetRaycastTarget(true);
    RectTransform& text = ui::Node(view, "Text", {0.5f, 0.5f}, {0, 0}, {500, 80});
    ui::Label(text, "ad.loading"_txt, 36, ui::colors::Text);
    mask->View = &view.GetGameObject();
    view.GetGameObject().SetActive(false);
}

}  // namespace

// Builds the canvas once for the whole run; a second call would make a second canvas beside the
// first.
void BuildAdCanvas() {
    engine::GameObject* root = engine::GameObject::Create("ADCanvas");
    // Without this, the next scene change would destroy the canvas along with the views that the
    // host talks to.
    engine::DontDestroyOnLoad(root);
    RectTransform& rt = RectTransform::Of(*root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    // Puts this canvas above those with a sort order under 50.
    canvas->SetSortOrder(50);
    root->AddComponent<engine::CanvasScaler>();
    // The build order is the drawing order: the icon lies over the native card, and the mask
    // covers both.
    BuildNativeView(rt);
    BuildIconView(rt);
    BuildMask(rt);
    GiveHostEventObjects(*root->AddComponent<JOperateFunction>());
    // Added after the canvas scaler and the views, so that its first Apply finds the scaler to set
    // and the icon view to inform.
    root->AddComponent<AdCanvasScaler>();
}

}  // namespace nf
