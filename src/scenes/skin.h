// The interface's skin for the menus and shops: dark glass panels that open and close with a
// short scale-and-fade over a dimmed screen, pastel buttons, and texts in both languages (a
// Japanese and an English label under a LocalizeSwitch).
#pragma once

#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/ui.h"

namespace nl {

class push_ui;
class haichi;

namespace skin {

inline const Color kGlass = Color::rgba(0x16203FF0);
inline const Color kGlassLight = Color::rgba(0x26335CE8);
inline const Color kText = Color::rgba(0xEAF2FFFF);
inline const Color kSoftText = Color::rgba(0xB8C8EEFF);
inline const Color kGold = Color::rgba(0xFFE9A8FF);
inline const Color kInk = Color::rgba(0x1B2350FF);
inline const Color kBlue = Color::rgba(0xB9DCFFFF);
inline const Color kPink = Color::rgba(0xF7C6DEFF);
inline const Color kMint = Color::rgba(0xC4F0DAFF);
inline const Color kYellow = Color::rgba(0xFFE7A8FF);
inline const Color kLavender = Color::rgba(0xD9CCFFFF);
inline const Color kGrey = Color::rgba(0x8E9AB8FF);

// A UI object under `parent` (or at the top level); `hit` makes it take the pointer.
Object& node(Engine& e, const std::string& name, Rect r, Object* parent = nullptr,
             bool hit = false);
// The object's place on the screen (made if it has none).
UiRect& ui_rect(Object& o);

// A modal panel: a full-screen dim that takes the pointer, with a glass card at `card`. Its
// animation states "open" (played when shown) and "close" fade the dim and scale the card. The
// panel starts hidden. Children go into the returned card; the panel is its parent.
struct Panel {
    Object* panel;
    Object* card;
};
Panel modal(Engine& e, const std::string& name, Rect card);

// A speech card of the guide: dark glass that takes no pointer, so the controls under it stay
// usable; with the panels' "open" and "close" states. It starts hidden.
Object& bubble(Engine& e, const std::string& name, Rect r);
// The guide's pointer: a gold arrow towards `towards` ("point_up", "point_down", "point_left",
// "point_right") that nudges that way and back while it shows. It takes no pointer and starts
// hidden.
Object& pointer(Engine& e, const std::string& name, Rect r, Object* parent,
                std::string_view towards);

// A label in one language.
Label& text(Engine& e, const std::string& name, Rect r, Object* parent, std::string_view words,
            float px, Color c = kText, Align a = Align::center);
// A Japanese and an English label, "<name>_j" and "<name>_e", of which the display language
// shows one.
Object& words(Engine& e, const std::string& name, Rect r, Object* parent, std::string_view jpn,
              std::string_view eng, float px, Color c = kText, Align a = Align::center);
// A label the state object fills (label_m) by its name.
Label& number(Engine& e, const std::string& name, Rect r, Object* parent, float px,
              Color c = kText, Align a = Align::center);

// A card's title across its top, in both languages. `side` keeps it clear of the buttons in
// the card's corners; a card with none gives its title the width.
void title(Engine& e, const std::string& name, Object& card, std::string_view jpn,
           std::string_view eng, float side = 96.0f);
// The owned and most counts of jellyfish `kind`, "k_sK / k_mK", filled by label_m.
void owned_count(Engine& e, const std::string& name, Rect r, Object* parent, int kind,
                 float px);

// A pastel button with a text in both languages and an optional icon at its left; it takes
// the pointer but has no handler yet.
Object& pill(Engine& e, const std::string& name, Rect r, Object* parent, std::string_view jpn,
             std::string_view eng, Color plate = kBlue, std::string_view icon = {});
// A pair of labels the state object fills, `jpn_label` and `eng_label`, of which the display
// language shows one; a text too long for `r` is drawn smaller.
Object& numbers(Engine& e, const std::string& name, Rect r, Object* parent,
                const std::string& jpn_label, const std::string& eng_label, float px,
                Color c = kText, Align a = Align::center);

// A pastel button carrying `push_ui`, with a text in both languages and an optional icon at
// its left.
push_ui& button(Engine& e, const std::string& name, Rect r, Object* parent, std::string_view jpn,
                std::string_view eng, Color plate = kBlue, std::string_view icon = {});
// A round icon button carrying `push_ui`.
push_ui& round_button(Engine& e, const std::string& name, Rect r, Object* parent,
                      std::string_view icon, Color plate = kBlue);
// The close cross at a card's top-right corner.
push_ui& close_button(Engine& e, const std::string& name, Object& card);

// A small picture of jellyfish `kind`, drawn from its model and framed to `r`: itself, alive,
// when `owned`, else its dark silhouette.
Object& kind_picture(Engine& e, const std::string& name, Rect r, Object* parent, int kind,
                     bool owned);
// A small picture of background `bg` (0..7): itself, or dim and locked.
Object& background_picture(Engine& e, const std::string& name, Rect r, Object* parent, int bg,
                           bool owned);

// A small picture of a tank in the water of background `bg` (0..7).
Object& tank_picture(Engine& e, const std::string& name, Rect r, Object* parent, int bg);

// The name field "name_input" of a naming panel, across the card at `y`.
TextInput& name_field(Engine& e, Object& card, float y);

// The open, close and water sounds every button plays.
void sounds(push_ui& b);

}  // namespace skin
}  // namespace nl
