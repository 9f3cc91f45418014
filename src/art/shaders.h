// The programs that shade the aquarium: the model program (jellyfish, the tank, its floor with
// caustics) and the backdrop program (the gradient water with its shafts, specks and moods).
// The renderer hands them its uniforms (platform/looks.h); colours leave them premultiplied.
#pragma once

namespace nl::art::shaders {

// Models are shaded per vertex (they are finely divided): cheap on small GPUs and in software.
// Only the floor is shaded per pixel, in the opaque parts' build of the program: it is one flat
// quad, and its colour from centre to edge, its sand ripples' light, its fade into the water and
// its caustics are worked out from where on it a pixel lies.
inline constexpr const char* kModelVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec3 a_extra;  // along, seed, part (+8: adds light)
uniform mat4 u_model;
uniform mat4 u_view_proj;
// The jelly's look (see jelly_material): size, pulses, pulse depth, sway; rim light; inner
// light's colour and strength; fog start and depth.
uniform vec4 u_material[4];
uniform vec4 u_motion;  // pulse cycles, the trailing parts' lag in model space
// The water the trailing parts stay in, in world space (w 1: there is one).
uniform vec4 u_inside_low;
uniform vec4 u_inside_high;
uniform float u_time;
uniform vec3 u_cam;
uniform vec4 u_tint;
uniform float u_glow;
uniform vec3 u_fog;
uniform vec3 u_ground;
out vec4 v_color;
out vec3 v_world;
out vec3 v_floor;  // on the floor: where, -1..1 across it; z 1 (0 elsewhere)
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
    float t = u_time;
    float c = 0.0;
    bool trailing = false;
    v_floor = vec3(0.0);
    // Jellyfish: the bell's axis is z, across it x and y.
    if (u_material[0].y > 0.5) {
        float size = u_material[0].x;
        float depth = u_material[0].z;
        c = contraction(u_motion.x);
        if (part == 0 || part == 5 || part == 6) {
            p.xy *= 1.0 - depth * 0.13 * c * pow(along, 1.5);
            p.z += size * depth * 0.05 * c * (1.0 - along);
        } else {
            // The pulse runs down the arms and tentacles a little late.
            trailing = true;
            float late = contraction(u_motion.x - along * 0.35);
            p.xy *= 1.0 - depth * 0.1 * late * (1.0 - 0.6 * along);
            p.z += size * depth * 0.05 * late * (1.0 - along);
            float amp = (part == 2 ? 0.11 : 0.06) * size * u_material[0].w * pow(along, 1.3);
            float w = t * 1.3 + seed * 6.2831853 - along * 4.0;
            p.x += sin(w) * amp;
            p.y += cos(w * 0.8 + 1.3) * amp;
            // Trailing behind the body's motion, more towards the tip.
            vec3 lag = u_motion.yzw * pow(along, 1.2);
            p += vec3(lag.xy, lag.z * 0.3);
        }
    }
    vec4 world = u_model * vec4(p, 1.0);
    // Arms and tentacles that reach the glass lie along it: they never pass through.
    if (trailing && u_inside_high.w > 0.5)
        world.xyz = clamp(world.xyz, u_inside_low.xyz, u_inside_high.xyz);
    gl_Position = u_view_proj * world;
    v_world = world.xyz;
    vec3 n = normalize(mat3(u_model) * a_normal);
    vec3 v = normalize(u_cam - world.xyz);
    if (part == 3) {
        // The floor's corners carry where they are on it in along and seed; the rest is the
        // fragment program's.
        v_color = vec4(a_color.rgb * u_ground * u_tint.rgb, 1.0);
        v_floor = vec3(a_extra.xy, 1.0);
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
        add = u_material[1].rgb * u_material[1].a * (0.6 * fres + 0.35 * band) * u_glow;
        add += u_material[2].rgb * u_material[2].w * pow(1.0 - along, 1.5) * pulse_light * u_glow;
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
    float f = clamp((length(u_cam - world.xyz) - u_material[3].x) / u_material[3].y, 0.0, 0.4);
    v_color = vec4(mix(col, u_fog, f) * a + add * (1.0 - f), a);
}
)";

inline constexpr const char* kModelFragment = R"(
in vec4 v_color;
in vec3 v_world;
in vec3 v_floor;
uniform float u_time;
uniform vec3 u_ground_light;
uniform mat4 u_model;
uniform vec3 u_fog;
uniform vec3 u_cam;
out vec4 o_color;
void main() {
    vec4 c = v_color;
#ifdef OPAQUE_PARTS
    if (v_floor.z > 0.5) {
        // Sand darker towards the edges, lit from above across gentle ripples, fading into the
        // water towards its edges.
        vec2 at = v_floor.xy;
        float edge = min(1.0, length(at) / 1.3);
        float wave = at.x * 14.0 + sin(at.y * 3.0) * 2.0;
        vec3 up = normalize(mat3(u_model) * vec3(-0.056 * cos(wave), 1.0, 0.0));
        vec3 col = c.rgb * (1.0 - 0.45 * edge) * (0.45 + 0.55 * max(up.y, 0.0));
        c.rgb = mix(col, u_fog, 0.15 + 0.5 * edge);
        // The ripples stand a little proud of the flat quad (0.004 at most): the eye meets the sand
        // that much nearer, which moves the caustics on it.
        vec3 normal = normalize(u_model[1].xyz);
        vec3 eye = normalize(v_world - u_cam);
        float rise = 0.004 * sin(wave) * length(u_model[1].xyz);
        vec3 sand = v_world + eye * (rise / min(dot(eye, normal), -0.05));
        // Caustics: the light folded by the waves above into a moving net of bright lines.
        vec2 p = sand.xz * vec2(1.3, 0.9) - 250.0;
        vec2 q = p;
        float t = u_time * 0.3 + 23.0;
        float sum = 1.0;
        for (int n = 0; n < 3; ++n) {
            float tn = t * (1.0 - 3.5 / float(n + 1));
            q = p + vec2(cos(tn - q.x) + sin(tn + q.y), sin(tn - q.y) + cos(tn + q.x));
            sum += 1.0 / length(vec2(p.x / (sin(q.x + tn) / 0.005), p.y / (cos(q.y + tn) / 0.005)));
        }
        float l = 1.17 - pow(sum / 3.0, 1.4);
        l *= l;  // to the eighth power
        l *= l;
        l *= l;
        c.rgb += u_ground_light * (l * 1.4 + 0.04) * (1.0 - edge * 0.6);
    }
#endif
    o_color = c;
}
)";

