// The aquarium's models built in code: the eight jellyfish, near and far, the tank and its floor.
//
// Contents
//   Helpers              colours, a fixed hash, smoothstep
//   The eight kinds' looks
//   Surfaces and strips  the mesh builder, sampled surfaces, ribbons
//   The bell and what hangs from it: colouring, threads, frilled arms, fringes, spots, bands
//   Kinds of their own   the comb jelly, the flower hat
//   A whole jellyfish    build_jelly, near and far detail
//   The tank and its floor
//   Lookups              jelly_look, find_mesh, find_background
#include "art/meshes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace nl::art {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTau = 2.0f * kPi;

// ---------------------------------------------------------------------------------------------
// Helpers

Vec4 rgb(unsigned hex, float a) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
            static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
            a};
}

Vec3 rgb3(unsigned hex) {
    return Vec3(rgb(hex, 1.0f));
}

// A fixed sequence in 0..1: the same models in every run.
float hash01(int i, int salt) {
    std::uint32_t x = static_cast<std::uint32_t>(i) * 0x9E3779B1u +
                      static_cast<std::uint32_t>(salt) * 0x85EBCA77u + 0x68E31DA4u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    return static_cast<float>(x & 0xFFFFFFu) / 16777216.0f;
}

float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Vec4 mix(const Vec4& a, const Vec4& b, float t) {
    return a + (b - a) * t;
}

// ---------------------------------------------------------------------------------------------
// The eight kinds' looks

// Kind by kind, after the animals: the clear moon jelly, the violet one with long frilled arms,
// the big striped sea nettle, the spotted lagoon jelly, the pink-orange one with many threads,
// the clear comb jelly, the flower hat with its coloured tips, the big mauve stinger.
const std::array<JellyLook, 8>& looks() {
    static const std::array<JellyLook, 8> table = [] {
        std::array<JellyLook, 8> t{};
        auto set = [&](int kind, Vec4 body, Vec4 rim, Vec4 tentacle, Vec4 inner, float size,
                       float height, int tentacles, float length, int lobes, float rate,
                       Vec4 light) {
            JellyLook& l = t[static_cast<std::size_t>(kind - 1)];
            l.body = body;
            l.rim = rim;
            l.tentacle = tentacle;
            l.inner = inner;
            l.size = size;
            l.bell_height = height;
            l.tentacles = tentacles;
            l.tentacle_length = length;
            l.lobes = lobes;
            l.pulse_rate = rate;
            l.light = light;
        };
        set(1, rgb(0xCFEFFF, 0.13f), rgb(0xE6F7FF, 0.8f), rgb(0xE8F4FF, 0.55f),
            rgb(0xFF78BC, 0.95f), 1.1f, 0.26f, 0, 0.06f, 8, 0.7f, rgb(0xBFE8FF, 0.3f));
        set(2, rgb(0x7A50F0, 0.5f), rgb(0x9470FF, 0.85f), rgb(0xB89CFF, 0.5f), rgb(0x6A3CE0, 0.75f),
            1.3f, 0.62f, 0, 1.7f, 16, 0.65f, rgb(0x8A5CFF, 0.3f));
        set(3, rgb(0xFF8F52, 0.34f), rgb(0xFFD2A6, 0.95f), rgb(0xD8412E, 0.62f),
            rgb(0xFFE8CC, 0.6f), 2.4f, 0.5f, 24, 2.2f, 32, 0.5f, rgb(0xFFC890, 0.35f));
        set(4, rgb(0x7E5430, 0.45f), rgb(0xD8B888, 0.5f), rgb(0xC8E4FF, 0.75f), rgb(0xFFFFFF, 0.9f),
            1.05f, 0.72f, 0, 0.5f, 8, 0.95f, rgb(0xFFE0A8, 0.15f));
        set(5, rgb(0xFFA282, 0.3f), rgb(0xFFDCCB, 0.9f), rgb(0xFFA0AE, 0.5f), rgb(0xFFC6B4, 0.65f),
            1.35f, 0.46f, 32, 1.8f, 16, 0.65f, rgb(0xFFD0B8, 0.35f));
        set(6, rgb(0xDDF6FF, 0.12f), rgb(0xEFFFFF, 0.8f), rgb(0xDDF6FF, 0.2f), rgb(0xFFFFFF, 0.9f),
            0.95f, 1.3f, 0, 0.0f, 2, 0.55f, rgb(0xE0F8FF, 0.25f));
        set(7, rgb(0xC8FFE8, 0.16f), rgb(0xE6FFF4, 0.85f), rgb(0xE4FFF2, 0.45f),
            rgb(0xC6F060, 0.75f), 1.3f, 0.58f, 36, 0.55f, 12, 0.85f, rgb(0xD8FFE8, 0.3f));
        set(8, rgb(0xE070C4, 0.42f), rgb(0xFFC8EE, 0.95f), rgb(0xE07CC8, 0.6f),
            rgb(0x8A2472, 0.85f), 2.4f, 0.68f, 8, 3.0f, 16, 0.55f, rgb(0xFFB8E8, 0.4f));
        // The comb jelly does not pulse: it rows with its combs, and has nothing long to trail.
        t[5].pulse_depth = 0.12f;
        t[5].trail = 0.4f;
        t[5].sway = 0.5f;
        t[0].sway = 0.6f;
        t[3].pulse_depth = 0.8f;
        t[6].sway = 0.6f;
        return t;
    }();
    return table;
}

struct Builder {
    Mesh mesh;
    float detail = 1.0f;  // below 1: fewer rows and columns, for jellyfish seen small
    int steps(int full, int least) const {
        return std::max(least, static_cast<int>(std::lround(static_cast<float>(full) * detail)));
    }
    std::uint32_t next() const { return static_cast<std::uint32_t>(mesh.vertices.size()); }
    std::uint32_t add(const MeshVertex& v) {
        mesh.vertices.push_back(v);
        return next() - 1;
    }
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    // A grid of (rows + 1) x (cols + 1) vertices added row by row from `first`.
    void grid(std::uint32_t first, int rows, int cols) {
        const std::uint32_t row = static_cast<std::uint32_t>(cols) + 1;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                const std::uint32_t a =
                    first + static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
                quad(a, a + 1, a + row + 1, a + row);
            }
    }
};

