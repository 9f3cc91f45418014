// The frame renderer's scene side (its interface pass is renderer_ui.cpp).
//
// Contents
//   Set-up                 programs from the look library, buffers, multisampling, the font
//   Targets and buffers    the capture's picture, the multisampled offscreen target, shared
//                          quad indices, meshes uploaded on first draw by id
//   The frame              straight into the window's letterbox (or a capture's picture); one
//                          pass over the components gathers what to draw; clear, world,
//                          interface, fader, overlay; the busy indicator; captures
//   The 3D view            backdrop, opaque then see-through models back to front (for the
//                          main camera and for model views alike), halos and particles as one
//                          sorted sprite batch, floating texts
#include "platform/sdl/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/device.h"
#include "platform/display.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/sdl/program_cache.h"
#include "platform/sdl/shaders.h"
#include "platform/ui.h"

namespace nl {

namespace {

constexpr int kLogicalW = kScreenPixelsWide;
constexpr int kLogicalH = kScreenPixelsHigh;

// The sprite program's shape codes (shaders.h): 8 and up add light instead of covering.
constexpr float kGlowSprite = 8.0f;
constexpr float kRingSprite = 9.0f;
constexpr float kGlyphSprite = 5.0f;
float sprite_code(SpriteShape shape) {
    switch (shape) {
        case SpriteShape::glow:
            return kGlowSprite;
        case SpriteShape::ring:
            return kRingSprite;
        case SpriteShape::bubble:
            return 2.0f;
        case SpriteShape::heart:
            return 3.0f;
        case SpriteShape::pellet:
            return 4.0f;
    }
    return kGlowSprite;
}

// Models under a ModelView are drawn in its rectangle, not by the main camera.
bool in_model_view(const Object& o) {
    for (const Object* p = o.parent(); p; p = p->parent())
        if (p->get<ModelView>()) return true;
    return false;
}

// Nothing registered: the interface still draws, with these colours.
const LookLibrary& no_looks() {
    static const LookLibrary empty;
    return empty;
}

}  // namespace

Letterbox fit_letterbox(int dw, int dh) {
    Letterbox b;
    const float s =
        std::min(static_cast<float>(dw) / kLogicalW, static_cast<float>(dh) / kLogicalH);
    b.scale = s > 0.0f ? s : 1.0f;
    b.w = std::max(1, static_cast<int>(std::lround(kLogicalW * b.scale)));
    b.h = std::max(1, static_cast<int>(std::lround(kLogicalH * b.scale)));
    b.x = (dw - b.w) / 2;
    b.y = (dh - b.h) / 2;
    return b;
}

FrameRenderer::~FrameRenderer() {
    shutdown();
}

bool FrameRenderer::init(const FontChoice& font, const LookLibrary* looks,
                         const std::string& program_file, std::string& error) {
    looks_ = looks ? looks : &no_looks();
    struct Build {
        GLuint* program;
        const char* vs;
        const char* fs;
        const char* defines;  // put before the fragment source: which build of it
        const char* name;
    };
    const ShaderSource& model = looks_->model_program;
    const Build builds[] = {
        {&model_opaque_.id, model.vertex, model.fragment, "#define OPAQUE_PARTS 1\n", "model"},
        {&model_clear_.id, model.vertex, model.fragment, "", "model"},
        {&backdrop_program_, shaders::kBackgroundVertex, looks_->backdrop_program.fragment, "",
         "backdrop"},
        {&sprite_programs_[kSpriteLight].id, shaders::kSpriteVertex, shaders::kSpriteFragment,
         "#define SPRITE_LIGHT 1\n", "sprite"},
        {&sprite_programs_[kSpriteGlyph].id, shaders::kSpriteVertex, shaders::kSpriteFragment,
         "#define SPRITE_GLYPH 1\n", "sprite"},
        {&sprite_programs_[kSpriteShapes].id, shaders::kSpriteVertex, shaders::kSpriteFragment, "",
         "sprite"},
        {&ui_programs_[kUiGlyphs].id, shaders::kUiVertex, shaders::kUiFragment,
         "#define UI_GLYPH 1\n", "ui"},
        {&ui_programs_[kUiFill].id, shaders::kUiVertex, shaders::kUiFragment,
         "#define UI_FILL 1\n", "ui"},
        {&ui_programs_[kUiEdge].id, shaders::kUiVertex, shaders::kUiFragment,
         "#define UI_EDGE 1\n", "ui"},
        {&ui_programs_[kUiShadowedEdge].id, shaders::kUiVertex, shaders::kUiFragment,
         "#define UI_EDGE 1\n#define UI_SHADOW 1\n", "ui"},
        {&ui_programs_[kUiShapes].id, shaders::kUiVertex, shaders::kUiFragment, "", "ui"},
        {&copy_program_, shaders::kBackgroundVertex, shaders::kCopyFragment, "", "copy"},
    };
    // Made from the last run's binaries where the cache folder keeps them.
    gl::ProgramCache programs(program_file);
    for (const Build& b : builds) {
        if (!b.vs || !b.fs) continue;  // a look library without that program
        std::string e;
        *b.program = programs.build(b.vs, (std::string(b.defines) + b.fs).c_str(), e);
        if (!*b.program) {
            error = std::string("the ") + b.name + " shader does not build: " + e;
            return false;
        }
    }
    if (!programs.problem().empty())
        notes_.push_back("renderer: the kept programs in " + program_file + " were passed over (" +
                         programs.problem() + ")");
    std::string why;
    if (!programs.save(why))
        notes_.push_back("renderer: the programs cannot be kept in " + program_file + ": " + why);
    notes_.push_back("renderer: " + std::to_string(programs.loaded()) + " programs from the " +
                     "last run's binaries, " + std::to_string(programs.compiled()) + " compiled");
    auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    for (ModelProgram* m : {&model_opaque_, &model_clear_}) {
        if (!m->id) continue;
        auto mu = [&](const char* n) { return u(m->id, n); };
        *m = {m->id,       mu("u_model"), mu("u_view_proj"), mu("u_material"),
              mu("u_motion"), mu("u_cam"), mu("u_tint"),     mu("u_glow"),
              mu("u_fog"),  mu("u_ground"), mu("u_time"),    mu("u_ground_light"),
              mu("u_inside_low"), mu("u_inside_high")};
    }
    if (backdrop_program_) {
        auto bu = [&](const char* n) { return u(backdrop_program_, n); };
        backdrop_u_ = {bu("u_colour"), bu("u_mood"), bu("u_time"), bu("u_aspect")};
    }
    for (QuadProgram& p : sprite_programs_)
        p = {p.id, u(p.id, "u_view_proj"), u(p.id, "u_atlas")};
    for (QuadProgram& p : ui_programs_)
        p = {p.id, u(p.id, "u_screen"), u(p.id, "u_atlas")};
    copy_texture_ = u(copy_program_, "u_texture");
    copy_dither_ = u(copy_program_, "u_dither");
    copy_flip_ = u(copy_program_, "u_flip");
    copy_size_ = u(copy_program_, "u_size");

    glGenVertexArrays(1, &empty_vao_);
    glGenBuffers(1, &quad_ibo_);
    glGenBuffers(1, &shell_ibo_);

    sprite_geo_.create();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_ibo_);
    gl::set_layout(sizeof(SpriteVertex), {{0, 3, GL_FLOAT, false, offsetof(SpriteVertex, pos)},
                                          {1, 2, GL_FLOAT, false, offsetof(SpriteVertex, uv)},
                                          {2, 4, GL_FLOAT, false, offsetof(SpriteVertex, color)},
                                          {3, 1, GL_FLOAT, false, offsetof(SpriteVertex, shape)}});
    ui_geo_.create();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_ibo_);
    gl::set_layout(sizeof(UiVertex), {{0, 2, GL_FLOAT, false, offsetof(UiVertex, pos)},
                                      {1, 2, GL_FLOAT, false, offsetof(UiVertex, local)},
                                      {2, 4, GL_FLOAT, false, offsetof(UiVertex, color)},
                                      {3, 4, GL_FLOAT, false, offsetof(UiVertex, p0)},
                                      {4, 4, GL_FLOAT, false, offsetof(UiVertex, p1)},
                                      {5, 4, GL_FLOAT, false, offsetof(UiVertex, p2)},
                                      {6, 2, GL_FLOAT, false, offsetof(UiVertex, p3)}});
    glBindVertexArray(0);
    ensure_quad_indices(4096);

    // Smooth edges for thin strands where the GPU affords it; software rendering pays
    // for every sample, so it draws without.
    const char* gl_renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = gl_renderer ? gl_renderer : "";
    const bool software = name.find("llvmpipe") != std::string::npos ||
                          name.find("softpipe") != std::string::npos ||
                          name.find("SwiftShader") != std::string::npos;
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    samples_ = software ? 0 : std::min(4, static_cast<int>(max_samples));
    flush_midway_ = software;
    if (const char* forced = std::getenv("NERILUNE_MSAA"))
        samples_ = std::clamp(std::atoi(forced), 0, static_cast<int>(max_samples));
    // A multisampled resolve into the window must match its colour format.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint alpha_bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, gl::is_es() ? GL_BACK : GL_BACK_LEFT,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha_bits);
    window_format_ = alpha_bits > 0 ? GL_RGBA8 : GL_RGB8;
    // A software driver's window (X11, Wayland) holds its pixels in this byte order.
    picture_layout_ = software ? GL_BGRA_EXT : GL_RGBA;
    glGetError();  // a context without these queries says so here; it only means the defaults

    if (!atlas_.open(font, error)) return false;
    overlay_.set_font(font.path, font.index);
    ready_ = true;
    return true;
}

