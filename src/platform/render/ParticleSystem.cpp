/*
 * Simulates particles on the CPU and draws each as one quad. ParticleSimulation holds the live
 * particles and the emission cycle, while ParticleSystem ties it to a transform, the frame's times
 * and the draw list. In a frame, Simulate ages and moves the living and then emits new ones, and
 * Collect turns the result into quads. In local space particles are simulated around zero and the
 * transform is applied only when drawing; in world space the transform is used at emission, so
 * particles already out don't follow it.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Atlas.h"
#include "platform/render/SpriteGeometry.h"

namespace engine {

namespace {
uint32_t nextSeed = 0x2545F491u;
constexpr float kDegToRad = 3.14159265f / 180.f;
}  // namespace

// [SECTION] simulation

ParticleSimulation::ParticleSimulation(uint32_t seed) : state(seed ? seed : 1) {}

// Gives 0 to 1, both ends included, from the low 24 bits, which a float holds exactly. The state
// must never be 0, or every later number would be 0 too; the constructor swaps a zero seed for 1.
float ParticleSimulation::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (state & 0xFFFFFF) / float(0xFFFFFF);
}

void ParticleSimulation::Play() {
    // A system that is still emitting is left alone. One that has finished emitting starts a new
    // cycle, even while its old particles are still alive.
    if (playing && emitting) return;
    playing = true;
    emitting = true;
    cycleTime = 0.f;
    emittedInCycle = 0;
    nextBurst = 0;
}

// Without the clearing behaviour the live particles stay and Update goes on ageing them, since it
// doesn't look at playing for that.
void ParticleSimulation::Stop(ParticleStopBehavior behavior) {
    playing = false;
    emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles.clear();
}

void ParticleSimulation::Emit(int count, glm::vec2 origin, float rotationDeg) {
    const ParticleSettings& s = settings;
    // At maxParticles the rest of the request is dropped, not put off.
    for (int i = 0; i < count && static_cast<int>(particles.size()) < s.maxParticles; ++i) {
        Particle p;
        float dirAngle;  // radians from +x
        glm::vec2 offset(0.f);
        if (s.shape == ParticleShape::Cone) {
            // Unrotated, the cone points along +y, and coneAngle is the half angle: 30 gives
            // directions from 60 to 120 degrees.
            dirAngle = (90.f + rotationDeg + (Next() * 2.f - 1.f) * s.coneAngle) * kDegToRad;
            offset = glm::vec2(std::cos(dirAngle), std::sin(dirAngle)) * (s.radius * Next());
        } else {
            dirAngle = Next() * 6.2831853f;
            // The square root spreads particles evenly over the disc: a draw of 0.25 lands at half
            // the radius, which encloses a quarter of the area.
            if (s.shape == ParticleShape::Circle)
                offset = glm::vec2(std::cos(dirAngle), std::sin(dirAngle)) * (s.radius * std::sqrt(Next()));
        }
        p.position = origin + offset;
        p.velocity = glm::vec2(std::cos(dirAngle), std::sin(dirAngle)) * Range(s.speed);
        p.age = 0.f;
        // Kept above zero because Collect divides the age by it.
        p.lifetime = std::max(1e-3f, Range(s.lifetime));
        p.size = Range(s.size);
        particles.push_back(p);
    }
}

void ParticleSimulation::Update(float dt, glm::vec2 origin, float rotationDeg) {
    const ParticleSettings& s = settings;
    if (dt > 0.f) {
        // Age and move; the dead are removed by swapping with the last (order does not matter to drawing
        // enough to pay for a stable erase).
        for (size_t i = 0; i < particles.size();) {
            Particle& p = particles[i];
            p.age += dt;
            if (p.age >= p.lifetime) {
                p = particles.back();
                particles.pop_back();
                // Index i stays put, so the particle just swapped in is aged this frame too.
                continue;
            }
            p.velocity += s.gravity * dt;
            p.position += p.velocity * dt;
            ++i;
        }
    }
    if (emitting && dt > 0.f) {
        float remaining = dt;
        int guard = 0;
        // A long frame may span several cycles; the guard ends the loop after 64, and time still
        // left is dropped.
        while (remaining > 0.f && emitting && guard++ < 64) {
            // Steps stop at the end of the cycle: with duration 1, cycleTime 0.9 and dt 0.3, the
            // first step is 0.1 and a looping system spends the other 0.2 in the next cycle.
            const float step = std::min(remaining, std::max(s.duration - cycleTime, 0.f));
            float end = cycleTime + step;
            // A cycle ends when its time is (within rounding) used up: ten steps of 0.1 s make one second.
            const bool cycleDone = end >= s.duration - 1e-5f;
            if (cycleDone) end = s.duration;
            // Bursts must be listed by rising time, as one that isn't due yet holds back all after
            // it.
            while (nextBurst < s.bursts.size() && s.bursts[nextBurst].time <= end) {
                Emit(s.bursts[nextBurst].count, origin, rotationDeg);
                ++nextBurst;
            }
            // Counts from the start of the cycle, so fractions carry over between frames: at rate
            // 10, end 0.25 makes 2 due and end 0.31 makes 3, so one more is emitted. The small
            // addition keeps rounding from delaying a particle.
            const int due = static_cast<int>(std::floor(s.rateOverTime * end + 1e-4f));
            if (due > emittedInCycle) {
                Emit(due - emittedInCycle, origin, rotationDeg);
                emittedInCycle = due;
            }
            cycleTime = end;
            remaining -= step;
            if (cycleDone) {
                if (!s.looping) {
                    emitting = false;
                    break;
                }
                cycleTime = 0.f;
                nextBurst = 0;
                emittedInCycle = 0;
                // A cycle of no length uses up no time, so it runs once per update instead of
                // spinning until the guard.
                if (s.duration <= 0.f) break;
            }
        }
    }
    // A system that doesn't loop counts as playing until its last particle has died.
    if (playing && !emitting && !s.looping && particles.empty()) playing = false;
}

// [SECTION] component

ParticleSystem::ParticleSystem() : Drawable(/*simulated=*/true), sim(nextSeed = nextSeed * 1664525u + 1013904223u) {
    // Particles draw in the field: the world page's dot batches with the sprites they fly among.
    sprite = Atlas::WorldSoftDot();
}

