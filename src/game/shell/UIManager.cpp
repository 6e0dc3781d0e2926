/*
 * Creates the shared canvas and the panel objects under it, and gives panels their fades,
 * safe-area inset and button animation. The registry holds only weak references, so the scene
 * objects decide how long a panel lives. Showing and hiding both kill the tweens targeted at the
 * panel's object before starting their own, which lets one interrupt the other. The hide callback
 * runs at the end of the fade-out, when the panel is already inactive.
 */
#include "game/shell/UIManager.h"

#include "game/shell/ClientIdeSystem.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"

namespace nf {

namespace tw = engine::tween;

// [SECTION] registry

UIManager& UIManager::Instance() {
    static UIManager m;
    return m;
}

engine::Transform* UIManager::CanvasTrans() {
    // The weak reference turns null once the canvas is destroyed, and the next call then builds a
    // new one.
    if (engine::GameObject* c = canvasTrans.Get()) return &c->GetTransform();
    std::shared_ptr<engine::Template> t = engine::Resources::Load<engine::Template>("UI/Canvas");
    engine::GameObject* canvas = t ? engine::Instantiate(*t) : engine::GameObject::Create("Canvas");
    if (!t) engine::Log::Warning("no 'UI/Canvas' template; panels go under a bare canvas object");
    engine::DontDestroyOnLoad(canvas);
    canvasTrans = canvas;
    return &canvas->GetTransform();
}

engine::GameObject* UIManager::Instantiate(std::string_view name) {
    const std::string path = "UI/" + std::string(name);
    std::shared_ptr<engine::Template> t = engine::Resources::Load<engine::Template>(path);
    if (!t) return nullptr;  // Resources logged the missing path
    engine::GameObject* go = engine::Instantiate(*t, CanvasTrans());
    if (go) go->GetTransform().SetAsLastSibling();
    return go;
}

// Drops the references only; the canvas and panel objects themselves are not destroyed here.
void UIManager::Reset() {
    panelDic.clear();
    canvasTrans.Reset();
}

// [SECTION] panel base

namespace {
std::vector<BasePanel*>& LivePanels() {
    static std::vector<BasePanel*> panels;
    return panels;
}
}  // namespace

// The list holds raw pointers, kept valid by the destructor's erase. Creating or destroying a
// panel changes the vector, so do neither while looping over All().
BasePanel::BasePanel() { LivePanels().push_back(this); }
BasePanel::~BasePanel() { std::erase(LivePanels(), this); }
const std::vector<BasePanel*>& BasePanel::All() { return LivePanels(); }

void BasePanel::Awake() {
    // The panel's and its first child's canvas groups carry the fades (taken or added).
    if (!setAlpha) {
        engine::CanvasGroup* own = GetComponent<engine::CanvasGroup>();
        if (!own) own = GetGameObject().AddComponent<engine::CanvasGroup>();
        // Stays null for a panel without children; the fade then drives the panel's own group
        // alone.
        engine::CanvasGroup* inner = nullptr;
        if (GetTransform().GetChildCount() > 0) {
            engine::GameObject& first = GetTransform().GetChild(0)->GetGameObject();
            inner = first.GetComponent<engine::CanvasGroup>();
            if (!inner) inner = first.AddComponent<engine::CanvasGroup>();
        }
        engine::WeakRef<engine::CanvasGroup> a(own), b(inner);
        setAlpha = [a, b](float v) {
            if (engine::CanvasGroup* g = a.Get()) g->SetAlpha(v);
            if (engine::CanvasGroup* g = b.Get()) g->SetAlpha(v);
        };
    }
    engine::WeakRef<BasePanel> self(this);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, this, ClientIdeSystem::ChannelCallback([self](const ChannelObj& c) {
        BasePanel* p = self.Get();
        if (!p) return;
        if (p->IsPortrait) p->hight = c.safeSize;
        else p->width = c.safeSize;
        if (p->applyInset) p->applyInset(SafeAreaInset(p->IsPortrait, c.safeSize));
    }));
}

void BasePanel::Start() {
    // Set before the call, so InitDone() is already true while Init runs.
    initDone = true;
    Init();
    if (!OpenButtnAnime) return;
    for (engine::GameObject* b : buttons) {
        if (!b) continue;
        b->GetTransform().SetLocalScale(glm::vec3(0));
        tw::DoScale(b->GetTransform(), 1.f, fadeTime).SetEase(tw::Ease::OutBounce).SetUpdate(true);
    }
}

void BasePanel::ShowPanel() {
    GetGameObject().SetActive(true);
    // A fade-out still running would otherwise carry on and end by deactivating the panel that is
    // being shown.
    tw::Kill(&GetGameObject());
    alpha = 0;
    if (setAlpha) setAlpha(0);
    GetTransform().SetLocalPosition(glm::vec3(0));
    // Undoes the shrinking towards 0.5 that HidePanel leaves behind.
    GetTransform().SetLocalScale(glm::vec3(1));
    engine::WeakRef<BasePanel> self(this);
    // If the panel is gone, the getter reports the end value and the setter does nothing.
    tw::To([self] { BasePanel* p = self.Get(); return p ? p->alpha : 1.f; },
           [self](float a) {
               if (BasePanel* p = self.Get()) {
                   p->alpha = a;
                   if (p->setAlpha) p->setAlpha(a);
               }
           },
           1.f, 1.f)
        .SetTarget(&GetGameObject())
        .SetUpdate(true);
}

void BasePanel::HidePanel(std::function<void()> callback) {
    tw::Kill(&GetGameObject());
    alpha = 1;
    if (setAlpha) setAlpha(1);
    GetTransform().SetLocalPosition(glm::vec3(0));
    // Kept in the member until the fade completes; another HidePanel before that replaces it, so
    // only the newest callback runs.
    hideCellBack = std::move(callback);
    engine::WeakRef<BasePanel> self(this);
    tw::DoScale(GetTransform(), 0.5f, 0.5f).SetEase(tw::Ease::OutQuint).SetUpdate(true);
    tw::To([self] { BasePanel* p = self.Get(); return p ? p->alpha : 0.f; },
           [self](float a) {
               if (BasePanel* p = self.Get()) {
                   p->alpha = a;
                   if (p->setAlpha) p->setAlpha(a);
               }
           },
           0.f, 0.5f)
        .SetTarget(&GetGameObject())
        .SetUpdate(true)
        .OnComplete([self] {
            BasePanel* p = self.Get();
            if (!p) return;
            p->GetGameObject().SetActive(false);
            // Moved to a local and cleared before the call, because the callback may destroy this
            // panel or hide it again, which would replace the function while it runs.
            std::function<void()> cb = std::move(p->hideCellBack);
            p->hideCellBack = nullptr;
            if (cb) cb();
        });
}

}  // namespace nf
