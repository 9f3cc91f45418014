// Draws one frame of the engine straight into the window, the logical screen letterboxed at the
// window's own size: the main camera's view of models, particles and 3D text, then the UI in
// draw order, the fader's cover and the immediate-mode overlay. A capture reads the frame back
// at the logical screen's size (from the window while the frame is still there to read, else
// drawn again into a picture of its own). What models, backdrops and icons look like comes from
// the look library it is handed; the UI pass is in renderer_ui.cpp.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/looks.h"
#include "platform/math.h"
#include "platform/screen.h"
#include "platform/sdl/gl_util.h"
#include "platform/sdl/overlay_layer.h"
#include "platform/sdl/quad_runs.h"
#include "platform/sdl/text.h"
#include "platform/ui.h"

namespace nl {

class Engine;
class Component;
class UiSystem;
class UiRect;
class Camera;
class Label;
class TextInput;
class Image;
class Model;
class ParticleSystem;
class Text3D;
class OverlayDrawer;
class ModelView;
class Log;

// Where the logical screen sits in a window's drawable area, in pixels from the bottom-left.
struct Letterbox {
    int x = 0, y = 0, w = kScreenPixelsWide, h = kScreenPixelsHigh;
    float scale = 1.0f;  // drawable pixels per logical pixel
};
Letterbox fit_letterbox(int drawable_w, int drawable_h);

inline Vec4 to_vec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

struct FrameStats {
    int draw_calls = 0;
    int meshes = 0;
    int sprites = 0;
    int ui_quads = 0;
};

class FrameRenderer {
public:
    FrameRenderer() = default;
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Needs the GL context current. False with `error` when a shader or the font fails.
    // `looks` (which must outlive the renderer) may be null: then only the interface is drawn.
    // `program_file` keeps the programs' binaries for the next run (program_cache.h); empty:
    // they are compiled each time.
    bool init(const FontChoice& font, const LookLibrary* looks, const std::string& program_file,
              std::string& error);
    void shutdown();

    // Draws the engine's frame into the window's back buffer of `drawable_w` x `drawable_h`
    // pixels: the bars beside the letterbox in the skin's colour, the screen inside it.
    void draw_frame(Engine& engine, UiSystem& ui, int drawable_w, int drawable_h,
                    const OverlayInput& overlay_input);
    // The busy indicator over the frame just drawn, which the caller then swaps to the screen.
    void show(bool busy, float seconds);
    // The frame at the logical screen's size, RGBA, top row first, opaque: read from the back
    // buffer while it still holds the frame (before show), else drawn again from the engine.
    // False, and nothing drawn, when asked from within a frame's drawing (an overlay drawer).
    bool capture(Engine& engine, UiSystem& ui, std::vector<std::uint8_t>& rgba);
    bool has_frame() const { return frame_drawn_; }

    const FrameStats& stats() const { return stats_; }
    GlyphAtlas& atlas() { return atlas_; }
    OverlayLayer& overlay() { return overlay_; }
    bool show_debug = false;

private:
    struct Target {
        GLuint fbo = 0, color = 0, color_rb = 0;
        int w = 0, h = 0;
        GLenum layout = GL_RGBA;  // its colour texture's byte order
    };
    // Where a frame goes: a framebuffer and the rectangle of it that the logical screen fills.
    struct Canvas {
        GLuint fbo = 0;
        Letterbox box;
        GLenum format = GL_RGBA8;  // what an offscreen target resolving into it must match
    };
    struct GpuMesh {
        gl::Geometry geometry;
        GLsizei opaque = 0;
        GLsizei under = 0;  // see-through, below the ground: drawn before it
        GLsizei total = 0;
        GLsizei late = 0;
        GLsizei shell = 0;  // of the see-through part after those: its far side, then its near
        // The shell's triangles' planes in the model's space (normal by their winding, the
        // offset), to tell which of them face the eye.
        std::vector<Vec4> shell_planes;
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        // Where the see-through parts above the ground begin.
        GLsizei above_ground() const { return opaque + under; }
    };
    // What one frame draws, from the engine's active components.
    struct Scene {
        const Camera* camera = nullptr;
        std::vector<Model*> models;
        std::vector<ParticleSystem*> particles;
        std::vector<Text3D*> texts;
        std::vector<OverlayDrawer*> overlay;
    };
    struct SpriteVertex {
        Vec3 pos;
        Vec2 uv;
        Vec4 color;
        float shape;
    };
    struct SpriteQuad {
        float depth;
        SpriteVertex v[4];
    };
    struct UiVertex {
        Vec2 pos;
        Vec2 local;
        Vec4 color;
        Vec4 p0;
        Vec4 p1;
        Vec4 p2;  // a box's shadow (shaders.h)
        Vec2 p3;
    };
    // The shadow a plate casts, drawn with it (ui_box).
    struct BoxShadow {
        Vec4 color;
        float drop = 0.0f;  // how far below the plate
        float soft = 0.0f;
    };

