// The renderer's shader sources, without their version line (gl_util adds the one the context
// speaks). Colours leave every shader premultiplied: one blend function serves see-through and
// additive light alike.
#pragma once

namespace nl::shaders {

inline constexpr const char* kBackgroundVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The background is drawn at half size (it is all soft light) and scaled up by this pass, which
// dithers at the full size: dark gradients band badly in 8 bits (interleaved gradient noise).
// With u_flip it turns the picture upside down (a window's rows run top to bottom), the noise
// following each pixel to where it ends up. Where a pixel lies comes from v_uv alone, as in the
// backdrop's program: a software rasteriser builds a triangle set-up for each set of inputs a
// program reads (milliseconds, as the first frame is made), and the two then share one.
inline constexpr const char* kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D u_texture;
uniform float u_dither;
uniform float u_flip;
uniform vec2 u_size;  // the viewport's, in pixels
out vec4 o_color;
void main() {
    bool flip = u_flip > 0.5;
    vec2 uv = flip ? vec2(v_uv.x, 1.0 - v_uv.y) : v_uv;
    vec2 at = uv * u_size;
    float n = fract(52.9829189 * fract(dot(at, vec2(0.06711056, 0.00583715))));
    o_color = vec4(texture(u_texture, uv).rgb + (n - 0.5) / 255.0 * u_dither, 1.0);
}
)";

inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_shape;
uniform mat4 u_view_proj;
out vec2 v_uv;
out vec4 v_color;
out float v_shape;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_shape = a_shape;
    gl_Position = u_view_proj * vec4(a_pos, 1.0);
}
)";

