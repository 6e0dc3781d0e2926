#include "content/ui/GamePanel.h"

#include <memory>
#include <string>

#include "content/scenes/GameScene.h"
#include "content/ui/StageWindows.h"
#include "game/stage/StageController.h"
#include "game/shell/AdShow.h"
#include "game/ui/BossfightHealthbarBehavior.h"
#include "game/ui/ExperienceUI.h"
#include "game/ui/GamePanel.h"
#include "game/ui/GameScreenBehavior.h"
#include "game/ui/HudData.h"
#include "game/ui/JoystickBehavior.h"
#include "game/ui/ScalingLabelBehavior.h"
#include "game/ui/UITimer.h"
#include "game/ui/VariableJoystick.h"
#include "game/ui/WorldSpaceTextManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace nf {

namespace {

using engine::Color;
using engine::RectTransform;
using glm::vec2;

// Reference-layout constants (1080 x 1920 canvas units).
constexpr float kMargin = 32;
constexpr float kXpBarTop = 24, kXpBarHeight = 56;
constexpr float kRowTop = 104, kRowHeight = 96;
constexpr float kIconSize = 72;
constexpr float kPauseSize = 120;
constexpr float kBossBarTop = 236, kBossBarHeight = 48;
constexpr float kCounterFont = 48, kLevelFont = 34, kBossNameFont = 36, kWarningFont = 64, kTimerFont = 56;
const Color kTextColor{1, 1, 1, 1};
const Color kOutline{0.102f, 0.078f, 0.125f, 1};  // the art's outline colour #1a1420
const Color kGold{1.f, 0.82f, 0.25f, 1};
const Color kDanger{0.93f, 0.25f, 0.25f, 1};
// Counters and the timer sit on dark plates: the crowd, the effects and the damage numbers pass under
// the HUD, and white text alone is lost over a bright slash.
const Color kPlate{1, 1, 1, 0.88f};
constexpr const char* kPlateSprite = "ui/panel";
constexpr float kPlatePadding = 20, kPlateHeight = 88;

RectTransform& Stretch(RectTransform& parent, const char* name) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
    return rt;
}

RectTransform& Place(RectTransform& parent, const char* name, vec2 anchor, vec2 pivot, vec2 pos, vec2 size) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
}

// Stretched across the parent's width at a distance from its top edge.
RectTransform& TopStrip(RectTransform& parent, const char* name, float top, float height, float sideMargin) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({-2 * sideMargin, height});
    rt.SetAnchoredPosition({0, -top});
    return rt;
}

engine::UIImage& Image(RectTransform& rt, const char* sprite, bool sliced, Color color = Color::White(), bool raycast = false) {
    auto* img = rt.GetGameObject().AddComponent<engine::UIImage>();
    if (sprite) img->SetSprite(sprite);
    img->SetType(sliced ? engine::UIImage::Type::Sliced : engine::UIImage::Type::Simple);
    img->SetColor(color);
    img->SetRaycastTarget(raycast);
    return *img;
}

engine::UIText& Text(RectTransform& rt, float size, engine::TextAnchor align, std::string text = {},
                     Color color = kTextColor) {
    auto* t = rt.GetGameObject().AddComponent<engine::UIText>();
    t->SetFontSize(size);
    t->SetAlignment(align);
    t->SetHorizontalOverflow(engine::TextOverflow::Overflow);
    t->SetOutline(3, kOutline);
    t->SetColor(color);
    t->SetRaycastTarget(false);
    t->SetText(std::move(text));
    return *t;
}

// A bar: frame, and the fill under a mask that the bar's behaviour cuts from the right.
engine::RectMask& Bar(RectTransform& bar, const char* back, const char* fill) {
    Image(bar, back, true);
    RectTransform& maskRt = Stretch(bar, "Mask");
    auto* mask = maskRt.GetGameObject().AddComponent<engine::RectMask>();
    RectTransform& fillRt = Stretch(maskRt, "Fill");
    Image(fillRt, fill, true);
    return *mask;
}

