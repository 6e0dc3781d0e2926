// Templates of the start, loading, home, level and unlock panels. Layout in the 1080-wide column of the
// 1080x1920 design; the bottom 300 units stay free of controls for the host's native-ad card.
#include <fmt/format.h>

#include "content/shell/PanelTemplate.h"
#include "content/shell/ShellContent.h"
#include "game/shell/AdViews.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/ShellRules.h"

namespace nf {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
namespace ui = shellui;
namespace col = shellui::colors;

namespace {

// The loading bar with its text above: returns the holder (hidden until loading runs).
RectTransform& LoadingBar(RectTransform& column, LoadingPanelBase& p, float y) {
    // The 170 units hold the text in the top 80 (90 to 170) and the bar from 20 to 84, which
    // leaves 6 between them.
    RectTransform& holder = ui::Node(column, "Progress", {0.5f, 0}, {0, y}, {880, 170});
    RectTransform& textRt = ui::Node(holder, "LoadText", {0.5f, 1}, {0, 0}, {880, 80}, {0.5f, 1});
    p.loadText = &ui::Text(textRt, 48, col::Text);
    RectTransform& bar = ui::Node(holder, "Bar", {0.5f, 0}, {0, 20}, {860, 64}, {0.5f, 0});
    p.backImg = &ui::Sliced(bar, "ui/bar_load_back");
    // The inset of 8 leaves the fill 844 by 48 inside the 860 by 64 bar, so the back's rim stays
    // visible at full progress.
    RectTransform& area = ui::Fill(bar, "FillArea", {8, 8, 8, 8});
    RectTransform& fill = ui::Fill(area, "Fill");
    p.fillImg = &ui::Sliced(fill, "ui/bar_load_fill", col::Gold);
    p.slider = bar.GetGameObject().AddComponent<engine::Slider>();
    // The slider is only a display: it sizes the fill from its value. Not interactable and without
    // navigation, it takes no drag and no focus; without a transition, the disabled state does not
    // tint it.
    p.slider->SetFillRect(&fill);
    p.slider->SetInteractable(false);
    p.slider->transition = engine::Selectable::Transition::None;
    p.slider->navigation.mode = engine::Navigation::Mode::None;
    // Sets the empty bar without raising a value change.
    p.slider->SetValueWithoutNotify(0);
    p.progress = &holder.GetGameObject();
    return holder;
}

// The host's custom background sits over the game's own night art, invisible until a picture comes.
engine::UIImage& CustomBackground(RectTransform& backdrop) {
    RectTransform& rt = ui::Fill(backdrop, "CustomBackground");
    engine::UIImage& img = ui::Image(rt, "", Color(1, 1, 1, 0));
    img.SetPreserveAspect(false);
    return img;
}

// Three portraits in a row around the anchor, the middle one larger and a little higher. With side
// 240 the centres are at -276, 0 and 276; the middle one is 288 wide and raised by 28.8, which
// leaves 12 units between neighbours.
void Heroes(RectTransform& parent, glm::vec2 anchor, float y, float side) {
    static const char* heroes[] = {"portraits/witch", "portraits/knight", "portraits/hunter"};
    for (int i = 0; i < 3; ++i) {
        const float s = i == 1 ? side * 1.2f : side;
        RectTransform& h = ui::Node(parent, "Hero", anchor, {(i - 1) * side * 1.15f, y + (i == 1 ? side * 0.12f : 0)},
                                    {s, s});
        ui::Image(h, heroes[i]);
    }
}

// A pill on the top bar: icon, value, "+" - the whole pill is the button.
ui::ButtonParts CounterPill(RectTransform& column, const char* name, glm::vec2 pos, float width, const char* icon,
                            Color accent, engine::UIText*& value) {
    // value is a reference to the panel's own pointer, so the caller's field is filled here; the
    // button comes back in the returned parts.
    ui::ButtonParts b;
    RectTransform& rt = ui::Node(column, name, {0, 1}, pos, {width, 124}, {0, 1});
    b.rect = &rt;
    b.face = &ui::Sliced(rt, "ui/panel_inner", Color::White(), true);
    b.button = rt.GetGameObject().AddComponent<engine::Button>();
    b.button->SetTargetGraphic(b.face);
    ui::Focusable(*b.button);
    RectTransform& ic = ui::Node(rt, "Icon", {0, 0.5f}, {62, 0}, {104, 104});
    ui::Image(ic, icon);
    // The insets keep the number clear of both marks: the icon spans 10 to 114 from the left and
    // the text starts at 124; the plus spans 12 to 84 from the right and the text stops at 92.
    RectTransform& v = ui::Fill(rt, "Value", {124, 14, 92, 14});
    value = &ui::Text(v, 56, accent, TextAnchor::MiddleLeft);
    RectTransform& plus = ui::Node(rt, "Plus", {1, 0.5f}, {-48, 0}, {72, 72});
    ui::Sliced(plus, "ui/button_green").SetPixelsPerUnitMultiplier(2.f);
    RectTransform& plusText = ui::Fill(plus, "Text", {0, 6, 0, 0});
    ui::Text(plusText, 56, col::Text).SetText("+");
    return b;
}

// One level card: child 0 the picture and texts, child 1 the lock mark over it.
engine::Button* LevelCard(RectTransform& page, int level, float y) {
    // Level numbers start at 1. The card is 820 wide: the picture takes 40 to 430 and the texts
    // 460 to 780, so both sides keep a margin of 40.
    RectTransform& rt = ui::Node(page, "Level", {0.5f, 1}, {0, y}, {820, 400}, {0.5f, 1});
    engine::UIImage& face = ui::Sliced(rt, "ui/card", Color::White(), true);
    auto* b = rt.GetGameObject().AddComponent<engine::Button>();
    b->SetTargetGraphic(&face);
    ui::Focusable(*b, 0.03f);
    b->colors.disabledColor = Color(0.7f, 0.7f, 0.75f, 1.f);

    // Content has to be created before Lock: later siblings draw on top, and the child order is
    // what the card's users can rely on.
    RectTransform& content = ui::Fill(rt, "Content");
    RectTransform& thumbFrame = ui::Node(content, "Picture", {0, 0.5f}, {40, 0}, {390, 260}, {0, 0.5f});
    ui::Box(thumbFrame, col::Outline);
    RectTransform& thumb = ui::Fill(thumbFrame, "Image", {6, 6, 6, 6});
    ui::Image(thumb, ShellRules::LevelPicture(level)).SetPreserveAspect(false);
    RectTransform& num = ui::Node(content, "Number", {0, 1}, {460, -60}, {320, 80}, {0, 1});
    ui::Label(num, BothFormat("level.number"_txt, level), 60, col::Gold, TextAnchor::MiddleLeft);
    const auto [nameZh, nameEn] = ShellRules::LevelNames(level);
    RectTransform& name = ui::Node(content, "Name", {0, 1}, {460, -150}, {320, 70}, {0, 1});
    ui::Label(name, Bilingual(nameZh, nameEn), 44, col::Text, TextAnchor::MiddleLeft);
    RectTransform& cost = ui::Node(content, "Cost", {0, 0}, {460, 60}, {320, 90}, {0, 0});
    RectTransform& costIcon = ui::Node(cost, "Icon", {0, 0.5f}, {40, 0}, {80, 80});
    ui::Image(costIcon, "icons/stamina");
    RectTransform& costText = ui::Fill(cost, "Text", {96, 0, 0, 0});
    ui::Label(costText, "level.cost"_txt, 44, col::Green, TextAnchor::MiddleLeft);

    // The lock dims the whole card; its mark and its line sit over the picture, so the number, the name
    // and the cost on the right stay readable under the dimming.
    RectTransform& lock = ui::Fill(rt, "Lock", {14, 14, 14, 14});
    ui::Box(lock, Color(0.05f, 0.04f, 0.08f, 0.72f));
    // Centred on the picture: the lock area starts 14 units into the card, so 221 + 14 = 235, the
    // same as the picture's 40 plus half of its 390. Move the picture or change the inset and this
    // number, also used for the text below, must follow.
    RectTransform& lockIcon = ui::Node(lock, "Icon", {0, 0.5f}, {221, 50}, {130, 130});
    ui::Image(lockIcon, "icons/lock");
    RectTransform& lockText = ui::Node(lock, "Text", {0, 0.5f}, {221, -75}, {370, 100});
    // Names the level before this one: the card of level 3 passes 2.
    ui::Label(lockText, BothFormat("level.locked"_txt, level - 1), 40, col::Text,
              TextAnchor::MiddleCenter, true);
    lock.GetGameObject().SetActive(false);
    return b;
}

// [SECTION] start panel

void BuildStartPanel(StartPanel& p, ui::PanelParts& parts) {
    ui::NightBackdrop(*parts.backdrop);
    // Created after the night art so that it draws over it; the panel reaches it through bgImg.
    p.bgImg = &CustomBackground(*parts.backdrop);
    ui::TitleLogo(*parts.column, {0.5f, 0.7f}, {0, 0}, 960);
    Heroes(*parts.column, {0.5f, 0.44f}, 0, 240);
    // The holder is centred at 480 and so reaches down to 395; the note below it spans 330 to 390,
    // just above the 300 units kept free.
    LoadingBar(*parts.column, p, 480);
    RectTransform& note = ui::Node(*parts.column, "Note", {0.5f, 0}, {0, 360}, {900, 60});
    ui::Label(note, "start.note"_txt, 34, col::TextDim);
}

// [SECTION] loading panel

void BuildLoadPanel(LoadPanel& p, ui::PanelParts& parts) {
    ui::NightBackdrop(*parts.backdrop);
    p.bgImg = &CustomBackground(*parts.backdrop);
    // The frame gets an empty title key, as the card carries its own title under the picture.
    ui::FrameParts f = ui::MakeFrame(*parts.column, "Card", {0, 200}, {900, 820}, {});
    RectTransform& picFrame = ui::Node(*f.body, "Picture", {0.5f, 1}, {0, -40}, {760, 475}, {0.5f, 1});
    ui::Box(picFrame, col::Outline);
    RectTransform& pic = ui::Fill(picFrame, "Image", {8, 8, 8, 8});
    // The forest is only the starting picture; the panel keeps the image to change it.
    p.stageImage = &ui::Image(pic, "stages/forest");
    // Fitted, never stretched: the pictures shown here differ in shape (the wide stage pictures,
    // the square portrait on the way back to the camp).
    p.stageImage->SetPreserveAspect(true);
    // Title and tip stack without overlap: the title spans 75 to 165 from the bottom, the tip 5 to
    // 75.
    RectTransform& title = ui::Node(*f.body, "Title", {0.5f, 0}, {0, 120}, {780, 90});
    p.titleText = &ui::Text(title, 62, col::Gold);
    RectTransform& tip = ui::Node(*f.body, "Tip", {0.5f, 0}, {0, 40}, {780, 70});
    p.tipText = &ui::Text(tip, 38, col::TextDim);
    LoadingBar(*parts.column, p, 480);
}

// [SECTION] home panel

// Coins, stamina (with its timer) and settings along the top.
void HomeTopBar(MainPanel& p, RectTransform& c) {
    // Both pills hang from the top left: coins from 30 to 370, stamina from 396 to 786.
    // CounterPill also fills p.coins and p.brawns, the texts that show the values.
    p.coinsBtn = CounterPill(c, "CoinsBtn", {30, -36}, 340, "icons/coin", col::Gold, p.coins).button;
    p.brawnBtn = CounterPill(c, "BrawnBtn", {396, -36}, 390, "icons/stamina", col::Green, p.brawns).button;
    // 396 + 124 is the stamina pill's left edge plus its text inset, so the timer lines up under
    // the number. The pill ends at -160, which leaves 8 units above the timer.
    RectTransform& timer = ui::Node(c, "BrawnsTime", {0, 1}, {396 + 124, -168}, {240, 56}, {0, 1});
    p.brawnsTime = &ui::Text(timer, 40, col::Green, TextAnchor::MiddleLeft);
    ui::ButtonParts settings =
        ui::MakeIconButton(c, "SettingBtn", ui::ButtonStyle::Blue, {1, 1}, {-30, -36}, 128, "icons/settings");
    // With the pivot in the top right corner, the position is the gap to that corner, and the
    // button's top lines up with the pills at -36. The position is set again to hold for the new
    // pivot.
    settings.rect->SetPivot({1, 1});
    settings.rect->SetAnchoredPosition({-30, -36});
    p.settingBtn = settings.button;
}

// Feature entrances of a later batch on the left (hidden until their panels exist), the host's entrances
// on the right (each shown as the channel says).
void HomeSideButtons(MainPanel& p, RectTransform& c) {
    struct Side {
        const char* name;
        const char* icon;
        TextKey caption;
        engine::Button** out;
    };
    // Each row carries the address of the panel field that receives its button, so the loop can
    // fill five different members. A row added here also needs the loop's bound of 5 raised.
    const Side left[] = {{"SignBtn", "icons/calendar", "home.sign_in"_txt, &p.signBtn},
                         {"ShopBtn", "icons/shop", "home.shop"_txt, &p.shopBtn},
                         {"UpBtn", "icons/upgrades", "home.upgrade"_txt, &p.upBtn},
                         {"TurnBtn", "icons/wheel", "home.wheel"_txt, &p.turnBtn},
                         {"PackBtn", "icons/gift", "home.gift"_txt, &p.packBtn}};
    // Rows start at -700 and step by 176: -700, -876, -1052, -1228, -1404. The buttons are 150
    // high, so 26 units stay between them. The right-hand column repeats the first three heights.
    for (int i = 0; i < 5; ++i) {
        ui::ButtonParts b = ui::MakeIconButton(c, left[i].name, ui::ButtonStyle::Gold, {0, 1},
                                               {110, -700.f - i * 176.f}, 150, left[i].icon, left[i].caption);
        *left[i].out = b.button;
    }
    ui::ButtonParts privacy = ui::MakeIconButton(c, "PrivacyBtn", ui::ButtonStyle::Blue, {1, 1}, {-110, -700}, 150,
                                                 "icons/lock", "home.privacy"_txt);
    p.privacyBtn = privacy.button;
    ui::ButtonParts more = ui::MakeIconButton(c, "MoreBtn", ui::ButtonStyle::Blue, {1, 1}, {-110, -876}, 150,
                                              "icons/play", "home.more"_txt);
    // The panel's field for the "MoreBtn" object is called moveBtn.
    p.moveBtn = more.button;
    ui::ButtonParts side = ui::MakeIconButton(c, "SidebarBtn", ui::ButtonStyle::Blue, {1, 1}, {-110, -1052}, 150,
                                              "icons/home", "home.sidebar"_txt);
    side.rect->GetGameObject().AddComponent<AdShowSideBar>();
    p.sidebarBtn = side.button;
}

void BuildMainPanel(MainPanel& p, ui::PanelParts& parts) {
    ui::NightBackdrop(*parts.backdrop);
    RectTransform& glow = ui::Node(*parts.backdrop, "Halo", {0.5f, 0.5f}, {0, 30}, {900, 900});
    // Here bgImg is the soft halo behind the hero, not a full-screen picture as on the start and
    // loading panels.
    p.bgImg = &ui::Image(glow, "ui/dot", Color(1.f, 0.86f, 0.55f, 0.10f));
    // The same 0.10 as the alpha in the halo's colour above; change the two together.
    p.bgAlpha = 0.10f;
    RectTransform& c = *parts.column;
    HomeTopBar(p, c);

    ui::TitleLogo(c, {0.5f, 1}, {0, -420}, 960);
    RectTransform& stage = ui::Node(c, "Hero", {0.5f, 0.5f}, {0, 30}, {520, 520});
    ui::Image(stage, "ui/card_icon_back", Color(1, 1, 1, 0.9f));
    RectTransform& hero = ui::Node(stage, "Portrait", {0.5f, 0.5f}, {0, 0}, {440, 440});
    ui::Image(hero, "portraits/knight");

    HomeSideButtons(p, c);
    ui::ButtonParts play = ui::MakeButton(c, "PlayBtn", ui::ButtonStyle::Green, {0.5f, 0}, {0, 440}, {660, 210},
                                          "icons/play", "home.play"_txt, 78);
    p.playBtn = play.button;
    // Play is where keyboard or gamepad focus begins.
    p.firstSelected = play.button;
    parts.root->GetGameObject().AddComponent<AdShowNotBtnView>();
}

// [SECTION] level panel

// Two level cards a page; the arrows and one dot a page under them.
void LevelPages(LevelPanel& p, RectTransform& body) {
    const int count = ShellRules::LevelCount();
    const int perPage = 2;
    // Rounds up without a division: five levels would give three pages, the last with one card,
    // and zero levels none.
    for (int page = 0; page * perPage < count; ++page) {
        // The pages all fill the same area, so they are meant to be shown one at a time through
        // p.pages. The 330 units left at the bottom clear the arrows, which reach up to 315.
        RectTransform& pg = ui::Fill(body, "Page", {0, 330, 0, 20});
        // Cards are pushed in level order, so levelButtons[i] belongs to level i + 1: page 1 with
        // k = 0 makes level 3 at index 2. The tops are at -20 and -460, which leaves 40 units
        // between two cards of 400.
        for (int k = 0; k < perPage && page * perPage + k < count; ++k)
            p.levelButtons.push_back(LevelCard(pg, page * perPage + k + 1, -20.f - k * 440.f));
        p.pages.push_back(&pg.GetGameObject());
    }
    ui::ButtonParts prev =
        ui::MakeIconButton(body, "PrevBtn", ui::ButtonStyle::Blue, {0, 0}, {110, 250}, 130, "icons/play");
    // Only the icon is turned, so the arrow points left while the button's face keeps its shading.
    prev.icon->GetTransform().SetLocalRotation(180);
    p.prevBtn = prev.button;
    p.nextBtn =
        ui::MakeIconButton(body, "NextBtn", ui::ButtonStyle::Blue, {1, 0}, {-110, 250}, 130, "icons/play").button;
    const int pages = static_cast<int>(p.pages.size());
    for (int i = 0; i < pages; ++i) {
        // Centres the row for any number of pages: three dots stand at -60, 0 and 60, two at -30
        // and 30.
        RectTransform& dot = ui::Node(body, "Dot", {0.5f, 0}, {(i - (pages - 1) * 0.5f) * 60.f, 250}, {36, 36});
        p.pageDots.push_back(&ui::Image(dot, "ui/dot"));
    }
}

void BuildLevelPanel(LevelPanel& p, ui::PanelParts& parts) {
    ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 110}, {980, 1440}, "levels.title"_txt);
    p.CloseBtn = ui::MakeCloseButton(*f.frame).button;
    // The cancel action and the close button are the same control, so both leave the panel in one
    // way.
    p.cancelButton = p.CloseBtn;
    LevelPages(p, *f.body);
    ui::ButtonParts unlock = ui::MakeButton(*f.body, "UnlockBtn", ui::ButtonStyle::Gold, {0.5f, 0}, {0, 100},
                                            {620, 150}, "icons/video", "levels.unlock_next"_txt, 50);
    p.unlockBtn = unlock.button;
    // front() on an empty vector is undefined, hence the check; otherwise focus begins on level 1.
    if (!p.levelButtons.empty()) p.firstSelected = p.levelButtons.front();
}

