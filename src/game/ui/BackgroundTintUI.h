#pragma once
// BackgroundTintUI: the dimming layer behind the in-stage windows (the in-stage screen's IBackgroundTint).
//
// Show(instant): the image is enabled and its alpha goes to `alpha` (at once, or over `duration` seconds
// of real time). Hide(instant): the alpha goes to 0 (at once, or faded) and the image is disabled at the
// end. Either stops a fade still running. The image blocks taps on what lies under it while shown, so
// nothing behind a window can be pressed. Fades run in real time (windows open while the game is paused).
#include "game/vocabulary/GameScreenWindows.h"
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace engine {
class UIImage;
}

namespace nf {

class BackgroundTintUI : public engine::Component, public IBackgroundTint {
public:
    engine::UIImage* image = nullptr;
    float alpha = 0.7f;
    float duration = 0.2f;

    void Show(bool instantly) override;
    void Hide(bool instantly) override;
    bool IsShown() const { return shown; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetAlpha(float a);
    engine::tween::Tween fade;
    bool shown = false;
};

}  // namespace nf
