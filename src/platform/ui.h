// The UI toolkit: screen-space rectangles, labels, images with a fill amount, buttons, a text
// input, and the pointer dispatch that sends press, release, click and the other pointer events
// to the top-most UI object under the pointer, in the logical screen's units (platform/screen.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/looks.h"
#include "platform/screen.h"

namespace nl {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static Color rgba(unsigned hex) {  // 0xRRGGBBAA
        return {static_cast<float>((hex >> 24) & 0xff) / 255.0f,
                static_cast<float>((hex >> 16) & 0xff) / 255.0f,
                static_cast<float>((hex >> 8) & 0xff) / 255.0f,
                static_cast<float>(hex & 0xff) / 255.0f};
    }
};

// Where a UI object sits: `rect` is relative to the nearest ancestor with a UiRect (or to the
// screen). `scale` and `alpha` belong to panel animations and apply to the whole subtree,
// scaling about the rectangle's centre. UI objects draw in hierarchy order (parents before
// children, siblings in order), and the last drawn under the pointer is the one hit. Top-level
// objects draw by `layer` first, so that something kept across scenes can stay on top of
// scenes built after it.
class UiRect : public Component {
public:
    UiRect() = default;
    explicit UiRect(Rect r, bool hit = false) : rect(r), hit_target(hit) {}

    Rect rect;
    float scale = 1.0f;
    float alpha = 1.0f;
    bool hit_target = false;  // takes pointer events (and blocks what is below)
    int layer = 0;            // of a top-level object: higher layers draw over lower ones

    Rect screen_rect() const;
    float screen_alpha() const;
    UiRect* parent_rect() const;
};

enum class Align { left, center, right };

class Label : public Component {
public:
    Label() = default;
    Label(std::string t, float px, Color c = {}, Align a = Align::center)
        : text(std::move(t)), size(px), color(c), align(a) {}
    std::string text;
    float size = 32.0f;  // pixel height of the font in logical screen units
    Color color;
    Align align = Align::center;
    bool bold = false;
    bool shadow = true;
    // Drawn smaller where the text, wrapped at the rectangle's width, would not fit in it (a
    // long word, or more lines than its height holds); never larger than `size`.
    bool shrink_to_fit = false;
};

// How the renderer draws an Image: the skin decides the details of each style.
enum class ImageStyle {
    panel,        // rounded dark glass with a soft border
    button,       // rounded pastel button
    round_button, // circular icon button
    gauge,        // horizontal bar filled from the left by `fill`
    dot,          // a small soft disc
    badge,        // a small rounded tag
    icon,         // only the icon, no plate
    plain,        // a flat rectangle
};

class Image : public Component {
public:
    Image() = default;
    Image(ImageStyle s, Color c) : style(s), color(c) {}
    ImageStyle style = ImageStyle::plain;
    Color color;
    float fill = 1.0f;   // fill amount 0..1 (the gauge)
    IconId icon;         // drawn over the plate; registered in the look library
    float corner = 18.0f;
};

// A small window onto models, drawn in the object's rectangle in its place among the UI: a
// registered backdrop fills the rectangle (none: what is under it shows through), then every
// active Model on the object's descendants is drawn as the main view draws models, seen from
// `eye` towards `target` (the space of the view's object; y up). Those models are drawn here
// only, never by the main camera. The rectangle's alpha fades both.
class ModelView : public Component {
public:
    MeshId backdrop;
    Color backdrop_tint{1, 1, 1, 1};
    Vec3 eye{0.0f, 0.0f, -10.0f};
    Vec3 target{0.0f};
    float fov_y_degrees = 30.0f;
};

// A clickable object; the renderer shows it pressed while the pointer holds it.
class Button : public Component {
public:
    bool interactable = true;
    bool held = false;  // set by the dispatch while pressed
};

// A text field; `type` in scripts and keyboard / IME input in the window write `text`.
class TextInput : public Component {
public:
    std::string text;
    std::string composition;  // IME text being composed, shown after the caret
    std::string placeholder;
    bool focused = false;
    // All of the text is selected, as when a field holding a suggestion takes the keyboard:
    // the first thing typed or composed replaces it, Backspace clears it.
    bool selected = false;
    // The field takes the keyboard, its text selected, each time it shows (a panel whose one
    // job is this field, such as naming).
    bool focus_on_show = false;
    std::size_t max_bytes = 256;
    // The button that Return presses when the field is done (its dialog's OK), if any.
    Object* submit = nullptr;
    // The first press into the field selects its text; a press into the focused field puts the
    // caret back at the end.
    void on_pointer_press() override {
        selected = !focused;
        focused = true;
    }
    void on_enable() override {
        if (focus_on_show) focused = selected = true;
    }
};

// The pointer dispatch. One per engine; plugs into the frame as its input system.
// A release that comes in the same frame as its press is held back until after on_frame, so
// that components which look at "went down this frame" still see the press.
class UiSystem final : public InputSystem {
public:
    explicit UiSystem(Engine& e) : engine_(e) {}
    void dispatch() override;
    void after_frame() override;

    // The top-most active UI hit target under a logical screen point, or nullptr.
    Object* hit_test(Vec2 point) const;
    // Every active UI object in draw order (for the renderer).
    std::vector<UiRect*> draw_list() const;
    // Press and release on `o` at once, whatever covers it.
    void click(Object& o);
    // A tap on `o`'s centre as a finger would make it, for the keyboard: nothing (false) when
    // `o` is hidden, something else lies over it there, or its button is not interactable.
    bool tap(Object& o);
    // The focused text input, else the first active one.
    TextInput* active_text_input() const;
    Object* pressed() const { return pressed_.object; }

private:
    using Held = HeldObject;
    void release(Vec2 at);
    void release_if_up(const PointerInput& p);
    void forget_gone(Held& h) const;
    static void send(Object* o, void (Component::*hook)());

    Engine& engine_;
    Held pressed_;
    Held hovered_;
    Held selected_;
    Held last_click_;
    double last_click_time_ = -10.0;
    bool release_held_back_ = false;
    Vec2 held_back_at_{0.0f};
    bool pointer_seen_ = false;  // hit-tested at least once, at last_position_
    Vec2 last_position_{0.0f};
    // The text inputs in creation order, as the engine's components stood at `inputs_of_`
    // (the window asks for the active one every frame).
    mutable std::vector<TextInput*> inputs_;
    mutable std::uint64_t inputs_of_ = ~std::uint64_t{0};
};

}  // namespace nl
