/*
 * Animates objects, simulates particles and converts between world and screen space. Animator
 * keeps a current state and a clock, and each frame passes the state's progress to its apply
 * callback, which writes to the object. ParticleSystem spawns from bursts and a per-second rate,
 * then ages, moves and removes its particles. Camera derives its matrices and picking rays from
 * the object's transform on each call, so nothing is cached between them.
 */
#include "platform/effects.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/device.h"

namespace nl {

// ---------------------------------------------------------------------------------------------
// Animator

void Animator::add_state(State s) {
    states_.push_back(std::move(s));
    // The first state added becomes current, but it is not applied until on_enable, play or the
    // next frame.
    if (current_.empty()) {
        current_ = states_.front().name;
        current_index_ = 0;
    }
}

void Animator::enter(std::string_view name) {
    current_ = std::string(name);
    // An unknown name yields an index equal to states_.size(), which apply_current() treats as
    // nothing to apply.
    current_index_ = static_cast<std::size_t>(
        std::find_if(states_.begin(), states_.end(),
                     [&](const State& s) { return s.name == current_; }) -
        states_.begin());
    time_ = 0.0f;
}

bool Animator::has_state(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(),
                       [&](const State& s) { return s.name == name; });
}

void Animator::play(std::string_view name) {
    // An unknown name leaves the current state and its clock running untouched.
    if (!has_state(name)) {
        // Once per name: a caller that retries every frame must not flood the log.
        if (std::find(unknown_logged_.begin(), unknown_logged_.end(), name) !=
            unknown_logged_.end())
            return;
        unknown_logged_.emplace_back(name);
        if (Log* log = engine().device().log)
            log->write("Animation state '" + std::string(name) + "' not found on " +
                       object().name());
        return;
    }
    enter(name);
    // Applied right away so the object shows the new state's first pose without waiting for
    // on_frame.
    apply_current();
}

void Animator::on_enable() {
    if (states_.empty()) return;
    enter(states_.front().name);
    apply_current();
}

void Animator::on_frame() {
    const float dt = engine().delta_time() * speed;
    time_ += dt;
    phase_ += dt;
    apply_current();
}

void Animator::apply_current() {
    if (current_index_ >= states_.size()) return;
    const State& s = states_[current_index_];
    if (!s.apply) return;
    // A state with no length counts as complete, so its callback gets t = 1 from the start.
    float t = 1.0f;
    if (s.length > 0.0f) {
        // With length 0.5 and time_ 1.2, a looping state gets 0.2 / 0.5 = 0.4, while a non-looping
        // one holds at 1.
        t = s.loop ? std::fmod(time_, s.length) / s.length : std::min(1.0f, time_ / s.length);
    }
    s.apply(object(), t, time_);
}

void add_panel_states(Animator& a) {
    // Ease out for opening, ease in for closing: the panel settles softly and leaves quickly.
    a.add_state({"open", 0.22f, false, [](Object& o, float t, float) {
                     if (auto* r = o.get<UiRect>()) {
                         // Halfway through, t = 0.5 gives e = 0.75, so the panel is already at
                         // scale 0.975 and alpha 0.75.
                         const float e = 1.0f - (1.0f - t) * (1.0f - t);
                         r->scale = 0.9f + 0.1f * e;
                         r->alpha = e;
                     }
                 }});
    a.add_state({"close", 0.3f, false, [](Object& o, float t, float) {
                     if (auto* r = o.get<UiRect>()) {
                         // Halfway through, e is only 0.25, leaving scale 0.97 and alpha 0.75;
                         // most of the change comes late.
                         const float e = t * t;
                         r->scale = 1.0f - 0.12f * e;
                         r->alpha = 1.0f - e;
                     }
                 }});
}

// ---------------------------------------------------------------------------------------------
// ParticleSystem

void ParticleSystem::on_create() {
    // Effects draw from their own generator: the game's random stream stays the same whether
    // or not an effect is on screen.
    rng_.reseed(object().id() * 0x9E3779B97F4A7C15ull + 17);
    // Must follow the seeding, because play() may emit a burst that draws from rng_.
    if (play_on_create) play();
}

void ParticleSystem::play() {
    emitting_ = true;
    elapsed_ = 0.0f;
    emit_debt_ = 0.0f;
    // Particles from an earlier play() stay alive and count towards max_particles, so a burst can
    // come out short.
    for (int i = 0; i < burst; ++i) emit_one();
}

