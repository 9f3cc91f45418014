/*
 * Builds the main screen's controls and panels as a tree of UI objects and wires them together by
 * pointer. A button's push_ui is given the addresses of the panels it deals with, so the fields
 * set here decide where a press can lead. The roster is nested: a kind's cell leads to that kind's
 * list panel, whose rows hold the rename, put-in and take-out controls. Display components such as
 * kounyu_m and bg_hyouji receive arrays of objects that stand for the different states of a row or
 * cell. An object has to be created before its address is handed on, which fixes much of the
 * order.
 */
#include "scenes/main_menu.h"

#include <string>

#include "aquarium/haichi.h"
#include "art/looks.h"
#include "extras/tuto_gate.h"
#include "platform/effects.h"
#include "platform/ui.h"
#include "scenes/aquarium_templates.h"
#include "scenes/share_button.h"
#include "scenes/skin.h"
#include "scenes/sound_panels.h"
#include "shop/backdrop_mark.h"
#include "shop/f_name.h"
#include "shop/k_k_hyouji.h"
#include "shop/k_name.h"
#include "shop/kounyu_m.h"
#include "shop/next_m.h"
#include "shop/outside_addresses.h"
#include "shop/push_ui.h"
#include "shop/push_ui2.h"
#include "shop/push_ui3.h"
#include "state/catalogue.h"

