#pragma once
// UIManager and BasePanel: the shell's panel registry and the base of every shell panel.
//
// UIManager (one per run) instantiates the template "UI/Canvas" on first use and keeps it across scene
// loads; panels are the templates "UI/" + the panel type's name (T::kPanelName), made under that canvas.
// - ShowPanel<T>(): the registered panel is brought to the front, else created (and registered); then its
//   ShowPanel() runs - so a panel shown on creation gets ShowPanel before its Init (Init runs at its start
//   step, before its first frame). ShowPanel<T>(prepare) calls prepare(panel) just before ShowPanel().
// - GetPanel<T>(): the registered panel, else created as the last child, registered and deactivated: it is
//   hidden and its Init has not run; a later ShowPanel<T>() shows that same object.
// - HidePanel<T>(): the panel's HidePanel runs with a callback that destroys it and unregisters it, so the
//   next show builds a fresh panel (which runs Init again).
// A missing template logs a warning and gives nullptr (callers check); a registered panel whose object
// was destroyed elsewhere (its scene unloaded) is forgotten and made again.
//
// BasePanel: creation asks for the channel settings and applies the safe-area inset to `formTransForm`
// through the seam applyInset (the host's sign convention, see SafeAreaInset); before its first frame
// Init() then the buttons' growing animation (scale 0 -> 1 over fadeTime, bounce-out) when
// OpenButtnAnime. ShowPanel: activate, alphas 0, position reset, fade in over 1 s; HidePanel: shrink
// towards 0.5 (quint-out) and fade out over 0.5 s, then deactivate and run the callback. Every tween
// runs on real time (panels animate while the game is paused) and dies with the panel. Alphas go
// to the canvas groups of the panel and of its first child (taken or added at creation), unless a
// builder set setAlpha itself.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/shell/AdViews.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/WeakRef.h"

namespace nf {

class BasePanel : public engine::Component {
public:
    BasePanel();
    ~BasePanel() override;
    // Every panel in existence, in creation order: the shell's navigator looks for the top panel every
    // frame, and searching the whole scene (thousands of enemies and gems in a stage) for them is slow.
    static const std::vector<BasePanel*>& All();

    bool OpenButtnAnime = false;
    float fadeTime = 0.3f;
    bool IsPortrait = true;
    std::vector<engine::GameObject*> buttons;
    int hight = 0, width = 0;
    std::function<void()> hideCellBack;
    // Seams for the UI toolkit: the two canvas groups' alpha, and the safe-area rectangle.
    std::function<void(float)> setAlpha;
    std::function<void(const SafeInset&)> applyInset;

    virtual void Init() {}
    virtual void ShowPanel();
    virtual void HidePanel(std::function<void()> callback);
    // Coins or stamina changed (a reward was paid): a panel that shows them redraws them.
    virtual void CurrenciesChanged() {}

    bool InitDone() const { return initDone; }

protected:
    void Awake() override;
    void Start() override;

private:
    bool initDone = false;
    float alpha = 1;
};

class UIManager {
public:
    static UIManager& Instance();

    template <class T>
    T* ShowPanel() {
        return ShowPanel<T>([](T&) {});
    }
    // ShowPanel<T>() that hands the panel what it shows (prepare(panel)) before its ShowPanel() runs.
    template <class T, class Prepare>
    T* ShowPanel(Prepare&& prepare) {
        T* p = Find<T>(T::kPanelName);
        if (p) {
            engine::Log::Info("显示");
            p->GetTransform().SetAsLastSibling();
        } else {
            p = Create<T>(T::kPanelName);
            if (!p) return nullptr;
        }
        prepare(*p);
        p->ShowPanel();
        return p;
    }

    template <class T>
    T* GetPanel() {
        if (T* p = Find<T>(T::kPanelName)) return p;
        T* p = Create<T>(T::kPanelName);
        if (p) p->GetGameObject().SetActive(false);
        return p;
    }

    template <class T>
    void HidePanel() {
        T* p = Find<T>(T::kPanelName);
        if (!p) return;
        std::string name(T::kPanelName);
        engine::WeakRef<BasePanel> ref(p);
        p->HidePanel([this, name, ref] {
            engine::Log::Info("删除面板");
            if (BasePanel* bp = ref.Get()) engine::Destroy(&bp->GetGameObject());
            auto it = panelDic.find(name);
            if (it != panelDic.end() && it->second == ref) panelDic.erase(it);
        });
    }

    // HidePanel<T>() by the panel type's name, for callers that do not see the type (the loading
    // scenes hide the in-stage panels this way).
    void HidePanelNamed(std::string_view name) {
        auto it = panelDic.find(std::string(name));
        if (it == panelDic.end()) return;
        BasePanel* p = it->second.Get();
        if (!p) {
            panelDic.erase(it);
            return;
        }
        std::string key(name);
        engine::WeakRef<BasePanel> ref(p);
        p->HidePanel([this, key, ref] {
            engine::Log::Info("删除面板");
            if (BasePanel* bp = ref.Get()) engine::Destroy(&bp->GetGameObject());
            auto found = panelDic.find(key);
            if (found != panelDic.end() && found->second == ref) panelDic.erase(found);
        });
    }

    template <class T>
    bool IsRegistered() {
        return Find<T>(T::kPanelName) != nullptr;
    }
    // The registered panel, or nullptr (never makes one).
    template <class T>
    T* FindPanel() {
        return Find<T>(T::kPanelName);
    }

    engine::Transform* CanvasTrans();
    // Forgets the canvas and every panel (run end, tests).
    void Reset();

private:
    template <class T>
    T* Find(std::string_view name) {
        auto it = panelDic.find(std::string(name));
        if (it == panelDic.end()) return nullptr;
        BasePanel* p = it->second.Get();
        if (!p) {
            panelDic.erase(it);
            return nullptr;
        }
        return dynamic_cast<T*>(p);
    }
    template <class T>
    T* Create(std::string_view name) {
        engine::GameObject* go = Instantiate(name);
        if (!go) return nullptr;
        T* p = go->GetComponent<T>();
        if (!p) {
            engine::Log::Warning("panel template 'UI/{}' has no {} component", name, name);
            engine::Destroy(go);
            return nullptr;
        }
        panelDic[std::string(name)] = engine::WeakRef<BasePanel>(p);
        return p;
    }
    engine::GameObject* Instantiate(std::string_view name);

    engine::WeakRef<engine::GameObject> canvasTrans;
    std::unordered_map<std::string, engine::WeakRef<BasePanel>> panelDic;
};

}  // namespace nf
