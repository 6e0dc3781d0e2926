#pragma once
// HostOverlayPresenter: draws the simulated host's overlays in the window with the game's own art.
//
// Rewarded video: a full-screen dark cover (it takes every click), a framed "advertisement" - a short
// animated film of the game's fields and heroes - with the seconds left, a bar running down and a close
// button; closing early fails the video (SimulatedHost::CloseOverlay), as a real host does. An
// interstitial is the same frame showing the game's title card, closable at once without consequence.
// While shown the overlay is the navigation modal (its close button is selected; cancel closes it).
// Alerts and toasts the game asks the host for appear as a notice - a dark gold-edged strip with the text,
// low on the screen above everything, taking no clicks - for as long as the host keeps them.
// The presenter lives on a persistent canvas above the shell (sort order 100) and registers itself with
// the simulated host that is current; without one it draws nothing. Headless runs build it too (the
// null renderer draws nothing), so the same frames run everywhere. In the window, F7 and F8 make the
// simulated host start the "Random props" and "Lucky bag rain" events. Main thread only.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/host/SimulatedHost.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace nf {

class HostOverlayPresenter final : public engine::Component, public engine::ISimulatedHostPresenter {
public:
    engine::GameObject* overlay = nullptr;  // the cover and frame (inactive while nothing is shown)
    engine::UIText* title = nullptr;
    engine::UIText* countdown = nullptr;
    engine::UIText* hint = nullptr;
    engine::Slider* bar = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::UIImage* film = nullptr;         // the stage picture of the film
    engine::RectTransform* runner = nullptr;  // a hero crossing the film
    engine::GameObject* videoParts = nullptr;
    engine::GameObject* cardParts = nullptr;  // the interstitial's title card
    engine::GameObject* notice = nullptr;     // the alert / toast strip (inactive while none)
    engine::UIText* noticeText = nullptr;

    void ShowOverlay(Kind kind, std::string_view label, float secondsLeft) override;
    void UpdateOverlay(float secondsLeft) override;
    void HideOverlay() override;
    void ShowNotice(std::string_view text) override;
    void HideNotice() override;
    bool Shown() const { return overlay && overlay->ActiveSelf(); }
    bool NoticeShown() const { return notice && notice->ActiveSelf(); }
    Kind ShownKind() const { return kind; }

    static HostOverlayPresenter* Instance() { return instance.Get(); }
    // Builds the presenter's persistent canvas (once per run) and hands it to the current host.
    static HostOverlayPresenter* Create();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Close();
    static inline engine::WeakRef<HostOverlayPresenter> instance;
    Kind kind = Kind::Video;
    float total = 1.f;
    float clock = 0.f;
    int frame = -1;
    engine::WeakRef<engine::GameObject> previousSelection;
};

}  // namespace nf
