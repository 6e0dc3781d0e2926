/*
 * Builds the two halves of the in-stage interface in code: a panel template registered by name and
 * a screen created directly in the stage scene. Each part builder makes its nodes, adds the
 * behaviour that drives them and stores the pointers in the panel or in the returned parts, so the
 * behaviours find their references already set. Registration subscribes once to scene loading, and
 * on the stage scene that handler builds the screen and hands its parts to the stage controller.
 * Both halves take their numbers from HudData and share the row constants below, which keeps the
 * timer of one level with the counters of the other.
 */
#include "content/ui/GamePanel.h"

#include <memory>
#include <string>

#include "content/scenes/GameScene.h"
#include "content/ui/StageWindows.h"
#include "content/ui/UiKit.h"
#include "game/stage/StageController.h"
#include "game/shell/AdShow.h"
#include "game/shell/Texts.h"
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

namespace ui = uikit;
namespace col = uikit::colors;
using engine::Color;
using engine::RectTransform;
using glm::vec2;

// Reference-layout constants (1080 x 1920 canvas units).
constexpr float kMargin = 32;
// These offsets are measured down from the top edge: the experience bar covers 24 to 80, the row
// 104 to 200 and the boss bar 236 to 284. Raising one height means moving what lies below it.
constexpr float kXpBarTop = 24, kXpBarHeight = 56;
constexpr float kRowTop = 104, kRowHeight = 96;
constexpr float kIconSize = 72;
constexpr float kPauseSize = 120;
constexpr float kBossBarTop = 236, kBossBarHeight = 48;
constexpr float kCounterFont = 48, kLevelFont = 34, kBossNameFont = 36, kWarningFont = 64, kTimerFont = 56;
// Counters and the timer sit on dark plates: the crowd, the effects and the damage numbers pass under
// the HUD, and white text alone is lost over a bright slash.
constexpr const char* kPlateSprite = "ui/panel";
// The padding goes to the counters' layout and is also added to their distance from the screen
// edge, so both uses follow this one value.
constexpr float kPlatePadding = 20, kPlateHeight = 88;

// Stretched across the parent's width at a distance from its top edge.
RectTransform& TopStrip(RectTransform& parent, const char* name, float top, float height, float sideMargin) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    // The anchors span the parent's width, so the size delta is a difference from that width: a
    // side margin of 32 gives -64, which is 1016 units on a 1080 parent.
    rt.SetSizeDelta({-2 * sideMargin, height});
    // The pivot is on the top edge, so this offset places the strip's top and not its centre.
    rt.SetAnchoredPosition({0, -top});
    return rt;
}

// A bar: frame, and the fill under a mask that the bar's behaviour cuts from the right.
engine::RectMask& Bar(RectTransform& bar, const char* back, const char* fill) {
    ui::Sliced(bar, back);
    RectTransform& maskRt = ui::Fill(bar, "Mask");
    auto* mask = maskRt.GetGameObject().AddComponent<engine::RectMask>();
    // The fill is a child of the mask and not of the bar: narrowing the mask hides part of the
    // fill while the frame stays whole and the fill art keeps its size.
    RectTransform& fillRt = ui::Fill(maskRt, "Fill");
    ui::Sliced(fillRt, fill);
    return *mask;
}

