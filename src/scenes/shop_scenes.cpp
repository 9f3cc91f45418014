/*
 * Builds the object trees of three shop scenes: frame first, then the items for sale, then the
 * windows a purchase can lead to. The builders decide nothing about a purchase themselves: they
 * hand panels, pictures and inputs to push_ui components, and labels that show state are created
 * empty under the name of their value. Windows start hidden and are linked by raw pointers, so a
 * window has to exist before a button can be given it. Where one window serves many buttons, the
 * buttons are collected or searched for and wired at the end.
 */
#include "scenes/shop_scenes.h"

#include <string>
#include <vector>

#include "aquarium/score_label.h"
#include "art/looks.h"
#include "platform/effects.h"
#include "platform/ui.h"
#include "scenes/common_objects.h"
#include "scenes/main_menu.h"
#include "scenes/skin.h"
#include "scenes/sound_panels.h"
#include "scenes/tutorial_panels.h"
#include "shop/bought_picture.h"
#include "shop/f_name_s.h"
#include "shop/k_k_hyouji.h"
#include "shop/k_name.h"
#include "shop/label_refresh.h"
#include "shop/owned_names.h"
#include "shop/push_ui.h"
#include "shop/push_ui2.h"
#include "state/catalogue.h"
#include "state/score.h"

