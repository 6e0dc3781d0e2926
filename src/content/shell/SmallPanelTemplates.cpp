// Templates of the reward, message, settings, confirmation, side-bar and notice panels, and of the two
// result panels (the character played, the level, the run's time, kills and coins, then the buttons).
// Every frame is centred a little above the middle of the column, clear of the bottom strip the host's
// native-ad card uses.
#include <fmt/format.h>

#include "content/shell/PanelTemplate.h"
#include "content/shell/ShellContent.h"
#include "game/shell/panels/ResultPanels.h"
#include "game/shell/panels/SmallPanels.h"
#include "platform/render/Atlas.h"

namespace nf {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
namespace ui = shellui;
namespace col = shellui::colors;

namespace {

// A big icon on a round back, with an optional gold amount beside it.
void RewardIcon(RectTransform& body, const char* icon, const std::string& amount, float y, Color amountColour) {
    // An empty amount means the icon stands alone in the middle. With an amount the two share the
    // width: the back is 260 wide around x -110 and covers -240 to 20, and the amount is 300 wide
    // around 170 and covers 20 to 320, so they meet without overlapping. Changing one width means
    // moving the other.
    const bool hasAmount = !amount.empty();
    RectTransform& back =
        ui::Node(body, "RewardIcon", {0.5f, 1}, {hasAmount ? -110.f : 0.f, y}, {260, 260}, {0.5f, 1});
    ui::Image(back, "ui/card_icon_back");
    RectTransform& ic = ui::Fill(back, "Icon", {30, 30, 30, 30});
    ui::Image(ic, icon);
    if (hasAmount) {
        // The box is 110 high and starts 80 below the icon's top, which puts its middle at 135,
        // level with the middle of the 260 high icon. Left alignment keeps the number next to the
        // icon however short it is.
        RectTransform& a = ui::Node(body, "Amount", {0.5f, 1}, {170, y - 80}, {300, 110}, {0.5f, 1});
        ui::Text(a, 90, amountColour, TextAnchor::MiddleLeft).SetText(amount);
    }
}

engine::UIText& BodyText(RectTransform& body, const Bilingual& text, float y, float height = 170) {
    // The position is measured from the top of the body, so a caller has to place the text under
    // whatever it put there. For the reward panels the icon runs from 60 to 320 below the top and
    // the text starts at 360.
    RectTransform& t = ui::Node(body, "Text", {0.5f, 1}, {0, y}, {780, height}, {0.5f, 1});
    return ui::Label(t, text, 46, col::Text, TextAnchor::MiddleCenter, true);
}

// Two buttons side by side along the body's bottom.
void ButtonRow(RectTransform& body, ui::ButtonParts& left, ui::ButtonParts& right, ui::ButtonStyle ls, const char* licon,
               const Bilingual& ltext, ui::ButtonStyle rs, const char* ricon, const Bilingual& rtext, float y = 110) {
    // Both results go out through the caller's references, so the caller can wire the buttons into
    // its panel afterwards. The centres are 410 apart and each button is 380 wide, which leaves a
    // gap of 30.
    left = ui::MakeButton(body, "LeftBtn", ls, {0.5f, 0}, {-205, y}, {380, 150}, licon, ltext, 48);
    right = ui::MakeButton(body, "RightBtn", rs, {0.5f, 0}, {205, y}, {380, 150}, ricon, rtext, 48);
}

// A reward for a video: the reward's picture and amount, what it is, "no, thanks" and "get it" (selected
// first; cancel says no).
struct RewardOffer {
    TextKey title;
    Color accent;
    const char* icon;
    TextKey text;
};

// P has to offer a kReward constant and the members noBtn, freeBtn, firstSelected and
// cancelButton, because the builder below fills them in by name.
template <class P>
void RegisterRewardVideoPanel(RewardOffer offer) {
    // The offer is captured by value, so the builder does not depend on the caller's temporary
    // after this function returns.
    RegisterPanel<P>([offer](P& p, ui::PanelParts& parts) {
        ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 80}, {900, 1000}, offer.title, offer.accent);
        // The number shown comes from the panel class's own constant, not from the offer: a
        // kReward of 5 would show as "+5". A different reward therefore needs no change here.
        RewardIcon(*f.body, offer.icon, fmt::format("+{}", P::kReward), -60, offer.accent);
        BodyText(*f.body, offer.text, -360);
        ui::ButtonParts no, free;
        ButtonRow(*f.body, no, free, ui::ButtonStyle::Grey, nullptr, "reward.no"_txt, ui::ButtonStyle::Green,
                  "icons/video", "reward.get"_txt);
        p.noBtn = no.button;
        p.freeBtn = free.button;
        p.firstSelected = free.button;
        p.cancelButton = no.button;
    });
}