void FrameRenderer::shutdown() {
    if (!ready_ && !ui_programs_[kUiGlyphs].id) return;
    overlay_.shutdown();
    atlas_.close();
    for (MeshSlot& m : meshes_)
        if (m.gpu) m.gpu->geometry.destroy();
    meshes_.clear();
    sprite_geo_.destroy();
    ui_geo_.destroy();
    // The shared index buffer was bound into the two VAOs above; it goes last.
    if (quad_ibo_) glDeleteBuffers(1, &quad_ibo_);
    if (shell_ibo_) glDeleteBuffers(1, &shell_ibo_);
    if (empty_vao_) glDeleteVertexArrays(1, &empty_vao_);
    std::vector<GLuint*> programs{&model_opaque_.id, &model_clear_.id, &backdrop_program_,
                                  &copy_program_};
    for (QuadProgram& p : sprite_programs_)
        programs.push_back(&p.id);
    for (QuadProgram& p : ui_programs_)
        programs.push_back(&p.id);
    for (GLuint* p : programs) {
        if (*p) glDeleteProgram(*p);
        *p = 0;
    }
    quad_ibo_ = shell_ibo_ = empty_vao_ = 0;
    destroy_target(offscreen_);
    destroy_target(capture_);
    destroy_target(background_);
    destroy_target(backdrop_picture_);
    ready_ = false;
    frame_drawn_ = false;
}

// ---------------------------------------------------------------------------------------------
// Targets and buffers

void FrameRenderer::ensure_target(Target& t, int w, int h, GLenum layout) {
    if (t.fbo && t.w == w && t.h == h) return;
    destroy_target(t);
    t.w = w;
    t.h = h;
    t.layout = layout;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // OpenGL ES names the byte order in the internal format, desktop OpenGL only in the upload's.
    const GLint internal = layout == GL_BGRA_EXT && gl::is_es() ? GL_BGRA_EXT : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, layout, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (layout != GL_RGBA && (glGetError() != GL_NO_ERROR ||
                              glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)) {
        // A driver that cannot draw in that byte order: the usual one.
        destroy_target(t);
        ensure_target(t, w, h, GL_RGBA);
    }
}

