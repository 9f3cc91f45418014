#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "art/meshes.h"
#include "art/shapes.h"
#include "platform/display.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/sdl/shaders.h"
#include "platform/ui.h"

namespace nl {

namespace {

constexpr int kLogicalW = 720;
constexpr int kLogicalH = 1280;
constexpr float kPi = 3.14159265f;

Vec4 vec(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Ink on pastel plates; light ink on dark glass.
constexpr Vec4 kInkDark{0.11f, 0.14f, 0.31f, 1.0f};
constexpr Vec4 kInkLight{0.93f, 0.96f, 1.0f, 1.0f};

// Particle looks: which soft shape, and whether it adds light or covers.
float sprite_shape(const std::string& look) {
    if (look == "soft" || look == "glow" || look == "spark" || look == "light") return 8.0f;
    if (look == "ripple") return 9.0f;
    if (look == "bubble") return 2.0f;
    if (look == "heart") return 3.0f;
    if (look == "feed") return 4.0f;
    return 0.0f;
}

Animator* animator_of(Object& o) {
    for (Object* p = &o; p; p = p->parent())
        if (auto* a = p->get<Animator>()) return a;
    return nullptr;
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

bool FrameRenderer::init(const FontChoice& font, std::string& error) {
    struct Build {
        GLuint* program;
        const char* vs;
        const char* fs;
        const char* name;
    };
    const Build builds[] = {
        {&mesh_program_, shaders::kMeshVertex, shaders::kMeshFragment, "mesh"},
        {&background_program_, shaders::kBackgroundVertex, shaders::kBackgroundFragment,
         "background"},
        {&sprite_program_, shaders::kSpriteVertex, shaders::kSpriteFragment, "sprite"},
        {&ui_program_, shaders::kUiVertex, shaders::kUiFragment, "ui"},
        {&copy_program_, shaders::kBackgroundVertex, shaders::kCopyFragment, "copy"},
    };
    for (const Build& b : builds) {
        std::string e;
        *b.program = gl::build_program(b.vs, b.fs, e);
        if (!*b.program) {
            error = std::string("the ") + b.name + " shader does not build: " + e;
            return false;
        }
    }
    auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    mesh_u_ = {
        u(mesh_program_, "u_model"),  u(mesh_program_, "u_view_proj"), u(mesh_program_, "u_anim"),
        u(mesh_program_, "u_motion"), u(mesh_program_, "u_shape"),     u(mesh_program_, "u_light"),
        u(mesh_program_, "u_cam"),    u(mesh_program_, "u_tint"),      u(mesh_program_, "u_rim"),
        u(mesh_program_, "u_glow"),   u(mesh_program_, "u_fog"),       u(mesh_program_, "u_sand"),
        u(mesh_program_, "u_time"),   u(mesh_program_, "u_caustic")};
    auto bu = [&](const char* n) { return u(background_program_, n); };
    bg_u_ = {bu("u_top"),   bu("u_middle"), bu("u_bottom"), bu("u_haze"),  bu("u_shaft"),
             bu("u_speck"), bu("u_mood"),   bu("u_time"),   bu("u_aspect")};
    sprite_view_proj_ = u(sprite_program_, "u_view_proj");
    sprite_atlas_ = u(sprite_program_, "u_atlas");
    ui_screen_ = u(ui_program_, "u_screen");
    ui_atlas_ = u(ui_program_, "u_atlas");
    copy_texture_ = u(copy_program_, "u_texture");

    glGenVertexArrays(1, &empty_vao_);
    glGenBuffers(1, &quad_ibo_);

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
                                      {4, 4, GL_FLOAT, false, offsetof(UiVertex, p1)}});
    glBindVertexArray(0);
    ensure_quad_indices(4096);

    // Smooth edges for the thin tentacles where the GPU affords it; software rendering pays
    // for every sample, so it draws without.
    const char* gl_renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = gl_renderer ? gl_renderer : "";
    const bool software = name.find("llvmpipe") != std::string::npos ||
                          name.find("softpipe") != std::string::npos ||
                          name.find("SwiftShader") != std::string::npos;
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    samples_ = software ? 0 : std::min(4, static_cast<int>(max_samples));
    if (const char* forced = std::getenv("NERILUNE_MSAA"))
        samples_ = std::clamp(std::atoi(forced), 0, static_cast<int>(max_samples));

    if (!atlas_.open(font, error)) return false;
    overlay_.set_font(font.path, font.index);
    ready_ = true;
    return true;
}

void FrameRenderer::shutdown() {
    if (!ready_ && !mesh_program_) return;
    overlay_.shutdown();
    atlas_.close();
    for (auto& [name, m] : meshes_)
        if (m) m->geometry.destroy();
    meshes_.clear();
    sprite_geo_.destroy();
    ui_geo_.destroy();
    // The shared index buffer was bound into the two VAOs above; it goes last.
    if (quad_ibo_) glDeleteBuffers(1, &quad_ibo_);
    if (empty_vao_) glDeleteVertexArrays(1, &empty_vao_);
    for (GLuint* p :
         {&mesh_program_, &background_program_, &sprite_program_, &ui_program_, &copy_program_}) {
        if (*p) glDeleteProgram(*p);
        *p = 0;
    }
    quad_ibo_ = empty_vao_ = 0;
    destroy_target(target_);
    destroy_target(msaa_);
    destroy_target(capture_);
    destroy_target(background_);
    ready_ = false;
    frame_drawn_ = false;
}

// ---------------------------------------------------------------------------------------------
// Targets and buffers

void FrameRenderer::ensure_target(Target& t, int w, int h, bool depth) {
    if (t.fbo && t.w == w && t.h == h) return;
    destroy_target(t);
    t.w = w;
    t.h = h;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
}

void FrameRenderer::ensure_multisampled(int w, int h) {
    if (msaa_.fbo && msaa_.w == w && msaa_.h == h) return;
    destroy_target(msaa_);
    msaa_.w = w;
    msaa_.h = h;
    glGenFramebuffers(1, &msaa_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_.fbo);
    glGenRenderbuffers(1, &msaa_.color_rb);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_.color_rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              msaa_.color_rb);
    glGenRenderbuffers(1, &msaa_.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaa_.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Not every driver takes every sample count: draw without.
        destroy_target(msaa_);
        samples_ = 0;
        ensure_target(target_, w, h, true);
        if (!target_.depth) {
            destroy_target(target_);
            ensure_target(target_, w, h, true);
        }
    }
}

void FrameRenderer::destroy_target(Target& t) {
    if (t.color_rb) glDeleteRenderbuffers(1, &t.color_rb);
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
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

FrameRenderer::GpuMesh* FrameRenderer::mesh_for(const std::string& name, bool far) {
    const std::string key = far ? name + "\n" : name;
    if (auto it = meshes_.find(key); it != meshes_.end()) return it->second.get();
    const art::Mesh* mesh = art::find_mesh(name, far ? art::Detail::far : art::Detail::near);
    std::unique_ptr<GpuMesh> gpu;
    if (mesh && !mesh->indices.empty()) {
        gpu = std::make_unique<GpuMesh>();
        gpu->mesh = mesh;
        gpu->geometry.create();
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(art::MeshVertex)),
                     mesh->vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        gl::set_layout(sizeof(art::MeshVertex),
                       {{0, 3, GL_FLOAT, false, offsetof(art::MeshVertex, position)},
                        {1, 3, GL_FLOAT, false, offsetof(art::MeshVertex, normal)},
                        {2, 4, GL_FLOAT, false, offsetof(art::MeshVertex, color)},
                        {3, 3, GL_FLOAT, false, offsetof(art::MeshVertex, along)}});
        glBindVertexArray(0);
        gpu->opaque = static_cast<GLsizei>(mesh->opaque_indices);
        gpu->total = static_cast<GLsizei>(mesh->indices.size());
        gpu->late = static_cast<GLsizei>(mesh->late_indices);
        gpu->shell = static_cast<GLsizei>(std::min<std::uint64_t>(
            mesh->shell_indices, mesh->indices.size() - mesh->opaque_indices - mesh->late_indices));
    }
    GpuMesh* out = gpu.get();
    meshes_.emplace(key, std::move(gpu));  // unknown names are remembered as nothing to draw
    return out;
}

// ---------------------------------------------------------------------------------------------
// The frame

void FrameRenderer::draw_frame(Engine& engine, UiSystem& ui, float scale,
                               const OverlayInput& overlay_input) {
    if (!ready_) return;
    scale_ = std::max(1.0f, scale);
    const int tw = static_cast<int>(std::lround(kLogicalW * scale_));
    const int th = static_cast<int>(std::lround(kLogicalH * scale_));
    ensure_target(target_, tw, th, samples_ == 0);
    if (samples_ > 0) ensure_multisampled(tw, th);
    stats_ = FrameStats{};

    glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo());
    glViewport(0, 0, tw, th);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    Camera* camera = nullptr;
    if (Object* o = engine.find("Main Camera")) camera = o->get<Camera>();
    const Color clear = camera ? camera->clear : Color{0.02f, 0.03f, 0.08f, 1.0f};
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);  // cheap next to the passes below

    if (camera) draw_world(engine, *camera);
    draw_ui(ui, engine.time());

    const float cover = engine.fade().cover;
    if (cover > 0.0f) {
        const Vec4 c(art::kFadeColour, std::min(1.0f, cover));
        ui_box(kLogicalW * 0.5f, kLogicalH * 0.5f, kLogicalW * 0.5f + 4, kLogicalH * 0.5f + 4, 0.0f,
               0.0f, c);
        flush_ui();
    }

    // The immediate-mode overlay: components that draw into it, and the debug panel.
    std::vector<OverlayDrawer*> drawers;
    engine.for_each_active_component([&](Component& c) {
        if (auto* d = dynamic_cast<OverlayDrawer*>(&c)) drawers.push_back(d);
    });
    if (!drawers.empty() || show_debug) {
        const FrameStats before = stats_;
        overlay_.frame(overlay_input, scale_, tw, th, [&] {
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
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.fbo);
        glBlitFramebuffer(0, 0, tw, th, 0, 0, tw, th, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    frame_drawn_ = true;
}

void FrameRenderer::show(int dw, int dh, const Letterbox& box, bool busy, float seconds) {
    if (!frame_drawn_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(art::kLetterbox.r, art::kLetterbox.g, art::kLetterbox.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, 0, target_.w, target_.h, box.x, box.y, box.x + box.w, box.y + box.h,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    if (busy) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(box.x, box.y, box.w, box.h);
        draw_busy(seconds);
    }
}

bool FrameRenderer::read_pixels(std::vector<std::uint8_t>& rgba) {
    if (!frame_drawn_) return false;
    if (target_.w == kLogicalW && target_.h == kLogicalH) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
    } else {
        ensure_target(capture_, kLogicalW, kLogicalH, false);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, capture_.fbo);
        glBlitFramebuffer(0, 0, target_.w, target_.h, 0, 0, kLogicalW, kLogicalH,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, capture_.fbo);
    }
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
    return gl::check("read_pixels");
}

// ---------------------------------------------------------------------------------------------
// The 3D view

namespace {
// A bell closes fast and opens slowly (as in the mesh shader).
float contraction(float cycles) {
    const float ph = cycles - std::floor(cycles);
    auto smooth = [](float e0, float e1, float x) {
        const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    };
    return ph < 0.3f ? smooth(0.0f, 0.3f, ph) : 1.0f - smooth(0.3f, 1.0f, ph);
}
}  // namespace

void FrameRenderer::draw_world(Engine& engine, Camera& camera) {
    const Mat4 view = camera.view();
    const Mat4 view_proj = camera.projection() * view;
    const Transform& ct = camera.object().transform();
    const Vec3 cam_pos = ct.position();
    const Vec3 right = ct.right();
    const Vec3 up = ct.up();
    const float time = static_cast<float>(engine.time());
    const float dt = std::clamp(static_cast<float>(engine.delta_time()), 0.0f, 0.1f);
    // Logical pixels per world unit at distance 1.
    const float focal = kLogicalH * 0.5f / std::tan(camera.fov_y_degrees * kDegToRad * 0.5f);
    ++frame_number_;

    struct Item {
        Model* model;
        GpuMesh* gpu;
        Mat4 world;
        float depth;
        int kind;
        float pulse;
        float scale;
        Vec3 lag;
    };
    std::vector<Item> items;
    const Model* background = nullptr;
    std::vector<ParticleSystem*> systems;
    engine.for_each_active_component([&](Component& c) {
        if (auto* m = dynamic_cast<Model*>(&c)) {
            if (!m->visible) return;
            art::Gradient g;
            if (art::find_background(m->mesh, g)) {
                if (!background) background = m;
                return;
            }
            Transform& t = m->object().transform();
            const float depth = (view * Vec4(t.position(), 1.0f)).z;
            const int kind = art::jelly_kind(m->mesh);
            const Vec3 s = t.lossy_scale();
            const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            // A jellyfish whose bell shows under about 130 pixels wide is drawn from its far
            // model: the same look for a fraction of the triangles.
            const bool far = kind && art::jelly_look(kind).size * scale * focal <
                                         130.0f * std::max(depth, camera.near_plane);
            GpuMesh* gpu = mesh_for(m->mesh, far);
            if (!gpu) return;
            Item it{m, gpu, t.local_to_world(), depth, kind, 0.0f, scale, Vec3(0.0f)};
            if (it.kind) {
                const art::JellyLook& look = art::jelly_look(it.kind);
                const Animator* a = animator_of(m->object());
                const float phase = a ? a->phase() : time;
                it.pulse = phase * look.pulse_rate;
                // The tail's velocity, smoothed, turned into how far the tentacles lag: a
                // point behind the bell moves with the body's turns as well as its travel.
                const Vec3 tail = Vec3(it.world * Vec4(0.0f, 0.0f, -look.size, 1.0f));
                auto [tr, fresh] = tracks_.try_emplace(m->object().id());
                Track& track = tr->second;
                if (fresh || track.frame + 1 != frame_number_) {
                    track.velocity = Vec3(0.0f);
                } else if (dt > 0.0f) {
                    Vec3 raw = (tail - track.tail) / dt;
                    if (glm::length(raw) > 30.0f) raw = glm::normalize(raw) * 30.0f;
                    track.velocity += (raw - track.velocity) * (1.0f - std::exp(-dt * 5.0f));
                }
                track.tail = tail;
                track.frame = frame_number_;
                Vec3 lag = glm::inverse(Mat3(it.world)) * (-track.velocity) * (0.28f * look.trail);
                const float most = look.size * 0.9f;
                if (glm::length(lag) > most) lag = glm::normalize(lag) * most;
                it.lag = lag;
            }
            // Behind the camera and out of reach: nothing to draw.
            if (it.depth + gpu->mesh->radius * it.scale < camera.near_plane) return;
            items.push_back(it);
        } else if (auto* p = dynamic_cast<ParticleSystem*>(&c)) {
            if (!p->particles().empty()) systems.push_back(p);
        }
    });
    // Forget jellyfish that are gone.
    for (auto it = tracks_.begin(); it != tracks_.end();)
        it = it->second.frame + 8 < frame_number_ ? tracks_.erase(it) : std::next(it);

    art::Gradient mood;
    Vec3 tint(1.0f);
    if (background) {
        art::find_background(background->mesh, mood);
        tint = Vec3(background->tint.r, background->tint.g, background->tint.b);
    }
    if (background) {
        const art::Gradient& g = mood;
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        ensure_target(background_, std::max(1, viewport[2] / 2), std::max(1, viewport[3] / 2),
                      false);
        glBindFramebuffer(GL_FRAMEBUFFER, background_.fbo);
        glViewport(0, 0, background_.w, background_.h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(background_program_);
        glUniform3fv(bg_u_.top, 1, &(g.top * tint)[0]);
        glUniform3fv(bg_u_.middle, 1, &(g.middle * tint)[0]);
        glUniform3fv(bg_u_.bottom, 1, &(g.bottom * tint)[0]);
        glUniform3fv(bg_u_.haze, 1, &(g.haze * tint)[0]);
        glUniform3fv(bg_u_.shaft, 1, &(g.shaft * tint)[0]);
        glUniform3fv(bg_u_.speck, 1, &(g.speck * tint)[0]);
        glUniform4f(bg_u_.mood, g.shafts, g.stars, g.aurora, g.moon);
        glUniform1f(bg_u_.time, time);
        glUniform1f(bg_u_.aspect, static_cast<float>(kLogicalH) / kLogicalW);
        glBindVertexArray(empty_vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo());
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glUseProgram(copy_program_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, background_.color);
        glUniform1i(copy_texture_, 0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats_.draw_calls += 2;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo());

    glUseProgram(mesh_program_);
    glUniformMatrix4fv(mesh_u_.view_proj, 1, GL_FALSE, &view_proj[0][0]);
    glUniform3fv(mesh_u_.cam, 1, &cam_pos[0]);
    Vec3 fog(camera.clear.r, camera.clear.g, camera.clear.b);
    Vec3 sand(0.42f, 0.44f, 0.52f);
    Vec3 caustic(0.0f);
    if (background) {
        fog = (mood.middle * 0.6f + mood.bottom * 0.4f) * tint;
        sand = mood.sand * tint;
        caustic = mood.shaft * tint * (0.25f + 0.2f * std::min(mood.shafts, 1.5f));
    }
    glUniform3fv(mesh_u_.fog, 1, &fog[0]);
    glUniform3fv(mesh_u_.sand, 1, &sand[0]);
    glUniform3fv(mesh_u_.caustic, 1, &caustic[0]);
    glUniform1f(mesh_u_.time, time);
    // Models are built with their outer sides clockwise as seen in the game's left-handed space.
    glFrontFace(GL_CW);
    auto set_object = [&](const Item& it) {
        glUniformMatrix4fv(mesh_u_.model, 1, GL_FALSE, &it.world[0][0]);
        const Color& t = it.model->tint;
        glUniform4f(mesh_u_.tint, t.r, t.g, t.b, t.a);
        glUniform1f(mesh_u_.glow, it.model->glow);
        if (it.kind) {
            const art::JellyLook& look = art::jelly_look(it.kind);
            glUniform4fv(mesh_u_.rim, 1, &look.rim[0]);
            glUniform4f(mesh_u_.anim, it.pulse, time, look.size, 1.0f);
            glUniform4f(mesh_u_.motion, it.lag.x, it.lag.y, it.lag.z, look.sway);
            glUniform4f(mesh_u_.shape, look.pulse_depth, look.light.a, 20.0f, 25.0f);
            glUniform3fv(mesh_u_.light, 1, &look.light[0]);
        } else {
            glUniform4f(mesh_u_.rim, 0, 0, 0, 0);
            glUniform4f(mesh_u_.anim, 0, time, 1, 0);
            glUniform4f(mesh_u_.motion, 0, 0, 0, 0);
            glUniform4f(mesh_u_.shape, 0, 0, 20.0f, 25.0f);
        }
        glBindVertexArray(it.gpu->geometry.vao);
    };
    auto draw_range = [&](const Item&, GLsizei first, GLsizei count) {
        if (count <= 0) return;
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       gl::offset_ptr(static_cast<std::size_t>(first) * sizeof(std::uint32_t)));
        ++stats_.draw_calls;
    };

    // Opaque parts first, writing depth.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    for (const Item& it : items) {
        if (it.gpu->opaque <= 0) continue;
        set_object(it);
        draw_range(it, 0, it.gpu->opaque);
        ++stats_.meshes;
    }

    // See-through parts back to front; each object's far side before its near side. An
    // enclosure (the tank's glass) has its near part drawn after everything else.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    std::vector<const Item*> order;
    for (const Item& it : items)
        if (it.gpu->total > it.gpu->opaque) order.push_back(&it);
    std::sort(order.begin(), order.end(),
              [](const Item* a, const Item* b) { return a->depth > b->depth; });
    for (const Item* it : order) {
        set_object(*it);
        const GLsizei count = it->gpu->total - it->gpu->opaque - it->gpu->late;
        const GLsizei shell = it->gpu->shell;
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        draw_range(*it, it->gpu->opaque, shell);
        glCullFace(GL_BACK);
        draw_range(*it, it->gpu->opaque, shell);
        // Threads and markings: once, both sides.
        glDisable(GL_CULL_FACE);
        draw_range(*it, it->gpu->opaque + shell, count - shell);
        ++stats_.meshes;
    }
    glEnable(GL_CULL_FACE);
    for (const Item* it : order) {
        if (it->gpu->late <= 0) continue;
        set_object(*it);
        glCullFace(GL_BACK);
        draw_range(*it, it->gpu->total - it->gpu->late, it->gpu->late);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    // Sprites: each jellyfish's halo of light, brighter as it pulses, then the particles, in
    // one sorted batch.
    sprites_.clear();
    for (const Item& it : items) {
        if (!it.kind) continue;
        const art::JellyLook& look = art::jelly_look(it.kind);
        const Color& t = it.model->tint;
        const float beat = 0.85f + 0.25f * contraction(it.pulse);
        const float strength = 0.2f * it.model->glow * t.a * beat;
        const Vec4 c(look.rim.r * t.r, look.rim.g * t.g, look.rim.b * t.b, strength);
        const Vec3 centre = Vec3(it.world * Vec4(0.0f, 0.0f, -0.05f * look.size, 1.0f));
        add_sprite(centre, look.size * it.scale * 2.4f, c, 8.0f, view, right, up);
    }
    for (ParticleSystem* p : systems) {
        const float shape = sprite_shape(p->look);
        const Vec4 c0 = vec(p->color), c1 = vec(p->end_color);
        for (const Particle& q : p->particles()) {
            const float t = std::clamp(q.age / std::max(q.life, 1e-4f), 0.0f, 1.0f);
            add_sprite(q.position, q.size, c0 + (c1 - c0) * t, shape, view, right, up);
        }
    }
    std::sort(sprites_.begin(), sprites_.end(),
              [](const SpriteQuad& a, const SpriteQuad& b) { return a.depth > b.depth; });
    flush_sprites(view_proj);

    draw_texts(engine, camera, view_proj);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void FrameRenderer::add_sprite(const Vec3& centre, float size, const Vec4& color, float shape,
                               const Mat4& view, const Vec3& right, const Vec3& up) {
    if (size <= 0.0f || color.a <= 0.0f) return;
    SpriteQuad q;
    q.depth = (view * Vec4(centre, 1.0f)).z;
    const Vec3 r = right * (size * 0.5f);
    const Vec3 u = up * (size * 0.5f);
    q.v[0] = {centre - r - u, {0, 0}, color, shape};
    q.v[1] = {centre + r - u, {1, 0}, color, shape};
    q.v[2] = {centre + r + u, {1, 1}, color, shape};
    q.v[3] = {centre - r + u, {0, 1}, color, shape};
    sprites_.push_back(q);
}

void FrameRenderer::flush_sprites(const Mat4& view_proj) {
    if (sprites_.empty()) return;
    sprite_vertices_.clear();
    sprite_vertices_.reserve(sprites_.size() * 4);
    for (const SpriteQuad& q : sprites_)
        sprite_vertices_.insert(sprite_vertices_.end(), q.v, q.v + 4);
    ensure_quad_indices(sprites_.size());
    glUseProgram(sprite_program_);
    glUniformMatrix4fv(sprite_view_proj_, 1, GL_FALSE, &view_proj[0][0]);
    glUniform1i(sprite_atlas_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glBindVertexArray(sprite_geo_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, sprite_geo_.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(sprite_vertices_.size() * sizeof(SpriteVertex)),
                 sprite_vertices_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sprites_.size() * 6), GL_UNSIGNED_INT,
                   nullptr);
    glBindVertexArray(0);
    ++stats_.draw_calls;
    stats_.sprites += static_cast<int>(sprites_.size());
    sprites_.clear();
}

void FrameRenderer::draw_texts(Engine& engine, Camera& camera, const Mat4& view_proj) {
    std::vector<Text3D*> texts;
    engine.for_each_active_component([&](Component& c) {
        if (auto* t = dynamic_cast<Text3D*>(&c); t && !t->text.empty() && t->color.a > 0.0f)
            texts.push_back(t);
    });
    if (texts.empty()) return;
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
        const float inv = 1.0f / GlyphAtlas::kSize;
        // Warm light: a soft glow behind the text, and the text a little golden.
        const Vec4 colour = vec(t->color) * Vec4(1.0f, 0.96f, 0.84f, 1.0f);
        const float fade = std::clamp(t->color.a, 0.0f, 1.0f);
        add_sprite(pos, std::max(block.width * k * 1.5f, world_h * 2.0f),
                   Vec4(1.0f, 0.82f, 0.5f, 0.3f * fade), 8.0f, view, right, up);
        const Vec4 shadow(art::kTextShadow.r, art::kTextShadow.g, art::kTextShadow.b,
                          art::kTextShadow.a * t->color.a);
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
                q.v[0] = {o + right * x0 + up * (y0 - h), {u0, v1}, c, 5.0f};
                q.v[1] = {o + right * (x0 + w) + up * (y0 - h), {u1, v1}, c, 5.0f};
                q.v[2] = {o + right * (x0 + w) + up * y0, {u1, v0}, c, 5.0f};
                q.v[3] = {o + right * x0 + up * y0, {u0, v0}, c, 5.0f};
                sprites_.push_back(q);
            }
        }
    }
    // Floating texts read over everything in the tank.
    glDisable(GL_DEPTH_TEST);
    flush_sprites(view_proj);
}