    // `layout`: the byte order of its colour texture's pixels (GL_RGBA, or GL_BGRA_EXT).
    void ensure_target(Target& t, int w, int h, GLenum layout = GL_RGBA);
    void destroy_target(Target& t);
    void ensure_offscreen(int w, int h, GLenum format);
    // Draws the frame into `canvas`, through the multisampled offscreen target when smooth
    // edges are on. Without `overlay_input` the frame is drawn again for a capture: the
    // overlay is not built again, only redrawn.
    void render_into(const Canvas& canvas, Engine& engine, UiSystem& ui,
                     const OverlayInput* overlay_input);
    void render_scene(Engine& engine, UiSystem& ui, const OverlayInput& overlay_input,
                      bool redrawing);
    GpuMesh* mesh_for(MeshId id);
    void gather(Engine& engine, Scene& scene);
    void draw_backdrop(const Backdrop& b, const Vec3& tint, float time);
    void copy_pass(GLuint texture, bool dither, bool flip, int width, int height);
    void backdrop_pass(const Backdrop& b, const Vec3& tint, float aspect, float time);
    void ensure_quad_indices(std::size_t quads);
    // Uploads `quads.size()` quads of four vertices each (`vertices`, `vertex_size` bytes
    // apiece) into `geo` and draws them in runs of one program (quad_runs.h); `use(p)` makes
    // program `p` current with its uniforms.
    void draw_quad_runs(gl::Geometry& geo, const void* vertices, std::size_t vertex_size,
                        const std::vector<QueuedQuad>& quads,
                        const std::function<void(int p)>& use);

    // How one camera sees the models (the main camera, or a ModelView's own), and the light of
    // the backdrop behind them.
    struct View {
        Mat4 view{1.0f}, view_proj{1.0f};
        Vec3 eye{0.0f}, right{1, 0, 0}, up{0, 1, 0};
        float near_plane = 0.1f;
        float time = 0.0f;
        float alpha = 1.0f;  // fades every model and halo
        Vec3 fog{0.0f}, ground{0.0f}, ground_light{0.0f};
        void light_by(const Backdrop& b, const Vec3& tint);
    };
    struct DrawItem {
        Model* model;
        GpuMesh* gpu;
        Mat4 world;
        float depth;
        float scale;
    };
    // The models with something to draw as `v` sees them; the first one showing a backdrop
    // goes to `background` and `backdrop` instead.
    void collect(const std::vector<Model*>& models, const View& v, std::vector<DrawItem>& items,
                 const Model*& background, const Backdrop*& backdrop);
    // See-through parts below the ground, the ground (opaque parts), then the other
    // see-through parts back to front.
    void draw_models(const std::vector<DrawItem>& items, const View& v);
    void add_halos(const std::vector<DrawItem>& items, const View& v);
    void draw_world(Engine& engine, const Scene& scene);
    // A ModelView in its screen rectangle (renderer_view.cpp).
    void draw_model_view(const ModelView& view, const Rect& screen, float alpha, double time);
    void draw_view_backdrop(const Backdrop& b, const Vec3& tint, float aspect, float alpha,
                            float time);
    void add_sprite(const Vec3& centre, float size, const Vec4& color, float shape,
                    const Mat4& view, const Vec3& right, const Vec3& up);
    void flush_sprites(const Mat4& view_proj);
    void draw_texts(const Scene& scene, const Mat4& view_proj);