namespace nl {

using namespace skin;

namespace {

std::string str(int n) {
    return std::to_string(n);
}

// Expects an object made by words or numbers, whose labels sit on its direct children, one per
// language. Deeper labels are not reached, and children without a Label are passed over.
void bold(Object& localized) {
    for (Object* ch : localized.children())
        if (auto* l = ch->get<Label>()) l->bold = true;
}

// A line of soft text in a card.
void line(Engine& e, const std::string& name, Object& card, float y, float h,
          std::string_view jpn, std::string_view eng) {
    // The width comes from the card, less 40 on each side: a card 560 wide gives a line of 480.
    const float w = ui_rect(card).rect.w;
    words(e, name, {40, y, w - 80, h}, &card, jpn, eng, 28.0f, kSoftText);
}

// The water behind a shop, its title, the points and the way back.
void shop_frame(Engine& e, int backdrop, std::string_view jpn, std::string_view eng,
                const char* back) {
    add_main_camera(e);
    add_scene_music(e);
    e.create("shop_water").add<Model>().mesh = art::background_mesh(backdrop);
    bold(words(e, "shop_title", {130, 44, 460, 80}, nullptr, jpn, eng, 50.0f, kGold));
    Object& plate = node(e, "score_plate", {200, 128, 320, 72});
    // Half of the plate's height of 72, which makes its ends full half circles.
    plate.add<Image>(ImageStyle::badge, Color::rgba(0x10183CC8)).corner = 36.0f;
    node(e, "score_coin", {16, 12, 48, 48}, &plate).add<Image>(ImageStyle::icon, kGold).icon =
        art::icons::coin;
    Object& points = node(e, "score_label", {70, 0, 230, 72}, &plate);
    points.add<Label>("0", 44.0f, Color::rgba(0xFFF6D8FF)).bold = true;
    points.add<score_label>();
    // The caller picks the object name of the way back: "s_modori" in two of the shops and
    // "s_modori2" in the jellyfish shop. Nothing else tells these buttons apart here, so keep the
    // names as they are.
    round_button(e, back, {20, 40, 96, 96}, nullptr, "back", kBlue);
}

// A price with its coin: the label `label_name` fills itself.
void price_tag(Engine& e, const std::string& name, Rect r, Object* parent,
               const std::string& label_name) {
    // The coin is centred by height and the number takes what is left, with 12 free at the right
    // end. A tag of 304 by 48 puts the coin at y 7 and gives the number a width of 242. The label
    // name may be used on several tags at once, as the tile and the confirmation of one item do.
    Object& tag = node(e, name, r, parent);
    tag.add<Image>(ImageStyle::badge, Color::rgba(0x10183CC8)).corner = r.h * 0.5f;
    node(e, name + "_coin", {12, (r.h - 34) * 0.5f, 34, 34}, &tag)
        .add<Image>(ImageStyle::icon, kGold)
        .icon = art::icons::coin;
    number(e, label_name, {50, 0, r.w - 62, r.h}, &tag, 30.0f, kGold).bold = true;
}

// A value with its icon, the label filling itself by name.
void icon_value(Engine& e, const std::string& name, Rect r, Object* parent, const char* icon,
                const std::string& label_name) {
    // The icon keeps a fixed size of 28 and the value starts at 32, so a narrow rectangle takes
    // its width from the number alone: 92 wide leaves 60 for it.
    Object& o = node(e, name, r, parent);
    node(e, name + "_icon", {0, (r.h - 28) * 0.5f, 28, 28}, &o)
        .add<Image>(ImageStyle::icon, kSoftText)
        .icon = art::icon_named(icon);
    number(e, label_name, {32, 0, r.w - 32, r.h}, &o, 26.0f, kText, Align::left);
}

// A result window with one way out, the button `close` (whose panel field the caller sets).
Panel result(Engine& e, const std::string& name, std::string_view jpn, std::string_view eng,
             std::string_view line_jpn, std::string_view line_eng, const char* icon) {
    // The window comes back without a button. Each caller must add one and give it this panel, or
    // the player has no way out of it.
    Panel p = modal(e, name, {80, 430, 560, 420});
    title(e, name + "_title", *p.card, jpn, eng, 32.0f);  // nothing in its corners
    node(e, name + "_icon", {240, 100, 80, 80}, p.card).add<Image>(ImageStyle::icon, kGold).icon =
        art::icon_named(icon);
    line(e, name + "_text", *p.card, 190, 100, line_jpn, line_eng);
    return p;
}

// The background of the tank on show, 0 when there is no state.
int shown_backdrop(Engine& e) {
    const score* s = score::find(e);
    // Tanks are counted from 0 in suisou_f but from 1 in sui_bg, so tank 0 reads entry 1 and tank
    // 7 reads entry 8. A value outside 0 to 7 gives backdrop 0 instead of reading beyond that
    // range.
    if (!s || s->suisou_f < 0 || s->suisou_f > 7) return 0;
    return s->sui_bg[static_cast<std::size_t>(s->suisou_f) + 1];
}

// The size of a kind by the space it takes: the label "s_size", "m_size" or "l_size" on a tag.
void size_badge(Engine& e, const std::string& name, Rect r, Object* parent, int space) {
    Object& tag = node(e, name, r, parent);
    tag.add<Image>(ImageStyle::badge, kLavender).corner = r.h * 0.5f;
    // Only 1 and 2 are tested, so any other space shows the large label. The label's object name
    // is the choice itself, since number leaves the text empty to be filled by that name.
    const char* label = space == 1 ? "s_size" : space == 2 ? "m_size" : "l_size";
    Label& l = number(e, label, {0, 0, r.w, r.h}, &tag, r.h * 0.62f, kInk);
    l.shadow = false;
    l.bold = true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void build_shop_main(Engine& e) {
    shop_frame(e, 2, "ショップ", "Shop", "s_modori");

    struct Way {
        const char* name;
        const char* jpn;
        const char* eng;
        const char* sub_jpn;
        const char* sub_eng;
        const char* icon;
        Color plate;
    };
    const Way ways[] = {
        {"main_kura", "くらげ", "Jellyfish", "8しゅるいを あつめよう",
         "Eight kinds to collect", "jelly", kPink},
        {"main_bg", "はいけい", "Backdrops", "すいそうの けしきを かえよう",
         "Change the water's mood", "picture", kMint},
    };
    // The two plates start at y 240 and 470. Each is 200 high, which leaves 30 between them and
    // ends the second at 670, above the tank card at 720.
    for (int i = 0; i < 2; ++i) {
        const Way& w = ways[i];
        Object& b = node(e, w.name, {60, 240.0f + 230.0f * static_cast<float>(i), 600, 200},
                         nullptr, true);
        b.add<Image>(ImageStyle::button, w.plate).corner = 36.0f;
        b.add<Button>();
        node(e, std::string(w.name) + "_icon", {36, 40, 120, 120}, &b)
            .add<Image>(ImageStyle::icon, kInk)
            .icon = art::icon_named(w.icon);
        Object& t = words(e, std::string(w.name) + "_text", {180, 40, 390, 70}, &b, w.jpn, w.eng,
                          44.0f, kInk, Align::left);
        // Dark ink on a light plate is drawn without the label's shadow. The labels are on the
        // children, as words returns only the object that holds both languages.
        for (Object* ch : t.children())
            if (auto* l = ch->get<Label>()) {
                l->bold = true;
                l->shadow = false;
            }
        Object& sub = words(e, std::string(w.name) + "_sub", {180, 112, 390, 50}, &b, w.sub_jpn,
                            w.sub_eng, 26.0f, Color::rgba(0x3A4270FF), Align::left);
        for (Object* ch : sub.children())
            if (auto* l = ch->get<Label>()) l->shadow = false;
        // Neither way gets a panel. Within this builder only the object names, "main_kura" and
        // "main_bg", tell the two components apart.
        sounds(b.add<push_ui>());
    }

    // The tank card: tanks owned of the most, the next one's price, and the purchase.
    Object& card = node(e, "suisou_card", {60, 720, 600, 300});
    card.add<Image>(ImageStyle::panel, kGlass).corner = 36.0f;
    tank_picture(e, "suisou_icon", {30, 30, 124, 124}, &card, shown_backdrop(e));
    bold(words(e, "suisou_title", {170, 30, 400, 60}, &card, "すいそう", "Tanks", 40.0f, kText,
               Align::left));
    Object& have = node(e, "suisou_have", {170, 92, 400, 50}, &card);
    words(e, "suisou_have_caption", {0, 0, 200, 50}, &have, "もっている", "You have", 26.0f,
          kSoftText, Align::left);
    // Right aligned and ending at 256, just before the slash group at 260, so a count of one or
    // two digits stays next to the slash.
    number(e, "l_sui", {196, 0, 60, 50}, &have, 36.0f, kGold, Align::right).bold = true;
    Object& most = node(e, "suisou_most", {260, 0, 140, 50}, &have);
    text(e, "suisou_of", {0, 0, 30, 50}, &most, "/", 28.0f, kSoftText);
    number(e, "s_max", {30, 0, 60, 50}, &most, 28.0f, kSoftText, Align::left);
    price_tag(e, "suisou_price", {36, 190, 300, 76}, &card, "l_sui_k");
    push_ui& buy = button(e, "suisou_buy", {360, 190, 204, 76}, &card, "かう", "Buy", kYellow,
                          "plus");

    // Its four windows.
    Panel poor = result(e, "sui_tarinai", "ポイントが たりません", "Not enough points",
                        "タップや エサで ポイントを ためよう", "Tap and feed to earn more.", "coin");
    // The windows are built before the buttons are wired, because push_ui holds pointers to them.
    // They also come after the tank card.
    Panel sure = modal(e, "sui_kaku", {80, 430, 560, 420});
    title(e, "sui_kaku_title", *sure.card, "すいそうを かいますか？", "Buy a new tank?");
    sure.panel->add<label_refresh>();
    tank_picture(e, "sui_kaku_icon", {50, 104, 150, 150}, sure.card, 0);
    words(e, "sui_kaku_text", {220, 104, 300, 80}, sure.card,
          "あたらしい すいそうで もっと くらげを かえます", "A new tank holds more jellyfish.",
          26.0f, kSoftText);
    // The same label name as on the tank card, so the confirmation and the card show the same
    // price. Renaming one without the other would part them.
    price_tag(e, "sui_kaku_price", {220, 194, 300, 64}, sure.card, "l_sui_k");
    Panel got = result(e, "sui_kounyu", "すいそうが ふえた！", "A new tank is yours!",
                       "やじるしで すいそうを きりかえられます", "Step between tanks with the arrows.",
                       "tank");
    // result puts in an icon every time, but this window shows a tank picture in that place, so
    // the icon is switched off. The lookup depends on result naming the icon after the window with
    // "_icon" added, and its answer is used without a test: change both names together.
    got.card->find_descendant("sui_kounyu_icon")->set_active(false);
    tank_picture(e, "sui_kounyu_pic", {220, 84, 120, 112}, got.card, 0);
    Panel all = result(e, "sui_max", "すいそうは ぜんぶ そろっています", "You have every tank",
                       "これいじょう ふやせません", "There are no more to buy.", "star");
    // The purchase button gets all four outcomes: too few points, the question, the success and
    // every tank owned. The button inside the question needs only two of them, its own window and
    // the success.
    buy.sui_tarinai = poor.panel;
    buy.sui_kaku = sure.panel;
    buy.sui_kounyu = got.panel;
    buy.sui_max = all.panel;
    push_ui& yes = button(e, "s_y", {300, 310, 220, 88}, sure.card, "かう", "Buy", kYellow);
    yes.config = sure.panel;
    yes.sui_kounyu = got.panel;
    button(e, "retun2", {40, 310, 220, 88}, sure.card, "やめる", "Cancel", kGrey).config =
        sure.panel;
    // The three message windows differ only in which panel their button is given. The button is
    // centred: 170 plus half of 220 is 280, half of the card's 560. Cancel in the question has the
    // name "retun2" too, so the config field, not the name, says which window is meant.
    for (Panel* p : {&poor, &got, &all})
        button(e, "retun2", {170, 310, 220, 88}, p->card, "OK", "OK", kBlue).config = p->panel;
    build_shop_main_tutorial(e);
}

// ---------------------------------------------------------------------------------------------

void build_shop_kurage(Engine& e) {
    shop_frame(e, 1, "くらげ ショップ", "Jellyfish shop", "s_modori2");

    Object& grid = node(e, "kurage_items", {0, 0, kScreenWidth, kScreenHeight});
    // One component on the grid receives both pictures of every kind. Its arrays are indexed by
    // the kind number, from 1, so the loop below leaves entry 0 alone.
    auto& pictures = grid.add<k_k_hyouji>();

    // Kept for the end of the builder, when the shared windows exist. The pointers are held across
    // many later add calls, so this relies on components and objects keeping their addresses.
    std::vector<push_ui*> buys;
    std::vector<Object*> chips;

    for (int k = 1; k <= catalogue::kKinds; ++k) {
        const catalogue::Kind& kind = catalogue::kind(k);
        const auto ki = static_cast<std::size_t>(k);
        // Four rows between the points and the ad banner.
        const Rect cell{24.0f + 344.0f * static_cast<float>((k - 1) % 2),
                        214.0f + 240.0f * static_cast<float>((k - 1) / 2), 328, 228};
        Object& item = node(e, "kura" + str(k), cell, &grid, true);
        item.add<Image>(ImageStyle::button, Color::rgba(0x2E3D6CF0)).corner = 30.0f;
        item.add<Button>();
        // The owned and the not yet owned picture fill the same rectangle. Both are created here,
        // and k_k_hyouji holds the two pointers.
        pictures.owned[ki] = &kind_picture(e, "kura_pic" + str(k), {8, 14, 110, 150}, &item, k,
                                           true);
        pictures.not_owned[ki] = &kind_picture(e, "kura_pic_n" + str(k), {8, 14, 110, 150}, &item,
                                               k, false);
        numbers(e, "kura_name" + str(k), {122, 10, 184, 52}, &item, "name_j" + str(k),
                "name_e" + str(k), 26.0f, kText, Align::left);
        size_badge(e, "kura_size" + str(k), {122, 70, 88, 34}, &item, kind.space);
        owned_count(e, "kura_owned" + str(k), {212, 66, 108, 40}, &item, k, 30.0f);
        icon_value(e, "kura_tap" + str(k), {122, 112, 92, 40}, &item, "heart", "h_ta" + str(k));
        icon_value(e, "kura_tick" + str(k), {220, 112, 100, 40}, &item, "coin",
                   "h_ti" + str(k));
        price_tag(e, "kura_price" + str(k), {12, 168, 304, 48}, &item, "kakaku" + str(k));
        auto& open = item.add<push_ui>();
        sounds(open);

        // The confirmation of this kind, with the names of those already owned.
        Panel ask = modal(e, "kura_kaku" + str(k), {40, 180, 640, 920});
        open.k1_panel = ask.panel;
        numbers(e, "kura_kaku_name" + str(k), {40, 26, 560, 64}, ask.card, "name_j" + str(k),
                "name_e" + str(k), 42.0f, kGold);
        ask.panel->add<label_refresh>();
        // owned_names gets its kind here and its pictures, captions and chips further down. Set
        // every one of these fields when changing the layout, since it works on the objects it was
        // handed.
        auto& owned = ask.panel->add<owned_names>();
        owned.kind = k;
        owned.card = ask.card;
        // The picture and the silhouette share one rectangle, as on the tile, so an edit to the
        // size or place of one has to be made to the other.
        owned.picture = &kind_picture(e, "kura_kaku_pic" + str(k), {40, 110, 200, 240}, ask.card,
                                      k, true);
        owned.silhouette = &kind_picture(e, "kura_kaku_pic_n" + str(k), {40, 110, 200, 240},
                                         ask.card, k, false);
        size_badge(e, "kura_kaku_size" + str(k), {280, 120, 110, 40}, ask.card, kind.space);
        owned_count(e, "kura_kaku_owned" + str(k), {400, 116, 150, 48}, ask.card, k, 34.0f);
        // Each row yields its object names and its label from one entry: for kind 3 the first row
        // is "kura_kaku_tap3", and its value label is "h_ta3". The rows stand at y 190 and 254.
        const struct {
            const char* what;
            const char* icon;
            const char* label;
            const char* jpn;
            const char* eng;
        } values[] = {{"tap", "heart", "h_ta", "タップ ごとに", "per tap"},
                      {"tick", "coin", "h_ti", "じかん ごとに", "per tick"}};
        for (int v = 0; v < 2; ++v) {
            const float y = 190.0f + 64.0f * static_cast<float>(v);
            const std::string id = std::string(values[v].what) + str(k);
            Object& row = node(e, "kura_kaku_" + id, {280, y, 330, 52}, ask.card);
            row.add<Image>(ImageStyle::badge, kGlassLight).corner = 26.0f;
            icon_value(e, "kura_kaku_v_" + id, {14, 6, 100, 40}, &row, values[v].icon,
                       values[v].label + str(k));
            words(e, "kura_kaku_c_" + id, {116, 0, 200, 52}, &row, values[v].jpn, values[v].eng,
                  24.0f, kSoftText, Align::left);
        }
        price_tag(e, "kura_kaku_price" + str(k), {170, 370, 300, 70}, ask.card,
                  "kakaku" + str(k));
        words(e, "kura_kaku_ask" + str(k), {40, 450, 560, 50}, ask.card, "かいますか？",
              "Buy one?", 30.0f, kText);
        push_ui& buy = button(e, "kura" + str(k) + "_y", {340, 520, 240, 92}, ask.card, "かう",
                              "Buy", kYellow, "plus");
        // Only the button's own window can be set now. The windows for too few points, for a full
        // collection and for naming are added to it at the end.
        buy.k_o_pane = ask.panel;
        buys.push_back(&buy);
        button(e, "kura_n", {60, 520, 240, 92}, ask.card, "やめる", "Cancel", kGrey).k_o_pane =
            ask.panel;
        // The caption over the chips and the text for an empty collection take the same place, 44
        // above the first row of chips at 680. owned_names gets both of them.
        owned.names = &words(e, "kura_names" + str(k), {40, 636, 560, 40}, ask.card, "なまえ",
                             "Names", 26.0f, kSoftText);
        owned.none = &words(e, "kura_names_none" + str(k), {40, 636, 560, 40}, ask.card,
                            "まだ いません", "None in your collection yet", 26.0f, kSoftText);
        for (int i = 1; i <= kind.individuals; ++i) {
            const std::string id = str(k) + "_" + str(i);
            // Two chips to a row, 56 apart: individual 1 at (40, 680), 2 at (324, 680), 3 at (40,
            // 736). The card is 920 high, so four rows fit, the last ending at 898. A kind with
            // more than eight individuals would run over the card's edge.
            const Rect chip{40.0f + 284.0f * static_cast<float>((i - 1) % 2),
                            680.0f + 56.0f * static_cast<float>((i - 1) / 2), 276, 50};
            Object& c = node(e, "kura_chip_" + id, chip, ask.card);
            c.add<Image>(ImageStyle::badge, kGlassLight).corner = 25.0f;
            // The object name carries kind and individual, "name_2_5" for the fifth of kind 2.
            // Nothing else tells k_name whose name to show, so the form of the id must not change
            // on its own.
            Object& label = node(e, "name_" + id, {18, 0, 200, 50}, &c);
            label.add<Label>("", 24.0f, kText, Align::left).shrink_to_fit = true;
            label.add<k_name>();
            Object& pen = node(e, "name_h" + id, {226, 4, 42, 42}, &c, true);
            pen.add<Image>(ImageStyle::round_button, kLavender).icon = art::icons::pencil;
            pen.add<Button>();
            // The pen gets its push_ui2 later, as the rename panel it has to point at is built
            // after all the kinds.
            chips.push_back(&pen);
            owned.chips[static_cast<std::size_t>(i)] = &c;
        }
    }

    // The windows every purchase shares, over the confirmations.
    Panel poor = result(e, "kura_tarinai", "ポイントが たりません", "Not enough points",
                        "タップや エサで ポイントを ためよう", "Tap and feed to earn more.", "coin");
    Panel full = result(e, "kura_max", "もう ぜんぶ そろっています", "You have them all",
                        "この くらげは これいじょう かえません",
                        "There are no more of this kind.", "star");
    Panel offer = modal(e, "kura_name", {80, 430, 560, 420});
    title(e, "kura_name_title", *offer.card, "あたらしい なかま！", "A new friend!");
    line(e, "kura_name_text", *offer.card, 110, 160, "なまえを つけますか？",
         "Would you like to give it a name?");
    Panel entry = modal(e, "name_in", {60, 360, 600, 440});
    title(e, "name_in_title", *entry.card, "なまえを つける", "Name your jellyfish");
    TextInput& input = name_field(e, *entry.card, 130);
    // The filler sits on the input's own object and also holds a pointer to the input. The
    // purchase buttons receive the filler at the end.
    auto& filler = input.object().add<f_name_s>();
    filler.name_input = &input;
    Panel done = result(e, "kura_kounyu", "くらげを てにいれた！", "A new jellyfish is yours!",
                        "メニューの「くらげ」から すいそうに いれてね",
                        "Put it into a tank from Menu, Jellyfish.", "jelly");
    auto& bought = done.panel->add<bought_picture>();
    // A pointer to a member of score, not a value: the component can read the kind from the state
    // when it needs it, long after this builder has run. The backdrop shop uses the same component
    // with bg_syurui.
    bought.chosen = &score::k_syurui;
    bought.icon = done.card->find_descendant("kura_kounyu_icon");
    // One picture for each kind, all in the same place, indexed by the kind number. The window's
    // own icon is handed over as well.
    for (int k = 1; k <= catalogue::kKinds; ++k)
        bought.pictures[static_cast<std::size_t>(k)] =
            &kind_picture(e, "kura_kounyu_pic" + str(k), {204, 84, 152, 128}, done.card, k, true);

    push_ui& named = button(e, "ok_name", {160, 300, 280, 92}, entry.card, "けってい", "OK", kMint);
    named.k_o_pane = entry.panel;
    named.kura_kounyu = done.panel;
    named.name_input = &input;
    // Ties the input to the OK button, so submitting the text and pressing the button go by the
    // same object.
    input.submit = &named.object();
    push_ui& yes = button(e, "kura_name_y", {300, 300, 220, 92}, offer.card, "つける", "Name it",
                          kMint, "pencil");
    // The two answers are wired to different paths with one end. "Name it" has the offer and the
    // entry window, whose OK button has the success window; "Later" has the success window
    // directly.
    yes.k_o_pane = offer.panel;
    yes.name_in = entry.panel;
    push_ui& no = button(e, "kura_name_n", {40, 300, 220, 92}, offer.card, "このまま", "Later",
                         kGrey);
    no.k_o_pane = offer.panel;
    no.kura_kounyu = done.panel;
    for (Panel* p : {&poor, &full})
        button(e, "kura_n", {170, 310, 220, 88}, p->card, "OK", "OK", kBlue).k_o_pane = p->panel;
    // The success window is set through config, while the two windows above use k_o_pane. Keep
    // each button name with its field.
    button(e, "retun_kou", {170, 310, 220, 88}, done.card, "OK", "OK", kBlue).config = done.panel;

    // Without this pass the purchase buttons would lack the windows for a failed purchase and for
    // the naming offer. The success window is not among them, because the naming buttons hold it.
    for (push_ui* buy : buys) {
        buy->kura_tarinai = poor.panel;
        buy->kura_max = full.panel;
        buy->kura_name = offer.panel;
        buy->f_name_s_ = &filler;
    }
    // A single rename panel serves every pen of every kind.
    Object& rename = build_rename_panel(e, "kura_rename");
    for (Object* pen : chips)
        pen->add<push_ui2>().kura_name = &rename;
    build_shop_kurage_tutorial(e);
}

// ---------------------------------------------------------------------------------------------

void build_shop_bg(Engine& e) {
    shop_frame(e, 5, "はいけい ショップ", "Backdrop shop", "s_modori");
    Object& grid = node(e, "bg_items", {0, 0, kScreenWidth, kScreenHeight});

    for (int b = 1; b <= 7; ++b) {
        // The same grid as in the jellyfish shop. With seven backdrops the last one stands alone
        // on the left, at (24, 934).
        const Rect cell{24.0f + 344.0f * static_cast<float>((b - 1) % 2),
                        214.0f + 240.0f * static_cast<float>((b - 1) / 2), 328, 228};
        Object& item = node(e, "bgkou_" + str(b), cell, &grid, true);
        item.add<Image>(ImageStyle::button, Color::rgba(0x2E3D6CF0)).corner = 30.0f;
        item.add<Button>();
        background_picture(e, "bg_pic" + str(b), {14, 12, 300, 112}, &item, b, true);
        // The name labels are numbered one above the backdrop: backdrop 1 takes "name_bg_j2". The
        // picture and the price use the plain number, so only the names carry the + 1, here and in
        // the confirmation.
        numbers(e, "bg_name" + str(b), {14, 126, 300, 40}, &item, "name_bg_j" + str(b + 1),
                "name_bg_e" + str(b + 1), 26.0f, kText);
        // The price and the "Owned" badge lie on the same rectangle. The price starts visible and
        // the badge hidden. Every tile uses these same two names, so push_ui is handed pointers to
        // its own pair.
        Object& tag = node(e, "kakaku", {12, 170, 304, 48}, &item);
        price_tag(e, "bg_price" + str(b), {0, 0, 304, 48}, &tag, "kakaku_bg" + str(b));
        Object& owned = node(e, "kakaku_n", {12, 170, 304, 48}, &item);
        owned.add<Image>(ImageStyle::badge, kMint).corner = 25.0f;
        node(e, "kakaku_n_icon", {16, 8, 34, 34}, &owned).add<Image>(ImageStyle::icon, kInk).icon =
            art::icons::check;
        words(e, "kakaku_n_words", {50, 0, 240, 50}, &owned, "もっている", "Owned", 26.0f, kInk);
        owned.set_active(false);
        auto& pick = item.add<push_ui>();
        sounds(pick);
        pick.kakaku = &tag;
        pick.kakaku_n = &owned;

        Panel ask = modal(e, "bg_kaku" + str(b), {70, 340, 580, 600});
        pick.k1_panel = ask.panel;
        numbers(e, "bg_kaku_name" + str(b), {40, 26, 500, 64}, ask.card, "name_bg_j" + str(b + 1),
                "name_bg_e" + str(b + 1), 42.0f, kGold);
        background_picture(e, "bg_kaku_pic" + str(b), {60, 110, 460, 200}, ask.card, b, true);
        price_tag(e, "bg_kaku_price" + str(b), {140, 330, 300, 70}, ask.card,
                  "kakaku_bg" + str(b));
        words(e, "bg_kaku_ask" + str(b), {40, 410, 500, 50}, ask.card, "かいますか？", "Buy it?",
              30.0f, kText);
        push_ui& buy = button(e, "bg" + str(b) + "_y", {310, 480, 230, 92}, ask.card, "かう",
                              "Buy", kYellow, "plus");
        buy.k_o_pane = ask.panel;
        // Besides its window, the purchase button gets the tile it belongs to.
        buy.k_o_pane2 = &item;
        button(e, "retun3", {40, 480, 230, 92}, ask.card, "やめる", "Cancel", kGrey).k_o_pane =
            ask.panel;
    }

    Panel poor = result(e, "kura_tarinai", "ポイントが たりません", "Not enough points",
                        "タップや エサで ポイントを ためよう", "Tap and feed to earn more.", "coin");
    Panel done = result(e, "kura_kounyu", "はいけいを てにいれた！", "The backdrop is yours!",
                        "メニューの「はいけい」から えらべます",
                        "Choose it from Menu, Backdrops.", "picture");
    auto& bought = done.panel->add<bought_picture>();
    bought.chosen = &score::bg_syurui;
    bought.icon = done.card->find_descendant("kura_kounyu_icon");
    // Indexed by backdrop number from 1, with the pictures centred in the card: 180 plus half of
    // 200 is 280.
    for (int b = 1; b <= 7; ++b)
        bought.pictures[static_cast<std::size_t>(b)] = &background_picture(
            e, "bg_kounyu_pic" + str(b), {180, 104, 200, 80}, done.card, b, true);
    for (Panel* p : {&poor, &done})
        button(e, "retun3", {170, 310, 220, 88}, p->card, "OK", "OK", kBlue).k_o_pane = p->panel;
    // Here the purchase buttons are found by the end of their names: "bg3_y" passes, while
    // "bgkou_3", "retun3" and the way back do not. The pass has to run after the loop that makes
    // them, and any new push_ui in this scene with a name ending in "_y" would be wired as a
    // purchase too.
    for (push_ui* buy : e.all_components<push_ui>()) {
        if (!buy->object().name().ends_with("_y")) continue;
        buy->kura_tarinai = poor.panel;
        buy->kura_kounyu = done.panel;
    }
}

}  // namespace nl