// Sprites, one program for each kind (see the interface's below): built with SPRITE_LIGHT
// (glows and ripples), SPRITE_GLYPH (a glyph from the atlas) or neither (bubbles, hearts, feed).
// Shape codes 8 and up add light instead of covering.
inline constexpr const char* kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_shape;
uniform sampler2D u_atlas;
out vec4 o_color;
void main() {
    int shape = int(v_shape + 0.5);
    bool additive = shape >= 8;
    if (additive) shape -= 8;
    vec2 q = v_uv * 2.0 - 1.0;
    float r = length(q);
    float a;
#if defined(SPRITE_LIGHT)
    if (shape == 0) {
        a = exp(-r * r * 3.5) * (1.0 - smoothstep(0.85, 1.0, r));
    } else {
        // A ripple: a bright thin ring with a faint trailing wake inside it.
        float ring = smoothstep(0.72, 0.86, r) * (1.0 - smoothstep(0.88, 0.98, r));
        float wake = smoothstep(0.3, 0.85, r) * (1.0 - smoothstep(0.85, 0.9, r)) * 0.25;
        a = ring + wake;
    }
#elif defined(SPRITE_GLYPH)
    a = texture(u_atlas, v_uv).r;
#else
    if (shape == 2) {
        // A bubble: a clear body, a rim that catches light, a highlight and a faint glint.
        float body = 1.0 - smoothstep(0.86, 1.0, r);
        float rim = smoothstep(0.62, 0.86, r) * body;
        float shine = 1.0 - smoothstep(0.0, 0.24, length(q - vec2(-0.32, 0.34)));
        float glint = 1.0 - smoothstep(0.0, 0.1, length(q - vec2(0.36, -0.3)));
        a = max(max(rim * 0.9, 0.1 * body), max(shine, glint * 0.6));
    } else if (shape == 3) {
        vec2 p = vec2(abs(q.x) * 0.75, q.y * 0.75 + 0.5);
        float d;
        if (p.y + p.x > 1.0) {
            d = length(p - vec2(0.25, 0.75)) - 0.35355;
        } else {
            vec2 m = p - 0.5 * max(p.x + p.y, 0.0);
            d = sqrt(min(dot(p - vec2(0.0, 1.0), p - vec2(0.0, 1.0)), dot(m, m))) * sign(p.x - p.y);
        }
        // A filled heart with a soft glow around it and a small highlight.
        float heart = 1.0 - smoothstep(-0.03, 0.03, d);
        float glow = exp(-max(d, 0.0) * 9.0) * 0.45;
        float shine = (1.0 - smoothstep(0.0, 0.12, length(q - vec2(-0.32, 0.3)))) * heart;
        a = max(heart, glow);
        o_color = vec4((v_color.rgb * a + vec3(shine * 0.5)) * v_color.a, additive ? 0.0 : a * v_color.a);
        return;
    } else {
        // Feed: a warm pellet with a soft glow.
        float core = 1.0 - smoothstep(0.28, 0.42, r);
        float glow = exp(-r * r * 5.0) * 0.5;
        a = max(core, glow);
        vec3 c = mix(v_color.rgb, vec3(1.0, 0.98, 0.9), core * (1.0 - smoothstep(0.0, 0.3, length(q - vec2(-0.1, 0.1)))));
        o_color = vec4(c * a * v_color.a, core * v_color.a);
        return;
    }
#endif
    a *= v_color.a;
    o_color = vec4(v_color.rgb * a, additive ? 0.0 : a);
}
)";

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_p0;
layout(location = 4) in vec4 a_p1;
layout(location = 5) in vec4 a_p2;
layout(location = 6) in vec2 a_p3;
uniform vec2 u_screen;
out vec2 v_local;
out vec4 v_color;
out vec4 v_p0;
out vec4 v_p1;
out vec4 v_p2;
out vec2 v_p3;
void main() {
    v_local = a_local;
    v_color = a_color;
    v_p0 = a_p0;
    v_p1 = a_p1;
    v_p2 = a_p2;
    v_p3 = a_p3;
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// The interface's quads, one program for each kind (a software rasteriser pays for every branch
// on every pixel): the source is built with one of UI_GLYPH (a glyph from the atlas), UI_FILL
// (well inside a box: only its colour), UI_EDGE (a box's soft edge, border and gloss; with
// UI_SHADOW also the shadow under it) defined, or none (discs, arcs, segments, triangles by
// their mode).
// A plate and its shadow are one box: v_p2 the shadow's colour (none: zero), v_p3 how far down
// it falls and how soft it is. Laid under the plate in the shader, every pixel where both show
// is shaded and blended once.
inline constexpr const char* kUiFragment = R"(
in vec2 v_local;
in vec4 v_color;
in vec4 v_p0;
in vec4 v_p1;
in vec4 v_p2;
in vec2 v_p3;
uniform sampler2D u_atlas;
out vec4 o_color;
// A box's light from above: brighter at the top, a sheen on its upper half.
vec3 glossed(vec3 col) {
    float gloss = v_p1.z;
    if (gloss != 0.0) {
        float t = clamp((v_local.y + v_p0.y) / max(2.0 * v_p0.y, 1e-3), 0.0, 1.0);
        col *= 1.0 + gloss * (0.16 - 0.32 * t);
        col += vec3(gloss * 0.12) * (1.0 - smoothstep(0.0, 0.5, t));
    }
    return col;
}
#if defined(UI_GLYPH)
void main() {
    float a = texture(u_atlas, v_local).r * v_color.a;
    o_color = vec4(v_color.rgb * a, a);
}
#elif defined(UI_FILL)
void main() {
    // Well inside a box (and inside its shadow, if any): its colour, as the edge's formula
    // gives it there.
    vec3 col = glossed(v_color.rgb);
    float a = v_color.a, under = v_p2.a * (1.0 - a);
    o_color = vec4(col * a + v_p2.rgb * under, a + under);
}
#elif defined(UI_EDGE)
float sd_box(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    float aa = max(length(fwidth(v_local)), 1e-4) * 0.75;
    float d = sd_box(v_local, v_p0.xy, v_p0.z);
    float soft = max(v_p0.w, aa);
    float a = 1.0 - smoothstep(-soft, soft, d);
    a *= 1.0 - smoothstep(-aa, aa, v_local.x - v_p1.y);
    vec3 col = glossed(v_color.rgb);
    float bw = v_p1.x;
    if (bw > 0.0) {
        float edge = smoothstep(-bw - aa, -bw + aa, d);
        col = mix(col, mix(col, vec3(1.0), 0.5), edge * 0.85);
    }
    a *= v_color.a;
#if defined(UI_SHADOW)
    float shadow_soft = max(v_p3.y, aa);
    float under = (1.0 - smoothstep(-shadow_soft, shadow_soft,
                                    sd_box(v_local - vec2(0.0, v_p3.x), v_p0.xy, v_p0.z)));
    under *= v_p2.a * (1.0 - a);
    o_color = vec4(col * a + v_p2.rgb * under, a + under);
#else
    o_color = vec4(col * a, a);
#endif
}
#else
float sd_segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-6), 0.0, 1.0);
    return length(pa - ba * h);
}
float sd_triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
void main() {
    int mode = int(v_p1.w + 0.5);
    float aa = max(length(fwidth(v_local)), 1e-4) * 0.75;
    float d;
    if (mode == 2) {
        float r = length(v_local);
        d = v_p0.x <= 0.0 ? r - v_p0.y : abs(r - v_p0.x) - v_p0.y;
        if (v_p0.w < 6.28) {
            float ang = atan(v_local.y, v_local.x);
            float rel = mod(ang - v_p0.z, 6.2831853);
            if (rel > v_p0.w) {
                vec2 e1 = v_p0.x * vec2(cos(v_p0.z), sin(v_p0.z));
                vec2 e2 = v_p0.x * vec2(cos(v_p0.z + v_p0.w), sin(v_p0.z + v_p0.w));
                d = min(length(v_local - e1), length(v_local - e2)) - v_p0.y;
            }
        }
    } else if (mode == 3) {
        d = sd_segment(v_local, v_p0.xy, v_p0.zw) - v_p1.x;
    } else {
        d = sd_triangle(v_local, v_p0.xy, v_p0.zw, v_p1.xy);
    }
    float a = (1.0 - smoothstep(-aa, aa, d)) * v_color.a;
    o_color = vec4(v_color.rgb * a, a);
}
#endif
)";

inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    vec4 c = v_color * texture(u_texture, v_uv);
    o_color = vec4(c.rgb * c.a, c.a);
}
)";

}  // namespace nl::shaders
