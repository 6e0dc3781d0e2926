/*
 * Picks components out of glm vectors and makes copies with one component replaced. The setters
 * take their vector by value, so the caller's vector stays as it was and the result has to be
 * used.
 */
#pragma once
// VectorExtensions: swizzles and single-component replacements on glm vectors (pure functions).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace nf::VectorExtensions {

// The z component lands in the result's y: (1, 2, 3) gives (1, 3).
constexpr glm::vec2 XZ(const glm::vec3& v) { return {v.x, v.z}; }
constexpr glm::vec2 XY(const glm::vec3& v) { return {v.x, v.y}; }
constexpr glm::vec2 YZ(const glm::vec3& v) { return {v.y, v.z}; }
constexpr glm::vec3 XYZ(const glm::vec4& v) { return {v.x, v.y, v.z}; }
constexpr glm::vec2 XY(const glm::vec4& v) { return {v.x, v.y}; }

constexpr glm::vec4 SetZ(glm::vec4 v, float value) { v.z = value; return v; }
constexpr glm::vec3 SetX(glm::vec3 v, float value) { v.x = value; return v; }
constexpr glm::vec3 SetY(glm::vec3 v, float value) { v.y = value; return v; }
constexpr glm::vec3 SetZ(glm::vec3 v, float value) { v.z = value; return v; }
constexpr glm::vec2 SetX(glm::vec2 v, float value) { v.x = value; return v; }
constexpr glm::vec2 SetY(glm::vec2 v, float value) { v.y = value; return v; }

}  // namespace nf::VectorExtensions
