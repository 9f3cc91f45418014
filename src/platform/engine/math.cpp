#include "platform/math.h"

#include <algorithm>
#include <cmath>

namespace nl {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Quat normalize_quat(Quat q) {
    float len = glm::length(q);
    if (len < 1e-12f) return Quat(1, 0, 0, 0);
    return q / len;
}

Quat quat_from_euler(Vec3 d) {
    const Quat qx = glm::angleAxis(d.x * kDegToRad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(d.y * kDegToRad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(d.z * kDegToRad, Vec3(0, 0, 1));
    return normalize_quat(qy * qx * qz);
}

namespace {
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Vec3 euler_from_quat(Quat q) {
    // R = Ry * Rx * Rz. Row/column terms of R give the three angles.
    const Mat3 m = glm::mat3_cast(normalize_quat(q));
    // glm is column-major: m[col][row].
    const float r12 = m[2][1];  // row 1, col 2 = -sin(x)
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);  // r02, r22
        z = std::atan2(m[0][1], m[1][1]);  // r10, r11
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    const float k = 1.0f / kDegToRad;
    return Vec3(wrap360(x * k), wrap360(y * k), wrap360(z * k));
}

Quat look_rotation(Vec3 forward, Vec3 up) {
    if (glm::length(forward) < 1e-9f) return Quat(1, 0, 0, 0);
    Vec3 z = glm::normalize(forward);
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Looking straight along `up`: pick any right-hand axis.
        x = glm::cross(Vec3(1, 0, 0), z);
        if (glm::length(x) < 1e-6f) x = glm::cross(Vec3(0, 0, 1), z);
    }
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    Mat3 m(x, y, z);
    return normalize_quat(glm::quat_cast(m));
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return normalize_quat(glm::slerp(a, b, t));
}

Vec3 lerp(Vec3 from, Vec3 to, float t) { return from + (to - from) * clamp01(t); }

}  // namespace nl
