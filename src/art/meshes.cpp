#include "art/meshes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace nl::art {

namespace {

constexpr float kPi = 3.14159265f;

Vec4 rgb(unsigned hex, float a) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
            static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
            a};
}

Vec3 rgb3(unsigned hex) {
    return Vec3(rgb(hex, 1.0f));
}

// Kind by kind: the moon jelly pale and ringed, the purple one with long oral arms, the big
// striped sea nettle, the spotted one, the amber one with many threads, the comb jelly clear
// with rainbow rows, the flower hat with coloured tips, the big pink-violet night-light.
const std::array<JellyLook, 8>& looks() {
    static const std::array<JellyLook, 8> table = [] {
        std::array<JellyLook, 8> t{};
        t[0] = {rgb(0xBFE6FF, 0.22f),
                rgb(0xD8F2FF, 0.9f),
                rgb(0xCFE9FF, 0.45f),
                rgb(0xF3B8E8, 0.65f),
                0.85f,
                0.45f,
                16,
                0.55f,
                8,
                0.75f};
        t[1] = {rgb(0xB58CFF, 0.26f),
                rgb(0xE2C9FF, 0.9f),
                rgb(0xC9A6FF, 0.5f),
                rgb(0x8C5CE6, 0.55f),
                1.1f,
                0.6f,
                4,
                1.0f,
                8,
                0.7f};
        t[2] = {rgb(0xFF9A6B, 0.28f),
                rgb(0xFFD2B0, 0.95f),
                rgb(0xFF7A5C, 0.55f),
                rgb(0xFFC29A, 0.55f),
                1.6f,
                0.5f,
                24,
                1.5f,
                24,
                0.5f};
        t[3] = {rgb(0xE8C98A, 0.3f),
                rgb(0xFFF0C8, 0.85f),
                rgb(0xD9B774, 0.5f),
                rgb(0xF5E6C0, 0.35f),
                0.85f,
                0.62f,
                0,
                0.7f,
                8,
                0.9f};
        t[4] = {rgb(0xFFC46B, 0.25f),
                rgb(0xFFE6B0, 0.9f),
                rgb(0xFFB35C, 0.45f),
                rgb(0xFFDDA0, 0.5f),
                1.1f,
                0.5f,
                28,
                1.3f,
                16,
                0.65f};
        t[5] = {rgb(0xD9F7FF, 0.14f),
                rgb(0xE8FDFF, 0.8f),
                rgb(0xBFEFFF, 0.35f),
                rgb(0xFFFFFF, 0.9f),
                0.8f,
                1.15f,
                0,
                0.3f,
                2,
                0.55f};
        t[6] = {rgb(0xB9F5D8, 0.2f),
                rgb(0xE6FFF2, 0.9f),
                rgb(0xFF8FC8, 0.6f),
                rgb(0x9BE8C0, 0.5f),
                1.1f,
                0.55f,
                30,
                0.5f,
                12,
                0.85f};
        t[7] = {rgb(0xF29BD9, 0.3f),
                rgb(0xFFD0F2, 0.95f),
                rgb(0xE07AC8, 0.55f),
                rgb(0xFFB0E6, 0.55f),
                1.6f,
                0.55f,
                8,
                1.8f,
                16,
                0.6f};
        return t;
    }();
    return table;
}