// [SECTION] unlock panel

void BuildUnlockPanel(UnlockPanel& p, ui::PanelParts& parts) {
    ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 80}, {900, 900}, "unlock.title"_txt);
    ui::ButtonParts close = ui::MakeCloseButton(*f.frame);
    p.closeBtn = close.button;
    p.cancelButton = close.button;
    RectTransform& icon = ui::Node(*f.body, "Icon", {0.5f, 1}, {0, -150}, {220, 220});
    ui::Image(icon, "icons/lock");
    RectTransform& text = ui::Node(*f.body, "Text", {0.5f, 0.5f}, {0, -40}, {760, 160});
    ui::Label(text, "unlock.text"_txt, 46, col::Text, TextAnchor::MiddleCenter, true);
    ui::ButtonParts b = ui::MakeButton(*f.body, "UnlockBtn", ui::ButtonStyle::Gold, {0.5f, 0}, {0, 110}, {620, 160},
                                       "icons/video", "unlock.watch"_txt, 56);
    p.unLockBtn = b.button;
    // Focus begins on the unlock button, while cancel goes to the close button.
    p.firstSelected = b.button;
}

}  // namespace

// Ties each panel type to its builder. The three that paint a night backdrop pass the Night colour
// as well; the level and unlock builders leave the backdrop alone and pass none.
void RegisterHomePanelTemplates() {
    RegisterPanel<StartPanel>(BuildStartPanel, col::Night);
    RegisterPanel<LoadPanel>(BuildLoadPanel, col::Night);
    RegisterPanel<MainPanel>(BuildMainPanel, col::Night);
    RegisterPanel<LevelPanel>(BuildLevelPanel);
    RegisterPanel<UnlockPanel>(BuildUnlockPanel);
}

}  // namespace nf
