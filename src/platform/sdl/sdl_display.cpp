// The window: SDL2 with an OpenGL ES 3.0 context (desktop GL 3.3 core when ES is missing), the
// logical portrait screen letterboxed into it, mouse and touch as the one pointer, keyboard and
// IME text for the focused text input, F11 for fullscreen and F3 for the frame figures.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/device.h"
#include "platform/display.h"
#include "platform/effects.h"
#include "platform/screen.h"
#include "platform/sdl/gl_driver.h"
#include "platform/sdl/gl_util.h"
#include "platform/sdl/program_cache.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/text.h"
#include "platform/ui.h"

namespace nl {

namespace {

class SdlDisplay final : public Display {
public:
    SdlDisplay(Engine& engine, UiSystem& ui, const DisplayOptions& options)
        : engine_(engine), ui_(ui), options_(options) {}

    ~SdlDisplay() override {
        if (context_) {
            SDL_GL_MakeCurrent(window_, context_);
            renderer_.shutdown();
            SDL_GL_DeleteContext(context_);
        }
        if (text_input_on_) SDL_StopTextInput();
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open(std::string& error);

    void render() override {
        SDL_GL_MakeCurrent(window_, context_);
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        OverlayInput in;
        in.pointer = position_;
        in.held = raw_held_;
        in.dt = engine_.delta_time();
        in.typed.swap(overlay_typed_);
        renderer_.draw_frame(engine_, ui_, dw, dh, in);
        wants_pointer_ = renderer_.overlay().wants_pointer();
    }

    bool poll_events() override;

    void present() override {
        renderer_.show(busy_, static_cast<float>(SDL_GetTicks()) / 1000.0f);
        SDL_GL_SwapWindow(window_);
        if (after_first_frame_) std::exchange(after_first_frame_, nullptr)();
        pace();
    }

    bool save_screenshot(const std::string& path) override {
        std::vector<std::uint8_t> rgba;
        if (!read_pixels(rgba)) return false;
        std::string error;
        if (!write_png(path, kScreenPixelsWide, kScreenPixelsHigh, rgba, error)) {
            SDL_Log("%s", error.c_str());
            return false;
        }
        return true;
    }

    bool read_pixels(std::vector<std::uint8_t>& rgba) override {
        SDL_GL_MakeCurrent(window_, context_);
        // Asked before any frame (right after the window opened): draw what there is now.
        if (!renderer_.has_frame()) render();
        return renderer_.capture(engine_, ui_, rgba);
    }

    void set_busy(bool on) override { busy_ = on; }
    void after_first_frame(std::function<void()> call) override {
        after_first_frame_ = std::move(call);
    }
    bool set_clipboard_text(const std::string& text) override {
        return SDL_SetClipboardText(text.c_str()) == 0;
    }

private:
    Vec2 to_logical(float window_x, float window_y) const;
    void pointer_down(Vec2 at);
    void pointer_up(Vec2 at);
    void update_text_input();
    void pace();

    Engine& engine_;
    UiSystem& ui_;
    DisplayOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool video_ = false;
    FrameRenderer renderer_;
    bool busy_ = false;
    std::function<void()> after_first_frame_;
    bool quit_ = false;
    bool text_input_on_ = false;
    bool wants_pointer_ = false;
    bool held_ = false;      // as the game sees it
    bool raw_held_ = false;  // as the overlay sees it
    Vec2 position_{360.0f, 640.0f};
    SDL_FingerID finger_ = 0;
    bool finger_down_ = false;
    std::string overlay_typed_;
    std::chrono::steady_clock::time_point last_present_{};
};

bool SdlDisplay::open(std::string& error) {
    // Touches come in as touches; the mouse events SDL would make from them are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    std::future<void> driver_loaded = load_gl_driver_aside();
    int tries = 0;
    // An X server that just lost its last client resets and turns connections away for a
    // moment (a scripted restart under Xvfb): a display that is named is worth a few tries.
    while (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 && std::getenv("DISPLAY") && ++tries < 10)
        SDL_Delay(50);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        error = std::string("no display to open a window on (") + SDL_GetError() +
                "); run with --script FILE for a headless run";
        return false;
    }
    video_ = true;
    // With no display SDL falls back to drawing nowhere; unless that was asked for, say so.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
        !std::getenv("SDL_VIDEODRIVER")) {
        error =
            "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); "
            "run with --script FILE for a headless run";
        return false;
    }
    // SDL starts with text input on; it is only wanted while a field has the focus.
    SDL_StopTextInput();
    // The font is looked up and opened while the window and its context open: fontconfig
    // reads its whole configuration and cache first, and a face with Japanese glyphs takes a
    // while to open, milliseconds that the first frame need not wait. Nothing else touches the
    // atlas until the font is got; should it not open here, the renderer's start says why.
    std::string font_note;
    std::future<FontChoice> font_found =
        std::async(std::launch::async | std::launch::deferred,
                   [path = options_.font_path, cache = options_.cache_dir, &font_note,
                    &atlas = renderer_.atlas()] {
                       FontChoice f = find_japanese_font(path, cache, font_note);
                       std::string ignored;
                       if (!f.path.empty()) atlas.open_face(f, ignored);
                       return f;
                   });

