// Draws the demo aquarium in a window and saves pictures of it, for looking at the renderer:
//   nl_window_showcase OUT_DIR [WIDTH HEIGHT]
#include <cstdio>
#include <string>

#include "art/looks.h"
#include "demo_scene.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/prefs.h"

int main(int argc, char** argv) {
    using namespace nl;
    const std::string out = argc > 1 ? argv[1] : ".";
    DisplayOptions opts;
    // A size counts only when both numbers are given; a lone WIDTH leaves 720 by 1280.
    opts.width = argc > 3 ? std::atoi(argv[2]) : 720;
    opts.height = argc > 3 ? std::atoi(argv[3]) : 1280;
    opts.limit_frame_rate = false;
    opts.vsync = false;

    // Locals are destroyed in reverse order, so what the engine and display are handed by
    // reference or pointer is declared before them and outlives them.
    ManualClock clock;
    Log log;
    Device device;
    device.clock = &clock;
    device.log = &log;
    auto prefs = make_memory_prefs();
    Engine engine(*prefs, device);
    UiSystem ui(engine);
    engine.set_input_system(&ui);
    std::string error;
    LookLibrary looks;
    if (!art::register_looks(looks, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    opts.looks = &looks;
    auto display = open_sdl_display(engine, ui, opts, error);
    if (!display) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine.set_renderer(display.get());

    // Static, so the captureless builder below can read it. The builder runs at each load, so a
    // change to the options shows only after the scene is loaded again.
    static demo::Options options;
    engine.register_scene("demo", [](Engine& e) { demo::build(e, options); });
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            if (!display->poll_events()) return;
            // The step is fixed rather than measured, so 90 frames are 1.5 s of scene time however
            // fast they are drawn.
            engine.frame(1.0 / 60.0);
            display->present();
        }
    };
    auto shot = [&](const std::string& name) {
        const std::string path = out + "/" + name;
        if (!display->save_screenshot(path))
            std::fprintf(stderr, "cannot save %s\n", path.c_str());
        else
            std::printf("%s\n", path.c_str());
    };

    engine.load_scene_now("demo");
    run(90);
    shot("aquarium.png");
    run(20);
    shot("aquarium_later.png");
    for (int bg = 1; bg < 8; ++bg) {
        options = demo::Options{bg, 8, false};
        engine.load_scene_now("demo");
        run(30);
        shot("bg_" + std::to_string(bg) + ".png");
    }
    options = demo::Options{};
    // With one second to darken, the 30 frames that follow reach 0.5 s, which leaves the old scene
    // half covered.
    engine.fade_to_scene("demo", 1.0);
    run(30);
    shot("fade_half.png");
    engine.shutdown();
    return 0;
}
