// The click handler shared by most buttons: it acts by the name of the object it sits on, through
// the rows of its button table. Each button has its own instance, wired in its scene to the panels and templates it uses, so
// the same field (`config`) names a different panel on different buttons.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine.h"
#include "shop/button_table.h"

namespace nl {

class score;
class haichi;
class koukoku_m;
class tes_timer7;
class f_name_s;
class TextInput;

class push_ui : public Component {
public:
    // Scene wiring; each button uses only the fields its row needs.
    Object* c_push1 = nullptr;
    Object* c_push2 = nullptr;
    Object* config = nullptr;
    Object* ui_top = nullptr;
    Object* cap = nullptr;
    Object* sui_tarinai = nullptr;
    Object* sui_kaku = nullptr;
    Object* sui_kounyu = nullptr;
    Object* sui_max = nullptr;
    Object* kurage_dashi = nullptr;
    Object* k1_panel = nullptr;
    Object* k_o_pane = nullptr;
    Object* k_o_pane2 = nullptr;
    Object* kura_tarinai = nullptr;
    Object* kura_name = nullptr;
    Object* kura_kounyu = nullptr;
    Object* kura_max = nullptr;
    Object* name_in = nullptr;
    Object* hint_panel = nullptr;
    TextInput* name_input = nullptr;
    Template eff_rl_awa;
    Object* eff_pos_r = nullptr;
    Object* eff_pos_l = nullptr;
    f_name_s* f_name_s_ = nullptr;  // the field `f_name_s`; renamed only because the class shares it
    Object* kakaku = nullptr;
    Object* kakaku_n = nullptr;
    haichi* haichi_ = nullptr;  // the field `haichi`; renamed only because the class shares it
    Template open_se;
    Template close_se;
    Template water_se;
    tes_timer7* tes_timer7_ = nullptr;  // the field `tes_timer7`: the videos left

    void on_create() override;
    void on_click() override;

    // One-shot sounds.
    void open_s();
    void close_s();
    void water_s();
    // Waits `time` seconds, then shows `fal` when `bo` is non-zero, else hides it.
    Sequence fal_k(Object* fal, float time, int bo);
    Sequence fal_k2(Object* fal, float time, int bo);
    // Plays "close" on `e_pane`; `s_pane` shows 0.3 s and `e_pane` hides 0.4 s later.
    Sequence open_close(Object* e_pane, Object* s_pane);
    // Plays "close" on the panel and hides it 0.5 s later.
    void close_panel(Object* panel);
    void push_off1();
    void push_off2();

    // The roster's return-all of the shown tank.
    void kesu_all();
    void kesu_all_keisan(int susou_b);
    void naiyou(const std::string& name, const std::string& bangou);
    void susou_mx(int ryou);

    // Purchases.
    void bg_kakunin();
    Sequence bg_kounyu(int price, int syurui);
    Sequence kurage_kounyu(int syoji, int syoji_m, int price, int syurui);
    void bg_change(int bgn);
    void tank_purchase_check();
    void tank_purchase();

    // Naming.
    void name_keisan(std::string_view k_n, int kazu, int syoji);
    void name_keisan2();

    // The state object, for the rows' guards; found before any row runs.
    const score& state() const { return *score_; }
    // Every button name this handler answers, with its guard and action.
    static const ButtonTable<push_ui>& buttons();

    bool kou = false;  // this background item is already owned (set by bg_kakunin)

private:
    void play_close(Object* panel);
    void push_zone(Object* zone, void (push_ui::*off)(), Object* eff_pos, const char* emitter);
    void open_address(std::string_view address);
    void open_other_app(int i);
    void refresh_label(std::string_view name);
    void debug(std::string_view line);

    static score& st(push_ui& b) { return *b.score_; }

    score* score_ = nullptr;
    koukoku_m* koukoku_ = nullptr;
    Object* se_i = nullptr;
};

}  // namespace nl
