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
// never switched off by an old dissolve. The settings (duration, curve) are the DissolveSettings shared
// with the enemies ("Data/Dissolve/prop"); without them the dissolve takes 0.5 s, linear.
#include <memory>

#include "game/services/EnemyDissolveSettings.h"
#include "game/services/EasingCoroutine.h"
#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

class PropBehavior : public engine::Component {
public:
    // Authoring (the prop template's builder sets these before the copy is activated).
    void SetSpriteRenderer(engine::SpriteRenderer* r) { spriteRenderer = r; }
    void SetDissolveSettings(std::shared_ptr<const DissolveSettings> s) { dissolveSettings = std::move(s); }

    engine::SpriteRenderer* GetSpriteRenderer() const { return spriteRenderer.Get(); }
    const nf::DissolveSettings* GetDissolveSettings() const { return dissolveSettings.get(); }

    void Dissolve();
    bool IsDissolving() const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void EndDissolve(bool deactivate);
    engine::WeakRef<engine::SpriteRenderer> spriteRenderer;
    std::shared_ptr<const nf::DissolveSettings> dissolveSettings;
    std::shared_ptr<engine::Material> sharedMaterial;
    std::shared_ptr<engine::Material> effectsMaterial;
    IEasingCoroutine dissolveCoroutine;
    bool dissolving = false;
};

}  // namespace nf