void FrameRenderer::ensure_offscreen(int w, int h, GLenum format) {
    if (offscreen_.fbo && offscreen_.w == w && offscreen_.h == h && offscreen_format_ == format)
        return;
    destroy_target(offscreen_);
    offscreen_.w = w;
    offscreen_.h = h;
    offscreen_format_ = format;
    glGenFramebuffers(1, &offscreen_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen_.fbo);
    glGenRenderbuffers(1, &offscreen_.color_rb);
    glBindRenderbuffer(GL_RENDERBUFFER, offscreen_.color_rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, format, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              offscreen_.color_rb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE && samples_ > 0) {
        // Not every driver takes every sample count: draw without.
        destroy_target(offscreen_);
        samples_ = 0;
        ensure_offscreen(w, h, format);
    }
}

void FrameRenderer::destroy_target(Target& t) {
    if (t.color_rb) glDeleteRenderbuffers(1, &t.color_rb);
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    t = Target{};
}

void FrameRenderer::ensure_quad_indices(std::size_t quads) {
    if (quads <= quad_ibo_quads_) return;
    quads = std::max(quads, quad_ibo_quads_ * 2);
    std::vector<std::uint32_t> idx(quads * 6);
    for (std::size_t q = 0; q < quads; ++q) {
        const auto b = static_cast<std::uint32_t>(q * 4);
        const std::uint32_t pattern[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::memcpy(&idx[q * 6], pattern, sizeof pattern);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    quad_ibo_quads_ = quads;
}

void FrameRenderer::draw_quad_runs(gl::Geometry& geo, const void* vertices,
                                   std::size_t vertex_size, const std::vector<QueuedQuad>& quads,
                                   const std::function<void(int p)>& use) {
    if (quads.empty()) return;
    group_by_program(quads, quad_order_, quad_runs_);
    const std::size_t quad_bytes = vertex_size * 4;
    ensure_quad_indices(quads.size());
    glBindVertexArray(geo.vao);
    glBindBuffer(GL_ARRAY_BUFFER, geo.vbo);
    auto* to = static_cast<unsigned char*>(geo.map_vertices(quads.size() * quad_bytes));
    if (!to) {
        // Out of memory in the driver: these quads are not drawn this time.
        glBindVertexArray(0);
        return;
    }
    const auto* from = static_cast<const unsigned char*>(vertices);
    for (std::size_t i = 0; i < quad_order_.size(); ++i)
        std::memcpy(to + i * quad_bytes, from + quad_order_[i] * quad_bytes, quad_bytes);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    for (const QuadRun& run : quad_runs_) {
        use(run.program);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_INT,
                       gl::offset_ptr(static_cast<std::size_t>(run.first) * 6 *
                                      sizeof(std::uint32_t)));
        ++stats_.draw_calls;
    }
    glBindVertexArray(0);
}

FrameRenderer::GpuMesh* FrameRenderer::mesh_for(MeshId id) {
    if (meshes_.size() <= id.value) meshes_.resize(static_cast<std::size_t>(id.value) + 1);
    MeshSlot& slot = meshes_[id.value];
    if (slot.tried) return slot.gpu.get();
    slot.tried = true;
    const LookLibrary::MeshEntry* entry = looks_->mesh(id);
    const Mesh* mesh = entry ? entry->build() : nullptr;
    if (!mesh || mesh->indices.empty()) {
        if (log_) {
            log_->write("renderer: " +
                        std::string(entry ? "the model registered as mesh "
                                          : "nothing is registered as mesh ") +
                        std::to_string(id.value) + (entry ? " is empty" : "") +
                        "; objects showing it are not drawn");
        }
        return nullptr;
    }
    auto gpu = std::make_unique<GpuMesh>();
    gpu->mesh = mesh;
    gpu->material = &entry->material;
    gpu->geometry.create();
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    gl::set_layout(sizeof(MeshVertex), {{0, 3, GL_FLOAT, false, offsetof(MeshVertex, position)},
                                        {1, 3, GL_FLOAT, false, offsetof(MeshVertex, normal)},
                                        {2, 4, GL_FLOAT, false, offsetof(MeshVertex, color)},
                                        {3, 3, GL_FLOAT, false, offsetof(MeshVertex, along)}});
    glBindVertexArray(0);
    gpu->opaque = static_cast<GLsizei>(mesh->opaque_indices);
    gpu->under = static_cast<GLsizei>(mesh->under_indices);
    gpu->total = static_cast<GLsizei>(mesh->indices.size());
    gpu->late = static_cast<GLsizei>(mesh->late_indices);
    gpu->shell = static_cast<GLsizei>(std::min<std::uint64_t>(
        mesh->shell_indices,
        mesh->indices.size() - mesh->opaque_indices - mesh->under_indices - mesh->late_indices));
    const std::size_t from = static_cast<std::size_t>(gpu->above_ground());
    gpu->shell_planes.reserve(static_cast<std::size_t>(gpu->shell) / 3);
    for (std::size_t i = from; i + 3 <= from + static_cast<std::size_t>(gpu->shell); i += 3) {
        const Vec3& a = mesh->vertices[mesh->indices[i]].position;
        const Vec3& b = mesh->vertices[mesh->indices[i + 1]].position;
        const Vec3& c = mesh->vertices[mesh->indices[i + 2]].position;
        const Vec3 n = glm::cross(b - a, c - a);
        gpu->shell_planes.emplace_back(n, -glm::dot(n, a));
    }
    slot.gpu = std::move(gpu);
    return slot.gpu.get();
}

// ---------------------------------------------------------------------------------------------
// The frame

void FrameRenderer::gather(Engine& engine, Scene& scene) {
    Drawables& d = drawables_;
    if (d.engine != &engine || d.of != engine.component_set()) {
        d = Drawables{&engine, engine.component_set(), {}, {}, {}, {}, {}};
        for (Component* c : engine.all_components<Component>()) {
            if (auto* m = dynamic_cast<Model*>(c))
                d.models.push_back(m);
            else if (auto* p = dynamic_cast<ParticleSystem*>(c))
                d.particles.push_back(p);
            else if (auto* t = dynamic_cast<Text3D*>(c))
                d.texts.push_back(t);
            else if (auto* cam = dynamic_cast<Camera*>(c))
                d.cameras.push_back(cam);
            if (auto* o = dynamic_cast<OverlayDrawer*>(c)) d.overlay.push_back({c, o});
        }
    }
    for (Model* m : d.models)
        if (m->active() && m->visible && !in_model_view(m->object())) scene.models.push_back(m);
    for (ParticleSystem* p : d.particles)
        if (p->active() && !p->particles().empty()) scene.particles.push_back(p);
    for (Text3D* t : d.texts)
        if (t->active() && !t->text.empty() && t->color.a > 0.0f) scene.texts.push_back(t);
    for (Camera* c : d.cameras)
        if (c->active() && c->main) {
            scene.camera = c;
            break;
        }
    for (const auto& [c, o] : d.overlay)
        if (c->active()) scene.overlay.push_back(o);
}

void FrameRenderer::draw_frame(Engine& engine, UiSystem& ui, int drawable_w, int drawable_h,
                               const OverlayInput& overlay_input) {
    if (!ready_) return;
    const Letterbox box = fit_letterbox(drawable_w, drawable_h);
    if (box.x > 0 || box.y > 0 || box.w < drawable_w || box.h < drawable_h) {
        // The bars beside the screen; the screen itself is cleared as the frame starts.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        const Vec4& beside = looks_->skin.letterbox;
        glClearColor(beside.r, beside.g, beside.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    window_ = Canvas{0, box, window_format_};
    render_into(window_, engine, ui, &overlay_input);
    back_buffer_fresh_ = true;
    frame_drawn_ = true;
}

void FrameRenderer::render_into(const Canvas& canvas, Engine& engine, UiSystem& ui,
                                const OverlayInput* overlay_input) {
    canvas_ = canvas;
    const Letterbox& box = canvas.box;
    scale_ = box.scale;
    // Multisampled edges: drawn offscreen at the canvas's own position (a multisampled resolve
    // copies to the same rectangle), then resolved into it.
    const bool offscreen = samples_ > 0;
    if (offscreen) ensure_offscreen(box.x + box.w, box.y + box.h, canvas.format);
    draw_fbo_ = offscreen ? offscreen_.fbo : canvas.fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
    glViewport(box.x, box.y, box.w, box.h);
    drawing_ = true;
    render_scene(engine, ui, overlay_input ? *overlay_input : OverlayInput{}, !overlay_input);
    drawing_ = false;
    if (offscreen) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreen_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, canvas.fbo);
        glBlitFramebuffer(box.x, box.y, box.x + box.w, box.y + box.h, box.x, box.y,
                          box.x + box.w, box.y + box.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (glGetError() != GL_NO_ERROR && samples_ > 0) {
            // The driver cannot resolve into this canvas: smooth edges go, the frame stays.
            if (log_) log_->write("renderer: multisampling turned off (the resolve failed)");
            samples_ = 0;
            destroy_target(offscreen_);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, canvas.fbo);
}

void FrameRenderer::render_scene(Engine& engine, UiSystem& ui, const OverlayInput& overlay_input,
                                 bool redrawing) {
    log_ = engine.device().log;
    if (log_) {
        for (const std::string& note : notes_)
            log_->write(note);
        notes_.clear();
    }
    Scene scene;
    gather(engine, scene);
    stats_ = FrameStats{};
    const Letterbox& box = canvas_.box;

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color clear = scene.camera ? scene.camera->clear : Color{0.02f, 0.03f, 0.08f, 1.0f};
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.w, box.h);
    // A backdrop covers the whole view: clearing first would only be written over.
    const bool backdrop = scene.camera && backdrop_program_ &&
                          std::any_of(scene.models.begin(), scene.models.end(), [&](const Model* m) {
                              return looks_->backdrop(m->mesh) != nullptr;
                          });
    if (!backdrop) glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    if (scene.camera) draw_world(engine, scene);
    draw_ui(ui, engine.time());

    const float cover = engine.fade().cover;
    if (cover > 0.0f) {
        const Vec4 c(looks_->skin.fade, std::min(1.0f, cover));
        ui_box(kLogicalW * 0.5f, kLogicalH * 0.5f, kLogicalW * 0.5f + 4, kLogicalH * 0.5f + 4, 0.0f,
               0.0f, c);
        flush_ui();
    }

    // The immediate-mode overlay: components that draw into it, and the debug panel. A
    // capture drawn again shows the overlay as the frame built it, without building it again.
    const std::vector<OverlayDrawer*>& drawers = scene.overlay;
    if (redrawing) {
        if (overlay_shown_) overlay_.redraw(scale_, box.x, box.y, box.w, box.h);
        return;
    }
    overlay_shown_ = !drawers.empty() || show_debug;
    if (overlay_shown_) {
        const FrameStats before = stats_;
        overlay_.frame(overlay_input, scale_, box.x, box.y, box.w, box.h, [&] {
            if (!drawers.empty()) {
                GameOverlay game;
                for (OverlayDrawer* d : drawers)
                    d->draw_overlay(game);
            }
            if (show_debug) {
                draw_debug_panel({before.draw_calls, before.meshes, before.sprites, before.ui_quads,
                                  engine.delta_time(), atlas_.glyph_count(),
                                  engine.all_objects().size(), engine.active_scene()});
            }
        });
        stats_.draw_calls += overlay_.draw_calls();
    }
}

void FrameRenderer::show(bool busy, float seconds) {
    if (!frame_drawn_) return;
    back_buffer_fresh_ = false;  // swapped next
    if (!busy) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Letterbox& box = window_.box;
    glViewport(box.x, box.y, box.w, box.h);
    draw_busy(seconds);
}

bool FrameRenderer::capture(Engine& engine, UiSystem& ui, std::vector<std::uint8_t>& rgba) {
    if (!ready_) return false;
    if (drawing_) {
        // Half a frame is no picture, and drawing another now would spoil this one.
        if (log_) log_->write("renderer: no capture while a frame is being drawn");
        return false;
    }
    ensure_target(capture_, kLogicalW, kLogicalH);
    if (back_buffer_fresh_) {
        const Letterbox& box = window_.box;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, capture_.fbo);
        glBlitFramebuffer(box.x, box.y, box.x + box.w, box.y + box.h, 0, 0, kLogicalW, kLogicalH,
                          GL_COLOR_BUFFER_BIT, box.scale == 1.0f ? GL_NEAREST : GL_LINEAR);
    } else {
        // The window shows an older frame by now: draw this one again at the logical size.
        const FrameStats shown = stats_;
        const Canvas window = window_;
        render_into(Canvas{capture_.fbo, Letterbox{}, GL_RGBA8}, engine, ui, nullptr);
        window_ = window;
        scale_ = window.box.scale;
        stats_ = shown;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, capture_.fbo);
    const std::size_t row = static_cast<std::size_t>(kLogicalW) * 4;
    std::vector<std::uint8_t> raw(row * kLogicalH);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kLogicalW, kLogicalH, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    // GL's rows run bottom to top.
    for (int y = 0; y < kLogicalH; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row],
                    &raw[static_cast<std::size_t>(kLogicalH - 1 - y) * row], row);
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return gl::check("capture");
}