// ---------------------------------------------------------------------------------------------
// The interface

void FrameRenderer::ui_quad(float x0, float y0, float x1, float y1, Vec2 l0, Vec2 l1,
                            const Vec4& color, const Vec4& p0, const Vec4& p1) {
    ui_vertices_.push_back({{x0, y0}, {l0.x, l0.y}, color, p0, p1});
    ui_vertices_.push_back({{x1, y0}, {l1.x, l0.y}, color, p0, p1});
    ui_vertices_.push_back({{x1, y1}, {l1.x, l1.y}, color, p0, p1});
    ui_vertices_.push_back({{x0, y1}, {l0.x, l1.y}, color, p0, p1});
}

void FrameRenderer::ui_box(float cx, float cy, float hw, float hh, float radius, float soft,
                           const Vec4& color, float border, float gloss, float clip_right) {
    if (color.a <= 0.0f || hw <= 0.0f || hh <= 0.0f) return;
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    const float m = soft + 2.0f;
    ui_quad(cx - hw - m, cy - hh - m, cx + hw + m, cy + hh + m, {-hw - m, -hh - m},
            {hw + m, hh + m}, color, {hw, hh, radius, soft}, {border, clip_right, gloss, 0.0f});
}

void FrameRenderer::ui_disc(Vec2 c, float radius, float half_width, float start, float sweep,
                            const Vec4& color) {
    if (color.a <= 0.0f) return;
    const float e = std::max(radius, 0.0f) + half_width + 2.0f;
    ui_quad(c.x - e, c.y - e, c.x + e, c.y + e, {-e, -e}, {e, e}, color,
            {radius, half_width, start, sweep}, {0, 0, 0, 2.0f});
}

