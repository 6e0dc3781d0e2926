#include "content/ui/StageWindows.h"

#include <memory>
#include <string>

#include "game/shell/AdShow.h"
#include "game/shell/LanguageManager.h"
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
#include "game/ui/HighlightableButtonUI.h"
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

const Color kText{1, 1, 1, 1};
const Color kOutline{0.102f, 0.078f, 0.125f, 1};  // the art's outline colour #1a1420
const Color kGold{1.f, 0.82f, 0.25f, 1};
const Color kDim{0.04f, 0.03f, 0.06f, 1};

// ---- small layout helpers (1080 x 1920 canvas units)

RectTransform& Stretch(RectTransform& parent, const char* name, float inset = 0) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({-2 * inset, -2 * inset});
    rt.SetAnchoredPosition({0, 0});
    return rt;
}

RectTransform& Place(RectTransform& parent, const char* name, vec2 anchor, vec2 pos, vec2 size,
                     vec2 pivot = {0.5f, 0.5f}) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
}

// A window's frame: a box of the window's design size at the centre of the area the windows may use
// (the safe area above the banner), scaled down as a whole when that area is smaller.
RectTransform& Frame(RectTransform& parent, const char* name, vec2 designSize) {
    RectTransform& rt = Place(parent, name, {0.5f, 0.5f}, {0, 0}, designSize);
    rt.GetGameObject().AddComponent<ModalFit>();
    return rt;
}

engine::UIImage& Image(RectTransform& rt, const char* sprite, bool sliced, Color color = Color::White(),
                       bool raycast = false) {
    auto* img = rt.GetGameObject().AddComponent<engine::UIImage>();
    if (sprite) img->SetSprite(sprite);
    img->SetType(sliced ? engine::UIImage::Type::Sliced : engine::UIImage::Type::Simple);
    img->SetColor(color);
    img->SetRaycastTarget(raycast);
    return *img;
}

engine::UIText& Text(RectTransform& rt, float size, TextAnchor align, std::string text = {}, Color color = kText,
                     bool wrap = false) {
    auto* t = rt.GetGameObject().AddComponent<engine::UIText>();
    t->SetFontSize(size);
    t->SetAlignment(align);
    t->SetHorizontalOverflow(wrap ? engine::TextOverflow::Wrap : engine::TextOverflow::Overflow);
    t->SetOutline(3, kOutline);
    t->SetColor(color);
    t->SetRaycastTarget(false);
    t->SetText(std::move(text));
    return *t;
}

// A text in both languages: it shows the current language now and follows the language chosen at start
// (the windows are built with the stage, which a --level run loads before the language is known).
engine::UIText& Say(engine::UIText& t, const char* zh, const char* en) {
    auto* lang = t.GetGameObject().AddComponent<LanguageTextComponent>();
    lang->ChineseText = zh;
    lang->EnglishText = en;
    engine::WeakRef<engine::UIText> ref(&t);
    lang->setText = [ref](std::string_view s) {
        if (engine::UIText* x = ref.Get()) x->SetText(std::string(s));
    };
    t.SetText(AdShow::AdFanYi(zh, en));
    return t;
}

// The focused control shows itself to keyboard and gamepad players: a warm tint, a slow breath and the
// selection arrows on both sides.
void Focusable(engine::Selectable& s, float pulse = 0.06f) {
    s.colors.selectedColor = Color(1.f, 0.93f, 0.72f, 1.f);
    s.GetGameObject().AddComponent<FocusPulse>()->amount = pulse;
    s.GetGameObject().AddComponent<HighlightableButtonUI>();
}

// A big button: sliced background (the hit area), an optional icon on the left, a label in both languages.
engine::Button& LabelButton(RectTransform& parent, const char* name, vec2 anchor, vec2 pos, vec2 size,
                            const char* background, const char* icon, const char* zh, const char* en) {
    RectTransform& rt = Place(parent, name, anchor, pos, size);
    engine::UIImage& back = Image(rt, background, true, Color::White(), true);
    auto* button = rt.GetGameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(&back);
    Focusable(*button);
    float textLeft = 0;
    if (icon) {
        RectTransform& iconRt = Place(rt, "Icon", {0, 0.5f}, {40 + 40, 4}, {80, 80});
        Image(iconRt, icon, false).SetPreserveAspect(true);
        textLeft = 60;
    }
    RectTransform& textRt = Stretch(rt, "Label");
    textRt.SetAnchoredPosition({textLeft, 4});
    Say(Text(textRt, 52, TextAnchor::MiddleCenter), zh, en);
    return *button;
}

