#include "art/jelly_animation.h"

#include <algorithm>
#include <cmath>

#include "art/looks.h"
#include "art/meshes.h"
#include "platform/screen.h"

namespace nl::art {

namespace {

// A bell closes fast and opens slowly (as in the model program).
float contraction(float cycles) {
    const float ph = cycles - std::floor(cycles);
    auto smooth = [](float e0, float e1, float x) {
        const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    };
    return ph < 0.3f ? smooth(0.0f, 0.3f, ph) : 1.0f - smooth(0.3f, 1.0f, ph);
}

const Animator* animator_of(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (const auto* a = p->get<Animator>()) return a;
    return nullptr;
}

}  // namespace

const Camera* JellyAnimation::main_camera() {
    if (camera_ && engine().alive(&camera_->object()) && camera_->object().id() == camera_id_ &&
        camera_->object().active_in_hierarchy())
        return camera_;
    camera_ = nullptr;
    for (const Camera* c : engine().all_components<Camera>()) {
        if (c->main && c->object().active_in_hierarchy()) {
            camera_ = c;
            camera_id_ = c->object().id();
            break;
        }
    }
    return camera_;
}

void JellyAnimation::on_late_frame() {
    // Headless, nobody sees the pulse, the trailing threads or the halo.
    if (!engine().drawn()) return;
    if (!model_) model_ = object().get<Model>();
    if (!model_) return;
    Model& m = *model_;
    const JellyLook& look = jelly_look(kind_);
    const Transform& t = transform();
    const Mat4 world = t.local_to_world();
    const Vec3 s = t.lossy_scale();
    const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});

    // A jellyfish whose bell shows under about 130 pixels wide is drawn from its far model: the
    // same look for a fraction of the triangles.
    bool far = false;
    if (const Camera* cam = main_camera()) {
        const float depth = (cam->view() * Vec4(t.position(), 1.0f)).z;
        const float focal =
            kScreenHeight * 0.5f / std::tan(cam->fov_y_degrees * kDegToRad * 0.5f);
        far = look.size * scale * focal < 130.0f * std::max(depth, cam->near_plane);
    }
    m.mesh = jelly_mesh(kind_, far ? Detail::far : Detail::near);

    const Animator* a = animator_of(object());
    const float pulse = (a ? a->phase() : static_cast<float>(engine().time())) * look.pulse_rate;

    // The tail's velocity, smoothed, turned into how far the tentacles lag: a point behind the
    // bell moves with the body's turns as well as its travel.
    const float dt = std::clamp(static_cast<float>(engine().delta_time()), 0.0f, 0.1f);
    const Vec3 tail = Vec3(world * Vec4(0.0f, 0.0f, -look.size, 1.0f));
    const std::uint64_t frame = engine().frame_count();
    if (tracked_frame_ == 0 || tracked_frame_ + 1 != frame) {
        velocity_ = Vec3(0.0f);
    } else if (dt > 0.0f) {
        Vec3 raw = (tail - tail_) / dt;
        if (glm::length(raw) > 30.0f) raw = glm::normalize(raw) * 30.0f;
        velocity_ += (raw - velocity_) * (1.0f - std::exp(-dt * 5.0f));
    }
    tail_ = tail;
    tracked_frame_ = frame;
    Vec3 lag = glm::inverse(Mat3(world)) * (-velocity_) * (0.28f * look.trail);
    const float most = look.size * 0.9f;
    if (glm::length(lag) > most) lag = glm::normalize(lag) * most;
    m.motion = Vec4(pulse, lag.x, lag.y, lag.z);

    // The halo, brighter as the bell closes.
    const Color& tint = m.tint;
    const float beat = 0.85f + 0.25f * contraction(pulse);
    const float strength = 0.2f * m.glow * tint.a * beat;
    m.halo.color = Vec4(look.rim.r * tint.r, look.rim.g * tint.g, look.rim.b * tint.b, strength);
    m.halo.centre = Vec3(world * Vec4(0.0f, 0.0f, -0.05f * look.size, 1.0f));
    m.halo.size = look.size * scale * 2.4f;
}

Model& add_jellyfish_look(Object& o, int kind) {
    Model& m = o.add<Model>();
    m.mesh = jelly_mesh(kind);
    o.add<JellyAnimation>(kind);
    return m;
}

}  // namespace nl::art