void FrameRenderer::ui_segment(Vec2 a, Vec2 b, float half_width, const Vec4& color) {
    if (color.a <= 0.0f) return;
    const Vec2 lo = glm::min(a, b) - Vec2(half_width + 2.0f);
    const Vec2 hi = glm::max(a, b) + Vec2(half_width + 2.0f);
    const Vec2 c = (lo + hi) * 0.5f;
    ui_quad(lo.x, lo.y, hi.x, hi.y, lo - c, hi - c, color,
            {a.x - c.x, a.y - c.y, b.x - c.x, b.y - c.y}, {half_width, 0, 0, 3.0f});
}

void FrameRenderer::ui_triangle(Vec2 a, Vec2 b, Vec2 c, const Vec4& color) {
    if (color.a <= 0.0f) return;
    const Vec2 lo = glm::min(a, glm::min(b, c)) - Vec2(2.0f);
    const Vec2 hi = glm::max(a, glm::max(b, c)) + Vec2(2.0f);
    const Vec2 m = (lo + hi) * 0.5f;
    ui_quad(lo.x, lo.y, hi.x, hi.y, lo - m, hi - m, color,
            {a.x - m.x, a.y - m.y, b.x - m.x, b.y - m.y}, {c.x - m.x, c.y - m.y, 0, 4.0f});
}

