#pragma once
// Random: the one seeded uniform source for all gameplay (xorshift128).
//
// A headless run seeded with --seed is repeatable because every gameplay draw goes through here.
// Value() includes both 0 and 1; Range(float) is inclusive at both ends; Range(int a, int b) draws
// from [a, b) and returns a when b <= a. Main thread only.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    struct State {
        uint32_t s0, s1, s2, s3;
        bool operator==(const State&) const = default;
    };

    static void InitState(uint32_t seed);
    static State GetState();
    static void SetState(const State& state);

    static uint32_t NextUInt();
    static float Value();                    // [0, 1], both ends possible
    static float Range(float a, float b);    // [a, b], both ends possible
    static int Range(int a, int b);          // [a, b); a when b <= a
    static glm::vec2 InsideUnitCircle();     // uniform inside the unit disc
    static glm::vec3 OnUnitSphere();         // uniform on the unit sphere
};

}  // namespace engine
