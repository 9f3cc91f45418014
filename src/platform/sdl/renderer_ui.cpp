// The renderer's interface pass: plates, icons, gauges and text of the UI objects in draw order,
// as quads of one program whose fragment works out each shape's soft edge; and the busy spinner.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/sdl/renderer.h"
#include "platform/ui.h"

namespace nl {

namespace {

constexpr float kPi = 3.14159265f;
// The interface program's modes for a box (shaders.h): its whole quad with the soft edge worked
// out per pixel, or a part well inside the edge that is only coloured.
constexpr float kUiBoxEdge = 0.0f;
constexpr float kUiBoxInside = 5.0f;
constexpr float kUiShadowedBoxEdge = 6.0f;  // with the shadow under it
constexpr float kUiGlyph = 1.0f;
// A box whose plain inside is smaller than this (square logical pixels) is drawn as one quad.
constexpr float kUiSplitArea = 6400.0f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The interface

void FrameRenderer::ui_quad(float x0, float y0, float x1, float y1, Vec2 l0, Vec2 l1,
                            const Vec4& color, const Vec4& p0, const Vec4& p1, const Vec4& p2,
                            Vec2 p3) {
    ui_vertices_.push_back({{x0, y0}, {l0.x, l0.y}, color, p0, p1, p2, p3});
    ui_vertices_.push_back({{x1, y0}, {l1.x, l0.y}, color, p0, p1, p2, p3});
    ui_vertices_.push_back({{x1, y1}, {l1.x, l1.y}, color, p0, p1, p2, p3});
    ui_vertices_.push_back({{x0, y1}, {l0.x, l1.y}, color, p0, p1, p2, p3});
}

namespace {

// The half size of the largest centred rectangle where a box of half size (hw, hh) and corner
// `radius` is plain colour, `inset` in from its edge: the band between the rounded corners
// across the box or down it, or the one whose corners touch the corners' rounding from inside
// (a round button's square).
Vec2 plain_inside(float hw, float hh, float radius, float inset) {
    const float corner = std::max(radius, inset);
    Vec2 half(hw - inset, hh - corner);  // the band across the box
    if ((hw - corner) * (hh - inset) > half.x * half.y) half = {hw - corner, hh - inset};
    if (radius > inset) {
        const float in = radius - (radius - inset) * 0.70710678f;
        if ((hw - in) * (hh - in) > half.x * half.y) half = {hw - in, hh - in};
    }
    return half;
}

}  // namespace

void FrameRenderer::ui_box(float cx, float cy, float hw, float hh, float radius, float soft,
                           const Vec4& color, float border, float gloss, float clip_right,
                           const BoxShadow* shadow) {
    if (hw <= 0.0f || hh <= 0.0f) return;
    if (shadow && (shadow->color.a <= 0.0f || color.a <= 0.0f)) {
        // Only one of the two shows: each on its own.
        if (shadow->color.a > 0.0f)
            ui_box(cx, cy + shadow->drop, hw, hh, radius, shadow->soft, shadow->color);
        shadow = nullptr;
    }
    if (color.a <= 0.0f) return;
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    const Vec4 p0(hw, hh, radius, soft);
    const Vec4 p1(border, clip_right, gloss, shadow ? kUiShadowedBoxEdge : kUiBoxEdge);
    const Vec4 p2 = shadow ? shadow->color : Vec4(0.0f);
    const Vec2 p3 = shadow ? Vec2(shadow->drop, shadow->soft) : Vec2(0.0f);
    // A piece of the box's quad, its local coordinates measured from the centre as the whole.
    auto piece = [&](float x0, float y0, float x1, float y1, float mode) {
        if (x1 <= x0 || y1 <= y0) return;
        ui_quad(x0, y0, x1, y1, {x0 - cx, y0 - cy}, {x1 - cx, y1 - cy}, color, p0,
                {p1.x, p1.y, p1.z, mode}, p2, p3);
    };
    // The quad reaches past the soft falloff by two pixels, the shadow's too.
    const float m = soft + 2.0f;
    float x0 = cx - hw - m, y0 = cy - hh - m, x1 = cx + hw + m, y1 = cy + hh + m;
    if (shadow) {
        const float ms = shadow->soft + 2.0f;
        x0 = std::min(x0, cx - hw - ms);
        x1 = std::max(x1, cx + hw + ms);
        y0 = std::min(y0, cy + shadow->drop - hh - ms);
        y1 = std::max(y1, cy + shadow->drop + hh + ms);
    }
    // Well inside the edge (past the soft falloff, the border and a pixel's smoothing) every
    // pixel is the plain colour: that part is drawn without working out the edge. Under a
    // see-through plate, that is where its shadow is plain as well.
    const float smooth = 3.0f / scale_;
    const Vec2 half = plain_inside(hw, hh, radius, soft + border + smooth);
    float ix0 = cx - half.x, ix1 = cx + half.x, iy0 = cy - half.y, iy1 = cy + half.y;
    if (shadow && color.a < 1.0f) {
        const Vec2 s = plain_inside(hw, hh, radius, shadow->soft + smooth);
        ix0 = std::max(ix0, cx - s.x);
        ix1 = std::min(ix1, cx + s.x);
        iy0 = std::max(iy0, cy + shadow->drop - s.y);
        iy1 = std::min(iy1, cy + shadow->drop + s.y);
    }
    if (clip_right < hw || ix1 <= ix0 || iy1 <= iy0 || (ix1 - ix0) * (iy1 - iy0) < kUiSplitArea) {
        piece(x0, y0, x1, y1, p1.w);
        return;
    }
    piece(x0, y0, x1, iy0, p1.w);    // above
    piece(x0, iy1, x1, y1, p1.w);    // below
    piece(x0, iy0, ix0, iy1, p1.w);  // left
    piece(ix1, iy0, x1, iy1, p1.w);  // right
    piece(ix0, iy0, ix1, iy1, kUiBoxInside);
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
    const float inv = 1.0f / static_cast<float>(atlas_.size());
    ui_quad(x, y, x + w, y + h, {static_cast<float>(g.x) * inv, static_cast<float>(g.y) * inv},
            {static_cast<float>(g.x + g.w) * inv, static_cast<float>(g.y + g.h) * inv}, color,
            Vec4(0.0f), {0, 0, 0, kUiGlyph});
}

void FrameRenderer::flush_ui() {
    if (ui_vertices_.empty()) return;
    const std::size_t quads = ui_vertices_.size() / 4;
    queued_.clear();
    for (std::size_t q = 0; q < quads; ++q) {
        const UiVertex& a = ui_vertices_[q * 4];
        const UiVertex& c = ui_vertices_[q * 4 + 2];  // the opposite corner (ui_quad)
        QueuedQuad& e = queued_.emplace_back();
        const int mode = static_cast<int>(a.p1.w + 0.5f);
        auto is = [mode](float m) { return mode == static_cast<int>(m); };
        e.program = is(kUiGlyph)            ? kUiGlyphs
                    : is(kUiBoxInside)       ? kUiFill
                    : is(kUiBoxEdge)         ? kUiEdge
                    : is(kUiShadowedBoxEdge) ? kUiShadowedEdge
                                             : kUiShapes;
        e.x0 = std::min(a.pos.x, c.pos.x);
        e.x1 = std::max(a.pos.x, c.pos.x);
        e.y0 = std::min(a.pos.y, c.pos.y);
        e.y1 = std::max(a.pos.y, c.pos.y);
    }
    drop_covered_ui_quads();
    // A software driver builds a piece of code for each program's first draw, milliseconds
    // each: the first frame draws every box with the shadowed edge's program, which gives the
    // plain inside (and an edge without a shadow) the same colours as its own programs do.
    if (!frame_drawn_)
        for (QueuedQuad& e : queued_)
            if (e.program == kUiFill || e.program == kUiEdge) e.program = kUiShadowedEdge;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    draw_quad_runs(ui_geo_, ui_vertices_.data(), sizeof(UiVertex), queued_, [&](int p) {
        const QuadProgram& program = ui_programs_[static_cast<std::size_t>(p)];
        glUseProgram(program.id);
        glUniform2f(program.transform, kScreenWidth, kScreenHeight);
        glUniform1i(program.atlas, 0);
    });
    stats_.ui_quads += static_cast<int>(queued_.size());
    ui_vertices_.clear();
}

void FrameRenderer::drop_covered_ui_quads() {
    // What an opaque plate's plain inside covers whole is painted over whatever lies between:
    // a glow under a button, say.
    opaque_fills_.clear();
    for (std::uint32_t q = 0; q < queued_.size(); ++q)
        if (queued_[q].program == kUiFill && ui_vertices_[q * 4].color.a >= 1.0f)
            opaque_fills_.push_back(q);
    if (opaque_fills_.empty()) return;
    std::size_t kept = 0;
    for (std::uint32_t q = 0; q < queued_.size(); ++q) {
        const QueuedQuad e = queued_[q];
        const bool covered =
            std::any_of(opaque_fills_.begin(), opaque_fills_.end(), [&](std::uint32_t f) {
                const QueuedQuad& o = queued_[f];
                return f > q && o.x0 <= e.x0 && o.y0 <= e.y0 && e.x1 <= o.x1 && e.y1 <= o.y1;
            });
        if (covered) continue;
        // Only quads before `q` move: the fills after it stay where they were.
        if (kept != q) {
            queued_[kept] = e;
            std::copy_n(&ui_vertices_[q * 4], 4, &ui_vertices_[kept * 4]);
        }
        ++kept;
    }
    queued_.resize(kept);
    ui_vertices_.resize(kept * 4);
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
    if (const ModelView* view = o.get<ModelView>()) draw_model_view(*view, sr, alpha, time);
    if (pressed) y += 2.0f * k;  // the label sinks with its plate
    const Label* label = o.get<Label>();
    if (const TextInput* input = o.get<TextInput>())
        draw_text_input(*input, label, x, y, w, h, alpha, k, time);
    else if (label)
        draw_label(*label, x, y, w, h, alpha * (disabled ? 0.6f : 1.0f), k);
}

void FrameRenderer::draw_image(const Image& img, float x, float y, float w, float h, float alpha,
                               float k, bool pressed, bool disabled) {
    Vec4 c = to_vec4(img.color);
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
    Vec4 ink = looks_->skin.ink_light;
    Vec4 cut = c;
    float icon_fill = 0.56f;
    const Vec4& sk = looks_->skin.shadow;
    const Vec4 shadow_colour(sk.r, sk.g, sk.b, sk.a * alpha);
    switch (img.style) {
        case ImageStyle::panel: {
            const BoxShadow shadow{shadow_colour, 8.0f * k, 16.0f * k};
            ui_box(cx, cy, hw, hh, corner, 0.0f, c, 1.5f * k, 0.35f, 1e9f, &shadow);
            break;
        }
        case ImageStyle::round_button:
            corner = std::min(hw, hh);
            [[fallthrough]];
        case ImageStyle::button: {
            // A pressed plate sits on the tank: no shadow.
            const BoxShadow shadow{shadow_colour, 4.0f * k, 7.0f * k};
            ui_box(cx, cy, hw, hh, corner, 0.0f, c, 1.2f * k, 1.0f, 1e9f,
                   pressed ? nullptr : &shadow);
            ink = looks_->skin.ink_dark;
            ink.a = alpha;
            break;
        }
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
            ink = looks_->skin.ink_dark;
            ink.a = alpha;
            break;
        case ImageStyle::icon:
            ink = c;
            icon_fill = 0.92f;
            cut = Vec4(Vec3(looks_->skin.icon_cut), c.a);
            break;
        case ImageStyle::plain:
            ui_box(cx, cy, hw, hh, 0.0f, 0.0f, c);
            break;
    }
    if (!img.icon) return;
    if (const auto* shapes = looks_->icon(img.icon)) {
        if (img.style != ImageStyle::icon) ink.a = alpha * (disabled ? 0.6f : 1.0f);
        draw_icon(*shapes, {cx, cy}, std::min(hw, hh) * icon_fill, ink, cut);
    }
}

void FrameRenderer::draw_icon(const std::vector<IconShape>& shapes, Vec2 centre, float s,
                              const Vec4& color, const Vec4& cut_color) {
    for (const IconShape& sh : shapes) {
        Vec4 c = sh.cut ? cut_color : color;
        c.a *= sh.alpha;
        const Vec2 a = centre + sh.a * s;
        switch (sh.kind) {
            case IconShape::disc:
                ui_disc(a, 0.0f, sh.r * s, 0.0f, 7.0f, c);
                break;
            case IconShape::ring:
                ui_disc(a, sh.r * s, sh.width * s * 0.5f, 0.0f, 7.0f, c);
                break;
            case IconShape::arc:
                ui_disc(a, sh.r * s, sh.width * s * 0.5f, sh.b.x, sh.b.y, c);
                break;
            case IconShape::segment:
                ui_segment(a, centre + sh.b * s, sh.width * s * 0.5f, c);
                break;
            case IconShape::triangle:
                ui_triangle(a, centre + sh.b * s, centre + sh.c * s, c);
                break;
            case IconShape::box:
                ui_box(a.x, a.y, sh.b.x * s, sh.b.y * s, sh.r * s, 0.0f, c);
                break;
        }
    }
}

void FrameRenderer::draw_label(const Label& label, float x, float y, float w, float h, float alpha,
                               float k) {
    if (label.text.empty()) return;
    Vec4 colour = to_vec4(label.color);
    colour.a *= alpha;
    if (colour.a <= 0.0f) return;
    float size = label.size;
    int px = std::clamp(static_cast<int>(std::lround(size * scale_)), 6, 400);
    float u = size * k / static_cast<float>(px);  // logical units per raster pixel
    TextBlock block = layout_text(label.text, px, label.bold, w / u);
    if (label.shrink_to_fit) shrink_to_fit(label, w, h, k, size, px, u, block);
    const float top = y + (h - block.height * u) * 0.5f;
    const Vec4& ts = looks_->skin.text_shadow;
    const Vec4 shadow(ts.r, ts.g, ts.b, ts.a * colour.a);
    const float drop = std::max(1.5f, size * 0.05f) * k;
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

// A text too long for one line is first drawn smaller on one line, down to 70 % of its size;
// longer ones wrap between words, smaller still until every word fits the width (never broken
// inside) and the lines fit the height, down to a third of the label's size.
void FrameRenderer::shrink_to_fit(const Label& label, float w, float h, float k, float& size,
                                  int& px, float& u, TextBlock& block) {
    auto resize = [&](float to) {
        size = to;
        px = std::clamp(static_cast<int>(std::lround(size * scale_)), 6, 400);
        u = size * k / static_cast<float>(px);
    };
    auto width_of = [&](std::string_view text) {
        return layout_text(text, px, label.bold, 0.0f).width * u;
    };
    const float line = width_of(label.text);
    if (line > w && line * 0.7f <= w) {
        resize(size * w / line * 0.98f);
    } else if (line > w || block.height * u > h) {
        const float least = label.size / 3.0f;
        for (int step = 0; step < 4 && size > least; ++step) {
            float widest = 0.0f;
            for (std::size_t from = 0; from < label.text.size();) {
                std::size_t to = label.text.find(' ', from);
                if (to == std::string::npos) to = label.text.size();
                if (to > from)
                    widest = std::max(widest, width_of({label.text.data() + from, to - from}));
                from = to + 1;
            }
            const float over = std::max(widest / w, block.height * u / h);
            if (over <= 1.0f) break;
            resize(std::max(least, size / over * 0.98f));
            block = layout_text(label.text, px, label.bold, w / u);
        }
    }
    // Measuring may have started the atlas over: lay the text out again.
    block = layout_text(label.text, px, label.bold, w / u);
}

void FrameRenderer::draw_text_input(const TextInput& input, const Label* style, float x, float y,
                                    float w, float h, float alpha, float k, double time) {
    const float size = style ? style->size : std::clamp(h / k * 0.5f, 16.0f, 48.0f);
    Vec4 colour = style ? to_vec4(style->color) : looks_->skin.ink_light;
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
    const float line_h = block.height * u;
    if (input.focused && input.selected && !input.text.empty()) {
        const float from = std::max(left, x + pad * 0.5f);
        const float to = std::min(left + typed.caret_x * u + 2.0f * k, x + w - pad * 0.5f);
        // A soft pill behind the selected text, its round ends just past the first and last
        // glyph.
        const float half = line_h * 0.45f;
        const float mid = top + line_h * 0.5f;
        ui_segment({from + half * 0.3f, mid}, {std::max(from + half * 0.3f, to - half * 0.3f), mid},
                   half, Vec4(Vec3(looks_->skin.caret), 0.26f * alpha));
    }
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
    if (!input.composition.empty()) {
        const float from = left + typed.caret_x * u;
        const float to = left + block.caret_x * u;
        ui_segment({from, top + line_h * 0.95f}, {to, top + line_h * 0.95f}, 1.0f * k,
                   Vec4(0.75f, 0.85f, 1.0f, colour.a));
    }
    if (input.focused && std::fmod(time, 1.0) < 0.6) {
        const float cx = left + (empty ? 0.0f : typed.caret_x) * u + 2.0f * k;
        ui_segment({cx, top + line_h * 0.12f}, {cx, top + line_h * 0.88f}, 1.4f * k,
                   Vec4(Vec3(looks_->skin.caret), looks_->skin.caret.a * alpha));
    }
}

void FrameRenderer::draw_busy(float seconds) {
    // A dim disc with a turning arc, in the middle of the screen.
    const Vec2 c(kScreenWidth * 0.5f, kScreenHeight * 0.5f);
    ui_disc(c, 0.0f, 46.0f, 0.0f, 7.0f, Vec4(0.02f, 0.03f, 0.1f, 0.55f));
    const float start = std::fmod(seconds * 5.0f, 2.0f * kPi);
    const float sweep = 2.2f + 1.6f * std::sin(seconds * 2.5f);
    ui_disc(c, 26.0f, 4.5f, start, sweep, Vec4(0.78f, 0.86f, 1.0f, 0.95f));
    flush_ui();
}

}  // namespace nl