namespace nl {

using namespace skin;

namespace {

std::string str(int n) {
    return std::to_string(n);
}

// One arrow of the tank stepper, with its active and inactive looks.
void stepper(Engine& e, const char* name, Rect r, Object* parent, const char* icon) {
    Object& b = node(e, name, r, parent, true);
    b.add<Button>();
    // Both looks fill the whole button and are its children, so they move with it, while the
    // button object itself has no image.
    Object& on = node(e, std::string(name) + "_on", {0, 0, r.w, r.h}, &b);
    on.add<Image>(ImageStyle::round_button, kBlue).icon = art::icon_named(icon);
    Object& off = node(e, std::string(name) + "_off", {0, 0, r.w, r.h}, &b);
    off.add<Image>(ImageStyle::round_button, Color::rgba(0x5A6688A0)).icon = art::icon_named(icon);
    // Neither look is switched off here; next_m gets both and is left to pick the one that shows.
    auto& n = b.add<next_m>();
    n.suisou_on = &on;
    n.suisou_off = &off;
    n.open_se = sound_template(e, "open_se", "open");
}

}  // namespace

// The caller keeps the returned panel to open it later. The main menu gives one such panel to
// every pencil button, so it is not tied to one jellyfish.
Object& build_rename_panel(Engine& e, const std::string& name) {
    Panel p = modal(e, name, {60, 400, 600, 440});
    title(e, name + "_title", *p.card, "なまえを かえる", "Rename");
    words(e, name + "_hint", {40, 100, 520, 44}, p.card, "あたらしい なまえを いれてね",
          "Type a new name", 28.0f, kSoftText);
    TextInput& input = name_field(e, *p.card, 160);
    input.object().add<f_name>().name_input = &input;
    push_ui& ok = button(e, "ok_name2", {320, 300, 230, 92}, p.card, "けってい", "OK", kMint);
    // OK and cancel both name this panel in k_o_pane, but only OK also receives the input field.
    ok.k_o_pane = p.panel;
    ok.name_input = &input;
    // The link runs both ways: the button knows the field, and the field knows the button as its
    // submit target.
    input.submit = &ok.object();
    button(e, "retun3", {50, 300, 230, 92}, p.card, "やめる", "Cancel", kGrey).k_o_pane = p.panel;
    return *p.panel;
}

// The addresses of `h` and `top` are stored in the buttons, so both must live as long as the menu.
// The function also writes to `h`, setting its config_ui.
void build_main_menu(Engine& e, haichi& h, Object& top) {
    const Template water_se = sound_template(e, "water_se", "water");

    // --- the main screen's own buttons: the menu, the two shops, the tank stepper
    push_ui& config = round_button(e, "config", {20, 48, 100, 100}, &top, "menu", kLavender);
    // The menu panel does not exist yet, so the pointer to it is filled in further down, once the
    // panel is built.
    config.haichi_ = &h;
    // round_button returns the push_ui, so object() is needed to reach the button itself and put
    // the gate beside it.
    round_button(e, "main_kura", {600, 48, 100, 100}, &top, "shop", kPink)
        .object()
        .add<tuto_gate>();
    round_button(e, "main_bg", {600, 160, 100, 100}, &top, "picture", kMint)
        .object()
        .add<tuto_gate>();

    Object& nav = node(e, "suisou_nav", {190, 228, 340, 64}, &top);
    stepper(e, "next_r", {0, 0, 64, 64}, &nav, "push_left");
    stepper(e, "next_m", {276, 0, 64, 64}, &nav, "push_right");
    // The badge spans 72 to 268 between arrows that end at 64 and start at 276, leaving a gap of 8
    // on each side.
    Object& badge = node(e, "suisou_badge", {72, 6, 196, 52}, &nav);
    badge.add<Image>(ImageStyle::badge, Color::rgba(0x10183CB0)).corner = 26.0f;
    words(e, "g_sui_caption", {8, 0, 124, 52}, &badge, "すいそう", "Tank", 26.0f, kSoftText,
          Align::right);
    number(e, "g_sui", {138, 0, 44, 52}, &badge, 32.0f, kGold, Align::left).bold = true;

    // --- the viewing mode: every control hidden but the way back
    Object& cap = node(e, "cap", {0, 0, kScreenWidth, kScreenHeight});
    // The layer has no parent, so hiding `top` does not hide the way back with it. It starts
    // inactive because the game opens on the normal screen.
    cap.set_active(false);
    push_ui& re_kan = round_button(e, "re_kan", {610, 1070, 90, 90}, &cap, "back", kBlue);
    re_kan.ui_top = &top;
    re_kan.cap = &cap;
    build_capture_button(e, h, cap);

    // --- the panels, over everything the main screen has
    Panel menu = modal(e, "config_panel", {70, 250, 580, 760});
    config.config = menu.panel;
    h.config_ui = menu.panel;
    title(e, "config_title", *menu.card, "メニュー", "Menu");
    // The close button holds the panel in the same field as the button that opens it, so the field
    // alone does not tell the direction.
    close_button(e, "retun", *menu.card).config = menu.panel;
    struct Entry {
        const char* name;
        const char* jpn;
        const char* eng;
        const char* icon;
        Color plate;
    };
    // The order matters: the code below reaches these buttons by index, 0 for the roster, 1 for
    // the backdrops, 3 for the music, 4 for the viewing mode and 5 for the hints. A new row also
    // needs a bigger menu_buttons and loop bound.
    const Entry entries[] = {
        {"kurage_i", "くらげ", "Jellyfish", "jelly", kBlue},
        {"bg_i", "はいけい", "Backdrops", "picture", kMint},
        {"shop", "ショップ", "Shop", "shop", kPink},
        {"ongaku", "おんがく", "Music", "music", kLavender},
        {"kansyou", "ながめる", "Just watch", "camera", kYellow},
        {"hint", "あそびかた", "How to play", "question", kBlue},
    };
    push_ui* menu_buttons[6] = {};
    for (int i = 0; i < 6; ++i) {
        // Two columns, filled row by row: i = 3 gives column 1, row 1, so x = 300 and y = 250. The
        // last row ends at 490, above the buttons at 540.
        const Rect r{40.0f + 260.0f * static_cast<float>(i % 2),
                     120.0f + 130.0f * static_cast<float>(i / 2), 240, 110};
        const Entry& en = entries[i];
        menu_buttons[i] = &button(e, en.name, r, menu.card, en.jpn, en.eng, en.plate, en.icon);
        menu_buttons[i]->config = menu.panel;
    }
    // This entry and re_kan hold the same two layers, one to enter the viewing mode and the other
    // to leave it.
    menu_buttons[4]->ui_top = &top;
    menu_buttons[4]->cap = &cap;
    button(e, "more", {40, 540, 240, 80}, menu.card, "つくったひと", "Made by", kGrey, "home");
    button(e, "privacy", {300, 540, 240, 80}, menu.card, "プライバシー", "Privacy", kGrey,
           "lock");
    text(e, "config_footer", {0, 660, 580, 50}, menu.card, "Nerilune", 28.0f, kSoftText);

    // The roster: the kind list, then each kind's list panel.
    Panel kinds = modal(e, "kurage_dashi", {30, 120, 660, 1060});
    menu_buttons[0]->kurage_dashi = kinds.panel;
    title(e, "kurage_dashi_title", *kinds.card, "くらげを いれる", "Your jellyfish");
    push_ui& back1 = round_button(e, "k_retun1", {18, 18, 68, 68}, kinds.card, "back", kBlue);
    back1.kurage_dashi = kinds.panel;
    back1.config = menu.panel;
    push_ui& modo = round_button(e, "k_modo", {574, 18, 68, 68}, kinds.card, "close", kPink);
    // This button is wired to the same two panels as the back button, so only its object name and
    // look set it apart.
    modo.kurage_dashi = kinds.panel;
    modo.config = menu.panel;
    Object& space = node(e, "shiiku_line", {60, 96, 540, 44}, kinds.card);
    words(e, "shiiku_caption", {0, 0, 350, 44}, &space, "このすいそうの ひろさ",
          "Space used in this tank", 26.0f, kSoftText, Align::right);
    // Each put-in and take-out button below stores this label's address, so it must be built
    // before the loop over the kinds.
    Label& shiiku = number(e, "shiiku_t", {362, 0, 50, 44}, &space, 32.0f, kGold, Align::right);
    shiiku.bold = true;
    text(e, "shiiku_of", {416, 0, 84, 44}, &space, "/ 8", 28.0f, kSoftText, Align::left);
    auto& pictures = kinds.panel->add<k_k_hyouji>();

    // One tank-full window, one prompt and one rename panel serve all the kinds. They are built
    // ahead of the loop because the rows store pointers to them.
    Panel full = modal(e, "cansel_w", {110, 470, 500, 340});
    Panel prompt = modal(e, "saisoku_ui", {70, 380, 580, 520});
    Object& rename = build_rename_panel(e, "kura_name");

    for (int k = 1; k <= catalogue::kKinds; ++k) {
        const catalogue::Kind& kind = catalogue::kind(k);
        // The arrays are indexed by the kind number itself, which starts at 1, so slot 0 is not
        // filled here. The same holds for the individuals below.
        const auto ki = static_cast<std::size_t>(k);
        // Kind 8 falls in column 1, row 3: x = 340 and y = 732. Its cell ends at 908, clear of the
        // button at 940.
        const Rect cell{30.0f + 310.0f * static_cast<float>((k - 1) % 2),
                        156.0f + 192.0f * static_cast<float>((k - 1) / 2), 290, 176};
        Object& b = node(e, "k_" + str(k), cell, kinds.card, true);
        b.add<Image>(ImageStyle::button, Color::rgba(0x2E3D6CFF)).corner = 28.0f;
        b.add<Button>();
        pictures.owned[ki] = &kind_picture(e, "k_" + str(k) + "_pic", {10, 24, 92, 128}, &b, k,
                                           true);
        pictures.not_owned[ki] = &kind_picture(e, "k_" + str(k) + "_pic2", {10, 24, 92, 128}, &b,
                                               k, false);
        numbers(e, "kind_name_" + str(k), {106, 22, 178, 80}, &b, "name_j" + str(k),
                "name_e" + str(k), 24.0f, kText, Align::left);
        owned_count(e, "kind_count_" + str(k), {106, 110, 150, 48}, &b, k, 34.0f);
        auto& open = b.add<push_ui>();
        sounds(open);
        // k_o_pane names the panel the button sits on, as it does for the rename and tank-full
        // buttons. The list it leads to follows in k1_panel.
        open.k_o_pane = kinds.panel;

        // The list panel of this kind: one row per individual.
        Panel list = modal(e, "k_" + str(k) + "_panel", {30, 120, 660, 1060});
        open.k1_panel = list.panel;
        auto& rows = list.panel->add<kounyu_m>();
        numbers(e, "list_title_" + str(k), {100, 26, 460, 64}, list.card, "name_j" + str(k),
                "name_e" + str(k), 40.0f, kGold);
        push_ui& back2 = round_button(e, "k_retun2", {18, 18, 68, 68}, list.card, "back", kBlue);
        // The reverse of the pair given to the kind's cell: here the list is the panel being left
        // and the roster the one to return to.
        back2.k1_panel = list.panel;
        back2.kurage_dashi = kinds.panel;
        for (int i = 1; i <= kind.individuals; ++i) {
            const auto ii = static_cast<std::size_t>(i);
            // For kind 3, individual 2, the id is "3_2", giving names such as "name_3_2",
            // "name_h3_2" and "k3_2_t". Some have no underscore before the id, so keep each
            // spelling as it is.
            const std::string id = str(k) + "_" + str(i);
            // Rows are 100 high and 110 apart. The eighth ends at 980 in a panel 1060 high; a
            // ninth would end at 1090, past the edge.
            Object& row = node(e, "k_row_" + id, {24, 110 + 110.0f * static_cast<float>(i - 1),
                                                   612, 100},
                               list.card);
            row.add<Image>(ImageStyle::badge, kGlassLight).corner = 24.0f;
            // The picture and the name share this parent, so the single pointer in k_0_n covers
            // both.
            Object& named = node(e, "k_named_" + id, {0, 0, 250, 100}, &row);
            kind_picture(e, "k_row_pic_" + id, {12, 14, 64, 72}, &named, k, true);
            Object& label = node(e, "name_" + id, {84, 0, 166, 100}, &named);
            // The text starts empty and is left to k_name on the same object. Players type these
            // names, so a long one has to shrink into the width of 166.
            label.add<Label>("", 26.0f, kText, Align::left).shrink_to_fit = true;
            label.add<k_name>();
            rows.k_0_n[ii] = &named;
            Object& pen = node(e, "name_h" + id, {256, 24, 52, 52}, &row, true);
            pen.add<Image>(ImageStyle::round_button, kLavender).icon = art::icons::pencil;
            pen.add<Button>();
            pen.add<push_ui2>().kura_name = &rename;
            rows.k_0_nn[ii] = &pen;

            // Both pills use the same rectangle and neither is hidden here. kounyu_m receives them
            // in k_0_t and k_0_s, and they would overlap if both were shown.
            Object& in = pill(e, "k" + id + "_t", {420, 16, 176, 68}, &row, "いれる", "Put in",
                              kMint, "plus");
            Object& out = pill(e, "k" + id + "_s", {420, 16, 176, 68}, &row, "だす", "Take out",
                               kPink, "minus");
            // The negative x places the badge left of the pill, from 316 to 412 in the row, just
            // after the pencil that ends at 308. As a child of the take-out pill it disappears
            // along with it.
            Object& where = node(e, "k_where_" + id, {-104, 6, 96, 56}, &out);
            where.add<Image>(ImageStyle::badge, Color::rgba(0x10183CC0)).corner = 20.0f;
            node(e, "k_where_icon_" + id, {6, 8, 40, 40}, &where)
                .add<Image>(ImageStyle::icon, kSoftText)
                .icon = art::icons::tank;
            rows.labels[ii] = &text(e, "k_tank_" + id, {46, 0, 44, 56}, &where, "", 32.0f, kGold);
            rows.labels[ii]->bold = true;
            // Both pills get identical wiring, so a press can be told apart only by the object it
            // lands on.
            for (Object* o : {&in, &out}) {
                auto& b3 = o->add<push_ui3>();
                b3.haichi_ = &h;
                b3.oya = list.panel;
                b3.cansel_w = full.panel;
                b3.siiku_label = &shiiku;
                b3.close_se = sound_template(e, "close_se", "close");
                b3.water_se = water_se;
                b3.saisoku_ui = prompt.panel;
            }
            rows.k_0_t[ii] = &in;
            rows.k_0_s[ii] = &out;
            // This text runs from 84 to 594, across the name, the pencil and the pills, so it is
            // meant to replace them rather than join them.
            Object& missing = words(e, "k" + id + "_m", {84, 0, 510, 100}, &row, "まだ いません",
                                    "Not in your collection yet", 28.0f, kGrey, Align::left);
            rows.k_0_m[ii] = &missing;
        }
    }
    push_ui& all = button(e, "all_modoshi", {180, 940, 300, 88}, kinds.card, "ぜんぶ もどす",
                          "Return all", kYellow, "home");
    all.haichi_ = &h;

    // Windows over the roster: the tank is full; the store-page prompt.
    title(e, "cansel_w_title", *full.card, "まんいんです", "This tank is full");
    words(e, "cansel_w_text", {40, 100, 420, 110}, full.card,
          "ほかの くらげを だしてから いれてね", "Take a jellyfish out to make room.", 28.0f,
          kSoftText);
    // The name "retun3" is also used by the rename panel's cancel button, so it does not identify
    // one object. The panel pointer is what makes this button belong to the tank-full window.
    button(e, "retun3", {135, 226, 230, 88}, full.card, "OK", "OK", kBlue).k_o_pane = full.panel;

    title(e, "saisoku_title", *prompt.card, "ありがとう！", "Thank you!");
    node(e, "saisoku_star", {250, 100, 80, 80}, prompt.card)
        .add<Image>(ImageStyle::icon, kGold)
        .icon = art::icons::star;
    words(e, "saisoku_text", {40, 190, 500, 150}, prompt.card,
          "Nerilune を たのしんで いただけたら、ストアで ひょうかを おねがいします",
          "Enjoying Nerilune? A review in the store helps the aquarium grow.", 28.0f, kText);
    button(e, "sai_no", {40, 390, 230, 92}, prompt.card, "あとで", "Later", kGrey).k_o_pane =
        prompt.panel;
    button(e, "sai_ok", {310, 390, 230, 92}, prompt.card, "ひょうかする", "Rate it", kYellow,
           "star")
        .k_o_pane = prompt.panel;

    // The background chooser: only owned backgrounds can be chosen.
    Panel bgs = modal(e, "bg_panel", {30, 120, 660, 1060});
    menu_buttons[1]->kurage_dashi = bgs.panel;
    title(e, "bg_panel_title", *bgs.card, "はいけいを えらぶ", "Choose a backdrop");
    close_button(e, "bg_retun", *bgs.card).config = bgs.panel;
    auto& locks = bgs.panel->add<bg_hyouji>();
    // The marks are indexed from 0 and include the first background, while the arrays in `locks`
    // are filled from 1.
    auto& now = bgs.panel->add<backdrop_mark>();
    for (int b = 0; b < catalogue::kBackgrounds; ++b) {
        const Rect cell{30.0f + 310.0f * static_cast<float>(b % 2),
                        120.0f + 230.0f * static_cast<float>(b / 2), 290, 210};
        // The owned and the locked version of a background are separate cells in the same place,
        // and bg_hyouji is given both.
        for (bool owned : {true, false}) {
            // Background 0 has no locked version and is not entered in `locks` below, so its cell
            // stays out of that choice.
            if (b == 0 && !owned) continue;
            // The two numberings differ by one: for b = 2 the owned cell is "kbg_3" and the locked
            // one "kbg_lock_2". The picture takes b, while the name texts take b + 1.
            const std::string name = owned ? "kbg_" + str(b + 1) : "kbg_lock_" + str(b);
            Object& c = node(e, name, cell, bgs.card);
            c.add<Image>(ImageStyle::button, Color::rgba(owned ? 0x2E3D6CFF : 0x1E2748FF))
                .corner = 28.0f;
            background_picture(e, name + "_pic", {20, 16, 250, 130}, &c, b, owned);
            numbers(e, name + "_name", {0, 150, 290, 50}, &c, "name_bg_j" + str(b + 1),
                    "name_bg_e" + str(b + 1), 28.0f, owned ? kText : kGrey);
            if (owned) {
                Object& mark = node(e, name + "_now", {226, 4, 56, 56}, &c);
                mark.add<Image>(ImageStyle::round_button, kMint).icon = art::icons::check;
                now.marks[static_cast<std::size_t>(b)] = &mark;
                // The cell was created without a hit area. Only the owned version gets one, along
                // with its Button, so a locked cell cannot be chosen.
                ui_rect(c).hit_target = true;
                c.add<Button>();
                auto& pick = c.add<push_ui>();
                sounds(pick);
                pick.k_o_pane = bgs.panel;
                pick.haichi_ = &h;
            }
            if (b > 0) {
                const auto bi = static_cast<std::size_t>(b);
                (owned ? locks.owned : locks.not_owned)[bi] = &c;
            }
        }
    }

    // The music panel: the scene's music, its eight pieces and the sound switch.
    Panel music = modal(e, "ongaku_panel", {60, 250, 600, 760});
    // As with the backdrops, kurage_dashi carries the panel this entry leads to, although the
    // roster uses the same field.
    menu_buttons[3]->kurage_dashi = music.panel;
    title(e, "ongaku_title", *music.card, "おんがく", "Music");
    close_button(e, "retun", *music.card).config = music.panel;
    // This call also sets up the scene's music, so removing the panel would remove that step too.
    fill_music_panel(e, add_scene_music(e), *music.card);

    // The hint panel, with the maker's other apps.
    Panel hints = modal(e, "hint_panel", {40, 170, 640, 940});
    menu_buttons[5]->hint_panel = hints.panel;
    title(e, "hint_title", *hints.card, "あそびかた", "How to play");
    close_button(e, "retun", *hints.card).config = hints.panel;
    struct Hint {
        const char* icon;
        const char* jpn;
        const char* eng;
    };
    const Hint tips[] = {
        {"jelly", "すいそうを タップすると いちばん ちかい くらげが およいできて ポイントが もらえます",
         "Tap the water: the nearest jellyfish swims over and earns you points."},
        {"feed", "エサを あげると 1ぷんかん ポイントが 10ばいに。つぎの エサまで 2じかん",
         "Feed them for a minute of tenfold points; the next feed is ready in two hours."},
        {"shop", "ポイントで くらげ・すいそう・はいけいを かいましょう",
         "Spend points on jellyfish, tanks and backdrops."},
        {"tank", "メニューの「くらげ」から かった くらげを すいそうに いれます",
         "Put the jellyfish you bought into a tank from Menu, Jellyfish."},
    };
    for (int i = 0; i < 4; ++i) {
        // The fourth tip starts at 500 and ends at 616, above the heading at 640. A fifth would
        // run into it.
        const float y = 110.0f + 130.0f * static_cast<float>(i);
        node(e, "hint_icon_" + str(i + 1), {30, y + 20, 76, 76}, hints.card)
            .add<Image>(ImageStyle::round_button, i % 2 ? kMint : kBlue)
            .icon = art::icon_named(tips[i].icon);
        words(e, "hint_text_" + str(i + 1), {124, y, 490, 116}, hints.card, tips[i].jpn,
              tips[i].eng, 27.0f, kText, Align::left);
    }
    words(e, "other_apps_title", {0, 640, 640, 50}, hints.card, "ほかの アプリ", "More apps",
          30.0f, kGold);
    // The colours and the icons are indexed by the position in kOtherApps, whose size drives the
    // loop. Both lists hold eight, so a ninth app needs a new entry in each first.
    const Color app_colours[] = {kBlue, kPink, kMint, kYellow, kLavender, kBlue, kPink, kMint};
    const char* app_icons[] = {"heart", "star", "jelly", "coin", "music", "picture", "tank",
                               "home"};
    for (std::size_t i = 0; i < addresses::kOtherApps.size(); ++i) {
        // With eight apps the last button starts at 550 and ends at 610, inside the panel's width
        // of 640.
        const Rect r{46.0f + 72.0f * static_cast<float>(i), 704, 60, 60};
        round_button(e, std::string(addresses::kOtherApps[i].button), r, hints.card, app_icons[i],
                     app_colours[i]);
    }
    button(e, "brenvik", {170, 800, 300, 80}, hints.card, "Brenvik", "Brenvik", kGrey, "home");
}

}  // namespace nl