// Icon and number, laid out by a ScalingLabelBehavior from the anchor point.
ScalingLabelBehavior& Counter(RectTransform& parent, const char* name, vec2 anchor, vec2 pos, const char* icon,
                              Color iconColor, AligmentType alignment) {
    // The root has no width, so its position is the anchor point itself, and the plate, icon and
    // number are offset from there.
    RectTransform& root = ui::Node(parent, name, anchor, pos, {0, kRowHeight});
    RectTransform& plateRt = ui::Node(root, "Plate", {0.5f, 0.5f}, {0, 0}, {0, kPlateHeight});
    ui::Sliced(plateRt, kPlateSprite, col::Plate);
    RectTransform& iconRt = ui::Node(root, "Icon", {0.5f, 0.5f}, {kIconSize / 2, 0}, {kIconSize, kIconSize});
    engine::UIImage& img = ui::Image(iconRt, icon, iconColor);
    const float gap = 16, startWidth = 40;
    // The icon spans 0 to 72, then comes the gap of 16, so a label 40 wide covers 88 to 128 and
    // its centre is at 72 + 16 + 20 = 108.
    RectTransform& labelRt =
        ui::Node(root, "Value", {0.5f, 0.5f}, {kIconSize + gap + startWidth / 2, 0}, {startWidth, kRowHeight});
    engine::UIText& label = ui::PlainText(labelRt, kCounterFont, col::FieldText);
    label.SetText("0");
    auto* scaling = root.GetGameObject().AddComponent<ScalingLabelBehavior>();
    scaling->label = &label;
    scaling->icon = &img;
    scaling->aligment = alignment;
    scaling->plate = &plateRt;
    scaling->platePadding = kPlatePadding;
    // This comes last because it needs the label, icon, alignment and plate; it lays the counter
    // out for the starting width before a real number arrives.
    scaling->RecalculatePositions(startWidth);
    return *scaling;
}

// A name that matches neither string exactly, including an empty one or one in another case, falls
// back to Fixed.
engine::OnScreenJoystick::Placement PlacementOf(const std::string& name) {
    if (name == "Floating") return engine::OnScreenJoystick::Placement::Floating;
    if (name == "Dynamic") return engine::OnScreenJoystick::Placement::Dynamic;
    return engine::OnScreenJoystick::Placement::Fixed;
}

// The move bar: drawn under everything else, and the other parts take their touches before it.
void MoveBar(RectTransform& form, GamePanel& panel, const JoystickData& mb) {
    RectTransform& zone = RectTransform::Create("MoveBar", &form);
    zone.SetAnchors({0, 0}, {1, 0.55f});
    zone.SetSizeDelta({0, 0});
    // The zone needs a graphic to receive touches, so it gets a fully transparent one that takes
    // them over its whole area.
    ui::Stretched(zone, {}, Color::Clear(), true);
    auto* stick = zone.GetGameObject().AddComponent<engine::OnScreenJoystick>();
    stick->placement = PlacementOf(mb.placement);
    stick->handleRange = mb.handleRange;
    stick->deadZone = mb.deadZone;
    RectTransform& ring =
        ui::Node(zone, "Background", {0.5f, 0}, {0, 380}, {mb.backgroundSize, mb.backgroundSize});
    ui::Stretched(ring, "ui/joystick_base", Color{1, 1, 1, 0.85f});
    // The knob is a child of the ring, so it travels along when the stick moves the ring, and its
    // own position is just the deflection.
    RectTransform& knob = ui::Node(ring, "Handle", {0.5f, 0.5f}, {0, 0}, {mb.handleSize, mb.handleSize});
    ui::Stretched(knob, "ui/joystick_handle");
    stick->SetBackground(&ring);
    stick->SetHandle(&knob);
    // The panel keeps this component and not the stick, which sits on the same object and is
    // already set up by now.
    panel.moveBar = zone.GetGameObject().AddComponent<VariableJoystick>();
}

// The experience bar and the level on it.
void ExperienceBar(RectTransform& form, GamePanel& panel) {
    RectTransform& xpBar = TopStrip(form, "ExperienceBar", kXpBarTop, kXpBarHeight, kMargin);
    auto* xpGroup = xpBar.GetGameObject().AddComponent<engine::CanvasGroup>();
    engine::RectMask& xpMask = Bar(xpBar, "ui/bar_xp_back", "ui/bar_xp_fill");
    // The level is a child of the bar and not of the mask, so it stays whole when the bar is
    // nearly empty.
    RectTransform& levelRt = ui::Fill(xpBar, "Level");
    auto* xp = xpBar.GetGameObject().AddComponent<ExperienceUI>();
    xp->canvasGroup = xpGroup;
    xp->rectMask = &xpMask;
    xp->levelText = &ui::PlainText(levelRt, kLevelFont, col::FieldText);
    // Level 1 and an empty bar are the state shown until the panel is given real values; the text
    // and the mask must be set before these two calls.
    xp->SetLevelText(1);
    xp->SetProgress(0);
    panel.expUI = xp;
}

