/*
 * Builds the stage's modal windows (ability choice, chest and pause) under the in-stage screen,
 * and separately registers the shell's pause panel as a template. BuildStageWindows() makes one
 * sorted layer with a tint at the back and an inset area for the windows, then stores the results
 * in the screen's fields. Each window builder creates its nodes first and adds the controlling
 * behaviour last, when there is something to point it at. Cards, ability indicators and reel icons
 * are static templates that the behaviours refer to by address. RegisterStageWindows() has to run
 * before a chest window is built, because that window loads its animator controller by name.
 */
#include "content/ui/StageWindows.h"

#include "content/ui/UiKit.h"

#include <memory>
#include <string>

#include "game/shell/UIManager.h"
#include "game/shell/panels/PausePanel.h"
#include "game/shell/panels/TextFit.h"
#include "game/stage/StageController.h"
#include "game/ui/AbilitiesWindow.h"
#include "game/ui/AbilityCard.h"
#include "game/ui/BackgroundTintUI.h"
#include "game/ui/ChestWindow.h"
#include "game/ui/ChestWindowLine.h"
#include "game/ui/GamePanel.h"
#include "game/ui/GameScreenBehavior.h"
#include "game/ui/ModalArea.h"
#include "game/ui/PauseWindow.h"
#include "game/ui/ScalingLabelBehavior.h"
#include "game/ui/WorldSpaceTextManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace nf {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using glm::vec2;

namespace ui = uikit;
namespace col = uikit::colors;

// ---- small layout helpers (1080 x 1920 canvas units)

// A window's frame: a box of the window's design size at the centre of the area the windows may use
// (the safe area above the banner), scaled down as a whole when that area is smaller.
RectTransform& Frame(RectTransform& parent, const char* name, vec2 designSize) {
    RectTransform& rt = ui::Node(parent, name, {0.5f, 0.5f}, {0, 0}, designSize);
    rt.GetGameObject().AddComponent<ModalFit>();
    return rt;
}

// A big button: sliced background (the hit area), an optional icon on the left, a label in both languages.
engine::Button& LabelButton(RectTransform& parent, const char* name, vec2 anchor, vec2 pos, vec2 size,
                            const char* background, const char* icon, const Bilingual& label) {
    RectTransform& rt = ui::Node(parent, name, anchor, pos, size);
    engine::UIImage& back = ui::Sliced(rt, background, Color::White(), true);
    auto* button = rt.GetGameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(&back);
    ui::Focusable(*button);
    float textLeft = 0;
    if (icon) {
        // The icon's centre is 80 from the left edge, so it covers 40 to 120.
        RectTransform& iconRt = ui::Node(rt, "Icon", {0, 0.5f}, {40 + 40, 4}, {80, 80});
        ui::Image(iconRt, icon);
        textLeft = 60;
    }
    RectTransform& textRt = ui::Fill(rt, "Label");
    // The label box fills the button, so shifting it by 60 moves the centred text clear of the
    // icon; without an icon the shift is 0 and the text stays in the middle.
    textRt.SetAnchoredPosition({textLeft, 4});
    ui::Localize(ui::PlainText(textRt, 52, col::FieldText), label);
    return *button;
}

// ---- held-abilities lists

void BuildIndicator(engine::GameObject& root) {
    RectTransform& rt = RectTransform::Of(root);
    rt.SetSizeDelta({112, 112});
    ui::Stretched(rt, "ui/card_icon_back");
    RectTransform& iconRt = ui::Fill(rt, "Icon", glm::vec4(14));
    // The icon starts fully transparent, so an indicator that has no ability yet shows just its
    // backing instead of a white square.
    engine::UIImage& icon = ui::Image(iconRt, {}, Color{1, 1, 1, 0});
    RectTransform& levelRt = ui::Node(rt, "Level", {1, 0}, {-6, 4}, {60, 44}, {1, 0});
    auto* indicator = root.AddComponent<AbilityIndicatorBehavior>();
    indicator->iconImage = &icon;
    indicator->levelText = &ui::PlainText(levelRt, 34, col::FieldText, TextAnchor::LowerRight);
}

const engine::Template& IndicatorTemplate() {
    // Static because the lists keep the template's address beyond this call.
    static const engine::Template t("AbilityIndicator", BuildIndicator);
    return t;
}

