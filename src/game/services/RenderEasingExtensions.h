#pragma once
// The renderer's overloads of EasingExtensions: material colours and numbers, a property block's colour,
// and a sprite renderer's alpha. Each captures the start value at the call, creates one easing task that
// writes the property every step, and returns its handle (chain SetEasing/SetOnFinish as usual).
//
// Lifetimes: materials are held weakly (a material nobody uses any more is simply not written); a sprite
// renderer, and the component holding a property block, through checked references, so a task that
// outlives them writes nothing. Material tasks belong to the active scene unless an owner is given
// (pass the animated object so the task is cancelled with its scene).
#include <memory>
#include <string_view>

#include "game/services/EasingManager.h"
#include "platform/core/Color.h"

namespace engine {
class Component;
class Material;
class MaterialPropertyBlock;
class SpriteRenderer;
}  // namespace engine

namespace nf::EasingExtensions {

IEasingCoroutine DoColor(const std::shared_ptr<engine::Material>& material, std::string_view property,
                         engine::Color color, float duration, float delay = 0,
                         TaskOwner owner = TaskOwner::ActiveScene());
IEasingCoroutine DoColor(const std::shared_ptr<engine::Material>& material, int propertyId, engine::Color color,
                         float duration, float delay = 0, TaskOwner owner = TaskOwner::ActiveScene());
IEasingCoroutine DoFloat(const std::shared_ptr<engine::Material>& material, std::string_view property, float value,
                         float duration, float delay = 0, TaskOwner owner = TaskOwner::ActiveScene());
IEasingCoroutine DoFloat(const std::shared_ptr<engine::Material>& material, int propertyId, float value,
                         float duration, float delay = 0, TaskOwner owner = TaskOwner::ActiveScene());
// The block's colour for the property (its name converted to an id once); the caller applies the block to
// its renderer. `holder` is the component that owns the block: once it is gone the task writes nothing.
IEasingCoroutine DoColor(engine::MaterialPropertyBlock& block, std::string_view property, engine::Color color,
                         float duration, float delay, const engine::Component& holder);
// The renderer's alpha only; red, green and blue are re-read every step (another task may change them).
IEasingCoroutine DoAlpha(engine::SpriteRenderer& renderer, float targetAlpha, float duration, float delay = 0);

}  // namespace nf::EasingExtensions
