// Templates of the sign-in calendar, the lucky wheel and the two bonus events, and the two event objects
// the host's operations make ("FD", "FDY"). Frames sit a little above the middle of the column, clear of
// the bottom strip the host's native-ad card uses.
#include <cmath>

#include <fmt/format.h>

#include "content/shell/PanelTemplate.h"
#include "content/shell/ShellContent.h"
#include "game/shell/AdViews.h"
#include "game/shell/panels/ContinuePanel.h"
#include "game/shell/panels/RewardPanels.h"
#include "platform/core/Template.h"

namespace nf {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
namespace ui = shellui;
namespace col = shellui::colors;

namespace {

engine::GameObject& Mark(RectTransform& parent, const char* name) {
    RectTransform& rt = ui::Fill(parent, name);
    return rt.GetGameObject();
}

// One day of the calendar: its number, its coins, and the four marks over it.
SignPanel::Day DayCard(RectTransform& body, int day, glm::vec2 pos, glm::vec2 size) {
    // The day counts from 0, as SignInCalendar::Reward takes it, while the label shows day + 1.
    // All four marks are created here and left off, so the card by itself does not tell its state;
    // the panel does that through the returned pointers.
    SignPanel::Day d;
    RectTransform& rt = ui::Node(body, "Day", {0.5f, 1}, pos, size, {0.5f, 1});
    engine::UIImage& face = ui::Sliced(rt, "ui/card", Color::White(), true);
    d.button = rt.GetGameObject().AddComponent<engine::Button>();
    d.button->SetTargetGraphic(&face);
    ui::Focusable(*d.button, 0.04f);
    // A disabled card keeps its full colours, because the marks tell the state of the day, not the
    // button's tint.
    d.button->colors.disabledColor = Color::White();
    RectTransform& num = ui::Node(rt, "Number", {0.5f, 1}, {0, -18}, {size.x - 20, 56}, {0.5f, 1});
    ui::Label(num, BothFormat("sign.day"_txt, day + 1), 38, col::Text);
    // The icon is the largest square left after 60 in width and 170 in height go to margins and
    // texts. A 220 by 330 card gives min(160, 160) = 160 and the wide 452 by 330 one min(392, 160)
    // = 160, so both show it at the same size.
    const float icon = std::min(size.x - 60, size.y - 170);
    RectTransform& ic = ui::Node(rt, "Coin", {0.5f, 0.5f}, {0, 4}, {icon, icon});
    ui::Image(ic, day == SignInCalendar::kDays - 1 ? "icons/gift" : "icons/coin");
    RectTransform& amount = ui::Node(rt, "Amount", {0.5f, 0}, {0, 18}, {size.x - 20, 60}, {0.5f, 0});
    ui::Text(amount, 44, col::Gold).SetText(std::to_string(SignInCalendar::Reward(day)));

    engine::GameObject& later = Mark(rt, "Later");
    ui::Box(RectTransform::Of(later), Color(0.05f, 0.04f, 0.08f, 0.45f));
    d.laterMark = &later;
    engine::GameObject& today = Mark(rt, "Today");
    ui::Sliced(RectTransform::Of(today), "ui/panel_inner", Color(1.f, 0.83f, 0.3f, 0.35f));
    d.todayMark = &today;
    engine::GameObject& done = Mark(rt, "Signed");
    ui::Box(RectTransform::Of(done), Color(0.05f, 0.04f, 0.08f, 0.55f));
    RectTransform& check = ui::Node(RectTransform::Of(done), "Check", {0.5f, 0.5f}, {0, 0}, {110, 110});
    ui::Image(check, "ui/check");
    d.signedMark = &done;
    // The make-up tag starts 80 above the bottom, just over the amount, which takes 18 to 78, so
    // the reward stays readable.
    engine::GameObject& makeUp = Mark(rt, "MakeUp");
    RectTransform& tag = ui::Node(RectTransform::Of(makeUp), "Tag", {0.5f, 0}, {0, 80}, {size.x - 16, 64}, {0.5f, 0});
    ui::Sliced(tag, "ui/button_blue");
    RectTransform& tagIcon = ui::Node(tag, "Icon", {0, 0.5f}, {34, 0}, {48, 48});
    ui::Image(tagIcon, "icons/video");
    RectTransform& tagText = ui::Fill(tag, "Text", {60, 4, 6, 4});
    ui::Label(tagText, "sign.makeup"_txt, 32, col::Text);
    d.makeUpMark = &makeUp;
    for (engine::GameObject* g : {d.laterMark, d.todayMark, d.signedMark, d.makeUpMark}) g->SetActive(false);
    return d;
}

void BuildSignPanel(SignPanel& p, ui::PanelParts& parts) {
    ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 110}, {1000, 1240}, "sign.title"_txt, col::Gold);
    ui::ButtonParts close = ui::MakeCloseButton(*f.frame);
    p.closeBtn = close.button;
    // The cancel key gets the same button as the pointer, so both ways out of the panel run the
    // same close handling.
    p.cancelButton = close.button;
    // Four days on the first row, three on the second with the seventh twice as wide (its big prize).
    const glm::vec2 cell{220, 330};
    // Cards are added in day order, so the index in checkInButtons is the day. Centres lie 232
    // apart around the middle, at -348, -116, 116 and 348, which leaves 12 between cards 220 wide.
    for (int i = 0; i < 4; ++i)
        p.checkInButtons.push_back(DayCard(*f.body, i, {(i - 1.5f) * 232.f, -30}, cell));
    for (int i = 0; i < 2; ++i)
        p.checkInButtons.push_back(DayCard(*f.body, 4 + i, {(i - 1.5f) * 232.f, -390}, cell));
    // The seventh card covers the third and fourth places of the row: 2 * 220 + 12 = 452 wide,
    // centred at 232, halfway between 116 and 348.
    p.checkInButtons.push_back(DayCard(*f.body, 6, {232.f, -390}, {452, 330}));
    ui::ButtonParts sign = ui::MakeButton(*f.body, "SignBtn", ui::ButtonStyle::Green, {0.5f, 0}, {0, 90}, {600, 160},
                                          "icons/calendar", "sign.today"_txt, 54);
    p.signBtn = sign.button;
    p.signBtnText = sign.label;
    p.firstSelected = sign.button;
}