AbilitiesIndicatorsListBehavior& IndicatorsList(RectTransform& parent, const char* name, vec2 anchor, vec2 pos,
                                                bool active) {
    // Room for five indicators of 112 with four gaps of 12, which makes 608; with fewer the layout
    // group keeps them centred.
    RectTransform& rt = ui::Node(parent, name, anchor, pos, {5 * 112 + 4 * 12, 112});
    auto* group = rt.GetGameObject().AddComponent<engine::CanvasGroup>();
    // The lists are display only, so touches go through them to what lies behind.
    group->SetBlocksRaycasts(false);
    auto* row = rt.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 12;
    row->childAlignment = TextAnchor::MiddleCenter;
    auto* list = rt.GetGameObject().AddComponent<AbilitiesIndicatorsListBehavior>();
    // This flag is the one setting that tells the two lists apart: true for active abilities,
    // false for passive ones.
    list->isActiveaAbilities = active;
    list->abilityIndicatorPrefab = &IndicatorTemplate();
    list->canvasGroup = group;
    return *list;
}

// ---- ability window

constexpr float kCardWidth = 880, kCardHeight = 300;

void BuildAbilityCard(engine::GameObject& root) {
    RectTransform& rt = RectTransform::Of(root);
    rt.SetSizeDelta({kCardWidth, kCardHeight});
    engine::UIImage& back = ui::Sliced(rt, "ui/card", Color::White(), true);
    root.AddComponent<engine::RectMask>();  // keeps the shine inside the card
    auto* button = root.AddComponent<engine::Button>();
    button->SetTargetGraphic(&back);
    ui::Focusable(*button, 0.03f);

    // The icon's backing covers 40 to 240 from the left, and the title and description start at
    // 270, which leaves a gap of 30.
    RectTransform& iconBackRt = ui::Node(rt, "IconBack", {0, 0.5f}, {40 + 100, 0}, {200, 200});
    engine::UIImage& iconBack = ui::Stretched(iconBackRt, "ui/card_icon_back");
    RectTransform& iconRt = ui::Fill(iconBackRt, "Icon", glm::vec4(22));
    engine::UIImage& icon = ui::Image(iconRt, {});

    RectTransform& titleRt = ui::Node(rt, "Title", {0, 1}, {270, -36}, {430, 64}, {0, 1});
    RectTransform& descRt = ui::Node(rt, "Description", {0, 1}, {270, -108}, {570, 160}, {0, 1});
    RectTransform& badgeRt = ui::Node(rt, "Level", {1, 1}, {-30, -30}, {170, 64}, {1, 1});
    engine::UIImage& badge = ui::Sliced(badgeRt, "ui/badge");
    RectTransform& badgeTextRt = ui::Fill(badgeRt, "Text");
    badgeTextRt.SetAnchoredPosition({0, 2});

    // The partner this ability evolves with.
    RectTransform& evoRt = ui::Node(rt, "Evolution", {1, 0}, {-30, 24}, {190, 84}, {1, 0});
    RectTransform& plusRt = ui::Node(evoRt, "Plus", {0, 0.5f}, {30, 0}, {60, 84});
    ui::PlainText(plusRt, 44, col::FieldGold).SetText("+");
    // The backing is 84 wide with its centre 42 from the right, so it ends flush with the block's
    // edge.
    RectTransform& evoBackRt = ui::Node(evoRt, "IconBack", {1, 0.5f}, {-42, 0}, {84, 84});
    ui::Stretched(evoBackRt, "ui/card_icon_back");
    RectTransform& evoIconRt = ui::Fill(evoBackRt, "Icon", glm::vec4(10));
    engine::UIImage& evoIcon = ui::Image(evoIconRt, {});

    // The shine waits outside the card, one card width to the left of its centre, where the card's
    // mask hides it. The extra 80 of height is for the tilt: at 18 degrees its nearer corners are
    // 190 cos 18 - 80 sin 18, about 156, above or below its centre, still beyond the card's 150.
    RectTransform& shineRt = ui::Node(rt, "Shine", {0.5f, 0.5f}, {-kCardWidth, 0}, {160, kCardHeight + 80});
    shineRt.GetTransform().SetLocalRotation(-18);
    ui::Stretched(shineRt, "ui/shine", Color{1, 1, 1, 0.55f});

    auto* card = root.AddComponent<AbilityCardBehavior>();
    card->abilityIcon = &icon;
    card->titleText = &ui::PlainText(titleRt, 48, col::FieldGold, TextAnchor::UpperLeft);
    card->descriptionText = &ui::PlainText(descRt, 32, col::FieldText, TextAnchor::UpperLeft, true);
    card->levelText = &ui::PlainText(badgeTextRt, 34, col::FieldText);
    card->levelBackgroundImage = &badge;
    // The card gets the whole block as an object, so the plus sign and the partner's icon can be
    // shown or hidden in one step.
    card->evolutionBlock = &evoRt.GetGameObject();
    card->evolutionIcon = &evoIcon;
    card->button = button;
    card->shineRect = &shineRt;
    card->iconBackgroundImage = &iconBack;
}

