// Model views: a few models and a backdrop seen by a camera of their own, drawn into a UI
// rectangle in its place among the interface (a shop card's jellyfish, a tank, a backdrop).
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/effects.h"
#include "platform/sdl/renderer.h"
#include "platform/ui.h"

namespace nl {

namespace {

void models_below(Object& o, std::vector<Model*>& out) {
    for (Object* ch : o.children()) {
        if (!ch->active_self()) continue;
        if (Model* m = ch->get<Model>(); m && m->visible) out.push_back(m);
        models_below(*ch, out);
    }
}

}  // namespace

void FrameRenderer::draw_model_view(const ModelView& mv, const Rect& screen, float alpha,
                                    double time) {
    if (screen.w < 2.0f || screen.h < 2.0f) return;
    // Everything queued so far lies under the view.
    flush_ui();

    // The rectangle in pixels of the interface's viewport (GL's rows run bottom to top).
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    const float sx = static_cast<float>(vp[2]) / kScreenWidth;
    const float sy = static_cast<float>(vp[3]) / kScreenHeight;
    const int x0 = vp[0] + static_cast<int>(std::lround(screen.x * sx));
    const int x1 = vp[0] + static_cast<int>(std::lround((screen.x + screen.w) * sx));
    const int y0 = vp[1] + static_cast<int>(std::lround((kScreenHeight - screen.y - screen.h) * sy));
    const int y1 = vp[1] + static_cast<int>(std::lround((kScreenHeight - screen.y) * sy));
    if (x1 <= x0 || y1 <= y0) return;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);

    const Transform& t = mv.object().transform();
    const Mat4 to_world = t.local_to_world();
    View v;
    v.eye = Vec3(to_world * Vec4(mv.eye, 1.0f));
    const Vec3 target = Vec3(to_world * Vec4(mv.target, 1.0f));
    const Vec3 world_up = glm::normalize(Mat3(to_world) * Vec3(0, 1, 0));
    v.view = glm::lookAtLH(v.eye, target, world_up);
    const float aspect = screen.w / screen.h;
    v.view_proj = glm::perspectiveLH_NO(mv.fov_y_degrees * kDegToRad, aspect, v.near_plane,
                                        200.0f) *
                  v.view;
    const Mat3 inv = glm::transpose(Mat3(v.view));
    v.right = inv * Vec3(1, 0, 0);
    v.up = inv * Vec3(0, 1, 0);
    v.time = static_cast<float>(time);
    v.alpha = alpha;
    v.ground = looks_->bare_ground;

    if (const Backdrop* b = looks_->backdrop(mv.backdrop)) {
        const Vec3 tint(mv.backdrop_tint.r, mv.backdrop_tint.g, mv.backdrop_tint.b);
        if (backdrop_program_) draw_view_backdrop(*b, tint, aspect, alpha * mv.backdrop_tint.a, v.time);
        v.light_by(*b, tint);
    }

    std::vector<Model*> models;
    models_below(mv.object(), models);
    std::vector<DrawItem> items;
    const Model* ignored_background = nullptr;
    const Backdrop* ignored_backdrop = nullptr;
    collect(models, v, items, ignored_background, ignored_backdrop);
    draw_models(items, v);
    sprites_.clear();
    add_halos(items, v);
    std::sort(sprites_.begin(), sprites_.end(),
              [](const SpriteQuad& a, const SpriteQuad& b) { return a.depth > b.depth; });
    flush_sprites(v.view_proj);

    glDisable(GL_SCISSOR_TEST);
    glViewport(vp[0], vp[1], vp[2], vp[3]);
}

// The backdrop straight into the view (it is small: no half-size picture), faded by `alpha`.
void FrameRenderer::draw_view_backdrop(const Backdrop& g, const Vec3& tint, float aspect,
                                       float alpha, float time) {
    glEnable(GL_BLEND);
    glBlendColor(0.0f, 0.0f, 0.0f, std::clamp(alpha, 0.0f, 1.0f));
    glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    backdrop_pass(g, tint, 1.0f / aspect, time);
    glBindVertexArray(0);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ++stats_.draw_calls;
}

}  // namespace nl