    void draw_ui(UiSystem& ui, double time);
    void draw_ui_object(UiRect& r, double time);
    void draw_image(const Image& img, float x, float y, float w, float h, float alpha, float k,
                    bool pressed, bool disabled);
    void draw_icon(const std::vector<IconShape>& shapes, Vec2 centre, float half,
                   const Vec4& color, const Vec4& cut_color);
    void draw_label(const Label& label, float x, float y, float w, float h, float alpha, float k);
    void shrink_to_fit(const Label& label, float w, float h, float k, float& size, int& px,
                       float& u, TextBlock& block);
    void draw_text_input(const TextInput& input, const Label* style, float x, float y, float w,
                         float h, float alpha, float k, double time);
    TextBlock layout_text(std::string_view text, int px, bool bold, float max_width);

    void ui_quad(float x0, float y0, float x1, float y1, Vec2 l0, Vec2 l1, const Vec4& color,
                 const Vec4& p0, const Vec4& p1, const Vec4& p2 = Vec4(0.0f),
                 Vec2 p3 = Vec2(0.0f));
    // With `shadow`, the box's shadow of the same shape under it, in the same quads.
    void ui_box(float cx, float cy, float hw, float hh, float radius, float soft, const Vec4& color,
                float border = 0.0f, float gloss = 0.0f, float clip_right = 1e9f,
                const BoxShadow* shadow = nullptr);
    void ui_disc(Vec2 c, float radius, float half_width, float start, float sweep,
                 const Vec4& color);
    void ui_segment(Vec2 a, Vec2 b, float half_width, const Vec4& color);
    void ui_triangle(Vec2 a, Vec2 b, Vec2 c, const Vec4& color);
    void ui_glyph(float x, float y, float w, float h, const Glyph& g, const Vec4& color);
    void flush_ui();
    // Leaves out the queued interface quads that an opaque plate queued after them hides.
    void drop_covered_ui_quads();
    void draw_busy(float seconds);

    const LookLibrary* looks_ = nullptr;
    Log* log_ = nullptr;
    std::vector<std::string> notes_;  // from init, for the log once a frame brings it
    bool ready_ = false;
    bool frame_drawn_ = false;
    bool back_buffer_fresh_ = false;  // the window's back buffer holds the last frame
    bool drawing_ = false;            // within a frame's passes
    GLenum window_format_ = GL_RGBA8;
    GLenum picture_layout_ = GL_RGBA;  // the byte order the backdrop's picture is made in
    float scale_ = 1.0f;
    Canvas window_;  // the window's letterbox as last drawn
    Canvas canvas_;  // what the frame being drawn goes into
    GLuint draw_fbo_ = 0;  // where its passes draw: the canvas, or the offscreen target
    bool overlay_shown_ = false;  // the last frame drew the overlay
    Target offscreen_;   // drawn into first when multisampling, then resolved into the canvas
    GLenum offscreen_format_ = 0;
    Target capture_;     // the logical screen, for captures
    Target background_;  // the background, at half size
    // The background scaled up and dithered, at the view's size, its rows top to bottom as a
    // window holds them and where it can be in the window's byte order, so that a software
    // driver copies it into the window as plain memory.
    Target backdrop_picture_;
    // What the background's picture shows, to make it again only when that moves on.
    struct BackdropDrawn {
        const Backdrop* backdrop = nullptr;
        Vec3 tint{0.0f};
        float time = 0.0f;
        bool same_look(const BackdropDrawn& o) const {
            return backdrop == o.backdrop && tint == o.tint;
        }
    };
    // Its light drifts by under a pixel between refreshes at this rate (the shafts about 0.9 px,
    // the specks and the moon's wobble about 0.5 px); the stars' twinkle steps by a sixth of its
    // swing at the most. Each refresh is a large share of a frame's work on a software driver
    // (the half-size picture and its scaling up: over a quarter of it at 20 Hz).
    static constexpr float kBackdropRefreshSeconds = 1.0f / 10.0f;
    BackdropDrawn backdrop_drawn_;
    // A refresh is made a band of rows a frame, so that no frame pays for all of it: made
    // whole, it took one frame in six over 16 ms on a software driver with two threads. Each
    // band costs its own hand-over to the driver's threads, so there are few. The picture shows
    // the bands made so far at the refresh's moment and the rest at the last one's, which differ
    // by under a pixel's movement.
    static constexpr int kBackdropBands = 3;
    BackdropDrawn backdrop_next_;               // the refresh under way
    int backdrop_bands_made_ = kBackdropBands;  // of it; all: none is under way
    int samples_ = 0;
    // A software rasterizer's threads are handed the first half of a busy frame's see-through
    // models while the rest are set up (draw_models); a GPU is left to its own batching.
    bool flush_midway_ = false;
    static constexpr std::size_t kMidwayFlushIndices = 3 * 4096;

