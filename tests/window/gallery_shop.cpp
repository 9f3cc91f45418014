// Pictures of the menus and shops, for people to look at: every panel of the main screen and of
// the three shops, and every card of the first-run guide, in Japanese and in English. Needs a
// display (xvfb-run).
//
//   nerilune_gallery_shop OUT_DIR [--only PREFIX]
//
// Each picture is named SCENE_PANEL_LANG.png ("shop_kurage_kura_kaku1_ja.png"); the screen
// without a panel is SCENE_LANG.png.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game_in_window.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"
#include "state/score.h"

namespace {

using namespace nl;

struct Shot {
    const char* scene;
    const char* panel;  // nullptr: the screen itself
};

const Shot kShots[] = {
    {"main_s", nullptr},         {"main_s", "config_panel"}, {"main_s", "kurage_dashi"},
    {"main_s", "k_1_panel"},     {"main_s", "k_2_panel"},    {"main_s", "cansel_w"},
    {"main_s", "saisoku_ui"},    {"main_s", "kura_name"},    {"main_s", "bg_panel"},
    {"main_s", "ongaku_panel"},  {"main_s", "hint_panel"},   {"main_s", "cap"},
    {"shop_main", nullptr},      {"shop_main", "sui_kaku"},  {"shop_main", "sui_tarinai"},
    {"shop_main", "sui_kounyu"}, {"shop_main", "sui_max"},   {"shop_kurage", nullptr},
    {"shop_kurage", "kura_kaku1"}, {"shop_kurage", "kura_kaku2"},
    {"shop_kurage", "kura_kaku6"}, {"shop_kurage", "kura_kaku8"},
    {"shop_kurage", "kura_tarinai"}, {"shop_kurage", "kura_max"},
    {"shop_kurage", "kura_name"}, {"shop_kurage", "name_in"},
    {"shop_kurage", "kura_kounyu"}, {"shop_kurage", "kura_rename"}, {"shop_bg", nullptr},
    {"shop_bg", "bg_kaku1"},     {"shop_bg", "kura_tarinai"}, {"shop_bg", "kura_kounyu"},
};

// A player some way into the game: a few jellyfish with names, two tanks, a backdrop bought.
void stock(Prefs& p, bool japanese) {
    testing::save_finished_tutorial(p, {{1, 3}, {2, 1}, {4, 2}});
    p.set_int(keys::syoji(1), 5);
    p.set_int(keys::kurage_p(1, 4), 1);
    p.set_int(keys::kurage_p(1, 5), 3);
    p.set_int("sui_max_1", 7);
    p.set_int("sui_max_2", 1);
    p.set_int(keys::suisou_k, 1);
    p.set_int(keys::bg(2), 1);
    p.set_int(keys::score_point, 48250);
    const char* names[][2] = {{"ふわり", "Drift"}, {"つきこ", "Moony"}, {"しずく", "Dewdrop"},
                              {"みずくらげ4", "Aurelia4"}, {"みずくらげ5", "Aurelia5"}};
    for (int i = 0; i < 5; ++i) p.set_text(keys::k_name(1, i + 1), names[i][japanese ? 0 : 1]);
    p.set_text(keys::k_name(2, 1), japanese ? "むらさき" : "Violet");
    p.set_text(keys::k_name(4, 1), japanese ? "たこまる" : "Dotty");
    p.set_text(keys::k_name(4, 2), japanese ? "たこくらげ2" : "Mastigias2");
}

bool shoot_all(const std::string& out, bool japanese, const std::string& only) {
    testing::GameInWindow game(japanese ? "Japanese" : "English");
    stock(game.prefs(), japanese);
    if (!game.open("gallery_shop")) return false;
    game.frame();
    const std::string lang = japanese ? "ja" : "en";
    bool ok = true;
    std::string loaded;
    for (const Shot& s : kShots) {
        const std::string name =
            std::string(s.scene) + (s.panel ? std::string("_") + s.panel : "") + "_" + lang;
        if (!only.empty() && name.rfind(only, 0) != 0) continue;
        if (loaded != s.scene) {
            game.engine().load_scene_now(s.scene);
            // The jellyfish drop in and settle before the first picture of the aquarium.
            game.frames(loaded.empty() && std::strcmp(s.scene, "main_s") == 0 ? 180 : 4);
            loaded = s.scene;
        }
        Engine& e = game.engine();
        Object* panel = s.panel ? e.find_any(s.panel) : nullptr;
        if (s.panel && !panel) {
            std::fprintf(stderr, "no panel %s in %s\n", s.panel, s.scene);
            ok = false;
            continue;
        }
        if (score* st = score::find(e)) {
            st->name_no = 2;    // the rename panel shows "Moony"
            st->k_syurui = 1;   // the purchase's result shows a moon jelly
            st->bg_syurui = 3;  // and the backdrop's, backdrop 3
        }
        if (panel && std::strcmp(s.panel, "cap") == 0) {
            if (Object* top = e.find("ui_top")) top->set_active(false);
        }
        if (panel && std::strcmp(s.panel, "name_in") == 0)
            if (auto* in = panel->get_in_children<TextInput>())
                in->text = japanese ? "みずくらげ6" : "Aurelia6";
        if (panel) panel->set_active(true);
        game.frames(24);
        if (!game.save_picture(out + "/" + name + ".png")) ok = false;
        if (panel) panel->set_active(false);
        if (Object* top = e.find_any("ui_top")) top->set_active(true);
    }
    return ok;
}

// The first-run guide, as a new player meets it: each card with its pointer, over the screen
// it belongs to. Named tutorial_CARD_LANG.png.
struct GuideShot {
    const char* scene;
    int step;  // the guide's step while the picture is taken
    const char* name;
    std::vector<const char*> shown;
    bool resting = false;  // the bowl still rests after a feed of an earlier run
};

const GuideShot kGuideShots[] = {
    {"main_s", 6, "tuto1", {"tuto1"}},
    {"main_s", 6, "tuto2", {"tuto2", "tuto2y"}},
    {"main_s", 6, "tuto3", {"config_panel", "tuto3", "tuto3y"}},
    {"shop_main", 3, "tuto4", {"tuto4", "tuto4_y"}},
    {"shop_kurage", 4, "tuto5", {"tuto5", "tuto5_y"}},
    {"shop_kurage", 6, "tuto6_shop", {"tuto6", "tuto6_y"}},
    {"main_s", 6, "kounyu_panel", {"kounyu_panel"}},
    {"main_s", 6, "k_1_panel", {"k_1_panel"}},
    {"main_s", 7, "tuto6", {"tuto6", "tuto6y"}},
    {"main_s", 7, "tuto7", {"tuto7"}},
    {"main_s", 8, "tuto8", {"tuto8", "tuto8y"}},
    {"main_s", 9, "tuto9", {"tuto9", "tuto9y"}},
    {"main_s", 9, "tuto10", {"tuto10"}},
    {"main_s", 9, "tuto9_resting", {"tuto9", "tuto9y"}, true},
};

bool shoot_guide(const std::string& out, bool japanese, const std::string& only) {
    testing::GameInWindow game(japanese ? "Japanese" : "English");
    if (!game.open("gallery_shop")) return false;
    game.frame();
    const std::string lang = japanese ? "ja" : "en";
    bool ok = true;
    for (const GuideShot& g : kGuideShots) {
        const std::string name = std::string("tutorial_") + g.name + "_" + lang;
        if (!only.empty() && name.rfind(only, 0) != 0) continue;
        Engine& e = game.engine();
        score& s = *score::find(e);
        // The first jellyfish bought; in the tank once it has been put in.
        s.tutorial = g.step;
        s.k_syoji[1] = 1;
        s.placement(1, 1) = g.step >= 7 ? catalogue::placement_of_tank(0) : catalogue::kInStorage;
        s.sui_max[1] = g.step >= 7 ? 1 : 0;
        s.score_point = 512;
        if (g.resting) {
            Prefs& p = game.prefs();
            p.set_int(keys::timmer_on, 1);
            p.set_int(keys::t_timer_on, 1);
            p.set_text(keys::startDateTime,
                       ticks_to_text(e.device().clock->now() - 600 * kTicksPerSecond));
        }
        e.load_scene_now(g.scene);
        // The scene's own guide steps right away; the pictures show their cards themselves.
        s.tutorial = g.step;
        game.frames(g.step >= 7 ? 150 : 4);
        for (const char* o : g.shown) {
            if (Object* obj = e.find_any(o)) {
                obj->set_active(true);
            } else {
                std::fprintf(stderr, "no %s in %s\n", o, g.scene);
                ok = false;
            }
        }
        game.frames(24);
        if (!game.save_picture(out + "/" + name + ".png")) ok = false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    return nl::testing::gallery_main(argc, argv, [](const std::string& out, const std::string& only) {
        bool ok = shoot_all(out, true, only);
        ok = shoot_all(out, false, only) && ok;
        ok = shoot_guide(out, true, only) && ok;
        return shoot_guide(out, false, only) && ok;
    });
}
