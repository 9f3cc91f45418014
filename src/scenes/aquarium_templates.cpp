#include "scenes/aquarium_templates.h"

#include "art/jelly_animation.h"
#include "art/meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "aquarium/Particle_destroy.h"
#include "aquarium/ScoreTextScript.h"
#include "aquarium/glass_cushion.h"
#include "aquarium/k_ai1.h"
#include "aquarium/kurage_col.h"
#include "aquarium/ochi_sound_saisei.h"
#include "aquarium/push_particle.h"
#include "platform/audio.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "scenes/common_objects.h"
#include "state/catalogue.h"

namespace nl {

namespace {

struct Tint {
    const char* state;
    Color color;
    float glow;
};
// One tint per background mood, gentle enough that every kind keeps its own colours; the first
// is the default (night blue, moonlight and coral pink). Violet dusk, the lagoon, the sunset,
// the aurora and the starry abyss, where the jellyfish glow a little brighter.
constexpr std::array<Tint, 6> kTints{{
    {"kura_c0", {0.96f, 0.98f, 1.0f, 1.0f}, 1.0f},
    {"kura_c2", {0.95f, 0.86f, 1.0f, 1.0f}, 1.05f},
    {"kura_c3", {0.84f, 1.0f, 0.98f, 1.0f}, 1.0f},
    {"kura_c4", {1.0f, 0.9f, 0.8f, 1.0f}, 1.05f},
    {"kura_c6", {0.86f, 1.0f, 0.9f, 1.0f}, 1.1f},
    {"kura_c8", {0.9f, 0.9f, 1.0f, 1.0f}, 1.3f},
}};

void add_colour_states(Animator& a) {
    for (const Tint& t : kTints) {
        const Color c = t.color;
        const float glow = t.glow;
        // The colour eases over to the new mood with a brief brightening, so a change of
        // background is seen; it settles exactly when the state ends. Where the brightening
        // ends is kept from the first frame at the end for every frame after.
        a.add_state({t.state, 1.0f, false,
                     [c, glow, settled = std::optional<float>()](Object& o, float t01,
                                                                 float) mutable {
                         auto* m = o.get<Model>();
                         if (!m) return;
                         const float k =
                             t01 >= 1.0f ? 1.0f : std::min(1.0f, o.engine().delta_time() * 5.0f);
                         m->tint.r += (c.r - m->tint.r) * k;
                         m->tint.g += (c.g - m->tint.g) * k;
                         m->tint.b += (c.b - m->tint.b) * k;
                         m->tint.a = c.a;
                         if (t01 == 1.0f && !settled) settled = std::sin(3.14159265f * t01);
                         const float pulse =
                             t01 == 1.0f ? *settled : std::sin(3.14159265f * t01);
                         m->glow = glow * (1.0f + 0.5f * pulse);
                     }});
    }
}

Template effect(const std::string& name, std::function<void(ParticleSystem&)> setup) {
    return Template{name, [setup](Object& root) {
                        auto& ps = root.add<ParticleSystem>();
                        setup(ps);
                        root.add<Particle_destroy>();
                    }};
}

}  // namespace

float jellyfish_radius(int kind) {
    // As wide as the drawn bell, so that no jellyfish shows through the glass of the tank.
    return art::jelly_look(kind).size * 0.5f;
}

namespace {

// How a jellyfish's body answers the wander's torques, the glass and its neighbours.
//
// The wander's torques are all positive: a body that hardly answers them keeps turning about
// one axis for minutes and drifts into a corner. So every kind, whatever its size and torque
// bound, turns as much from a kick, and loses that turn over two seconds: its heading is new
// after a few cycles, and it never spins faster than half a turn a second.
constexpr float kKickTurn = 0.25f;    // radians a second from a kick of the kind's full torque
constexpr float kAngularDrag = 0.5f;  // a kick's turn fades over about two seconds
constexpr float kMostSpin = 3.14159265f;
// It turns about a point a little behind its bell, so the glass or a neighbour that the bell
// meets at an angle turns it away, as a wall turns a ball on a stick, and it swims off instead
// of pressing on. Smooth bodies and glass, no bounce: nothing rolls it back into the wall and
// nothing rattles.
constexpr float kLever = 0.2f;  // of the bell's radius
// And its bell sits a hair off that point's axis: the glass met head on, or a corner it swims
// into, would otherwise push straight back through that point and never turn it.
constexpr float kOffAxis = 0.05f;  // of the bell's radius
// The water it moves with it (k_ai1::kCushion of the bell's radius), more for a bigger bell: it
// turns away a little before its bell touches the glass or another bell.

void add_jellyfish_body(Object& root, int kind) {
    const float r = jellyfish_radius(kind);
    const float body = r * (1.0f + k_ai1::kCushion);
    const float lever = kLever * r;
    auto& rb = root.add<Rigidbody>();
    rb.use_gravity = false;  // as heavy as the water
    rb.drag = 0.3f;
    rb.angular_drag = kAngularDrag;
    rb.max_angular_speed = kMostSpin;
    rb.center_of_mass = Vec3(0.0f, 0.0f, -lever);
    // A ball's inertia about a point `lever` behind its centre, across the swim axis.
    const float inertia_per_mass = 0.4f * body * body + lever * lever;
    const float torque_bound = k_ai1::tuning_for(catalogue::template_name(kind)).kaiten;
    rb.mass = torque_bound * Engine::kFixedStep / (kKickTurn * inertia_per_mass);
    auto& shape = root.add<Collider>(Collider::sphere(body).with_material(0.0f, 0.0f));
    shape.center = Vec3(kOffAxis * r, 0.0f, 0.0f);
    // The water by the glass turns it away before its bell touches.
    root.add<glass_cushion>();
}

}  // namespace

Template jellyfish_template(int kind) {
    return Template{catalogue::template_name(kind), [kind](Object& root) {
                        Engine& e = root.engine();
                        const float r = jellyfish_radius(kind);
                        root.set_tag("Player");
                        art::add_jellyfish_look(root, kind);
                        add_jellyfish_body(root, kind);
                        Object& anchor = e.create("eff_pos", &root);
                        anchor.transform().set_local_position(Vec3(0.0f, r + 0.25f, 0.0f));
                        auto& ai = root.add<k_ai1>();
                        ai.start_eff = start_eff_template();
                        ai.push_eff = push_eff_template();
                        ai.hart_eff = hart_eff_template();
                        ai.scoreTextTemplate = score_text_template();
                        ai.eff_pos = &anchor;
                        add_colour_states(root.add<Animator>());
                        root.add<kurage_col>();
                    }};
}

Template start_eff_template() {
    return effect("start_eff", [](ParticleSystem& ps) {
        ps.shape = SpriteShape::bubble;
        ps.duration = 0.3f;
        ps.rate = 0.0f;
        ps.burst = 24;
        ps.lifetime = 1.2f;
        ps.lifetime_spread = 0.3f;
        ps.start_speed = 1.6f;
        ps.speed_spread = 0.5f;
        ps.cone = 0.7f;
        ps.radius = 0.4f;
        ps.start_size = 0.22f;
        ps.drag = 1.5f;
        ps.gravity_modifier = -0.05f;
        ps.color = {0.8f, 0.95f, 1.0f, 0.9f};
        ps.end_color = {0.8f, 0.95f, 1.0f, 0.0f};
    });
}

Template push_eff_template() {
    return effect("push_eff", [](ParticleSystem& ps) {
        ps.shape = SpriteShape::bubble;
        ps.duration = 0.2f;
        ps.rate = 0.0f;
        ps.burst = 14;
        ps.lifetime = 0.9f;
        ps.start_speed = 1.2f;
        ps.cone = 0.9f;
        ps.radius = 0.3f;
        ps.start_size = 0.17f;
        ps.drag = 2.0f;
        ps.color = {0.85f, 0.95f, 1.0f, 0.9f};
        ps.end_color = {0.85f, 0.95f, 1.0f, 0.0f};
    });
}

Template hart_eff_template() {
    return effect("hart_eff", [](ParticleSystem& ps) {
        ps.shape = SpriteShape::heart;
        ps.duration = 0.2f;
        ps.rate = 0.0f;
        ps.burst = 3;
        ps.lifetime = 1.0f;
        ps.start_speed = 0.8f;
        ps.cone = 0.4f;
        ps.radius = 0.15f;
        ps.start_size = 0.34f;
        ps.end_size_factor = 1.4f;
        ps.color = {1.0f, 0.52f, 0.74f, 1.0f};
        ps.end_color = {1.0f, 0.62f, 0.82f, 0.0f};
    });
}

Template tuch_eff_template() {
    // Rings spreading from the tap, the later ones slower, like a drop on still water.
    return effect("tuch_eff", [](ParticleSystem& ps) {
        ps.shape = SpriteShape::ring;
        ps.duration = 0.1f;
        ps.rate = 0.0f;
        ps.burst = 3;
        ps.lifetime = 0.75f;
        ps.lifetime_spread = 0.35f;
        ps.start_speed = 0.0f;
        ps.direction = Vec3(0.0f, 0.0f, -1.0f);
        ps.cone = 0.0f;
        ps.radius = 0.0f;
        ps.start_size = 0.3f;
        ps.end_size_factor = 6.0f;
        ps.color = {0.75f, 0.92f, 1.0f, 0.85f};
        ps.end_color = {0.75f, 0.92f, 1.0f, 0.0f};
    });
}

Template eff_rl_awa_template() {
    return effect("eff_rl_awa", [](ParticleSystem& ps) {
        ps.shape = SpriteShape::bubble;
        ps.duration = 0.6f;
        ps.rate = 45.0f;
        ps.lifetime = 2.2f;
        ps.lifetime_spread = 0.5f;
        ps.start_speed = 2.4f;
        ps.speed_spread = 0.8f;
        ps.cone = 0.25f;
        ps.box = Vec3(0.8f, 0.1f, 2.0f);
        ps.start_size = 0.24f;
        ps.color = {0.85f, 0.95f, 1.0f, 0.9f};
        ps.end_color = {0.85f, 0.95f, 1.0f, 0.0f};
    });
}

Template score_text_template() {
    return Template{"scoreTextTemplate", [](Object& root) {
                        auto& t = root.add<Text3D>();
                        t.size = 1.0f;
                        t.color = {1, 1, 1, 1};
                        root.add<ScoreTextScript>();
                    }};
}

Template score_ti_template() {
    return Template{"score_ti", [](Object& root) {
                        root.add<UiRect>(Rect{0.0f, 0.0f, 200.0f, 50.0f});
                        auto& l = root.add<Label>("", 34.0f, Color::rgba(0xfff2a8ff));
                        l.bold = true;
                        // Over the label's 0.7 s it rises steadily from under the points box into
                        // it and is gone by the time it meets the digits. While feeding, ten a
                        // second are alive at once: the caller sets them left and right in turn,
                        // so the stream reads as two even columns instead of a pile.
                        root.add<Animator>().add_state(
                            {"rise", 0.7f, false, [](Object& o, float t01, float) {
                                 if (auto* r = o.get<UiRect>()) {
                                     r->rect.y = 60.0f - 95.0f * t01;
                                     const float fade_in = t01 < 0.12f ? t01 / 0.12f : 1.0f;
                                     r->alpha = fade_in * (1.0f - t01 * t01);
                                     r->scale = 0.9f - 0.2f * t01;
                                 }
                             }});
                    }};
}

namespace {
Template feed_emitter(const std::string& name, float x) {
    return Template{name, [x](Object& root) {
                        root.transform().set_position(Vec3(x, 5.2f, -6.0f));
                        auto& ps = root.add<ParticleSystem>();
                        ps.shape = SpriteShape::pellet;
                        ps.duration = 60.0f;
                        ps.rate = 14.0f;
                        ps.lifetime = 5.0f;
                        ps.lifetime_spread = 1.0f;
                        ps.start_speed = 0.3f;
                        ps.direction = Vec3(0.0f, -1.0f, 0.0f);
                        ps.cone = 0.5f;
                        ps.box = Vec3(1.1f, 0.1f, 2.5f);
                        ps.start_size = 0.13f;
                        ps.drag = 0.8f;
                        ps.gravity_modifier = 0.02f;
                        ps.color = {1.0f, 0.8f, 0.48f, 1.0f};
                        ps.end_color = {1.0f, 0.8f, 0.48f, 0.0f};
                        root.add<push_particle>();
                        root.add<Particle_destroy>();
                    }};
}
}  // namespace

Template esa_r_template() {
    return feed_emitter("esa_r", 1.4f);
}
Template esa_l_template() {
    return feed_emitter("esa_l", -1.4f);
}

Template sound_template(Engine& e, const std::string& name, std::string_view clip_name) {
    const ClipId clip = game_clip(e, clip_name);
    return Template{name, [clip](Object& root) {
                        root.add<AudioSource>().clip = clip;
                        root.add<ochi_sound_saisei>().audioClip = clip;
                    }};
}

}  // namespace nl