// ---------------------------------------------------------------------------------------------
// Surfaces and strips

MeshVertex vertex(Vec3 p, Vec3 n, Vec4 c, float along, float seed, float part) {
    MeshVertex v;
    v.position = p;
    v.normal = glm::length(n) > 1e-6f ? glm::normalize(n) : Vec3(0, 1, 0);
    v.color = glm::clamp(c, Vec4(0.0f), Vec4(1.0f));
    v.along = along;
    v.seed = seed;
    v.part = part;
    return v;
}

float part_of(Part p) {
    return static_cast<float>(p);
}

// Models are built with the bell's axis along +y and turned onto +z at the end.
using Surface = std::function<Vec3(float u, float v)>;

// A surface sampled on a grid; normals by differences, turned away from `inside`.
void add_surface(Builder& b, const Surface& f, int rows, int cols, Vec3 inside,
                 const std::function<Vec4(float u, float v)>& colour,
                 const std::function<float(float v)>& along, Part part) {
    const std::uint32_t first = b.next();
    constexpr float e = 0.004f;
    for (int i = 0; i <= rows; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(rows);
        for (int j = 0; j <= cols; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(cols);
            const Vec3 p = f(u, v);
            const Vec3 du = f(u + e, std::max(v, 0.02f)) - f(u - e, std::max(v, 0.02f));
            const Vec3 dv = f(u, std::min(1.0f, v + e)) - f(u, std::max(0.0f, v - e));
            Vec3 n = glm::cross(du, dv);
            if (glm::length(n) < 1e-9f) n = p - inside;
            if (glm::dot(n, p - inside) < 0.0f) n = -n;
            b.add(vertex(p, n, colour(u, v), along(v), u, part_of(part)));
        }
    }
    b.grid(first, rows, cols);
}

// ---------------------------------------------------------------------------------------------
// The bell and what hangs from it

// --- the bell

struct Bell {
    float radius;
    float height;
    int lobes;
    float flare;  // how far the margin turns outwards
    // The surface point at v (apex 0 .. margin 1) and angle theta.
    Vec3 at(float v, float theta) const {
        const float a = v * kPi * 0.5f * 1.06f;
        float r = radius * std::sin(a) * (1.0f + flare * std::pow(v, 4.0f));
        r *= 1.0f + 0.045f * std::pow(v, 6.0f) *
                        std::max(0.0f, std::cos(static_cast<float>(lobes) * theta));
        const float y = height * (std::cos(a) - 0.3f);
        return {r * std::cos(theta), y, r * std::sin(theta)};
    }
    Vec3 normal(float v, float theta) const {
        const Vec3 p = at(v, theta);
        return glm::normalize(p - Vec3(0.0f, -height * 0.6f, 0.0f));
    }
    float rim_y() const { return at(1.0f, 0.0f).y; }
    float rim_r() const { return glm::length(Vec3(at(1.0f, 0.0f).x, 0, at(1.0f, 0.0f).z)); }
};

Bell bell_of(const JellyLook& look) {
    Bell bell{look.size * 0.5f, look.size * look.bell_height, look.lobes, 0.07f};
    return bell;
}

// The bell's own colouring, kind by kind: stripes, canals, a deeper top.
Vec4 bell_colour(int kind, const JellyLook& look, float theta, float v) {
    Vec4 c = look.body;
    const auto radial = [&](float n, float sharp) {
        return smooth(sharp, 1.0f, 0.5f + 0.5f * std::cos(n * theta));
    };
    switch (kind) {
        case 1: {  // faint canals from the middle to the margin
            const float canal = radial(16.0f, 0.9f) * smooth(0.25f, 0.5f, v);
            c = mix(c, rgb(0xFFFFFF, 0.32f), canal * 0.7f);
            break;
        }
        case 2: {
            c = mix(rgb(0x5A34C8, 0.5f), c, smooth(0.0f, 0.6f, v));
            c = mix(c, rgb(0xE8DCFF, 0.42f), radial(32.0f, 0.9f) * 0.6f * v);
            break;
        }
        case 3: {  // dark stripes in pairs, radiating from a pale top
            const float stripe = radial(16.0f, 0.55f) * smooth(0.12f, 0.35f, v);
            c = mix(c, rgb(0x9E2A1C, 0.62f), stripe);
            c = mix(rgb(0xFFD6B0, 0.36f), c, smooth(0.0f, 0.22f, v));
            c = mix(c, rgb(0x7A1C14, 0.66f), smooth(0.9f, 1.0f, v) * 0.7f);
            break;
        }
        case 4:
            c = mix(rgb(0x8A5A2C, 0.58f), c, smooth(0.0f, 0.7f, v));
            c = mix(c, rgb(0xF0D8A8, 0.4f), smooth(0.85f, 1.0f, v) * 0.6f);
            break;
        case 5: {  // thin red stripes on pink-orange
            const float stripe = radial(16.0f, 0.85f) * smooth(0.1f, 0.3f, v);
            c = mix(c, rgb(0xFF5A6A, 0.5f), stripe);
            c = mix(c, rgb(0xFFD0B8, 0.32f), smooth(0.0f, 0.5f, 1.0f - v) * 0.6f);
            break;
        }
        case 7: {  // four yellow-green canals and a clear body
            const float canal = radial(4.0f, 0.97f) * smooth(0.1f, 0.3f, v);
            c = mix(c, rgb(0xC8F060, 0.55f), canal);
            break;
        }
        case 8:
            c = mix(rgb(0xC868B8, 0.46f), c, smooth(0.0f, 0.6f, v));
            break;
        default:
            break;
    }
    // Thicker towards the margin, where the light catches.
    c.a *= 0.7f + 0.55f * v * v;
    return c;
}