// Icon and number, laid out by a ScalingLabelBehavior from the anchor point.
ScalingLabelBehavior& Counter(RectTransform& parent, const char* name, vec2 anchor, vec2 pos, const char* icon,
                              Color iconColor, AligmentType alignment) {
    RectTransform& root = Place(parent, name, anchor, {0.5f, 0.5f}, pos, {0, kRowHeight});
    RectTransform& plateRt = Place(root, "Plate", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, kPlateHeight});
    Image(plateRt, kPlateSprite, true, kPlate);
    RectTransform& iconRt = Place(root, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {kIconSize / 2, 0}, {kIconSize, kIconSize});
    engine::UIImage& img = Image(iconRt, icon, false, iconColor);
    img.SetPreserveAspect(true);
    const float gap = 16, startWidth = 40;
    RectTransform& labelRt =
        Place(root, "Value", {0.5f, 0.5f}, {0.5f, 0.5f}, {kIconSize + gap + startWidth / 2, 0}, {startWidth, kRowHeight});
    engine::UIText& label = Text(labelRt, kCounterFont, engine::TextAnchor::MiddleCenter, "0");
    auto* scaling = root.GetGameObject().AddComponent<ScalingLabelBehavior>();
    scaling->label = &label;
    scaling->icon = &img;
    scaling->aligment = alignment;
    scaling->plate = &plateRt;
    scaling->platePadding = kPlatePadding;
    scaling->RecalculatePositions(startWidth);
    return *scaling;
}

engine::OnScreenJoystick::Placement PlacementOf(const std::string& name) {
    if (name == "Floating") return engine::OnScreenJoystick::Placement::Floating;
    if (name == "Dynamic") return engine::OnScreenJoystick::Placement::Dynamic;
    return engine::OnScreenJoystick::Placement::Fixed;
}

