/*
 * Builds the cards and arrows of the first-run guide and hands them to the components that run it.
 * build_main_tutorial lays out the aquarium's whole sequence and ends by filling the fields of
 * `haichi`; the two shop builders each create an object whose own component holds the cards and
 * arrows. Cards that stop the player come from modal_card, hints over usable controls from guide.
 * The cards start hidden, so building them shows nothing. The main builder finds the menu and the
 * list of kind 1 by name, so those must already exist when it runs.
 */
#include "scenes/tutorial_panels.h"

#include <string>
#include <string_view>

#include "aquarium/haichi.h"
#include "art/looks.h"
#include "extras/tuto.h"
#include "extras/tuto_hint.h"
#include "extras/tuto_shop1.h"
#include "extras/tuto_shop2.h"
#include "extras/tuto_wait.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "scenes/aquarium_templates.h"
#include "scenes/skin.h"
#include "shop/push_ui.h"

namespace nl {

using namespace skin;

namespace {

constexpr float kArrow = 80.0f;  // a pointer's square

// The members are views and copy nothing, so the words must outlive the calls that read them; the
// callers here pass string literals.
struct Lines {
    std::string_view title_jpn, title_eng, body_jpn, body_eng;
};

// A title in gold, in both languages.
void heading(Engine& e, const std::string& name, Rect r, Object& parent, const Lines& l, float px) {
    Object& t = words(e, name, r, &parent, l.title_jpn, l.title_eng, px, kGold);
    for (Object* ch : t.children())
        if (auto* label = ch->get<Label>()) label->bold = true;
}

// A guide's card: its title and a line or two under it.
Object& guide(Engine& e, const std::string& name, Rect r, const Lines& l) {
    // The text boxes follow the card's width with 24 on either side: a card 600 wide gets texts
    // 552 wide. They end at 66 + 60 = 126, which is why the plain hints are 136 high.
    Object& b = bubble(e, name, r);
    heading(e, name + "_title", {24, 16, r.w - 48, 50}, b, l, 34.0f);
    words(e, name + "_text", {24, 66, r.w - 48, 60}, &b, l.body_jpn, l.body_eng, 27.0f, kText);
    return b;
}

// A pointer that shows with its parent.
Object& arrow(Engine& e, const std::string& name, Rect r, Object* parent,
              std::string_view towards) {
    Object& p = pointer(e, name, r, parent, towards);
    // pointer() returns a hidden object, which would stay hidden even when its parent is shown.
    // Made active here, it simply follows the parent.
    p.set_active(true);
    return p;
}

// A modal panel of the guide: a title, a picture, a few words and one button, which carries
// `tuto` (the OK buttons) or `push_ui` (the after-purchase panel's).
struct Card {
    Panel panel;
    Object* button;
};
// The title ends at 26 + 64 = 90 and the text starts at 230; the band between is left free for the
// caller's picture. The button is centred (165 + 250 + 165 = 580) and comes back without a
// handler, so the caller has to add one.
Card modal_card(Engine& e, const std::string& name, const Lines& l, const char* button_name,
                std::string_view ok_jpn, std::string_view ok_eng) {
    Panel p = modal(e, name, {70, 390, 580, 500});
    // Across the whole card: these cards have no buttons in their corners.
    heading(e, name + "_title", {24, 26, 532, 64}, *p.card, l, 40.0f);
    words(e, name + "_text", {44, 230, 492, 120}, p.card, l.body_jpn, l.body_eng, 29.0f, kText);
    Object& ok = pill(e, button_name, {165, 380, 250, 92}, p.card, ok_jpn, ok_eng, kMint);
    return {p, &ok};
}

// `panel` is the card or modal panel the button belongs to, and `tuto` keeps it as `oya`. Both
// pointers are kept, so `h` and the panel must outlive the button.
tuto& ok_button(Engine& e, Object& button, Object& panel, haichi& h) {
    auto& t = button.add<tuto>();
    t.haichi_ = &h;
    t.oya = &panel;
    t.open_se = sound_template(e, "open_se", "open");
    return t;
}

}  // namespace

void build_main_tutorial(Engine& e, haichi& h) {
    // --- the welcome, then the menu button and the menu's shop button
    Card welcome =
        modal_card(e, "tuto1",
                   {"ようこそ！", "Welcome!",
                    "ここは あなたの すいそう。\nさいしょの くらげを むかえに いきましょう",
                    "This aquarium is all yours. Let's bring home your first jellyfish!"},
                   "ok_tutio1", "はじめる", "Let's go");
    node(e, "tuto1_pic", {230, 96, 120, 120}, welcome.panel.card)
        .add<Image>(ImageStyle::icon, kBlue)
        .icon = art::icons::jelly;
    ok_button(e, *welcome.button, *welcome.panel.panel, h);

    Object& menu_hint =
        guide(e, "tuto2", {60, 310, 600, 136},
              {"メニューを ひらこう", "Open the menu", "ひだりうえの ボタンを タップしてね",
               "Tap the button at the top left."});
    // This arrow is a top-level object and not a child of the card, so it does not show with it.
    // That is why `haichi` gets card and arrow as two fields, here and for "tuto3" and "tuto6".
    Object& menu_arrow = pointer(e, "tuto2y", {128, 58, kArrow, kArrow}, nullptr, "point_left");

    // Over the menu, which the guide opens itself: the shop is its third button.
    Object& shop_hint =
        guide(e, "tuto3", {60, 92, 600, 136},
              {"ショップへ いこう", "Off to the shop", "「ショップ」を タップしてね", "Tap Shop."});
    Object& shop_arrow = pointer(e, "tuto3y", {356, 515, kArrow, kArrow}, nullptr, "point_left");

    // --- back from the shop: the new jellyfish, put in from its list
    Card arrived = modal_card(e, "kounyu_panel",
                              {"くらげが とどいた！", "Your jellyfish is here!",
                               "すいそうに いれてあげよう。\nリストの「いれる」を おしてね",
                               "Let's put it into the tank: press Put in on its list."},
                              "kou_ok", "リストへ", "Show me");
    // Kind 1 is fixed here and has to agree with the list "k_1_panel" opened by the button below.
    kind_picture(e, "kounyu_pic", {230, 92, 120, 130}, arrived.panel.card, 1, true);
    auto& open_list = arrived.button->add<push_ui>();
    sounds(open_list);
    open_list.k_o_pane = arrived.panel.panel;
    // Straight to the kind's own list: the kind list would offer lists with no way back yet.
    Object* list = e.find_any("k_1_panel");
    // The lookup gives null if the list has not been built; the button then has no list to open,
    // and the hint on the list is left out as well.
    open_list.kurage_dashi = list;
    if (list) {
        Object* card = list->find_descendant("k_1_panel_card");
        auto& hint = list->add<tuto_hint>();
        hint.step = 6;
        // Added only when found, so `ways_out` holds no null entry.
        if (Object* back = list->find_descendant("k_retun2")) hint.ways_out.push_back(back);
        if (card) {
            // Under the first row's put-in button.
            Object& here = node(e, "tuto_ire", {372, 196, 280, 150}, card);
            arrow(e, "tuto_ire_y", {120, 4, kArrow, kArrow}, &here, "point_up");
            Object& tag = node(e, "tuto_ire_tag", {20, 90, 240, 56}, &here);
            tag.add<Image>(ImageStyle::badge, Color::rgba(0x10183CE8)).corner = 28.0f;
            words(e, "tuto_ire_text", {0, 0, 240, 56}, &tag, "ここを タップ", "Tap here", 26.0f,
                  kGold);
            hint.pointers.push_back(&here);
        }
    }

    // --- in the tank: the first jellyfish, a tap, a push and the feed
    Object& home = guide(e, "tuto6", {40, 320, 640, 270},
                         {"すいそうに やってきた！", "It's in the tank!",
                          "くらげは すいそうで\nポイントを かせいでくれます",
                          "Jellyfish in a tank earn points all by themselves."});
    Object& home_ok = pill(e, "ok_tutio6", {195, 160, 250, 84}, &home, "OK", "OK", kMint);
    // The card is no modal panel, so it is passed itself as the panel of its button.
    ok_button(e, home_ok, home, h);
    Object& home_arrow = pointer(e, "tuto6y", {490, 482, kArrow, kArrow}, nullptr, "point_left");

    Object& tap =
        guide(e, "tuto7", {40, 320, 640, 136},
              {"くらげを タップ！", "Tap your jellyfish!", "タップした ところへ およいできます",
               "It swims to your finger and earns points."});
    // A child of the card, placed at y 156, just below its height of 136. It shows and hides with
    // the card, so `haichi` needs no separate field for it.
    arrow(e, "tuto7_y", {280, 156, kArrow, kArrow}, &tap, "point_down");

    Object& push =
        guide(e, "tuto8", {40, 780, 640, 136},
              {"みずを おしてみよう", "Make a current", "くらげが いる がわの ボタンを おしてね",
               "Press the button on your jellyfish's side."});
    // A plain group at the screen's origin, so its children use screen positions and both arrows
    // switch together. It takes no pointer and so does not block the buttons under it.
    Object& push_arrows = node(e, "tuto8y", {0, 0, kScreenWidth, kScreenHeight});
    arrow(e, "tuto8y_l", {68, 942, kArrow, kArrow}, &push_arrows, "point_down");
    arrow(e, "tuto8y_r", {572, 942, kArrow, kArrow}, &push_arrows, "point_down");
    // Unlike the arrows from pointer(), a bare node is not hidden on creation, so it is done here.
    push_arrows.set_active(false);

    Object& feed =
        guide(e, "tuto9", {40, 766, 640, 136},
              {"エサを あげよう", "Time to feed", "1ぷんかん ポイントが 10ばいに なります",
               "For a minute, points come ten times as fast!"});
    Object& feed_arrows = node(e, "tuto9y", {0, 0, kScreenWidth, kScreenHeight});
    Object& bowl = arrow(e, "tuto9y_bowl", {320, 922, kArrow, kArrow}, &feed_arrows, "point_down");
    // Beside the "Feed now" ad over the resting bowl.
    Object& now = arrow(e, "tuto9y_now", {466, 938, kArrow, kArrow}, &feed_arrows, "point_left");
    feed_arrows.set_active(false);
    // arrow() leaves both arrows active under the group; these two lists tell `tuto_wait` which
    // one belongs to the ready bowl and which to the resting one.
    auto& arrows_wait = feed_arrows.add<tuto_wait>();
    arrows_wait.ready = {&bowl};
    arrows_wait.waiting = {&now};
    // The same card while the bowl still rests after a feed of an earlier, unfinished run.
    const Lines resting{"エサは まだ おやすみ", "The bowl is resting",
                        "まつか「すぐエサ」で いますぐ あげよう",
                        "Wait, or press Feed now to feed at once."};
    // The resting words lie exactly over those guide() made for this card (640 - 48 = 592 wide),
    // so the two sets must not show together. If the layout in guide() changes, these two
    // rectangles have to follow.
    heading(e, "tuto9_wait_title", {24, 16, 592, 50}, feed, resting, 34.0f);
    words(e, "tuto9_wait_text", {24, 66, 592, 60}, &feed, resting.body_jpn, resting.body_eng, 27.0f,
          kText);
    auto& card_wait = feed.add<tuto_wait>();
    // guide() returns just the card, so its labels are fetched by the names it gives them, the
    // card's name plus "_title" and "_text". Renaming the card means changing these strings too.
    for (const char* n : {"tuto9_title", "tuto9_text"})
        card_wait.ready.push_back(feed.find_descendant(n));
    for (const char* n : {"tuto9_wait_title", "tuto9_wait_text"})
        card_wait.waiting.push_back(feed.find_descendant(n));

    Card done = modal_card(e, "tuto10",
                           {"じゅんびは ばっちり！", "You're all set!",
                            "ポイントで くらげや すいそう、\nはいけいを ふやしていこう",
                            "Spend your points on more jellyfish, tanks and backdrops."},
                           "ok_tutio10", "OK", "OK");
    node(e, "tuto10_pic", {240, 100, 100, 100}, done.panel.card)
        .add<Image>(ImageStyle::icon, kGold)
        .icon = art::icons::star;
    ok_button(e, *done.button, *done.panel.panel, h);

    // From here on `haichi` holds the whole sequence. Objects that hang under a card, such as the
    // arrow of "tuto7", are missing on purpose, since they follow their parent.
    h.tuto1 = welcome.panel.panel;
    h.tuto2 = &menu_hint;
    h.tuto2y = &menu_arrow;
    h.tuto3 = &shop_hint;
    h.tuto3y = &shop_arrow;
    // The menu is not built here but looked up, and the field is null if there is none yet.
    h.con_m = e.find_any("config_panel");
    h.kounyu_panel = arrived.panel.panel;
    h.tuto6 = &home;
    h.tuto6y = &home_arrow;
    h.tuto7 = &tap;
    h.tuto8 = &push;
    h.tuto8y = &push_arrows;
    h.tuto9 = &feed;
    h.tuto9y = &feed_arrows;
    h.tuto10 = done.panel.panel;
}

// Card and arrow both start hidden and are reached through the fields of `tuto_shop1`. The arrow
// ends at 448 + 80 = 528, just above the card at 542, and points up past it.
void build_shop_main_tutorial(Engine& e) {
    auto& guide1 = e.create("tuto_shop1").add<tuto_shop1>();
    guide1.tuto4 = &guide(e, "tuto4", {80, 542, 560, 136},
                          {"くらげを みてみよう", "See the jellyfish", "「くらげ」を タップしてね",
                           "Tap Jellyfish."});
    guide1.tuto4_y = &pointer(e, "tuto4_y", {320, 448, kArrow, kArrow}, nullptr, "point_up");
}

// Two hints in turn, each a card with its arrow above it: choose the jellyfish, then go back to
// the tank. The name "tuto6" is also used by build_main_tutorial, for a different card.
void build_shop_kurage_tutorial(Engine& e) {
    auto& guide2 = e.create("tuto_shop2").add<tuto_shop2>();
    guide2.tuto5 =
        &guide(e, "tuto5", {40, 542, 640, 136},
               {"みずくらげを えらぼう", "Choose Aurelia, the moon jelly",
                "タップして さいしょの 1ぴきを かおう", "Tap it to buy your first jellyfish."});
    guide2.tuto5_y = &pointer(e, "tuto5_y", {148, 448, kArrow, kArrow}, nullptr, "point_up");
    guide2.tuto6 =
        &guide(e, "tuto6", {40, 236, 640, 136},
               {"すいそうに もどろう", "Back to your tank", "あたらしい なかまが まっています",
                "Your new friend is waiting there."});
    guide2.tuto6_y = &pointer(e, "tuto6_y", {28, 144, kArrow, kArrow}, nullptr, "point_up");
}

}  // namespace nl
