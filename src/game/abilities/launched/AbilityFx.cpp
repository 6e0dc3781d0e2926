/*
 * Plays a one-shot sprite animation, deals blast damage, limits repeated sounds and converts
 * between angles and directions in the plane. Play() resets one clock that Update() advances
 * towards two separate ends: duration, which hides the renderer's object, and lifetime, which
 * switches off the effect's own object. The free functions keep no state of their own except the
 * sound limiter, which remembers when each path last played.
 */
#include "game/abilities/launched/AbilityFx.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/abilities/IAbilityStage.h"
#include "game/abilities/PlayerStats.h"
#include "game/enemy/DamageTally.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/services/BKMusic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

void FlipbookEffect::Play() {
    elapsed = 0;
    playing = true;
    living = lifetime > 0;
    if (!renderer) return;
    renderer->GetGameObject().SetActive(true);
    if (!frames.empty()) renderer->SetSprite(frames.front());
    engine::Color c = renderer->GetColor();
    c.a = opacity;
    renderer->SetColor(c);
}

// Leaves living alone, so the lifetime countdown goes on after the animation has ended.
void FlipbookEffect::Stop() {
    playing = false;
    if (renderer) renderer->GetGameObject().SetActive(false);
}

void FlipbookEffect::Update() {
    if (!playing && !living) return;
    elapsed += engine::Time::DeltaTime();
    if (living && elapsed >= lifetime) {
        living = false;
        Stop();
        GetGameObject().SetActive(false);
        return;
    }
    if (!playing) return;
    if (!(duration > 0) || elapsed >= duration) {
        Stop();
        return;
    }
    if (!renderer) return;
    const float t = elapsed / duration;
    if (!frames.empty()) {
        const size_t n = frames.size();
        // With 8 frames, t = 0.5 shows frame 4; the min keeps a product rounded up to n inside the
        // list.
        const size_t i = std::min(n - 1, static_cast<size_t>(t * static_cast<float>(n)));
        renderer->SetSprite(frames[i]);
    }
    const float fadeStart = 1 - std::clamp(fadeShare, 0.0f, 1.0f);
    engine::Color c = renderer->GetColor();
    // With fadeShare 0.4 the fade starts at t = 0.6, and t = 0.8 gives half the opacity. A share
    // of 0 never divides by zero, because t stays below 1 here.
    c.a = t <= fadeStart ? opacity : opacity * std::max(0.0f, (1 - t) / (1 - fadeStart));
    renderer->SetColor(c);
}

int DealAreaDamage(IAbilityStage* stage, glm::vec2 position, float radius, float multiplier, int32_t source,
                   std::vector<EnemyBehavior*>& scratch) {
    if (!stage) return 0;
    stage->GetEnemiesInRadius(position, radius, scratch);
    const float damage = multiplier * PlayerStats::Damage();
    const DamageTally::Attribution by(source);
    int hit = 0;
    for (EnemyBehavior* enemy : scratch) {
        if (!enemy->IsAlive()) continue;
        enemy->TakeDamage(damage);
        ++hit;
    }
    // Drops the enemy pointers but keeps the buffer's capacity for the next blast.
    scratch.clear();
    return hit;
}

void PlayAbilitySound(std::string_view path) {
    struct Last {
        std::string path;
        float time;
    };
    static std::vector<Last> last;
    const float now = engine::Time::RealtimeSinceStartup();
    for (Last& l : last)
        if (l.path == path) {
            // Only a sound let through moves the stored time, so steady calls cannot silence a
            // path for good. A clock reading earlier than the stored time also lets the sound
            // through.
            if (now - l.time < 0.06f && now >= l.time) return;
            l.time = now;
            if (BKMusic* music = BKMusic::Instance()) music->PlaySound(path);
            return;
        }
    last.push_back({std::string(path), now});
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(path);
}

float UpToDirectionAngle(glm::vec2 dir) {
    if (dir.x == 0 && dir.y == 0) return 0;
    // atan2 measures from +x, hence the 90 degrees: (1, 0) gives -90 and (0, 1) gives 0.
    return glm::degrees(std::atan2(dir.y, dir.x)) - 90.0f;
}

glm::vec2 UpRotated(float degrees) {
    const float r = glm::radians(degrees);
    return {-std::sin(r), std::cos(r)};
}

glm::vec2 RandomPlanarDirection() {
    glm::vec2 p;
    // Redrawing points outside the disc keeps the square's corners from favouring diagonal
    // directions.
    do {
        p = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f)};
    } while (glm::dot(p, p) > 1);
    const float length = glm::length(p);
    return length > 1e-5f ? p / length : glm::vec2(0, 0);
}

}  // namespace nf