// The bell's columns around: four or more to each scallop of the margin, fewer in a far model.
int bell_columns(const Builder& b, const JellyLook& look) {
    return b.steps(std::max(48, look.lobes * 4), std::max(24, look.lobes * 2));
}

void add_bell(Builder& b, const JellyLook& look, int kind, const Bell& bell) {
    add_surface(
        b, [&](float u, float v) { return bell.at(v, u * kTau); }, b.steps(12, 7),
        bell_columns(b, look),
        Vec3(0.0f, -bell.height * 0.6f, 0.0f),
        [&](float u, float v) { return bell_colour(kind, look, u * kTau, v); },
        [](float v) { return v; }, Part::bell);
}

// --- hanging parts

// A strip from a path, as two crossed ribbons so it reads from every side. `width(t)` and
// `colour(t)` along it; `light_tip` adds a glowing bead at the end.
void add_thread(Builder& b, const std::function<Vec3(float)>& path, int steps,
                const std::function<float(float)>& width, const std::function<Vec4(float)>& colour,
                float seed, Part part) {
    const Vec3 root = path(0.0f);
    const Vec3 out = glm::length(Vec3(root.x, 0, root.z)) > 1e-5f
                         ? glm::normalize(Vec3(root.x, 0, root.z))
                         : Vec3(std::cos(seed * kTau), 0, std::sin(seed * kTau));
    const Vec3 side(-out.z, 0, out.x);
    steps = b.steps(steps, 4);
    for (int ribbon = 0; ribbon < 2; ++ribbon) {
        const Vec3 across = ribbon == 0 ? side : out;
        const std::uint32_t first = b.next();
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const Vec3 centre = path(t);
            const float w = width(t) * 0.5f;
            const Vec3 n = ribbon == 0 ? out : -side;
            for (int k = 0; k < 2; ++k)
                b.add(vertex(centre + across * (k == 0 ? -w : w), n, colour(t), t, seed,
                             part_of(part)));
        }
        for (int i = 0; i < steps; ++i) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(i) * 2;
            b.quad(a, a + 1, a + 3, a + 2);
        }
    }
}

// A frilled oral arm: two crossed ribbons whose edges ruffle and catch the light, twisting
// slowly as they hang.
void add_frilled_arm(Builder& b, Vec3 root, float length, float width, Vec4 colour, Vec4 edge,
                     float seed, float frills, float twist, float spread) {
    // Enough rows for the ruffles to read, no more.
    const int kSteps = b.steps(std::clamp(static_cast<int>(frills * 2.5f), 8, 22), 5);
    const float spin0 = seed * kTau;
    auto centre = [&](float t) {
        const float a = spin0 + twist * t * kTau;
        return root +
               Vec3(std::cos(a) * width * 0.5f * t, -length * t, std::sin(a) * width * 0.5f * t) +
               Vec3(root.x, 0.0f, root.z) * (spread * t);
    };
    for (int ribbon = 0; ribbon < 2; ++ribbon) {
        const std::uint32_t first = b.next();
        for (int i = 0; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(kSteps);
            const float a = spin0 + static_cast<float>(ribbon) * kPi * 0.5f + twist * t * kPi;
            const Vec3 across(std::cos(a), 0.0f, std::sin(a));
            const Vec3 fold(-across.z, 0.0f, across.x);
            const float ruffle = std::sin(t * frills * kTau + static_cast<float>(ribbon));
            const float w = width * (1.0f - 0.6f * t) * (0.8f + 0.2f * ruffle) * 0.5f;
            const float fade = 1.0f - 0.75f * t * t * t;
            const Vec3 c = centre(t);
            Vec4 mid = colour;
            mid.a *= fade;
            Vec4 rim = edge;
            rim.a *= fade;
            for (int k = 0; k < 3; ++k) {
                const float s = static_cast<float>(k - 1);
                const float wave = std::sin(t * frills * kTau * 2.0f + s * 1.7f + seed * 5.0f);
                const Vec3 p = c + across * (s * w) + fold * (std::abs(s) * w * 0.55f * wave);
                b.add(vertex(p, fold, k == 1 ? mid : rim, t, seed, part_of(Part::inner)));
            }
        }
        for (int i = 0; i < kSteps; ++i) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(i) * 3;
            b.quad(a, a + 1, a + 4, a + 3);
            b.quad(a + 1, a + 2, a + 5, a + 4);
        }
    }
}

// A short fringe of fine threads hanging from the margin, drawn as one sheet of columns, each
// a strand with a place, a strength and a length of its own: many faint, a few bright, the
// bright ones longer. Neither spacing nor strength repeats, so where the strands crowd closer
// than the pixels (the sides of the margin, a jellyfish seen small) they blur into a haze
// instead of beating against the pixels into a hatched band. `columns` around the margin, half
// as many far.
void add_fringe(Builder& b, const Bell& bell, int columns, float length, Vec4 colour) {
    columns = b.steps(columns, 48);
    // Close up the strands fade out to nothing. The far model, seen small, keeps their ends and
    // parts them more sharply, so they still read as lashes a pixel or two wide.
    const bool far = b.detail < 1.0f;
    const float tip = far ? 0.6f : 0.0f;
    const std::uint32_t first = b.next();
    constexpr int kRows = 2;
    for (int i = 0; i <= kRows; ++i) {
        const float t = static_cast<float>(i) / kRows;
        for (int j = 0; j <= columns; ++j) {
            const int column = j % columns;  // the last column closes the ring on the first
            // How far around the margin, 0..1 (also the phase of the strand's sway).
            const float around = (static_cast<float>(j) + 0.8f * (hash01(column, 13) - 0.5f)) /
                                 static_cast<float>(columns);
            const float theta = kTau * around;
            const float bright = hash01(column, 12);
            const float strength =
                far ? std::min(1.0f, 1.6f * bright * bright) : 0.1f + 0.9f * bright * bright;
            const float len = length * (0.6f + 0.4f * hash01(column, 11) + 0.4f * bright);
            const Vec3 rim = bell.at(1.0f, theta) * 0.985f;
            const Vec3 out = glm::normalize(Vec3(rim.x, 0.0f, rim.z));
            const Vec3 p = rim + Vec3(0.0f, -len * t, 0.0f) - out * (0.1f * len * t);
            Vec4 c = colour;
            c.a *= strength * (1.0f - (1.0f - tip) * t * t);
            b.add(vertex(p, out, c, t, around, part_of(Part::tentacle)));
        }
    }
    b.grid(first, kRows, columns);
}