const engine::Template& CardTemplate() {
    static const engine::Template t("AbilityCard", BuildAbilityCard);
    return t;
}

// The held abilities' two rows on top, the panel of cards under them: one frame, so they keep together.
constexpr float kAbilitiesFrameHeight = 1520, kAbilitiesPanelHeight = 3 * kCardHeight + 2 * 28 + 260;

AbilitiesWindowBehavior& BuildAbilitiesWindow(RectTransform& frame) {
    RectTransform& root = ui::Fill(frame, "AbilitiesWindow");
    engine::GameObject& go = root.GetGameObject();
    // The window is switched off before its behaviour is added, so adding it does not count as
    // opening the window.
    go.SetActive(false);
    // The panel is 3 * 300 + 2 * 28 + 260 = 1216 high, so this gives 760 - 280 - 608 = -128. Its
    // top is then 280 below the frame's top, which leaves space for the two indicator rows, and
    // its bottom is 24 above the frame's lower edge.
    const float panelY = kAbilitiesFrameHeight / 2 - 280 - kAbilitiesPanelHeight / 2;
    RectTransform& panel = ui::Node(root, "Panel", {0.5f, 0.5f}, {0, panelY}, {960, kAbilitiesPanelHeight});
    ui::Sliced(panel, "ui/panel");
    RectTransform& levelUpRt = ui::Node(panel, "LevelUpText", {0.5f, 1}, {0, -40}, {880, 110}, {0.5f, 1});
    ui::Localize(ui::PlainText(levelUpRt, 76, col::FieldGold), "stage.level_up"_txt);
    // Both headings occupy the same place; the window holds them as separate objects so that one
    // can be shown in place of the other.
    RectTransform& weaponRt = ui::Node(panel, "WeaponSelectText", {0.5f, 1}, {0, -40}, {880, 110}, {0.5f, 1});
    ui::Localize(ui::PlainText(weaponRt, 68, col::FieldGold), "stage.choose_weapon"_txt);
    // Three cards with their gaps need 956. Starting 180 below the panel's top, they leave 80 free
    // at the bottom.
    RectTransform& holder = ui::Node(panel, "Abilities", {0.5f, 1}, {0, -180}, {kCardWidth, 3 * kCardHeight + 2 * 28},
                                  {0.5f, 1});
    auto* column = holder.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 28;
    column->childAlignment = TextAnchor::UpperCenter;

    auto* window = go.AddComponent<AbilitiesWindowBehavior>();
    window->levelUpTextObject = &levelUpRt.GetGameObject();
    window->weaponSelectTextObject = &weaponRt.GetGameObject();
    window->panelRect = &panel;
    window->abilityCardPrefab = &CardTemplate();
    window->abilitiesHolder = &holder;
    // Called by hand at the end, since the object is inactive and Init() needs the references
    // assigned above.
    window->Init();
    return *window;
}

// ---- chest window

constexpr int kChestLines = 5;
// Five lines take 5 * 112 + 4 * 20 = 640 units in height, and the holder in the chest window is
// sized by the same formula.
constexpr float kLineWidth = 840, kLineHeight = 112, kLineGap = 20;

void BuildReelIcon(engine::GameObject& root) {
    RectTransform& rt = RectTransform::Of(root);
    rt.SetSizeDelta({92, 92});
    // The picture is left empty because the template does not know which ability it will show; at
    // 92 it leaves 10 above and below inside a line.
    ui::Image(rt, {});
}

const engine::Template& ReelIconTemplate() {
    static const engine::Template t("ChestReelIcon", BuildReelIcon);
    return t;
}

