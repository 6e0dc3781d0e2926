/*
 * Shows one enemy's health as a masked bar that follows the enemy's own events. SetBoss connects
 * the events, health changes flow through SetProgress into the mask, and death or a new boss
 * disconnects them. Following and visibility are separate: SetBoss does not show the bar, and Show
 * and Hide do not touch the boss.
 */
#include "game/ui/BossfightHealthbarBehavior.h"

#include <string>

#include "game/enemy/EnemyBehavior.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/ExperienceUI.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"

namespace nf {

namespace tw = engine::tween;

EnemyBehavior* BossfightHealthbarBehavior::Boss() const { return boss.Get(); }

void BossfightHealthbarBehavior::Init(std::string_view displayName, std::string_view displayNameCh) {
    if (bossNameText) bossNameText->SetText(std::string(LanguageManager::IsChinese() ? displayNameCh : displayName));
    SetProgress(1);
}

void BossfightHealthbarBehavior::Show() {
    GetGameObject().SetActive(true);
    fade.Kill();
    if (!canvasGroup) return;
    // Restarts from transparent even when a fade-out was still partly visible.
    canvasGroup->SetAlpha(0);
    fade = tw::DoFade(*canvasGroup, 1, kFadeDuration);
}

void BossfightHealthbarBehavior::Hide() {
    fade.Kill();
    if (!canvasGroup) {
        GetGameObject().SetActive(false);
        return;
    }
    engine::WeakRef<engine::GameObject> self(&GetGameObject());
    fade = tw::DoFade(*canvasGroup, 0, kFadeDuration).OnComplete([self] {
        if (engine::GameObject* go = self.Get()) go->SetActive(false);
    });
}

void BossfightHealthbarBehavior::SetBoss(EnemyBehavior* enemy) {
    // Dropping the old boss first keeps its events off this bar, and makes it harmless to pass the
    // same enemy twice. Null just stops following.
    Unfollow();
    boss = enemy;
    if (!enemy) return;
    enemy->onEnemyDied.Subscribe(this, &BossfightHealthbarBehavior::OnBossDied);
    enemy->onHealthChanged.Subscribe(this, &BossfightHealthbarBehavior::OnBossHealthChanged);
}

void BossfightHealthbarBehavior::SetProgress(float p) {
    progress = ExperienceUI::ClampProgress(p);
    if (!rectMask) return;
    glm::vec4 pad = rectMask->GetPadding();
    // Changes the right padding alone and keeps the other three. At progress 0.75 and width 400
    // the inset is 100.
    pad.z = ExperienceUI::RightInset(progress, engine::RectTransform::Of(rectMask->GetGameObject()).GetWidth());
    rectMask->SetPadding(pad);
}

void BossfightHealthbarBehavior::OnBossHealthChanged(float hp, float maxHP) {
    // A maximum of 0 or less gives an empty bar and avoids the division.
    SetProgress(maxHP > 0 ? hp / maxHP : 0);
}

// The bar stays on screen after the death; hiding it is left to the caller.
void BossfightHealthbarBehavior::OnBossDied(EnemyBehavior&) { Unfollow(); }

void BossfightHealthbarBehavior::Unfollow() {
    if (EnemyBehavior* b = boss.Get()) {
        b->onEnemyDied.Unsubscribe(this, &BossfightHealthbarBehavior::OnBossDied);
        b->onHealthChanged.Unsubscribe(this, &BossfightHealthbarBehavior::OnBossHealthChanged);
    }
    // After the reset a repeated call finds no boss and does nothing.
    boss.Reset();
}

void BossfightHealthbarBehavior::OnDestroy() {
    Unfollow();
    fade.Kill();
}

}  // namespace nf