void BuildGamePanel(engine::GameObject& root) {
    const std::shared_ptr<const HudData> hud = HudData::Get();
    RectTransform& rootRt = RectTransform::Of(root);
    rootRt.SetAnchors({0, 0}, {1, 1});
    rootRt.SetSizeDelta({0, 0});
    // The first child carries the fades (BasePanel) and the safe-area inset.
    RectTransform& form = Stretch(rootRt, "Form");
    auto* safe = form.GetGameObject().AddComponent<engine::SafeArea>();
    auto* panel = root.AddComponent<GamePanel>();
    engine::WeakRef<engine::SafeArea> safeRef(safe);
    panel->applyInset = [safeRef](const SafeInset& inset) {
        if (engine::SafeArea* s = safeRef.Get())
            s->extraInsets = {inset.offsetMin.x, inset.offsetMin.y, -inset.offsetMax.x, -inset.offsetMax.y};
    };

    // Move bar first: drawn under everything else, and the other parts take their touches before it.
    const JoystickData& mb = hud->moveBar;
    RectTransform& zone = RectTransform::Create("MoveBar", &form);
    zone.SetAnchors({0, 0}, {1, 0.55f});
    zone.SetSizeDelta({0, 0});
    Image(zone, nullptr, false, Color::Clear(), true);
    auto* stick = zone.GetGameObject().AddComponent<engine::OnScreenJoystick>();
    stick->placement = PlacementOf(mb.placement);
    stick->handleRange = mb.handleRange;
    stick->deadZone = mb.deadZone;
    RectTransform& ring =
        Place(zone, "Background", {0.5f, 0}, {0.5f, 0.5f}, {0, 380}, {mb.backgroundSize, mb.backgroundSize});
    Image(ring, "ui/joystick_base", false, Color{1, 1, 1, 0.85f});
    RectTransform& knob = Place(ring, "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {mb.handleSize, mb.handleSize});
    Image(knob, "ui/joystick_handle", false);
    stick->SetBackground(&ring);
    stick->SetHandle(&knob);
    panel->moveBar = zone.GetGameObject().AddComponent<VariableJoystick>();

    // Experience bar and level.
    RectTransform& xpBar = TopStrip(form, "ExperienceBar", kXpBarTop, kXpBarHeight, kMargin);
    auto* xpGroup = xpBar.GetGameObject().AddComponent<engine::CanvasGroup>();
    engine::RectMask& xpMask = Bar(xpBar, "ui/bar_xp_back", "ui/bar_xp_fill");
    RectTransform& levelRt = Stretch(xpBar, "Level");
    auto* xp = xpBar.GetGameObject().AddComponent<ExperienceUI>();
    xp->canvasGroup = xpGroup;
    xp->rectMask = &xpMask;
    xp->levelText = &Text(levelRt, kLevelFont, engine::TextAnchor::MiddleCenter);
    xp->SetLevelText(1);
    xp->SetProgress(0);
    panel->expUI = xp;

    // Coins (left), kills and pause (right).
    const float rowY = -(kRowTop + kRowHeight / 2);
    ScalingLabelBehavior& coins = Counter(form, "Coins", {0, 1}, {kMargin + kPlatePadding, rowY}, "icons/coin",
                                          Color::White(), AligmentType::Left);
    panel->coinsLabel = &coins;
    panel->conisText = coins.label;
    ScalingLabelBehavior& kills = Counter(form, "Kills", {1, 1}, {-(kMargin + kPauseSize + 24 + kPlatePadding), rowY},
                                          "icons/skull", Color::White(), AligmentType::Right);
    panel->killsLabel = &kills;
    panel->enemyText = kills.label;
    RectTransform& pauseRt = Place(form, "Pause", {1, 1}, {1, 1}, {-kMargin, -kRowTop + 12}, {kPauseSize, kPauseSize});
    engine::UIImage& pauseBack = Image(pauseRt, "ui/button_blue", true, Color::White(), true);
    auto* pause = pauseRt.GetGameObject().AddComponent<engine::PressButton>();
    pause->SetTargetGraphic(&pauseBack);
    RectTransform& pauseIcon = Place(pauseRt, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {72, 72});
    Image(pauseIcon, "icons/pause", false).SetPreserveAspect(true);
    panel->pauseBtn = pause;

    // Boss bar (hidden until a boss fight) with the boss's name under it.
    RectTransform& bossBar = TopStrip(form, "BossBar", kBossBarTop, kBossBarHeight, kMargin + 80);
    auto* bossGroup = bossBar.GetGameObject().AddComponent<engine::CanvasGroup>();
    engine::RectMask& bossMask = Bar(bossBar, "ui/bar_boss_back", "ui/bar_boss_fill");
    RectTransform& bossNameRt = Place(bossBar, "Name", {0.5f, 0}, {0.5f, 1}, {0, -6}, {800, 52});
    auto* bossBehavior = bossBar.GetGameObject().AddComponent<BossfightHealthbarBehavior>();
    bossBehavior->canvasGroup = bossGroup;
    bossBehavior->rectMask = &bossMask;
    bossBehavior->bossNameText = &Text(bossNameRt, kBossNameFont, engine::TextAnchor::UpperCenter);
    panel->bossHealthbar = bossBehavior;
    panel->bossName = bossBehavior->bossNameText;
    bossBar.GetGameObject().SetActive(false);

    // Boss warning banner (hidden).
    RectTransform& warn = Place(form, "BossWarning", {0.5f, 0.72f}, {0.5f, 0.5f}, {0, 0}, {900, 180});
    auto* warnGroup = warn.GetGameObject().AddComponent<engine::CanvasGroup>();
    warnGroup->SetBlocksRaycasts(false);
    Image(warn, "ui/panel", true, Color{kDanger.r, kDanger.g, kDanger.b, 0.9f});
    RectTransform& warnText = Stretch(warn, "Text");
    Text(warnText, kWarningFont, engine::TextAnchor::MiddleCenter, AdShow::AdFanYi("首领来袭!", "BOSS INCOMING!"), kGold);
    panel->bossWarn = warnGroup;
    warn.GetGameObject().SetActive(false);
}

void BuildShellCanvas(engine::GameObject& root) {
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->SetSortOrder(kShellCanvasSortOrder);
    auto* scaler = root.AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0);
}

void BuildDamageNumber(engine::GameObject& root) {
    const DamageNumbersData& d = HudData::Get()->damageNumbers;
    RectTransform& rt = RectTransform::Of(root);
    rt.SetSizeDelta({240, d.fontSize * 1.4f});
    rt.SetPivot({0.5f, 0.5f});
    engine::UIText& text = Text(rt, d.fontSize, engine::TextAnchor::MiddleCenter);
    auto* indicator = root.AddComponent<TextIndicatorBehavior>();
    indicator->rectTransform = &rt;
    indicator->textComponent = &text;
}

const engine::Template& DamageNumberTemplate() {
    static const engine::Template t("DamageNumber", BuildDamageNumber);
    return t;
}

}  // namespace

// The stage scene gets its in-stage screen once its objects exist and before any of them starts, so the
// stage controller starts with the screen and the damage numbers in its references.
void AttachToStageScene(engine::Scene& scene) {
    if (scene.GetName() != kGameSceneName) return;
    StageController* controller = StageController::Instance();
    if (!controller || controller->gameScreen) return;
    GameScreenParts parts = BuildGameScreen(&controller->GetTransform());
    controller->SetGameScreen(parts.screen);
    if (parts.timer) parts.timer->director = controller->director;  // the stage clock
    if (!controller->worldSpaceTextManager) controller->worldSpaceTextManager = parts.damageNumbers;
}

