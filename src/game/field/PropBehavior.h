#pragma once
// PropBehavior: a decoration on a ground chunk (a grave, a stump, a crystal) that can dissolve away when a
// boss arena is raised over it.
//
// Props are pooled: a chunk takes them from its field's prop pools and deactivating one gives it back.
// At creation the prop keeps its renderer's shared material and makes a private effects copy. Dissolve()
// puts the effects copy on the sprite and eases "_Disolve" 0 -> 1 over duration + 0.02 s along the
// dissolve curve (scaled time); at the end "_Overlay" is transparent black, "_Disolve" 0, the prop is
// deactivated (back in its pool) and the shared material restored. Deactivating a prop from outside
// while it dissolves ends the dissolve there (material restored), so a prop taken from the pool again is
// never switched off by an old dissolve.
#include <memory>

#include "game/services/EasingCoroutine.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/WeakRef.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

// The dissolve of a prop: duration (s), tint and curve (progress 0..1 -> amount).
struct PropDissolveSettings {
    float duration = 0.5f;
    engine::Color dissolveColor{0, 0, 0, 1};
    std::shared_ptr<const engine::AnimationCurve> dissolveCurve;  // none = linear

    float Duration() const { return duration; }
    const engine::Color& DissolveColor() const { return dissolveColor; }
    const engine::AnimationCurve* DissolveCurve() const { return dissolveCurve.get(); }
};

class PropBehavior : public engine::Component {
public:
    // Authoring (the prop template's builder sets these before the copy is activated).
    void SetSpriteRenderer(engine::SpriteRenderer* r) { spriteRenderer = r; }
    void SetDissolveSettings(std::shared_ptr<const PropDissolveSettings> s) { dissolveSettings = std::move(s); }

    engine::SpriteRenderer* GetSpriteRenderer() const { return spriteRenderer.Get(); }
    const PropDissolveSettings* DissolveSettings() const { return dissolveSettings.get(); }

    void Dissolve();
    bool IsDissolving() const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void EndDissolve(bool deactivate);
    engine::WeakRef<engine::SpriteRenderer> spriteRenderer;
    std::shared_ptr<const PropDissolveSettings> dissolveSettings;
    std::shared_ptr<engine::Material> sharedMaterial;
    std::shared_ptr<engine::Material> effectsMaterial;
    IEasingCoroutine dissolveCoroutine;
    bool dissolving = false;
};

}  // namespace nf