struct Builder {
    Mesh mesh;
    std::uint32_t add(const MeshVertex& v) {
        mesh.vertices.push_back(v);
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
};

// Bell profile: apex (v = 0) to rim (v = 1), with a slight flare and scallops at the rim.
Vec3 bell_point(const JellyLook& look, float v, float theta, float shrink) {
    const float radius = look.size * 0.5f * shrink;
    const float height = look.size * look.bell_height * shrink;
    const float a = v * kPi * 0.5f * 1.04f;
    float r = radius * std::sin(a) * (1.0f + 0.07f * std::pow(v, 4.0f));
    r *= 1.0f + 0.035f * std::pow(v, 6.0f) * std::cos(static_cast<float>(look.lobes) * theta);
    const float y = height * (std::cos(a) - 0.35f);
    return {r * std::cos(theta), y, r * std::sin(theta)};
}

void add_bell(Builder& b, const JellyLook& look, int kind) {
    constexpr int kRings = 16;
    constexpr int kSegments = 64;
    const std::uint32_t first = static_cast<std::uint32_t>(b.mesh.vertices.size());
    for (int i = 0; i <= kRings; ++i) {
        const float v = static_cast<float>(i) / kRings;
        for (int j = 0; j <= kSegments; ++j) {
            const float theta = 2.0f * kPi * static_cast<float>(j) / kSegments;
            MeshVertex mv;
            mv.position = bell_point(look, v, theta, 1.0f);
            // Normal from the neighbours along the surface.
            const Vec3 dv = bell_point(look, std::min(1.0f, v + 0.01f), theta, 1.0f) -
                            bell_point(look, std::max(0.0f, v - 0.01f), theta, 1.0f);
            const Vec3 dt = bell_point(look, std::max(v, 0.02f), theta + 0.01f, 1.0f) -
                            bell_point(look, std::max(v, 0.02f), theta - 0.01f, 1.0f);
            Vec3 n = glm::cross(dt, dv);
            if (glm::length(n) < 1e-8f) n = Vec3(0, 1, 0);
            n = glm::normalize(n);
            if (glm::dot(n, mv.position - Vec3(0, -look.size * 0.3f, 0)) < 0) n = -n;
            mv.normal = n;
            Vec4 c = look.body;
            if (kind == 3 || kind == 5) {  // radial stripes
                const float s = 0.5f + 0.5f * std::cos(16.0f * theta);
                c = Vec4(Vec3(c) * (0.75f + 0.35f * s), c.a * (0.85f + 0.3f * s));
            }
            // Thicker towards the rim, where the light catches.
            c.a *= 0.75f + 0.5f * v * v;
            mv.color = c;
            mv.along = v;
            mv.part = static_cast<float>(Part::bell);
            b.add(mv);
        }
    }
    const std::uint32_t row = kSegments + 1;
    for (int i = 0; i < kRings; ++i)
        for (int j = 0; j < kSegments; ++j) {
            const std::uint32_t a =
                first + static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
            b.quad(a, a + 1, a + row + 1, a + row);
        }
}

// A strip hanging from `root`, as two crossed ribbons so it reads from every side.
void add_strip(Builder& b, Vec3 root, float length, float width_root, float width_tip,
               Vec4 color_root, Vec4 color_tip, float seed, Part part, float curl) {
    constexpr int kSteps = 14;
    const Vec3 out = glm::length(Vec3(root.x, 0, root.z)) > 1e-5f
                         ? glm::normalize(Vec3(root.x, 0, root.z))
                         : Vec3(1, 0, 0);
    const Vec3 side(-out.z, 0, out.x);
    for (int ribbon = 0; ribbon < 2; ++ribbon) {
        const Vec3 across = ribbon == 0 ? side : out;
        const std::uint32_t first = static_cast<std::uint32_t>(b.mesh.vertices.size());
        for (int i = 0; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            // Hangs down, drifting slightly inwards and curling with `curl`.
            const Vec3 centre = root + Vec3(0, -length * t, 0) - out * (0.08f * length * t * t) +
                                side * (curl * std::sin(t * kPi * 2.0f) * 0.05f * length);
            const float w = width_root + (width_tip - width_root) * t;
            const Vec4 c = color_root + (color_tip - color_root) * t;
            for (int k = 0; k < 2; ++k) {
                MeshVertex mv;
                mv.position = centre + across * (k == 0 ? -w : w) * 0.5f;
                mv.normal = glm::cross(across, Vec3(0, 1, 0));
                if (glm::length(mv.normal) < 1e-5f) mv.normal = Vec3(0, 0, 1);
                mv.normal = glm::normalize(mv.normal);
                mv.color = c;
                mv.along = t;
                mv.seed = seed;
                mv.part = static_cast<float>(part);
                b.add(mv);
            }
        }
        for (int i = 0; i < kSteps; ++i) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(i) * 2;
            b.quad(a, a + 1, a + 3, a + 2);
        }
    }
}