void RegisterGamePanelTemplate() {
    static bool attached = false;
    if (!attached) {
        attached = true;
        engine::SceneManager::onSceneLoaded.Subscribe([](engine::Scene& s) { AttachToStageScene(s); });
    }
    engine::Resources::Register<engine::Template>(
        std::string("UI/") + GamePanel::kPanelName,
        [] { return std::make_shared<engine::Template>(GamePanel::kPanelName, BuildGamePanel); });
    if (!engine::Resources::Exists("UI/Canvas"))
        engine::Resources::Register<engine::Template>(
            "UI/Canvas", [] { return std::make_shared<engine::Template>("Canvas", BuildShellCanvas); });
}

GameScreenParts BuildGameScreen(engine::Transform* parent) {
    const std::shared_ptr<const HudData> hud = HudData::Get();
    GameScreenParts parts;
    if (!engine::EventSystem::Current())
        engine::GameObject::Create("EventSystem", parent)->AddComponent<engine::EventSystem>();

    engine::GameObject* go = engine::GameObject::Create("GameScreen", parent, false);
    RectTransform& root = RectTransform::Of(*go);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(kGameScreenSortOrder);
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0);

    // Damage numbers first: under every other part of the screen.
    RectTransform& numbersRt = Stretch(root, "DamageNumbers");
    auto* numbers = numbersRt.GetGameObject().AddComponent<WorldSpaceTextManager>();
    const DamageNumbersData& d = hud->damageNumbers;
    numbers->canvasRect = &numbersRt;
    numbers->textIndicatorPrefab = &DamageNumberTemplate();
    numbers->scaleCurve = d.scaleCurve;
    numbers->positionCurve = d.positionCurve;
    numbers->maxScale = d.maxScale;
    numbers->maxY = d.maxY;
    numbers->duration = d.duration;
    numbers->prepared = d.prepared;
    numbers->fontSize = d.fontSize;
    parts.damageNumbers = numbers;

    RectTransform& safe = Stretch(root, "SafeArea");
    safe.GetGameObject().AddComponent<engine::SafeArea>();

    // The game's own joystick: registered with the input service, invisible under the move bar's zone.
    const JoystickData& j = hud->joystick;
    RectTransform& zone = RectTransform::Create("Joystick", &safe);
    zone.SetAnchors({0, 0}, {1, 0.55f});
    zone.SetSizeDelta({0, 0});
    Image(zone, nullptr, false, Color::Clear(), true);
    auto* group = zone.GetGameObject().AddComponent<engine::CanvasGroup>();
    RectTransform& ring = Place(zone, "Background", {0.5f, 0}, {0.5f, 0.5f}, {0, 380}, {j.backgroundSize, j.backgroundSize});
    engine::UIImage& ringImg = Image(ring, "ui/joystick_base", false);
    RectTransform& knob = Place(ring, "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {j.handleSize, j.handleSize});
    engine::UIImage& knobImg = Image(knob, "ui/joystick_handle", false);
    auto* joystick = zone.GetGameObject().AddComponent<JoystickBehavior>(canvas, group, &ringImg, &knobImg);
    joystick->handleRange = j.handleRange;
    joystick->deadZone = j.deadZone;
    joystick->Hide();
    parts.joystick = joystick;

    // Top bar: the stage timer between the coins and the kills of the game panel.
    RectTransform& top = TopStrip(safe, "TopUI", kRowTop, kRowHeight, kMargin);
    auto* topGroup = top.GetGameObject().AddComponent<engine::CanvasGroup>();
    topGroup->SetBlocksRaycasts(false);
    RectTransform& timerRt = Place(top, "Timer", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, kPlateHeight});
    Image(timerRt, kPlateSprite, true, kPlate);
    RectTransform& timerText = Stretch(timerRt, "Text");
    auto* timer = timerRt.GetGameObject().AddComponent<UITimer>();
    timer->timerText = &Text(timerText, kTimerFont, engine::TextAnchor::MiddleCenter, "00:00");
    parts.timer = timer;

    auto* screen = go->AddComponent<GameScreenBehavior>();
    screen->canvas = canvas;
    screen->topUI = topGroup;
    screen->timer = timer;
    screen->joystick = joystick;
    parts.screen = screen;
    BuildStageWindows(*screen);
    go->SetActive(true);
    return parts;
}

}  // namespace nf
