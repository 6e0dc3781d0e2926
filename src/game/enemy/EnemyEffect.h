#pragma once
// Effect: a multiplicative modifier (speed or damage) that abilities attach to enemies.
//
// Effects are shared objects (std::shared_ptr): the ability keeps its effect and hands the same object to
// every enemy it touches, so SetModifier changes what every holder sees at once. An enemy holds an effect
// until it is removed or the enemy dies; attaching the same object twice keeps one entry.
#include <cstdint>
#include <memory>

namespace nf {

enum class EffectType : int32_t { Speed = 0, Damage = 1 };
inline constexpr int kEffectTypeCount = 2;

class Effect {
public:
    Effect(EffectType type, float modifier) : type(type), modifier(modifier), useOnEnemies(true) {}

    EffectType GetEffectType() const { return type; }
    float Modifier() const { return modifier; }
    bool UseOnEnemies() const { return useOnEnemies; }
    void SetModifier(float m) { modifier = m; }

private:
    EffectType type;
    float modifier;
    bool useOnEnemies;
};

using EffectRef = std::shared_ptr<Effect>;

}  // namespace nf