// A flat ring lying in the bell (the moon jelly's four rings).
void add_ring(Builder& b, Vec3 centre, float radius, float thickness, Vec4 color) {
    constexpr int kSegments = 28;
    const std::uint32_t first = static_cast<std::uint32_t>(b.mesh.vertices.size());
    for (int j = 0; j <= kSegments; ++j) {
        const float a = 2.0f * kPi * static_cast<float>(j) / kSegments;
        const Vec3 dir(std::cos(a), 0, std::sin(a));
        for (int k = 0; k < 2; ++k) {
            MeshVertex mv;
            mv.position = centre + dir * (radius + (k == 0 ? -thickness : thickness) * 0.5f);
            mv.normal = Vec3(0, 1, 0);
            mv.color = color;
            mv.along = 0.5f;
            mv.part = static_cast<float>(Part::inner);
            b.add(mv);
        }
    }
    for (int j = 0; j < kSegments; ++j) {
        const std::uint32_t a = first + static_cast<std::uint32_t>(j) * 2;
        b.quad(a, a + 1, a + 3, a + 2);
    }
}

// A small disc just outside the bell's surface (spots and warts).
void add_spot(Builder& b, Vec3 at, Vec3 normal, float radius, Vec4 color) {
    constexpr int kSegments = 10;
    const Vec3 t1 = glm::normalize(glm::abs(normal.y) < 0.9f ? glm::cross(normal, Vec3(0, 1, 0))
                                                             : glm::cross(normal, Vec3(1, 0, 0)));
    const Vec3 t2 = glm::cross(normal, t1);
    MeshVertex centre;
    centre.position = at + normal * 0.004f;
    centre.normal = normal;
    centre.color = color;
    centre.along = 0.5f;
    centre.part = static_cast<float>(Part::inner);
    const std::uint32_t c = b.add(centre);
    for (int j = 0; j <= kSegments; ++j) {
        const float a = 2.0f * kPi * static_cast<float>(j) / kSegments;
        MeshVertex mv = centre;
        mv.position += (t1 * std::cos(a) + t2 * std::sin(a)) * radius;
        mv.color.a = 0.0f;  // soft edge
        b.add(mv);
    }
    for (int j = 0; j < kSegments; ++j)
        b.tri(c, c + 1 + static_cast<std::uint32_t>(j), c + 2 + static_cast<std::uint32_t>(j));
}