// A question with a red yes and a green no: the safe answer is selected first and cancel presses it.
struct Question {
    TextKey title, text, yes, no;
};

// P has to offer yesBtn, noBtn, firstSelected and cancelButton. The question's wording is the only
// thing that differs between panels made here.
template <class P>
void RegisterConfirmPanel(Question q) {
    RegisterPanel<P>([q](P& p, ui::PanelParts& parts) {
        ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 80}, {900, 720}, q.title, col::Red);
        BodyText(*f.body, q.text, -80, 200);
        ui::ButtonParts yes, no;
        // The red yes goes left and the green no goes right. Keep the variables in this order, as
        // the row fills its first one with the left button and the wiring below relies on it.
        ButtonRow(*f.body, yes, no, ui::ButtonStyle::Red, nullptr, q.yes, ui::ButtonStyle::Green, nullptr, q.no);
        p.yesBtn = yes.button;
        p.noBtn = no.button;
        p.firstSelected = no.button;
        p.cancelButton = no.button;
    });
}

}  // namespace

// Gives RegisterPanel one building function for each panel type. Each function fills the column it
// is handed and stores pointers to the widgets the panel needs in the panel's own fields.
void RegisterSmallPanelTemplates() {
    // [SECTION] stamina and coins
    RegisterRewardVideoPanel<BrawnPanel>({"stamina.title"_txt, col::Green, "icons/stamina", "stamina.text"_txt});
    RegisterRewardVideoPanel<GetCoinsPanel>({"coins.title"_txt, col::Gold, "icons/coin", "coins.text"_txt});

    // [SECTION] message
    RegisterPanel<MsgPanel>([](MsgPanel& p, ui::PanelParts& parts) {
        ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 80}, {880, 660}, "message.title"_txt, col::Blue);
        RectTransform& t = ui::Node(*f.body, "Message", {0.5f, 1}, {0, -50}, {760, 200}, {0.5f, 1});
        // No string is set here, unlike the labels made from a text key. The kept pointer is how
        // the message gets its text later.
        p.message = &ui::Text(t, 56, col::Gold, TextAnchor::MiddleCenter, true);
        ui::ButtonParts ok = ui::MakeButton(*f.body, "OkBtn", ui::ButtonStyle::Green, {0.5f, 0}, {0, 110}, {440, 150},
                                            nullptr, "message.ok"_txt, 56);
        // The single button serves as the answer, the first selection and the cancel target, so
        // confirming and cancelling both end in the same press.
        p.okBtm = ok.button;
        p.firstSelected = ok.button;
        p.cancelButton = ok.button;
    });

    // [SECTION] settings
    RegisterPanel<SettingPanel>([](SettingPanel& p, ui::PanelParts& parts) {
        ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 80}, {900, 1160}, "settings.title"_txt, col::Blue);
        // The close button hangs on the frame, not on the body where the rest of the content goes.
        ui::ButtonParts close = ui::MakeCloseButton(*f.frame);
        p.closeBtn = close.button;
        p.cancelButton = close.button;
        // Music and sound switches: hidden in this shell (the game's own settings carry them).
        p.musicOpenBtn = ui::MakeIconButton(*f.body, "MusicOpen", ui::ButtonStyle::Green, {0.5f, 1}, {-200, -130}, 140,
                                            "icons/music_on").button;
        // Stands on exactly the same spot as MusicOpen, so with both visible one would cover the
        // other. The sound pair below is laid out the same way, mirrored to x 200.
        p.musicCloseBtn = ui::MakeIconButton(*f.body, "MusicClose", ui::ButtonStyle::Grey, {0.5f, 1}, {-200, -130}, 140,
                                             "icons/music_off").button;
        p.soundOpenBtn = ui::MakeIconButton(*f.body, "SoundOpen", ui::ButtonStyle::Green, {0.5f, 1}, {200, -130}, 140,
                                            "icons/sound_on").button;
        p.soundCloseBtn = ui::MakeIconButton(*f.body, "SoundClose", ui::ButtonStyle::Grey, {0.5f, 1}, {200, -130}, 140,
                                             "icons/sound_off").button;
        RectTransform& logo = ui::Node(*f.body, "Emblem", {0.5f, 1}, {0, -60}, {240, 240}, {0.5f, 1});
        ui::Image(logo, "ui/card_icon_back");
        RectTransform& knight = ui::Fill(logo, "Icon", {24, 24, 24, 24});
        ui::Image(knight, "portraits/knight");
        RectTransform& name = ui::Node(*f.body, "Version", {0.5f, 1}, {0, -320}, {780, 70}, {0.5f, 1});
        ui::Label(name, "settings.version"_txt, 44, col::TextDim);
        RectTransform& mail = ui::Node(*f.body, "Email", {0.5f, 1}, {0, -400}, {780, 70}, {0.5f, 1});
        // Left without a string; the address is filled in through this pointer.
        p.email = &ui::Text(mail, 40, col::Text);
        // The two buttons at the bottom are 180 apart and 150 high, which leaves 30 between them.
        p.logoutBtn = ui::MakeButton(*f.body, "LogoutBtn", ui::ButtonStyle::Blue, {0.5f, 0}, {0, 280}, {560, 150},
                                     nullptr, "settings.log_out"_txt, 52)
                          .button;
        p.exitBtn = ui::MakeButton(*f.body, "ExitBtn", ui::ButtonStyle::Red, {0.5f, 0}, {0, 100}, {560, 150}, nullptr,
                                   "settings.quit"_txt, 52)
                        .button;
        // Selection starts on quit while cancel is tied to the close button, so the two inputs
        // lead to different results on this panel.
        p.firstSelected = p.exitBtn;
    });

    // [SECTION] confirmations
    RegisterConfirmPanel<ExitPanel>({"quit.title"_txt, "quit.text"_txt, "quit.yes"_txt, "quit.no"_txt});
    RegisterConfirmPanel<LogoutPanel>({"logout.title"_txt, "logout.text"_txt, "logout.yes"_txt, "logout.no"_txt});

    // [SECTION] side bar and notice
    RegisterPanel<SidebarPanel>([](SidebarPanel& p, ui::PanelParts& parts) {
        ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 80}, {900, 960}, "sidebar.title"_txt, col::Blue);
        ui::ButtonParts close = ui::MakeCloseButton(*f.frame);
        p.closeBtn = close.button;
        p.cancelButton = close.button;
        // The empty amount centres the icon and leaves out the number, so the gold colour passed
        // here has no effect.
        RewardIcon(*f.body, "icons/home", {}, -60, col::Gold);
        BodyText(*f.body, "sidebar.text"_txt, -350);
        ui::ButtonParts ok = ui::MakeButton(*f.body, "OkBtn", ui::ButtonStyle::Green, {0.5f, 0}, {0, 110}, {560, 150},
                                            "icons/home", "sidebar.go"_txt, 50);
        p.okBtm = ok.button;
        p.firstSelected = ok.button;
    });
    RegisterPanel<TipsPanel>([](TipsPanel& p, ui::PanelParts& parts) {
        ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 80}, {860, 880}, "tips.title"_txt, col::Gold);
        RectTransform& back = ui::Node(*f.body, "Reward", {0.5f, 1}, {0, -50}, {280, 280}, {0.5f, 1});
        ui::Image(back, "ui/card_icon_back");
        RectTransform& ic = ui::Fill(back, "Image", {34, 34, 34, 34});
        // The coin is only the starting picture. The pointer is kept so that it can be exchanged
        // for one of the sprites listed below.
        p.image = &ui::Image(ic, "icons/coin");
        RectTransform& count = ui::Node(*f.body, "Count", {0.5f, 1}, {0, -360}, {700, 110}, {0.5f, 1});
        p.countText = &ui::Text(count, 80, col::Gold);
        ui::ButtonParts get = ui::MakeButton(*f.body, "GetBtn", ui::ButtonStyle::Green, {0.5f, 0}, {0, 110}, {460, 150},
                                             nullptr, "tips.collect"_txt, 56);
        p.getBtn = get.button;
        p.firstSelected = get.button;
        p.cancelButton = get.button;
        // The order is coin first, then stamina, and anything that picks a picture by index
        // depends on it. The sprites are looked up when the panel is built, so the atlas has to be
        // available by then.
        p.sprites = {engine::Atlas::Find("icons/coin"), engine::Atlas::Find("icons/stamina")};
    });
}