void FrameRenderer::ui_glyph(float x, float y, float w, float h, const Glyph& g,
                             const Vec4& color) {
    const float inv = 1.0f / GlyphAtlas::kSize;
    ui_quad(x, y, x + w, y + h, {static_cast<float>(g.x) * inv, static_cast<float>(g.y) * inv},
            {static_cast<float>(g.x + g.w) * inv, static_cast<float>(g.y + g.h) * inv}, color,
            Vec4(0.0f), {0, 0, 0, 1.0f});
}

void FrameRenderer::flush_ui() {
    if (ui_vertices_.empty()) return;
    const std::size_t quads = ui_vertices_.size() / 4;
    ensure_quad_indices(quads);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui_program_);
    glUniform2f(ui_screen_, static_cast<float>(kLogicalW), static_cast<float>(kLogicalH));
    glUniform1i(ui_atlas_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glBindVertexArray(ui_geo_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, ui_geo_.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_vertices_.size() * sizeof(UiVertex)),
                 ui_vertices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats_.draw_calls;
    stats_.ui_quads += static_cast<int>(quads);
    ui_vertices_.clear();
}

TextBlock FrameRenderer::layout_text(std::string_view text, int px, bool bold, float max_width) {
    TextBlock block = atlas_.layout(text, px, bold, max_width);
    if (atlas_.full()) {
        // Everything queued still points into the atlas as it is: draw it before starting over.
        flush_ui();
        atlas_.reset();
        block = atlas_.layout(text, px, bold, max_width);
    }
    return block;
}