std::unique_ptr<Mesh> build_jelly(int kind) {
    const JellyLook& look = jelly_look(kind);
    Builder b;
    add_bell(b, look, kind);
    const float rim_y = bell_point(look, 1.0f, 0.0f, 1.0f).y;
    const float rim_r = look.size * 0.5f;

    // Oral arms from under the middle of the bell.
    int arms = 0;
    float arm_length = 0.0f;
    float arm_width = 0.0f;
    switch (kind) {
        case 1:
            arms = 4;
            arm_length = 0.35f;
            arm_width = 0.06f;
            break;
        case 2:
            arms = 4;
            arm_length = 1.5f;
            arm_width = 0.12f;
            break;
        case 3:
            arms = 4;
            arm_length = 1.1f;
            arm_width = 0.14f;
            break;
        case 4:
            arms = 8;
            arm_length = 0.8f;
            arm_width = 0.1f;
            break;
        case 5:
            arms = 4;
            arm_length = 0.7f;
            arm_width = 0.08f;
            break;
        case 7:
            arms = 4;
            arm_length = 0.25f;
            arm_width = 0.06f;
            break;
        case 8:
            arms = 4;
            arm_length = 1.2f;
            arm_width = 0.13f;
            break;
        default:
            break;
    }
    for (int i = 0; i < arms; ++i) {
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(arms);
        const Vec3 root(std::cos(a) * rim_r * 0.12f, rim_y + look.size * 0.05f,
                        std::sin(a) * rim_r * 0.12f);
        const Vec4 tip(Vec3(look.inner), 0.1f);
        add_strip(b, root, arm_length * look.size, arm_width * look.size,
                  arm_width * look.size * 0.5f, look.inner, tip,
                  static_cast<float>(i) / static_cast<float>(std::max(1, arms)), Part::inner, 1.0f);
    }

    // Tentacles from the rim.
    for (int i = 0; i < look.tentacles; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(look.tentacles);
        const Vec3 root(std::cos(a) * rim_r * 0.97f, rim_y, std::sin(a) * rim_r * 0.97f);
        Vec4 tip = Vec4(Vec3(look.tentacle), 0.05f);
        if (kind == 7) tip = Vec4(1.0f, 0.45f, 0.75f, 0.9f);  // the flower hat's bright tips
        const float len =
            look.tentacle_length * look.size * (0.8f + 0.4f * std::fmod(i * 0.618f, 1.0f));
        add_strip(b, root, len, 0.022f * look.size, 0.006f * look.size, look.tentacle, tip,
                  std::fmod(static_cast<float>(i) * 0.618f, 1.0f), Part::tentacle,
                  kind == 7 ? 2.0f : 0.3f);
    }

    // Inner patterns.
    if (kind == 1) {
        for (int i = 0; i < 4; ++i) {
            const float a = kPi * 0.5f * static_cast<float>(i) + kPi * 0.25f;
            const Vec3 c(std::cos(a) * rim_r * 0.32f, rim_y + look.size * look.bell_height * 0.5f,
                         std::sin(a) * rim_r * 0.32f);
            add_ring(b, c, rim_r * 0.2f, rim_r * 0.07f, look.inner);
        }
    }
    if (kind == 4 || kind == 8) {
        // Spots scattered over the bell by a fixed sequence, the same in every run.
        const int spots = kind == 4 ? 26 : 40;
        for (int i = 0; i < spots; ++i) {
            const float v = 0.15f + 0.75f * std::fmod(static_cast<float>(i) * 0.381966f, 1.0f);
            const float theta = 2.0f * kPi * std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
            const Vec3 p = bell_point(look, v, theta, 1.0f);
            const Vec3 n = glm::normalize(p - Vec3(0, -look.size * 0.3f, 0));
            add_spot(b, p, n, look.size * (kind == 4 ? 0.045f : 0.025f), look.inner);
        }
    }
    if (kind == 6) {
        // Eight comb rows from the top down, in rainbow colours.
        for (int row = 0; row < 8; ++row) {
            const float theta = 2.0f * kPi * static_cast<float>(row) / 8.0f;
            for (int k = 0; k < 14; ++k) {
                const float v = 0.12f + 0.8f * static_cast<float>(k) / 13.0f;
                const Vec3 p = bell_point(look, v, theta, 1.0f);
                const Vec3 n = glm::normalize(p - Vec3(0, -look.size * 0.3f, 0));
                const float hue = std::fmod(static_cast<float>(k) / 7.0f + row * 0.125f, 1.0f);
                const Vec3 h = glm::clamp(
                    glm::abs(glm::fract(Vec3(hue) + Vec3(1.0f, 2.0f / 3, 1.0f / 3)) * 6.0f -
                             Vec3(3.0f)) -
                        Vec3(1.0f),
                    Vec3(0.0f), Vec3(1.0f));
                add_spot(b, p, n, look.size * 0.028f, Vec4(0.5f * h + Vec3(0.5f), 0.9f));
            }
        }
        // Two short lobes.
        for (int i = 0; i < 2; ++i) {
            const float a = kPi * static_cast<float>(i);
            const Vec3 root(std::cos(a) * rim_r * 0.5f, rim_y + 0.05f, std::sin(a) * rim_r * 0.5f);
            add_strip(b, root, 0.35f * look.size, 0.25f * look.size, 0.15f * look.size,
                      Vec4(Vec3(look.body), 0.18f), Vec4(Vec3(look.body), 0.05f),
                      static_cast<float>(i) * 0.5f, Part::inner, 0.0f);
        }
    }

    // Jellyfish swim bell first, and bodies swim along their forward (+z): the bell's axis,
    // built along +y, turns onto +z and the tentacles trail along -z.
    for (MeshVertex& v : b.mesh.vertices) {
        v.position = Vec3(v.position.x, -v.position.z, v.position.y);
        v.normal = Vec3(v.normal.x, -v.normal.z, v.normal.y);
    }
    b.mesh.opaque_indices = 0;
    b.mesh.pulses = true;
    return std::make_unique<Mesh>(std::move(b.mesh));
}

