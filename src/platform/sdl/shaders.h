// The renderer's shader sources, without their version line (gl_util adds the one the context
// speaks). Colours leave every shader premultiplied: one blend function serves see-through and
// additive light alike.
#pragma once

namespace nl::shaders {

// Models are shaded per vertex (they are finely divided): cheap on small GPUs and in software.
// Only the floor's caustics are worked out per pixel.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec3 a_extra;  // along, seed, part (+8: adds light)
uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform vec4 u_anim;    // pulse cycles, time, size, pulses
uniform vec4 u_motion;  // the trailing parts' lag in model space, sway
uniform vec4 u_shape;   // pulse depth, inner light strength, fog start, fog depth
uniform vec3 u_light;   // the inner light's colour
uniform vec3 u_cam;
uniform vec4 u_tint;
uniform vec4 u_rim;
uniform float u_glow;
uniform vec3 u_fog;
uniform vec3 u_sand;
out vec4 v_color;
out vec3 v_world;
out float v_floor;
// A bell closes fast and opens slowly.
float contraction(float cycles) {
    float ph = fract(cycles);
    return ph < 0.3 ? smoothstep(0.0, 0.3, ph) : 1.0 - smoothstep(0.3, 1.0, ph);
}
vec3 rainbow(float h) {
    return clamp(abs(fract(h + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
}
void main() {
    vec3 p = a_pos;
    int code = int(a_extra.z + 0.5);
    bool adds = code >= 8;
    int part = adds ? code - 8 : code;
    float along = a_extra.x;
    float seed = a_extra.y;
    float t = u_anim.y;
    float c = 0.0;
    v_floor = 0.0;
    // Jellyfish: the bell's axis is z, across it x and y.
    if (u_anim.w > 0.5) {
        float size = u_anim.z;
        float depth = u_shape.x;
        c = contraction(u_anim.x);
        if (part == 0 || part == 5 || part == 6) {
            p.xy *= 1.0 - depth * 0.13 * c * pow(along, 1.5);
            p.z += size * depth * 0.05 * c * (1.0 - along);
        } else {
            // The pulse runs down the arms and tentacles a little late.
            float late = contraction(u_anim.x - along * 0.35);
            p.xy *= 1.0 - depth * 0.1 * late * (1.0 - 0.6 * along);
            p.z += size * depth * 0.05 * late * (1.0 - along);
            float amp = (part == 2 ? 0.11 : 0.06) * size * u_motion.w * pow(along, 1.3);
            float w = t * 1.3 + seed * 6.2831853 - along * 4.0;
            p.x += sin(w) * amp;
            p.y += cos(w * 0.8 + 1.3) * amp;
            // Trailing behind the body's motion, more towards the tip.
            vec3 lag = u_motion.xyz * pow(along, 1.2);
            p += vec3(lag.xy, lag.z * 0.3);
        }
    }
    vec4 world = u_model * vec4(p, 1.0);
    gl_Position = u_view_proj * world;
    v_world = world.xyz;
    vec3 n = normalize(mat3(u_model) * a_normal);
    vec3 v = normalize(u_cam - world.xyz);
    if (part == 3) {
        float light = 0.45 + 0.55 * max(n.y, 0.0);
        vec3 col = a_color.rgb * u_sand * u_tint.rgb * light;
        // The floor fades into the water towards its edges.
        v_color = vec4(mix(col, u_fog, 0.15 + 0.5 * along), 1.0);
        v_floor = 1.0 - along * 0.6;
        return;
    }
    if (part == 4) {
        float facing = 0.5 + 0.5 * abs(dot(n, v));
        float a = a_color.a * u_tint.a * facing;
        // Light caught by the glass: mostly added, a little covering.
        v_color = vec4(a_color.rgb * a, a * 0.3);
        return;
    }
    float ndv = abs(dot(n, v));
    float fres = pow(1.0 - ndv, 2.0);
    float a;
    vec3 col = a_color.rgb;
    vec3 add = vec3(0.0);
    float pulse_light = 0.75 + 0.35 * c;
    if (part == 0) {
        a = a_color.a * (0.32 + 1.1 * fres);
        col *= 0.75 + 0.4 * (1.0 - along);
        float band = smoothstep(0.8, 1.0, along);
        add = u_rim.rgb * u_rim.a * (0.6 * fres + 0.35 * band) * u_glow;
        add += u_light * u_shape.y * pow(1.0 - along, 1.5) * pulse_light * u_glow;
    } else if (part == 6) {
        a = a_color.a * (0.85 + 0.3 * fres);
        add = col * 0.3 * u_glow * a * pulse_light;
    } else if (part == 5) {
        // Combs: light runs down each row in a wave and breaks into colours.
        float wave = 0.5 + 0.5 * sin(along * 14.0 - t * 6.0 + seed * 6.2831853);
        wave = wave * wave * wave;
        vec3 hue = rainbow(fract(along * 1.3 - t * 0.35 + seed * 0.5 + ndv * 0.6));
        a = a_color.a * (0.12 + 0.35 * wave);
        col = mix(vec3(1.0), hue, 0.5);
        add = hue * (0.12 + 1.1 * wave) * a_color.a * u_glow;
    } else if (part == 1) {
        a = a_color.a * (0.75 + 0.35 * fres);
        add = col * 0.25 * u_glow * a;
    } else {
        a = a_color.a;
        add = col * 0.4 * u_glow * a;
    }
    if (adds) {
        add += col * a * 1.5 * u_glow * pulse_light;
        a = 0.0;
    }
    a = clamp(a * u_tint.a, 0.0, 1.0);
    col *= u_tint.rgb;
    add *= u_tint.rgb * u_tint.a;
    // Far jellyfish sink a little into the water's colour.
    float f = clamp((length(u_cam - world.xyz) - u_shape.z) / u_shape.w, 0.0, 0.4);
    v_color = vec4(mix(col, u_fog, f) * a + add * (1.0 - f), a);
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec4 v_color;
in vec3 v_world;
in float v_floor;
uniform float u_time;
uniform vec3 u_caustic;
out vec4 o_color;
void main() {
    vec4 c = v_color;
    if (v_floor > 0.01) {
        // Caustics: the light folded by the waves above into a moving net of bright lines.
        vec2 p = v_world.xz * vec2(1.3, 0.9) - 250.0;
        vec2 q = p;
        float t = u_time * 0.3 + 23.0;
        float sum = 1.0;
        for (int n = 0; n < 3; ++n) {
            float tn = t * (1.0 - 3.5 / float(n + 1));
            q = p + vec2(cos(tn - q.x) + sin(tn + q.y), sin(tn - q.y) + cos(tn + q.x));
            sum += 1.0 / length(vec2(p.x / (sin(q.x + tn) / 0.005), p.y / (cos(q.y + tn) / 0.005)));
        }
        float l = 1.17 - pow(sum / 3.0, 1.4);
        l = pow(abs(l), 8.0);
        c.rgb += u_caustic * (l * 1.4 + 0.04) * v_floor;
    }
    o_color = c;
}
)";

inline constexpr const char* kBackgroundVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kBackgroundFragment = R"(
in vec2 v_uv;
uniform vec3 u_top;
uniform vec3 u_middle;
uniform vec3 u_bottom;
uniform vec3 u_haze;
uniform vec3 u_shaft;
uniform vec3 u_speck;
uniform vec4 u_mood;  // shafts, stars, aurora, moon
uniform float u_time;
uniform float u_aspect;  // height over width
out vec4 o_color;
float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
// Soft points on a grid of cells, one per cell at a random place, drifting upwards.
float specks(vec2 uv, float cells, float speed, float radius, float t) {
    vec2 g = vec2(uv.x * cells, uv.y * cells * u_aspect + t * speed);
    vec2 id = floor(g);
    vec2 f = fract(g);
    float h = hash(id);
    vec2 at = vec2(0.2 + 0.6 * hash(id + 7.1), 0.2 + 0.6 * hash(id + 3.7));
    at.x += 0.15 * sin(t * 0.7 + h * 30.0);
    float d = length(f - at);
    float on = step(0.55, h);
    return on * (1.0 - smoothstep(0.0, radius, d)) * (0.5 + 0.5 * sin(t * 1.3 + h * 50.0));
}
void main() {
    vec2 uv = v_uv;
    float t = u_time;
    float y = uv.y;
    vec3 c = y > 0.5 ? mix(u_middle, u_top, (y - 0.5) * 2.0) : mix(u_bottom, u_middle, y * 2.0);
    vec2 d = vec2((uv.x - 0.5) * 1.6, 1.0 - y);
    c += u_haze * 0.2 * exp(-dot(d, d) * 3.0);
    // Light shafts: slanted soft beams from the surface, fading with depth.
    float x = uv.x + (1.0 - y) * 0.32;
    float beams = pow(0.5 + 0.5 * sin(x * 9.0 + t * 0.11), 6.0) * 0.6 +
                  pow(0.5 + 0.5 * sin(x * 15.0 - t * 0.17 + 1.7), 10.0) * 0.5 +
                  pow(0.5 + 0.5 * sin(x * 5.0 + t * 0.07 + 4.0), 4.0) * 0.35;
    beams *= (0.75 + 0.25 * sin(t * 0.5 + x * 3.0));
    c += u_shaft * beams * u_mood.x * 0.16 * smoothstep(0.15, 1.0, y) * smoothstep(0.15, 1.0, y);
    // A moon seen through the moving surface.
    if (u_mood.w > 0.0) {
        vec2 m = vec2(uv.x + 0.005 * sin(y * 60.0 + t * 1.5), y) - vec2(0.76, 0.83);
        m.y *= u_aspect;
        float r = length(m);
        float disc = 1.0 - smoothstep(0.045, 0.07, r);
        c += u_haze * u_mood.w * (0.4 * disc + 0.3 * exp(-r * r * 30.0) + 0.12 * exp(-r * r * 4.0));
    }
    // Aurora: a folding curtain of light near the top, green at its sharp lower hem, fading
    // upwards into violet, with fine vertical rays drifting along it.
    if (u_mood.z > 0.0) {
        float hem = 0.74 + 0.06 * sin(uv.x * 3.1 + t * 0.09) + 0.025 * sin(uv.x * 8.3 - t * 0.17);
        float above = y - hem;
        float curtain = above > 0.0 ? exp(-above * 7.0) : exp(-above * above * 900.0);
        float rays = 0.6 + 0.4 * sin(uv.x * 55.0 + 3.0 * sin(uv.x * 6.0 + t * 0.25));
        float sweep = 0.55 + 0.45 * sin(uv.x * 2.3 - t * 0.13);
        vec3 col = mix(u_haze, vec3(0.62, 0.5, 1.0), smoothstep(0.0, 0.18, above));
        c += col * u_mood.z * curtain * rays * sweep * 0.42;
    }
    // Stars in the deep, twinkling.
    if (u_mood.y > 0.0) {
        vec2 g = uv * vec2(60.0, 60.0 * u_aspect);
        vec2 id = floor(g);
        float h = hash(id);
        vec2 at = vec2(hash(id + 1.3), hash(id + 8.9));
        float s = step(0.9, h) * (1.0 - smoothstep(0.0, 0.11 + 0.1 * hash(id + 4.0), length(fract(g) - at)));
        s *= 0.45 + 0.55 * sin(t * (1.0 + 2.0 * hash(id + 2.2)) + h * 80.0);
        c += u_speck * u_mood.y * max(s, 0.0) * 1.2;
    }
    // Drifting specks at two depths.
    float sp = specks(uv, 14.0, 0.05, 0.1, t) * 0.35 + specks(uv + 0.37, 26.0, 0.09, 0.09, t) * 0.22;
    c += u_speck * sp;
    // Vignette.
    vec2 q = (uv - 0.5) * vec2(1.25, 0.95);
    c *= 1.0 - 0.55 * pow(dot(q, q) * 1.9, 1.4);
    o_color = vec4(max(c, 0.0), 1.0);
}
)";

// The background is drawn at half size (it is all soft light) and scaled up by this pass, which
// dithers at the full size: dark gradients band badly in 8 bits (interleaved gradient noise).
inline constexpr const char* kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    o_color = vec4(texture(u_texture, v_uv).rgb + (n - 0.5) / 255.0, 1.0);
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
    if (shape == 0) {
        a = exp(-r * r * 3.5) * (1.0 - smoothstep(0.85, 1.0, r));
    } else if (shape == 1) {
        // A ripple: a bright thin ring with a faint trailing wake inside it.
        float ring = smoothstep(0.72, 0.86, r) * (1.0 - smoothstep(0.88, 0.98, r));
        float wake = smoothstep(0.3, 0.85, r) * (1.0 - smoothstep(0.85, 0.9, r)) * 0.25;
        a = ring + wake;
    } else if (shape == 2) {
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
    } else if (shape == 4) {
        // Feed: a warm pellet with a soft glow.
        float core = 1.0 - smoothstep(0.28, 0.42, r);
        float glow = exp(-r * r * 5.0) * 0.5;
        a = max(core, glow);
        vec3 c = mix(v_color.rgb, vec3(1.0, 0.98, 0.9), core * (1.0 - smoothstep(0.0, 0.3, length(q - vec2(-0.1, 0.1)))));
        o_color = vec4(c * a * v_color.a, core * v_color.a);
        return;
    } else {
        a = texture(u_atlas, v_uv).r;
    }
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
uniform vec2 u_screen;
out vec2 v_local;
out vec4 v_color;
out vec4 v_p0;
out vec4 v_p1;
void main() {
    v_local = a_local;
    v_color = a_color;
    v_p0 = a_p0;
    v_p1 = a_p1;
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 v_local;
in vec4 v_color;
in vec4 v_p0;
in vec4 v_p1;
uniform sampler2D u_atlas;
out vec4 o_color;
float sd_box(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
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
    if (mode == 1) {
        float a = texture(u_atlas, v_local).r * v_color.a;
        o_color = vec4(v_color.rgb * a, a);
        return;
    }
    float d;
    vec3 col = v_color.rgb;
    if (mode == 0) {
        d = sd_box(v_local, v_p0.xy, v_p0.z);
        float soft = max(v_p0.w, aa);
        float a = 1.0 - smoothstep(-soft, soft, d);
        a *= 1.0 - smoothstep(-aa, aa, v_local.x - v_p1.y);
        float gloss = v_p1.z;
        if (gloss != 0.0) {
            float t = clamp((v_local.y + v_p0.y) / max(2.0 * v_p0.y, 1e-3), 0.0, 1.0);
            col *= 1.0 + gloss * (0.16 - 0.32 * t);
            col += vec3(gloss * 0.12) * (1.0 - smoothstep(0.0, 0.5, t));
        }
        float bw = v_p1.x;
        if (bw > 0.0) {
            float edge = smoothstep(-bw - aa, -bw + aa, d);
            col = mix(col, mix(col, vec3(1.0), 0.5), edge * 0.85);
        }
        a *= v_color.a;
        o_color = vec4(col * a, a);
        return;
    }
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
    o_color = vec4(col * a, a);
}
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