void FrameRenderer::draw_ui(UiSystem& ui, double time) {
    glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo());
    for (UiRect* r : ui.draw_list())
        draw_ui_object(*r, time);
    flush_ui();
}

void FrameRenderer::draw_ui_object(UiRect& r, double time) {
    const float alpha = r.screen_alpha();
    if (alpha <= 0.002f) return;
    const Rect sr = r.screen_rect();
    if (sr.w <= 0.0f || sr.h <= 0.0f) return;
    const float k = r.rect.w > 0.0f ? sr.w / r.rect.w : 1.0f;
    Object& o = r.object();
    const Button* button = o.get<Button>();
    const bool pressed = button && button->held && button->interactable;
    const bool disabled = button && !button->interactable;
    float x = sr.x, y = sr.y, w = sr.w, h = sr.h;
    if (const Image* img = o.get<Image>())
        draw_image(*img, x, y, w, h, alpha, k, pressed, disabled);
    if (pressed) y += 2.0f * k;  // the label sinks with its plate
    const Label* label = o.get<Label>();
    if (const TextInput* input = o.get<TextInput>())
        draw_text_input(*input, label, x, y, w, h, alpha, k, time);
    else if (label)
        draw_label(*label, x, y, w, h, alpha * (disabled ? 0.6f : 1.0f), k);
}