    int w = options_.width, h = options_.height;
    if (w <= 0 || h <= 0) {
        // Portrait, as tall as the desktop allows with room for the title bar and panels.
        SDL_Rect usable{0, 0, 1920, 1080};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        h = std::clamp(usable.h - 80, 480, kScreenPixelsHigh);
        w = h * kScreenPixelsWide / kScreenPixelsHigh;
        if (w > usable.w - 40) {
            w = std::max(270, usable.w - 40);
            h = w * kScreenPixelsHigh / kScreenPixelsWide;
        }
    }

    // The window loads the driver: it waits here rather than on the loader's lock.
    driver_loaded.wait();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    else
        flags |= SDL_WINDOW_SHOWN;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // The frame is drawn straight into the window. It needs no depth buffer (the renderer
    // draws back to front), and a software driver would clear and test one every frame.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);

    window_ =
        SDL_CreateWindow("Nerilune", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError() +
                "; run with --script FILE for a headless run";
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    bool es = true;
    // NERILUNE_GL=core tries the desktop fallback first, to check it on machines with ES.
    const char* forced = std::getenv("NERILUNE_GL");
    if (!forced || std::string(forced) != "core") context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string es_error = SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        context_ = SDL_GL_CreateContext(window_);
        es = false;
        if (!context_) {
            error = "cannot create an OpenGL ES 3.0 context (" + es_error +
                    ") nor a desktop OpenGL 3.3 one (" + SDL_GetError() +
                    "); install libgles2 and libgl1-mesa-dri";
            return false;
        }
    }
    SDL_GL_MakeCurrent(window_, context_);
    gl::set_es(es);
    if (options_.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options_.vsync) SDL_GL_SetSwapInterval(0);

    const FontChoice font = font_found.get();
    if (font.path.empty()) {
        error = font_note;
        return false;
    }
    const std::string programs = options_.cache_dir.empty()
                                     ? std::string()
                                     : data_path(options_.cache_dir, gl::ProgramCache::kFileName);
    if (!renderer_.init(font, options_.looks, programs, error)) return false;
    // Every program is built: the compiler's own tables (its built-in functions alone are
    // several MB in Mesa), if it was needed at all, can go; a later compile makes them again.
    glReleaseShaderCompiler();
    return true;
}

Vec2 SdlDisplay::to_logical(float wx, float wy) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const Letterbox b = fit_letterbox(dw, dh);
    // Window points to drawable pixels (high-DPI), then into the letterbox.
    const float px = wx * static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
    const float py = wy * static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
    const float top = static_cast<float>(dh - b.y - b.h);
    return {(px - static_cast<float>(b.x)) / b.scale, (py - top) / b.scale};
}

void SdlDisplay::pointer_down(Vec2 at) {
    PointerInput& p = engine_.pointer();
    position_ = at;
    p.position = at;
    raw_held_ = true;
    if (wants_pointer_) return;  // the overlay has it
    if (!held_) p.down = true;
    held_ = true;
    p.held = true;
}

void SdlDisplay::pointer_up(Vec2 at) {
    PointerInput& p = engine_.pointer();
    position_ = at;
    p.position = at;
    raw_held_ = false;
    if (!held_) return;
    held_ = false;
    p.up = true;
    p.held = false;
}