// ---- held-abilities lists

void BuildIndicator(engine::GameObject& root) {
    RectTransform& rt = RectTransform::Of(root);
    rt.SetSizeDelta({112, 112});
    Image(rt, "ui/card_icon_back", false);
    RectTransform& iconRt = Stretch(rt, "Icon", 14);
    engine::UIImage& icon = Image(iconRt, nullptr, false, Color{1, 1, 1, 0});
    icon.SetPreserveAspect(true);
    RectTransform& levelRt = Place(rt, "Level", {1, 0}, {-6, 4}, {60, 44}, {1, 0});
    auto* indicator = root.AddComponent<AbilityIndicatorBehavior>();
    indicator->iconImage = &icon;
    indicator->levelText = &Text(levelRt, 34, TextAnchor::LowerRight);
}

const engine::Template& IndicatorTemplate() {
    static const engine::Template t("AbilityIndicator", BuildIndicator);
    return t;
}

AbilitiesIndicatorsListBehavior& IndicatorsList(RectTransform& parent, const char* name, vec2 anchor, vec2 pos,
                                                bool active) {
    RectTransform& rt = Place(parent, name, anchor, pos, {5 * 112 + 4 * 12, 112});
    auto* group = rt.GetGameObject().AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    auto* row = rt.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 12;
    row->childAlignment = TextAnchor::MiddleCenter;
    auto* list = rt.GetGameObject().AddComponent<AbilitiesIndicatorsListBehavior>();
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
    engine::UIImage& back = Image(rt, "ui/card", true, Color::White(), true);
    root.AddComponent<engine::RectMask>();  // keeps the shine inside the card
    auto* button = root.AddComponent<engine::Button>();
    button->SetTargetGraphic(&back);
    Focusable(*button, 0.03f);

    RectTransform& iconBackRt = Place(rt, "IconBack", {0, 0.5f}, {40 + 100, 0}, {200, 200});
    engine::UIImage& iconBack = Image(iconBackRt, "ui/card_icon_back", false);
    RectTransform& iconRt = Stretch(iconBackRt, "Icon", 22);
    engine::UIImage& icon = Image(iconRt, nullptr, false);
    icon.SetPreserveAspect(true);

    RectTransform& titleRt = Place(rt, "Title", {0, 1}, {270, -36}, {430, 64}, {0, 1});
    RectTransform& descRt = Place(rt, "Description", {0, 1}, {270, -108}, {570, 160}, {0, 1});
    RectTransform& badgeRt = Place(rt, "Level", {1, 1}, {-30, -30}, {170, 64}, {1, 1});
    engine::UIImage& badge = Image(badgeRt, "ui/badge", true);
    RectTransform& badgeTextRt = Stretch(badgeRt, "Text");
    badgeTextRt.SetAnchoredPosition({0, 2});

    // The partner this ability evolves with.
    RectTransform& evoRt = Place(rt, "Evolution", {1, 0}, {-30, 24}, {190, 84}, {1, 0});
    RectTransform& plusRt = Place(evoRt, "Plus", {0, 0.5f}, {30, 0}, {60, 84});
    Text(plusRt, 44, TextAnchor::MiddleCenter, "+", kGold);
    RectTransform& evoBackRt = Place(evoRt, "IconBack", {1, 0.5f}, {-42, 0}, {84, 84});
    Image(evoBackRt, "ui/card_icon_back", false);
    RectTransform& evoIconRt = Stretch(evoBackRt, "Icon", 10);
    engine::UIImage& evoIcon = Image(evoIconRt, nullptr, false);
    evoIcon.SetPreserveAspect(true);

    RectTransform& shineRt = Place(rt, "Shine", {0.5f, 0.5f}, {-kCardWidth, 0}, {160, kCardHeight + 80});
    shineRt.GetTransform().SetLocalRotation(-18);
    Image(shineRt, "ui/shine", false, Color{1, 1, 1, 0.55f});

    auto* card = root.AddComponent<AbilityCardBehavior>();
    card->abilityIcon = &icon;
    card->titleText = &Text(titleRt, 48, TextAnchor::UpperLeft, {}, kGold);
    card->descriptionText = &Text(descRt, 32, TextAnchor::UpperLeft, {}, kText, true);
    card->levelText = &Text(badgeTextRt, 34, TextAnchor::MiddleCenter);
    card->levelBackgroundImage = &badge;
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
    RectTransform& root = Stretch(frame, "AbilitiesWindow");
    engine::GameObject& go = root.GetGameObject();
    go.SetActive(false);
    const float panelY = kAbilitiesFrameHeight / 2 - 280 - kAbilitiesPanelHeight / 2;
    RectTransform& panel = Place(root, "Panel", {0.5f, 0.5f}, {0, panelY}, {960, kAbilitiesPanelHeight});
    Image(panel, "ui/panel", true);
    RectTransform& levelUpRt = Place(panel, "LevelUpText", {0.5f, 1}, {0, -40}, {880, 110}, {0.5f, 1});
    Say(Text(levelUpRt, 76, TextAnchor::MiddleCenter, {}, kGold), "升级!", "LEVEL UP!");
    RectTransform& weaponRt = Place(panel, "WeaponSelectText", {0.5f, 1}, {0, -40}, {880, 110}, {0.5f, 1});
    Say(Text(weaponRt, 68, TextAnchor::MiddleCenter, {}, kGold), "选择你的武器", "CHOOSE YOUR WEAPON");
    RectTransform& holder = Place(panel, "Abilities", {0.5f, 1}, {0, -180}, {kCardWidth, 3 * kCardHeight + 2 * 28},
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
    window->Init();
    return *window;
}

// ---- chest window

constexpr int kChestLines = 5;
constexpr float kLineWidth = 840, kLineHeight = 112, kLineGap = 20;

void BuildReelIcon(engine::GameObject& root) {
    RectTransform& rt = RectTransform::Of(root);
    rt.SetSizeDelta({92, 92});
    Image(rt, nullptr, false).SetPreserveAspect(true);
}

const engine::Template& ReelIconTemplate() {
    static const engine::Template t("ChestReelIcon", BuildReelIcon);
    return t;
}

ChestLineBehavior& BuildLine(RectTransform& parent, int index) {
    const float y = -(index * (kLineHeight + kLineGap));
    RectTransform& slot = Place(parent, "Line", {0.5f, 1}, {0, y - kLineHeight / 2}, {kLineWidth, kLineHeight});
    RectTransform& frameRt = Stretch(slot, "Frame", -10);
    Image(frameRt, "chest/reel_frame", true);
    RectTransform& lineRt = Place(slot, "Reel", {0.5f, 0.5f}, {0, 0}, {kLineWidth, kLineHeight});
    engine::UIImage& lineImage = Image(lineRt, "chest/line_white", true);
    lineRt.GetGameObject().AddComponent<engine::RectMask>();
    RectTransform& start = Place(lineRt, "Start", {0.5f, 0.5f}, {-kLineWidth / 2 - 60, 0}, {10, 10});
    RectTransform& end = Place(lineRt, "End", {0.5f, 0.5f}, {kLineWidth / 2 + 60, 0}, {10, 10});
    RectTransform& sparkRt = Place(slot, "Spark", {0, 0.5f}, {88, 0}, {220, 220});
    Image(sparkRt, "chest/spark", false).SetPreserveAspect(true);
    sparkRt.GetGameObject().SetActive(false);

    RectTransform& previewRt = Stretch(slot, "Preview");
    RectTransform& previewIconRt = Place(previewRt, "Icon", {0, 0.5f}, {40 + 48, 0}, {96, 96});
    engine::UIImage& previewIcon = Image(previewIconRt, nullptr, false);
    previewIcon.SetPreserveAspect(true);
    RectTransform& previewTextRt = Place(previewRt, "Title", {0, 0.5f}, {160, 0}, {kLineWidth - 200, kLineHeight},
                                         {0, 0.5f});
    auto* preview = previewRt.GetGameObject().AddComponent<ChestAbilityBehavior>();
    preview->abilityIcon = &previewIcon;
    preview->abilityDescription = &Text(previewTextRt, 46, TextAnchor::MiddleLeft);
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
    slot.GetGameObject().SetActive(false);
    return *line;
}

ChestWindowBehavior& BuildChestWindow(RectTransform& layer) {
    RectTransform& root = Stretch(layer, "ChestWindow");
    engine::GameObject& go = root.GetGameObject();

    // The background button: a tap anywhere skips the animation.
    RectTransform& backRt = Stretch(root, "Background");
    engine::UIImage& backImage = Image(backRt, nullptr, false, Color{0, 0, 0, 0.02f}, true);
    auto* background = backRt.GetGameObject().AddComponent<engine::Button>();
    background->SetTargetGraphic(&backImage);
    background->transition = engine::Selectable::Transition::None;
    background->playsClickSound = false;
    backRt.GetGameObject().SetActive(false);

    const float panelHeight = 1560;
    RectTransform& frame = Frame(root, "Frame", {1080, panelHeight + 40});
    RectTransform& window = Place(frame, "Window", {0.5f, 0.5f}, {0, -2400}, {960, panelHeight});
    Image(window, "ui/panel", true);

    // The chest, played by its animator in real time.
    RectTransform& chestRt = Place(window, "Chest", {0.5f, 1}, {0, -190}, {300, 300});
    RectTransform& glowRt = Stretch(chestRt, "Glow", -90);
    Image(glowRt, "chest/glow", false, Color{1, 0.9f, 0.5f, 0.9f}).SetPreserveAspect(true);
    glowRt.GetGameObject().AddComponent<UIImageAnimationTarget>();
    glowRt.GetGameObject().SetActive(false);
    RectTransform& chestImageRt = Stretch(chestRt, "Picture");
    Image(chestImageRt, "chest/open_0", false).SetPreserveAspect(true);
    // The animator's own object carries the picture target, so its sprite keys reach the picture.
    auto* chestTarget = chestRt.GetGameObject().AddComponent<UIImageAnimationTarget>();
    chestTarget->image = chestImageRt.GetGameObject().GetComponent<engine::UIImage>();
    chestRt.GetGameObject().AddComponent<ChestAnimationEventsBehavior>();
    auto* animator = chestRt.GetGameObject().AddComponent<engine::Animator>();
    animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    animator->SetController(engine::Resources::Load<engine::AnimatorController>("Anim/ChestWindow"));

    RectTransform& reels = Place(window, "Lines", {0.5f, 1}, {0, -380},
                                 {kLineWidth, kChestLines * kLineHeight + (kChestLines - 1) * kLineGap}, {0.5f, 1});
    std::vector<ChestLineBehavior*> lines;
    for (int i = 0; i < kChestLines; ++i) lines.push_back(&BuildLine(reels, i));

    // Coins: icon and number, centred.
    RectTransform& coinsRt = Place(window, "Coins", {0.5f, 0}, {0, 330}, {0, 110});
    RectTransform& coinIconRt = Place(coinsRt, "Icon", {0.5f, 0.5f}, {-60, 0}, {96, 96});
    engine::UIImage& coinIcon = Image(coinIconRt, "icons/coin", false);
    coinIcon.SetPreserveAspect(true);
    RectTransform& coinTextRt = Place(coinsRt, "Value", {0.5f, 0.5f}, {40, 0}, {60, 110});
    auto* coins = coinsRt.GetGameObject().AddComponent<ScalingLabelBehavior>();
    coins->label = &Text(coinTextRt, 72, TextAnchor::MiddleCenter, "0", kGold);
    coins->icon = &coinIcon;
    coins->aligment = AligmentType::Center;

    engine::Button& take = LabelButton(window, "Take", {0.5f, 0}, {0, 150}, {460, 150}, "ui/button_gold", nullptr,
                                       "领取", "TAKE");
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
    // One colour per line, cool to warm: one grant blue; three blue, green, violet; five add gold and red.
    const Color blue{0.36f, 0.6f, 0.98f, 1}, green{0.42f, 0.82f, 0.42f, 1}, violet{0.72f, 0.46f, 0.96f, 1},
        gold{1.f, 0.8f, 0.3f, 1}, red{0.96f, 0.36f, 0.34f, 1};
    chest->colorsTier1 = {blue, blue, blue, blue, blue};
    chest->colorsTier2 = {blue, green, violet, violet, violet};
    chest->colorsTier3 = {blue, green, violet, gold, red};
    chest->pitchTier1 = {1.f, 1.f, 1.f, 1.f, 1.f};
    chest->pitchTier2 = {1.f, 1.12f, 1.26f, 1.26f, 1.26f};
    chest->pitchTier3 = {1.f, 1.12f, 1.26f, 1.41f, 1.5f};
    return *chest;
}

// ---- pause window

engine::Toggle& SwitchToggle(RectTransform& parent, const char* name, vec2 pos, const char* onIcon,
                             const char* offIcon) {
    RectTransform& rt = Place(parent, name, {0.5f, 0.5f}, pos, {160, 160});
    engine::UIImage& back = Image(rt, "ui/button_blue", true, Color::White(), true);
    RectTransform& offRt = Stretch(rt, "Off", 32);
    engine::UIImage& offImage = Image(offRt, offIcon, false);
    offImage.SetPreserveAspect(true);
    RectTransform& onRt = Stretch(rt, "On", 32);
    engine::UIImage& onImage = Image(onRt, onIcon, false);
    onImage.SetPreserveAspect(true);
    auto* toggle = rt.GetGameObject().AddComponent<engine::Toggle>();
    toggle->SetTargetGraphic(&back);
    Focusable(*toggle);
    toggle->SetGraphic(&onImage);  // the "on" picture shows only while on; "off" shows through otherwise
    engine::WeakRef<engine::GameObject> off(&offRt.GetGameObject());
    auto showOff = [off](bool on) {
        if (engine::GameObject* g = off.Get()) g->SetActive(!on);
    };
    toggle->onValueChanged.Subscribe(showOff);
    // SetIsOnWithoutNotify does not raise onValueChanged: a per-frame check keeps the pictures right.
    struct Sync final : engine::Component {
        engine::Toggle* toggle = nullptr;
        engine::GameObject* off = nullptr;
        void LateUpdate() override {
            if (toggle && off && off->ActiveSelf() == toggle->GetIsOn()) off->SetActive(!toggle->GetIsOn());
        }
    };
    auto* sync = rt.GetGameObject().AddComponent<Sync>();
    sync->toggle = toggle;
    sync->off = &offRt.GetGameObject();
    return *toggle;
}

PauseWindowBehavior& BuildPauseWindow(RectTransform& layer) {
    RectTransform& root = Stretch(layer, "PauseWindow");
    engine::GameObject& go = root.GetGameObject();
    go.SetActive(false);
    auto* group = go.AddComponent<engine::CanvasGroup>();
    RectTransform& frame = Frame(root, "Frame", {1080, 1380});
    RectTransform& panel = Place(frame, "Panel", {0.5f, 0.5f}, {0, 0}, {940, 1300});
    Image(panel, "ui/panel", true, Color::White(), true);
    RectTransform& titleRt = Place(panel, "Title", {0.5f, 1}, {0, -50}, {860, 110}, {0.5f, 1});
    Say(Text(titleRt, 80, TextAnchor::MiddleCenter, {}, kGold), "暂停", "PAUSED");

    AbilitiesIndicatorsListBehavior& active = IndicatorsList(panel, "ActiveAbilities", {0.5f, 1}, {0, -250}, true);
    AbilitiesIndicatorsListBehavior& passive = IndicatorsList(panel, "PassiveAbilities", {0.5f, 1}, {0, -386}, false);

    engine::Toggle& sound = SwitchToggle(panel, "Sound", {-220, 60}, "icons/sound_on", "icons/sound_off");
    engine::Toggle& music = SwitchToggle(panel, "Music", {0, 60}, "icons/music_on", "icons/music_off");
    engine::Toggle& vibration =
        SwitchToggle(panel, "Vibration", {220, 60}, "icons/vibration_on", "icons/vibration_off");

    engine::Button& resume = LabelButton(panel, "Continue", {0.5f, 0}, {0, 330}, {620, 150}, "ui/button_green",
                                         "icons/play", "继续", "CONTINUE");
    engine::Button& exit = LabelButton(panel, "Exit", {0.5f, 0}, {0, 150}, {620, 150}, "ui/button_red", "icons/home",
                                       "退出", "EXIT");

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
    RectTransform& form = Stretch(rootRt, "Form");
    auto* safe = form.GetGameObject().AddComponent<engine::SafeArea>();
    form.GetGameObject().AddComponent<BannerClearance>();
    RectTransform& dim = Stretch(form, "Dim", -400);
    Image(dim, nullptr, false, Color{kDim.r, kDim.g, kDim.b, 0.7f}, true);
    RectTransform& frame = Frame(form, "Frame", {900, 960});
    RectTransform& panel = Place(frame, "Panel", {0.5f, 0.5f}, {0, 0}, {820, 900});
    Image(panel, "ui/panel", true, Color::White(), true);
    RectTransform& titleRt = Place(panel, "Title", {0.5f, 1}, {0, -50}, {740, 110}, {0.5f, 1});
    Say(Text(titleRt, 80, TextAnchor::MiddleCenter, {}, kGold), "暂停", "PAUSE");
    engine::Button& resume = LabelButton(panel, "Resume", {0.5f, 1}, {0, -290}, {600, 150}, "ui/button_green",
                                         "icons/play", "继续游戏", "RESUME");
    engine::Button& restart = LabelButton(panel, "Restart", {0.5f, 1}, {0, -480}, {600, 150}, "ui/button_blue",
                                          "icons/restart", "重新开始", "RESTART");
    engine::Button& home = LabelButton(panel, "Home", {0.5f, 1}, {0, -670}, {600, 150}, "ui/button_red",
                                       "icons/home", "返回主页", "HOME");

    auto* p = root.AddComponent<PausePanel>();
    p->resumeBtn = &resume;
    p->restartBtn = &restart;
    p->homeBtn = &home;
    engine::WeakRef<engine::SafeArea> safeRef(safe);
    p->applyInset = [safeRef](const SafeInset& inset) {
        if (engine::SafeArea* s = safeRef.Get())
            s->extraInsets = {inset.offsetMin.x, inset.offsetMin.y, -inset.offsetMax.x, -inset.offsetMax.y};
    };
}

}  // namespace

