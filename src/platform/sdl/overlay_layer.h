// The immediate-mode overlay: Dear ImGui drawn over the frame in logical screen units, with a
// small GLES 3 backend of our own (the packaged one targets desktop GL). Started on first use,
// so a frame without overlay content costs nothing.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/display.h"
#include "platform/math.h"

struct ImGuiContext;

namespace nl {

struct OverlayInput {
    Vec2 pointer{0.0f};  // logical screen point
    bool held = false;
    float dt = 1.0f / 60.0f;
    std::string typed;  // text typed this frame while the overlay has the keyboard
};

// What the debug panel (F3) shows.
struct DebugInfo {
    int draw_calls, meshes, sprites, ui_quads;
    float frame_seconds;
    std::size_t glyphs, objects;
    std::string scene;
};
// Inside an overlay frame: a small panel with the frame's figures.
void draw_debug_panel(const DebugInfo& info);

// Inside an overlay frame: the game's overlay drawing, on one borderless window over the
// screen. Made and ended within the frame.
class GameOverlay final : public Overlay {
public:
    GameOverlay();
    ~GameOverlay() override;
    GameOverlay(const GameOverlay&) = delete;
    GameOverlay& operator=(const GameOverlay&) = delete;
    bool button_at(std::string_view label, Rect r) override;
    bool button(std::string_view label, float height) override;
    void space(float height) override;
};

class OverlayLayer {
public:
    OverlayLayer() = default;
    ~OverlayLayer();
    OverlayLayer(const OverlayLayer&) = delete;
    OverlayLayer& operator=(const OverlayLayer&) = delete;

    void set_font(std::string path, int index) {
        font_path_ = std::move(path);
        font_index_ = index;
    }
    // One overlay frame into the rectangle of the bound framebuffer that the logical screen
    // fills (`w` x `h` pixels from `x`, `y` at the bottom left, the logical screen times
    // `scale`); `build` makes the Dear ImGui calls.
    void frame(const OverlayInput& in, float scale, int x, int y, int w, int h,
               const std::function<void()>& build);
    // Draws the last frame's overlay again (into a capture), without building it again.
    void redraw(float scale, int x, int y, int w, int h);
    void shutdown();
    // Whether the overlay took the pointer in its last frame (the game then does not see it).
    bool wants_pointer() const { return wants_pointer_; }
    bool started() const { return context_ != nullptr; }
    int draw_calls() const { return draw_calls_; }

private:
    bool start();
    void draw(float scale, int x, int y, int w, int h);

    ImGuiContext* context_ = nullptr;
    bool failed_ = false;
    std::string font_path_;
    int font_index_ = 0;
    GLuint program_ = 0, font_texture_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLint screen_u_ = -1, texture_u_ = -1;
    bool wants_pointer_ = false;
    int draw_calls_ = 0;
};

}  // namespace nl