ChestLineBehavior& BuildLine(RectTransform& parent, int index) {
    const float y = -(index * (kLineHeight + kLineGap));
    RectTransform& slot = ui::Node(parent, "Line", {0.5f, 1}, {0, y - kLineHeight / 2}, {kLineWidth, kLineHeight});
    // The negative inset makes the frame 10 larger on each side, and being created first it stays
    // behind the reel.
    RectTransform& frameRt = ui::Fill(slot, "Frame", glm::vec4(-10));
    ui::Sliced(frameRt, "chest/reel_frame");
    RectTransform& lineRt = ui::Node(slot, "Reel", {0.5f, 0.5f}, {0, 0}, {kLineWidth, kLineHeight});
    engine::UIImage& lineImage = ui::Sliced(lineRt, "chest/line_white");
    // The mask is on the reel and not on the slot, so it cuts the moving icons at the line's ends
    // but leaves the frame and the spark whole.
    lineRt.GetGameObject().AddComponent<engine::RectMask>();
    // The markers lie 60 outside the line, at -480 and 480. An icon 92 wide centred there reaches
    // inwards to 434, still beyond the edge at 420, so it appears and vanishes out of sight.
    RectTransform& start = ui::Node(lineRt, "Start", {0.5f, 0.5f}, {-kLineWidth / 2 - 60, 0}, {10, 10});
    RectTransform& end = ui::Node(lineRt, "End", {0.5f, 0.5f}, {kLineWidth / 2 + 60, 0}, {10, 10});
    RectTransform& sparkRt = ui::Node(slot, "Spark", {0, 0.5f}, {88, 0}, {220, 220});
    ui::Image(sparkRt, "chest/spark");
    sparkRt.GetGameObject().SetActive(false);

    // The preview is a later sibling of the reel and covers the same area, so once it is switched
    // on it is drawn over the line.
    RectTransform& previewRt = ui::Fill(slot, "Preview");
    RectTransform& previewIconRt = ui::Node(previewRt, "Icon", {0, 0.5f}, {40 + 48, 0}, {96, 96});
    engine::UIImage& previewIcon = ui::Image(previewIconRt, {});
    // The icon ends at 136 and the title starts at 160; its 640 units stop 40 short of the line's
    // right end.
    RectTransform& previewTextRt = ui::Node(previewRt, "Title", {0, 0.5f}, {160, 0}, {kLineWidth - 200, kLineHeight},
                                         {0, 0.5f});
    auto* preview = previewRt.GetGameObject().AddComponent<ChestAbilityBehavior>();
    preview->abilityIcon = &previewIcon;
    preview->abilityDescription = &ui::PlainText(previewTextRt, 46, col::FieldText, TextAnchor::MiddleLeft);
    previewRt.GetGameObject().SetActive(false);

    auto* line = slot.GetGameObject().AddComponent<ChestLineBehavior>();
    line->lineRect = &lineRt;
    line->lineImage = &lineImage;
    line->abilityPreview = preview;
    line->sparkObject = &sparkRt.GetGameObject();
    line->lineStartPosition = &start;
    line->lineEndPositon = &end;
    line->abilitiesSpacing = 130;
    line->abilitiesSpeed = 1300;
    line->abilityImagePrefab = &ReelIconTemplate();
    // A line starts hidden because a chest may use fewer than five of them.
    slot.GetGameObject().SetActive(false);
    return *line;
}

// The background button: a tap anywhere skips the animation.
engine::Button* SkipButton(RectTransform& root) {
    RectTransform& backRt = ui::Fill(root, "Background");
    // The image exists to catch taps, so it is almost transparent: an alpha of 0.02 darkens the
    // screen by an amount that is hardly visible.
    engine::UIImage& backImage = ui::Stretched(backRt, {}, Color{0, 0, 0, 0.02f}, true);
    auto* background = backRt.GetGameObject().AddComponent<engine::Button>();
    background->SetTargetGraphic(&backImage);
    // A press would otherwise tint an image that covers the whole area.
    background->transition = engine::Selectable::Transition::None;
    background->playsClickSound = false;
    backRt.GetGameObject().SetActive(false);
    return background;
}

