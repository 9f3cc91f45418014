/*
 * Builds the title screen. The object with the game state and ad controller comes first, then the
 * camera and music, then the backdrop with its animated jellyfish, and last the words and the
 * start button.
 */
#include "scenes/first_scene.h"

#include <cmath>

#include "art/jelly_animation.h"
#include "art/looks.h"
#include "extras/LocalizeSwitch.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "scenes/aquarium_templates.h"
#include "scenes/common_objects.h"
#include "scenes/sound_panels.h"
#include "shop/push_ui.h"
#include "state/score.h"
#include "timers_ads/koukoku_m.h"

namespace nl {

namespace {
const Color kTitle = Color::rgba(0xF2F6FFFF);
const Color kSubtitle = Color::rgba(0xC9D4F8FF);
const Color kButton = Color::rgba(0xA9D8F5FF);
const Color kButtonText = Color::rgba(0x1B2350FF);
}  // namespace

void build_first_scene(Engine& e) {
    Object& state = e.create("score");
    state.add<score>();
    state.add<koukoku_m>();

    add_main_camera(e);
    add_scene_music(e);

    // Behind the name: the night-blue water and a moon jelly drifting up through it.
    e.create("title_bg").add<Model>().mesh = art::background_mesh(0);
    Object& jelly = e.create("title_jelly");
    art::add_jellyfish_look(jelly, 1);
    auto& drift = jelly.add<Animator>();
    drift.speed = 0.8f;
    // Position and heading use only sines and cosines of a or 2a, so the pose at t01 = 1 equals
    // the one at 0 and a repeat shows no jump. At t01 = 0.25, x is 0.35 and y is back at -0.1.
    drift.add_state({"drift", 12.0f, true, [](Object& o, float t01, float) {
                         const float a = t01 * 6.2831853f;
                         // The constant y of 1 keeps this vector from having zero length, which
                         // normalize needs.
                         const Vec3 heading(0.12f * std::sin(a), 1.0f, -0.75f + 0.1f * std::cos(a));
                         o.transform().set_position(
                             Vec3(0.35f * std::sin(a), -0.1f + 0.12f * std::sin(2.0f * a), 3.6f));
                         o.transform().set_rotation(
                             look_rotation(glm::normalize(heading), Vec3(0.0f, 0.0f, -1.0f)));
                     }});

    Object& title = add_ui(e, "title", {60, 260, 600, 140});
    title.add<Label>("Nerilune", 104.0f, kTitle).bold = true;

    Object& sub = add_ui(e, "subtitle", {60, 400, 600, 60});
    Object& sub_j = add_ui(e, "subtitle_j", {0, 0, 600, 60}, &sub);
    sub_j.add<Label>("くらげの水族館", 40.0f, kSubtitle);
    Object& sub_e = add_ui(e, "subtitle_e", {0, 0, 600, 60}, &sub);
    sub_e.add<Label>("a jellyfish aquarium", 40.0f, kSubtitle);
    // Both subtitles fill the same rectangle and would overlap if shown together, so the switch is
    // given both.
    auto& sw = sub.add<LocalizeSwitch>();
    sw.objJPN = &sub_j;
    sw.objENG = &sub_e;

    // Centred in the lower third.
    Object& start = e.create("start");
    // 210 plus half of 300 puts the centre at x = 360. The corner of 55 is half the height, which
    // makes the ends fully round.
    start.add<UiRect>(Rect{210, 930, 300, 110}, true);
    start.add<Image>(ImageStyle::button, kButton).corner = 55.0f;
    Label& text = start.add<Label>("start", 52.0f, kButtonText);
    text.bold = true;
    text.shadow = false;
    start.add<Button>();
    start.add<push_ui>().open_se = sound_template(e, "open_se", "open");
}

}  // namespace nl
