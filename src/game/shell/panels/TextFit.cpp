/*
 * Two UI helpers: one shrinks a text's font until it fits its rectangle, the other pulses the
 * scale of the selected control. Fitting reruns when the text or the rectangle size changes, and
 * each run starts from the size read in Awake, so shortened text grows back.
 */
#include "game/shell/panels/TextFit.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/core/Time.h"
#include <cmath>

namespace nf {

void TextFit::Awake() {
    if (engine::UIText* t = GetComponent<engine::UIText>()) baseSize = t->GetFontSize();
}

bool TextFit::Fits(engine::UIText& t) {
    const engine::UIRect r = t.GetRectTransform().GetRect();
    const float slack = 0.5f;
    if (t.GetPreferredWidth() <= 0) return true;  // nothing measured (no fonts, no text)
    // Overflowing text does not wrap, so its width must fit too; otherwise only the height is
    // checked.
    if (t.GetHorizontalOverflow() == engine::TextOverflow::Overflow) {
        return t.GetPreferredWidth() <= r.width + slack && t.GetPreferredHeight() <= r.height + slack;
    }
    return t.GetPreferredHeight() <= r.height + slack;
}

void TextFit::Fit() {
    engine::UIText* t = GetComponent<engine::UIText>();
    if (!t) return;
    t->SetFontSize(baseSize);
    float size = baseSize;
    // Each step keeps 92%: 40 becomes 36.8, then about 33.9. It stops at minSize or after 24 steps
    // even if the text is still too large.
    for (int i = 0; i < 24 && size > minSize && !Fits(*t); ++i) {
        size = std::max(minSize, size * 0.92f);
        t->SetFontSize(size);
    }
}

void TextFit::LateUpdate() {
    engine::UIText* t = GetComponent<engine::UIText>();
    if (!t) return;
    const engine::UIRect r = t->GetRectTransform().GetRect();
    if (t->GetText() == lastText && r.width == lastWidth && r.height == lastHeight) return;
    lastText = t->GetText();
    lastWidth = r.width;
    lastHeight = r.height;
    Fit();
}

void FocusPulse::Update() {
    engine::Selectable* s = GetComponent<engine::Selectable>();
    const bool on = s && s->IsSelected() && s->IsInteractable();
    if (on) {
        phase += engine::Time::UnscaledDeltaTime() * 5.f;
        // Runs from 1 at phase 0 to 1 + amount at phase pi, so the pulse starts without a jump; an
        // amount of 0.1 peaks at 1.1.
        const float k = 1.f + amount * 0.5f * (1.f - std::cos(phase));
        GetTransform().SetLocalScale(glm::vec3(k, k, 1));
        pulsing = true;
    } else if (pulsing) {
        phase = 0;
        pulsing = false;
        GetTransform().SetLocalScale(glm::vec3(1));
    }
}

void FocusPulse::OnDisable() {
    // Update no longer runs once disabled, so the scale is restored here.
    if (pulsing) GetTransform().SetLocalScale(glm::vec3(1));
    pulsing = false;
    phase = 0;
}

}  // namespace nf