// The wheel: eight slots with their prizes; slot n centred 45 * (n - 1) degrees clockwise from the top,
// under the pointer when the wheel turns to that angle.
void BuildTurnPanel(TurnPanel& p, ui::PanelParts& parts) {
    ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 110}, {1000, 1380}, "wheel.title"_txt, col::Gold);
    ui::ButtonParts close = ui::MakeCloseButton(*f.frame);
    p.closeBtn = close.button;
    p.cancelButton = close.button;
    RectTransform& holder = ui::Node(*f.body, "Wheel", {0.5f, 1}, {0, -440}, {760, 760});
    RectTransform& table = ui::Fill(holder, "Table");
    ui::Image(table, "ui/wheel_face");
    // Slots count from 1. The prize comes from TurnPanel::SlotPrize, so the faces drawn here agree
    // with the panel's own table and change with it; icon and amount are set once, when the panel
    // is built.
    for (int slot = 1; slot <= TurnPanel::kSlots; ++slot) {
        const TurnPanel::Prize prize = TurnPanel::SlotPrize(slot);
        const float deg = 45.f * static_cast<float>(slot - 1);
        const float rad = deg * 3.14159265f / 180.f;
        // The angle runs clockwise from the top, so x takes the sine and y the cosine. Slot 1 lies
        // at (0, 250), slot 2 at about (177, 177) and slot 3, at 90 degrees, at (250, 0) on the
        // right.
        RectTransform& s = ui::Node(table, "Slot", {0.5f, 0.5f}, {250.f * std::sin(rad), 250.f * std::cos(rad)},
                                    {150, 190});
        // Positive rotation is counter-clockwise, hence the minus: each slot's top points
        // outwards, and a slot stands upright once the table has turned by its own angle.
        s.GetTransform().SetLocalRotation(-deg);
        RectTransform& ic = ui::Node(s, "Icon", {0.5f, 1}, {0, -4}, {100, 100}, {0.5f, 1});
        ui::Image(ic, prize.type == 1 ? "icons/coin" : "icons/stamina");
        RectTransform& amount = ui::Node(s, "Amount", {0.5f, 0}, {0, 10}, {150, 70}, {0.5f, 0});
        ui::Text(amount, 46, col::Text).SetText(std::to_string(prize.count));
    }
    // Hub and pointer belong to the holder, not to the table, so they stand still while the table
    // turns under them.
    RectTransform& hub = ui::Node(holder, "Hub", {0.5f, 0.5f}, {0, 0}, {120, 120});
    ui::Image(hub, "ui/dot", Color(0.96f, 0.94f, 0.9f, 1.f));
    RectTransform& pointer = ui::Node(holder, "Pointer", {0.5f, 1}, {0, 70}, {110, 138}, {0.5f, 1});
    ui::Image(pointer, "ui/wheel_pointer");
    p.turnTable = &table;

    ui::ButtonParts coin = ui::MakeButton(*f.body, "CoinDrawBtn", ui::ButtonStyle::Gold, {0.5f, 0}, {-225, 175},
                                          {420, 170}, "icons/coin", "wheel.spin"_txt, 50);
    RectTransform& price = ui::Node(*f.body, "Price", {0.5f, 0}, {-225, 24}, {300, 60}, {0.5f, 0});
    p.price = &ui::Text(price, 42, col::Gold);
    p.coinDrawBtn = coin.button;
    ui::ButtonParts ad = ui::MakeButton(*f.body, "AdDrawBtn", ui::ButtonStyle::Green, {0.5f, 0}, {225, 175},
                                        {420, 170}, "icons/video", "wheel.five"_txt, 50);
    p.adDrawBtn = ad.button;
    p.firstSelected = coin.button;
}