void FrameRenderer::draw_image(const Image& img, float x, float y, float w, float h, float alpha,
                               float k, bool pressed, bool disabled) {
    if (img.style == ImageStyle::tank_area) return;
    Vec4 c = vec(img.color);
    c.a *= alpha;
    if (disabled) {
        const float grey = (c.r + c.g + c.b) / 3.0f;
        c = Vec4(glm::mix(Vec3(c), Vec3(grey), 0.6f) * 0.75f, c.a);
    }
    const bool plate = img.style == ImageStyle::button || img.style == ImageStyle::round_button;
    if (pressed && plate) {
        c = Vec4(Vec3(c) * 0.84f, c.a);
        y += 2.0f * k;
        x += w * 0.015f;
        w *= 0.97f;
        h *= 0.97f;
    }
    const float cx = x + w * 0.5f, cy = y + h * 0.5f, hw = w * 0.5f, hh = h * 0.5f;
    float corner = std::min(img.corner * k, std::min(hw, hh));
    Vec4 ink = kInkLight;
    Vec4 cut = c;
    float icon_fill = 0.56f;
    const Vec4 shadow(art::kShadow.r, art::kShadow.g, art::kShadow.b, art::kShadow.a * alpha);
    switch (img.style) {
        case ImageStyle::panel:
            ui_box(cx, cy + 8.0f * k, hw, hh, corner, 16.0f * k, shadow);
            ui_box(cx, cy, hw, hh, corner, 0.0f, c, 1.5f * k, 0.35f);
            break;
        case ImageStyle::round_button:
            corner = std::min(hw, hh);
            [[fallthrough]];
        case ImageStyle::button:
            if (!pressed) ui_box(cx, cy + 4.0f * k, hw, hh, corner, 7.0f * k, shadow);
            ui_box(cx, cy, hw, hh, corner, 0.0f, c, 1.2f * k, 1.0f);
            ink = kInkDark;
            ink.a = alpha;
            break;
        case ImageStyle::gauge: {
            corner = hh;
            const Vec4 track(Vec3(c) * 0.22f, 0.6f * c.a);
            ui_box(cx, cy, hw, hh, corner, 0.0f, track, 1.0f * k, 0.0f);
            const float f = std::clamp(img.fill, 0.0f, 1.0f);
            if (f > 0.0f) {
                const float fw = w * f;
                if (fw >= h) {
                    ui_box(x + fw * 0.5f, cy, fw * 0.5f, hh, corner, 0.0f, c, 0.0f, 0.7f);
                } else {
                    // Too short for round ends: a pill cut off at the fill.
                    ui_box(x + hh, cy, hh, hh, corner, 0.0f, c, 0.0f, 0.7f, fw - hh);
                }
            }
            break;
        }
        case ImageStyle::dot:
            ui_box(cx, cy, hw, hh, std::min(hw, hh), std::min(hw, hh) * 0.25f, c);
            break;
        case ImageStyle::badge:
            corner = std::min(corner, hh);
            ui_box(cx, cy, hw, hh, corner, 0.0f, c, 1.0f * k, 0.5f);
            ink = kInkDark;
            ink.a = alpha;
            break;
        case ImageStyle::icon:
            ink = c;
            icon_fill = 0.92f;
            cut = Vec4(0.06f, 0.08f, 0.2f, c.a);
            break;
        case ImageStyle::plain:
            ui_box(cx, cy, hw, hh, 0.0f, 0.0f, c);
            break;
        case ImageStyle::tank_area:
            break;
    }
    if (img.icon.empty()) return;
    if (const auto* shapes = art::find_icon(img.icon)) {
        if (img.style != ImageStyle::icon) ink.a = alpha * (disabled ? 0.6f : 1.0f);
        draw_icon(*shapes, {cx, cy}, std::min(hw, hh) * icon_fill, ink, cut);
    }
}