// The chest, played by its animator in real time.
engine::Animator* ChestPicture(RectTransform& window) {
    RectTransform& chestRt = ui::Node(window, "Chest", {0.5f, 1}, {0, -190}, {300, 300});
    // The glow extends 90 past the chest on each side, which makes it 480 square, and it is
    // created before the picture so that it shines from behind.
    RectTransform& glowRt = ui::Fill(chestRt, "Glow", glm::vec4(-90));
    ui::Image(glowRt, "chest/glow", Color{1, 0.9f, 0.5f, 0.9f});
    glowRt.GetGameObject().AddComponent<UIImageAnimationTarget>();
    glowRt.GetGameObject().SetActive(false);
    RectTransform& chestImageRt = ui::Fill(chestRt, "Picture");
    ui::Image(chestImageRt, "chest/open_0");
    // The animator's own object carries the picture target, so its sprite keys reach the picture.
    auto* chestTarget = chestRt.GetGameObject().AddComponent<UIImageAnimationTarget>();
    chestTarget->image = chestImageRt.GetGameObject().GetComponent<engine::UIImage>();
    chestRt.GetGameObject().AddComponent<ChestAnimationEventsBehavior>();
    auto* animator = chestRt.GetGameObject().AddComponent<engine::Animator>();
    // Scaled time stands still while the game is paused, and the opening animation would stand
    // still with it.
    animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    animator->SetController(engine::Resources::Load<engine::AnimatorController>("Anim/ChestWindow"));
    return animator;
}

// Coins: icon and number, centred.
ScalingLabelBehavior* CoinsLabel(RectTransform& window) {
    // As with the counters of the game panel, the root has no width, so its position is the point
    // around which icon and number are arranged.
    RectTransform& coinsRt = ui::Node(window, "Coins", {0.5f, 0}, {0, 330}, {0, 110});
    RectTransform& coinIconRt = ui::Node(coinsRt, "Icon", {0.5f, 0.5f}, {-60, 0}, {96, 96});
    engine::UIImage& coinIcon = ui::Image(coinIconRt, "icons/coin");
    RectTransform& coinTextRt = ui::Node(coinsRt, "Value", {0.5f, 0.5f}, {40, 0}, {60, 110});
    auto* coins = coinsRt.GetGameObject().AddComponent<ScalingLabelBehavior>();
    coins->label = &ui::PlainText(coinTextRt, 72, col::FieldGold);
    coins->label->SetText("0");
    coins->icon = &coinIcon;
    coins->aligment = AligmentType::Center;
    return coins;
}

// One colour per line, cool to warm (one grant blue; three blue, green, violet; five add gold and red),
// and a pitch per line that rises with it.
void LineTiers(ChestWindowBehavior& chest) {
    const Color blue{0.36f, 0.6f, 0.98f, 1}, green{0.42f, 0.82f, 0.42f, 1}, violet{0.72f, 0.46f, 0.96f, 1},
        gold{1.f, 0.8f, 0.3f, 1}, red{0.96f, 0.36f, 0.34f, 1};
    // Each list has an entry for each of the five lines, so a line's index is valid in any tier.
    // Entries beyond the tier's number of grants just repeat the last value.
    chest.colorsTier1 = {blue, blue, blue, blue, blue};
    chest.colorsTier2 = {blue, green, violet, violet, violet};
    chest.colorsTier3 = {blue, green, violet, gold, red};
    chest.pitchTier1 = {1.f, 1.f, 1.f, 1.f, 1.f};
    chest.pitchTier2 = {1.f, 1.12f, 1.26f, 1.26f, 1.26f};
    chest.pitchTier3 = {1.f, 1.12f, 1.26f, 1.41f, 1.5f};
}

