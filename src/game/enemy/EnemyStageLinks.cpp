/*
 * Holds two replaceable callbacks in function-local statics and routes the enemies' calls through
 * them, falling back to multipliers of 1 or to no text when one is empty. Installing a callback
 * replaces the previous one.
 */
#include "game/enemy/EnemyStageLinks.h"

#include <utility>

namespace nf {

namespace {
std::function<EnemyStageLinks::Multipliers()>& MultipliersProvider() {
    static std::function<EnemyStageLinks::Multipliers()> f;
    return f;
}
std::function<void(glm::vec3, int)>& DamageTextSink() {
    static std::function<void(glm::vec3, int)> f;
    return f;
}
}  // namespace

EnemyStageLinks::Multipliers EnemyStageLinks::StageMultipliers() {
    auto& f = MultipliersProvider();
    return f ? f() : Multipliers{};
}

void EnemyStageLinks::SpawnDamageText(glm::vec3 position, int value) {
    if (auto& f = DamageTextSink()) f(position, value);
}

void EnemyStageLinks::SetMultipliersProvider(std::function<Multipliers()> provider) {
    MultipliersProvider() = std::move(provider);
}

void EnemyStageLinks::SetDamageTextSink(std::function<void(glm::vec3, int)> sink) { DamageTextSink() = std::move(sink); }

// Also destroys whatever the callbacks captured, so later calls cannot reach into a stage that is
// gone.
void EnemyStageLinks::Reset() {
    MultipliersProvider() = nullptr;
    DamageTextSink() = nullptr;
}

}  // namespace nf