// Coins (left), kills and pause (right).
void CountersAndPause(RectTransform& form, GamePanel& panel) {
    // The row's centre below the top edge: 104 + 48 = 152, negative because positions grow
    // upwards.
    const float rowY = -(kRowTop + kRowHeight / 2);
    ScalingLabelBehavior& coins = Counter(form, "Coins", {0, 1}, {kMargin + kPlatePadding, rowY}, "icons/coin",
                                          Color::White(), AligmentType::Left);
    panel.coinsLabel = &coins;
    // The panel gets the counter and also its bare text; both lead to the same label object.
    panel.conisText = coins.label;
    // Counted from the right edge: margin 32, pause button 120, a gap of 24 and the plate's
    // padding of 20 put the anchor point at 196.
    ScalingLabelBehavior& kills = Counter(form, "Kills", {1, 1}, {-(kMargin + kPauseSize + 24 + kPlatePadding), rowY},
                                          "icons/skull", Color::White(), AligmentType::Right);
    panel.killsLabel = &kills;
    panel.enemyText = kills.label;
    // With the pivot in the top right corner the button spans 92 to 212 from the top. Its centre
    // is then at 152, level with the counters.
    RectTransform& pauseRt =
        ui::Node(form, "Pause", {1, 1}, {-kMargin, -kRowTop + 12}, {kPauseSize, kPauseSize}, {1, 1});
    engine::UIImage& pauseBack = ui::Sliced(pauseRt, "ui/button_blue", Color::White(), true);
    auto* pause = pauseRt.GetGameObject().AddComponent<engine::PressButton>();
    pause->SetTargetGraphic(&pauseBack);
    RectTransform& pauseIcon = ui::Node(pauseRt, "Icon", {0.5f, 0.5f}, {0, 4}, {72, 72});
    ui::Image(pauseIcon, "icons/pause");
    panel.pauseBtn = pause;
}

// The boss bar (hidden until a boss fight) with the boss's name under it.
void BossBar(RectTransform& form, GamePanel& panel) {
    RectTransform& bossBar = TopStrip(form, "BossBar", kBossBarTop, kBossBarHeight, kMargin + 80);
    auto* bossGroup = bossBar.GetGameObject().AddComponent<engine::CanvasGroup>();
    engine::RectMask& bossMask = Bar(bossBar, "ui/bar_boss_back", "ui/bar_boss_fill");
    // The name hangs from the bar's lower edge, 290 to 342 from the top. As a child of the bar it
    // is hidden and faded together with it.
    RectTransform& bossNameRt = ui::Node(bossBar, "Name", {0.5f, 0}, {0, -6}, {800, 52}, {0.5f, 1});
    auto* bossBehavior = bossBar.GetGameObject().AddComponent<BossfightHealthbarBehavior>();
    bossBehavior->canvasGroup = bossGroup;
    bossBehavior->rectMask = &bossMask;
    bossBehavior->bossNameText =
        &ui::PlainText(bossNameRt, kBossNameFont, col::FieldText, engine::TextAnchor::UpperCenter);
    panel.bossHealthbar = bossBehavior;
    panel.bossName = bossBehavior->bossNameText;
    // The bar is switched off after the wiring, so the panel already holds valid pointers when it
    // wants to show it.
    bossBar.GetGameObject().SetActive(false);
}

// The boss warning banner (hidden).
void BossWarning(RectTransform& form, GamePanel& panel) {
    RectTransform& warn = ui::Node(form, "BossWarning", {0.5f, 0.72f}, {0, 0}, {900, 180});
    auto* warnGroup = warn.GetGameObject().AddComponent<engine::CanvasGroup>();
    // The banner lies over the playing field, so touches must pass through it to whatever is
    // underneath.
    warnGroup->SetBlocksRaycasts(false);
    ui::Sliced(warn, "ui/panel", Color{col::Danger.r, col::Danger.g, col::Danger.b, 0.9f});
    RectTransform& warnText = ui::Fill(warn, "Text");
    ui::PlainText(warnText, kWarningFont, col::FieldGold).SetText(Tr("stage.boss_incoming"_txt));
    panel.bossWarn = warnGroup;
    warn.GetGameObject().SetActive(false);
}

