/*
 * Fills an engine with one fixed scene in two passes. The first places objects in world space: the
 * camera, two models, the jellyfish, two particle emitters and a floating text. The second lays
 * out interface elements by rectangle through a small helper, and runs only when the options ask
 * for it. Positions, tilts and speeds come from constants and the loop index, with no randomness,
 * so equal options ask for the same objects in the same order.
 */
#include "demo_scene.h"

#include <cmath>
#include <string>

#include "art/jelly_animation.h"
#include "art/looks.h"

namespace nl::demo {

namespace {

// The rectangle is attached before the caller adds an image, label or button to the returned
// object. `hit` stays false for plain decoration; the buttons and the text field pass true.
Object& ui(Engine& e, const char* name, Rect r, Object* parent = nullptr, bool hit = false) {
    Object& o = e.create(name, parent);
    o.add<UiRect>(r, hit);
    return o;
}

}  // namespace

void build(Engine& e, const Options& options) {
    // Held until the function returns, so the early return for a scene without interface closes
    // the scope too.
    Engine::BuildScope scope(e);
    Object& cam = e.create("Main Camera");
    auto& camera = cam.add<Camera>();
    camera.main = true;
    camera.fov_y_degrees = kCameraFov;
    cam.transform().set_position(kCameraAt);

    Object& bg = e.create("bg");
    bg.add<Model>().mesh = art::background_mesh(options.background);

    Object& tank = e.create("tank");
    tank.add<Model>().mesh = art::kTankMesh;

    static constexpr Vec3 kPlaces[8] = {
        {-1.5f, 4.2f, -6.0f},  {1.4f, 3.6f, -4.0f},  {-0.2f, 1.4f, -3.0f}, {1.7f, 0.4f, -8.0f},
        {-1.8f, -0.6f, -6.5f}, {0.5f, -1.6f, -9.5f}, {1.8f, -2.4f, -5.0f}, {-1.0f, -2.6f, -2.5f}};
    for (int i = 0; i < options.jellyfish; ++i) {
        // Kinds run 1 to 8 and then repeat: i = 7 gives 8, i = 8 gives 1 again. Above eight
        // jellyfish the names repeat as well, so "jelly_1" is then no longer unique.
        const int kind = i % 8 + 1;
        const std::string name = "jelly_" + std::to_string(kind);
        Object& j = e.create(name);
        art::add_jellyfish_look(j, kind);
        // Three speeds by kind: kind 3 gets 0.8, kind 1 gets 0.9, kind 2 gets 1.0.
        j.add<Animator>().speed = 0.8f + 0.1f * static_cast<float>(kind % 3);
        // Each further round of eight reuses the places 0.5 deeper, away from the camera at z =
        // -28: i = 8 lands at z = -5.5 instead of -6.0.
        j.transform().set_position(kPlaces[i % 8] +
                                   Vec3(0.0f, 0.0f, 0.5f * static_cast<float>(i / 8)));
        // Swimming upwards, bell first, each a little askew.
        const float k = static_cast<float>(kind);
        // The y part of 1 outweighs the sideways parts, so the tilt stays under 18 degrees and the
        // direction can't line up with the second vector. It depends on the kind alone, so repeats
        // tilt alike.
        j.transform().set_rotation(
            look_rotation(Vec3(0.25f * std::sin(k * 1.7f), 1.0f, 0.2f * std::cos(k * 2.3f)),
                          Vec3(0.0f, 0.0f, -1.0f)));
    }

    Object& bubbles = e.create("bubbles");
    bubbles.transform().set_position({0.0f, -3.8f, -6.0f});
    auto& b = bubbles.add<ParticleSystem>();
    b.shape = SpriteShape::bubble;
    b.loop = true;
    b.rate = 6.0f;
    b.burst = 12;
    b.lifetime = 5.0f;
    b.start_speed = 0.8f;
    b.box = {2.8f, 0.1f, 5.0f};
    b.start_size = 0.18f;
    b.color = Color::rgba(0xDDEEFFCC);
    // Same colour with alpha going from CC to 00, so bubbles fade without changing hue.
    b.end_color = Color::rgba(0xDDEEFF00);

    Object& specks = e.create("specks");
    specks.transform().set_position({0.0f, 1.5f, -6.0f});
    auto& s = specks.add<ParticleSystem>();
    s.shape = SpriteShape::glow;
    s.loop = true;
    s.rate = 8.0f;
    s.burst = 60;
    s.lifetime = 8.0f;
    s.start_speed = 0.1f;
    s.cone = 1.0f;
    s.box = {2.9f, 5.5f, 5.5f};
    s.start_size = 0.25f;
    s.color = Color::rgba(0x9FD0FF66);
    s.end_color = Color::rgba(0x9FD0FF00);

    Object& text = e.create("scoreText");
    auto& t3 = text.add<Text3D>();
    t3.text = "+8";
    t3.size = 0.45f;
    t3.color = Color::rgba(0xFFE9A8FF);
    // One unit above the second place, at (1.4, 4.6, -4.0), whether or not a jellyfish was put
    // there.
    text.transform().set_position(kPlaces[1] + Vec3(0.0f, 1.0f, 0.0f));

    if (!options.interface) return;
    const Color glass = Color::rgba(0x18204ACC);
    const Color pastel_blue = Color::rgba(0xA9D8F5FF);
    const Color pastel_pink = Color::rgba(0xF7B8D8FF);
    const Color pastel_mint = Color::rgba(0xB8F0D8FF);
    const Color ink = Color::rgba(0x1B2350FF);
    const Color light = Color::rgba(0xEAF2FFFF);

    Object& top = ui(e, "score_panel", kScoreRect);
    top.add<Image>(ImageStyle::panel, glass).corner = 28.0f;
    // The numbers fit the panel's own box: 25 + 60 + 25 fills its height of 110.
    Object& coin = ui(e, "coin", {24, 25, 60, 60}, &top);
    coin.add<Image>(ImageStyle::icon, Color::rgba(0xFFE08AFF)).icon = art::icons::coin;
    Object& score = ui(e, "score_label", {100, 10, 500, 90}, &top);
    auto& sl = score.add<Label>("1,500", 64.0f, light, Align::right);
    sl.bold = true;

    Object& gauge = ui(e, "feed_gauge", {60, 170, 600, 30});
    auto& g = gauge.add<Image>(ImageStyle::gauge, pastel_pink);
    g.fill = 0.62f;
    Object& time = ui(e, "count", {60, 205, 600, 44});
    time.add<Label>("えさ 0:00:42", 30.0f, light, Align::left);

    // Paired by index with the icons below, so both lists must keep the same order and length.
    const char* names[5] = {"push_left", "feed", "camera", "shop", "push_right"};
    const IconId icons[5] = {art::icons::push_left, art::icons::feed, art::icons::camera,
                             art::icons::shop, art::icons::push_right};
    for (int i = 0; i < 5; ++i) {
        // The row runs from x = 48 to 568 + 104 = 672, with gaps of 26.
        Object& btn = ui(e, names[i], {48.0f + 130.0f * static_cast<float>(i), 1110, 104, 104},
                         nullptr, true);
        auto& im = btn.add<Image>(ImageStyle::round_button, i % 2 ? pastel_mint : pastel_blue);
        im.icon = icons[i];
        btn.add<Button>();
    }

    Object& jp = ui(e, "message", kJapaneseRect);
    jp.add<Image>(ImageStyle::badge, Color::rgba(0x10183CB0));
    jp.add<Label>("みずくらげ を 水槽に入れました", 34.0f, light);

    Object& field = ui(e, "name_field", {110, 920, 500, 76}, nullptr, true);
    field.add<Image>(ImageStyle::panel, Color::rgba(0x0C1230D0)).corner = 20.0f;
    auto& input = field.add<TextInput>();
    input.placeholder = "なまえを入れてね";
    input.text = "くらげ";
    input.focused = true;
    field.add<Label>("", 36.0f, light, Align::left);

    Object& ok = ui(e, "ok", {260, 1010, 200, 76}, nullptr, true);
    // The corner is half the height of 76, which rounds the ends fully.
    ok.add<Image>(ImageStyle::button, pastel_blue).corner = 38.0f;
    auto& okl = ok.add<Label>("OK", 40.0f, ink);
    okl.bold = true;
    okl.shadow = false;
    ok.add<Button>();

    Object& dot = ui(e, "dot", {600, 1030, 28, 28});
    dot.add<Image>(ImageStyle::dot, Color::rgba(0xC9B8FFFF));
}

}  // namespace nl::demo