// The progress bar of an event: filled by taps.
engine::Slider* EventBar(RectTransform& body, float y) {
    RectTransform& bar = ui::Node(body, "Bar", {0.5f, 0}, {0, y}, {760, 60}, {0.5f, 0});
    ui::Sliced(bar, "ui/bar_load_back");
    RectTransform& area = ui::Fill(bar, "FillArea", {8, 8, 8, 8});
    RectTransform& fill = ui::Fill(area, "Fill");
    ui::Sliced(fill, "ui/bar_load_fill", col::Gold);
    auto* slider = bar.GetGameObject().AddComponent<engine::Slider>();
    slider->SetFillRect(&fill);
    // The bar just shows a value. With interaction, transition and navigation all off, it cannot
    // be dragged, does not take on a disabled tint and is passed over when keys move the
    // selection.
    slider->SetInteractable(false);
    slider->transition = engine::Selectable::Transition::None;
    slider->navigation.mode = engine::Navigation::Mode::None;
    // Empties the bar without calling its value listeners.
    slider->SetValueWithoutNotify(0);
    return slider;
}

// A presentation: the holder, and its first child the picture that pops in and rocks.
engine::GameObject& Presentation(RectTransform& body, const char* picture, float y, float side) {
    RectTransform& holder = ui::Node(body, "Item", {0.5f, 1}, {0, y}, {side, side}, {0.5f, 1});
    RectTransform& pic = ui::Fill(holder, "Picture");
    ui::Image(pic, picture);
    return holder.GetGameObject();
}

