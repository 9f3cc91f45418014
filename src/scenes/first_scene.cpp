#include "scenes/first_scene.h"

#include "extras/LocalizeSwitch.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "scenes/common_objects.h"
#include "shop/push_ui.h"
#include "state/score.h"
#include "timers_ads/koukoku_m.h"

namespace nl {

namespace {
const Color kTitle = Color::rgba(0xE8F0FFFF);
const Color kSubtitle = Color::rgba(0xB9C6F0FF);
const Color kButton = Color::rgba(0xA9D8F5FF);
const Color kButtonText = Color::rgba(0x1B2350FF);
}  // namespace

void build_first_scene(Engine& e) {
    Object& state = e.create("score");
    state.add<score>();
    state.add<koukoku_m>();

    add_main_camera(e);

    Object& title = add_ui(e, "title", {60, 300, 600, 140});
    title.add<Label>("Nerilune", 96.0f, kTitle).bold = true;

    Object& sub = add_ui(e, "subtitle", {60, 450, 600, 60});
    Object& sub_j = add_ui(e, "subtitle_j", {0, 0, 600, 60}, &sub);
    sub_j.add<Label>("くらげの水族館", 40.0f, kSubtitle);
    Object& sub_e = add_ui(e, "subtitle_e", {0, 0, 600, 60}, &sub);
    sub_e.add<Label>("a jellyfish aquarium", 40.0f, kSubtitle);
    auto& sw = sub.add<LocalizeSwitch>();
    sw.objJPN = &sub_j;
    sw.objENG = &sub_e;

    // Centred in the lower third.
    Object& start = e.create("start");
    start.add<UiRect>(Rect{210, 930, 300, 110}, true);
    start.add<Image>(ImageStyle::button, kButton).corner = 55.0f;
    Label& text = start.add<Label>("start", 52.0f, kButtonText);
    text.bold = true;
    text.shadow = false;
    start.add<Button>();
    start.add<push_ui>();
}

}  // namespace nl