namespace {

// The character played, its name, the level line and the run's time, kills and coins - the upper part
// both result panels share. The picture is the played character's, set as the panel opens.
RunSummaryParts RunBlock(RectTransform& body, engine::UIText*& levelText, Color heroTint) {
    // Results leave by two ways: the returned struct holds the portrait, the name and the three
    // values, while the level line goes into the caller's pointer.
    RunSummaryParts run;
    RectTransform& hero = ui::Node(body, "Hero", {0.5f, 1}, {0, -24}, {240, 240}, {0.5f, 1});
    run.hero = &ui::Image(hero, "portraits/hunter", heroTint);
    // Portraits of other proportions then keep their shape inside the 240 by 240 square instead of
    // being stretched.
    run.hero->SetPreserveAspect(true);
    RectTransform& name = ui::Node(body, "HeroName", {0.5f, 1}, {0, -270}, {780, 60}, {0.5f, 1});
    run.heroName = &ui::Text(name, 46, col::TextDim);
    RectTransform& lvl = ui::Node(body, "Level", {0.5f, 1}, {0, -334}, {780, 66}, {0.5f, 1});
    levelText = &ui::Text(lvl, 54, col::Text);

    // Three cells: time, kills, coins.
    struct Cell {
        const char* name;
        TextKey caption;
        Color colour;
        // Address of the field that should receive the label, so one loop can fill three
        // differently named fields.
        engine::UIText** value;
    };
    // The addresses point into the local run, so this table must not outlive the function. The
    // loop has finished with them before run is returned.
    const Cell cells[] = {{"Time", "result.time"_txt, col::Text, &run.timeText},
                          {"Kills", "result.kills"_txt, col::Red, &run.killsText},
                          {"Coins", "result.coins"_txt, col::Gold, &run.coinsText}};
    for (int i = 0; i < 3; ++i) {
        const Cell& c = cells[i];
        // The factor (i - 1) gives x positions of -280, 0 and 280. With cells 260 wide that leaves
        // gaps of 20, and the row covers -410 to 410. A fourth cell would need a new centring
        // formula as well as a new loop limit.
        RectTransform& cell = ui::Node(body, c.name, {0.5f, 1}, {(i - 1) * 280.f, -420}, {260, 170}, {0.5f, 1});
        // Takes the night colour's channels but its own opacity, so the box stays partly
        // see-through whatever alpha the shared colour has.
        ui::Box(cell, Color(col::Night.r, col::Night.g, col::Night.b, 0.72f), 3, Color(1, 1, 1, 0.12f));
        RectTransform& caption = ui::Node(cell, "Caption", {0.5f, 1}, {0, -14}, {230, 52}, {0.5f, 1});
        ui::Label(caption, c.caption, 38, col::TextDim);
        // Anchored to the cell's bottom while the caption hangs from its top, so the two keep to
        // their own edges if the cell's height changes.
        RectTransform& value = ui::Node(cell, "Value", {0.5f, 0}, {0, 16}, {230, 90}, {0.5f, 0});
        *c.value = &ui::Text(value, 64, c.colour);
    }
    return run;
}

}  // namespace

