/*
 * Starts easing tasks whose callbacks write a render property step by step. The material overloads
 * that take a name resolve it to an id once and forward to the id overloads, which build the task.
 * Each callback tests a weak or checked reference before it writes, because a task may outlive its
 * target. With no delay the first step runs inside the creating call, so the property can change
 * before the handle is returned.
 */
#include "game/services/RenderEasingExtensions.h"

#include "platform/core/GameObject.h"
#include "platform/core/WeakRef.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace nf::EasingExtensions {

using engine::Color;
using engine::Material;
using engine::MaterialProperties;

IEasingCoroutine DoColor(const std::shared_ptr<Material>& material, std::string_view property, Color color,
                         float duration, float delay, TaskOwner owner) {
    return DoColor(material, MaterialProperties::PropertyToID(property), color, duration, delay, owner);
}

IEasingCoroutine DoColor(const std::shared_ptr<Material>& material, int id, Color color, float duration, float delay,
                         TaskOwner owner) {
    std::weak_ptr<Material> target = material;
    // For a null material the start equals the target; the task still runs its time, but lock()
    // fails on each step and nothing is written.
    const Color start = material ? material->GetColor(id) : color;
    return EasingManager::For(owner).DoValue<Color>(start, color, duration,
                                                    [target, id](Color c) {
                                                        if (auto m = target.lock()) m->SetColor(id, c);
                                                    },
                                                    delay);
}

IEasingCoroutine DoFloat(const std::shared_ptr<Material>& material, std::string_view property, float value,
                         float duration, float delay, TaskOwner owner) {
    return DoFloat(material, MaterialProperties::PropertyToID(property), value, duration, delay, owner);
}

IEasingCoroutine DoFloat(const std::shared_ptr<Material>& material, int id, float value, float duration, float delay,
                         TaskOwner owner) {
    std::weak_ptr<Material> target = material;
    // Read now, not when the delay ends: if the value is 0.2 here and something sets it to 0.5
    // during the delay, the ease still starts from 0.2.
    const float start = material ? material->GetFloat(id) : value;
    return EasingManager::For(owner).DoFloat(start, value, duration,
                                             [target, id](float v) {
                                                 if (auto m = target.lock()) m->SetFloat(id, v);
                                             },
                                             delay);
}

IEasingCoroutine DoColor(engine::MaterialPropertyBlock& block, std::string_view property, Color color, float duration,
                         float delay, const engine::Component& holder) {
    const int id = MaterialProperties::PropertyToID(property);
    engine::WeakRef<engine::Component> alive(const_cast<engine::Component*>(&holder));
    // A plain pointer that the callback cannot check by itself: the block must live at least as
    // long as the holder, since only the holder is tested.
    engine::MaterialPropertyBlock* target = &block;
    return EasingManager::For(holder).DoValue<Color>(block.GetColor(id), color, duration,
                                                     [alive, target, id](Color c) {
                                                         if (alive.Get()) target->SetColor(id, c);
                                                     },
                                                     delay);
}

IEasingCoroutine DoAlpha(engine::SpriteRenderer& renderer, float targetAlpha, float duration, float delay) {
    engine::WeakRef<engine::SpriteRenderer> target(&renderer);
    // For a linear ease from alpha 1 to 0 over 0.5 s, the step at 0.25 s has progress 0.25 / 0.5 =
    // 0.5 and writes alpha 0.5.
    return EasingManager::For(renderer).DoFloat(renderer.GetColor().a, targetAlpha, duration,
                                                [target](float a) {
                                                    if (auto* r = target.Get()) r->SetColor(r->GetColor().WithAlpha(a));
                                                },
                                                delay);
}

}  // namespace nf::EasingExtensions