// --- markings on the bell

// A small soft disc lying just outside (or, with `depth` < 0, inside) the bell.
void add_spot(Builder& b, const Bell& bell, float v, float theta, float radius, Vec4 colour,
              float part, float depth = 0.006f) {
    const int kSegments = b.steps(7, 5);
    const Vec3 n = bell.normal(v, theta);
    const Vec3 t1 = glm::normalize(std::abs(n.y) < 0.9f ? glm::cross(n, Vec3(0, 1, 0))
                                                        : glm::cross(n, Vec3(1, 0, 0)));
    const Vec3 t2 = glm::cross(n, t1);
    const Vec3 at = bell.at(v, theta) + n * depth;
    const std::uint32_t c = b.add(vertex(at, n, colour, v, 0.0f, part));
    Vec4 edge = colour;
    edge.a = 0.0f;
    for (int j = 0; j <= kSegments; ++j) {
        const float a = kTau * static_cast<float>(j) / kSegments;
        b.add(vertex(at + (t1 * std::cos(a) + t2 * std::sin(a)) * radius, n, edge, v, 0.0f, part));
    }
    for (int j = 0; j < kSegments; ++j)
        b.tri(c, c + 1 + static_cast<std::uint32_t>(j), c + 2 + static_cast<std::uint32_t>(j));
}

// The bell's v at a distance `r` from its axis (the bell widens steadily to its margin).
float bell_v_at(const Bell& bell, float r) {
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 24; ++i) {
        const float mid = 0.5f * (lo + hi);
        const Vec3 p = bell.at(mid, 0.0f);
        (std::hypot(p.x, p.z) < r ? lo : hi) = mid;
    }
    return 0.5f * (lo + hi);
}

// A band along a curve across the bell (x, z in the plan), a little under the surface, soft at
// its edges: the moon jelly's horseshoes, the flower hat's canals.
void add_band(Builder& b, const Bell& bell, const std::function<Vec2(float)>& plan, int steps,
              float width, Vec4 colour) {
    steps = b.steps(steps, 10);
    const std::uint32_t first = b.next();
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 p = plan(t);
        const Vec2 q = plan(std::min(1.0f, t + 0.01f)) - plan(std::max(0.0f, t - 0.01f));
        const Vec2 side = glm::length(q) > 1e-6f ? glm::normalize(Vec2(-q.y, q.x)) : Vec2(1, 0);
        for (int k = 0; k < 3; ++k) {
            const float s = static_cast<float>(k - 1);
            const Vec2 at = p + side * (s * width * 0.5f);
            const float r = glm::length(at);
            const float theta = std::atan2(at.y, at.x);
            const float v = bell_v_at(bell, r);
            const Vec3 n = bell.normal(v, theta);
            Vec4 c = colour;
            if (k != 1) c.a *= 0.15f;
            // Ends fade.
            c.a *= smooth(0.0f, 0.08f, t) * smooth(0.0f, 0.08f, 1.0f - t);
            b.add(vertex(bell.at(v, theta) - n * 0.004f, n, c, v, 0.0f, part_of(Part::pattern)));
        }
    }
    for (int i = 0; i < steps; ++i) {
        const std::uint32_t a = first + static_cast<std::uint32_t>(i) * 3;
        b.quad(a, a + 1, a + 4, a + 3);
        b.quad(a + 1, a + 2, a + 5, a + 4);
    }
}

// Spots scattered over the bell, evenly by area, in a fixed order.
void add_spots(Builder& b, const Bell& bell, int count, float v_from, float v_to, float r_min,
               float r_max, Vec4 colour, int salt) {
    for (int i = 0; i < count; ++i) {
        const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float v = v_from + (v_to - v_from) * std::sqrt(f);
        const float theta = kTau * std::fmod(static_cast<float>(i) * 0.618034f, 1.0f) +
                            0.3f * (hash01(i, salt) - 0.5f);
        const float r = r_min + (r_max - r_min) * hash01(i, salt + 1);
        add_spot(b, bell, v, theta, r, colour, part_of(Part::pattern));
    }
}

// --- the kinds

void add_tentacles(Builder& b, const JellyLook& look, const Bell& bell, float width, float curl) {
    const float rim_r = bell.rim_r();
    const float rim_y = bell.rim_y();
    for (int i = 0; i < look.tentacles; ++i) {
        const float theta =
            kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(look.tentacles);
        const Vec3 root(std::cos(theta) * rim_r * 0.96f, rim_y, std::sin(theta) * rim_r * 0.96f);
        const Vec3 out = glm::normalize(Vec3(root.x, 0, root.z));
        const Vec3 side(-out.z, 0, out.x);
        const float seed = hash01(i, 3);
        const float len = look.tentacle_length * look.size * (0.75f + 0.5f * hash01(i, 5));
        const int steps = len > 2.5f ? 16 : 10;
        Vec4 tip = look.tentacle;
        tip.a *= 0.15f;
        add_thread(
            b,
            [=](float t) {
                return root + Vec3(0.0f, -len * t, 0.0f) - out * (0.1f * len * t * t) +
                       side * (curl * std::sin(t * kPi * 1.5f + seed * kTau) * 0.06f * len) +
                       out * (0.05f * len * std::sin(t * kPi));
            },
            steps, [&](float t) { return width * look.size * (1.0f - 0.7f * t); },
            [&](float t) { return mix(look.tentacle, tip, t); }, seed, Part::tentacle);
    }
}

