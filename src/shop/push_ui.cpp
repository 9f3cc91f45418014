// The main screen's and the shops' click handler.
//
// Sections: the button table (push buttons, menu and panels, viewing mode, feeding, outside
// addresses, scene changes, shop choices and purchases, naming, store-page prompt, other apps);
// Sounds, panels and the push zones; Return all; Purchases; Naming.
#include "shop/push_ui.h"

#include <algorithm>
#include <array>

#include "aquarium/haichi.h"
#include "aquarium/push_particle.h"
#include "platform/ads.h"
#include "platform/device.h"
#include "platform/effects.h"
#include "platform/ui.h"
#include "shop/f_name_s.h"
#include "shop/label_m.h"
#include "shop/outside_addresses.h"
#include "shop/shop_tutorial.h"
#include "state/ad_sound.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"
#include "state/score.h"
#include "timers_ads/koukoku_m.h"
#include "timers_ads/tes_timer7.h"

namespace nl {

namespace {

void show(Object* o, bool on) {
    if (o) o->set_active(on);
}

// The shop's tutorial pointer, when the scene has one.
ShopTutorial* tutorial_guide(Engine& e) {
    return e.find_component<ShopTutorial>("tuto_shop2");
}

constexpr int kDone = 100;  // the tutorial's value once it is finished

bool done_(const push_ui& b) {
    return step(b, kDone);
}

}  // namespace

// Each row joins a button name, or a family of numbered names, with a condition and an action; the
// action's int is the number from a family name. The table is built on the first call and shared
// by the push_ui objects, so the actions get the pressed component as a parameter and must keep no
// state of their own.
const ButtonTable<push_ui>& push_ui::buttons() {
    // The rows in the order of the game's button tables.
    static const ButtonTable<push_ui> table{
        // --- push buttons
        {"push1",
         [](const push_ui& b) { return unlocked(b) && (done_(b) || step(b, 8)); },
         [](push_ui& b, int) { b.push_zone(b.c_push1, &push_ui::push_off1, b.eff_pos_l, "esa_l(Clone)"); }},
        {"push2",
         [](const push_ui& b) { return unlocked(b) && (done_(b) || step(b, 8)); },
         [](push_ui& b, int) { b.push_zone(b.c_push2, &push_ui::push_off2, b.eff_pos_r, "esa_r(Clone)"); }},

        // --- menu, sub-panels, roster and tank background
        {"config", [](const push_ui& b) { return (unlocked(b) && done_(b)) || step(b, 1); },
         [](push_ui& b, int) {
             b.open_s();
             // At tutorial step 1 the press only makes the sound and hands over to tuto3m: the
             // panel stays closed and b_rock is left as it was.
             if (step(b, 1)) {
                 if (b.haichi_) b.haichi_->tuto3m();
                 return;
             }
             // Raised together with the panel and lowered in the rows that close it, such as retun
             // and retun2. A new way of closing the panel has to lower it as well.
             st(b).b_rock = true;
             show(b.config, true);
         }},
        {"retun", [](const push_ui& b) { return done_(b); },
         [](push_ui& b, int) {
             b.play_close(b.config);
             b.close_s();
             st(b).b_rock = false;
             st(b).b_rock2 = false;
             b.debug("a1");
             // The hide comes half a second after the close animation starts; hiding at once would
             // cut the animation off.
             b.start(b.fal_k(b.config, 0.5f, 0));
         }},
        {"bg_retun", [](const push_ui& b) { return done_(b); },
         [](push_ui& b, int) {
             b.play_close(b.config);
             b.close_s();
             st(b).b_rock = false;
             st(b).b_rock2 = false;
             b.start(b.fal_k(b.config, 0.5f, 0));
         }},
        {"retun2", [](const push_ui& b) { return unlocked2(b) && done_(b); },
         [](push_ui& b, int) {
             b.close_s();
             st(b).b_rock = false;
             b.close_panel(b.config);
         }},
        {"retun3", no_guard,
         [](push_ui& b, int) {
             b.play_close(b.k_o_pane);
             st(b).b_rock2 = false;
             b.close_s();
             b.start(b.fal_k(b.k_o_pane, 0.5f, 0));
         }},
        {"retun_kou", no_guard,
         [](push_ui& b, int) {
             b.play_close(b.config);
             st(b).b_rock = false;
             b.close_s();
             if (step(b, 5)) {
                 // Set before tuto6_m runs. Step 6 is also what lets s_modori2 through while the
                 // tutorial is unfinished. In this branch the panel gets its close animation but
                 // no delayed hide.
                 st(b).tutorial = 6;  // saved by the tutorial's last step
                 if (auto* t = tutorial_guide(b.engine())) t->tuto6_m();
             } else {
                 b.start(b.fal_k(b.config, 0.5f, 0));
             }
         }},
        {"ok_get", [](const push_ui& b) { return done_(b); },
         [](push_ui& b, int) {
             st(b).b_rock = false;
             b.play_close(b.config);
             b.start(b.fal_k2(b.config, 0.4f, 0));
         }},
        {"kurage_i", [](const push_ui& b) { return done_(b); },
         [](push_ui& b, int) {
             st(b).b_rock = true;
             b.open_s();
             b.start(b.open_close(b.config, b.kurage_dashi));
         }},
        {"ongaku", [](const push_ui& b) { return done_(b); },
         [](push_ui& b, int) {
             st(b).b_rock = true;
             b.open_s();
             b.debug("a000");
             b.start(b.open_close(b.config, b.kurage_dashi));
         }},
        {"bg_i", [](const push_ui& b) { return done_(b); },
         [](push_ui& b, int) {
             st(b).b_rock = true;
             b.open_s();
             b.start(b.open_close(b.config, b.kurage_dashi));
         }},
        {"k_modo", no_guard,
         [](push_ui& b, int) { b.start(b.open_close(b.kurage_dashi, b.config)); }},
        {"k_retun1", [](const push_ui& b) { return done_(b); },
         [](push_ui& b, int) {
             b.close_s();
             b.start(b.open_close(b.kurage_dashi, b.config));
         }},
        {ButtonName::family("k_", 1, 8), no_guard,
         [](push_ui& b, int) {
             b.open_s();
             // The number in the name is not needed, since each button object has its own k1_panel
             // field.
             b.start(b.open_close(b.k_o_pane, b.k1_panel));
         }},
        {"k_retun2", [](const push_ui& b) { return unlocked2(b) && done_(b); },
         [](push_ui& b, int) {
             b.close_s();
             b.start(b.open_close(b.k1_panel, b.kurage_dashi));
         }},
        {"kou_ok", no_guard,
         [](push_ui& b, int) {
             b.open_s();
             show(b.kurage_dashi, true);
             b.close_panel(b.k_o_pane);
         }},
        {"hint", [](const push_ui& b) { return done_(b); },
         [](push_ui& b, int) { b.start(b.open_close(b.config, b.hint_panel)); }},
        {ButtonName::family("kbg_", 1, 8), no_guard, [](push_ui& b, int n) { b.bg_change(n - 1); }},
        {"all_modoshi", no_guard,
         [](push_ui& b, int) {
             b.debug("modoshi");
             b.kesu_all();
         }},

        // --- viewing mode
        {"kansyou", [](const push_ui& b) { return done_(b); },
         [](push_ui& b, int) {
             b.play_close(b.config);
             b.open_s();
             b.start(b.fal_k(b.config, 0.5f, 0));
             // The controls vanish at once while the config panel is still closing. b_rock is not
             // touched in this row; re_kan lowers it when the controls come back.
             show(b.ui_top, false);
             show(b.cap, true);
         }},
        {"re_kan", no_guard,
         [](push_ui& b, int) {
             st(b).b_rock = false;
             show(b.ui_top, true);
             show(b.cap, false);
             b.close_s();
         }},

        // --- feeding
        {"bust",
         [](const push_ui& b) {
             return b.state().timmer_on == 0 && b.state().bust_on == 0 && unlocked(b) &&
                    (done_(b) || step(b, 9));
         },
         [](push_ui& b, int) {
             b.water_s();
             if (!b.haichi_) return;
             b.haichi_->bust_on();
             // The step is read after bust_on() has returned, so that call must leave the tutorial
             // value at 9 for tuto10m to follow.
             if (step(b, 9)) b.haichi_->tuto10m();
         }},

        // --- advertisements
        {"more_game", [](const push_ui& b) { return done_(b); },
         [](push_ui& b, int) {
             // Recorded even if no video follows: that also takes a nonzero douga_nokori and both
             // components.
             st(b).douga_syurui = 0;
             if (b.tes_timer7_ && b.tes_timer7_->douga_nokori != 0 && b.koukoku_)
                 b.koukoku_->UserChoseToWatchAd();
         }},
        {"koukoku", [](const push_ui& b) { return done_(b); }, [](push_ui&, int) {}},
        {"bust2", no_guard,
         [](push_ui& b, int) {
             // Its display ends the cooldown (score.onAdEventReceived) and its close gives the
             // sound back, so the sound goes off only when there is an ad to show.
             ads::Networks* n = b.engine().device().ads;
             if (!n) return;
             if (n->second().interstitial_ready()) mute_for_ad(b.engine());
             n->second().show_interstitial();
         }},

        // --- outside addresses
        {"more", [](const push_ui& b) { return done_(b); },
         [](push_ui& b, int) {
             st(b).b_rock = false;
             b.open_s();
             b.open_address(addresses::kMakerSite);
         }},
        {"brenvik", no_guard, [](push_ui& b, int) { b.open_address(addresses::kMakerSite); }},
        {"privacy", no_guard, [](push_ui& b, int) { b.open_address(addresses::kPrivacy); }},

        // --- scene changes
        {"start", [](const push_ui& b) { return unlocked(b); },
         [](push_ui& b, int) {
             b.open_s();
             // Index 0 is the first tank, so the game starts there whichever tank was shown last.
             st(b).suisou_f = 0;
             b.engine().load_scene_async("load");
         }},
        {"s_modori", [](const push_ui& b) { return unlocked(b) && done_(b); },
         [](push_ui& b, int) {
             b.debug("koko?");
             b.open_s();
             b.engine().load_scene_async("load2");
         }},
        {"s_modori2", [](const push_ui& b) { return (unlocked(b) && done_(b)) || step(b, 6); },
         [](push_ui& b, int) {
             b.open_s();
             b.engine().load_scene_async("load2");
         }},
        {"shop", no_guard,
         [](push_ui& b, int) {
             st(b).b_rock = false;
             b.open_s();
             b.engine().fade_to_scene("shop_main", 0.3);
         }},
        {"main_kura", [](const push_ui& b) { return unlocked(b) || step(b, 3); },
         [](push_ui& b, int) {
             b.open_s();
             b.engine().fade_to_scene("shop_kurage", 0.3);
         }},
        {"main_bg", [](const push_ui& b) { return unlocked(b) && done_(b); },
         [](push_ui& b, int) {
             b.open_s();
             b.engine().fade_to_scene("shop_bg", 0.3);
         }},

        // --- shop choices and purchases
        {ButtonName::family("kura", 1, 1), [](const push_ui& b) { return (unlocked(b) && done_(b)) || step(b, 4); },
         [](push_ui& b, int) {
             // kura1 has a row of its own because kind 1 is the one bought in the tutorial: at
             // step 4 the press also runs tuto5_m. The rows of kinds 2 to 8 wait for the finished
             // tutorial.
             st(b).b_rock = true;
             show(b.k1_panel, true);
             b.open_s();
             if (step(b, 4))
                 if (auto* t = tutorial_guide(b.engine())) t->tuto5_m();
         }},
        {ButtonName::family("kura", 2, 8), [](const push_ui& b) { return unlocked(b) && done_(b); },
         [](push_ui& b, int) {
             st(b).b_rock = true;
             b.open_s();
             show(b.k1_panel, true);
         }},
        {"kura_n", [](const push_ui& b) { return done_(b) || step(b, 4); },
         [](push_ui& b, int) {
             st(b).b_rock = false;
             st(b).b_rock2 = false;
             b.play_close(b.k_o_pane);
             b.close_s();
             if (step(b, 4))
                 if (auto* t = tutorial_guide(b.engine())) t->tuto5_n();
             b.start(b.fal_k(b.k_o_pane, 0.5f, 0));
         }},
        {ButtonName::family("kura", 1, 8, "_y"), no_guard,
         [](push_ui& b, int n) {
             score& sc = st(b);
             const auto k = static_cast<std::size_t>(n);
             // Remembered for the steps after the purchase: name_c builds the default name from it
             // and ok_name saves under it. It must therefore be set before kurage_kounyu starts.
             sc.k_syurui = n;
             b.start(b.kurage_kounyu(sc.k_syoji[k], sc.k_syoji_m[k], sc.k_price[k], n));
         }},
        {ButtonName::family("bgkou_", 1, 7), [](const push_ui& b) { return unlocked2(b) && !b.kou; },
         [](push_ui& b, int) {
             st(b).b_rock2 = true;
             b.open_s();
             show(b.k1_panel, true);
         }},
        {ButtonName::family("bg", 1, 7, "_y"), no_guard,
         [](push_ui& b, int n) {
             b.start(b.bg_kounyu(st(b).bg_nedan[static_cast<std::size_t>(n)], n));
         }},
        {"suisou_buy", [](const push_ui& b) { return unlocked(b) && done_(b); },
         [](push_ui& b, int) { b.tank_purchase_check(); }},
        {"s_y", no_guard, [](push_ui& b, int) { b.tank_purchase(); }},

        // --- naming
        {"kura_name_y", no_guard,
         [](push_ui& b, int) {
             b.open_s();
             b.start(b.open_close(b.k_o_pane, b.name_in));
         }},
        {"kura_name_n", no_guard,
         [](push_ui& b, int) {
             b.open_s();
             b.start(b.open_close(b.k_o_pane, b.kura_kounyu));
         }},
        {"ok_name", no_guard,
         [](push_ui& b, int) {
             const int k = st(b).k_syurui;
             if (catalogue::valid_kind(k)) {
                 const catalogue::Kind& kind = catalogue::kind(k);
                 // The owned count, already raised by the purchase, is the number of the newest
                 // individual: kind 2 with 3 owned is saved under "k_name2_3".
                 b.name_keisan("k_name" + std::to_string(k) + "_", kind.individuals,
                               st(b).k_syoji[static_cast<std::size_t>(k)]);
             }
             b.open_s();
             b.start(b.open_close(b.k_o_pane, b.kura_kounyu));
         }},
        {"ok_name2", no_guard,
         [](push_ui& b, int) {
             st(b).b_rock2 = false;
             b.name_keisan2();
         }},

        // --- store-page prompt
        {"sai_ok", no_guard,
         [](push_ui& b, int) {
             b.open_s();
             st(b).b_rock = false;
             for (int n = 1; n <= 6; ++n) {
                 // Set in the score and in the store together, so that the running game and the
                 // next start agree.
                 st(b).saisoku[static_cast<std::size_t>(n)] = 1;
                 st(b).save(keys::saisoku(n), 1);
             }
             b.play_close(b.k_o_pane);
             b.start(b.fal_k(b.k_o_pane, 0.5f, 0));
             b.open_address(addresses::kStorePage);
         }},
        {"sai_no", no_guard,
         [](push_ui& b, int) {
             b.close_s();
             st(b).b_rock = false;
             b.close_panel(b.k_o_pane);
         }},

        // --- the eight other apps; the last plays the open sound first
        {"app_tidepool", no_guard, [](push_ui& b, int) { b.open_other_app(0); }},
        {"app_lanternfish", no_guard, [](push_ui& b, int) { b.open_other_app(1); }},
        {"app_coralnook", no_guard, [](push_ui& b, int) { b.open_other_app(2); }},
        {"app_saltwind", no_guard, [](push_ui& b, int) { b.open_other_app(3); }},
        {"app_moonshell", no_guard, [](push_ui& b, int) { b.open_other_app(4); }},
        {"app_driftglass", no_guard, [](push_ui& b, int) { b.open_other_app(5); }},
        {"app_seaglow", no_guard, [](push_ui& b, int) { b.open_other_app(6); }},
        {"app_kelpdream", no_guard,
         [](push_ui& b, int) {
             b.open_s();
             b.open_other_app(7);
         }},
    };
    return table;
}

void push_ui::on_create() {
    score_ = score::find(engine());
    if (Object* o = engine().find("score")) koukoku_ = o->get<koukoku_m>();
    // Takes effect only on objects named bgkou_1 to bgkou_7; for other buttons the loop finds no
    // match.
    bg_kakunin();
}

void push_ui::on_click() {
    if (!score_) score_ = score::find(engine());
    // Methods reached from the table, such as push_zone and bg_change, use score_ without a check
    // of their own, so a click is dropped until the score has been found.
    if (!score_) return;
    buttons().click(*this, object().name());
}

void push_ui::debug(std::string_view line) {
    if (Log* log = engine().device().log) log->write(std::string(line));
}

void push_ui::open_address(std::string_view address) {
    // Without an open_url handler the press has no further effect.
    if (engine().device().open_url) engine().device().open_url(std::string(address));
}

void push_ui::open_other_app(int i) {
    // i is not checked here, so a caller must pass a valid index; the rows pass 0 to 7.
    open_address(addresses::kOtherApps[static_cast<std::size_t>(i)].address);
}

void push_ui::refresh_label(std::string_view name) {
    // The label is looked up by its object name at each call, and a scene without it is left
    // alone. Call this after the score has changed, because label_k reads the values at that
    // moment.
    if (auto* l = engine().find_component<label_m>(name)) l->label_k();
}

// ---------------------------------------------------------------------------------------------
// Sounds, panels and the push zones

// Every press keeps the zone out for 1.1 s from now; the bubbles and the sound come each time.
void push_ui::push_zone(Object* zone, void (push_ui::*off)(), Object* eff_pos,
                        const char* emitter) {
    show(zone, true);
    // The pending hide is dropped before a new one is set. Otherwise presses at 0 s and 1.0 s
    // would see the zone hidden at 1.1 s, by the first press's timer, instead of at 2.1 s.
    cancel_invoke(off);
    invoke(off, 1.1);
    // Without an eff_pos object the effect is placed at the origin.
    if (eff_rl_awa)
        engine().instantiate(eff_rl_awa, eff_pos ? eff_pos->transform().position() : Vec3(0.0f),
                             Quat(1, 0, 0, 0));
    water_s();
    // While bust_on is 1, the press also reaches the emitter on its own side: push1 names esa_l
    // and push2 names esa_r. The emitter is looked up at each press and may be absent.
    if (score_->bust_on == 1)
        if (auto* p = engine().find_component<push_particle>(emitter)) p->push_p();
}

void push_ui::open_s() {
    // se_i points to the sound object made last; the next sound from open_s, close_s or water_s
    // replaces it.
    if (open_se) se_i = &engine().instantiate(open_se);
}
void push_ui::close_s() {
    if (close_se) se_i = &engine().instantiate(close_se);
}
void push_ui::water_s() {
    if (water_se) se_i = &engine().instantiate(water_se);
}

// Sets the object's visibility after a delay: bo 0 hides it, any other value shows it. The caller
// goes on at once, so whatever it does next happens before the change.
Sequence push_ui::fal_k(Object* fal, float time, int bo) {
    debug("a2");
    co_await seconds(time);
    // The object may have been destroyed during the wait, for instance by a scene change, so the
    // pointer is checked only now, right before its use.
    if (engine().alive(fal)) fal->set_active(bo != 0);
}

// Works as fal_k does, but writes no line to the log.
Sequence push_ui::fal_k2(Object* fal, float time, int bo) {
    co_await seconds(time);
    if (engine().alive(fal)) fal->set_active(bo != 0);
}

// Swaps two panels with an overlap: s_pane appears after 0.3 s and e_pane is hidden after 0.4 s,
// so there is no gap with neither on screen. The two delays run as sequences of their own, so this
// one ends without waiting for them. Code that needs the swap finished can't rely on its end.
Sequence push_ui::open_close(Object* e_pane, Object* s_pane) {
    play_close(e_pane);
    start(fal_k(e_pane, 0.4f, 0));
    start(fal_k(s_pane, 0.3f, 1));
    co_await next_frame();
}

// For closing a panel with nothing to take its place. It leaves b_rock and b_rock2 alone, so the
// caller has to lower them where needed.
void push_ui::close_panel(Object* panel) {
    play_close(panel);
    start(fal_k(panel, 0.5f, 0));
}

void push_ui::play_close(Object* panel) {
    if (!panel) return;
    // A panel without an Animator just stays as it is until the delayed hide removes it.
    if (auto* a = panel->get<Animator>()) a->play("close");
}

// Each zone has a hide method of its own, because push_zone cancels the pending call by its
// method: a press on one side must not cancel the hide of the other.
void push_ui::push_off1() {
    show(c_push1, false);
}
void push_ui::push_off2() {
    show(c_push2, false);
}

// ---------------------------------------------------------------------------------------------
// Return all

void push_ui::kesu_all() {
    if (score_->suisou_f >= 0 && score_->suisou_f <= 8) kesu_all_keisan(score_->suisou_f);
}

// Goes through the individuals of each kind and picks those whose placement equals the tank's
// value. Each one found is put in storage, saved, removed from the scene and taken off the tank's
// occupancy, so these four stay in step. Individuals in other tanks or already in storage are
// skipped.
void push_ui::kesu_all_keisan(int susou_b) {
    const int v = catalogue::placement_of_tank(susou_b);
    for (const catalogue::Individual& i : catalogue::individuals()) {
        int& p = score_->kurage_p[static_cast<std::size_t>(i.index)];
        if (p != v) continue;
        // p is a reference into the score, so this changes the game state itself, and the save
        // below writes the new value.
        p = catalogue::kInStorage;
        score_->save(keys::kurage_p(i.kind, i.number), p);
        // A living jellyfish is found by its object name, made of the kind's template name,
        // "(Clone)" and the individual's suffix. A change to how these objects are named has to be
        // made here as well.
        naiyou(catalogue::template_name(i.kind) + "(Clone)", catalogue::suffix(i.number));
        // The space is taken off the tank suisou_f, not susou_b, so both must name the same tank,
        // as kesu_all makes sure by passing suisou_f.
        susou_mx(catalogue::kind(i.kind).space);
    }
    // Done after the loop, because the label shows the occupancy, which falls with each individual
    // returned.
    refresh_label("shiiku_t");
    if (haichi_) haichi_->kurage_score();
    // Raised for each kind, even one with nothing returned. A roster panel lowers the flag of its
    // own kind in on_frame and rebuilds its rows, so a panel opened later still catches up.
    for (int k = 1; k <= catalogue::kKinds; ++k)
        score_->modoshi[static_cast<std::size_t>(k)] = true;
}

void push_ui::naiyou(const std::string& name, const std::string& bangou) {
    // An individual with no such object in the scene is passed over without effect.
    if (Object* o = engine().find(name + bangou)) o->destroy();
}

void push_ui::susou_mx(int ryou) {
    const int f = score_->suisou_f;
    if (f < 0 || f > 7) return;
    // Tanks count from 0 in suisou_f but from 1 in sui_max and its saved keys. For tank index 2
    // with occupancy 5, a ryou of 2 leaves 3, stored in slot 3.
    const int n = f + 1;
    int& occupancy = score_->sui_max[static_cast<std::size_t>(n)];
    // A damaged save could hold less than the jellyfish living here: never below empty.
    occupancy = std::max(0, occupancy - ryou);
    score_->save(keys::sui_max(n), occupancy);
}

// ---------------------------------------------------------------------------------------------
// Purchases

void push_ui::bg_kakunin() {
    // on_create calls this before a click has had the chance to look the score up again, so it may
    // still be missing.
    if (!score_) return;
    const std::string& name = object().name();
    for (int b = 1; b <= 7; ++b) {
        if (name != "bgkou_" + std::to_string(b)) continue;
        const int owned = score_->bg[static_cast<std::size_t>(b)];
        if (owned == 1) {
            show(kakaku, false);
            show(kakaku_n, true);
            // The bgkou_ row refuses presses once this is set, so an owned background no longer
            // opens its purchase panel.
            kou = true;
        } else if (owned == 0) {
            // Only 0 and 1 are acted on; any other value leaves both price objects as they were.
            show(kakaku, true);
            show(kakaku_n, false);
        }
    }
}

// Buys one individual of kind syurui. syoji, syoji_m and price are copies taken at the press,
// while the count that goes up is the one in the score. The outcome decides the panel that
// replaces the confirmation: kura_name after a purchase, kura_tarinai when the points fall short,
// kura_max when the limit is reached.
Sequence push_ui::kurage_kounyu(int syoji, int syoji_m, int price, int syurui) {
    if (syoji < syoji_m && catalogue::valid_kind(syurui)) {
        if (score_->score_point >= price) {
            score_->add_points(-price);
            const auto k = static_cast<std::size_t>(syurui);
            // The new count is also the new individual's number: going from 2 to 3 owned adds
            // individual 3, which starts in storage.
            const int n = ++score_->k_syoji[k];
            // This branch takes the purchase to be the first of kind 1, hence placement(1, 1).
            // Count and placement change only in memory here, unlike in the other branch, which
            // saves both at once.
            if (syurui == 1 && score_->tutorial == 4) {
                // The tutorial's last step saves the count and the placement.
                score_->tutorial = 5;
                score_->placement(1, 1) = catalogue::kInStorage;
                score_->k_kounyu = 1;
            } else {
                score_->save(keys::syoji(syurui), n);
                score_->placement(syurui, n) = catalogue::kInStorage;
                score_->save(keys::kurage_p(syurui, n), catalogue::kInStorage);
            }
            // The label and the default name both read k_syoji, so they are refreshed only after
            // it has gone up.
            refresh_label("k_s" + std::to_string(syurui));
            if (f_name_s_) f_name_s_->name_c();
            open_s();
            start(open_close(k_o_pane, kura_name));
        } else {
            close_s();
            start(open_close(k_o_pane, kura_tarinai));
        }
    } else if (syoji == syoji_m) {
        close_s();
        start(open_close(k_o_pane, kura_max));
    }
    // The co_await makes the body a coroutine. Without one it would be an ordinary function that
    // returns no Sequence.
    co_await next_frame();
}

Sequence push_ui::bg_kounyu(int price, int syurui) {
    if (score_->score_point < price) {
        start(open_close(k_o_pane, kura_tarinai));
    } else if (syurui >= 1 && syurui <= 7 && score_->bg[static_cast<std::size_t>(syurui)] != 1) {
        // A second tap on the confirmation while it closes must not charge again.
        score_->add_points(-price);
        score_->bg[static_cast<std::size_t>(syurui)] = 1;
        score_->save(keys::bg(syurui), 1);
        // Records the background just bought, separately from sui_bg, which holds the choice for
        // each tank; buying one does not change the tank shown.
        score_->bg_syurui = syurui;
        open_s();
        if (k_o_pane2)
            if (auto* item = k_o_pane2->get<push_ui>()) item->bg_kakunin();
        start(open_close(k_o_pane, kura_kounyu));
    }
    co_await next_frame();
}

// bgn counts from 0: button kbg_1 passes 0 and kbg_8 passes 7. Tanks are stored from 1, so with
// tank index 0 shown the choice goes to slot 1. With the index outside 0 to 7 nothing is stored,
// but the panel still closes.
void push_ui::bg_change(int bgn) {
    open_s();
    const int f = score_->suisou_f;
    if (f >= 0 && f <= 7) {
        score_->sui_bg[static_cast<std::size_t>(f + 1)] = bgn;
        score_->save(keys::sui_bg(f + 1), bgn);
    }
    score_->kurage_col_e();
    score_->b_rock = false;
    if (haichi_) haichi_->h_haichi();
    close_panel(k_o_pane);
}

// Only chooses which panel to show; nothing is charged until s_y calls tank_purchase. The tank
// limit is tested before the points, so a player at the limit sees sui_max even when the points
// would not be enough.
void push_ui::tank_purchase_check() {
    open_s();
    score_->b_rock = true;
    if (score_->suisou_k >= score_->suisou_m) {
        show(sui_max, true);
    } else {
        show(score_->score_point >= score_->suisou_price ? sui_kaku : sui_tarinai, true);
    }
}

void push_ui::tank_purchase() {
    // The confirmation stays tappable while it closes: a second tap must not buy again.
    if (score_->suisou_k >= score_->suisou_m || score_->score_point < score_->suisou_price) return;
    open_s();
    // The charge uses the price that the test above compared with the points, so it has to come
    // before sui_neda.
    score_->add_points(-score_->suisou_price);
    ++score_->suisou_k;
    score_->save(keys::suisou_k, score_->suisou_k);
    refresh_label("l_sui");
    score_->sui_neda();
    // l_sui_k shows suisou_price, or "sold out" from 7 bought tanks on, so it is refreshed after
    // both the count and sui_neda.
    refresh_label("l_sui_k");
    start(open_close(config, sui_kounyu));
}

// ---------------------------------------------------------------------------------------------
// Naming

void push_ui::name_keisan(std::string_view k_n, int kazu, int syoji) {
    if (syoji < 1 || syoji > kazu || !name_input) return;
    score_->save_text(std::string(k_n) + std::to_string(syoji), name_input->text);
}

void push_ui::name_keisan2() {
    // name_no numbers the individuals across the kinds, from 1 to kIndividuals; the catalogue
    // turns it into the kind and number that form the key. f_name reads the same key when the
    // rename input is enabled.
    const int no = score_->name_no;
    if (no >= 1 && no <= catalogue::kIndividuals && name_input) {
        const catalogue::Individual& i = catalogue::individual(no);
        score_->save_text(keys::k_name(i.kind, i.number), name_input->text);
        // k_name reads the store when its label is created, so a label that already exists is
        // given the new text directly.
        if (Object* o = engine().find("name_" + std::to_string(i.kind) + "_" +
                                      std::to_string(i.number)))
            if (auto* l = o->get<Label>()) l->text = name_input->text;
    }
    // The panel closes even when there was nothing to save.
    close_panel(k_o_pane);
}

}  // namespace nl
