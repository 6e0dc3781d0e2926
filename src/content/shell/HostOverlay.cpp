/*
 * Plays the part of the host's own screens on a canvas above the game: a pretend video or title
 * card with a countdown, and a separate strip for short notices. Create builds it all hidden, and
 * Awake registers the component with the simulated host as its presenter. ShowOverlay sets the
 * kind, the total time and the focus, UpdateOverlay redraws the remaining time, and HideOverlay
 * gives the focus back. Update only animates the film and listens for two keys; it does not count
 * the time down.
 */
#include "content/shell/HostOverlay.h"

#include <cmath>

#include <fmt/format.h>

#include "content/shell/ShellUi.h"
#include "game/shell/AdShow.h"
#include "game/shell/Texts.h"
#include "game/shell/panels/ShellPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutGroup.h"

namespace nf {

using engine::Color;
using engine::RectTransform;
namespace ui = shellui;

namespace {
// Update picks from these with % 4 and % 3, so a change in the length of either list has to be
// made there too.
constexpr const char* kFilmFrames[] = {"stages/forest", "stages/graveyard", "stages/ice", "stages/ruins"};
constexpr const char* kHeroes[] = {"portraits/knight", "portraits/witch", "portraits/hunter"};
}  // namespace

HostOverlayPresenter* HostOverlayPresenter::Create() {
    if (HostOverlayPresenter* p = instance.Get()) return p;
    engine::GameObject* root = engine::GameObject::Create("HostOverlay");
    engine::DontDestroyOnLoad(root);
    RectTransform& rt = RectTransform::Of(*root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(100);
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<ShellCanvasFit>();

    RectTransform& cover = ui::Fill(rt, "Overlay");
    // Fills the whole screen and takes raycasts, so no click reaches the game below while the
    // overlay is up.
    auto* block = cover.GetGameObject().AddComponent<engine::UIBox>();
    block->Style().backgroundColor = Color(0.01f, 0.01f, 0.03f, 0.92f);
    block->SetRaycastTarget(true);
    RectTransform& form = ui::Fill(cover, "Form");
    form.GetGameObject().AddComponent<engine::SafeArea>();
    RectTransform& col = RectTransform::Create("Column", &form);
    col.SetAnchors({0.5f, 0}, {0.5f, 1});
    col.SetSizeDelta({1080, 0});

    ui::FrameParts f = ui::MakeFrame(col, "Frame", {0, 60}, {960, 1180}, "overlay.video_title"_txt, ui::colors::Blue);
    auto* p = root->AddComponent<HostOverlayPresenter>();
    p->overlay = &cover.GetGameObject();
    p->title = f.title;

    // The film: a stage picture with a hero running across it, and the title card for interstitials.
    RectTransform& screen = ui::Node(*f.body, "Film", {0.5f, 1}, {0, -40}, {820, 520}, {0.5f, 1});
    ui::Box(screen, Color(0.02f, 0.02f, 0.04f, 1), 6);
    // Video and Card share the same area of the screen; ShowOverlay turns on one and turns off the
    // other.
    RectTransform& video = ui::Fill(screen, "Video", {6, 6, 6, 6});
    p->videoParts = &video.GetGameObject();
    p->film = &ui::Image(video, kFilmFrames[0]);
    p->film->SetPreserveAspect(false);
    RectTransform& run = ui::Node(video, "Runner", {0, 0}, {0, 40}, {220, 220}, {0.5f, 0});
    ui::Image(run, kHeroes[0]);
    // Update moves this rect. Its pivot is at the bottom centre, so the x it sets is the middle of
    // the hero.
    p->runner = &run;
    RectTransform& card = ui::Fill(screen, "Card", {6, 6, 6, 6});
    ui::Box(card, ui::colors::NightHigh);
    ui::TitleLogo(card, {0.5f, 0.62f}, {0, 0}, 780);
    for (int i = 0; i < 3; ++i) {
        RectTransform& h = ui::Node(card, "Hero", {0.5f, 0}, {(i - 1) * 220.f, 20}, {180, 180}, {0.5f, 0});
        ui::Image(h, kHeroes[i]);
    }
    p->cardParts = &card.GetGameObject();

    RectTransform& count = ui::Node(*f.body, "Countdown", {0.5f, 1}, {0, -610}, {820, 110});
    p->countdown = &ui::Text(count, 80, ui::colors::Gold);
    RectTransform& barRt = ui::Node(*f.body, "Bar", {0.5f, 1}, {0, -700}, {760, 44});
    ui::Sliced(barRt, "ui/bar_load_back");
    RectTransform& fillArea = ui::Fill(barRt, "FillArea", {6, 6, 6, 6});
    RectTransform& fill = ui::Fill(fillArea, "Fill");
    ui::Sliced(fill, "ui/bar_load_fill", ui::colors::Blue);
    p->bar = barRt.GetGameObject().AddComponent<engine::Slider>();
    p->bar->SetFillRect(&fill);
    p->bar->SetInteractable(false);
    p->bar->transition = engine::Selectable::Transition::None;
    p->bar->navigation.mode = engine::Navigation::Mode::None;
    RectTransform& hintRt = ui::Node(*f.body, "Hint", {0.5f, 1}, {0, -800}, {820, 110});
    p->hint = &ui::Text(hintRt, 40, ui::colors::TextDim, engine::TextAnchor::MiddleCenter, true);

    ui::ButtonParts close = ui::MakeCloseButton(*f.frame);
    p->closeBtn = close.button;
    // Looks the presenter up at the time of the click instead of keeping p.
    close.button->onClick.Subscribe([] {
        if (HostOverlayPresenter* me = Instance()) me->Close();
    });
    cover.GetGameObject().SetActive(false);

    // The notice strip: after the cover, so it shows over a running video too; it takes no clicks.
    RectTransform& noticeForm = ui::Fill(rt, "NoticeForm");
    noticeForm.GetGameObject().AddComponent<engine::SafeArea>();
    RectTransform& strip = ui::Node(noticeForm, "Notice", {0.5f, 0.24f}, {0, 0}, {900, 150});
    ui::Box(strip, Color(0.05f, 0.04f, 0.09f, 0.94f), 4, ui::colors::Gold);
    RectTransform& noticeLabel = ui::Fill(strip, "Text", {36, 14, 36, 14});
    p->noticeText = &ui::Text(noticeLabel, 50, ui::colors::Text, engine::TextAnchor::MiddleCenter, true);
    p->notice = &strip.GetGameObject();
    strip.GetGameObject().SetActive(false);
    return p;
}

void HostOverlayPresenter::Awake() {
    if (instance.Get() && instance.Get() != this) return;
    instance = this;
    if (engine::SimulatedHost* host = engine::SimulatedHost::Current()) host->SetPresenter(this);
}

void HostOverlayPresenter::OnDestroy() {
    // A duplicate that never became the instance must not unhook the registered presenter. The
    // registered one takes its pointer back from the host and lifts the modal focus before it
    // goes.
    if (instance.Get() != this) return;
    if (engine::SimulatedHost* host = engine::SimulatedHost::Current()) host->SetPresenter(nullptr);
    ShellNavigator::SetOverlayModal(nullptr, nullptr, nullptr);
    instance.Reset();
}

void HostOverlayPresenter::Close() {
    // With a host the request goes to it, and this method does not hide the overlay itself;
    // without one it is hidden directly.
    if (engine::SimulatedHost* host = engine::SimulatedHost::Current()) host->CloseOverlay();
    else HideOverlay();
}

void HostOverlayPresenter::ShowOverlay(Kind k, std::string_view, float secondsLeft) {
    kind = k;
    // UpdateOverlay divides by total, so a zero or negative time becomes 1.
    total = secondsLeft > 0 ? secondsLeft : 1.f;
    clock = 0;
    // Matches no field index, so the next Update of a video sets its picture even if that is field
    // 0.
    frame = -1;
    if (!overlay) return;
    // Has to come before SetActive: the selection is remembered only while the overlay is still
    // hidden. A second ShowOverlay on top of the first would otherwise remember the overlay's own
    // button.
    if (engine::EventSystem* es = engine::EventSystem::Current())
        if (!Shown()) previousSelection = es->GetCurrentSelectedGameObject();
    overlay->SetActive(true);
    const bool video = k == Kind::Video;
    if (title)
        title->SetText(video ? Tr("overlay.video_title"_txt) : Tr("overlay.card_title"_txt));
    if (hint)
        hint->SetText(video ? Tr("overlay.video_hint"_txt)
                            : Tr("overlay.card_hint"_txt));
    if (videoParts) videoParts->SetActive(video);
    if (cardParts) cardParts->SetActive(!video);
    ShellNavigator::SetOverlayModal(overlay, closeBtn, closeBtn);
    UpdateOverlay(secondsLeft);
}

void HostOverlayPresenter::UpdateOverlay(float secondsLeft) {
    // Rounds up, so 4.2 seconds read as 5 and 0 appears only when the time is over; negative time
    // counts as 0.
    const int whole = static_cast<int>(std::ceil(std::max(0.f, secondsLeft)));
    if (countdown)
        countdown->SetText(kind == Kind::Video ? TrFormat("overlay.seconds"_txt, whole)
                                               : std::to_string(whole));
    // The bar drains: with a total of 30 and 7.5 seconds left it stands at 0.25.
    if (bar) bar->SetValueWithoutNotify(std::clamp(secondsLeft / total, 0.f, 1.f));
}

void HostOverlayPresenter::HideOverlay() {
    ShellNavigator::SetOverlayModal(nullptr, nullptr, nullptr);
    if (overlay) overlay->SetActive(false);
    // The former selection may have been destroyed or hidden in the meantime; then the selection
    // is left as it is.
    if (engine::EventSystem* es = engine::EventSystem::Current())
        if (engine::GameObject* prev = previousSelection.Get(); prev && prev->ActiveInHierarchy())
            es->SetSelectedGameObject(prev);
    previousSelection.Reset();
}

void HostOverlayPresenter::ShowNotice(std::string_view text) {
    if (!notice) return;
    if (noticeText) noticeText->SetText(std::string(text));
    notice->SetActive(true);
}

void HostOverlayPresenter::HideNotice() {
    if (notice) notice->SetActive(false);
}

void HostOverlayPresenter::Update() {
    // The simulated host's two bonus-event operations on keys of the running window, as a real host
    // would start them whenever it likes: F7 "Random props", F8 "Lucky bag rain".
    if (engine::SimulatedHost* host = engine::SimulatedHost::Current()) {
        const engine::Keyboard& keys = engine::InputSystem::Get().GetKeyboard();
        if (keys.WasPressedThisFrame(engine::Key::F7)) host->Answer("callAcceptOperate", "Random props");
        if (keys.WasPressedThisFrame(engine::Key::F8)) host->Answer("callAcceptOperate", "Lucky bag rain");
    }
    if (!Shown() || kind != Kind::Video) return;
    // Unscaled time keeps the film running while the game's time scale is zero.
    clock += engine::Time::UnscaledDeltaTime();
    // A new field every 0.8 s, a hero running left to right across it.
    const int f = static_cast<int>(clock / 0.8f) % 4;
    if (f != frame && film) {
        // At clock 2.0 the field is 2, and at 3.2 it wraps to 0. Fields 3 and 0 both give hero 0,
        // so the knight runs twice in a row there.
        frame = f;
        film->SetSprite(kFilmFrames[f]);
        if (runner) runner->GetGameObject().GetComponent<engine::UIImage>()->SetSprite(kHeroes[f % 3]);
    }
    if (runner) {
        // x goes from -110 to 920 in each field. The picture is 808 wide and the hero 220, so he
        // starts and ends fully outside it; at clock 2.0, t is 0.5 and x is 405. The sine's
        // absolute value makes him hop between 40 and 64.
        const float t = std::fmod(clock, 0.8f) / 0.8f;
        runner->SetAnchoredPosition({-110.f + t * 1030.f, 40.f + std::abs(std::sin(clock * 12.f)) * 24.f});
    }
}

}  // namespace nf