void add_arms(Builder& b, const JellyLook& look, const Bell& bell, int arms, float length,
              float width, Vec4 colour, Vec4 edge, float frills, float twist, float spread) {
    for (int i = 0; i < arms; ++i) {
        const float a = kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(arms);
        const Vec3 root(std::cos(a) * bell.radius * 0.1f, bell.rim_y() + bell.height * 0.25f,
                        std::sin(a) * bell.radius * 0.1f);
        add_frilled_arm(b, root, length * look.size * (0.85f + 0.3f * hash01(i, 7)),
                        width * look.size, colour, edge,
                        static_cast<float>(i) / static_cast<float>(arms), frills, twist, spread);
    }
}

// ---------------------------------------------------------------------------------------------
// Kinds of their own: the comb jelly, the flower hat

// The comb jelly: an egg-shaped clear body with two broad lobes and eight rows of combs.
void build_comb_jelly(Builder& b, const JellyLook& look) {
    const float r = look.size * 0.5f;
    const float half = look.size * look.bell_height * 0.5f;
    // Flattened across one plane, as the animal is.
    auto body = [=](float s, float theta) {
        const float a = s * kPi * 0.93f;
        const float rr = r * std::sin(a) * (1.0f - 0.08f * s);
        return Vec3(rr * std::cos(theta), half * std::cos(a) + half * 0.15f,
                    rr * std::sin(theta) * 0.78f);
    };
    add_surface(
        b, [&](float u, float v) { return body(v, u * kTau); }, b.steps(14, 8), b.steps(48, 24),
        Vec3(0.0f),
        [&](float, float v) {
            Vec4 c = look.body;
            c.a *= 0.6f + 0.8f * v * v;
            return c;
        },
        [](float v) { return v; }, Part::bell);
    // The lobes: broad sheets on the flat sides, reaching past the mouth. Thin flesh, not a
    // bell: no glowing margin, and they sway a little, more towards the free edge.
    for (int lobe = 0; lobe < 2; ++lobe) {
        const float centre = kPi * static_cast<float>(lobe);
        add_surface(
            b,
            [&](float u, float v) {
                const float theta =
                    centre + (u - 0.5f) * 2.6f * std::sqrt(std::max(0.0f, 1.0f - v * v * 0.45f));
                const Vec3 top = body(0.5f, theta);
                const float drop = v * half * 0.8f;
                const float out = 1.0f + 0.06f * std::sin(v * kPi * 0.7f);
                return Vec3(top.x * out, top.y - drop, top.z * out * 0.9f);
            },
            b.steps(8, 5), b.steps(14, 8), Vec3(0.0f, -half * 0.2f, 0.0f),
            [&](float u, float v) {
                Vec4 c = look.body;
                // Soft at the sides and fading out at the free edge: no points to read as ears.
                c.a *= (0.8f + 0.4f * v) * smooth(0.0f, 0.35f, std::min(u, 1.0f - u) * 2.0f) *
                       (1.0f - smooth(0.6f, 1.0f, v));
                return c;
            },
            [](float v) { return 0.35f * v; }, Part::inner);
    }
    b.mesh.shell_indices = static_cast<std::uint32_t>(b.mesh.indices.size());
    // Eight rows of combs from the top down; each plate shimmers as the wave runs along.
    for (int row = 0; row < 8; ++row) {
        const float theta = kTau * (static_cast<float>(row) + 0.5f) / 8.0f;
        const float seed = static_cast<float>(row) / 8.0f;
        const int kPlates = b.steps(30, 18);
        for (int k = 0; k < kPlates; ++k) {
            const float s0 = 0.08f + 0.62f * static_cast<float>(k) / static_cast<float>(kPlates);
            const float s1 = s0 + 0.62f / static_cast<float>(kPlates) * 0.55f;
            const Vec3 a = body(s0, theta), c = body(s1, theta);
            const Vec3 n = glm::normalize(body(0.5f * (s0 + s1), theta) - Vec3(0, half * 0.15f, 0));
            const Vec3 side = glm::normalize(glm::cross(c - a, n)) * (look.size * 0.016f);
            const Vec3 lift = n * (look.size * 0.012f);
            const float along = static_cast<float>(k) / static_cast<float>(kPlates - 1);
            const std::uint32_t first = b.next();
            const Vec4 col(1.0f, 1.0f, 1.0f, 0.9f);
            for (const Vec3& p : {a - side, a + side, c + side, c - side})
                b.add(vertex(p + lift, n, col, along, seed, part_of(Part::comb)));
            b.quad(first, first + 1, first + 2, first + 3);
        }
        // A faint line under the combs, so a row reads when its light has passed.
        add_thread(
            b, [&](float t) { return body(0.08f + 0.62f * t, theta) * 1.004f; }, 14,
            [&](float) { return look.size * 0.018f; },
            [](float) { return Vec4(0.85f, 0.95f, 1.0f, 0.3f); }, seed, Part::comb);
    }
    // The balance organ at the top: a small light.
    Vec4 top = rgb(0xFFFFFF, 0.9f);
    const Vec3 apex = body(0.03f, 0.0f);
    const std::uint32_t c =
        b.add(vertex(apex, Vec3(0, 1, 0), top, 0.0f, 0.0f, part_of(Part::pattern) + kLightFlag));
    top.a = 0.0f;
    for (int j = 0; j <= 10; ++j) {
        const float a = kTau * static_cast<float>(j) / 10.0f;
        b.add(vertex(apex + Vec3(std::cos(a), 0.0f, std::sin(a)) * (look.size * 0.07f),
                     Vec3(0, 1, 0), top, 0.0f, 0.0f, part_of(Part::pattern) + kLightFlag));
    }
    for (std::uint32_t j = 0; j < 10; ++j)
        b.tri(c, c + 1 + j, c + 2 + j);
}