void BuildGamePanel(engine::GameObject& root) {
    // The shared pointer is held for the whole build, because MoveBar() receives a reference into
    // this data.
    const std::shared_ptr<const HudData> hud = HudData::Get();
    RectTransform& rootRt = RectTransform::Of(root);
    rootRt.SetAnchors({0, 0}, {1, 1});
    rootRt.SetSizeDelta({0, 0});
    // The first child carries the fades (BasePanel) and the safe-area inset.
    RectTransform& form = ui::Fill(rootRt, "Form");
    auto* safe = form.GetGameObject().AddComponent<engine::SafeArea>();
    auto* panel = root.AddComponent<GamePanel>();
    // The callback is stored in the panel and may outlive the safe area, so it holds a weak
    // reference and does nothing once the target is gone.
    engine::WeakRef<engine::SafeArea> safeRef(safe);
    // offsetMin already counts inwards from the left and bottom, while offsetMax is negative when
    // it pulls in the right and top edges. Hence the sign change: an offsetMax.y of -90 becomes an
    // inset of 90.
    panel->applyInset = [safeRef](const SafeInset& inset) {
        if (engine::SafeArea* s = safeRef.Get())
            s->extraInsets = {inset.offsetMin.x, inset.offsetMin.y, -inset.offsetMax.x, -inset.offsetMax.y};
    };

    // Later siblings are drawn over earlier ones and get touches first, so the move bar has to be
    // built before the rest.
    MoveBar(form, *panel, hud->moveBar);
    ExperienceBar(form, *panel);
    CountersAndPause(form, *panel);
    BossBar(form, *panel);
    BossWarning(form, *panel);
}

void BuildShellCanvas(engine::GameObject& root) {
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->SetSortOrder(kShellCanvasSortOrder);
    auto* scaler = root.AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    // Zero ties the scale to the width alone: a screen of 720 x 1600 pixels has the scale 2/3 and
    // offers 1080 x 2400 units.
    scaler->SetMatchWidthOrHeight(0);
}

void BuildDamageNumber(engine::GameObject& root) {
    const DamageNumbersData& d = HudData::Get()->damageNumbers;
    RectTransform& rt = RectTransform::Of(root);
    // The box height follows the font to leave room for the line: a size of 50 gives 70 units.
    rt.SetSizeDelta({240, d.fontSize * 1.4f});
    rt.SetPivot({0.5f, 0.5f});
    engine::UIText& text = ui::PlainText(rt, d.fontSize, col::FieldText);
    auto* indicator = root.AddComponent<TextIndicatorBehavior>();
    indicator->rectTransform = &rt;
    indicator->textComponent = &text;
}

const engine::Template& DamageNumberTemplate() {
    // The template is static because the text manager keeps its address; it must outlive each
    // screen that uses it.
    static const engine::Template t("DamageNumber", BuildDamageNumber);
    return t;
}

}  // namespace

// The stage scene gets its in-stage screen once its objects exist and before any of them starts, so the
// stage controller starts with the screen and the damage numbers in its references.
void AttachToStageScene(engine::Scene& scene) {
    if (scene.GetName() != kGameSceneName) return;
    StageController* controller = StageController::Instance();
    // Without a controller there is nothing to attach to, and a screen that is already set is
    // kept, so a stage never gets two.
    if (!controller || controller->gameScreen) return;
    GameScreenParts parts = BuildGameScreen(&controller->GetTransform());
    controller->SetGameScreen(parts.screen);
    if (parts.timer) parts.timer->director = controller->director;  // the stage clock
    // A text manager that the controller already has takes precedence over the new one.
    if (!controller->worldSpaceTextManager) controller->worldSpaceTextManager = parts.damageNumbers;
}