ChestWindowBehavior& BuildChestWindow(RectTransform& layer) {
    RectTransform& root = ui::Fill(layer, "ChestWindow");
    // Unlike the other two windows, this one leaves its root active. At rest it is out of view
    // because the panel is parked below the screen and the background button, the lines and the
    // take button are switched off.
    engine::GameObject& go = root.GetGameObject();

    // The skip button is built before the frame, so it lies behind the window and the take button
    // gets its own taps.
    engine::Button* background = SkipButton(root);

    const float panelHeight = 1560;
    RectTransform& frame = Frame(root, "Frame", {1080, panelHeight + 40});
    // The starting position has to match closedPosition below. With 1560 of height the window's
    // top is then at -1620 from the frame's centre, well past the lower edge of a 1920 layout at
    // -960.
    RectTransform& window = ui::Node(frame, "Window", {0.5f, 0.5f}, {0, -2400}, {960, panelHeight});
    ui::Sliced(window, "ui/panel");

    engine::Animator* animator = ChestPicture(window);

    // The lines cover 380 to 1020 from the window's top. The coins follow at 1175 to 1285 and the
    // take button at 1335 to 1485.
    RectTransform& reels = ui::Node(window, "Lines", {0.5f, 1}, {0, -380},
                                 {kLineWidth, kChestLines * kLineHeight + (kChestLines - 1) * kLineGap}, {0.5f, 1});
    std::vector<ChestLineBehavior*> lines;
    // The order of this list is top to bottom, and the colours and pitches of the tiers are listed
    // in the same order.
    for (int i = 0; i < kChestLines; ++i) lines.push_back(&BuildLine(reels, i));

    ScalingLabelBehavior* coins = CoinsLabel(window);

    engine::Button& take = LabelButton(window, "Take", {0.5f, 0}, {0, 150}, {460, 150}, "ui/button_gold", nullptr,
                                       "chest.take"_txt);
    // The group gives the window a way to fade the button's background and label together.
    auto* takeGroup = take.GetGameObject().AddComponent<engine::CanvasGroup>();
    take.GetGameObject().SetActive(false);

    auto* chest = go.AddComponent<ChestWindowBehavior>();
    chest->windowRect = &window;
    chest->chestAnimator = animator;
    chest->coinsLabel = coins;
    chest->openedPosition = {0, 0};
    chest->closedPosition = {0, -2400};
    chest->lines = lines;
    chest->backgroundButton = background;
    chest->takeButton = &take;
    chest->takeButtonCanvasGroup = takeGroup;
    LineTiers(*chest);
    return *chest;
}

// ---- pause window

engine::Toggle& SwitchToggle(RectTransform& parent, const char* name, vec2 pos, const char* onIcon,
                             const char* offIcon) {
    RectTransform& rt = ui::Node(parent, name, {0.5f, 0.5f}, pos, {160, 160});
    engine::UIImage& back = ui::Sliced(rt, "ui/button_blue", Color::White(), true);
    // The "off" picture is created first and therefore lies under the "on" picture, which covers
    // the same area.
    RectTransform& offRt = ui::Fill(rt, "Off", glm::vec4(32));
    ui::Image(offRt, offIcon);
    RectTransform& onRt = ui::Fill(rt, "On", glm::vec4(32));
    engine::UIImage& onImage = ui::Image(onRt, onIcon);
    auto* toggle = rt.GetGameObject().AddComponent<engine::Toggle>();
    toggle->SetTargetGraphic(&back);
    ui::Focusable(*toggle);
    toggle->SetGraphic(&onImage);  // the "on" picture shows only while on; "off" shows through otherwise
    engine::WeakRef<engine::GameObject> off(&offRt.GetGameObject());
    // The callback runs when the value changes with notification; the weak reference makes it
    // harmless if the picture has already been destroyed.
    auto showOff = [off](bool on) {
        if (engine::GameObject* g = off.Get()) g->SetActive(!on);
    };
    toggle->onValueChanged.Subscribe(showOff);
    // SetIsOnWithoutNotify does not raise onValueChanged: a per-frame check keeps the pictures right.
    struct Sync final : engine::Component {
        engine::Toggle* toggle = nullptr;
        engine::GameObject* off = nullptr;
        void LateUpdate() override {
            // The picture should be active exactly when the toggle is off, so equal flags mean the
            // two disagree. Checking first avoids a SetActive() call on frames where nothing
            // changed.
            if (toggle && off && off->ActiveSelf() == toggle->GetIsOn()) off->SetActive(!toggle->GetIsOn());
        }
    };
    auto* sync = rt.GetGameObject().AddComponent<Sync>();
    sync->toggle = toggle;
    sync->off = &offRt.GetGameObject();
    return *toggle;
}