// The flower hat: tentacles that leave the margin and curl back up over the bell, banded in
// yellow-green and tipped in bright pink.
void add_flower_tentacles(Builder& b, const JellyLook& look, const Bell& bell) {
    for (int i = 0; i < look.tentacles; ++i) {
        const float theta = kTau * (static_cast<float>(i) + 0.5f * hash01(i, 13)) /
                            static_cast<float>(look.tentacles);
        const float v0 = 0.78f + 0.22f * hash01(i, 17);
        const Vec3 root = bell.at(v0, theta) * 0.98f;
        const Vec3 out = glm::normalize(Vec3(root.x, 0, root.z));
        const float len = look.tentacle_length * look.size * (0.65f + 0.7f * hash01(i, 19));
        const float bend = kPi * (0.55f + 0.4f * hash01(i, 23));
        const float seed = hash01(i, 29);
        auto path = [=](float t) {
            // Down, then out, then up: the direction turns as the tentacle goes.
            Vec3 p = root;
            constexpr int kSub = 12;
            const int n = static_cast<int>(t * kSub);
            const float dt = 1.0f / kSub;
            for (int k = 0; k <= n; ++k) {
                const float s = std::min(t, static_cast<float>(k) * dt);
                const float step = std::min(dt, t - s);
                if (step <= 0.0f) break;
                const float phi = (s + step * 0.5f) * bend + 0.2f;
                p += (Vec3(0.0f, -std::cos(phi), 0.0f) + out * std::sin(phi)) * (len * step);
            }
            return p;
        };
        const Vec4 base = look.tentacle;
        const Vec4 band = rgb(0xD8F060, 0.85f);
        const Vec4 tip = rgb(0xFF4FA8, 0.95f);
        add_thread(
            b, path, 14, [&](float t) { return look.size * (0.026f - 0.012f * t); },
            [&](float t) {
                if (t < 0.55f) return mix(base, band, smooth(0.35f, 0.55f, t));
                if (t < 0.75f) return mix(band, Vec4(Vec3(base), 0.5f), smooth(0.6f, 0.75f, t));
                return mix(Vec4(Vec3(base), 0.5f), tip, smooth(0.78f, 0.9f, t));
            },
            seed, Part::tentacle);
        // A glowing bead at the tip, moving with it.
        const Vec3 end = path(1.0f);
        Vec4 glow = rgb(0xFF7AC0, 0.8f);
        const std::uint32_t c =
            b.add(vertex(end, out, glow, 1.0f, seed, part_of(Part::tentacle) + kLightFlag));
        glow.a = 0.0f;
        const Vec3 side(-out.z, 0, out.x);
        for (int j = 0; j <= 8; ++j) {
            const float a = kTau * static_cast<float>(j) / 8.0f;
            const Vec3 d = (side * std::cos(a) + Vec3(0, 1, 0) * std::sin(a)) * (look.size * 0.04f);
            b.add(vertex(end + d, out, glow, 1.0f, seed, part_of(Part::tentacle) + kLightFlag));
        }
        for (std::uint32_t j = 0; j < 8; ++j)
            b.tri(c, c + 1 + j, c + 2 + j);
    }
}

// ---------------------------------------------------------------------------------------------
// A whole jellyfish

