/*
 * Fills the engine's registries at start-up and keeps the shell's long-lived objects present in
 * whichever scene is running. Registration comes first, for templates and scenes, and then two
 * event handlers carry the work on. The stage-end handler opens a result panel, and the scene-load
 * handler adds the summary fields and the shell's part of the stage scene. EnsureShellServices can
 * run again and again, because its steps test for what exists or are guarded by a flag, apart from
 * the two Create calls. The hooks sit behind static flags and are made once per process.
 */
#include "content/shell/ShellContent.h"

#include <memory>
#include <utility>

#include "content/shell/DataNoticeBanner.h"
#include "content/shell/HostOverlay.h"
#include "game/stage/StageController.h"
#include "game/services/BKMusic.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/ClientIdeMessage.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/panels/ShellPanel.h"
#include "game/shell/panels/ShellRules.h"
#include "game/shell/panels/ShellScenes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/render/Atlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

namespace nf {

// [SECTION] canvas template

void RegisterShellCanvasTemplate() {
    engine::Resources::Register<engine::Template>("UI/Canvas", [] {
        // The outer lambda makes the Template; this inner one furnishes the root object it is
        // handed, so nothing here may depend on a particular scene.
        return std::make_shared<engine::Template>("Canvas", [](engine::GameObject& root) {
            engine::RectTransform::Of(root);
            auto* canvas = root.AddComponent<engine::Canvas>();
            canvas->SetSortOrder(10);
            auto* scaler = root.AddComponent<engine::CanvasScaler>();
            scaler->SetReferenceResolution({1080, 1920});
            root.AddComponent<ShellCanvasFit>();
        });
    });
}

void RegisterShellTemplates() {
    RegisterShellCanvasTemplate();
    RegisterHomePanelTemplates();
    RegisterSmallPanelTemplates();
    RegisterRewardPanelTemplates();
    RegisterResultPanelTemplates();
    RegisterShopPanelTemplates();
}

// [SECTION] persistent objects

namespace {

template <class T>
bool Exists() {
    return engine::FindObjectOfType<T>(true) != nullptr;
}

engine::GameObject* Persistent(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    engine::DontDestroyOnLoad(go);
    return go;
}

}  // namespace

std::vector<Picture> DefaultHostPictures() {
    std::vector<Picture> out;
    // A picture that is not found is still pushed, so the list keeps three entries and a missing
    // one does not shift the index of the others.
    for (const char* name : {"host/1_start", "host/2_loading", "host/3_home"}) out.push_back(engine::Atlas::TryFind(name));
    return out;
}

void EnsureShellServices() {
    if (!ClientIdeMessage::Instance()) {
        auto* receiver = Persistent("ClientIdeMessage")->AddComponent<ClientIdeMessage>();
        receiver->customizeImgArr = DefaultHostPictures();
    }
    if (!LanguageManager::isLoad()) Persistent("LanguageManager")->AddComponent<LanguageManager>();
    // Has to come before the navigator step, which takes EventSystem::Current() as given and puts
    // the navigator on that same object, even when the event system was made elsewhere.
    if (!engine::EventSystem::Current()) {
        engine::GameObject* es = Persistent("EventSystem");
        es->AddComponent<engine::EventSystem>();
    }
    if (!ShellNavigator::Instance()) {
        engine::GameObject* host = &engine::EventSystem::Current()->GetGameObject();
        host->AddComponent<ShellNavigator>();
    }
    if (!Exists<ADCanvasInfo>()) BuildAdCanvas();
    // These two calls have no test in front of them, so the once-per-run rule rests on the Create
    // functions themselves.
    HostOverlayPresenter::Create();
    DataNoticeBanner::Create();
    static bool soundHooked = false;
    if (!soundHooked) {
        soundHooked = true;
        // BKMusic is looked up at each click rather than captured, so the hook may be set before
        // the music service exists; without one the click is silent.
        engine::Button::SetClickSound("Sounds/Button", [](const std::string& sound) {
            if (BKMusic* m = BKMusic::Instance()) m->PlaySound(sound);
        });
    }
}

// [SECTION] registration

namespace {
void AddSummaryFields(const SummaryFieldSink& add) {
    // RegisterShellContent's default argument is an empty sink, and calling one would throw. Each
    // field is handed over as a function, so its value is read when that function is called, not
    // now.
    if (!add) return;
    add("scene", [] {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->GetName() : std::string("none");
    });
    add("stamina", [] { return std::to_string(BrawnManager::Instance().Brawns()); });
    add("coins", [] { return std::to_string(BrawnManager::Instance().Coins()); });
    add("levels", [] { return std::to_string(ShellRules::UnlockedLevels()); });
}
}  // namespace

void RegisterShellContent(SummaryFieldSink summary) {
    RegisterShellTemplates();
    RegisterPrivacyScenes();
    RegisterStartScene();
    RegisterMainScene();
    RegisterLoadScenes();
    RegisterLobbyScene();
    RegisterShellGallery();

    // The stage scene is built by the stage; the shell adds its part (message, result panels) to it.
    static bool hooked = false;
    // Subscribing twice would show the result panel twice. A second call therefore registers
    // templates and scenes again but leaves the hooks alone, and its summary sink is not used.
    if (!hooked) {
        hooked = true;
        // The stage's end shows the shell's result panel, handed the stage that ended: the run it reports
        // and the lost panel's revive are that stage's.
        StageController::onStageEnded.Subscribe([](StageOutcome outcome) {
            if (outcome == StageOutcome::Won || outcome == StageOutcome::Lost)
                GameSceneShell::ShowResult(outcome == StageOutcome::Won, StageController::Instance());
        });
        engine::SceneManager::onSceneLoaded.Subscribe([sink = std::move(summary)](engine::Scene& scene) {
            // A run of the whole application (its first scene is not the stage: no --level) reports the
            // shell's state on the summary line; a --level run keeps the stage's own keys.
            static bool summary = false;
            // The flag is set before the name is tested, so only the first scene loaded decides: a
            // run that began at the stage does not gain the shell's fields on moving to another
            // scene.
            if (!summary) {
                summary = true;
                if (scene.GetName() != kStageSceneName) AddSummaryFields(sink);
            }
            if (scene.GetName() != kStageSceneName) return;
            EnsureShellServices();
            // A stage scene that already holds a GameSceneShell keeps it, so there are not two
            // answering for one stage.
            if (engine::FindObjectOfType<GameSceneShell>(true)) return;
            engine::GameObject::Create("GameSceneShell")->AddComponent<GameSceneShell>();
        });
    }
}

}  // namespace nf
