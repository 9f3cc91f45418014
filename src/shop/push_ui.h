// The click handler shared by most buttons: it acts by the name of the object it sits on, through
// the rows of its button table. Each button has its own instance, wired in its scene to the
// panels and templates it uses.
#pragma once

#include <string>

#include "platform/engine.h"
#include "shop/button_table.h"

namespace nl {

class haichi;

class push_ui : public Component {
public:
    // Scene wiring; each button uses only the fields its row needs.
    Object* c_push1 = nullptr;
    Object* c_push2 = nullptr;
    Object* config = nullptr;
    Object* ui_top = nullptr;
    Object* cap = nullptr;
    Object* kurage_dashi = nullptr;
    Object* k1_panel = nullptr;
    Object* k_o_pane = nullptr;
    Object* hint_panel = nullptr;
    Template eff_rl_awa;
    Object* eff_pos_r = nullptr;
    Object* eff_pos_l = nullptr;
    haichi* haichi_ = nullptr;  // the field `haichi`; renamed only because the class shares it
    Template open_se;
    Template close_se;
    Template water_se;

    void on_create() override;
    void on_click() override;

    // The state object, for the rows' guards; found before any row runs.
    const score& state() const { return *score_; }
    // Every button name this handler answers, with its guard and action.
    static const ButtonTable<push_ui>& buttons();

    // One-shot sounds.
    void open_s();
    void close_s();
    void water_s();
    // Waits `time` seconds, then shows `fal` when `bo` is non-zero, else hides it.
    Sequence fal_k(Object* fal, float time, int bo);
    Sequence fal_k2(Object* fal, float time, int bo);
    Sequence open_close(Object* e_pane, Object* s_pane);
    void push_off1();
    void push_off2();

private:
    void play_close(Object* panel);
    void push_zone(Object* zone, void (push_ui::*off)(), Object* eff_pos, const char* emitter);

    score* score_ = nullptr;
    Object* se_i = nullptr;
};

}  // namespace nl