// ---------------------------------------------------------------------------------------------
// The 3D view

void FrameRenderer::draw_backdrop(const Backdrop& g, const Vec3& tint, float time) {
    // Soft light all over, moving slowly: drawn at half size, then scaled up with dithering into
    // a picture of the view's size, which every frame copies in as it is. Made again at the
    // refresh rate a band at a time, and whole when it or the view changes.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int w = std::max(1, viewport[2]), h = std::max(1, viewport[3]);
    const bool resized = !background_.fbo || background_.w != std::max(1, w / 2) ||
                         background_.h != std::max(1, h / 2);
    ensure_target(background_, std::max(1, w / 2), std::max(1, h / 2));
    glDisable(GL_BLEND);
    // The first frame goes without the full-size picture, which takes a while to set up on a
    // software driver: the half-size drawing is scaled straight into the view, as it would
    // have been into the picture. The next frame makes the picture from it.
    const bool picture = frame_drawn_;
    const BackdropDrawn now{&g, tint, time};
    const bool due = time >= backdrop_drawn_.time + kBackdropRefreshSeconds;
    const bool whole = resized || !backdrop_drawn_.same_look(now) || time < backdrop_drawn_.time ||
                       (due && !picture);
    // Band `band` of `bands` of the picture, scaled up from the half-size drawing. Upside down:
    // the picture's rows run as the window holds them, from the top.
    auto scale_up = [&](int band, int bands) {
        ensure_target(backdrop_picture_, w, h, picture_layout_);
        glBindFramebuffer(GL_FRAMEBUFFER, backdrop_picture_.fbo);
        glViewport(0, 0, w, h);
        const int top = h - h * (band + 1) / bands, bottom = h - h * band / bands;
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, top, w, bottom - top);
        copy_pass(background_.color, true, true, w, h);
        glDisable(GL_SCISSOR_TEST);
        ++stats_.draw_calls;
    };
    // The same band of the half-size drawing, made at `when` (with a row more on each side,
    // which the scaling up reads), then of the picture.
    auto make_band = [&](float when, int band, int bands) {
        const int rows = background_.h;
        const int low = std::max(0, rows * band / bands - 1);
        const int high = std::min(rows, rows * (band + 1) / bands + 1);
        glBindFramebuffer(GL_FRAMEBUFFER, background_.fbo);
        glViewport(0, 0, background_.w, rows);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, low, background_.w, high - low);
        backdrop_pass(g, tint, static_cast<float>(kLogicalH) / kLogicalW, when);
        glDisable(GL_SCISSOR_TEST);
        ++stats_.draw_calls;
        if (picture) scale_up(band, bands);
    };
    if (whole) {
        backdrop_drawn_ = now;
        backdrop_bands_made_ = kBackdropBands;
        make_band(time, 0, 1);
    } else if (picture && (backdrop_picture_.w != w || backdrop_picture_.h != h)) {
        scale_up(0, 1);  // the second frame's, from the drawing the first one made
    }
    if (picture && samples_ == 0 && draw_fbo_ == 0 && backdrop_picture_.layout == GL_BGRA_EXT) {
        // Laid out as the window is: turned the right way up by a blit of the same size, which
        // a software driver does as a copy of memory instead of a draw over the whole view.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, backdrop_picture_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, h, w, 0, viewport[0], viewport[1], viewport[0] + w, viewport[1] + h,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        // Copied in by the copy program (the picture texel for texel), not blitted: elsewhere
        // a software driver's first blit builds and compiles its own programs, the longest
        // wait before the first frame, and only a draw copies into a multisampled target.
        glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
        glViewport(viewport[0], viewport[1], w, h);
        if (picture)
            copy_pass(backdrop_picture_.color, false, true, w, h);
        else
            copy_pass(background_.color, true, false, w, h);
    }
    ++stats_.draw_calls;
    // The refresh's next band, for the frames after this one: a software driver draws it while
    // this frame's models are set up, and the next frame's copy finds the picture ready.
    if (picture && !whole) {
        if (backdrop_bands_made_ == kBackdropBands && due) {
            backdrop_next_ = now;
            backdrop_bands_made_ = 0;
        }
        if (backdrop_bands_made_ < kBackdropBands) {
            make_band(backdrop_next_.time, backdrop_bands_made_++, kBackdropBands);
            if (backdrop_bands_made_ == kBackdropBands) backdrop_drawn_ = backdrop_next_;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// The copy program over the whole viewport, `width` by `height` pixels: `texture` scaled to it,
// dithered when it is made larger (a copy of the same size is exact), upside down if `flip`.
void FrameRenderer::copy_pass(GLuint texture, bool dither, bool flip, int width, int height) {
    glUseProgram(copy_program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(copy_texture_, 0);
    glUniform1f(copy_dither_, dither ? 1.0f : 0.0f);
    glUniform1f(copy_flip_, flip ? 1.0f : 0.0f);
    glUniform2f(copy_size_, static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void FrameRenderer::collect(const std::vector<Model*>& models, const View& v,
                            std::vector<DrawItem>& items, const Model*& background,
                            const Backdrop*& backdrop) {
    for (Model* m : models) {
        if (const Backdrop* b = looks_->backdrop(m->mesh)) {
            if (!background) {
                background = m;
                backdrop = b;
            }
            continue;
        }
        if (!model_opaque_.id) continue;
        GpuMesh* gpu = mesh_for(m->mesh);
        if (!gpu) continue;
        Transform& t = m->object().transform();
        const float depth = (v.view * Vec4(t.position(), 1.0f)).z;
        const Vec3 s = t.lossy_scale();
        const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        // Behind the camera and out of reach: nothing to draw.
        if (depth + gpu->mesh->radius * scale < v.near_plane) continue;
        items.push_back(DrawItem{m, gpu, t.local_to_world(), depth, scale});
    }
}

// The backdrop program over the whole viewport; `aspect` is its height over its width.
void FrameRenderer::backdrop_pass(const Backdrop& g, const Vec3& tint, float aspect, float time) {
    glUseProgram(backdrop_program_);
    std::array<Vec3, 6> colours;
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = g.colours[i] * tint;
    glUniform3fv(backdrop_u_.colour, 6, &colours[0][0]);
    glUniform4fv(backdrop_u_.mood, 1, &g.mood[0]);
    glUniform1f(backdrop_u_.time, time);
    glUniform1f(backdrop_u_.aspect, aspect);
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void FrameRenderer::draw_world(Engine& engine, const Scene& scene) {
    const Camera& camera = *scene.camera;
    const Transform& ct = camera.object().transform();
    View v;
    v.view = camera.view();
    v.view_proj = camera.projection() * v.view;
    v.eye = ct.position();
    v.right = ct.right();
    v.up = ct.up();
    v.near_plane = camera.near_plane;
    v.time = static_cast<float>(engine.time());
    v.fog = Vec3(camera.clear.r, camera.clear.g, camera.clear.b);
    v.ground = looks_->bare_ground;

    std::vector<DrawItem> items;
    const Model* background = nullptr;
    const Backdrop* backdrop = nullptr;
    collect(scene.models, v, items, background, backdrop);

    Vec3 tint(1.0f);
    if (background) tint = Vec3(background->tint.r, background->tint.g, background->tint.b);
    if (backdrop && backdrop_program_) draw_backdrop(*backdrop, tint, v.time);
    if (backdrop) v.light_by(*backdrop, tint);

    draw_models(items, v);

    // Sprites: the models' halos of light, then the particles, in one sorted batch.
    sprites_.clear();
    add_halos(items, v);
    for (ParticleSystem* p : scene.particles) {
        const float shape = sprite_code(p->shape);
        const Vec4 c0 = to_vec4(p->color), c1 = to_vec4(p->end_color);
        for (const Particle& q : p->particles()) {
            const float t = std::clamp(q.age / std::max(q.life, 1e-4f), 0.0f, 1.0f);
            add_sprite(q.position, q.size, c0 + (c1 - c0) * t, shape, v.view, v.right, v.up);
        }
    }
    std::sort(sprites_.begin(), sprites_.end(),
              [](const SpriteQuad& a, const SpriteQuad& b) { return a.depth > b.depth; });
    flush_sprites(v.view_proj);

    draw_texts(scene, v.view_proj);
}

void FrameRenderer::View::light_by(const Backdrop& b, const Vec3& tint) {
    fog = b.fog * tint;
    ground = b.ground * tint;
    ground_light = b.ground_light * tint;
}

void FrameRenderer::draw_models(const std::vector<DrawItem>& items, const View& v) {
    // The program's build for the parts drawn next, with the view's uniforms (models are
    // collected only when there is a model program).
    const ModelProgram* mp = nullptr;
    auto use = [&](const ModelProgram& p) {
        if (!p.id || items.empty()) return;
        mp = &p;
        glUseProgram(p.id);
        glUniformMatrix4fv(p.view_proj, 1, GL_FALSE, &v.view_proj[0][0]);
        glUniform3fv(p.cam, 1, &v.eye[0]);
        glUniform3fv(p.fog, 1, &v.fog[0]);
        glUniform3fv(p.ground, 1, &v.ground[0]);
        glUniform3fv(p.ground_light, 1, &v.ground_light[0]);
        glUniform1f(p.time, v.time);
    };
    // Models are built with their outer sides clockwise as seen in the game's left-handed space.
    glFrontFace(GL_CW);
    auto set_object = [&](const DrawItem& it) {
        glUniformMatrix4fv(mp->model, 1, GL_FALSE, &it.world[0][0]);
        const Color& t = it.model->tint;
        glUniform4f(mp->tint, t.r, t.g, t.b, t.a * v.alpha);
        glUniform1f(mp->glow, it.model->glow);
        const Material& material = *it.gpu->material;
        glUniform4fv(mp->material, static_cast<GLsizei>(material.params.size()),
                     &material.params[0][0]);
        glUniform4fv(mp->motion, 1, &it.model->motion[0]);
        if (const auto& box = it.model->inside) {
            glUniform4f(mp->inside_low, box->low.x, box->low.y, box->low.z, 1.0f);
            glUniform4f(mp->inside_high, box->high.x, box->high.y, box->high.z, 1.0f);
        } else {
            glUniform4f(mp->inside_high, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        glBindVertexArray(it.gpu->geometry.vao);
    };
    auto draw_range = [&](const DrawItem&, GLsizei first, GLsizei count) {
        if (count <= 0) return;
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       gl::offset_ptr(static_cast<std::size_t>(first) * sizeof(std::uint32_t)));
        ++stats_.draw_calls;
    };
    // A shell: its far side (inside) first, then its near side (culling on).
    auto far_then_near = [&](const DrawItem& it, GLsizei first, GLsizei count) {
        glCullFace(GL_FRONT);
        draw_range(it, first, count);
        glCullFace(GL_BACK);
        draw_range(it, first, count);
    };
    // There is no depth buffer: opaque parts are ground (the floor) that lies under everything
    // else, so drawing them before the see-through parts is enough. What lies below the ground
    // is drawn before it, for the ground to hide where it covers it.
    bool under_begun = false;
    for (const DrawItem& it : items) {
        if (it.gpu->under <= 0) continue;
        if (!under_begun) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_CULL_FACE);
            use(model_clear_);
            under_begun = true;
        }
        set_object(it);
        far_then_near(it, it.gpu->opaque, it.gpu->under);
    }
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    use(model_opaque_);
    for (const DrawItem& it : items) {
        if (it.gpu->opaque <= 0) continue;
        set_object(it);
        draw_range(it, 0, it.gpu->opaque);
        ++stats_.meshes;
    }

    // See-through parts back to front; each object's far side before its near side. An
    // enclosure (the tank's glass) has its near part drawn after everything else.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    std::vector<const DrawItem*> order;
    for (const DrawItem& it : items)
        if (it.gpu->total > it.gpu->above_ground()) order.push_back(&it);
    std::sort(order.begin(), order.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->depth > b->depth; });
    // A software rasterizer starts on what it has been handed only at a flush, and the frame's
    // swap is the first: this thread would set up every triangle before any is drawn. Handed
    // the first half of a busy scene's see-through triangles, its threads draw those while this
    // one sets up the rest.
    std::size_t clear_indices = 0;
    for (const DrawItem* it : order)
        clear_indices += static_cast<std::size_t>(it->gpu->total - it->gpu->above_ground());
    bool handed = !flush_midway_ || clear_indices < kMidwayFlushIndices;
    std::size_t submitted = 0;
    // Each shell in one pass: its triangles facing away from the eye first, then those facing
    // it (told apart by their winding, as culling does), from the model's shape at rest; one
    // that its pulse tips the other way lies edge on.
    shell_indices_.clear();
    for (const DrawItem* it : order) {
        const GpuMesh& g = *it->gpu;
        const Vec4 eye = glm::inverse(it->world) * Vec4(v.eye, 1.0f);
        // A mirroring transform turns the winding over on the screen.
        const float near_sign = glm::determinant(Mat3(it->world)) < 0.0f ? -1.0f : 1.0f;
        const std::uint32_t* shell = g.mesh->indices.data() + g.above_ground();
        for (int side = 0; side < 2; ++side)
            for (std::size_t t = 0; t < g.shell_planes.size(); ++t) {
                const bool near = glm::dot(g.shell_planes[t], eye) * near_sign > 0.0f;
                if (near != (side == 1)) continue;
                shell_indices_.insert(shell_indices_.end(), shell + 3 * t, shell + 3 * t + 3);
            }
    }
    glBindVertexArray(0);  // the buffer is bound into each mesh's VAO only for its shell
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shell_ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(shell_indices_.size() * sizeof(std::uint32_t)),
                 shell_indices_.data(), GL_STREAM_DRAW);
    std::size_t shell_at = 0;
    use(model_clear_);
    for (const DrawItem* it : order) {
        if (!handed && submitted * 2 >= clear_indices) {
            glFlush();
            handed = true;
        }
        const GLsizei first = it->gpu->above_ground();
        const GLsizei count = it->gpu->total - first - it->gpu->late;
        submitted += static_cast<std::size_t>(it->gpu->total - first);
        set_object(*it);
        glDisable(GL_CULL_FACE);
        const GLsizei shell = static_cast<GLsizei>(it->gpu->shell_planes.size() * 3);
        if (shell > 0) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shell_ibo_);
            draw_range(*it, static_cast<GLsizei>(shell_at), shell);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, it->gpu->geometry.ibo);
            shell_at += static_cast<std::size_t>(shell);
        }
        // Threads and markings: once, both sides.
        draw_range(*it, first + it->gpu->shell, count - it->gpu->shell);
        ++stats_.meshes;
    }
    glEnable(GL_CULL_FACE);
    for (const DrawItem* it : order) {
        if (it->gpu->late <= 0) continue;
        set_object(*it);
        glCullFace(GL_BACK);
        draw_range(*it, it->gpu->total - it->gpu->late, it->gpu->late);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void FrameRenderer::add_halos(const std::vector<DrawItem>& items, const View& v) {
    for (const DrawItem& it : items) {
        const Model::Halo& halo = it.model->halo;
        if (halo.size <= 0.0f) continue;
        const Vec4 c(Vec3(halo.color), halo.color.a * v.alpha);
        add_sprite(halo.centre, halo.size, c, kGlowSprite, v.view, v.right, v.up);
    }
}

void FrameRenderer::add_sprite(const Vec3& centre, float size, const Vec4& color, float shape,
                               const Mat4& view, const Vec3& right, const Vec3& up) {
    if (size <= 0.0f || color.a <= 0.0f) return;
    const float depth = (view * Vec4(centre, 1.0f)).z;
    const Vec3 r = right * (size * 0.5f);
    const Vec3 u = up * (size * 0.5f);
    // A point of the sprite's square, from (-1, -1) to (1, 1).
    auto at = [&](float x, float y) {
        return SpriteVertex{centre + r * x + u * y, {x * 0.5f + 0.5f, y * 0.5f + 0.5f}, color,
                            shape};
    };
    auto piece = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
        sprites_.push_back(SpriteQuad{depth, {at(a.x, a.y), at(b.x, b.y), at(c.x, c.y),
                                              at(d.x, d.y)}});
    };
    ++sprite_count_;
    if (shape != kGlowSprite && shape != kRingSprite) {
        piece({-1, -1}, {1, -1}, {1, 1}, {-1, 1});
        return;
    }
    // Glows and ripples are round and dark beyond their circle: the octagon around it, as a
    // band across and two caps, leaves out the square's corners (a sixth of its pixels).
    constexpr float t = 0.41421356f;  // tan(22.5 degrees)
    piece({-1, -t}, {1, -t}, {1, t}, {-1, t});
    piece({-t, -1}, {t, -1}, {1, -t}, {-1, -t});
    piece({-1, t}, {1, t}, {t, 1}, {-t, 1});
}

void FrameRenderer::flush_sprites(const Mat4& view_proj) {
    if (sprites_.empty()) return;
    sprite_vertices_.clear();
    sprite_vertices_.reserve(sprites_.size() * 4);
    queued_.clear();
    for (const SpriteQuad& q : sprites_) {
        sprite_vertices_.insert(sprite_vertices_.end(), q.v, q.v + 4);
        const int code = static_cast<int>(q.v[0].shape + 0.5f);
        const bool adds = code >= static_cast<int>(kGlowSprite);
        const int shape = adds ? code - static_cast<int>(kGlowSprite) : code;
        QueuedQuad& e = queued_.emplace_back();
        e.program = shape <= 1 ? kSpriteLight : shape <= 4 ? kSpriteShapes : kSpriteGlyph;
        e.adds_light = adds;
        // Where it lands on the screen (the whole of it if a corner is behind the eye).
        e.x0 = e.y0 = 1e30f;
        e.x1 = e.y1 = -1e30f;
        for (const SpriteVertex& sv : q.v) {
            const Vec4 c = view_proj * Vec4(sv.pos, 1.0f);
            if (c.w <= 1e-5f) {
                e.x0 = e.y0 = -1e30f;
                e.x1 = e.y1 = 1e30f;
                break;
            }
            e.x0 = std::min(e.x0, c.x / c.w);
            e.x1 = std::max(e.x1, c.x / c.w);
            e.y0 = std::min(e.y0, c.y / c.w);
            e.y1 = std::max(e.y1, c.y / c.w);
        }
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    draw_quad_runs(sprite_geo_, sprite_vertices_.data(), sizeof(SpriteVertex), queued_,
                   [&](int p) {
                       const QuadProgram& program = sprite_programs_[static_cast<std::size_t>(p)];
                       glUseProgram(program.id);
                       glUniformMatrix4fv(program.transform, 1, GL_FALSE, &view_proj[0][0]);
                       glUniform1i(program.atlas, 0);
                   });
    stats_.sprites += sprite_count_;
    sprite_count_ = 0;
    sprites_.clear();
}

void FrameRenderer::draw_texts(const Scene& scene, const Mat4& view_proj) {
    const std::vector<Text3D*>& texts = scene.texts;
    if (texts.empty()) return;
    const Camera& camera = *scene.camera;
    const Mat4 view = camera.view();
    const Transform& ct = camera.object().transform();
    const Vec3 right = ct.right(), up = ct.up();
    const float focal = kLogicalH * 0.5f / std::tan(camera.fov_y_degrees * kDegToRad * 0.5f);
    sprites_.clear();
    for (Text3D* t : texts) {
        Transform& tr = t->object().transform();
        const Vec3 pos = tr.position();
        const float depth = (view * Vec4(pos, 1.0f)).z;
        if (depth <= camera.near_plane) continue;
        const float world_h = t->size * std::abs(tr.lossy_scale().y);
        // Rasterise near the size it shows at, in steps, so the atlas holds few sizes.
        const float shown = world_h * focal / depth * scale_;
        const int px = std::clamp(static_cast<int>(std::ceil(shown / 8.0f)) * 8, 16, 160);
        TextBlock block = atlas_.layout(t->text, px, true, 0.0f);
        if (atlas_.full()) {
            flush_sprites(view_proj);
            atlas_.reset();
            block = atlas_.layout(t->text, px, true, 0.0f);
        }
        const float k = world_h / static_cast<float>(px);
        const float inv = 1.0f / static_cast<float>(atlas_.size());
        // Warm light: a soft glow behind the text, and the text a little golden.
        const Vec4 colour = to_vec4(t->color) * Vec4(1.0f, 0.96f, 0.84f, 1.0f);
        const float fade = std::clamp(t->color.a, 0.0f, 1.0f);
        add_sprite(pos, std::max(block.width * k * 1.5f, world_h * 2.0f),
                   Vec4(1.0f, 0.82f, 0.5f, 0.3f * fade), kGlowSprite, view, right, up);
        const Vec4& ts = looks_->skin.text_shadow;
        const Vec4 shadow(ts.r, ts.g, ts.b, ts.a * t->color.a);
        const Vec3 shadow_offset = (right - up) * (world_h * 0.05f);
        for (int pass = 0; pass < 2; ++pass) {
            for (const PlacedGlyph& g : block.glyphs) {
                const float x0 = (g.x - block.width * 0.5f) * k;
                const float y0 = (block.height * 0.5f - g.y) * k;
                const float w = static_cast<float>(g.glyph->w) * k;
                const float h = static_cast<float>(g.glyph->h) * k;
                const Vec3 o = pos + (pass == 0 ? shadow_offset : Vec3(0.0f));
                const float u0 = static_cast<float>(g.glyph->x) * inv;
                const float v0 = static_cast<float>(g.glyph->y) * inv;
                const float u1 = static_cast<float>(g.glyph->x + g.glyph->w) * inv;
                const float v1 = static_cast<float>(g.glyph->y + g.glyph->h) * inv;
                const Vec4& c = pass == 0 ? shadow : colour;
                SpriteQuad q;
                q.depth = depth;
                q.v[0] = {o + right * x0 + up * (y0 - h), {u0, v1}, c, kGlyphSprite};
                q.v[1] = {o + right * (x0 + w) + up * (y0 - h), {u1, v1}, c, kGlyphSprite};
                q.v[2] = {o + right * (x0 + w) + up * y0, {u1, v0}, c, kGlyphSprite};
                q.v[3] = {o + right * x0 + up * y0, {u0, v0}, c, kGlyphSprite};
                sprites_.push_back(q);
                ++sprite_count_;
            }
        }
    }
    // Floating texts read over everything in the tank: drawn last.
    flush_sprites(view_proj);
}

}  // namespace nl