StageWindowParts BuildStageWindows(GameScreenBehavior& screen) {
    StageWindowParts parts;
    RectTransform& screenRt = RectTransform::Of(screen.GetGameObject());
    RectTransform& layer = Stretch(screenRt, "Windows");
    auto* canvas = layer.GetGameObject().AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortOrder(kStageWindowsSortOrder);
    // The windows keep inside the safe area and above the host's banner.
    RectTransform& safe = Stretch(layer, "SafeArea");
    safe.GetGameObject().AddComponent<engine::SafeArea>();
    safe.GetGameObject().AddComponent<BannerClearance>();

    // The tint reaches past the safe area, over the whole screen.
    RectTransform& tintRt = Stretch(layer, "Tint", -400);
    tintRt.GetTransform().SetSiblingIndex(0);
    engine::UIImage& tintImage = Image(tintRt, nullptr, false, kDim, true);
    auto* tint = tintRt.GetGameObject().AddComponent<BackgroundTintUI>();
    tint->image = &tintImage;
    tint->alpha = 0.72f;
    tint->duration = 0.2f;
    parts.tint = tint;

    RectTransform& abilitiesFrame = Frame(safe, "AbilitiesFrame", {1080, kAbilitiesFrameHeight});
    AbilitiesIndicatorsListBehavior& active =
        IndicatorsList(abilitiesFrame, "ActiveAbilities", {0.5f, 1}, {0, -60}, true);
    AbilitiesIndicatorsListBehavior& passive =
        IndicatorsList(abilitiesFrame, "PassiveAbilities", {0.5f, 1}, {0, -180}, false);
    active.GetGameObject().SetActive(false);
    passive.GetGameObject().SetActive(false);

    parts.abilitiesWindow = &BuildAbilitiesWindow(abilitiesFrame);
    parts.chestWindow = &BuildChestWindow(safe);
    parts.pauseWindow = &BuildPauseWindow(safe);

    screen.blackgroundTint = tint;
    screen.abilitiesWindow = parts.abilitiesWindow;
    screen.chestWindow = parts.chestWindow;
    screen.abilitiesLists = {&active, &passive};
    screen.pauseWindow = parts.pauseWindow;
    return parts;
}

void RegisterStageWindows() {
    engine::RegisterAnimatorControllerResources();
    engine::Resources::Register<engine::Template>(
        std::string("UI/") + PausePanel::kPanelName,
        [] { return std::make_shared<engine::Template>(PausePanel::kPanelName, BuildPausePanel); });
    GamePanel::SetPausePanelOpener([] {
        UIManager::Instance().ShowPanel<PausePanel>();
        // The pause panel covers the field: the stage's damage numbers go at once.
        if (StageController* stage = StageController::Instance())
            if (stage->worldSpaceTextManager) stage->worldSpaceTextManager->ClearText();
    });
}

}  // namespace nf
