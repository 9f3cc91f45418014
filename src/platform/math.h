// Vectors and rotations of the game's space: y up, x right, +z forward; angles in degrees
// where the game speaks of Euler angles, applied z first, then x, then y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace nl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

inline constexpr float kDegToRad = 0.017453292f;

// Inline: it sits under every rotation query, and a call spills the quaternion through memory.
inline Quat normalize_quat(Quat q) {
    const float len = glm::length(q);
    if (len < 1e-12f) return Quat(1, 0, 0, 0);
    return q / len;
}
Quat quat_from_euler(Vec3 degrees);
// Angles in [0, 360) that give back the same rotation through quat_from_euler.
Vec3 euler_from_quat(Quat q);
// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
// A zero forward gives the identity.
Quat look_rotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
// Moves `from` towards `to` by t in [0, 1], clamped.
Vec3 lerp(Vec3 from, Vec3 to, float t);
float clamp01(float v);

}  // namespace nl
