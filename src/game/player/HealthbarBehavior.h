#pragma once
// HealthbarBehavior: the small world-space bar over the player; it holds the player's HP and max HP.
//
// Drawing: f = HP / MaxHP; the mask (here: the fill's own transform, anchored on its left edge by the
// shift) is moved (1 - f) x maskMaxPosition to the left and its x scale set to f x maskMaxScale.
// Showing and hiding fade the opacity of the fill, the background and the frame over 0.3 s (sine-out);
// with autoHideWhenMax the bar hides when HP tops out, with autoShowOnChaned it shows when damage is
// taken while hidden. Subtract that reaches 0 hides without redrawing, so the fill fades as last drawn.
// HP never exceeds MaxHP and never goes below 0.
#include "game/services/EasingCoroutine.h"
#include "platform/core/Component.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace nf {

class HealthbarBehavior : public engine::Component {
public:
    static constexpr float kFadeDuration = 0.3f;

    // ---- authored
    engine::SpriteRenderer* fillImage = nullptr;
    engine::SpriteRenderer* backgroundImage = nullptr;
    engine::SpriteRenderer* frameImage = nullptr;  // optional outline drawn over the fill
    engine::Transform* maskTransform = nullptr;
    float maskMaxPosition = 0.4f;
    float maskMaxScale = 1;

    void Init(float maxHP);
    void SetAutoShowOnChanged(bool v) { autoShowOnChaned = v; }
    void SetAutoHideWhenMax(bool v);
    void AddHP(float value);
    void AddPercentage(float percent) { AddHP(maxHP * percent / 100.0f); }
    void Subtract(float value);
    void ResetHP(float duration);
    void ChangeMaxHP(float newMaxHP, bool scaleHP);
    void Redraw();
    void Show();
    void Hide();
    void ForceHide();

    float MaxHP() const { return maxHP; }
    float HP() const { return hp; }
    bool IsZero() const { return hp <= 0; }
    bool IsMax() const { return maxHP <= hp; }
    bool IsShown() const { return isShown; }
    float Alpha() const;  // the fill's opacity

private:
    void SetAlpha(float alpha);
    void Fade(float to);

    float maxHP = 1;
    float hp = 1;
    bool autoShowOnChaned = false;
    bool autoHideWhenMax = false;
    IEasingCoroutine fadeTask;
    IEasingCoroutine resetTask;
    bool isShown = true;
};

}  // namespace nf