PauseWindowBehavior& BuildPauseWindow(RectTransform& layer) {
    RectTransform& root = ui::Fill(layer, "PauseWindow");
    engine::GameObject& go = root.GetGameObject();
    // Switched off before anything is added, so the window's behaviour is not enabled until the
    // window is opened.
    go.SetActive(false);
    auto* group = go.AddComponent<engine::CanvasGroup>();
    RectTransform& frame = Frame(root, "Frame", {1080, 1380});
    RectTransform& panel = ui::Node(frame, "Panel", {0.5f, 0.5f}, {0, 0}, {940, 1300});
    // The panel takes touches itself, so a tap between its buttons stops here and does not reach
    // what lies behind.
    ui::Sliced(panel, "ui/panel", Color::White(), true);
    RectTransform& titleRt = ui::Node(panel, "Title", {0.5f, 1}, {0, -50}, {860, 110}, {0.5f, 1});
    ui::Localize(ui::PlainText(titleRt, 80, col::FieldGold), "stage.paused"_txt);

    // The rows are centred 250 and 386 below the top. With a height of 112 they cover 194 to 306
    // and 330 to 442, which leaves 24 between them.
    AbilitiesIndicatorsListBehavior& active = IndicatorsList(panel, "ActiveAbilities", {0.5f, 1}, {0, -250}, true);
    AbilitiesIndicatorsListBehavior& passive = IndicatorsList(panel, "PassiveAbilities", {0.5f, 1}, {0, -386}, false);

    // The three switches are 160 wide and 220 apart, so there are 60 units between neighbours.
    engine::Toggle& sound = SwitchToggle(panel, "Sound", {-220, 60}, "icons/sound_on", "icons/sound_off");
    engine::Toggle& music = SwitchToggle(panel, "Music", {0, 60}, "icons/music_on", "icons/music_off");
    engine::Toggle& vibration =
        SwitchToggle(panel, "Vibration", {220, 60}, "icons/vibration_on", "icons/vibration_off");

    // Measured from the panel's bottom, this button covers 255 to 405 and the exit button 75 to
    // 225, a gap of 30.
    engine::Button& resume = LabelButton(panel, "Continue", {0.5f, 0}, {0, 330}, {620, 150}, "ui/button_green",
                                         "icons/play", "stage.continue"_txt);
    engine::Button& exit = LabelButton(panel, "Exit", {0.5f, 0}, {0, 150}, {620, 150}, "ui/button_red", "icons/home",
                                       "stage.exit"_txt);

    auto* window = go.AddComponent<PauseWindowBehavior>();
    window->canvasGroup = group;
    window->continueButton = &resume;
    window->exitButton = &exit;
    window->pauseAbilitiesLists = {&active, &passive};
    window->soundToggle = &sound;
    window->musicToggle = &music;
    window->vibrationToggle = &vibration;
    return *window;
}

// ---- shell pause panel

void BuildPausePanel(engine::GameObject& root) {
    RectTransform& rootRt = RectTransform::Of(root);
    rootRt.SetAnchors({0, 0}, {1, 1});
    rootRt.SetSizeDelta({0, 0});
    RectTransform& form = ui::Fill(rootRt, "Form");
    auto* safe = form.GetGameObject().AddComponent<engine::SafeArea>();
    form.GetGameObject().AddComponent<BannerClearance>();
    // The dim layer is a child of the inset form, so it reaches 400 past each side to cover the
    // screen's margins too. It also takes the touches that miss the panel.
    RectTransform& dim = ui::Fill(form, "Dim", glm::vec4(-400));
    ui::Stretched(dim, {}, Color{col::Shade.r, col::Shade.g, col::Shade.b, 0.7f}, true);
    RectTransform& frame = Frame(form, "Frame", {900, 960});
    RectTransform& panel = ui::Node(frame, "Panel", {0.5f, 0.5f}, {0, 0}, {820, 900});
    ui::Sliced(panel, "ui/panel", Color::White(), true);
    RectTransform& titleRt = ui::Node(panel, "Title", {0.5f, 1}, {0, -50}, {740, 110}, {0.5f, 1});
    ui::Localize(ui::PlainText(titleRt, 80, col::FieldGold), "pause.title"_txt);
    // The three buttons are 190 apart and 150 high, which leaves 40 between them; the last one
    // ends 745 below the top of the 900 panel.
    engine::Button& resume = LabelButton(panel, "Resume", {0.5f, 1}, {0, -290}, {600, 150}, "ui/button_green",
                                         "icons/play", "pause.resume"_txt);
    engine::Button& restart = LabelButton(panel, "Restart", {0.5f, 1}, {0, -480}, {600, 150}, "ui/button_blue",
                                          "icons/restart", "pause.restart"_txt);
    engine::Button& home = LabelButton(panel, "Home", {0.5f, 1}, {0, -670}, {600, 150}, "ui/button_red",
                                       "icons/home", "pause.home"_txt);

    auto* p = root.AddComponent<PausePanel>();
    p->resumeBtn = &resume;
    p->restartBtn = &restart;
    p->homeBtn = &home;
    engine::WeakRef<engine::SafeArea> safeRef(safe);
    // The same conversion as in the game panel: the right and top offsets change sign to become
    // inward insets, and nothing happens if the safe area no longer exists.
    p->applyInset = [safeRef](const SafeInset& inset) {
        if (engine::SafeArea* s = safeRef.Get())
            s->extraInsets = {inset.offsetMin.x, inset.offsetMin.y, -inset.offsetMax.x, -inset.offsetMax.y};
    };
}

}  // namespace

