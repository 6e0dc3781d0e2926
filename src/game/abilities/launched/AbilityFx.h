#pragma once
// What the launched, striking and mine abilities share besides their routines:
//   - FlipbookEffect: a sprite that plays its frames once over `duration` (scaled game time), fading
//     out over the last `fadeShare` of it, then hides its renderer's object. An explosion, a lightning
//     bolt. Play() restarts it; Stop() hides it at once. It plays as long as its object is active. With
//     a `lifetime` above 0 its own object is deactivated (back in its pool) that long after Play().
//   - DealAreaDamage: every living enemy within radius of a point (asked of the stage) takes
//     multiplier x the player's damage once, counted for the ability `source` in the damage tally.
//     The list is taken before the first hit, and each enemy is in it once, so a blast never hits an
//     enemy twice; one that the blast kills is skipped by any later query (they skip dead enemies).
//   - PlayAbilitySound: a one-shot through BKMusic, at most one of the same path per 0.06 s of real
//     time (a series of explosions in one frame is heard once, not as a wall of copies).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace nf {

class EnemyBehavior;
class IAbilityStage;

class FlipbookEffect : public engine::Component {
public:
    // ---- authored
    engine::SpriteRenderer* renderer = nullptr;
    std::vector<std::shared_ptr<const engine::Sprite>> frames;
    float duration = 0.5f;
    float fadeShare = 0.4f;
    float opacity = 1;
    float lifetime = 0;  // seconds after Play() until the effect's own object goes; 0: it stays

    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }

protected:
    void Update() override;

private:
    float elapsed = 0;
    bool playing = false;
    bool living = false;
};

// Returns how many enemies were hit. `scratch` is the caller's buffer (kept between blasts).
int DealAreaDamage(IAbilityStage* stage, glm::vec2 position, float radius, float multiplier, int32_t source,
                   std::vector<EnemyBehavior*>& scratch);

void PlayAbilitySound(std::string_view path);

// The z angle turning the up axis (0, 1) onto dir (0 for a zero direction).
float UpToDirectionAngle(glm::vec2 dir);
// The up axis turned counter-clockwise by `degrees`.
glm::vec2 UpRotated(float degrees);
// A random point of the unit disc made a direction; a near-zero one gives (0, 0).
glm::vec2 RandomPlanarDirection();

}  // namespace nf
