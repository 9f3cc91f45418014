/*
 * Makes the building blocks of the interface: plain nodes, texts in two languages, labels filled
 * by name, buttons, pictures and windows. Nearly everything goes through node, which creates an
 * object and gives it its rectangle; larger blocks are put together from smaller ones, as button
 * is from pill and pill from words. Windows, bubbles and pointers are left inactive for others to
 * show. The results are references and pointers to objects made by the engine, which callers
 * adjust and wire further.
 */
#include "scenes/skin.h"

#include "art/looks.h"
#include "art/meshes.h"
#include "art/portraits.h"
#include "extras/LocalizeSwitch.h"
#include "platform/effects.h"
#include "scenes/aquarium_templates.h"
#include "shop/label_m.h"
#include "shop/push_ui.h"

namespace nl::skin {

namespace {

// The dim fades; the card settles from a little smaller, and leaves shrinking.
void add_modal_states(Animator& a, UiRect& card) {
    // Opening is quick at first and then settles: halfway, e is 0.75 and the card's scale 0.975.
    // Closing runs the other way, with e at 0.25 halfway, and ends at scale 0.88. The card is
    // captured by reference, so its UiRect must live as long as the animator; modal makes the card
    // a child of the animated panel.
    a.add_state({"open", 0.22f, false, [&card](Object& o, float t, float) {
                     const float e = 1.0f - (1.0f - t) * (1.0f - t);
                     if (auto* r = o.get<UiRect>()) r->alpha = e;
                     card.scale = 0.9f + 0.1f * e;
                 }});
    a.add_state({"close", 0.3f, false, [&card](Object& o, float t, float) {
                     const float e = t * t;
                     if (auto* r = o.get<UiRect>()) r->alpha = 1.0f - e;
                     card.scale = 1.0f - 0.12f * e;
                 }});
}

}  // namespace

Object& node(Engine& e, const std::string& name, Rect r, Object* parent, bool hit) {
    Object& o = e.create(name, parent);
    o.add<UiRect>(r, hit);
    return o;
}

// Adds a default rectangle when the object has none, so a call meant only to read can change the
// object.
UiRect& ui_rect(Object& o) {
    auto* r = o.get<UiRect>();
    return r ? *r : o.add<UiRect>();
}

Panel modal(Engine& e, const std::string& name, Rect card_rect) {
    Object& panel = e.create(name);
    // The dim covers the whole screen and is a hit target itself, not just a picture behind the
    // card.
    panel.add<UiRect>(Rect{0, 0, kScreenWidth, kScreenHeight}, true);
    panel.add<Image>(ImageStyle::plain, Color::rgba(0x02061680));
    Object& card = node(e, name + "_card", card_rect, &panel);
    card.add<Image>(ImageStyle::panel, kGlass).corner = 36.0f;
    // The states are added while the panel is still active, and it is hidden last, once it is
    // complete.
    add_modal_states(panel.add<Animator>(), ui_rect(card));
    panel.set_active(false);
    return {&panel, &card};
}

Object& bubble(Engine& e, const std::string& name, Rect r) {
    Object& b = node(e, name, r);
    b.add<Image>(ImageStyle::panel, kGlass).corner = 32.0f;
    add_panel_states(b.add<Animator>());
    b.set_active(false);
    return b;
}

Object& pointer(Engine& e, const std::string& name, Rect r, Object* parent,
                std::string_view towards) {
    Object& p = node(e, name, r, parent);
    // A soft light behind the arrow, so that it reads on bright water and on glass alike.
    node(e, name + "_glow", {-r.w * 0.2f, -r.h * 0.2f, r.w * 1.4f, r.h * 1.4f}, &p)
        .add<Image>(ImageStyle::dot, Color::rgba(0xFFE9A860));
    // A dark copy a little below, so that its edge shows on the light plates it points at.
    node(e, name + "_shade", {2, 5, r.w, r.h}, &p)
        .add<Image>(ImageStyle::icon, Color::rgba(0x0A1030A0))
        .icon = art::icon_named(towards);
    node(e, name + "_arrow", {0, 0, r.w, r.h}, &p).add<Image>(ImageStyle::icon, kGold).icon =
        art::icon_named(towards);
    // Any name other than the three tested here moves the arrow to the right.
    const Vec2 d = towards == "point_up"     ? Vec2(0, -1)
                   : towards == "point_down" ? Vec2(0, 1)
                   : towards == "point_left" ? Vec2(-1, 0)
                                             : Vec2(1, 0);
    // A copy of the resting place. Each frame sets the position from it rather than adding to the
    // last one, so the arrow cannot drift.
    const Rect at = r;
    p.add<Animator>().add_state({"nudge", 0.9f, true, [at, d](Object& o, float t, float) {
                                     // Quick towards the control, slower back.
                                     const float k = t < 0.35f ? t / 0.35f : (1.0f - t) / 0.65f;
                                     const float s = 14.0f * k * k * (3.0f - 2.0f * k);
                                     if (auto* u = o.get<UiRect>()) {
                                         u->rect.x = at.x + d.x * s;
                                         u->rect.y = at.y + d.y * s;
                                     }
                                 }});
    p.set_active(false);
    return p;
}

Label& text(Engine& e, const std::string& name, Rect r, Object* parent, std::string_view words,
            float px, Color c, Align a) {
    return node(e, name, r, parent).add<Label>(std::string(words), px, c, a);
}

Object& words(Engine& e, const std::string& name, Rect r, Object* parent, std::string_view jpn,
              std::string_view eng, float px, Color c, Align a) {
    // The returned object has no Label of its own. To change the style, callers go through its two
    // children, which fill the same rectangle and are given to LocalizeSwitch.
    Object& o = node(e, name, r, parent);
    Object& j = node(e, name + "_j", {0, 0, r.w, r.h}, &o);
    j.add<Label>(std::string(jpn), px, c, a);
    Object& en = node(e, name + "_e", {0, 0, r.w, r.h}, &o);
    en.add<Label>(std::string(eng), px, c, a);
    auto& sw = o.add<LocalizeSwitch>();
    sw.objJPN = &j;
    sw.objENG = &en;
    return o;
}

Label& number(Engine& e, const std::string& name, Rect r, Object* parent, float px, Color c,
              Align a) {
    // The name is more than a tag here: the text starts empty, and label_m finds what to show by
    // the object's name. Several objects may therefore bear the same one.
    Object& o = node(e, name, r, parent);
    Label& l = o.add<Label>("", px, c, a);
    o.add<label_m>();
    return l;
}

Object& numbers(Engine& e, const std::string& name, Rect r, Object* parent,
                const std::string& jpn_label, const std::string& eng_label, float px, Color c,
                Align a) {
    Object& o = node(e, name, r, parent);
    Label& j = number(e, jpn_label, {0, 0, r.w, r.h}, &o, px, c, a);
    Label& en = number(e, eng_label, {0, 0, r.w, r.h}, &o, px, c, a);
    // Names differ much in length between the languages.
    j.shrink_to_fit = en.shrink_to_fit = true;
    auto& sw = o.add<LocalizeSwitch>();
    sw.objJPN = &j.object();
    sw.objENG = &en.object();
    return o;
}

void title(Engine& e, const std::string& name, Object& card, std::string_view jpn,
           std::string_view eng, float side) {
    // The side margin is taken off twice: 32 on a card 560 wide leaves a band of 496.
    const float w = ui_rect(card).rect.w;
    Object& t = words(e, name, {side, 26, w - 2 * side, 64}, &card, jpn, eng, 40.0f, kGold);
    for (Object* ch : t.children())
        if (auto* l = ch->get<Label>()) {
            l->bold = true;
            l->shrink_to_fit = true;  // a long one keeps to its band over the card
        }
}

void owned_count(Engine& e, const std::string& name, Rect r, Object* parent, int kind,
                 float px) {
    Object& o = node(e, name, r, parent);
    const std::string k = std::to_string(kind);
    // Count, slash and total take 42, 12 and 42 hundredths of the width, with gaps of 2 between
    // them. The count is right aligned and the total left aligned, so both stay close to the slash
    // however many digits they have.
    number(e, "k_s" + k, {0, 0, r.w * 0.42f, r.h}, &o, px, kGold, Align::right).bold = true;
    text(e, name + "_of", {r.w * 0.44f, 0, r.w * 0.12f, r.h}, &o, "/", px * 0.8f, kSoftText);
    number(e, "k_m" + k, {r.w * 0.58f, 0, r.w * 0.42f, r.h}, &o, px * 0.8f, kSoftText,
           Align::left);
}

push_ui& button(Engine& e, const std::string& name, Rect r, Object* parent, std::string_view jpn,
                std::string_view eng, Color plate, std::string_view icon) {
    // The component has only its sounds at this point. The caller sets the panel fields its button
    // needs.
    auto& p = pill(e, name, r, parent, jpn, eng, plate, icon).add<push_ui>();
    sounds(p);
    return p;
}

Object& pill(Engine& e, const std::string& name, Rect r, Object* parent, std::string_view jpn,
             std::string_view eng, Color plate, std::string_view icon) {
    Object& b = e.create(name, parent);
    b.add<UiRect>(r, true);
    b.add<Image>(ImageStyle::button, plate).corner = std::min(r.h * 0.5f, 30.0f);
    b.add<Button>();
    float left = 0.0f;
    if (!icon.empty()) {
        // The icon follows the height up to 48 and pushes the text to the right. On a button of
        // 240 by 92 it is 41.4 wide, the text starts at 63.4, and with 14 kept free at the end
        // 162.6 remain for it.
        const float s = std::min(r.h * 0.45f, 48.0f);
        Object& i = node(e, name + "_icon", {18, (r.h - s) * 0.5f, s, s}, &b);
        i.add<Image>(ImageStyle::icon, kInk).icon = art::icon_named(icon);
        left = 22 + s;
    }
    const float px = std::min(28.0f, r.h * 0.36f);
    // Clear of the plate's rounded end; a long text is drawn smaller, not over the edge.
    const float pad = std::min(14.0f, r.h * 0.2f);
    Object& w = words(e, name + "_text", {left, 0, r.w - left - pad, r.h}, &b, jpn, eng, px,
                      kInk);
    for (Object* ch : w.children())
        if (auto* l = ch->get<Label>()) {
            l->bold = true;
            l->shadow = false;
            l->shrink_to_fit = true;
        }
    return b;
}

push_ui& round_button(Engine& e, const std::string& name, Rect r, Object* parent,
                      std::string_view icon, Color plate) {
    Object& b = e.create(name, parent);
    b.add<UiRect>(r, true);
    b.add<Image>(ImageStyle::round_button, plate).icon = art::icon_named(icon);
    b.add<Button>();
    auto& p = b.add<push_ui>();
    sounds(p);
    return p;
}

push_ui& close_button(Engine& e, const std::string& name, Object& card) {
    const Rect c = ui_rect(card).rect;
    // 86 is the button's 68 plus a margin of 18, the same as the margin at the top.
    return round_button(e, name, {c.w - 86, 18, 68, 68}, &card, "close", kPink);
}

Object& kind_picture(Engine& e, const std::string& name, Rect r, Object* parent, int kind,
                     bool owned) {
    Object& o = node(e, name, r, parent);
    art::show_jellyfish(o, kind, owned);
    return o;
}

Object& background_picture(Engine& e, const std::string& name, Rect r, Object* parent, int bg,
                           bool owned) {
    Object& o = node(e, name, r, parent);
    art::show_backdrop(o, bg, owned);
    if (!owned) {
        // The lock takes two fifths of the shorter side and is centred: on 300 by 112 it is 44.8
        // wide, at x 127.6 and y 33.6.
        const float s = std::min(r.w, r.h) * 0.4f;
        node(e, name + "_lock", {(r.w - s) * 0.5f, (r.h - s) * 0.5f, s, s}, &o)
            .add<Image>(ImageStyle::icon, Color::rgba(0xD8E2FFD0))
            .icon = art::icons::lock;
    }
    return o;
}

Object& tank_picture(Engine& e, const std::string& name, Rect r, Object* parent, int bg) {
    Object& o = node(e, name, r, parent);
    art::show_tank(o, bg);
    return o;
}

TextInput& name_field(Engine& e, Object& card, float y) {
    const float w = ui_rect(card).rect.w;
    // The object name is fixed, so every name field bears the same one. Keep the returned
    // reference to tell them apart.
    Object& f = node(e, "name_input", {50, y, w - 100, 96}, &card, true);
    f.add<Image>(ImageStyle::badge, Color::rgba(0x0B1230F0)).corner = 24.0f;
    auto& input = f.add<TextInput>();
    // The limit counts bytes, not characters: in UTF-8 a kana takes three, so 96 bytes hold 32 of
    // them.
    input.max_bytes = 96;
    input.focus_on_show = true;
    return input;
}

void sounds(push_ui& b) {
    // Needs a component already added to an object, since the engine is reached through it.
    b.open_se = sound_template(b.engine(), "open_se", "open");
    b.close_se = sound_template(b.engine(), "close_se", "close");
    b.water_se = sound_template(b.engine(), "water_se", "water");
}

}  // namespace nl::skin
