#pragma once
// ParticleSystem: CPU particles - burst and rate emission, lifetime, speed, size and colour over life,
// gravity - drawn as sprites (a soft dot unless another sprite is set).
//
// Play starts emitting (a no-op while playing); Stop stops emitting and, by default, clears what is alive
// (StopEmitting keeps the living particles until they die); Clear removes the living ones only. IsPlaying
// is true from Play until Stop, and for a non-looping system until its duration has passed and its last
// particle has died. Time is game time (stops at time scale 0) unless UseUnscaledTime is set (UI effects).
// Deactivating the object stops and clears; with playOnAwake the system plays again on activation, so a
// pooled effect starts fresh. Particles use their own seeded random stream, never the gameplay one, so a
// visual effect cannot change a seeded run.
// Simulation space: World (particles stay where they were emitted) or Local (they move with the object).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Drawable.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace engine {

struct ParticleBurst {
    float time = 0.f;  // seconds into the cycle
    int count = 10;
};

enum class ParticleShape { Point, Circle, Cone };
enum class ParticleSpace { World, Local };
enum class ParticleStopBehavior { StopEmittingAndClear, StopEmitting };

struct ParticleSettings {
    float duration = 1.f;            // seconds per cycle
    bool looping = true;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    ParticleSpace space = ParticleSpace::World;
    int maxParticles = 500;
    glm::vec2 lifetime{1.f, 1.f};    // seconds, uniform in [x, y]
    glm::vec2 speed{1.f, 2.f};       // units per second
    glm::vec2 size{0.1f, 0.2f};      // units
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);  // colour at the end of a particle's life (lerped from startColor)
    float endSizeFactor = 1.f;       // size at the end of life = start size x this
    glm::vec2 gravity{0.f, 0.f};     // units per second squared
    float rateOverTime = 10.f;       // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Circle;
    float radius = 0.f;              // circle and cone: emission radius
    float coneAngle = 25.f;          // cone: half angle around the object's up, degrees
};

struct Particle {
    glm::vec2 position;
    glm::vec2 velocity;
    float age;
    float lifetime;
    float size;
};

// The simulation without a scene object (tests and tools drive it directly).
class ParticleSimulation {
public:
    explicit ParticleSimulation(uint32_t seed = 1);
    ParticleSettings settings;

    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmittingAndClear);
    void Clear() { particles.clear(); }
    // Room for settings.maxParticles up front: an effect made ahead (a pool's copy) allocates nothing
    // when it first plays.
    void Reserve() { particles.reserve(static_cast<size_t>(std::max(0, settings.maxParticles))); }
    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return emitting; }
    void Emit(int count, glm::vec2 origin, float rotationDeg);
    // Advances by dt: ages and moves particles, emits at `origin` (world or local per settings.space).
    void Update(float dt, glm::vec2 origin, float rotationDeg);
    const std::vector<Particle>& Particles() const { return particles; }
    int AliveCount() const { return static_cast<int>(particles.size()); }
    float CycleTime() const { return cycleTime; }

private:
    float Next();  // 0..1
    float Range(glm::vec2 r) { return r.x + (r.y - r.x) * Next(); }
    std::vector<Particle> particles;
    bool playing = false, emitting = false;
    float cycleTime = 0.f;
    int emittedInCycle = 0;  // by rate, this cycle (counted from the cycle's time, so no drift)
    size_t nextBurst = 0;
    uint32_t state;
};

class ParticleSystem : public Drawable {
public:
    ParticleSystem();
    ParticleSettings& Settings() { return sim.settings; }
    const ParticleSettings& Settings() const { return sim.settings; }

    void Play() { sim.Play(); }
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmittingAndClear) { sim.Stop(behavior); }
    void Clear() { sim.Clear(); }
    void ReserveParticles() { sim.Reserve(); }
    bool IsPlaying() const { return sim.IsPlaying(); }
    bool IsEmitting() const { return sim.IsEmitting(); }
    void Emit(int count);
    int ParticleCount() const { return sim.AliveCount(); }
    const ParticleSimulation& Simulation() const { return sim; }

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<const Sprite> s);
    BlendMode GetBlend() const { return blend; }
    void SetBlend(BlendMode b) { blend = b; }

    void Simulate(float deltaTime, float unscaledDeltaTime) override;
    void Collect(FrameContext& frame) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 Origin() const;
    ParticleSimulation sim;
    std::shared_ptr<const Sprite> sprite;
    BlendMode blend = BlendMode::Alpha;
};

}  // namespace engine
