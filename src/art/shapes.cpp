/*
 * Describes the interface's icons as ordered lists of simple shapes and looks them up by name. The
 * first lookup builds the whole table, and later ones read the same table, which stays constant.
 * Small helpers fill in one shape each, and build() joins them into icons around the origin,
 * mostly within -1 to 1, with y pointing down. Order in a list matters: a cut stands after the
 * shapes it opens and before those that show inside the hole.
 */
#include "art/shapes.h"

#include <cmath>
#include <map>
#include <string>

namespace nl::art {

namespace {

constexpr float kPi = 3.14159265f;
using Shapes = std::vector<IconShape>;

IconShape disc(Vec2 c, float r, float alpha = 1.0f) {
    IconShape s;
    s.kind = IconShape::disc;
    s.a = c;
    s.r = r;
    s.alpha = alpha;
    return s;
}
IconShape ring(Vec2 c, float r, float w) {
    IconShape s;
    s.kind = IconShape::ring;
    s.a = c;
    s.r = r;
    s.width = w;
    return s;
}
// Angles are measured on the screen: 0 to the right, pi / 2 straight down.
IconShape arc(Vec2 c, float r, float w, float start, float sweep) {
    IconShape s;
    s.kind = IconShape::arc;
    s.a = c;
    s.r = r;
    s.width = w;
    // For an arc b is no point: x holds the start angle and y the sweep, in radians. A start of pi
    // with a sweep of pi runs from the left over the top to the right, because y points down.
    s.b = {start, sweep};
    return s;
}
IconShape seg(Vec2 a, Vec2 b, float w) {
    IconShape s;
    s.kind = IconShape::segment;
    s.a = a;
    s.b = b;
    s.width = w;
    return s;
}
// The corners come in either winding: the star passes both, with its tip and its centre on
// opposite sides of the same edge.
IconShape tri(Vec2 a, Vec2 b, Vec2 c) {
    IconShape s;
    s.kind = IconShape::triangle;
    s.a = a;
    s.b = b;
    s.c = c;
    return s;
}
// Here b holds half the width and height, not a second corner: the camera's {0.82, 0.55} gives a
// body 1.64 wide and 1.1 tall. r rounds the corners.
IconShape box(Vec2 c, Vec2 half, float r) {
    IconShape s;
    s.kind = IconShape::box;
    s.a = c;
    s.b = half;
    s.r = r;
    return s;
}
// Works on its own copy and marks it as a hole, so any of the helpers above can be wrapped in it.
IconShape cut(IconShape s) {
    s.cut = true;
    return s;
}

// Appends in the given order, for icons that are put together in several steps.
void add(Shapes& out, std::initializer_list<IconShape> list) {
    out.insert(out.end(), list.begin(), list.end());
}

Shapes chevron(float dir_x, float dir_y) {
    // Points towards (dir_x, dir_y).
    const Vec2 d(dir_x, dir_y);
    // A quarter turn from d and just as long, so both arms mirror each other. The direction should
    // have length 1, since the icon's size scales with it.
    const Vec2 p(-dir_y, dir_x);
    const Vec2 tip = d * 0.45f;
    // For (1, 0) the tip is at (0.45, 0) and the arms run back to (-0.25, 0.6) and (-0.25, -0.6).
    return {seg(tip, -d * 0.25f + p * 0.6f, 0.26f), seg(tip, -d * 0.25f - p * 0.6f, 0.26f)};
}

// A fat arrow towards (dir_x, dir_y), for the guide's pointers.
Shapes pointer(float dir_x, float dir_y) {
    const Vec2 d(dir_x, dir_y);
    const Vec2 p(-dir_y, dir_x);
    // The shaft runs on to 0.1 while the head's base lies at 0.02, so the two overlap and no gap
    // shows between them. For (0, -1) the tip is at (0, -0.92).
    return {seg(-d * 0.8f, d * 0.1f, 0.42f), tri(d * 0.92f, d * 0.02f + p * 0.74f, d * 0.02f - p * 0.74f)};
}

// The part that both sound icons share. It returns a new list each time, so each icon can add its
// own marks. The cone's point at x -0.5 lies inside the box, which ends at -0.38.
Shapes speaker() {
    return {box({-0.55f, 0.0f}, {0.17f, 0.24f}, 0.06f),
            tri({-0.5f, 0.0f}, {0.05f, -0.62f}, {0.05f, 0.62f})};
}

// std::less<> lets find_icon search with a string_view without making a string first. Assigning to
// a name twice would silently replace the earlier icon.
std::map<std::string, Shapes, std::less<>> build() {
    std::map<std::string, Shapes, std::less<>> m;
    m["push_left"] = chevron(-1, 0);
    m["push_right"] = chevron(1, 0);
    m["up"] = chevron(0, -1);
    m["down"] = chevron(0, 1);
    m["point_up"] = pointer(0, -1);
    m["point_down"] = pointer(0, 1);
    m["point_left"] = pointer(-1, 0);
    m["point_right"] = pointer(1, 0);

    Shapes feed;
    // The arc runs from 0.25 to pi - 0.25 through straight down. Its ends lie at about (±0.70,
    // 0.18), on the straight rim, which closes the bowl.
    add(feed, {disc({0.0f, -0.45f}, 0.16f), disc({-0.35f, -0.05f}, 0.13f),
               disc({0.32f, -0.12f}, 0.12f), arc({0.0f, 0.0f}, 0.72f, 0.17f, 0.25f, kPi - 0.5f),
               seg({-0.72f, 0.18f}, {0.72f, 0.18f}, 0.17f)});
    m["feed"] = feed;

    Shapes camera;
    // The cut of radius 0.36 comes before the disc of 0.22, which leaves a clear ring 0.14 wide
    // around the lens. Put after the disc, the cut would take the lens away too.
    add(camera, {box({-0.3f, -0.5f}, {0.24f, 0.14f}, 0.07f),
                 box({0.0f, 0.1f}, {0.82f, 0.55f}, 0.2f), cut(disc({0.0f, 0.12f}, 0.36f)),
                 disc({0.0f, 0.12f}, 0.22f), cut(disc({0.55f, -0.2f}, 0.08f))});
    m["camera"] = camera;

    m["menu"] = {seg({-0.55f, -0.45f}, {0.55f, -0.45f}, 0.2f),
                 seg({-0.55f, 0.0f}, {0.55f, 0.0f}, 0.2f),
                 seg({-0.55f, 0.45f}, {0.55f, 0.45f}, 0.2f)};
    m["close"] = {seg({-0.55f, -0.55f}, {0.55f, 0.55f}, 0.26f),
                  seg({0.55f, -0.55f}, {-0.55f, 0.55f}, 0.26f)};
    m["back"] = {seg({0.6f, 0.0f}, {-0.5f, 0.0f}, 0.24f),
                 seg({-0.55f, 0.0f}, {-0.1f, -0.48f}, 0.24f),
                 seg({-0.55f, 0.0f}, {-0.1f, 0.48f}, 0.24f)};
    // The handle's ends at y -0.28 sit just under the bag's top edge at -0.3, so they join.
    m["shop"] = {arc({0.0f, -0.28f}, 0.33f, 0.15f, kPi, kPi),
                 box({0.0f, 0.22f}, {0.66f, 0.52f}, 0.14f)};

    Shapes on = speaker();
    // Sweeping 1.7 from -0.85 ends at 0.85, so both waves are centred on the right-hand direction.
    add(on, {arc({0.05f, 0.0f}, 0.38f, 0.13f, -0.85f, 1.7f),
             arc({0.05f, 0.0f}, 0.7f, 0.13f, -0.85f, 1.7f)});
    m["sound_on"] = on;
    Shapes off = speaker();
    add(off,
        {seg({0.35f, -0.3f}, {0.85f, 0.3f}, 0.16f), seg({0.85f, -0.3f}, {0.35f, 0.3f}, 0.16f)});
    m["sound_off"] = off;
    // The stem's left side, at x -0.165, lies well within the note's head, which reaches -0.07.
    m["music"] = {disc({-0.32f, 0.45f}, 0.25f), seg({-0.1f, 0.45f}, {-0.1f, -0.62f}, 0.13f),
                  seg({-0.1f, -0.62f}, {0.5f, -0.42f}, 0.17f),
                  seg({0.5f, -0.42f}, {0.5f, -0.1f}, 0.13f)};

    m["plus"] = {seg({-0.6f, 0.0f}, {0.6f, 0.0f}, 0.26f), seg({0.0f, -0.6f}, {0.0f, 0.6f}, 0.26f)};
    m["minus"] = {seg({-0.6f, 0.0f}, {0.6f, 0.0f}, 0.26f)};
    m["check"] = {seg({-0.6f, 0.0f}, {-0.18f, 0.42f}, 0.26f),
                  seg({-0.18f, 0.42f}, {0.62f, -0.48f}, 0.26f)};

    Shapes star;
    for (int i = 0; i < 5; ++i) {
        // The first point is straight up, at -pi / 2, and the others follow every 72 degrees. The
        // inner corners lie 36 degrees to either side, so one point's right corner is the next
        // one's left.
        const float a = -kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / 5.0f;
        const float l = a - kPi / 5.0f;
        const float r = a + kPi / 5.0f;
        // The shift of 0.06 centres the star by height: without it the star would span -0.85 to
        // 0.69, with it about -0.79 to 0.75.
        const Vec2 tip(std::cos(a) * 0.85f, std::sin(a) * 0.85f + 0.06f);
        const Vec2 il(std::cos(l) * 0.36f, std::sin(l) * 0.36f + 0.06f);
        const Vec2 ir(std::cos(r) * 0.36f, std::sin(r) * 0.36f + 0.06f);
        // Each point is an outer spike and an inner wedge on the same edge, so ten triangles make
        // up the star.
        star.push_back(tri(tip, il, ir));
        star.push_back(tri({0.0f, 0.06f}, il, ir));
    }
    // One disc over the middle, so the soft seams of the triangles do not show there.
    star.push_back(disc({0.0f, 0.06f}, 0.3f));
    m["star"] = star;
    // The triangle's top edge, at ±0.64, stays just inside the discs' outer edges at ±0.67, so the
    // sides run on without a step.
    m["heart"] = {disc({-0.3f, -0.22f}, 0.37f), disc({0.3f, -0.22f}, 0.37f),
                  tri({-0.64f, -0.05f}, {0.64f, -0.05f}, {0.0f, 0.68f})};
    m["info"] = {ring({0.0f, 0.0f}, 0.78f, 0.13f), disc({0.0f, -0.4f}, 0.1f),
                 seg({0.0f, -0.1f}, {0.0f, 0.42f}, 0.17f)};
    // The sweep of 1.45 pi goes from the left over the top and ends just right of straight down,
    // near (0.05, 0.02), where the short stem takes over.
    m["question"] = {arc({0.0f, -0.28f}, 0.3f, 0.17f, kPi, kPi * 1.45f),
                     seg({0.05f, -0.02f}, {0.0f, 0.2f}, 0.17f), disc({0.0f, 0.55f}, 0.11f)};
    // The door's cut reaches y 0.78, just past the wall's lower edge at 0.77, so no thin strip is
    // left beneath it.
    m["home"] = {tri({-0.85f, -0.02f}, {0.0f, -0.82f}, {0.85f, -0.02f}),
                 box({0.0f, 0.35f}, {0.56f, 0.42f}, 0.06f),
                 cut(box({0.0f, 0.5f}, {0.15f, 0.28f}, 0.05f))};
    // The triangle's point at x 0.35 is tucked inside the body, which ends at 0.41.
    m["video"] = {box({-0.15f, 0.0f}, {0.56f, 0.45f}, 0.15f),
                  tri({0.35f, 0.0f}, {0.88f, -0.38f}, {0.88f, 0.38f})};
    m["share"] = {seg({0.5f, -0.55f}, {-0.5f, 0.0f}, 0.11f),
                  seg({-0.5f, 0.0f}, {0.5f, 0.55f}, 0.11f), disc({0.5f, -0.55f}, 0.21f),
                  disc({-0.5f, 0.0f}, 0.21f), disc({0.5f, 0.55f}, 0.21f)};

    Shapes gear;
    for (int i = 0; i < 8; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 8.0f;
        const Vec2 d(std::cos(a), std::sin(a));
        // Each tooth starts at 0.5, inside the disc of radius 0.6 added below, so its inner end is
        // hidden and only the outer part stands out.
        gear.push_back(seg(d * 0.5f, d * 0.78f, 0.24f));
    }
    // The hole comes last so that it goes through the finished wheel.
    add(gear, {disc({0.0f, 0.0f}, 0.6f), cut(disc({0.0f, 0.0f}, 0.22f))});
    m["gear"] = gear;
    // The straight legs carry the bow from y -0.2 down to 0.05, past the body's top edge at -0.12,
    // so that the two join.
    m["lock"] = {arc({0.0f, -0.2f}, 0.34f, 0.15f, kPi, kPi),
                 seg({-0.34f, -0.2f}, {-0.34f, 0.05f}, 0.15f),
                 seg({0.34f, -0.2f}, {0.34f, 0.05f}, 0.15f), box({0.0f, 0.3f}, {0.6f, 0.42f}, 0.1f),
                 cut(disc({0.0f, 0.25f}, 0.1f))};

    m["tank"] = {seg({-0.75f, -0.6f}, {-0.75f, 0.65f}, 0.13f),
                 seg({0.75f, -0.6f}, {0.75f, 0.65f}, 0.13f),
                 seg({-0.75f, 0.65f}, {0.75f, 0.65f}, 0.13f),
                 seg({-0.6f, -0.25f}, {0.6f, -0.25f}, 0.09f),
                 disc({-0.2f, 0.2f}, 0.12f),
                 disc({0.2f, 0.35f}, 0.08f),
                 disc({0.05f, 0.0f}, 0.07f)};
    // A bell as a half disc with soft corners (the arc's round ends), and three tentacles.
    m["jelly"] = {
        arc({0.0f, 0.05f}, 0.31f, 0.62f, kPi, kPi), seg({-0.36f, 0.3f}, {-0.44f, 0.82f}, 0.12f),
        seg({0.0f, 0.3f}, {0.0f, 0.9f}, 0.12f), seg({0.36f, 0.3f}, {0.44f, 0.82f}, 0.12f)};
    // The cut leaves a frame 0.16 wide on all sides. The hills and the sun follow it so that they
    // show inside, and the hills end at 0.44, short of the frame at 0.48.
    m["picture"] = {
        box({0.0f, 0.0f}, {0.82f, 0.64f}, 0.12f), cut(box({0.0f, 0.0f}, {0.66f, 0.48f}, 0.05f)),
        tri({-0.62f, 0.44f}, {-0.15f, -0.15f}, {0.25f, 0.44f}),
        tri({0.0f, 0.44f}, {0.32f, 0.05f}, {0.62f, 0.44f}), disc({0.35f, -0.22f}, 0.13f)};
    // A pencil, for naming: a slanted shaft with its tip at the bottom left.
    m["pencil"] = {seg({-0.38f, 0.38f}, {0.5f, -0.5f}, 0.36f),
                   cut(seg({0.28f, -0.28f}, {0.36f, -0.36f}, 0.4f)),
                   tri({-0.62f, 0.62f}, {-0.56f, 0.22f}, {-0.22f, 0.56f})};
    // The face is a disc at alpha 0.55, fainter than the rim and the mark. It ends at 0.52 and the
    // rim begins at 0.67, which leaves a clear gap between them.
    m["coin"] = {ring({0.0f, 0.0f}, 0.74f, 0.14f), disc({0.0f, 0.0f}, 0.52f, 0.55f),
                 seg({0.0f, -0.3f}, {0.0f, 0.3f}, 0.14f)};
    return m;
}

}  // namespace

// Returns null for an unknown name, so callers must check; names match exactly, case included. The
// pointer leads into the static table and stays valid while the program runs, so it may be kept
// but not freed. The language makes the first call's building safe between threads.
const std::vector<IconShape>* find_icon(std::string_view name) {
    static const auto icons = build();
    const auto it = icons.find(name);
    return it == icons.end() ? nullptr : &it->second;
}

}  // namespace nl::art
