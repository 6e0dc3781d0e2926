// The game's own menu screen: lobby, characters, settings and upgrades windows on one canvas, in the
// shell's look (night sky, rounded frames, chunky buttons). The canvas matches the 1080x1920 design by
// width or height as the screen's shape asks (ScalerHelper) and every window lies in the screen's safe
// area (SafeAreaManager). The scene "LobbyScene" shows it on its own.
#include <fmt/format.h>

#include "content/shell/ShellContent.h"
#include "content/shell/ShellUi.h"
#include "game/abilities/AbilitiesDatabase.h"
#include "game/flow/StagesDatabase.h"
#include "game/player/CharactersDatabase.h"
#include "game/save/UpgradesDatabase.h"
#include "game/save/UpgradesManager.h"
#include "game/ui/MenuWindows.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Atlas.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"

namespace nf {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
namespace ui = shellui;
namespace col = shellui::colors;

namespace {

// A window over the whole safe area, with its 1080-wide column (returned); `window` is its root.
RectTransform& Window(RectTransform& safe, const char* name, RectTransform*& window) {
    // The window fills the safe area while its content goes into the returned column. The root
    // comes back through the window argument, because the caller puts the behaviour on it and
    // switches it on and off as a whole.
    RectTransform& w = ui::Fill(safe, name);
    window = &w;
    RectTransform& col = RectTransform::Create("Column", &w);
    // Both x anchors sit at the middle, so the width is the fixed 1080 of the size delta; the y
    // anchors run from 0 to 1, so the height follows the parent. In a safe area 1800 tall the
    // column is 1080 by 1800.
    col.SetAnchors({0.5f, 0}, {0.5f, 1});
    col.SetSizeDelta({1080, 0});
    col.SetAnchoredPosition({0, 0});
    return col;
}

engine::Button* BackButton(RectTransform& body) {
    return ui::MakeButton(body, "BackBtn", ui::ButtonStyle::Blue, {0.5f, 0}, {0, 90}, {460, 150}, "icons/home",
                          "lobby.back"_txt, 52)
        .button;
}

// Stores in l the parts its behaviour drives. The lobby itself goes into the column c, but the
// continue offer goes straight under the window, after the column, so that its cover spans the
// full safe area and lies over the lobby.
void BuildLobby(LobbyWindowBehavior& l, RectTransform& window, RectTransform& c) {
    ui::TitleLogo(c, {0.5f, 1}, {0, -300}, 900);
    RectTransform& card = ui::Node(c, "Stage", {0.5f, 0.5f}, {0, 40}, {860, 700});
    ui::Sliced(card, "ui/card");
    RectTransform& picFrame = ui::Node(card, "Picture", {0.5f, 1}, {0, -40}, {760, 475}, {0.5f, 1});
    ui::Box(picFrame, col::Outline);
    RectTransform& pic = ui::Fill(picFrame, "Image", {6, 6, 6, 6});
    l.stageIcon = &ui::Image(pic, "stages/forest");
    l.stageIcon->SetPreserveAspect(true);
    RectTransform& lock = ui::Fill(picFrame, "Lock", {6, 6, 6, 6});
    ui::Box(lock, Color(0.05f, 0.04f, 0.08f, 0.7f));
    RectTransform& lockIcon = ui::Node(lock, "Icon", {0.5f, 0.5f}, {0, 0}, {160, 160});
    ui::Image(lockIcon, "icons/lock");
    // The stored object is the whole layer, so one switch shows or hides the shade and the padlock
    // together.
    l.lockImage = &lock.GetGameObject();
    RectTransform& number = ui::Node(card, "Number", {0.5f, 0}, {0, 100}, {700, 70}, {0.5f, 0});
    l.stageNumberLabel = &ui::Text(number, 52, col::Gold);
    RectTransform& name = ui::Node(card, "Name", {0.5f, 0}, {0, 36}, {700, 60}, {0.5f, 0});
    l.stageLabel = &ui::Text(name, 42, col::Text);
    ui::ButtonParts left =
        ui::MakeIconButton(c, "LeftBtn", ui::ButtonStyle::Blue, {0, 0.5f}, {90, 40}, 130, "icons/play");
    left.icon->GetTransform().SetLocalRotation(180);
    l.leftButton = left.button;
    l.rightButton = ui::MakeIconButton(c, "RightBtn", ui::ButtonStyle::Blue, {1, 0.5f}, {-90, 40}, 130, "icons/play").button;
    ui::ButtonParts play = ui::MakeButton(c, "PlayBtn", ui::ButtonStyle::Green, {0.5f, 0}, {0, 560}, {620, 200},
                                          "icons/play", "lobby.play"_txt, 76);
    l.playButton = play.button;
    l.playButtonEnabledSprite = engine::Atlas::Find(ui::ButtonSprite(ui::ButtonStyle::Green));
    l.playButtonDisabledSprite = engine::Atlas::Find(ui::ButtonSprite(ui::ButtonStyle::Grey));
    // Each row carries the address of the field to fill, so the loop below stores the new button
    // straight into the lobby behaviour.
    struct Entry {
        const char* name;
        const char* icon;
        TextKey caption;
        engine::Button** out;
        float x;
    };
    const Entry row[] = {{"CharactersBtn", "icons/shop", "lobby.characters"_txt, &l.charactersButton, -300},
                         {"UpgradesBtn", "icons/upgrades", "lobby.upgrades"_txt, &l.upgradesButton, 0},
                         {"SettingsBtn", "icons/settings", "lobby.settings"_txt, &l.settingsButton, 300}};
    for (const Entry& e : row)
        *e.out = ui::MakeIconButton(c, e.name, ui::ButtonStyle::Gold, {0.5f, 0}, {e.x, 330}, 150, e.icon, e.caption).button;

    // The continue offer over the whole lobby.
    RectTransform& bg = ui::Fill(window, "ContinueBackground");
    // Catching raycasts makes the offer modal for the pointer: a click on the cover stops here and
    // does not reach the play button below. The aspect is released so that the picture stretches
    // to the window's shape.
    l.continueBackgroundImage = &ui::Image(bg, "ui/dot", Color(0.03f, 0.02f, 0.06f, 0.8f));
    l.continueBackgroundImage->SetPreserveAspect(false);
    l.continueBackgroundImage->SetRaycastTarget(true);
    ui::FrameParts f = ui::MakeFrame(bg, "Popup", {0, 80}, {900, 700}, "continue.title"_txt, col::Gold);
    l.contituePopupRect = f.frame;
    RectTransform& text = ui::Node(*f.body, "Text", {0.5f, 1}, {0, -60}, {780, 200}, {0.5f, 1});
    ui::Label(text, "lobby.continue_text"_txt, 46, col::Text, TextAnchor::MiddleCenter, true);
    l.cancelButton = ui::MakeButton(*f.body, "CancelBtn", ui::ButtonStyle::Grey, {0.5f, 0}, {-205, 100}, {380, 150},
                                    nullptr, "continue.no"_txt, 50)
                         .button;
    l.confirmButton = ui::MakeButton(*f.body, "ConfirmBtn", ui::ButtonStyle::Green, {0.5f, 0}, {205, 100},
                                     {380, 150}, "icons/play", "continue.yes"_txt, 50)
                          .button;
    // Hidden after the popup and its buttons are wired, so the lobby starts without the offer and
    // its behaviour can switch on a finished one.
    bg.GetGameObject().SetActive(false);
}

// A scrolled list in a frame: returns the content the items go under.
RectTransform& ListFrame(RectTransform& c, ItemListWindow& w, const Bilingual& title, CustomScrollView*& custom) {
    ui::FrameParts f = ui::MakeFrame(c, "Frame", {0, 110}, {1000, 1500}, title, col::Gold);
    // The 260 inset keeps the list clear of the back button, which stands 90 above the bottom edge
    // and is 150 tall. The mask cuts off cards that scroll past the view.
    RectTransform& view = ui::Fill(*f.body, "ScrollView", {20, 260, 20, 20});
    view.GetGameObject().AddComponent<engine::RectMask>();
    auto* hit = view.GetGameObject().AddComponent<engine::UIBox>();
    // A practically invisible box, there to be hit: a drag that starts in a gap between cards
    // needs a raycast target to reach the scroll rect.
    hit->Style().backgroundColor = Color(0, 0, 0, 0.001f);
    hit->SetRaycastTarget(true);
    // The content starts with no height and hangs from its top edge, so when ItemSlot raises the
    // height it grows downwards and the first row stays put.
    RectTransform& content = ui::Node(view, "Content", {0.5f, 1}, {0, 0}, {940, 0}, {0.5f, 1});
    auto* scroll = view.GetGameObject().AddComponent<engine::ScrollRect>();
    scroll->SetContent(&content);
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    custom = view.GetGameObject().AddComponent<CustomScrollView>();
    custom->scroll = scroll;
    w.scrollView = scroll;
    w.itemsParent = &content;
    w.backButton = BackButton(*f.body);
    return content;
}

// The next item's place in the two-column list; the content grows to hold it.
RectTransform& ItemSlot(RectTransform& content, glm::vec2 size) {
    // The slot index is the child count taken before the new card is added, so content must hold
    // nothing but cards. Index 3 gives row 3 / 2 = 1 on the right; with cards 480 tall its y is
    // -20 - (480 + kSpacing).
    const int i = content.GetTransform().GetChildCount();
    const float y = -20.f - static_cast<float>(i / 2) * (size.y + ItemListWindow::kSpacing);
    // Even indices go left and odd ones right. A card 450 wide is centred 450 / 2 + 12 = 237 from
    // the middle, so the columns are 24 apart and together take 924 of the 940 width.
    RectTransform& rt = ui::Node(content, "Item", {0.5f, 1}, {(i % 2 == 0 ? -1.f : 1.f) * (size.x / 2 + 12), y}, size,
                                 {0.5f, 1});
    // The height reaches the bottom of the newest card plus a margin of 20: after the first 480
    // tall card it is 20 + 480 + 20 = 520, and the second card of that row leaves it the same.
    content.SetSizeDelta({content.GetSizeDelta().x, -y + size.y + 20});
    ui::Sliced(rt, "ui/card");
    return rt;
}

// Builds one character card under the content and wires it to a new behaviour. No character is
// passed in, so the knight portrait and the button caption are just starting values.
CharacterItemBehavior* CharacterItem(RectTransform& content) {
    RectTransform& rt = ItemSlot(content, {450, 480});
    auto* item = rt.GetGameObject().AddComponent<CharacterItemBehavior>();
    item->rect = &rt;
    RectTransform& icon = ui::Node(rt, "Icon", {0.5f, 1}, {0, -16}, {180, 180}, {0.5f, 1});
    item->iconImage = &ui::Image(icon, "portraits/knight");
    RectTransform& ab = ui::Node(rt, "StartingAbility", {1, 1}, {-24, -24}, {90, 90}, {1, 1});
    ui::Image(ab, "ui/card_icon_back");
    RectTransform& abIcon = ui::Fill(ab, "Icon", {10, 10, 10, 10});
    item->startingAbilityImage = &ui::Image(abIcon, "");
    item->startingAbilityObject = &ab.GetGameObject();
    RectTransform& title = ui::Node(rt, "Title", {0.5f, 1}, {0, -200}, {420, 60}, {0.5f, 1});
    item->titleLabel = &ui::Text(title, 44, col::Gold);
    RectTransform& hpIcon = ui::Node(rt, "HpIcon", {0.5f, 1}, {-170, -290}, {56, 56});
    ui::Image(hpIcon, "icons/stamina");
    RectTransform& hp = ui::Node(rt, "Hp", {0.5f, 1}, {-70, -290}, {140, 56});
    item->hpText = &ui::Text(hp, 38, col::Green, TextAnchor::MiddleLeft);
    RectTransform& dmgIcon = ui::Node(rt, "DamageIcon", {0.5f, 1}, {50, -290}, {56, 56});
    ui::Image(dmgIcon, "icons/skull");
    RectTransform& dmg = ui::Node(rt, "Damage", {0.5f, 1}, {150, -290}, {140, 56});
    item->damageText = &ui::Text(dmg, 38, col::Red, TextAnchor::MiddleLeft);
    ui::ButtonParts b = ui::MakeButton(rt, "Button", ui::ButtonStyle::Green, {0.5f, 0}, {0, 24}, {380, 124}, nullptr,
                                       "lobby.select"_txt, 46);
    item->upgradeButton = b.button;
    item->buttonText = b.label;
    // The price lies on the same button as the caption, so the two would overlap if shown
    // together. The coin is a child of the price and goes with it when that object is switched
    // off.
    RectTransform& cost = ui::Node(*b.rect, "Cost", {0.5f, 0.5f}, {20, 0}, {260, 90});
    item->costLabel = &ui::Text(cost, 46, col::Gold);
    RectTransform& coin = ui::Node(cost, "CoinIcon", {0, 0.5f}, {-40, 0}, {70, 70});
    ui::Image(coin, "icons/coin");
    item->enabledButtonSprite = engine::Atlas::Find(ui::ButtonSprite(ui::ButtonStyle::Green));
    item->disabledButtonSprite = engine::Atlas::Find(ui::ButtonSprite(ui::ButtonStyle::Grey));
    item->selectedButtonSprite = engine::Atlas::Find(ui::ButtonSprite(ui::ButtonStyle::Gold));
    return item;
}

// Laid out like a character card, but the button gets no caption: its face carries either the
// price or the upgraded label, which lie over each other.
UpgradeItemBehavior* UpgradeItem(RectTransform& content) {
    RectTransform& rt = ItemSlot(content, {450, 460});
    auto* item = rt.GetGameObject().AddComponent<UpgradeItemBehavior>();
    item->rect = &rt;
    RectTransform& icon = ui::Node(rt, "Icon", {0.5f, 1}, {0, -24}, {150, 150}, {0.5f, 1});
    item->iconImage = &ui::Image(icon, "icons/upgrades");
    RectTransform& title = ui::Node(rt, "Title", {0.5f, 1}, {0, -186}, {420, 60}, {0.5f, 1});
    item->titleLabel = &ui::Text(title, 42, col::Gold);
    RectTransform& level = ui::Node(rt, "Level", {0.5f, 1}, {0, -250}, {420, 50}, {0.5f, 1});
    item->levelLabel = &ui::Text(level, 36, col::Text);
    ui::ButtonParts b =
        ui::MakeButton(rt, "Button", ui::ButtonStyle::Green, {0.5f, 0}, {0, 30}, {380, 130}, nullptr, {}, 46);
    item->upgradeButton = b.button;
    RectTransform& cost = ui::Node(*b.rect, "Cost", {0.5f, 0.5f}, {20, 0}, {260, 90});
    item->costLabel = &ui::Text(cost, 46, col::Gold);
    RectTransform& coin = ui::Node(cost, "CoinIcon", {0, 0.5f}, {-40, 0}, {70, 70});
    ui::Image(coin, "icons/coin");
    RectTransform& done = ui::Fill(*b.rect, "Upgraded");
    ui::Label(done, "lobby.upgraded"_txt, 40, col::Text);
    item->upgradedLabel = &done.GetGameObject();
    done.GetGameObject().SetActive(false);
    item->enabledButtonSprite = engine::Atlas::Find(ui::ButtonSprite(ui::ButtonStyle::Green));
    item->disabledButtonSprite = engine::Atlas::Find(ui::ButtonSprite(ui::ButtonStyle::Grey));
    return item;
}

// The switch is built with the on picture, and both sprites are looked up here so the behaviour
// can change the icon later. The behaviour sits on the row, not on the button.
ToggleBehavior* ToggleRow(RectTransform& body, const char* name, const Bilingual& label, const char* on,
                          const char* off, float y) {
    RectTransform& row = ui::Node(body, name, {0.5f, 1}, {0, y}, {760, 170}, {0.5f, 1});
    RectTransform& text = ui::Node(row, "Label", {0, 0.5f}, {0, 0}, {440, 120}, {0, 0.5f});
    ui::Label(text, label, 52, col::Text, TextAnchor::MiddleLeft);
    ui::ButtonParts b = ui::MakeIconButton(row, "Toggle", ui::ButtonStyle::Blue, {1, 0.5f}, {-90, 0}, 150, on);
    auto* t = row.GetGameObject().AddComponent<ToggleBehavior>();
    t->toggleButton = b.button;
    t->toggleImage = b.icon;
    t->onSprite = engine::Atlas::Find(on);
    t->offSprite = engine::Atlas::Find(off);
    return t;
}

void BuildSettings(SettingsWindowBehavior& s, RectTransform& c) {
    ui::FrameParts f = ui::MakeFrame(c, "Frame", {0, 110}, {940, 1100}, "lobby.settings"_txt, col::Gold);
    s.soundToggle = ToggleRow(*f.body, "Sound", "lobby.sound"_txt, "icons/sound_on", "icons/sound_off", -60);
    s.musicToggle = ToggleRow(*f.body, "Music", "lobby.music"_txt, "icons/music_on", "icons/music_off", -250);
    s.vibrationToggle =
        ToggleRow(*f.body, "Vibration", "lobby.vibration"_txt, "icons/vibration_on", "icons/vibration_off", -440);
    s.exitButton = ui::MakeButton(*f.body, "ExitBtn", ui::ButtonStyle::Red, {0.5f, 0}, {0, 280}, {460, 150}, nullptr,
                                  "lobby.exit"_txt, 52)
                       .button;
    s.backButton = BackButton(*f.body);
}

}  // namespace

// Builds the whole menu and returns its screen behaviour. Each window is laid out and wired while
// active; the lobby stays on and the other three are then switched off, so the menu opens on the
// lobby.
MainMenuScreenBehavior* BuildMenuScreen() {
    engine::GameObject* root = engine::GameObject::Create("MenuCanvas");
    RectTransform& rt = RectTransform::Of(*root);
    root->AddComponent<engine::Canvas>()->SetSortOrder(5);  // under the shell's panels
    root->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    root->AddComponent<ScalerHelper>();
    ui::NightBackdrop(rt);
    RectTransform& safe = ui::Fill(rt, "Safe");
    auto* menu = root->AddComponent<MainMenuScreenBehavior>();

    RectTransform* win = nullptr;
    RectTransform& lobbyCol = Window(safe, "Lobby", win);
    auto* lobby = win->GetGameObject().AddComponent<LobbyWindowBehavior>();
    lobby->stagesDatabase = StagesDatabase::Default();
    BuildLobby(*lobby, *win, lobbyCol);
    menu->lobbyWindow = lobby;

    RectTransform& charCol = Window(safe, "Characters", win);
    engine::GameObject& charWin = win->GetGameObject();
    auto* chars = charWin.AddComponent<CharactersWindowBehavior>();
    CustomScrollView* unused = nullptr;
    ListFrame(charCol, *chars, "lobby.characters"_txt, unused);
    // A missing characters resource leaves the database pointer as it was, and the window is still
    // built.
    if (engine::Resources::Exists(CharactersDatabase::kResourcePath))
        chars->database = engine::Resources::Load<CharactersDatabase>(CharactersDatabase::kResourcePath);
    chars->abilitiesDatabase = AbilitiesDatabase::LoadShared();
    // The list gets a builder function instead of a stored object: each call adds one finished
    // card under the given parent.
    chars->itemPrefab = [](RectTransform& parent) { return CharacterItem(parent); };
    menu->charactersWindow = chars;
    charWin.SetActive(false);

    RectTransform& upCol = Window(safe, "Upgrades", win);
    engine::GameObject& upWin = win->GetGameObject();
    // The database given to this window is a borrowed pointer: a shared_ptr made from an empty one
    // plus a raw address has no owner count and deletes nothing, so the service must outlive each
    // use. If there is no service the pointer is left alone.
    auto* ups = upWin.AddComponent<UpgradesWindowBehavior>();
    ListFrame(upCol, *ups, "lobby.upgrades"_txt, unused);
    // The run's upgrades service owns the catalogue and outlives the menu.
    if (UpgradesManager* m = UpgradesManager::Instance())
        ups->database = std::shared_ptr<const UpgradesDatabase>(std::shared_ptr<const UpgradesDatabase>{}, m->Database());
    ups->itemPrefab = [](RectTransform& parent) { return UpgradeItem(parent); };
    menu->upgradesWindow = ups;
    upWin.SetActive(false);

    RectTransform& setCol = Window(safe, "Settings", win);
    engine::GameObject& setWin = win->GetGameObject();
    auto* settings = setWin.AddComponent<SettingsWindowBehavior>();
    BuildSettings(*settings, setCol);
    menu->settingsWindow = settings;
    setWin.SetActive(false);

    // Runs once all four windows hang under the safe rectangle. They stretch with it, so adjusting
    // this one rectangle moves them all, and Apply is called at once instead of being left to a
    // later pass. The night backdrop is outside it and keeps covering the whole canvas.
    auto* area = safe.GetGameObject().AddComponent<SafeAreaManager>();
    area->screens.push_back(&safe);
    area->Apply();
    return menu;
}

void RegisterLobbyScene() {
    engine::SceneManager::Register(kLobbySceneName, kLobbySceneIndex, [](engine::Scene&) {
        // Services come before the menu, because BuildMenuScreen asks for
        // UpgradesManager::Instance while it builds and leaves the upgrades database unset when
        // there is none.
        EnsureShellServices();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->SetMain(true);
        camera->SetBackgroundColor(col::Night);
        BuildMenuScreen();
    });
}

}  // namespace nf