void RegisterResultPanelTemplates() {
    // [SECTION] win
    RegisterPanel<WinPanel>([](WinPanel& p, ui::PanelParts& parts) {
        ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 100}, {940, 1240}, "win.title"_txt, col::Gold);
        // Added before the run block, so it comes ahead of the portrait among the body's children.
        // It covers 4 to 324 below the top, and the portrait covers 24 to 264.
        RectTransform& halo = ui::Node(*f.body, "Halo", {0.5f, 1}, {0, -4}, {320, 320}, {0.5f, 1});
        ui::Image(halo, "ui/dot", Color(1, 0.85f, 0.4f, 0.35f));
        p.run = RunBlock(*f.body, p.levelText, Color::White());
        // The three cells end at 420 + 170 = 590 below the top, so this line starts 15 under them.
        // The lost panel's hint uses the same place.
        RectTransform& unlock = ui::Node(*f.body, "Unlocked", {0.5f, 1}, {0, -605}, {780, 64}, {0.5f, 1});
        p.unlockText = &ui::Label(unlock, "win.unlocked"_txt, 46, col::Green);
        // Stands 180 above the row of two buttons, which are 150 high, so the wide button stays
        // clear of them.
        p.nextBtn = ui::MakeButton(*f.body, "NextBtn", ui::ButtonStyle::Green, {0.5f, 0}, {0, 290}, {640, 160},
                                   "icons/play", "win.next"_txt, 56)
                        .button;
        ui::ButtonParts again, home;
        ButtonRow(*f.body, again, home, ui::ButtonStyle::Blue, "icons/restart", "result.again"_txt,
                  ui::ButtonStyle::Grey, "icons/home", "result.home"_txt);
        p.restartBtn = again.button;
        p.homeBtn = home.button;
        // Neither result panel names a cancel button, unlike the panels registered above, so
        // leaving takes a choice of one of the buttons.
        p.firstSelected = p.nextBtn;
    });

    // [SECTION] lost
    RegisterPanel<LostPanel>([](LostPanel& p, ui::PanelParts& parts) {
        ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 100}, {940, 1240}, "lost.title"_txt, col::Red);
        // The dull violet tint darkens the portrait for a lost run; the win panel passes white,
        // which leaves its colours as they are.
        p.run = RunBlock(*f.body, p.levelText, Color(0.55f, 0.5f, 0.65f, 1));
        RectTransform& hint = ui::Node(*f.body, "Hint", {0.5f, 1}, {0, -605}, {780, 64}, {0.5f, 1});
        ui::Label(hint, "lost.hint"_txt, 42, col::TextDim);
        p.reviveBtn = ui::MakeButton(*f.body, "ReviveBtn", ui::ButtonStyle::Green, {0.5f, 0}, {0, 290}, {640, 160},
                                     "icons/video", "lost.revive"_txt, 60)
                          .button;
        ui::ButtonParts again, home;
        ButtonRow(*f.body, again, home, ui::ButtonStyle::Blue, "icons/restart", "result.again"_txt,
                  ui::ButtonStyle::Grey, "icons/home", "result.home"_txt);
        p.restartBtn = again.button;
        p.homeBtn = home.button;
        p.firstSelected = p.reviveBtn;
    });
}

}  // namespace nf
