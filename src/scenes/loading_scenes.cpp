/*
 * Builds the loading screen, whose progress is left to HamonLoadingScene and whose dots are left
 * to ochi_load_ten, and the bare scene that has just a camera.
 */
#include "scenes/loading_scenes.h"

#include "art/looks.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "scenes/common_objects.h"
#include "state/HamonLoadingScene.h"
#include "state/ochi_load_ten.h"

namespace nl {

namespace {
const Color kDot = Color::rgba(0xC9B8FFFF);
const Color kText = Color::rgba(0xC9D4F8FF);
const Color kJelly = Color::rgba(0xD9CCFFE0);
const Color kPlace = Color::rgba(0xC9B8FF40);
constexpr float kDotSize = 28.0f;
constexpr float kDotGap = 56.0f;
}  // namespace

void build_loading_scene(Engine& e) {
    add_main_camera(e);
    e.create("loading").add<HamonLoadingScene>();
    // The night water, a small jellyfish over the words, and faint places for the dots.
    e.create("loading_bg").add<Model>().mesh = art::background_mesh(0);
    Object& jelly = add_ui(e, "loading_jelly", {316, 452, 88, 88});
    jelly.add<Image>(ImageStyle::icon, kJelly).icon = art::icons::jelly;

    Object& label = add_ui(e, "loading_label", {160, 560, 400, 60});
    label.add<Label>("Now Loading", 40.0f, kText);
    for (int i = 0; i < 3; ++i) {
        // The middle place is centred on x = 360: the left edges come out at 290, 346 and 402, and
        // 346 + 14 = 360.
        const float x = 360 - kDotGap - kDotSize * 0.5f + static_cast<float>(i) * kDotGap;
        add_ui(e, "ten_place", {x, 650, kDotSize, kDotSize}).add<Image>(ImageStyle::dot, kPlace);
    }

    // Three dots side by side below the label; one is shown at a time.
    Object& dots = add_ui(e, "ochi_load_ten",
                          {360 - kDotGap - kDotSize * 0.5f, 650, 2 * kDotGap + kDotSize, kDotSize});
    auto& anim = dots.add<ochi_load_ten>();
    Object* ten[3] = {};
    const char* names[3] = {"ten1", "ten2", "ten3"};
    for (int i = 0; i < 3; ++i) {
        // These positions are relative to the parent, whose left edge is 290, so offsets 0, 56 and
        // 112 land exactly on the faint places. Change the gap or size through the constants to
        // keep both rows aligned.
        Object& d =
            add_ui(e, names[i], {static_cast<float>(i) * kDotGap, 0, kDotSize, kDotSize}, &dots);
        d.add<Image>(ImageStyle::dot, kDot);
        // Only the first dot starts visible, so the screen is right before the animation takes its
        // first step.
        if (i > 0) d.set_active(false);
        ten[i] = &d;
    }
    anim.ten1 = ten[0];
    anim.ten2 = ten[1];
    anim.ten3 = ten[2];
}

void build_empty_scene(Engine& e) {
    add_main_camera(e);
}

}  // namespace nl