void FrameRenderer::draw_icon(const std::vector<art::IconShape>& shapes, Vec2 centre, float s,
                              const Vec4& color, const Vec4& cut_color) {
    for (const art::IconShape& sh : shapes) {
        Vec4 c = sh.cut ? cut_color : color;
        c.a *= sh.alpha;
        const Vec2 a = centre + sh.a * s;
        switch (sh.kind) {
            case art::IconShape::disc:
                ui_disc(a, 0.0f, sh.r * s, 0.0f, 7.0f, c);
                break;
            case art::IconShape::ring:
                ui_disc(a, sh.r * s, sh.width * s * 0.5f, 0.0f, 7.0f, c);
                break;
            case art::IconShape::arc:
                ui_disc(a, sh.r * s, sh.width * s * 0.5f, sh.b.x, sh.b.y, c);
                break;
            case art::IconShape::segment:
                ui_segment(a, centre + sh.b * s, sh.width * s * 0.5f, c);
                break;
            case art::IconShape::triangle:
                ui_triangle(a, centre + sh.b * s, centre + sh.c * s, c);
                break;
            case art::IconShape::box:
                ui_box(a.x, a.y, sh.b.x * s, sh.b.y * s, sh.r * s, 0.0f, c);
                break;
        }
    }
}

void FrameRenderer::draw_label(const Label& label, float x, float y, float w, float h, float alpha,
                               float k) {
    if (label.text.empty()) return;
    Vec4 colour = vec(label.color);
    colour.a *= alpha;
    if (colour.a <= 0.0f) return;
    const int px = std::clamp(static_cast<int>(std::lround(label.size * scale_)), 6, 400);
    const float u = label.size * k / static_cast<float>(px);  // logical units per raster pixel
    const TextBlock block = layout_text(label.text, px, label.bold, w / u);
    const float top = y + (h - block.height * u) * 0.5f;
    const Vec4 shadow(art::kTextShadow.r, art::kTextShadow.g, art::kTextShadow.b,
                      art::kTextShadow.a * colour.a);
    const float drop = std::max(1.5f, label.size * 0.05f) * k;
    for (int pass = label.shadow ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t line = 0; line < block.line_starts.size(); ++line) {
            const float lw = block.line_widths[line] * u;
            float left = x;
            if (label.align == Align::center)
                left = x + (w - lw) * 0.5f;
            else if (label.align == Align::right)
                left = x + w - lw;
            const std::size_t end = line + 1 < block.line_starts.size()
                                        ? block.line_starts[line + 1]
                                        : block.glyphs.size();
            for (std::size_t i = block.line_starts[line]; i < end; ++i) {
                const PlacedGlyph& g = block.glyphs[i];
                const float gx = left + g.x * u + (pass == 0 ? drop * 0.5f : 0.0f);
                const float gy = top + g.y * u + (pass == 0 ? drop : 0.0f);
                ui_glyph(gx, gy, static_cast<float>(g.glyph->w) * u,
                         static_cast<float>(g.glyph->h) * u, *g.glyph, pass == 0 ? shadow : colour);
            }
        }
    }
}

