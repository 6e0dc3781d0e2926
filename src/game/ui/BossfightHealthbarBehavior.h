#pragma once
// BossfightHealthbarBehavior: the boss's health bar on the shell's game panel.
//
// Init(name, nameCh) shows the boss's name in the game's language and fills the bar; Show() activates
// the bar and fades its group 0 -> 1 over 0.3 s; Hide() fades it to 0 over 0.3 s and then deactivates it
// (either stops a fade still running). Fades run on game time. SetBoss(boss) follows that enemy:
// onHealthChanged(hp, maxHP) sets the fill to hp / maxHP, and its death unsubscribes both handlers. The
// boss is held through a checked reference, so a boss destroyed without dying is simply forgotten.
// SetProgress cuts the fill from the right through the mask (right inset = (1 - p) x mask width), p
// clamped to 0..1 - an overkill hit would otherwise give a negative inset.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"
#include "platform/tween/Tween.h"

namespace engine {
class CanvasGroup;
class RectMask;
class UIText;
}  // namespace engine

namespace nf {

class EnemyBehavior;

class BossfightHealthbarBehavior : public engine::Component {
public:
    static constexpr float kFadeDuration = 0.3f;

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::RectMask* rectMask = nullptr;
    engine::UIText* bossNameText = nullptr;

    EnemyBehavior* Boss() const;

    void Init(std::string_view displayName, std::string_view displayNameCh);
    // A boss record with DisplayName() and DisplayNameCh().
    template <class Data>
    void Init(const Data& data) {
        Init(data.DisplayName(), data.DisplayNameCh());
    }
    void Show();
    void Hide();
    void SetBoss(EnemyBehavior* enemy);
    void SetProgress(float progress);
    float Progress() const { return progress; }

    void OnBossHealthChanged(float hp, float maxHP);
    void OnBossDied(EnemyBehavior& enemy);

protected:
    void OnDestroy() override;

private:
    void Unfollow();
    engine::WeakRef<EnemyBehavior> boss;
    engine::tween::Tween fade;
    float progress = 1;
};

}  // namespace nf
