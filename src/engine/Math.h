#pragma once
// The trigonometry of the simulation, ours, so a seed plays the same on every C library:
// glibc's and emscripten's sinf/cosf/tanf/asinf/acosf/atanf/atan2f differ in their last
// bits. Each function works in double (plain IEEE adds, multiplies, divides and sqrt, no
// FMA) and rounds once to float, within one ulp of the true value (in practice the nearest
// float). The rotation helpers below replace the GLM functions that call the C library.
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

inline constexpr float kPi = 3.14159265358979323846f;

/// A float's bits, for comparisons that tell -0 from +0 and keep a NaN's pattern.
inline std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float Sin(float x);
float Cos(float x);
/// Sin(x) and Cos(x), to the bit, from one reduction of x.
void SinCos(float x, float& sine, float& cosine);
float Tan(float x);
/// NaN outside [-1, 1].
float Asin(float y);
float Acos(float x);
float Atan(float t);
/// Angle of (x, y) in [-pi, pi], with the C library's signs of zero and infinities.
float Atan2(float y, float x);

/// Rotation by `angle` radians about the unit `axis` (glm::angleAxis).
glm::quat AngleAxis(float angle, const glm::vec3& axis);
/// Shortest-way spherical interpolation, linear when a and b almost agree (glm::slerp).
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
/// Left-handed perspective with clip depth -1..1 (glm::perspectiveLH_NO).
glm::mat4 PerspectiveLH(float fovyRadians, float aspect, float zNear, float zFar);

}  // namespace engine::math