void RegisterGamePanelTemplate() {
    static bool attached = false;
    // The flag covers just the subscription: calling this function again registers the template
    // again but does not add a second scene handler.
    if (!attached) {
        attached = true;
        engine::SceneManager::onSceneLoaded.Subscribe([](engine::Scene& s) { AttachToStageScene(s); });
    }
    engine::Resources::Register<engine::Template>(
        std::string("UI/") + GamePanel::kPanelName,
        [] { return std::make_shared<engine::Template>(GamePanel::kPanelName, BuildGamePanel); });
    // A canvas template registered earlier wins, so the shell has to register its own before this
    // call for it to be used.
    if (!engine::Resources::Exists("UI/Canvas"))
        engine::Resources::Register<engine::Template>(
            "UI/Canvas", [] { return std::make_shared<engine::Template>("Canvas", BuildShellCanvas); });
}

GameScreenParts BuildGameScreen(engine::Transform* parent) {
    const std::shared_ptr<const HudData> hud = HudData::Get();
    GameScreenParts parts;
    if (!engine::EventSystem::Current())
        engine::GameObject::Create("EventSystem", parent)->AddComponent<engine::EventSystem>();

    // The screen is created inactive so that its components are not enabled while their references
    // are still null; it is switched on at the very end.
    engine::GameObject* go = engine::GameObject::Create("GameScreen", parent, false);
    RectTransform& root = RectTransform::Of(*go);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(kGameScreenSortOrder);
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0);

    // Damage numbers first: under every other part of the screen.
    RectTransform& numbersRt = ui::Fill(root, "DamageNumbers");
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

    // The damage numbers above fill the whole canvas, whereas the joystick and the timer go into
    // this inset area.
    RectTransform& safe = ui::Fill(root, "SafeArea");
    safe.GetGameObject().AddComponent<engine::SafeArea>();

    // The game's own joystick: registered with the input service, invisible under the move bar's zone.
    const JoystickData& j = hud->joystick;
    RectTransform& zone = RectTransform::Create("Joystick", &safe);
    zone.SetAnchors({0, 0}, {1, 0.55f});
    zone.SetSizeDelta({0, 0});
    ui::Stretched(zone, {}, Color::Clear(), true);
    auto* group = zone.GetGameObject().AddComponent<engine::CanvasGroup>();
    RectTransform& ring = ui::Node(zone, "Background", {0.5f, 0}, {0, 380}, {j.backgroundSize, j.backgroundSize});
    engine::UIImage& ringImg = ui::Stretched(ring, "ui/joystick_base");
    RectTransform& knob = ui::Node(ring, "Handle", {0.5f, 0.5f}, {0, 0}, {j.handleSize, j.handleSize});
    engine::UIImage& knobImg = ui::Stretched(knob, "ui/joystick_handle");
    auto* joystick = zone.GetGameObject().AddComponent<JoystickBehavior>(canvas, group, &ringImg, &knobImg);
    joystick->handleRange = j.handleRange;
    joystick->deadZone = j.deadZone;
    // Hiding comes after the ranges are set; the joystick stays in the scene and is still returned
    // to the caller.
    joystick->Hide();
    parts.joystick = joystick;

    // Top bar: the stage timer between the coins and the kills of the game panel.
    RectTransform& top = TopStrip(safe, "TopUI", kRowTop, kRowHeight, kMargin);
    auto* topGroup = top.GetGameObject().AddComponent<engine::CanvasGroup>();
    // The strip crosses the row in which the panel has its pause button, so it is kept out of
    // touch handling.
    topGroup->SetBlocksRaycasts(false);
    RectTransform& timerRt = ui::Node(top, "Timer", {0.5f, 0.5f}, {0, 0}, {240, kPlateHeight});
    ui::Sliced(timerRt, kPlateSprite, col::Plate);
    RectTransform& timerText = ui::Fill(timerRt, "Text");
    auto* timer = timerRt.GetGameObject().AddComponent<UITimer>();
    timer->timerText = &ui::PlainText(timerText, kTimerFont, col::FieldText);
    timer->timerText->SetText("00:00");
    parts.timer = timer;

    auto* screen = go->AddComponent<GameScreenBehavior>();
    screen->canvas = canvas;
    screen->topUI = topGroup;
    screen->timer = timer;
    screen->joystick = joystick;
    parts.screen = screen;
    // This writes the windows into the screen's fields, so it must run after the component exists
    // and before the screen is activated.
    BuildStageWindows(*screen);
    go->SetActive(true);
    return parts;
}

}  // namespace nf
