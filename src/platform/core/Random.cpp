/*
 * Produces pseudo-random values from one shared four-word xorshift state, g_state. NextUInt
 * advances it, and the float, range and shape functions derive their results from that, so the
 * order and number of calls decide the sequence. Saving the state and restoring it later replays
 * the same draws.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace engine {
namespace {

Random::State g_state = {123456789u, 362436069u, 521288629u, 88675123u};

}  // namespace

void Random::InitState(uint32_t seed) {
    // Seed expansion with the same multiplier family a Mersenne Twister uses for its state.
    g_state.s0 = seed;
    g_state.s1 = g_state.s0 * 1812433253u + 1u;
    g_state.s2 = g_state.s1 * 1812433253u + 1u;
    g_state.s3 = g_state.s2 * 1812433253u + 1u;
    if ((g_state.s0 | g_state.s1 | g_state.s2 | g_state.s3) == 0) g_state.s3 = 1;
}

Random::State Random::GetState() { return g_state; }
void Random::SetState(const State& state) { g_state = state; }

uint32_t Random::NextUInt() {
    uint32_t t = g_state.s0 ^ (g_state.s0 << 11);
    g_state.s0 = g_state.s1;
    g_state.s1 = g_state.s2;
    g_state.s2 = g_state.s3;
    g_state.s3 = g_state.s3 ^ (g_state.s3 >> 19) ^ (t ^ (t >> 8));
    return g_state.s3;
}

float Random::Value() {
    // 24 bits mapped onto 0..2^24-1 inclusive over 2^24-1 steps, so 0 and 1 are both reachable exactly.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widening first keeps b - a from overflowing for extreme bounds. The multiply and shift scale
    // a 32-bit draw to 0..span-1: with a = 0 and b = 10, a draw of 2^31 gives 5.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * span) >> 32));
}

glm::vec2 Random::InsideUnitCircle() {
    // Area grows with the square of the radius, so without the root the points would crowd at the
    // centre.
    const float r = std::sqrt(Value());
    const float angle = Value() * 6.28318530718f;
    return {r * std::cos(angle), r * std::sin(angle)};
}

glm::vec3 Random::OnUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Value() * 6.28318530718f;
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace engine
