// A look at every shell panel on its own: scenes "Shell/<Panel>" (no build index) that show the home
// screen and open that panel over it, so `--scene Shell/LevelPanel --screenshot` pictures one panel, and
// "Shell/Video" / "Shell/Interstitial" / "Shell/Notice" show the host's overlays and its notice. The
// result panels sit over a stage picture, as they would over a stopped stage. For looking and
// screenshots only; nothing links here.
#include <functional>
#include <string>

#include "content/shell/HostOverlay.h"
#include "content/shell/ShellContent.h"
#include "content/shell/ShellUi.h"
#include "game/shell/AdShow.h"
#include "game/shell/SimulatedShellHost.h"
#include "game/shell/Texts.h"
#include "game/flow/StageSave.h"
#include "game/shell/panels/ContinuePanel.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/RewardPanels.h"
#include "game/shell/panels/ShellRules.h"
#include "game/shell/panels/ResultPanels.h"
#include "game/shell/panels/ShellScenes.h"
#include "game/shell/panels/ShopPanels.h"
#include "game/shell/panels/SmallPanels.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"

namespace nf {

namespace {

// Opens the panel one frame after the scene started (after the home panel's own start).
class GalleryOpener final : public engine::Component {
public:
    // Assigned by Register after AddComponent has returned, so it can be read in Start but not in
    // a constructor.
    std::function<void()> open;

protected:
    void Start() override {
        // The wait is a time and not a frame count: 0.05 s is about three frames at 60 a second.
        // The callback holds its own copy of the function, and an empty one is skipped.
        engine::tween::DelayedCall(0.05f, [fn = open] { if (fn) fn(); }, &GetGameObject()).SetUpdate(true);
    }
};

void StageBackground() {
    engine::GameObject* root = engine::GameObject::Create("StagePicture");
    engine::RectTransform& rt = engine::RectTransform::Of(*root);
    // Sort order 0 puts the picture under the shell's canvas, which uses 10.
    root->AddComponent<engine::Canvas>()->SetSortOrder(0);
    root->AddComponent<engine::CanvasScaler>();
    engine::UIImage& img = shellui::Image(shellui::Fill(rt, "Field"), "stages/graveyard");
    // The picture is stretched to cover the whole screen instead of keeping its proportions, which
    // would leave bare edges.
    img.SetPreserveAspect(false);
}

void Register(const std::string& name, bool home, std::function<void()> open) {
    // The builder captures home and open by value, because it runs when the scene is loaded, long
    // after Register has returned. Services come first, since the panels rely on them; then the
    // camera, what lies behind the panel, and last the opener.
    engine::SceneManager::Register("Shell/" + name, -1, [home, open](engine::Scene&) {
        EnsureShellServices();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->AddComponent<engine::Camera>()->SetMain(true);
        if (home) UIManager::Instance().ShowPanel<MainPanel>();
        else StageBackground();
        engine::GameObject::Create("Gallery")->AddComponent<GalleryOpener>()->open = open;
    });
}

template <class P>
void Panel(bool home = true) {
    // The panel's own name becomes the scene's, so P must have kPanelName and a registered
    // template. With home false the panel lies over the stage picture instead of the home screen.
    Register(P::kPanelName, home, [] { UIManager::Instance().ShowPanel<P>(); });
}

}  // namespace

void RegisterShellGallery() {
    // This scene asks for MainPanel twice: once as the home screen and once from the opener.
    Panel<MainPanel>();
    Panel<LevelPanel>();
    Panel<UnlockPanel>();
    Panel<BrawnPanel>();
    Panel<GetCoinsPanel>();
    Panel<SettingPanel>();
    Panel<ExitPanel>();
    Panel<LogoutPanel>();
    Panel<SidebarPanel>();
    Panel<SignPanel>();
    Panel<TurnPanel>();
    Panel<FDPanel>();
    Panel<FDYPanel>();
    Register(ContinuePanel::kPanelName, true, [] {
        // The sample run is written before the panel is shown, so the numbers are in place when it
        // opens. With no record the panel is still opened.
        if (auto record = ShellRules::StageRecord()) {
            record->SetIsPlaying(true);
            record->SetTime(754);
            record->SetEnemiesKilled(1234);
            record->SetXPLEVEL(11);
        }
        UIManager::Instance().ShowPanel<ContinuePanel>();
    });
    Panel<WinPanel>(false);
    Panel<LostPanel>(false);
    Panel<ShopPanel>();
    Panel<UpgradePanel>();
    Panel<PackPanel>();
    Register(StartPanel::kPanelName, false, [] { UIManager::Instance().ShowPanel<StartPanel>(); });
    Register(LoadPanel::kPanelName, false, [] {
        // ShowPanel's result is tested because a panel without a registered template gives none.
        // The destination is set before GoMain is called.
        if (LoadPanel* p = UIManager::Instance().ShowPanel<LoadPanel>()) {
            p->SetDestination(1);
            p->GoMain(nullptr);
        }
    });
    Register(MsgPanel::kPanelName, false, [] {
        // Tr runs when the panel opens and not at registration, so the text follows the language
        // in use at that moment.
        if (MsgPanel* p = UIManager::Instance().ShowPanel<MsgPanel>())
            p->SetMessage(Tr("stage.goal"_txt));
    });
    Register(TipsPanel::kPanelName, true, [] {
        if (TipsPanel* p = UIManager::Instance().ShowPanel<TipsPanel>()) p->UpdateContext(1, 500, nullptr);
    });
    Register("Video", false, [] {
        // Without a simulated host this scene shows only its background. The length is set before
        // the message is sent, so the overlay it starts can use it; nothing here puts the old
        // length back afterwards.
        if (SimulatedShellHost* h = SimulatedShellHost::Current()) {
            h->Settings().videoSeconds = 30;
            h->Send("TestADShowVideo", "Revive");
        }
    });
    Register("Notice", true, [] {
        // Only the length depends on the simulated host; the alert below is raised either way.
        if (SimulatedShellHost* h = SimulatedShellHost::Current()) h->Settings().noticeSeconds = 30;
        AdShow::AdAlert("gallery.notice"_txt);
    });
    Register("Interstitial", false, [] {
        if (SimulatedShellHost* h = SimulatedShellHost::Current()) {
            h->Settings().interstitialSeconds = 30;
            h->Send("TestADInterstitial", "");
        }
    });
}

}  // namespace nf
