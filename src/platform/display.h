// The window, when the game has one: it feeds the frame's input into the engine, draws the
// frame as the engine's renderer, and can save what it shows. Headless runs have none.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/looks.h"
#include "platform/ui.h"

namespace nl {

class UiSystem;
class PhysicsWorld;
class AudioOutput;

struct DisplayOptions {
    int width = 0;   // 0: pick a portrait size that fits the desktop
    int height = 0;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // for off-screen rendering in tests and benchmarks
    std::string font_path;  // empty: find the game's font through fontconfig
    // Where the font found and the renderer's programs are kept for the next run; empty: not.
    std::string cache_dir;
    // present() waits out the rest of the engine's target frame time when the swap did not
    // (no vsync, as under Xvfb), for loops that do not hold the frame rate themselves.
    bool limit_frame_rate = false;
    // What the renderer can draw; it must outlive the display. None: only the interface's
    // plates and text.
    const LookLibrary* looks = nullptr;
};

// What a component may draw in the immediate-mode overlay, in logical screen units. Labels are
// rich text: <size=N>...</size> sets the text's height, <b>...</b> is bold.
class Overlay {
public:
    virtual ~Overlay() = default;
    // A button at a fixed place; true in the frame it is clicked.
    virtual bool button_at(std::string_view label, Rect r) = 0;
    // The next button of a vertical layout down the left of the screen, `height` tall.
    virtual bool button(std::string_view label, float height) = 0;
    // A gap in that layout.
    virtual void space(float height) = 0;
};

// A component that draws in the immediate-mode overlay (Dear ImGui) in every frame while its
// object is active: the window calls draw_overlay() between the overlay's frame start and end.
// Headless runs never call it.
class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    virtual void draw_overlay(Overlay& overlay) = 0;
};

class Display : public Renderer {
public:
    ~Display() override = default;
    // Takes this frame's window events: pointer, keys, text input, resizes. False once the
    // player closed the window.
    virtual bool poll_events() = 0;
    // Shows the frame drawn by render() (swaps buffers).
    virtual void present() = 0;
    // Writes the logical screen's picture as a PNG; false on failure. Asked for between a
    // frame's drawing and its showing (an end-of-frame sequence), it is that frame; asked for
    // later, the screen is drawn again as it stands then.
    virtual bool save_screenshot(const std::string& path) = 0;
    // The small spinning busy indicator drawn over everything.
    virtual void set_busy(bool on) = 0;
    // Puts a text on the desktop's clipboard; false when there is none.
    virtual bool set_clipboard_text(const std::string& /*text*/) { return false; }
    // The logical screen's picture as save_screenshot takes it, RGBA, top row first.
    virtual bool read_pixels(std::vector<std::uint8_t>& /*rgba*/) { return false; }
    // Runs `call` once, right after the first frame is shown (at once where none will be), for
    // work that must not hold up the start, such as making the sounds.
    virtual void after_first_frame(std::function<void()> call) { call(); }
};

// Opens the SDL2 / OpenGL ES window. On failure returns nullptr and says why in `error`
// (for example when there is no display to open a window on).
std::unique_ptr<Display> open_sdl_display(Engine& engine, UiSystem& ui,
                                          const DisplayOptions& options, std::string& error);

// The SDL_mixer sound device. It returns at once: the device opens and the registered clips are
// rendered on a worker thread (after clips_registered()), and until then, or when no device
// opens (no sound card, CI), it plays in silence but keeps the clips' lengths, the volume and
// what plays. `note`, if given, hears why it is silent (and what became of the kept music), on
// the calling thread. Music with a code key is kept in `cache_folder` once made and played
// from there in later runs (platform/device/music_cache.h); empty: made in memory every run.
// Independent of the window: open it before or without one.
std::unique_ptr<AudioOutput> open_sdl_audio(
    std::function<void(const std::string&)> note = nullptr, std::string cache_folder = {});

// Writes RGBA pixels (top row first) as a PNG; false with `error` on failure.
bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace nl