bool SdlDisplay::poll_events() {
    PointerInput& p = engine_.pointer();
    p.down = false;
    p.up = false;
    p.held = held_;
    p.position = position_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                // A press that loses the window is let go, so no button stays held.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    finger_down_ = false;
                    pointer_up(position_);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                pointer_down(
                    to_logical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                pointer_up(
                    to_logical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || finger_down_) break;
                position_ =
                    to_logical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                p.position = position_;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // One touch at a time: the first finger down is the pointer until it lifts.
                if (e.type == SDL_FINGERDOWN && !finger_down_) {
                    finger_down_ = true;
                    finger_ = e.tfinger.fingerId;
                } else if (!finger_down_ || e.tfinger.fingerId != finger_) {
                    break;
                }
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                const Vec2 at = to_logical(e.tfinger.x * static_cast<float>(ww),
                                           e.tfinger.y * static_cast<float>(wh));
                if (e.type == SDL_FINGERDOWN)
                    pointer_down(at);
                else if (e.type == SDL_FINGERUP) {
                    finger_down_ = false;
                    pointer_up(at);
                } else {
                    position_ = at;
                    p.position = at;
                }
                break;
            }
            case SDL_KEYDOWN: {
                const SDL_Keycode key = e.key.keysym.sym;
                if (key == SDLK_F11) {
                    const bool full =
                        (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                } else if (key == SDLK_F3) {
                    renderer_.show_debug = !renderer_.show_debug;
                } else if (TextInput* t = ui_.active_text_input(); t && t->focused) {
                    if (key == SDLK_BACKSPACE && t->composition.empty()) {
                        if (t->selected)
                            t->text.clear();
                        else
                            pop_utf8(t->text);
                    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                        // Return ends the field and, where it has one, confirms its dialog.
                        // While composing, the input method takes it.
                        if (t->composition.empty()) {
                            t->focused = false;
                            if (t->submit) ui_.tap(*t->submit);
                        }
                    } else if (key == SDLK_ESCAPE) {
                        t->composition.clear();
                        t->focused = false;
                    }
                    if (key == SDLK_BACKSPACE || key == SDLK_LEFT || key == SDLK_RIGHT ||
                        key == SDLK_END || key == SDLK_HOME)
                        t->selected = false;
                }
                break;
            }
            case SDL_TEXTINPUT: {
                if (renderer_.overlay().started() && renderer_.show_debug)
                    overlay_typed_ += e.text.text;
                if (TextInput* t = ui_.active_text_input(); t && t->focused) {
                    t->composition.clear();
                    if (t->selected) t->text.clear();
                    t->selected = false;
                    t->text += e.text.text;
                    truncate_utf8(t->text, t->max_bytes);
                }
                break;
            }
            case SDL_TEXTEDITING:
                if (TextInput* t = ui_.active_text_input(); t && t->focused) {
                    t->composition = e.edit.text;
                    if (t->selected && !t->composition.empty()) {
                        t->text.clear();
                        t->selected = false;
                    }
                }
                break;
            default:
                break;
        }
    }
    update_text_input();
    return !quit_;
}

void SdlDisplay::update_text_input() {
    TextInput* t = ui_.active_text_input();
    const bool want = t && t->focused;
    if (want && !text_input_on_) {
        SDL_StartTextInput();
        text_input_on_ = true;
    } else if (!want && text_input_on_) {
        SDL_StopTextInput();
        text_input_on_ = false;
        if (t) t->composition.clear();
    }
    if (!want) return;
    // The IME's candidate window opens just under the field.
    if (auto* r = t->object().get<UiRect>()) {
        const Rect sr = r->screen_rect();
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        const Letterbox b = fit_letterbox(dw, dh);
        const float to_window = static_cast<float>(ww) / static_cast<float>(std::max(1, dw));
        const float top = static_cast<float>(dh - b.y - b.h);
        SDL_Rect ime{static_cast<int>((static_cast<float>(b.x) + sr.x * b.scale) * to_window),
                     static_cast<int>((top + sr.y * b.scale) * to_window),
                     static_cast<int>(sr.w * b.scale * to_window),
                     static_cast<int>(sr.h * b.scale * to_window)};
        SDL_SetTextInputRect(&ime);
    }
}

void SdlDisplay::pace() {
    const auto now = std::chrono::steady_clock::now();
    if (options_.limit_frame_rate && engine_.target_framerate() > 0 &&
        last_present_.time_since_epoch().count() != 0) {
        // Without a vsync that blocks (Xvfb, some drivers) the loop would spin flat out.
        const auto frame = std::chrono::duration<double>(1.0 / engine_.target_framerate());
        const auto due =
            last_present_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
        if (now < due - std::chrono::microseconds(500)) std::this_thread::sleep_until(due);
    }
    last_present_ = std::chrono::steady_clock::now();
}

}  // namespace

std::unique_ptr<Display> open_sdl_display(Engine& engine, UiSystem& ui,
                                          const DisplayOptions& options, std::string& error) {
    auto d = std::make_unique<SdlDisplay>(engine, ui, options);
    if (!d->open(error)) return nullptr;
    return d;
}

}  // namespace nl
