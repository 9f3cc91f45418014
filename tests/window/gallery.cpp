// Pictures of the look, for people to look at: every background with a mixed tank in the real
// aquarium, four tanks after one, five and ten minutes, every kind alone close up, the title
// screen, and the ads over the aquarium. Needs a display (xvfb-run).
//
//   nerilune_gallery OUT_DIR [--only NAME]   (NAME ads_ja: the ads in Japanese)
//
// The clock and the frame step are fixed, so the same build gives the same pictures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "art/jelly_animation.h"
#include "art/looks.h"
#include "art/meshes.h"
#include "game_in_window.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "state/saved_keys.h"

namespace {

using namespace nl;

// Each picture on a fresh game of its own, so nothing carries over.
using Game = testing::GameInWindow;
using testing::Stock;

// Tank 1's jellyfish for each background: mixes that fill its space of 8, and the two big
// kinds alone.
const std::vector<Stock> kTanks[art::kBackgrounds] = {
    {{1, 2}, {2, 1}, {4, 1}, {6, 1}, {7, 1}},
    {{2, 2}, {5, 1}, {1, 2}},
    {{4, 3}, {6, 3}, {7, 1}},
    {{3, 1}},
    {{1, 4}, {6, 2}, {5, 1}},
    {{6, 4}, {7, 2}},
    {{5, 2}, {4, 2}, {1, 2}},
    {{8, 1}},
};

bool tank_picture(const std::string& out, int bg) {
    Game game("English");
    Prefs& p = game.prefs();
    testing::save_finished_tutorial(p, kTanks[bg]);
    p.set_int("score_point", 24680);
    p.set_int("sui1_bg", bg);
    for (int b = 1; b < art::kBackgrounds; ++b)
        p.set_int(keys::bg(b), 1);
    if (!game.open("gallery")) return false;
    game.frame();
    game.engine().load_scene_now("main_s");
    // They drop in, settle and start to wander.
    game.frames(60 * 5);
    return game.save_picture(out + "/tank_bg" + std::to_string(bg) + ".png");
}

// The same tank one, five and ten minutes after it was shown, left alone: the jellyfish should
// be spread through the water, seen from every side, not heaped in a corner.
struct LifeMix {
    const char* name;
    std::vector<Stock> stock;
};
const LifeMix kLifeMixes[] = {
    {"eight_k1", {{1, 8}}},
    {"k1_k4_k6", {{1, 3}, {4, 3}, {6, 2}}},
    {"k2_k5", {{2, 2}, {5, 2}}},
    {"one_k3", {{3, 1}}},
};

bool life_pictures(const std::string& out, const LifeMix& mix) {
    Game game("English");
    testing::save_finished_tutorial(game.prefs(), mix.stock);
    if (!game.open("gallery")) return false;
    game.frame();
    game.engine().load_scene_now("main_s");
    bool ok = true;
    double at = 0.0;
    for (int minute : {1, 5, 10}) {
        game.fast_forward(minute * 60.0 - 1.0 - at);
        game.frames(60);
        at = minute * 60.0;
        char name[64];
        std::snprintf(name, sizeof name, "/life_%s_%02dmin.png", mix.name, minute);
        ok = game.save_picture(out + name) && ok;
    }
    return ok;
}

// One jellyfish, close up, swimming slowly upwards so its tentacles trail; on the background
// whose colours suit it.
bool kind_picture(const std::string& out, int kind) {
    Game game("English");
    if (!game.open("gallery")) return false;
    static const int kBackground[9] = {0, 0, 1, 3, 2, 6, 7, 5, 4};
    const std::string mesh = "jelly_" + std::to_string(kind);
    // Rising with a slow turn: bell up and a little towards the camera.
    auto heading = [](float t) {
        return glm::normalize(Vec3(0.3f * std::sin(t * 0.8f), 1.0f, -0.45f));
    };
    constexpr int kFrames = 150;
    const float end = static_cast<float>(kFrames - 1) / 60.0f;
    // Framed on the whole animal, bell to tentacle tips, as it lies in the last frame.
    const Quat last = look_rotation(heading(end), Vec3(0.0f, 0.0f, -1.0f));
    Vec3 lo(1e9f), hi(-1e9f);
    for (const art::MeshVertex& v : art::find_mesh(mesh)->vertices) {
        const Vec3 p = last * v.position;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    const float half = std::max((hi.y - lo.y) * 0.5f, (hi.x - lo.x) * 0.5f * 1280.0f / 720.0f);
    const float distance =
        half * 1.12f / std::tan(20.0f * 3.14159265f / 180.0f) + (centre.z - lo.z);
    Object* jelly = nullptr;
    game.engine().register_scene("kind", [&](Engine& e) {
        Engine::BuildScope scope(e);
        Object& cam = e.create("Main Camera");
        auto& c = cam.add<Camera>();
        c.main = true;
        c.fov_y_degrees = 40.0f;
        c.far_plane = distance * 4.0f;
        cam.transform().set_position(Vec3(centre.x, centre.y, -distance));
        e.create("bg").add<Model>().mesh = art::background_mesh(kBackground[kind]);
        Object& j = e.create(mesh);
        art::add_jellyfish_look(j, kind);
        j.add<Animator>().speed = 0.8f;
        jelly = &j;
    });
    game.engine().load_scene_now("kind");
    for (int i = 0; i < kFrames; ++i) {
        const float t = static_cast<float>(i) / 60.0f;
        jelly->transform().set_rotation(look_rotation(heading(t), Vec3(0.0f, 0.0f, -1.0f)));
        jelly->transform().set_position(Vec3(0.0f, 0.2f * (t - end), 0.0f));
        game.frame();
    }
    return game.save_picture(out + "/kind_" + std::to_string(kind) + ".png");
}

// The interface's skin on the aquarium's water: every icon on a pastel button, dark glass
// panels with text in both languages, a gauge, a badge and the loading dots.
bool skin_picture(const std::string& out) {
    Game game("English");
    if (!game.open("gallery")) return false;
    game.engine().register_scene("skin", [](Engine& e) {
        Engine::BuildScope scope(e);
        e.create("Main Camera").add<Camera>().main = true;
        e.create("bg").add<Model>().mesh = art::background_mesh(0);
        auto ui = [&](const char* name, Rect r, Object* parent = nullptr) -> Object& {
            Object& o = e.create(name, parent);
            o.add<UiRect>(r);
            return o;
        };
        namespace ic = art::icons;
        const char* names[] = {"push_left", "push_right", "feed",  "camera", "menu",
                               "sound_on",  "sound_off",  "shop",  "back",   "close",
                               "music",     "heart",      "star",  "tank",   "jelly",
                               "picture",   "share",      "video", "gear",   "coin"};
        const IconId icons[] = {ic::push_left, ic::push_right, ic::feed,    ic::camera, ic::menu,
                                ic::sound_on,  ic::sound_off,  ic::shop,    ic::back,   ic::close,
                                ic::music,     ic::heart,      ic::star,    ic::tank,   ic::jelly,
                                ic::picture,   ic::share,      ic::video,   ic::gear,   ic::coin};
        const Color pastels[] = {Color::rgba(0xB9DCFFFF), Color::rgba(0xF7C6DEFF),
                                 Color::rgba(0xC4F0DAFF), Color::rgba(0xFFE7A8FF),
                                 Color::rgba(0xD9CCFFFF)};
        for (int i = 0; i < 20; ++i) {
            const float x = 40.0f + 132.0f * static_cast<float>(i % 5);
            const float y = 60.0f + 132.0f * static_cast<float>(i / 5);
            Object& b = ui(names[i], {x, y, 112, 112});
            b.add<Image>(ImageStyle::round_button, pastels[i % 5]).icon = icons[i];
        }
        Object& panel = ui("panel", {60, 630, 600, 330});
        panel.add<Image>(ImageStyle::panel, Color::rgba(0x1A2446E0)).corner = 32.0f;
        ui("caption", {0, 26, 600, 50}, &panel)
            .add<Label>("つぎのエサまで  Next feed in", 30.0f, Color::rgba(0xC8DCFFFF));
        ui("clock", {0, 80, 600, 70}, &panel)
            .add<Label>("1:59:42", 56.0f, Color::rgba(0xFFF6D8FF))
            .bold = true;
        Object& gauge = ui("gauge", {60, 170, 480, 28}, &panel);
        gauge.add<Image>(ImageStyle::gauge, Color::rgba(0xFFD98AFF)).fill = 0.65f;
        Object& ok = ui("ok", {190, 230, 220, 76}, &panel);
        ok.add<Image>(ImageStyle::button, Color::rgba(0xB9DCFFFF)).corner = 38.0f;
        auto& okl = ok.add<Label>("OK", 40.0f, Color::rgba(0x1B2350FF));
        okl.bold = true;
        okl.shadow = false;
        Object& badge = ui("badge", {110, 1000, 500, 70});
        badge.add<Image>(ImageStyle::badge, Color::rgba(0x10183CB0));
        badge.add<Label>("くらげが すいそうに やってきた！", 30.0f, Color::rgba(0xEAF2FFFF));
        for (int i = 0; i < 3; ++i) {
            Object& d = ui("dot", {304.0f + 48.0f * static_cast<float>(i), 1120, 28, 28});
            d.add<Image>(ImageStyle::dot, Color::rgba(0xC9B8FFFF));
        }
    });
    game.engine().load_scene_now("skin");
    game.frames(20);
    return game.save_picture(out + "/skin.png");
}

bool loading_picture(const std::string& out) {
    Game game("English");
    if (!game.open("gallery")) return false;
    game.engine().load_scene_now("load");
    game.frame();
    return game.save_picture(out + "/loading.png");
}

// The ads the simulated networks draw over the aquarium: the video's card, and the video
// button under its cover with the refill countdown once both videos are used.
bool ads_pictures(const std::string& out, const char* language, const char* suffix) {
    Game game(language);
    testing::save_finished_tutorial(game.prefs(), kTanks[0]);
    game.prefs().set_int("score_point", 24680);
    game.set_network(true);
    // Short videos, so that a picture does not wait half a minute of software rendering.
    game.ad_settings().video_seconds = 2.0;
    game.ad_settings().load_seconds = 0.2;
    if (!game.open("gallery")) return false;
    game.frame();
    game.engine().load_scene_now("main_s");
    game.frames(30);
    auto click = [&](const char* name) {
        if (Object* o = game.engine().find(name)) game.ui().click(*o);
    };
    click("more_game");
    game.frames(40);
    bool ok = game.save_picture(out + "/ad_video" + suffix + ".png");
    game.frames(100);
    click("ad_close");
    game.frames(20);
    click("more_game");
    game.frames(140);
    click("ad_close");
    game.frames(40);
    ok = game.save_picture(out + "/ad_cover" + suffix + ".png") && ok;
    return ok;
}

bool title_picture(const std::string& out) {
    Game game("English");
    if (!game.open("gallery")) return false;
    game.frames(90);
    return game.save_picture(out + "/title.png");
}

// The music panel as the menu opens it, with piece 3 chosen, in one language.
bool music_panel_picture(const std::string& out, const char* language, const char* suffix) {
    Game game(language);
    testing::save_finished_tutorial(game.prefs(), {{1, 2}, {6, 1}});
    game.prefs().set_int(keys::bgm_nok, 2);
    if (!game.open("gallery")) return false;
    game.frame();
    game.engine().load_scene_now("main_s");
    game.frames(10);
    if (Object* panel = game.engine().find_any("ongaku_panel")) panel->set_active(true);
    game.frames(30);  // the panel's opening has played
    return game.save_picture(out + "/music_panel_" + suffix + ".png");
}

// Every picture, or those named `only`.
bool shoot_everything(const std::string& out, const std::string& only) {
    auto wanted = [&](const std::string& name) { return only.empty() || only == name; };
    bool ok = true;
    for (int kind = 1; kind <= 8; ++kind)
        if (wanted("kind_" + std::to_string(kind))) ok = kind_picture(out, kind) && ok;
    for (int bg = 0; bg < art::kBackgrounds; ++bg)
        if (wanted("tank_bg" + std::to_string(bg))) ok = tank_picture(out, bg) && ok;
    for (const LifeMix& mix : kLifeMixes)
        if (wanted(std::string("life_") + mix.name)) ok = life_pictures(out, mix) && ok;
    if (wanted("title")) ok = title_picture(out) && ok;
    if (wanted("skin")) ok = skin_picture(out) && ok;
    if (wanted("loading")) ok = loading_picture(out) && ok;
    if (wanted("ads")) ok = ads_pictures(out, "English", "") && ok;
    // The same in Japanese, on request only: software rendering of the aquarium is slow.
    if (only == "ads_ja") ok = ads_pictures(out, "Japanese", "_ja") && ok;
    if (wanted("music_panel")) {
        ok = music_panel_picture(out, "Japanese", "ja") && ok;
        ok = music_panel_picture(out, "English", "en") && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    return nl::testing::gallery_main(argc, argv, shoot_everything);
}