std::unique_ptr<Mesh> build_jelly(int kind, float detail) {
    const JellyLook& look = jelly_look(kind);
    Builder b;
    b.detail = detail;
    Bell bell = bell_of(look);
    // With fewer than four columns to a scallop (the far model) the margin is round: a scallop
    // drawn with one column is a corner, and the bell seen from above a polygon.
    if (bell_columns(b, look) < bell.lobes * 4) bell.lobes = 0;
    if (kind == 6) {
        build_comb_jelly(b, look);
    } else {
        add_bell(b, look, kind, bell);
        b.mesh.shell_indices = static_cast<std::uint32_t>(b.mesh.indices.size());
    }
    const float rim_r = bell.rim_r();
    switch (kind) {
        case 1: {
            // Four pink horseshoes, open towards the middle, and a short fine fringe.
            for (int i = 0; i < 4; ++i) {
                const float a = kPi * 0.5f * static_cast<float>(i) + kPi * 0.25f;
                const Vec2 c = Vec2(std::cos(a), std::sin(a)) * (rim_r * 0.34f);
                const float rho = rim_r * 0.17f;
                add_band(
                    b, bell,
                    [=](float t) {
                        const float ang = a + kPi + 0.55f + t * (kTau - 1.1f);
                        return c + Vec2(std::cos(ang), std::sin(ang)) * rho;
                    },
                    28, rim_r * 0.13f, look.inner);
            }
            add_fringe(b, bell, 240, look.tentacle_length * look.size, rgb(0xE8F4FF, 0.16f));
            add_arms(b, look, bell, 4, 0.3f, 0.09f, rgb(0xE8F4FF, 0.2f), rgb(0xFFC8E6, 0.3f), 2.0f,
                     0.3f, 1.0f);
            // The margin's sense organs: eight small lights.
            for (int i = 0; i < 8; ++i)
                add_spot(b, bell, 0.99f, kPi * 0.25f * static_cast<float>(i), look.size * 0.022f,
                         rgb(0xFFF0FA, 0.9f), part_of(Part::pattern) + kLightFlag);
            break;
        }
        case 2:
            add_arms(b, look, bell, 8, look.tentacle_length, 0.15f, look.inner,
                     rgb(0xB898FF, 0.75f), 9.0f, 0.9f, 3.0f);
            break;
        case 3:
            add_tentacles(b, look, bell, 0.016f, 0.4f);
            add_arms(b, look, bell, 4, 1.5f, 0.17f, look.inner, rgb(0xFFF4E8, 0.75f), 6.0f, 0.5f,
                     1.5f);
            break;
        case 4: {
            // Stubby frilled arms, each ending in a pale club.
            add_arms(b, look, bell, 8, 0.42f, 0.16f, rgb(0xD8B890, 0.55f), rgb(0xFFF0D8, 0.65f),
                     3.0f, 0.2f, 1.0f);
            for (int i = 0; i < 8; ++i) {
                const float a = kTau * (static_cast<float>(i) + 0.5f) / 8.0f;
                const Vec3 root(std::cos(a) * rim_r * 0.3f, bell.rim_y() - look.size * 0.3f,
                                std::sin(a) * rim_r * 0.3f);
                const float len = look.tentacle_length * look.size * (0.8f + 0.4f * hash01(i, 31));
                add_thread(
                    b, [=](float t) { return root + Vec3(0.0f, -len * t, 0.0f); }, 10,
                    [&](float t) { return look.size * (0.07f - 0.05f * t * t); },
                    [&](float t) {
                        Vec4 c = look.tentacle;
                        c.a *= 1.0f - 0.5f * t;
                        return c;
                    },
                    hash01(i, 37), Part::tentacle);
            }
            add_spots(b, bell, 46, 0.08f, 0.95f, look.size * 0.022f, look.size * 0.05f, look.inner,
                      41);
            break;
        }
        case 5:
            add_tentacles(b, look, bell, 0.014f, 0.6f);
            add_arms(b, look, bell, 4, 0.9f, 0.12f, rgb(0xFFB4A8, 0.6f), rgb(0xFFE4DA, 0.75f), 5.0f,
                     0.6f, 1.5f);
            add_spots(b, bell, 40, 0.2f, 0.9f, look.size * 0.012f, look.size * 0.02f,
                      rgb(0xFFF4F0, 0.75f), 43);
            break;
        case 7:
            add_flower_tentacles(b, look, bell);
            add_fringe(b, bell, 96, 0.06f * look.size, rgb(0xE4FFF2, 0.22f));
            // Frilled gonads along the four canals.
            for (int i = 0; i < 4; ++i) {
                const float a = kPi * 0.5f * static_cast<float>(i);
                add_band(
                    b, bell,
                    [=](float t) {
                        const float r = rim_r * (0.18f + 0.6f * t);
                        const float w = 0.05f * std::sin(t * kTau * 3.0f);
                        return Vec2(std::cos(a + w), std::sin(a + w)) * r;
                    },
                    24, rim_r * 0.09f, rgb(0xF0A8C8, 0.55f));
            }
            break;
        case 8:
            add_tentacles(b, look, bell, 0.026f, 0.5f);
            add_arms(b, look, bell, 4, 2.0f, 0.18f, rgb(0xC862B4, 0.62f), rgb(0xFFB8EA, 0.8f), 7.0f,
                     0.6f, 1.5f);
            add_spots(b, bell, 80, 0.06f, 0.96f, look.size * 0.014f, look.size * 0.028f, look.inner,
                      47);
            break;
        default:
            break;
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

// ---------------------------------------------------------------------------------------------
// The tank and its floor

// The floor: one flat quad of sand, `colour` at its centre and darker towards its edges. The
// model program shades it per pixel from where on it a pixel lies, which each corner carries
// in along and seed (-1..1 across the floor).
void add_floor(Builder& b, float y, float half, Vec3 colour) {
    const std::uint32_t first = static_cast<std::uint32_t>(b.mesh.vertices.size());
    for (const Vec2 at : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
        MeshVertex mv;
        mv.position = Vec3(at.x * half, y, at.y * half);
        mv.normal = Vec3(0.0f, 1.0f, 0.0f);
        mv.color = Vec4(colour, 1.0f);
        mv.along = at.x;
        mv.seed = at.y;
        mv.part = static_cast<float>(Part::solid);
        b.add(mv);
    }
    b.quad(first, first + 1, first + 2, first + 3);
}

// A thin bar of glass edge from a to b, square in section, lit where it faces the viewer: the
// whole of it, or the part above the height `cut` or the part below (where it stands in sand).
enum class Half { whole, above, below };
void add_bar(Builder& b, Vec3 a, Vec3 c, float width, Half half = Half::whole, float cut = 0.0f) {
    const Vec3 axis = glm::normalize(c - a);
    const Vec3 u = glm::normalize(std::abs(axis.y) < 0.9f ? glm::cross(axis, Vec3(0, 1, 0))
                                                          : glm::cross(axis, Vec3(1, 0, 0)));
    const Vec3 v = glm::cross(axis, u);
    const Vec3 corner[4] = {u + v, -u + v, -u - v, u - v};
    for (int side = 0; side < 4; ++side) {
        const Vec3 p0 = corner[side] * (width * 0.5f);
        const Vec3 p1 = corner[(side + 1) % 4] * (width * 0.5f);
        const Vec3 n = glm::normalize(p0 + p1);
        // Each side is flat along the bar or across it, so moving its corners to the cut
        // leaves the side's part on that side of it.
        Vec3 corners[4] = {a + p0, a + p1, c + p1, c + p0};
        int moved = 0;
        for (Vec3& p : corners) {
            const float y = half == Half::above   ? std::max(p.y, cut)
                            : half == Half::below ? std::min(p.y, cut)
                                                  : p.y;
            moved += y != p.y;
            p.y = y;
        }
        if (moved == 4) continue;  // wholly on the other side
        const std::uint32_t first = static_cast<std::uint32_t>(b.mesh.vertices.size());
        for (const Vec3& p : corners) {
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
    const float floor_y = lo.y + 0.01f;
    add_floor(b, floor_y, 0.5f, Vec3(1.0f));
    for (std::size_t i = floor_first; i < b.mesh.vertices.size(); ++i) {
        Vec3& p = b.mesh.vertices[i].position;
        p.x = mid.x + p.x * size.x;
        p.z = mid.z + p.z * size.z;
    }
    const auto opaque = static_cast<std::uint32_t>(b.mesh.indices.size());
    b.mesh.opaque_indices = opaque;
    // The glass shows as its edges. The back and side edges go behind the jellyfish, and what
    // of them is in the sand goes before the floor, which hides it where it covers it. The
    // four edges of the front pane (nearest the camera) are drawn after everything else,
    // whole: the floor hides next to nothing of them.
    constexpr float kBar = 0.05f;
    auto at = [&](int x, int y, int z) {
        return Vec3(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z);
    };
    std::vector<std::pair<Vec3, Vec3>> behind;
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            behind.emplace_back(at(x, y, 0), at(x, y, 1));
    behind.emplace_back(at(0, 0, 1), at(1, 0, 1));
    behind.emplace_back(at(0, 1, 1), at(1, 1, 1));
    behind.emplace_back(at(0, 0, 1), at(0, 1, 1));
    behind.emplace_back(at(1, 0, 1), at(1, 1, 1));
    for (const auto& [from, to] : behind)
        add_bar(b, from, to, kBar, Half::below, floor_y);
    b.mesh.under_indices = static_cast<std::uint32_t>(b.mesh.indices.size()) - opaque;
    for (const auto& [from, to] : behind)
        add_bar(b, from, to, kBar, Half::above, floor_y);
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
    add_floor(b, 0.0f, 0.5f, Vec3(1.0f));
    b.mesh.opaque_indices = static_cast<std::uint32_t>(b.mesh.indices.size());
    return std::make_unique<Mesh>(std::move(b.mesh));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lookups: looks, meshes by name, backgrounds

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

const Mesh* find_mesh(std::string_view name, Detail detail) {
    static std::map<std::string, std::unique_ptr<Mesh>, std::less<>> cache[2];
    const int kind = jelly_kind(name);
    // Only jellyfish have a far version; everything else is the same near and far.
    auto& shelf = cache[kind && detail == Detail::far ? 1 : 0];
    if (auto it = shelf.find(name); it != shelf.end()) return it->second.get();
    std::unique_ptr<Mesh> m;
    if (kind)
        m = build_jelly(kind, &shelf == &cache[1] ? 0.5f : 1.0f);
    else if (name == "tank")
        m = build_tank();
    else if (name == "floor")
        m = build_floor();
    if (m) {
        // Built by appending: kept for as long as the game runs, without the room to grow.
        m->vertices.shrink_to_fit();
        m->indices.shrink_to_fit();
        // Room for the sway and the pulse, which move vertices a little outwards.
        float r = 0.0f;
        for (const MeshVertex& v : m->vertices)
            r = std::max(r, glm::length(v.position));
        m->radius = r * 1.15f;
    }
    const Mesh* out = m.get();
    shelf.emplace(std::string(name), std::move(m));  // unknown names are remembered as null
    return out;
}

bool find_background(std::string_view name, Gradient& out) {
    static const std::array<Gradient, kBackgrounds> table = [] {
        std::array<Gradient, kBackgrounds> t{};
        auto set = [&](int i, unsigned top, unsigned middle, unsigned bottom, unsigned haze,
                       unsigned shaft, unsigned speck, unsigned sand, float shafts) {
            Gradient& g = t[static_cast<std::size_t>(i)];
            g.top = rgb3(top);
            g.middle = rgb3(middle);
            g.bottom = rgb3(bottom);
            g.haze = rgb3(haze);
            g.shaft = rgb3(shaft);
            g.speck = rgb3(speck);
            g.sand = rgb3(sand);
            g.shafts = shafts;
        };
        // Deep night blue.
        set(0, 0x2A5CA8, 0x16286A, 0x060A24, 0x7FB6FF, 0x9CC8FF, 0xBFDFFF, 0x4A5474, 1.0f);
        // Violet dusk.
        set(1, 0x7A4AC0, 0x3A1F78, 0x120828, 0xD6A8FF, 0xE0C0FF, 0xF0D8FF, 0x5C4C7C, 0.8f);
        // A turquoise lagoon over pale sand.
        set(2, 0x3CC4C4, 0x137A94, 0x062E48, 0xB8FFF0, 0xD8FFF4, 0xE0FFFA, 0xB8B498, 1.35f);
        // Sunset through the surface.
        set(3, 0xF0895A, 0x98397A, 0x22123A, 0xFFD090, 0xFFC898, 0xFFE0C0, 0x86607A, 1.1f);
        // Moonlight: silver from above, a moon's glow in the ripples.
        set(4, 0x566E94, 0x1F2C4C, 0x070B18, 0xE8F0FF, 0xDDE8FF, 0xFFFFFF, 0x586074, 0.7f);
        t[4].moon = 1.0f;
        // Aurora: green curtains over dark water.
        set(5, 0x1C6858, 0x0B3234, 0x040E14, 0x80FFC0, 0x98FFD0, 0xC8FFE0, 0x3A5652, 0.35f);
        t[5].aurora = 1.0f;
        // Coral pink shallows.
        set(6, 0xEE8AA0, 0x9E4670, 0x2A1030, 0xFFC8D0, 0xFFD8E0, 0xFFE8F0, 0xA8747E, 1.0f);
        // A starry abyss.
        set(7, 0x121840, 0x070920, 0x020208, 0x6A78FF, 0x8090FF, 0xC0C8FF, 0x20243A, 0.2f);
        t[7].stars = 1.0f;
        return t;
    }();
    if (!name.starts_with("bg_") || name.size() != 4) return false;
    const char c = name[3];
    if (c < '0' || c > '7') return false;
    out = table[static_cast<std::size_t>(c - '0')];
    return true;
}

}  // namespace nl::art