// Layers add onto a gradient whose halves meet at u_colour[1] at y 0.5; the vignette comes last so
// that it dims them all, leaving a corner about 31% of its light. Moon, aurora and stars are
// skipped at zero mood, while the specks are always drawn. Colours are shared: u_colour[3] tints
// haze, moon and the aurora's hem, u_colour[5] both specks and stars. Multiplying by u_aspect
// keeps grid cells square and the moon round. The aurora's two falloffs both give 1 at the hem, so
// no seam shows, yet 0.05 above it 70% remains and 0.05 below only about 11%.
inline constexpr const char* kBackdropFragment = R"(
in vec2 v_uv;
uniform vec3 u_colour[6];  // top, middle, bottom, haze, shafts, specks (see Gradient)
uniform vec4 u_mood;  // shafts, stars, aurora, moon
uniform float u_time;
uniform float u_aspect;  // height over width
out vec4 o_color;
float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
// Whole powers are products: a software rasteriser works out pow() the long way round.
float squared(float x) {
    return x * x;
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
    vec3 c = y > 0.5 ? mix(u_colour[1], u_colour[0], (y - 0.5) * 2.0) : mix(u_colour[2], u_colour[1], y * 2.0);
    vec2 d = vec2((uv.x - 0.5) * 1.6, 1.0 - y);
    c += u_colour[3] * 0.2 * exp(-dot(d, d) * 3.0);
    // Light shafts: slanted soft beams from the surface, fading with depth.
    float x = uv.x + (1.0 - y) * 0.32;
    // Three waves across, each raised to a power (the sixth, the tenth, the fourth) to narrow it.
    float b1 = squared(0.5 + 0.5 * sin(x * 9.0 + t * 0.11));
    float b2 = squared(0.5 + 0.5 * sin(x * 15.0 - t * 0.17 + 1.7));
    float b3 = squared(0.5 + 0.5 * sin(x * 5.0 + t * 0.07 + 4.0));
    float beams = b1 * b1 * b1 * 0.6 + squared(squared(b2)) * b2 * 0.5 + b3 * b3 * 0.35;
    beams *= (0.75 + 0.25 * sin(t * 0.5 + x * 3.0));
    c += u_colour[4] * beams * u_mood.x * 0.16 * smoothstep(0.15, 1.0, y) * smoothstep(0.15, 1.0, y);
    // A moon seen through the moving surface.
    if (u_mood.w > 0.0) {
        vec2 m = vec2(uv.x + 0.005 * sin(y * 60.0 + t * 1.5), y) - vec2(0.76, 0.83);
        m.y *= u_aspect;
        float r = length(m);
        float disc = 1.0 - smoothstep(0.045, 0.07, r);
        c += u_colour[3] * u_mood.w * (0.4 * disc + 0.3 * exp(-r * r * 30.0) + 0.12 * exp(-r * r * 4.0));
    }
    // Aurora: a folding curtain of light near the top, green at its sharp lower hem, fading
    // upwards into violet, with fine vertical rays drifting along it.
    if (u_mood.z > 0.0) {
        float hem = 0.74 + 0.06 * sin(uv.x * 3.1 + t * 0.09) + 0.025 * sin(uv.x * 8.3 - t * 0.17);
        float above = y - hem;
        float curtain = above > 0.0 ? exp(-above * 7.0) : exp(-above * above * 900.0);
        float rays = 0.6 + 0.4 * sin(uv.x * 55.0 + 3.0 * sin(uv.x * 6.0 + t * 0.25));
        float sweep = 0.55 + 0.45 * sin(uv.x * 2.3 - t * 0.13);
        vec3 col = mix(u_colour[3], vec3(0.62, 0.5, 1.0), smoothstep(0.0, 0.18, above));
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
        c += u_colour[5] * u_mood.y * max(s, 0.0) * 1.2;
    }
    // Drifting specks at two depths.
    float sp = specks(uv, 14.0, 0.05, 0.1, t) * 0.35 + specks(uv + 0.37, 26.0, 0.09, 0.09, t) * 0.22;
    c += u_colour[5] * sp;
    // Vignette.
    vec2 q = (uv - 0.5) * vec2(1.25, 0.95);
    c *= 1.0 - 0.55 * pow(dot(q, q) * 1.9, 1.4);
    o_color = vec4(max(c, 0.0), 1.0);
}
)";

}  // namespace nl::art::shaders
