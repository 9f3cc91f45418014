#include "aquarium/haichi.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "aquarium/cooldown_timer.h"
#include "aquarium/fin_hani.h"
#include "aquarium/k_ai1.h"
#include "platform/effects.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"
#include "state/score.h"

namespace nl {

namespace {
constexpr float kTapWindow = 0.4f;
constexpr float kTapReach = 50.0f;
// Past the glass before casting again; the glass is far thinner than this.
constexpr float kGlassSkip = 0.3f;
// How far a called jellyfish's bell stays from the glass. A big jellyfish's body keeps its bell
// farther than this: it is called as near as its bell may come, and the glass stops its body on
// the way (the approach ends when it gains no more), so it still reaches the water next to the
// glass instead of stopping short of it.
constexpr float kTapClearance = 0.2f;

void show(Object* o, bool on) {
    if (o) o->set_active(on);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Start of the scene

void haichi::on_start() {
    engine().pointer().multi_touch = false;
    score_ = score::find(engine());
    if (!score_) return;
    if (catalogue::valid_tank_index(score_->suisou_f))
        haichi_senbatu(catalogue::placement_of_tank(score_->suisou_f));
    kurage_score();
    if (score_->k_kounyu == 1) {
        score_->k_kounyu = 2;
        score_->save(keys::k_kounyu, 2);
        score_->b_rock = true;
        show(kounyu_panel, true);
    }
    score_->timmer_on = engine().prefs().get_int(keys::timmer_on);
    if (score_->timmer_on == 1) timmer_on();
    h_haichi();
    if (score_->tutorial == 0) invoke(&haichi::tuto1m, 0.7);
    if (score_->bust_on == 1) bust_on();
}

// ---------------------------------------------------------------------------------------------
// Stocking

void haichi::haichi_senbatu(int suisou_bangou) {
    if (!score_) return;
    for (const catalogue::Individual& i : catalogue::individuals())
        start(haichi_k(score_->kurage_p[static_cast<std::size_t>(i.index)], suisou_bangou,
                       k_[static_cast<std::size_t>(i.kind)], catalogue::suffix(i.number), 0.0f));
}

Object& haichi::spawn(const Template& kind, const std::string& bangou) {
    Random& r = engine().random();
    Object* made = nullptr;
    {
        // Placed before its components wake, so its body starts where it is drawn.
        Engine::BuildScope scope(engine());
        made = &engine().instantiate(kind);
        ran_torqx = r.range(0.0f, 90.0f);
        ran_torqy = r.range(0.0f, 90.0f);
        ran_torqz = r.range(0.0f, 90.0f);
        made->transform().set_position(Vec3(ran_transx, ran_transy, ran_transz));
        made->transform().set_rotation(quat_from_euler(Vec3(ran_torqx, ran_torqy, ran_torqz)));
    }
    obj_i = made;
    made->set_name(made->name() + bangou);
    if (auto* an = made->get<Animator>()) an->speed = r.range(0.4f, 1.0f);
    return *made;
}

Sequence haichi::haichi_k(int k_s, int k_m, Template k_kazu, std::string bangou, float time) {
    co_await seconds(time);
    if (k_s != k_m || !k_kazu) co_return;
    Random& r = engine().random();
    ran_transx = r.range(-2.2f, 2.2f);
    ran_transy = r.range(-3.0f, 4.59f);
    ran_transz = r.range(-11.0f, -0.69f);
    Object& made = spawn(k_kazu, bangou);
    if (auto* ai = made.get<k_ai1>()) ai->f_move_on = true;
}

Sequence haichi::haichi_start(int k_s, int k_m, Template k_kazu, std::string bangou, float time) {
    co_await seconds(time);
    if (k_s != k_m || !k_kazu) co_return;
    ran_transx = engine().random().range(-1.6f, 1.6f);
    ran_transy = 9.0f;
    ran_transz = -5.0f;
    Object& made = spawn(k_kazu, bangou);
    if (auto* ai = made.get<k_ai1>()) ai->suisou_ire();
}

void haichi::haichi_k2(int k_s, int k_m, const Template& k_kazu, const std::string& bangou) {
    start(haichi_start(k_s, k_m, k_kazu, bangou, 0.0f));
}

void haichi::h_haichi() {
    if (!score_) return;
    const int n = score_->suisou_f;
    if (!catalogue::valid_tank_index(n)) return;
    h_h_c(score_->sui_bg[static_cast<std::size_t>(n + 1)]);
}

void haichi::h_h_c(int bgn) {
    if (!catalogue::valid_background(bgn)) return;
    std::array<Object*, catalogue::kBackgrounds> order{};
    order[0] = bg0[static_cast<std::size_t>(bgn)];
    std::size_t k = 1;
    for (std::size_t b = 0; b < bg0.size(); ++b)
        if (static_cast<int>(b) != bgn) order[k++] = bg0[b];
    h_v(order[0], order[1], order[2], order[3], order[4], order[5], order[6], order[7]);
}

void haichi::h_v(Object* o1, Object* o2, Object* o3, Object* o4, Object* o5, Object* o6, Object* o7,
                 Object* o8) {
    show(o1, true);
    for (Object* o : {o2, o3, o4, o5, o6, o7, o8})
        show(o, false);
}

Sequence haichi::dest(Object* mode, float time) {
    co_await seconds(time);
    if (engine().alive(mode)) mode->destroy();
}

// ---------------------------------------------------------------------------------------------
// Taps

void haichi::on_frame() {
    if (!score_) return;
    const PointerInput& p = engine().pointer();
    // Press first, then release: a press and release within one frame still make a tap.
    if (p.down && fin_hani_ && fin_hani_->hit_tyuu && !score_->b_rock) ClickOn();
    if (p.up && !score_->b_rock && isClick) tap_released();
}

void haichi::ClickOn() {
    isClick = true;
    invoke(&haichi::ClickOff, kTapWindow);
}

void haichi::ClickOff() {
    isClick = false;
}

void haichi::tap_released() {
    touchEndPos = engine().pointer().position;
    if (auto* cam = object().get<Camera>()) cam->screen_ray(touchEndPos, ray.origin, ray.direction);
    hit.reset();
    cancel_invoke(&haichi::ClickOff);
    isClick = false;
    hit = cast_tap_ray();
    if (!hit) return;
    if (tuch_eff) engine().instantiate(tuch_eff, hit->point, Quat(1, 0, 0, 0));
    kurage_target = serchTag(&object(), "Player");
    tap_s();
    if (!kurage_target) return;
    if (score_->tutorial != 100 && score_->tutorial != 7) return;
    if (auto* ai = kurage_target->get<k_ai1>()) ai->tach(tap_target(*kurage_target, hit->point));
    if (score_->tutorial == 7) {
        score_->tutorial = 8;
        tuto8m();
    }
}

std::optional<RayHit> haichi::cast_tap_ray() const {
    PhysicsWorld* world = physics_world(engine());
    if (!world) return std::nullopt;
    Vec3 origin = ray.origin;
    float travelled = 0.0f;
    // The front glass keeps the jellyfish in but must not catch the taps meant for the water.
    for (int pass = 0; pass < 4 && travelled < kTapReach; ++pass) {
        std::optional<RayHit> h = world->raycast(origin, ray.direction, kTapReach - travelled);
        if (!h) return std::nullopt;
        if (!h->object || h->object->name() != kGlassName) {
            h->distance += travelled;
            return h;
        }
        const float skip = h->distance + kGlassSkip;
        origin += ray.direction * skip;
        travelled += skip;
    }
    return std::nullopt;
}

// A tap calls the jellyfish to where the player tapped, in open water: of the points of the tap's
// ray where its bell keeps clear of the glass, the one nearest to it. It swims across the line
// of sight towards the finger, where the point the ray met (the back glass, the floor) would
// have it nose into the glass. A ray that passes by that water (along an edge of the tank)
// calls it to the water's point nearest to where the ray met the glass.
Vec3 haichi::tap_target(const Object& jellyfish, Vec3 hit_point) const {
    if (!water) return hit_point;
    const float inset = k_ai1::bell_radius(jellyfish) + kTapClearance;
    Vec3 low = water->low + inset;
    Vec3 high = water->high - inset;
    for (int a = 0; a < 3; ++a)
        if (low[a] > high[a]) low[a] = high[a] = (water->low[a] + water->high[a]) * 0.5f;
    // The stretch of the ray inside that water, as distances along it.
    float enter = 0.0f;
    float leave = kTapReach;
    for (int a = 0; a < 3; ++a) {
        const float o = ray.origin[a];
        const float d = ray.direction[a];
        if (std::abs(d) < 1e-6f) {
            if (o < low[a] || o > high[a]) leave = -1.0f;
            continue;
        }
        const float t0 = (low[a] - o) / d;
        const float t1 = (high[a] - o) / d;
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    }
    if (enter > leave) return glm::clamp(hit_point, low, high);
    const float along = glm::dot(jellyfish.transform().position() - ray.origin, ray.direction);
    return ray.origin + ray.direction * std::clamp(along, enter, leave);
}

Object* haichi::serchTag(Object* nowObj, const std::string& tagName) const {
    if (!nowObj) return nullptr;
    float best = 0.0f;
    Object* chosen = nullptr;
    const Vec3 from = nowObj->transform().position();
    for (Object* o : engine().find_all_with_tag(tagName)) {
        const float d = glm::distance(o->transform().position(), from);
        if (best == 0.0f || best > d) {
            chosen = o;
            best = d;
        }
    }
    return chosen;
}

void haichi::cap_f() {
    if (cap_b) cap_b->set_active(false);
    invoke(&haichi::fal, 2.0);
}

void haichi::cap_t() {
    if (cap_b) cap_b->set_active(true);
}

void haichi::fal() {
    if (score* s = score_ ? score_ : score::find(engine())) s->cap = false;
}

void haichi::tap_s() {
    if (tap_se) se_i = &engine().instantiate(tap_se);
}

// ---------------------------------------------------------------------------------------------
// Tutorial

namespace {
constexpr float kPanelClose = 0.5f;  // a tutorial panel's "close", then it is hidden
}  // namespace

Sequence haichi::fal_k(Object* fal, float time, int bo) {
    co_await seconds(time);
    if (engine().alive(fal)) fal->set_active(bo != 0);
}

void haichi::close_tuto(Object* panel) {
    if (panel)
        if (auto* a = panel->get<Animator>()) a->play("close");
    start(fal_k(panel, kPanelClose, 0));
}

void haichi::tuto1m() {
    show(tuto1, true);
    if (score_) score_->b_rock = true;
}

void haichi::tuto2m() {
    show(tuto2, true);
    show(tuto2y, true);
}

void haichi::tuto3m() {
    show(tuto2y, false);
    close_tuto(tuto2);
    invoke(&haichi::tuto3c, kPanelClose);
}

void haichi::tuto3c() {
    show(con_m, true);
    show(tuto3, true);
    show(tuto3y, true);
    if (score_) score_->tutorial = 2;
}

void haichi::tuto6m() {
    start(fal_k(tuto6, 1.0f, 1));
    start(fal_k(tuto6y, 1.0f, 1));
}

void haichi::tuto7m() {
    show(tuto6y, false);
    if (score_) score_->b_rock = false;
    close_tuto(tuto6);
    start(fal_k(tuto7, kPanelClose, 1));
}

void haichi::tuto8m() {
    close_tuto(tuto7);
    start(fal_k(tuto8, kPanelClose, 1));
    start(fal_k(tuto8y, kPanelClose, 1));
}

void haichi::tuto9m() {
    show(tuto8y, false);
    close_tuto(tuto8);
    start(fal_k(tuto9, kPanelClose, 1));
    start(fal_k(tuto9y, kPanelClose, 1));
}

void haichi::tuto10m() {
    show(tuto9y, false);
    close_tuto(tuto9);
    start(fal_k(tuto10, kPanelClose, 1));
}

// ---------------------------------------------------------------------------------------------
// Income

void haichi::kurage_score() {
    if (!score_) return;
    score_->s_tuch = 0;
    score_->s_time = 0;
    for (const catalogue::Individual& i : catalogue::individuals()) {
        if (score_->kurage_p[static_cast<std::size_t>(i.index)] < 2) continue;
        const auto k = static_cast<std::size_t>(i.kind);
        s_kei(score_->s_tuch_k[k], score_->s_time_k[k]);
    }
    if (score_->s_time != 0 && !score_col) {
        score_col = true;
        start(score_t());
    }
}

void haichi::s_kei(int k, int t) {
    score_->s_tuch += k;
    score_->s_time += t;
}

Sequence haichi::score_t() {
    score_->add_points(score_->s_time);
    co_await seconds(score_->bust_time);
    if (score_->s_time == 0) {
        score_col = false;
        co_return;
    }
    if (score_ti) {
        Object& label = income_label();
        score_t_i = &label;
        if (auto* l = label.get_in_children<Label>())
            l->text = "+" + std::to_string(score_->s_time);
        if (auto* r = label.get<UiRect>(); r && score_->bust_on == 1) {
            score_t_side_ = -score_t_side_;
            r->rect.x += 36.0f * score_t_side_;
        }
        start(income_label_risen(&label, 0.7f));
    }
    start(score_t());
}

// A label that has risen is shown again from the start, as a new one would be, instead of one
// made and freed for every tick.
Object& haichi::income_label() {
    while (!score_t_risen_.empty()) {
        const HeldObject held = score_t_risen_.back();
        score_t_risen_.pop_back();
        Object* label = held.object;
        if (!held.alive(engine()) || label->destroying() || label->parent() != heart) continue;
        label->set_last_sibling();  // over the labels still rising, as a new one
        if (auto* r = label->get<UiRect>()) r->rect = score_t_rect_;
        label->set_active(true);  // its rise starts again from its first frame
        return *label;
    }
    Object& label = engine().instantiate(score_ti, heart);
    if (auto* r = label.get<UiRect>()) score_t_rect_ = r->rect;
    return label;
}

Sequence haichi::income_label_risen(Object* label, float time) {
    co_await seconds(time);
    if (!engine().alive(label) || label->destroying()) co_return;
    label->set_active(false);
    HeldObject held;
    held.set(label);
    score_t_risen_.push_back(held);
}

// ---------------------------------------------------------------------------------------------
// Feeding

void haichi::bust_on() {
    if (!score_) return;
    score_->bust_time = score_->bust_t;
    score_->bust_on = 1;
    score_->save(keys::bust_on, 1);
    count_d();
}

void haichi::count_d() {
    show(gagi, true);
    show(esa, false);
    show(esa2, true);
    if (esa_r) engine().instantiate(esa_r);
    if (esa_l) engine().instantiate(esa_l);
    for (const char* name : {"esa_r(Clone)", "esa_l(Clone)"}) {
        Object* o = engine().find(name);
        auto* ps = o ? o->get<ParticleSystem>() : nullptr;
        if (!ps) continue;
        ps->stop();
        ps->duration = score_->count_t;
        ps->play();
    }
    start(count_t());
}

Sequence haichi::count_t() {
    if (count) count->text = keys::seconds_text(score_->count_t);
    co_await seconds(1.0);
    score_->count_t -= 1.0f;
    score_->save_text(keys::count_t, keys::seconds_text(score_->count_t));
    if (score_->count_t > 0.0f) {
        start(count_t());
        co_return;
    }
    show(gagi, false);
    show(timmer, true);
    if (tes_timer2_) tes_timer2_->time_serch();
    show(timmer_off, false);
    show(esa2, false);
    score_->timmer_on = 1;
    score_->save(keys::timmer_on, 1);
    score_->count_t = score_->end_bust;
    score_->bust_f2();
    score_->save_text(keys::count_t, keys::seconds_text(score_->count_t));
}

void haichi::timmer_on() {
    show(timmer, true);
    if (tes_timer2_) tes_timer2_->time_serch();
    show(esa, false);
    show(esa2, false);
}

void haichi::timmer_eff() {
    if (!score_) score_ = score::find(engine());
    if (!score_) return;
    score_->timmer_on = 0;
    if (tes_timer2_) tes_timer2_->cooldown_ended();
    score_->save(keys::t_timer_on, 0);
    score_->save(keys::timmer_on, score_->timmer_on);
    show(timmer, false);
    show(timmer_off, true);
    show(esa, true);
}

}  // namespace nl