void add_floor(Builder& b, float y, float half, Vec3 colour_centre, Vec3 colour_edge) {
    constexpr int kCells = 24;
    const std::uint32_t first = static_cast<std::uint32_t>(b.mesh.vertices.size());
    for (int i = 0; i <= kCells; ++i)
        for (int j = 0; j <= kCells; ++j) {
            const float u = static_cast<float>(i) / kCells * 2.0f - 1.0f;
            const float w = static_cast<float>(j) / kCells * 2.0f - 1.0f;
            MeshVertex mv;
            // Gentle sand ripples.
            const float ripple = 0.004f * std::sin(u * 14.0f + std::sin(w * 3.0f) * 2.0f);
            mv.position = Vec3(u * half, y + ripple, w * half);
            mv.normal = glm::normalize(
                Vec3(-0.056f * std::cos(u * 14.0f + std::sin(w * 3.0f) * 2.0f), 1.0f, 0.0f));
            const float d = std::min(1.0f, std::sqrt(u * u + w * w) / 1.3f);
            mv.color = Vec4(colour_centre + (colour_edge - colour_centre) * d, 1.0f);
            mv.along = d;
            mv.part = static_cast<float>(Part::solid);
            b.add(mv);
        }
    const std::uint32_t row = kCells + 1;
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            const std::uint32_t a =
                first + static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
            b.quad(a, a + 1, a + row + 1, a + row);
        }
}

// A thin bar of glass edge from a to b, square in section, lit where it faces the viewer.
void add_bar(Builder& b, Vec3 a, Vec3 c, float width) {
    const Vec3 axis = glm::normalize(c - a);
    const Vec3 u = glm::normalize(std::abs(axis.y) < 0.9f ? glm::cross(axis, Vec3(0, 1, 0))
                                                          : glm::cross(axis, Vec3(1, 0, 0)));
    const Vec3 v = glm::cross(axis, u);
    const Vec3 corner[4] = {u + v, -u + v, -u - v, u - v};
    for (int side = 0; side < 4; ++side) {
        const Vec3 p0 = corner[side] * (width * 0.5f);
        const Vec3 p1 = corner[(side + 1) % 4] * (width * 0.5f);
        const Vec3 n = glm::normalize(p0 + p1);
        const std::uint32_t first = static_cast<std::uint32_t>(b.mesh.vertices.size());
        for (const Vec3& p : {a + p0, a + p1, c + p1, c + p0}) {
            MeshVertex mv;
            mv.position = p;
            mv.normal = n;
            mv.color = Vec4(0.65f, 0.85f, 1.0f, 0.32f);
            mv.part = static_cast<float>(Part::glass);
            b.add(mv);
        }
        b.quad(first, first + 1, first + 2, first + 3);
    }
}

std::unique_ptr<Mesh> build_tank() {
    Builder b;
    const Vec3 lo = kTankInner.low, hi = kTankInner.high, size = hi - lo;
    const Vec3 mid = (lo + hi) * 0.5f;
    // The floor is a square patch; it is stretched to the tank's footprint below.
    const std::size_t floor_first = b.mesh.vertices.size();
    add_floor(b, lo.y + 0.01f, 0.5f, Vec3(0.42f, 0.44f, 0.52f), Vec3(0.2f, 0.22f, 0.32f));
    for (std::size_t i = floor_first; i < b.mesh.vertices.size(); ++i) {
        Vec3& p = b.mesh.vertices[i].position;
        p.x = mid.x + p.x * size.x;
        p.z = mid.z + p.z * size.z;
    }
    b.mesh.opaque_indices = static_cast<std::uint32_t>(b.mesh.indices.size());
    // The glass shows as its edges. The back and side edges go behind the jellyfish; the four
    // edges of the front pane (nearest the camera) are drawn after them.
    constexpr float kBar = 0.05f;
    auto at = [&](int x, int y, int z) {
        return Vec3(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z);
    };
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            add_bar(b, at(x, y, 0), at(x, y, 1), kBar);
    add_bar(b, at(0, 0, 1), at(1, 0, 1), kBar);
    add_bar(b, at(0, 1, 1), at(1, 1, 1), kBar);
    add_bar(b, at(0, 0, 1), at(0, 1, 1), kBar);
    add_bar(b, at(1, 0, 1), at(1, 1, 1), kBar);
    const std::size_t late_from = b.mesh.indices.size();
    add_bar(b, at(0, 0, 0), at(1, 0, 0), kBar);
    add_bar(b, at(0, 1, 0), at(1, 1, 0), kBar);
    add_bar(b, at(0, 0, 0), at(0, 1, 0), kBar);
    add_bar(b, at(1, 0, 0), at(1, 1, 0), kBar);
    b.mesh.late_indices = static_cast<std::uint32_t>(b.mesh.indices.size() - late_from);
    return std::make_unique<Mesh>(std::move(b.mesh));
}

