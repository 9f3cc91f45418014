#include "art/portraits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/looks.h"
#include "art/meshes.h"
#include "platform/effects.h"
#include "platform/ui.h"

namespace nl::art {

namespace {

// Bell up, leaning a little towards the eye so the top of the bell shows.
constexpr float kLean = 18.0f;
// How far a portrait turns either way about the bell's axis, and how slowly.
constexpr float kSwayDegrees = 24.0f;
constexpr float kSwayRate = 0.23f;  // radians per second
constexpr float kPortraitFov = 24.0f;
// A silhouette: its own shape, nearly black, a little of its colour left, and solid.
constexpr Color kSilhouette{0.05f, 0.07f, 0.16f, 2.6f};

Quat pose(float turn_degrees) {
    return quat_from_euler({-90.0f - kLean, turn_degrees, 0.0f});
}

Rect rect_of(const Object& o) {
    const auto* r = o.get<UiRect>();
    return r ? r->rect : Rect{0, 0, 1, 1};
}

}  // namespace

void JellyPortrait::on_late_frame() {
    if (!engine().drawn()) return;  // only the picture moves
    auto* m = object().get<Model>();
    if (!m) return;
    const JellyLook& look = jelly_look(kind_);
    const float t = static_cast<float>(engine().time()) + phase_;
    const float pulse = t * look.pulse_rate;
    m->motion = Vec4(pulse, 0.0f, 0.0f, 0.0f);
    transform().set_local_rotation(pose(kSwayDegrees * std::sin(t * kSwayRate)));

    const float ph = pulse - std::floor(pulse);
    const float beat = ph < 0.3f ? ph / 0.3f : 1.0f - (ph - 0.3f) / 0.7f;
    const Mat4 world = transform().local_to_world();
    m->halo.centre = Vec3(world * Vec4(0.0f, 0.0f, 0.1f * look.size, 1.0f));
    // Smaller than the aquarium's, so that it fades out inside the picture.
    const Vec3 s = transform().lossy_scale();
    m->halo.size = look.size * 1.3f * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    m->halo.color = Vec4(look.rim.r, look.rim.g, look.rim.b, 0.12f + 0.06f * beat);
}

void show_jellyfish(Object& view, int kind, bool owned) {
    kind = std::clamp(kind, 1, 8);
    const JellyLook& look = jelly_look(kind);
    auto& mv = view.add<ModelView>();
    Object& jelly = view.engine().create(view.name() + "_model", &view);
    Model& m = jelly.add<Model>();
    // Small on the screen: the far model looks the same there.
    m.mesh = jelly_mesh(kind, Detail::far);
    jelly.transform().set_local_rotation(pose(0.0f));
    if (owned) {
        jelly.add<JellyPortrait>(kind, static_cast<float>(kind) * 1.37f);
    } else {
        m.tint = kSilhouette;
        m.glow = 0.0f;
    }

    // Frame the bell and the start of what trails from it; long tentacles run out of the
    // picture as they would out of a window.
    const float size = look.size;
    const float top = size * look.bell_height * 0.75f;
    const float bottom = -size * look.bell_height * 0.3f - std::min(look.tentacle_length, 0.9f) * size;
    const float tall = top - bottom;
    const float wide = size * 1.15f;
    const Rect r = rect_of(view);
    const float aspect = r.h > 0.0f ? r.w / r.h : 1.0f;
    const float half = std::tan(kPortraitFov * kDegToRad * 0.5f);
    const float fit = std::max(tall * 0.5f, wide * 0.5f / aspect) * 1.08f;
    const float distance = fit / half;
    mv.fov_y_degrees = kPortraitFov;
    mv.target = Vec3(0.0f, (top + bottom) * 0.5f, 0.0f);
    mv.eye = mv.target + Vec3(0.0f, 0.0f, -distance);
}

void show_tank(Object& view, int backdrop) {
    auto& mv = view.add<ModelView>();
    mv.backdrop = background_mesh(backdrop);
    Engine& e = view.engine();
    e.create(view.name() + "_model", &view).add<Model>().mesh = kTankMesh;
    // Two moon jellies drifting in it, so that it reads as a tank and not a box.
    const Vec3 at[] = {{-1.2f, 4.8f, -6.0f}, {1.4f, 1.4f, -4.0f}};
    for (int i = 0; i < 2; ++i) {
        Object& jelly = e.create(view.name() + "_jelly" + std::to_string(i + 1), &view);
        jelly.add<Model>().mesh = jelly_mesh(1, Detail::far);
        jelly.transform().set_local_position(at[i]);
        jelly.transform().set_local_scale(Vec3(1.3f));
        jelly.add<JellyPortrait>(1, 2.1f * static_cast<float>(i));
    }
    // The tank whole, from a little above and to one side of its front glass, so that its
    // corners show.
    const Box& b = kTankInner;
    const Vec3 centre = (b.low + b.high) * 0.5f;
    mv.fov_y_degrees = 36.0f;
    mv.target = centre + Vec3(0.0f, -0.3f, 0.0f);
    mv.eye = centre + Vec3(-11.0f, 6.0f, -25.0f);
}

void show_backdrop(Object& view, int backdrop, bool owned) {
    auto& mv = view.add<ModelView>();
    mv.backdrop = background_mesh(backdrop);
    if (!owned) mv.backdrop_tint = Color{0.28f, 0.3f, 0.4f, 1.0f};
}

}  // namespace nl::art
