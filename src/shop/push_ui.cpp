#include "shop/push_ui.h"

#include "aquarium/haichi.h"
#include "aquarium/push_particle.h"
#include "platform/device.h"
#include "platform/effects.h"
#include "state/score.h"

namespace nl {

void push_ui::on_create() {
    score_ = score::find(engine());
}

const ButtonTable<push_ui>& push_ui::buttons() {
    static const ButtonTable<push_ui> table{
        // Push buttons (main screen).
        {"push1", [](const push_ui& u) { return unlocked(u) && (step(u, 100) || step(u, 8)); },
         [](push_ui& u, int) {
             u.push_zone(u.c_push1, &push_ui::push_off1, u.eff_pos_l, "esa_l(Clone)");
         }},
        {"push2", [](const push_ui& u) { return unlocked(u) && (step(u, 100) || step(u, 8)); },
         [](push_ui& u, int) {
             u.push_zone(u.c_push2, &push_ui::push_off2, u.eff_pos_r, "esa_r(Clone)");
         }},

        // Feeding and advertisements.
        {"bust",
         [](const push_ui& u) {
             return u.state().timmer_on == 0 && u.state().bust_on == 0 && unlocked(u) &&
                    (step(u, 100) || step(u, 9));
         },
         [](push_ui& u, int) {
             u.water_s();
             if (!u.haichi_) return;
             u.haichi_->bust_on();
             if (step(u, 9)) u.haichi_->tuto10m();
         }},

        // Scene changes.
        {"start", [](const push_ui& u) { return unlocked(u); },
         [](push_ui& u, int) {
             u.open_s();
             u.score_->suisou_f = 0;
             u.engine().load_scene_async("load");
         }},
    };
    return table;
}

void push_ui::on_click() {
    if (!score_) score_ = score::find(engine());
    if (!score_) return;
    buttons().click(*this, object().name());
}

// Every press keeps the zone out for 1.1 s from now; the bubbles and the sound come each time.
void push_ui::push_zone(Object* zone, void (push_ui::*off)(), Object* eff_pos,
                        const char* emitter) {
    if (zone) zone->set_active(true);
    cancel_invoke(off);
    invoke(off, 1.1);
    if (eff_rl_awa)
        engine().instantiate(eff_rl_awa, eff_pos ? eff_pos->transform().position() : Vec3(0.0f),
                             Quat(1, 0, 0, 0));
    water_s();
    if (score_->bust_on == 1)
        if (auto* p = engine().find_component<push_particle>(emitter)) p->push_p();
}

void push_ui::open_s() {
    if (open_se) se_i = &engine().instantiate(open_se);
}
void push_ui::close_s() {
    if (close_se) se_i = &engine().instantiate(close_se);
}
void push_ui::water_s() {
    if (water_se) se_i = &engine().instantiate(water_se);
}

Sequence push_ui::fal_k(Object* fal, float time, int bo) {
    if (Log* log = engine().device().log) log->write("a2");
    co_await seconds(time);
    if (fal) fal->set_active(bo != 0);
}

Sequence push_ui::fal_k2(Object* fal, float time, int bo) {
    co_await seconds(time);
    if (fal) fal->set_active(bo != 0);
}

Sequence push_ui::open_close(Object* e_pane, Object* s_pane) {
    play_close(e_pane);
    start(fal_k(e_pane, 0.4f, 0));
    start(fal_k(s_pane, 0.3f, 1));
    co_await next_frame();
}

void push_ui::play_close(Object* panel) {
    if (!panel) return;
    if (auto* a = panel->get<Animator>()) a->play("close");
}

void push_ui::push_off1() {
    if (c_push1) c_push1->set_active(false);
}
void push_ui::push_off2() {
    if (c_push2) c_push2->set_active(false);
}

}  // namespace nl
