/*
 * Paints the icon pixel by pixel from signed distances, negative inside a shape, which cover turns
 * into soft edges. For each pixel app_icon_rgba measures the rounded plate, mixes the water with
 * its glow, then lays the shapes of the "jelly" icon over it in list order. The plate alone sets
 * the alpha, and the colours are not multiplied by it.
 */
#include "art/app_icon.h"

#include <algorithm>
#include <cmath>

#include "art/meshes.h"
#include "art/shapes.h"

namespace nl::art {

namespace {

// The half size includes the rounding: the box is shrunk by r and grown again at the end, so the
// plate's 0.92 with r 0.36 has a core of 0.56.
float sd_box(Vec2 p, Vec2 half, float r) {
    const Vec2 q = glm::abs(p) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float sd_segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    // The floor on the divisor makes a segment of no length measure the distance to point a
    // instead of dividing 0 by 0.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

float sd_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d = std::min({sd_segment(p, a, b), sd_segment(p, b, c), sd_segment(p, c, a)});
    auto side = [&](Vec2 u, Vec2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
    const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    return inside ? -d : d;
}

// The signed distance to one of an icon's shapes, in icon units (as the interface draws them).
float distance(const IconShape& s, Vec2 p) {
    switch (s.kind) {
        case IconShape::disc:
            return glm::length(p - s.a) - s.r;
        case IconShape::ring:
            return std::abs(glm::length(p - s.a) - s.r) - s.width * 0.5f;
        case IconShape::arc: {
            const Vec2 q = p - s.a;
            const float half = s.width * 0.5f;
            // b.x is the start angle and b.y the sweep. The added two turns keep the input of fmod
            // positive: start 3 and angle -3 give -6 + 12.57, which wraps to 0.28.
            const float rel = std::fmod(std::atan2(q.y, q.x) - s.b.x + 4.0f * 3.14159265f,
                                        2.0f * 3.14159265f);
            if (rel <= s.b.y) return std::abs(glm::length(q) - s.r) - half;
            // Outside the sweep the nearer end point counts, which gives the stroke round caps.
            const Vec2 e1 = s.r * Vec2(std::cos(s.b.x), std::sin(s.b.x));
            const Vec2 e2 = s.r * Vec2(std::cos(s.b.x + s.b.y), std::sin(s.b.x + s.b.y));
            return std::min(glm::length(q - e1), glm::length(q - e2)) - half;
        }
        case IconShape::segment:
            return sd_segment(p, s.a, s.b) - s.width * 0.5f;
        case IconShape::triangle:
            return sd_triangle(p, s.a, s.b, s.c);
        case IconShape::box:
            return sd_box(p - s.a, s.b, s.r);
    }
    return 1e9f;
}

// The ramp is one pixel wide: a distance of 0 gives 0.5, half a pixel inside gives 1 and half a
// pixel outside gives 0.
float cover(float d, float pixel) {
    return std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
}

}  // namespace

std::vector<std::uint8_t> app_icon_rgba(int size) {
    size = std::max(size, 1);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
    Gradient water;
    find_background("bg_0", water);
    const JellyLook& moon = jelly_look(1);
    const std::vector<IconShape>* jelly = find_icon("jelly");
    const Vec3 ink = glm::mix(Vec3(moon.rim), Vec3(1.0f), 0.45f);
    // Plate space: -1..1 across the icon, y down; the jelly fills the middle.
    const float pixel = 2.0f / static_cast<float>(size);
    constexpr float kJellyScale = 0.58f;
    const Vec2 jelly_centre(0.0f, -0.06f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vec2 p((static_cast<float>(x) + 0.5f) * pixel - 1.0f,
                         (static_cast<float>(y) + 0.5f) * pixel - 1.0f);
            const float plate = cover(sd_box(p, Vec2(0.92f), 0.36f), pixel);
            // Water from the lit top to the deep, with a glow behind the jellyfish.
            const float t = (p.y + 1.0f) * 0.5f;
            Vec3 c = t < 0.5f ? glm::mix(water.top, water.middle, t * 2.0f)
                              : glm::mix(water.middle, water.bottom, (t - 0.5f) * 2.0f);
            const Vec2 g = p - jelly_centre;
            c += water.haze * 0.35f * std::exp(-glm::dot(g, g) * 2.2f);
            if (jelly) {
                const Vec2 q = (p - jelly_centre) / kJellyScale;
                float ink_cover = 0.0f;
                for (const IconShape& s : *jelly) {
                    // The distance is in icon units; scaling it back to plate units, in which
                    // pixel is measured, keeps the edge one pixel wide.
                    const float a = cover(distance(s, q) * kJellyScale, pixel) * s.alpha;
                    // A cut erases only the ink of earlier shapes, so list order matters. Overlaps
                    // take the stronger cover instead of adding up.
                    ink_cover = s.cut ? ink_cover * (1.0f - a) : std::max(ink_cover, a);
                }
                c = glm::mix(c, ink, ink_cover);
            }
            std::uint8_t* px = &out[(static_cast<std::size_t>(y) * size + x) * 4];
            for (int i = 0; i < 3; ++i)
                px[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
            px[3] = static_cast<std::uint8_t>(std::lround(plate * 255.0f));
        }
    }
    return out;
}

}  // namespace nl::art
