#include "aquarium/k_ai1.h"

#include "aquarium/haichi.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "state/score.h"

namespace nl {

namespace {
constexpr float kSlowSpeed = 0.2f;
constexpr float kSlowTurn = 0.3f;
constexpr float kSpeed = 0.3f;
constexpr float kTurn = 0.6f;
constexpr float kNearEnough = 1.3f;
// Free, an approach gains a fifth of the way each second; against the glass, nothing.
constexpr float kProgress = 0.01f;
constexpr int kStepsWithoutProgress = 25;
constexpr float kNoWayToLook = 0.001f;
}  // namespace

k_ai1::Tuning k_ai1::tuning_for(const std::string& name) {
    if (name.find("k_6") == 0 || name.find("k_7") == 0) return {kSlowSpeed, kSlowTurn};
    return {kSpeed, kTurn};
}

float k_ai1::bell_radius(const Object& jellyfish) {
    const Collider* body = jellyfish.get<Collider>();
    return body ? body->radius / (1.0f + kCushion) : 0.0f;
}

score* k_ai1::state() {
    if (!score_) score_ = score::find(engine());
    return score_;
}

void k_ai1::on_start() {
    rb = object().get<Rigidbody>();
    score_ = score::find(engine());
    const Tuning t = tuning_for(object().name());
    pw = t.pw;
    kaiten = t.kaiten;
}

void k_ai1::on_physics_step() {
    if (k_move == 2) move_state();
    if (f_move_on) {
        if (!f_move_off) {
            f_move_off = true;
            invoke(&k_ai1::f_move_off_f, 0.5);
        }
        move_state();
    }
    if (tach_modo) approach_step();
}

void k_ai1::move_state() {
    if (!rb) return;
    point = transform().inverse_transform_point(Vec3(0.0f, -0.01f, 0.0f));
    velocity = rb->point_velocity(point);
    rb->set_velocity(transform().forward() * pw);
}

void k_ai1::approach_step() {
    const float dt = engine().fixed_delta_time();
    Transform& t = transform();
    const Vec3 pos = t.position();
    // The approach alone turns it: a spin its body had from a kick or a bump would add to the
    // turn towards the point.
    if (rb) rb->set_angular_velocity(Vec3(0.0f));
    // A point where it already is gives no way to look: it keeps its heading.
    if (glm::distance(pos, target_pos) > kNoWayToLook)
        t.set_rotation(slerp(t.rotation(), look_rotation(target_pos - pos, Vec3(0, 1, 0)), dt));
    // Measured before the move: the approach ends 0.4 s after the first step that began near.
    dis_k = glm::distance(pos, target_pos);
    t.set_position(lerp(pos, target_pos, dt * 0.2f));
    if (dis_k < kNearEnough || blocked()) invoke(&k_ai1::tach_modo_end, 0.4);
}

bool k_ai1::blocked() {
    // A point that the body cannot come within reach of (a neighbour in the way, a point on the
    // glass, too near it for a big jellyfish) would have it press on for good and never wander
    // again; once it gets no nearer, it has arrived.
    if (dis_k < closest_ - kProgress) {
        closest_ = dis_k;
        steps_without_progress_ = 0;
        return false;
    }
    return ++steps_without_progress_ >= kStepsWithoutProgress;
}


void k_ai1::tach_modo_end() {
    tach_modo = false;
    invoke(&k_ai1::f_move_off_f, 1.0);
}

void k_ai1::suisou_ire() {
    rb = object().get<Rigidbody>();
    if (rb) rb->add_velocity_change(Vec3(0.0f, -10.0f, 0.0f));
    add_random_torque(5.0f);
    invoke(&k_ai1::suisou_ire2, 0.7);
    if (start_eff)
        engine()
            .instantiate(start_eff, transform().position(), Quat(1, 0, 0, 0))
            .set_parent(&object());
}

void k_ai1::suisou_ire2() {
    if (rb) rb->drag = 2.0f;
    invoke(&k_ai1::suisou_ire3, 3.0);
    invoke(&k_ai1::uki, 0.8);
}

void k_ai1::uki() {
    if (!rb) return;
    rb->drag = 0.3f;
    rb->add_velocity_change(Vec3(0.0f, 3.0f, 0.0f));
}

void k_ai1::suisou_ire3() {
    if (rb) rb->drag = 0.3f;
    f_move_on = true;
}

void k_ai1::f_move_off_f() {
    f_move_on = false;
    master_move = true;
    // An approach ends once for each step it began near (about twenty), and each end comes back
    // here. A second wander beside a running one would only repeat it a frame behind: the first
    // starts each cycle and the second then finds it started; both end on the first frame
    // without `master_move`, which stays off for more than a second after a tap or a push, so
    // the first would be gone by then. One runs.
    if (!wandering_) start(move_modo(1.0f));
}

Sequence k_ai1::move_modo(float time) {
    // Cleared however the routine ends: run out, or stopped with its object.
    struct Wandering {
        bool& on;
        explicit Wandering(bool& flag) : on(flag) { on = true; }
        ~Wandering() { on = false; }
        Wandering(const Wandering&) = delete;
        Wandering& operator=(const Wandering&) = delete;
    } wandering(wandering_);
    co_await seconds(time);
    while (master_move) {
        if (ready_for_cycle()) start_move();
        // Looked at each frame without resuming the routine: the wander ends, or a cycle is due.
        co_await until([this] { return !master_move || ready_for_cycle(); });
    }
}

bool k_ai1::ready_for_cycle() const {
    // A cycle's end and its swim can come in one frame, the end first, or the end can come
    // while a tap or a push holds the wander: then the swim is left on with nothing to end it.
    // Such a jellyfish would swim straight on for good, so that swim counts as ready too.
    return k_move == 0 || (k_move == 2 && !is_invoking(&k_ai1::k_move_f));
}

void k_ai1::start_move() {
    k_move = 1;
    add_random_torque(kaiten);
    ran_time = engine().random().range(0.0f, 6.0f);
    invoke(&k_ai1::k_move_f, ran_time);
    invoke(&k_ai1::k_move_m, 1.0);
}

void k_ai1::k_move_m() {
    k_move = 2;
}
void k_ai1::k_move_f() {
    k_move = 0;
}

void k_ai1::add_random_torque(float upper) {
    Random& r = engine().random();
    ran_torqx = r.range(0.0f, upper);
    ran_torqy = r.range(0.0f, upper);
    ran_torqz = r.range(0.0f, upper);
    if (rb) rb->add_torque(Vec3(ran_torqx, ran_torqy, ran_torqz));
}

void k_ai1::on_trigger_enter(Object& other) {
    const std::string& zone = other.name();
    const bool left = zone == "c_push1";
    if (!left && zone != "c_push2") return;
    master_move = false;
    cancel_invoke(&k_ai1::f_move_off_f);
    cancel_invoke(&k_ai1::tach_modo_end);
    tach_modo = false;
    k_move = 0;
    if (!rb) rb = object().get<Rigidbody>();
    if (rb) rb->add_velocity_change(left ? Vec3(2.0f, 4.0f, 0.0f) : Vec3(-2.0f, 4.0f, 0.0f));
    if (hart_eff) engine().instantiate(hart_eff, eff_point(), Quat(1, 0, 0, 0));
    score_txet();
    add_random_torque(20.0f);
    if (push_eff)
        engine()
            .instantiate(push_eff, transform().position(), Quat(1, 0, 0, 0))
            .set_parent(&object());
    invoke(&k_ai1::f_move_off_f, 3.0);
    score* s = state();
    if (s && s->tutorial == 8) {
        s->tutorial = 9;
        if (auto* h = engine().find_component<haichi>("Main Camera")) h->tuto9m();
    }
}

void k_ai1::tach(Vec3 pos) {
    if (hart_eff) engine().instantiate(hart_eff, eff_point(), Quat(1, 0, 0, 0));
    score_txet();
    target_pos = pos;
    closest_ = 1e30f;
    steps_without_progress_ = 0;
    tach_modo = true;
    master_move = false;
    cancel_invoke(&k_ai1::f_move_off_f);
}

void k_ai1::score_txet() {
    score* s = state();
    if (!s) return;
    score_scal = Vec3(0.4f, 0.3f, 0.4f);
    score_color = 1;
    sc = std::to_string(s->s_tuch);
    s->add_points(s->s_tuch);
    i_score(0, sc, score_scal, score_color);
}

void k_ai1::i_score(int /*plus_p*/, const std::string& plus_pst, Vec3 scal_i, int /*col*/) {
    score_scal = Vec3(0.4f, 0.3f, 0.4f);
    score_color = 1;
    if (!scoreTextTemplate) return;
    Object& text = engine().instantiate(scoreTextTemplate);
    if (auto* t = text.get<Text3D>()) t->text = "+" + plus_pst;
    text.transform().set_position(eff_point());
    text.transform().set_local_scale(scal_i);
}

Vec3 k_ai1::eff_point() const {
    return eff_pos ? eff_pos->transform().position() : transform().position();
}

}  // namespace nl
