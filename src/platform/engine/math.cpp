#include "platform/math.h"

#include <algorithm>
#include <cmath>

namespace nl {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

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
    // R = Ry * Rx * Rz, built and normalised in double: near x = +-90 degrees y and z come from
    // tiny matrix terms, and float rounding there turns into whole degrees.
    double w = q.w, x = q.x, y = q.y, z = q.z;
    const double len = std::sqrt(w * w + x * x + y * y + z * z);
    if (len < 1e-12) return Vec3(0.0f);
    w /= len;
    x /= len;
    y /= len;
    z /= len;
    const double r00 = 1 - 2 * (y * y + z * z);
    const double r02 = 2 * (x * z + w * y);
    const double r10 = 2 * (x * y + w * z);
    const double r11 = 1 - 2 * (x * x + z * z);
    const double r12 = 2 * (y * z - w * x);  // -sin(x)
    const double r20 = 2 * (x * z - w * y);
    const double r22 = 1 - 2 * (x * x + y * y);
    const double cx = std::hypot(r10, r11);  // |cos(x)|
    const double ax = std::atan2(-r12, cx);
    double ay, az;
    if (cx > 1e-9) {
        ay = std::atan2(r02, r22);
        az = std::atan2(r10, r11);
    } else {
        // Gimbal lock: only y - z (or y + z) is defined; fold it all into y.
        ay = std::atan2(-r20, r00);
        az = 0.0;
    }
    const double k = 180.0 / 3.14159265358979323846;
    return Vec3(wrap360(static_cast<float>(ax * k)), wrap360(static_cast<float>(ay * k)),
                wrap360(static_cast<float>(az * k)));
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