StageWindowParts BuildStageWindows(GameScreenBehavior& screen) {
    StageWindowParts parts;
    RectTransform& screenRt = RectTransform::Of(screen.GetGameObject());
    RectTransform& layer = ui::Fill(screenRt, "Windows");
    auto* canvas = layer.GetGameObject().AddComponent<engine::Canvas>();
    // A nested canvas follows its parent's order unless it overrides it, and the windows need an
    // order of their own, separate from the screen's.
    canvas->SetOverrideSorting(true);
    canvas->SetSortOrder(kStageWindowsSortOrder);
    // The windows keep inside the safe area and above the host's banner.
    RectTransform& safe = ui::Fill(layer, "SafeArea");
    safe.GetGameObject().AddComponent<engine::SafeArea>();
    safe.GetGameObject().AddComponent<BannerClearance>();

    // The tint reaches past the safe area, over the whole screen.
    RectTransform& tintRt = ui::Fill(layer, "Tint", glm::vec4(-400));
    // The tint is created after the safe area, so it has to be moved to the front of the sibling
    // list to be drawn behind the windows.
    tintRt.GetTransform().SetSiblingIndex(0);
    engine::UIImage& tintImage = ui::Stretched(tintRt, {}, col::Shade, true);
    auto* tint = tintRt.GetGameObject().AddComponent<BackgroundTintUI>();
    tint->image = &tintImage;
    tint->alpha = 0.72f;
    tint->duration = 0.2f;
    parts.tint = tint;

    RectTransform& abilitiesFrame = Frame(safe, "AbilitiesFrame", {1080, kAbilitiesFrameHeight});
    // The rows are centred 60 and 180 below the frame's top and so cover 4 to 116 and 124 to 236,
    // clear of the ability panel that begins at 280.
    AbilitiesIndicatorsListBehavior& active =
        IndicatorsList(abilitiesFrame, "ActiveAbilities", {0.5f, 1}, {0, -60}, true);
    AbilitiesIndicatorsListBehavior& passive =
        IndicatorsList(abilitiesFrame, "PassiveAbilities", {0.5f, 1}, {0, -180}, false);
    // The lists are siblings of the ability window and not its children, so they are hidden here
    // separately and the screen has to show them itself.
    active.GetGameObject().SetActive(false);
    passive.GetGameObject().SetActive(false);

    parts.abilitiesWindow = &BuildAbilitiesWindow(abilitiesFrame);
    parts.chestWindow = &BuildChestWindow(safe);
    // Built last of the three, so the pause window is drawn over the other two if they are open
    // together.
    parts.pauseWindow = &BuildPauseWindow(safe);

    // BuildGameScreen() does not use the returned parts, so these assignments are what connects
    // the windows to the screen.
    screen.blackgroundTint = tint;
    screen.abilitiesWindow = parts.abilitiesWindow;
    screen.chestWindow = parts.chestWindow;
    screen.abilitiesLists = {&active, &passive};
    screen.pauseWindow = parts.pauseWindow;
    return parts;
}

void RegisterStageWindows() {
    // This must come first: the chest window later loads "Anim/ChestWindow" by name.
    engine::RegisterAnimatorControllerResources();
    engine::Resources::Register<engine::Template>(
        std::string("UI/") + PausePanel::kPanelName,
        [] { return std::make_shared<engine::Template>(PausePanel::kPanelName, BuildPausePanel); });
    // The game panel receives its opener as a callback, so it can bring up the pause panel without
    // knowing that class.
    GamePanel::SetPausePanelOpener([] {
        UIManager::Instance().ShowPanel<PausePanel>();
        // The pause panel covers the field: the stage's damage numbers go at once.
        if (StageController* stage = StageController::Instance())
            if (stage->worldSpaceTextManager) stage->worldSpaceTextManager->ClearText();
    });
}

}  // namespace nf