void FrameRenderer::draw_text_input(const TextInput& input, const Label* style, float x, float y,
                                    float w, float h, float alpha, float k, double time) {
    const float size = style ? style->size : std::clamp(h / k * 0.5f, 16.0f, 48.0f);
    Vec4 colour = style ? vec(style->color) : kInkLight;
    colour.a *= alpha;
    const bool empty = input.text.empty() && input.composition.empty();
    const int px = std::clamp(static_cast<int>(std::lround(size * scale_)), 6, 400);
    const float u = size * k / static_cast<float>(px);
    const float pad = 16.0f * k;
    const std::string shown = empty ? input.placeholder : input.text + input.composition;
    const TextBlock typed = layout_text(input.text, px, false, 0.0f);
    const TextBlock block = layout_text(shown, px, false, 0.0f);
    const float top = y + (h - block.height * u) * 0.5f;
    // Keep the caret in view when the text is wider than the field.
    const float caret_end = (empty ? 0.0f : block.caret_x) * u;
    const float scroll = std::min(0.0f, (w - 2.0f * pad) - caret_end);
    const float left = x + pad + scroll;
    Vec4 c = colour;
    if (empty) c.a *= 0.45f;
    const std::size_t typed_glyphs = empty ? 0 : typed.glyphs.size();
    for (std::size_t i = 0; i < block.glyphs.size(); ++i) {
        const PlacedGlyph& g = block.glyphs[i];
        const float gx = left + g.x * u;
        if (gx < x + pad * 0.5f || gx + static_cast<float>(g.glyph->w) * u > x + w - pad * 0.5f)
            continue;
        Vec4 gc = c;
        if (!empty && i >= typed_glyphs) gc = Vec4(0.75f, 0.85f, 1.0f, colour.a);  // composing
        ui_glyph(gx, top + g.y * u, static_cast<float>(g.glyph->w) * u,
                 static_cast<float>(g.glyph->h) * u, *g.glyph, gc);
    }
    const float line_h = block.height * u;
    if (!input.composition.empty()) {
        const float from = left + typed.caret_x * u;
        const float to = left + block.caret_x * u;
        ui_segment({from, top + line_h * 0.95f}, {to, top + line_h * 0.95f}, 1.0f * k,
                   Vec4(0.75f, 0.85f, 1.0f, colour.a));
    }
    if (input.focused && std::fmod(time, 1.0) < 0.6) {
        const float cx = left + (empty ? 0.0f : typed.caret_x) * u + 2.0f * k;
        ui_segment({cx, top + line_h * 0.12f}, {cx, top + line_h * 0.88f}, 1.4f * k,
                   Vec4(Vec3(art::kCaret), art::kCaret.a * alpha));
    }
}

void FrameRenderer::draw_busy(float seconds) {
    // A dim disc with a turning arc, in the middle of the screen.
    const Vec2 c(kLogicalW * 0.5f, kLogicalH * 0.5f);
    ui_disc(c, 0.0f, 46.0f, 0.0f, 7.0f, Vec4(0.02f, 0.03f, 0.1f, 0.55f));
    const float start = std::fmod(seconds * 5.0f, 2.0f * kPi);
    const float sweep = 2.2f + 1.6f * std::sin(seconds * 2.5f);
    ui_disc(c, 26.0f, 4.5f, start, sweep, Vec4(0.78f, 0.86f, 1.0f, 0.95f));
    flush_ui();
}

}  // namespace nl