std::unique_ptr<Mesh> build_floor() {
    Builder b;
    add_floor(b, 0.0f, 0.5f, Vec3(0.42f, 0.44f, 0.52f), Vec3(0.2f, 0.22f, 0.32f));
    b.mesh.opaque_indices = static_cast<std::uint32_t>(b.mesh.indices.size());
    return std::make_unique<Mesh>(std::move(b.mesh));
}

}  // namespace

const JellyLook& jelly_look(int kind) {
    if (kind < 1 || kind > 8) kind = 1;
    return looks()[static_cast<std::size_t>(kind - 1)];
}

int jelly_kind(std::string_view name) {
    if (!name.starts_with("jelly_")) return 0;
    name.remove_prefix(6);
    int k = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), k);
    if (ec != std::errc() || end != name.data() + name.size() || k < 1 || k > 8) return 0;
    return k;
}

const Mesh* find_mesh(std::string_view name) {
    static std::map<std::string, std::unique_ptr<Mesh>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    std::unique_ptr<Mesh> m;
    if (const int k = jelly_kind(name))
        m = build_jelly(k);
    else if (name == "tank")
        m = build_tank();
    else if (name == "floor")
        m = build_floor();
    if (m) {
        // Room for the sway and the pulse, which move vertices a little outwards.
        float r = 0.0f;
        for (const MeshVertex& v : m->vertices)
            r = std::max(r, glm::length(v.position));
        m->radius = r * 1.15f;
    }
    const Mesh* out = m.get();
    cache.emplace(std::string(name), std::move(m));  // unknown names are remembered as null
    return out;
}

bool find_background(std::string_view name, Gradient& out) {
    static const std::array<Gradient, kBackgrounds> table{{
        // Night water: deep blue into violet.
        {rgb3(0x1E4A8C), rgb3(0x1A2260), rgb3(0x0A0A26), rgb3(0x6FA8FF)},
        // Green lagoon at dusk.
        {rgb3(0x1F6F73), rgb3(0x0F3A4A), rgb3(0x061722), rgb3(0x7FF0D8)},
        // Violet and magenta.
        {rgb3(0x6A2E8F), rgb3(0x32185E), rgb3(0x110826), rgb3(0xE29BFF)},
        // Sunset over the surface.
        {rgb3(0x8A4A6E), rgb3(0x2E2A66), rgb3(0x0B0C24), rgb3(0xFFB38A)},
        // Clear turquoise.
        {rgb3(0x2390B0), rgb3(0x105A80), rgb3(0x06203A), rgb3(0x9FF2FF)},
        // Coral wine.
        {rgb3(0x7A2740), rgb3(0x3A1434), rgb3(0x12071A), rgb3(0xFF8FA8)},
        // Emerald deep.
        {rgb3(0x1E6B45), rgb3(0x0D3A30), rgb3(0x04140F), rgb3(0xA8FFC8)},
        // Starless abyss.
        {rgb3(0x1B1F4A), rgb3(0x0C0E2A), rgb3(0x030410), rgb3(0x8C8CFF)},
    }};
    if (!name.starts_with("bg_") || name.size() != 4) return false;
    const char c = name[3];
    if (c < '0' || c > '7') return false;
    out = table[static_cast<std::size_t>(c - '0')];
    return true;
}

}  // namespace nl::art