// One panel serves four looks: the pictures share one place and all start hidden, so the panel has
// to switch one on by its index in FdTypeObj. Changing the order of the names changes which
// picture an index shows.
void BuildFDPanel(FDPanel& p, ui::PanelParts& parts) {
    ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 110}, {940, 1180}, "event.rp_title"_txt, col::Gold);
    ui::ButtonParts close = ui::MakeCloseButton(*f.frame);
    p.closeBtn = close.button;
    p.cancelButton = close.button;
    const char* pictures[4] = {"ui/lucky_bag", "icons/gift", "ui/balloon", "ui/shaker"};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& g = Presentation(*f.body, pictures[i], -40, 440);
        g.SetActive(false);
        p.FdTypeObj[static_cast<size_t>(i)] = &g;
    }
    RectTransform& text = ui::Node(*f.body, "Context", {0.5f, 0}, {0, 400}, {820, 130}, {0.5f, 0});
    p.fdContext = &ui::Text(text, 44, col::Text);
    p.fdSlider = EventBar(*f.body, 300);
    ui::ButtonParts open = ui::MakeButton(*f.body, "OpenBtn", ui::ButtonStyle::Gold, {0.5f, 0}, {0, 90}, {560, 170},
                                          nullptr, "event.bag_button"_txt, 60);
    p.openBtn = open.button;
    p.fdBtnText = open.label;
    p.firstSelected = open.button;
}

// Builds two pages in the same column: the opening form, which starts visible, and the rain page,
// which starts hidden. The close button is made last and belongs to neither page, so it stays when
// they are switched and lies on top.
void BuildFDYPanel(FDYPanel& p, ui::PanelParts& parts) {
    RectTransform& c = *parts.column;
    // The opening page: the bag and its start button.
    ui::FrameParts f = ui::MakeFrame(c, "OpenForm", {0, 110}, {940, 1100}, "event.rain_title"_txt, col::Gold);
    p.OpenForm = &f.frame->GetGameObject();
    RectTransform& item = ui::Node(*f.body, "Item", {0.5f, 1}, {0, -40}, {420, 420}, {0.5f, 1});
    RectTransform& pic = ui::Fill(item, "Picture");
    engine::UIImage& bagFace = ui::Image(pic, "ui/lucky_bag");
    auto* form = item.GetGameObject().AddComponent<engine::Button>();
    form->SetTargetGraphic(&bagFace);
    ui::Focusable(*form, 0.04f);
    p.formBtn = form;
    p.fdItem = &item.GetGameObject();
    RectTransform& text = ui::Node(*f.body, "Text", {0.5f, 0}, {0, 300}, {820, 130}, {0.5f, 0});
    ui::Label(text, "event.rain_text"_txt, 44, col::Text, TextAnchor::MiddleCenter, true);
    ui::ButtonParts open = ui::MakeButton(*f.body, "OpenBtn", ui::ButtonStyle::Gold, {0.5f, 0}, {0, 90}, {560, 170},
                                          nullptr, "event.rain_start"_txt, 60);
    p.openBtn = open.button;
    p.firstSelected = open.button;

    // The rain page: the bags fall over the whole column; the seconds left on top.
    RectTransform& rain = ui::Fill(c, "FDYForm");
    p.FDYForm = &rain.GetGameObject();
    // The layer of bags comes before the timer among the children, so falling bags pass behind the
    // seconds.
    RectTransform& bags = ui::Fill(rain, "Bags");
    RectTransform& timer = ui::Node(rain, "Time", {0.5f, 1}, {0, -60}, {300, 120}, {0.5f, 1});
    ui::Sliced(timer, "ui/panel_inner");
    RectTransform& timerText = ui::Fill(timer, "Text");
    auto* anime = rain.GetGameObject().AddComponent<RainAnime>();
    anime->timeText = &ui::Text(timerText, 70, col::Gold);
    anime->bagParent = &bags;
    // Seven points 140 apart and centred on the column, from -420 to 420. The second set is 150
    // apart and runs from -200 to 700, so it reaches past the column's right edge at 540.
    for (int i = 0; i < 7; ++i) anime->downPostions.push_back({-420.f + 140.f * i, -100.f});
    for (int i = 0; i < 7; ++i) anime->italicPostions.push_back({-200.f + 150.f * i, -60.f});
    // Makes one bag per call, at the top centre of its parent, and returns the button so the
    // caller can place it and listen for its clicks. It captures nothing, so it does not depend on
    // the locals of this builder.
    anime->makeBag = [](RectTransform& parent) {
        RectTransform& rt = ui::Node(parent, "FDBtn", {0.5f, 1}, {0, 0}, {170, 190});
        engine::UIImage& face = ui::Image(rt, "ui/lucky_bag");
        auto* b = rt.GetGameObject().AddComponent<engine::Button>();
        b->SetTargetGraphic(&face);
        ui::Focusable(*b, 0.04f);  // keys and the gamepad reach the bags as fingers do
        return b;
    };
    p.rainAnime = anime;
    rain.GetGameObject().SetActive(false);

    // The close button over both pages, top right of the column.
    ui::ButtonParts close =
        ui::MakeIconButton(c, "CloseBtn", ui::ButtonStyle::Red, {1, 1}, {-90, -220}, 130, "icons/close");
    p.closeBtn = close.button;
    p.cancelButton = close.button;
}