void ParticleSystem::SetSprite(std::shared_ptr<const Sprite> s) {
    sprite = s ? std::move(s) : Atlas::WorldSoftDot();
}

glm::vec2 ParticleSystem::Origin() const {
    if (sim.settings.space == ParticleSpace::Local) return {0.f, 0.f};
    const glm::vec3 p = GetTransform().GetPosition();
    return {p.x, p.y};
}

void ParticleSystem::Awake() {}

void ParticleSystem::OnEnable() {
    Drawable::OnEnable();
    // Runs on every enable, not just the first; OnDisable has stopped and cleared the simulation,
    // so play begins with a fresh cycle and no particles.
    if (sim.settings.playOnAwake) sim.Play();
}

void ParticleSystem::OnDisable() {
    sim.Stop(ParticleStopBehavior::StopEmittingAndClear);
    Drawable::OnDisable();
}

void ParticleSystem::Emit(int count) {
    // Local particles get no rotation here because Collect applies the whole transform, which
    // would otherwise turn them twice.
    const float rot = sim.settings.space == ParticleSpace::Local ? 0.f : GetTransform().GetRotation();
    sim.Emit(count, Origin(), rot);
}

void ParticleSystem::Simulate(float deltaTime, float unscaledDeltaTime) {
    const float rot = sim.settings.space == ParticleSpace::Local ? 0.f : GetTransform().GetRotation();
    sim.Update(sim.settings.useUnscaledTime ? unscaledDeltaTime : deltaTime, Origin(), rot);
}

void ParticleSystem::Collect(FrameContext& frame) {
    if (sim.Particles().empty() || !sprite || !sprite->texture) return;
    const ParticleSettings& s = sim.settings;
    const glm::mat4 m = GetTransform().LocalToWorld();
    const bool local = s.space == ParticleSpace::Local;
    const Affine2 place = local ? Affine2::FromMatrix(m) : Affine2{};
    // The whole system sorts as one item at its transform's y, wherever its particles have gone.
    frame.world.BeginItem(KeyAt(m[3].y), sprite->texture->Resolve(frame.backend), blend);
    const float tw = float(sprite->texture->Width()), th = float(sprite->texture->Height());
    const glm::vec4 uv(sprite->rect.x / tw, sprite->rect.y / th, (sprite->rect.x + sprite->rect.z) / tw,
                       (sprite->rect.y + sprite->rect.w) / th);
    for (const Particle& p : sim.Particles()) {
        const float t = p.age / p.lifetime;
        // Size runs linearly to endSizeFactor over the lifetime: size 2 with factor 0.5 at half
        // life gives a half width of 0.75.
        const float half = 0.5f * p.size * (1.f + (s.endSizeFactor - 1.f) * t);
        const Color c = Color::LerpUnclamped(s.startColor, s.endColor, t);
        glm::vec2 corners[4] = {p.position + glm::vec2(-half, -half), p.position + glm::vec2(half, -half),
                                p.position + glm::vec2(half, half), p.position + glm::vec2(-half, half)};
        if (local)
            for (glm::vec2& q : corners) q = place.Apply(q);
        EmitQuad(frame.world, corners, uv, PackRgba8(c.r, c.g, c.b, c.a));
    }
}

}  // namespace engine