    // The model program's builds for opaque and for see-through parts, with their uniforms.
    struct ModelProgram {
        GLuint id = 0;
        GLint model = -1, view_proj = -1, material = -1, motion = -1, cam = -1, tint = -1,
              glow = -1, fog = -1, ground = -1, time = -1, ground_light = -1, inside_low = -1,
              inside_high = -1;
    };
    ModelProgram model_opaque_, model_clear_;
    // The sprites' and the interface's programs, one for each kind of quad (shaders.h), with
    // their two uniforms: the view's transform (sprites) or the screen's size, and the atlas.
    enum SpriteProgram { kSpriteLight, kSpriteGlyph, kSpriteShapes, kSpritePrograms };
    enum UiProgram { kUiGlyphs, kUiFill, kUiEdge, kUiShadowedEdge, kUiShapes, kUiPrograms };
    struct QuadProgram {
        GLuint id = 0;
        GLint transform = -1, atlas = -1;
    };
    std::array<QuadProgram, kSpritePrograms> sprite_programs_;
    std::array<QuadProgram, kUiPrograms> ui_programs_;
    GLuint backdrop_program_ = 0, copy_program_ = 0;
    GLint copy_texture_ = -1;
    GLint copy_dither_ = -1, copy_flip_ = -1, copy_size_ = -1;
    GLuint empty_vao_ = 0;
    struct {
        GLint colour, mood, time, aspect;
    } backdrop_u_{};

    // By mesh id; a slot tried and found with nothing to draw stays empty but `tried`.
    struct MeshSlot {
        std::unique_ptr<GpuMesh> gpu;
        bool tried = false;
    };
    std::vector<MeshSlot> meshes_;
    // The components of the kinds a frame draws, in the engine's order, taken again in one pass
    // over them all only when its set of components moves on (Engine::component_set).
    struct Drawables {
        const Engine* engine = nullptr;
        std::uint64_t of = 0;
        std::vector<Model*> models;
        std::vector<ParticleSystem*> particles;
        std::vector<Text3D*> texts;
        std::vector<Camera*> cameras;
        std::vector<std::pair<Component*, OverlayDrawer*>> overlay;
    };
    Drawables drawables_;
    gl::Geometry sprite_geo_;
    gl::Geometry ui_geo_;
    GLuint quad_ibo_ = 0;
    std::size_t quad_ibo_quads_ = 0;
    // The frame's shells, each its far side's triangles, then its near side's.
    GLuint shell_ibo_ = 0;
    std::vector<std::uint32_t> shell_indices_;

    std::vector<SpriteQuad> sprites_;  // a sprite may be drawn as more than one quad
    int sprite_count_ = 0;             // the sprites they show
    std::vector<SpriteVertex> sprite_vertices_;
    std::vector<UiVertex> ui_vertices_;
    std::vector<QueuedQuad> queued_;          // the quads of a flush, for regrouping
    std::vector<std::uint32_t> opaque_fills_;  // those of them that cover what is under them
    std::vector<std::uint32_t> quad_order_;   // the order they are drawn in
    std::vector<QuadRun> quad_runs_;

    GlyphAtlas atlas_;
    OverlayLayer overlay_;
    FrameStats stats_;
};

}  // namespace nl
