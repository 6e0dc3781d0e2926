/*
 * Keeps current and maximum HP and turns their ratio into the fill's shift and scale. AddHP and
 * Subtract hand negative amounts to each other, so each direction's clamping stays in one place.
 * Visibility is separate state: Show and Hide start a fade, and a new fade stops the one before.
 * Init has to come before SetAutoHideWhenMax, which compares HP with the maximum.
 */
#include "game/player/HealthbarBehavior.h"

#include <algorithm>

#include "game/services/EasingExtensions.h"
#include "game/services/EasingManager.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

void HealthbarBehavior::Init(float max) {
    maxHP = max;
    hp = max;
    Redraw();
}

void HealthbarBehavior::SetAutoHideWhenMax(bool v) {
    autoHideWhenMax = v;
    if (v && hp == maxHP) ForceHide();
}

void HealthbarBehavior::AddHP(float value) {
    if (value < 0) {
        Subtract(-value);
        return;
    }
    hp += value;
    if (hp > maxHP) {
        hp = maxHP;
        if (autoHideWhenMax) Hide();
    }
    Redraw();
}

void HealthbarBehavior::Subtract(float value) {
    if (value < 0) {
        AddHP(-value);
        return;
    }
    hp -= value;
    if (hp <= 0) {
        hp = 0;
        Hide();  // no redraw: the fill fades out as it was last drawn
        return;
    }
    if (autoShowOnChaned && !isShown) Show();
    Redraw();
}

void HealthbarBehavior::ResetHP(float duration) {
    EasingExtensions::StopIfExists(resetTask);
    // The negated test sends a NaN duration down the immediate path too.
    if (!(duration > 0)) {
        hp = maxHP;
        Redraw();
        return;
    }
    engine::WeakRef<HealthbarBehavior> self(this);
    hp = 0;
    resetTask = EasingManager::For(*this).DoFloat(0.0f, maxHP, duration, [self](float v) {
        if (HealthbarBehavior* b = self.Get()) {
            b->hp = std::min(v, b->maxHP);  // the last step overshoots before landing on the target
            b->Redraw();
        }
    });
    Show();
}

void HealthbarBehavior::ChangeMaxHP(float newMaxHP, bool scaleHP) {
    const float previous = maxHP;
    maxHP = newMaxHP;
    if (scaleHP && previous > 0) {
        // maxHP already holds the new value, so AddHP clamps against it. 50 of 100 HP with a new
        // maximum of 150 adds 1.5 * 50 - 50 = 25, giving 75; a lower maximum yields a negative
        // amount, which goes on to Subtract.
        AddHP(newMaxHP / previous * hp - hp);
        return;
    }
    hp = std::min(hp, maxHP);  // a lower maximum never leaves more HP than it allows
    Redraw();
}

void HealthbarBehavior::Redraw() {
    if (!maskTransform) return;
    const float f = maxHP > 0 ? std::clamp(hp / maxHP, 0.0f, 1.0f) : 0.0f;
    glm::vec3 p = maskTransform->GetLocalPosition();
    // At a quarter of the HP and the default mask values, x is -0.75 * 0.4 = -0.3 and the scale is
    // 0.25.
    p.x = -(1 - f) * maskMaxPosition;
    maskTransform->SetLocalPosition(p);
    glm::vec3 s = maskTransform->GetLocalScale();
    s.x = f * maskMaxScale;
    maskTransform->SetLocalScale(s);
}

float HealthbarBehavior::Alpha() const {
    if (fillImage) return fillImage->GetColor().a;
    return backgroundImage ? backgroundImage->GetColor().a : 0.0f;
}

void HealthbarBehavior::SetAlpha(float a) {
    for (engine::SpriteRenderer* r : {fillImage, backgroundImage, frameImage})
        if (r) r->SetColor(r->GetColor().WithAlpha(a));
}

void HealthbarBehavior::Fade(float to) {
    EasingExtensions::StopIfExists(fadeTask);
    engine::WeakRef<HealthbarBehavior> self(this);
    // Starting from the present opacity lets a fade reverse midway without a jump.
    fadeTask = EasingManager::For(*this)
                   .DoFloat(Alpha(), to, kFadeDuration,
                            [self](float a) {
                                if (HealthbarBehavior* b = self.Get()) b->SetAlpha(a);
                            })
                   .SetEasing(EasingType::SineOut);
}

void HealthbarBehavior::Show() {
    Redraw();
    isShown = true;
    Fade(1);
}

void HealthbarBehavior::Hide() {
    isShown = false;
    Fade(0);
}

void HealthbarBehavior::ForceHide() {
    isShown = false;
    // A fade still running would overwrite the zero opacity on its next step.
    EasingExtensions::StopIfExists(fadeTask);
    SetAlpha(0);
}

}  // namespace nf