// The continue offer: the stage's picture, the run so far, continue (selected first) and discard. No
// cancel key: discarding ends the run, so it takes the button itself.
void BuildContinuePanel(ContinuePanel& p, ui::PanelParts& parts) {
    ui::FrameParts f = ui::MakeFrame(*parts.column, "Popup", {0, 110}, {940, 1000}, "continue.title"_txt, col::Gold);
    p.popup = f.frame;
    RectTransform& picFrame = ui::Node(*f.body, "Picture", {0.5f, 1}, {0, -40}, {600, 375}, {0.5f, 1});
    ui::Box(picFrame, col::Outline);
    RectTransform& pic = ui::Fill(picFrame, "Image", {6, 6, 6, 6});
    p.stageIcon = &ui::Image(pic, "stages/forest");
    p.stageIcon->SetPreserveAspect(true);
    RectTransform& text = ui::Node(*f.body, "Text", {0.5f, 0}, {0, 270}, {840, 190}, {0.5f, 0});
    p.stageText = &ui::Text(text, 42, col::Text);
    ui::ButtonParts no = ui::MakeButton(*f.body, "CancelBtn", ui::ButtonStyle::Grey, {0.5f, 0}, {-205, 100},
                                        {380, 150}, nullptr, "continue.no"_txt, 50);
    ui::ButtonParts yes = ui::MakeButton(*f.body, "ConfirmBtn", ui::ButtonStyle::Green, {0.5f, 0}, {205, 100},
                                         {380, 150}, "icons/play", "continue.yes"_txt, 50);
    p.confirmButton = yes.button;
    // This is a field of its own, not the cancelButton the other builders here set, and that
    // difference is what keeps the cancel key away from discarding.
    p.cancelButton_ = no.button;
    p.firstSelected = yes.button;
}

template <class Scene>
std::shared_ptr<engine::Template> EventObject(const char* name) {
    return std::make_shared<engine::Template>(name, [](engine::GameObject& root) { root.AddComponent<Scene>(); });
}

}  // namespace

// Registers five panels under "UI/" plus each type's kPanelName. Nothing is built yet: the
// builders run when a template makes its object, so this call must come before the first of these
// panels is loaded.
void RegisterRewardPanelTemplates() {
    RegisterPanel<SignPanel>(BuildSignPanel);
    RegisterPanel<TurnPanel>(BuildTurnPanel);
    RegisterPanel<FDPanel>(BuildFDPanel);
    RegisterPanel<FDYPanel>(BuildFDYPanel);
    RegisterPanel<ContinuePanel>(BuildContinuePanel);
}

void GiveHostEventObjects(JOperateFunction& events) {
    // The events structure receives raw pointers, so the templates are held in function statics
    // that keep them alive until the program ends. A second call hands out the same two templates
    // again.
    static const std::shared_ptr<engine::Template> fd = EventObject<FDScene>("FD");
    static const std::shared_ptr<engine::Template> fdy = EventObject<FDYScene>("FDY");
    events.RP = fd.get();
    events.LBR = fdy.get();
}

}  // namespace nf
