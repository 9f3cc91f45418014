// The window, when the game has one: it feeds the frame's input into the engine, draws the
// frame as the engine's renderer, and can save what it shows. Headless runs have none.
#pragma once

#include <memory>
#include <string>

#include "platform/engine.h"

namespace nl {

class UiSystem;
class PhysicsWorld;

struct DisplayOptions {
    int width = 0;   // 0: pick a portrait size that fits the desktop
    int height = 0;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // for off-screen rendering in tests and benchmarks
    std::string font_path;  // empty: find the game's font through fontconfig
};

class Display : public Renderer {
public:
    ~Display() override = default;
    // Takes this frame's window events: pointer, keys, text input, resizes. False once the
    // player closed the window.
    virtual bool poll_events() = 0;
    // Shows the frame drawn by render() (swaps buffers).
    virtual void present() = 0;
    // Writes the logical 720 x 1280 picture of the last frame as a PNG; false on failure.
    virtual bool save_screenshot(const std::string& path) = 0;
    // The small spinning busy indicator drawn over everything.
    virtual void set_busy(bool on) = 0;
};

// Opens the SDL2 / OpenGL ES window. On failure returns nullptr and says why in `error`
// (for example when there is no display to open a window on).
std::unique_ptr<Display> open_sdl_display(Engine& engine, UiSystem& ui,
                                          const DisplayOptions& options, std::string& error);

}  // namespace nl
