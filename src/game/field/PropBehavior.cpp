/*
 * Runs a prop's dissolve around a single flag. Dissolve swaps in the private material and starts
 * an easing; EndDissolve, reached from the easing's finish or from OnDisable, stops the easing and
 * undoes the swap. Awake has to find a renderer first, because both materials come from it and
 * Dissolve does nothing without them.
 */
#include "game/field/PropBehavior.h"

#include "game/services/EasingManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

using engine::MaterialProperties;

void PropBehavior::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) {
        sharedMaterial = r->GetSharedMaterial();
        // The dissolve value is written to this clone, so other sprites drawn with the shared
        // material keep their look.
        effectsMaterial = sharedMaterial->Clone();
    }
}

bool PropBehavior::IsDissolving() const { return dissolving; }

void PropBehavior::Dissolve() {
    engine::SpriteRenderer* r = spriteRenderer.Get();
    if (!r || !effectsMaterial || !GetGameObject().ActiveInHierarchy()) return;
    if (dissolving) return;  // already on its way out
    dissolving = true;
    r->SetSharedMaterial(effectsMaterial);
    effectsMaterial->SetFloat(MaterialProperties::DissolveId(), 0.f);
    const float duration = (dissolveSettings ? dissolveSettings->Duration() : 0.5f) + 0.02f;
    // Both callbacks hold the prop weakly, so if it is destroyed in mid-dissolve they do nothing
    // instead of touching a dead object.
    engine::WeakRef<PropBehavior> self(this);
    dissolveCoroutine = EasingManager::For(GetGameObject()).DoFloat(0.f, 1.f, duration, [self](float v) {
        if (PropBehavior* p = self.Get()) p->effectsMaterial->SetFloat(MaterialProperties::DissolveId(), v);
    });
    if (dissolveSettings && dissolveSettings->dissolveCurve) dissolveCoroutine.SetEasingCurve(dissolveSettings->dissolveCurve);
    dissolveCoroutine.SetOnFinish([self] {
        if (PropBehavior* p = self.Get()) p->EndDissolve(true);
    });
}

void PropBehavior::EndDissolve(bool deactivate) {
    // Makes an ordinary deactivation, with no dissolve running, leave the materials alone.
    if (!dissolving) return;
    dissolving = false;
    dissolveCoroutine.Stop();
    dissolveCoroutine = {};
    if (effectsMaterial) {
        effectsMaterial->SetColor(MaterialProperties::OverlayId(), engine::Color(0, 0, 0, 0));
        effectsMaterial->SetFloat(MaterialProperties::DissolveId(), 0.f);
    }
    if (deactivate) GetGameObject().SetActive(false);  // OnDisable finds the dissolve already over
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetSharedMaterial(sharedMaterial);
}

void PropBehavior::OnDisable() { EndDissolve(false); }

}  // namespace nf
