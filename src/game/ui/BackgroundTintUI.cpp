/*
 * Dims the screen with one image, faded in and out on request. The shown flag records the latest
 * request and not the progress of the fade.
 */
#include "game/ui/BackgroundTintUI.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UITween.h"

namespace nf {

namespace tw = engine::tween;

void BackgroundTintUI::Awake() {
    if (!image) image = GetComponent<engine::UIImage>();
    // If Show came before Awake, the flag is already set and the image must not be blanked again.
    if (image && !shown) {
        SetAlpha(0);
        image->SetEnabled(false);
    }
}

void BackgroundTintUI::OnDestroy() { fade.Kill(); }

void BackgroundTintUI::SetAlpha(float a) {
    if (!image) return;
    engine::Color c = image->GetColor();
    c.a = a;
    image->SetColor(c);
}

void BackgroundTintUI::Show(bool instantly) {
    shown = true;
    fade.Kill();
    if (!image) return;
    image->SetEnabled(true);
    if (instantly) SetAlpha(alpha);
    else fade = tw::DoFade(*image, alpha, duration).SetUpdate(true);
}

void BackgroundTintUI::Hide(bool instantly) {
    shown = false;
    fade.Kill();
    if (!image) return;
    if (instantly) {
        SetAlpha(0);
        image->SetEnabled(false);
        return;
    }
    // The image stays enabled until the fade ends; the weak reference covers an image destroyed
    // meanwhile.
    engine::WeakRef<engine::UIImage> img(image);
    fade = tw::DoFade(*image, 0, duration).SetUpdate(true).OnComplete([img] {
        if (engine::UIImage* i = img.Get()) i->SetEnabled(false);
    });
}

}  // namespace nf