// Live particles are kept and run out their remaining life in on_frame().
void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::emit_one() {
    if (static_cast<int>(particles_.size()) >= max_particles) return;
    Particle p;
    const Vec3 origin = transform().position();
    Vec3 offset;
    // A non-zero box takes precedence over radius; its components are half extents around the
    // origin.
    if (box != Vec3(0.0f)) {
        offset = Vec3(rng_.range(-box.x, box.x), rng_.range(-box.y, box.y),
                      rng_.range(-box.z, box.z));
    } else {
        Vec3 d(rng_.range(-1.0f, 1.0f), rng_.range(-1.0f, 1.0f), rng_.range(-1.0f, 1.0f));
        if (glm::length(d) > 1e-4f) d = glm::normalize(d);
        // Volume grows with the cube of the distance, so the cube root keeps particles from
        // crowding the centre: a draw of 0.125 lands at half the radius.
        offset = d * radius * std::cbrt(rng_.range(0.0f, 1.0f));
    }
    p.position = origin + offset;
    Vec3 dir = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vec3(0, 1, 0);
    Vec3 jitter(rng_.range(-1.0f, 1.0f), rng_.range(-1.0f, 1.0f), rng_.range(-1.0f, 1.0f));
    dir = dir + jitter * cone;
    if (glm::length(dir) > 1e-6f) dir = glm::normalize(dir);
    p.velocity = dir * (start_speed + rng_.range(-speed_spread, speed_spread));
    // The floor keeps life positive whatever the spread, which the division by p.life in
    // on_frame() relies on.
    p.life = std::max(0.05f, lifetime + rng_.range(-lifetime_spread, lifetime_spread));
    p.size = start_size;
    p.spin = rng_.range(-1.0f, 1.0f);
    p.seed = rng_.range(0.0f, 1.0f);
    particles_.push_back(p);
}

void ParticleSystem::on_frame() {
    const float dt = engine().delta_time();
    if (emitting_) {
        elapsed_ += dt;
        // Fractions carry over between frames: a rate of 30 at 60 frames per second adds 0.5 a
        // frame, so one particle appears every second frame.
        emit_debt_ += rate * dt;
        while (emit_debt_ >= 1.0f) {
            emit_one();
            // Paid off even when emit_one() refuses at the cap, so no backlog bursts out once
            // there is room.
            emit_debt_ -= 1.0f;
        }
        if (!loop && elapsed_ >= duration) emitting_ = false;
    }
    if (!engine().drawn()) {
        // With nothing drawing them, only how long they live counts (is_playing).
        bool ended = false;
        for (Particle& p : particles_) {
            p.age += dt;
            ended |= p.age >= p.life;
        }
        if (ended) std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
        return;
    }
    const Vec3 g(0.0f, -9.81f * gravity_modifier, 0.0f);
    // Exponential decay makes the drag factor independent of frame rate: two steps of dt multiply
    // to the same factor as one step of twice dt.
    const float keep = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity is updated first, so the position step below already includes this frame's
        // gravity and drag.
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        const float t = std::min(1.0f, p.age / p.life);
        // Computed from start_size each time, not from the last size; with end_size_factor 0.5, a
        // particle halfway through its life has 0.75 of its start size.
        p.size = start_size * (1.0f + (end_size_factor - 1.0f) * t);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

// ---------------------------------------------------------------------------------------------
// Camera

Mat4 Camera::view() const {
    const Transform& t = object().transform();
    // The camera's own frame: +z forward, no scale.
    const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The inverse turns the camera's placement in the world into a world-to-camera transform.
    return glm::inverse(world);
}

Mat4 Camera::projection() const {
    // Left-handed to match the +z forward frame of view(), with depth mapped to -1..1.
    return glm::perspectiveLH_NO(fov_y_degrees * kDegToRad, kScreenWidth / kScreenHeight,
                                 near_plane, far_plane);
}

void Camera::screen_ray(Vec2 point, Vec3& origin, Vec3& direction) const {
    const Transform& t = object().transform();
    const float ndc_x = point.x / kScreenWidth * 2.0f - 1.0f;
    // Screen y grows downwards and camera y upwards, hence the flip: y = 0 gives 1 and the bottom
    // edge gives -1.
    const float ndc_y = 1.0f - point.y / kScreenHeight * 2.0f;
    const float half = std::tan(fov_y_degrees * kDegToRad * 0.5f);
    const float aspect = kScreenWidth / kScreenHeight;
    // The point lies on the plane one unit ahead of the camera, where the visible half height is
    // tan(fov / 2).
    const Vec3 local(ndc_x * half * aspect, ndc_y * half, 1.0f);
    origin = t.position();
    direction = glm::normalize(t.rotation() * local);
}

Vec3 Camera::world_to_screen(Vec3 world) const {
    const Vec4 clip = projection() * view() * Vec4(world, 1.0f);
    // w is the distance along the camera's forward axis; near zero the divide would blow up, so a
    // far off-screen point with depth 0 is returned.
    if (std::abs(clip.w) < 1e-6f) return Vec3(-1e6f, -1e6f, 0.0f);
    const Vec3 ndc = Vec3(clip) / clip.w;
    // The third component is that forward distance, not a normalised depth. It is negative for
    // points behind the camera, whose x and y come out mirrored, so check it before using them.
    return Vec3((ndc.x + 1.0f) * 0.5f * kScreenWidth, (1.0f - ndc.y) * 0.5f * kScreenHeight,
                clip.w);
}

}  // namespace nl
