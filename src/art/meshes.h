// Procedural models of the aquarium as plain vertex arrays: the eight jellyfish, the tank, its
// floor, and the gradient backgrounds. No graphics API here; the renderer uploads them once.
//
// Model space is the game's: y up, x right, +z forward. A jellyfish's bell is about as wide as
// its body in the aquarium (0.85 to 2.1 units); it swims bell first, so the bell's top points along
// +z (forward) and the tentacles trail along -z, and x and y are across the bell. The
// tank is the aquarium's tank in place (kTankInner), drawn by an object at the origin; the floor
// is a unit square at y = 0.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/looks.h"
#include "platform/math.h"

namespace nl::art {

// What a vertex belongs to; the model program (art/shaders.h) moves and shades each part its own
// way.
enum class Part : std::uint8_t {
    bell = 0,      // the translucent dome; pulses
    inner = 1,     // oral arms and lobes; pulse and sway gently
    tentacle = 2,  // trailing strips; sway, more towards the tip
    solid = 3,     // opaque, lit from above (the floor, shaded per pixel)
    glass = 4,     // the tank's glass edges
    comb = 5,      // a comb jelly's plates: rainbow light running along the row
    pattern = 6,   // markings on the bell (rings, spots, stripes); move with it
};
// Added to a vertex's part: it adds light to what is behind instead of covering it.
inline constexpr float kLightFlag = 8.0f;

struct Box {
    Vec3 low, high;
};
// The water inside the aquarium's tank, as the main scene builds its walls.
inline constexpr Box kTankInner{{-3.0f, -3.9f, -11.9f}, {3.0f, 10.0f, 0.2f}};

// A vertex's `along` is 0..1 from apex to rim on the bell and from root to tip on a tentacle;
// `seed` is 0..1 per strip (it desynchronises the sway, or a comb's row); `part` is a Part. On
// the floor, along and seed are where a corner lies on it, -1..1 across and along.
using MeshVertex = nl::MeshVertex;

struct Mesh : nl::Mesh {
    bool pulses = false;  // a jellyfish: its bell pulses and its threads trail
};

// How closely a model is seen: a jellyfish small on the screen is drawn with fewer rows and
// columns (half as many), which looks the same at that size and costs far less.
enum class Detail { near, far };
// The model for a Model component's mesh name: "jelly_1" .. "jelly_8", "tank", "floor".
// Built on first use and kept; nullptr for a name with no model (including backgrounds).
const Mesh* find_mesh(std::string_view name, Detail detail = Detail::near);

// Per-kind look of the jellyfish, shared by the mesh and the renderer's glow.
struct JellyLook {
    Vec4 body;                  // bell colour and its base opacity
    Vec4 rim;                   // rim light
    Vec4 tentacle;              // tentacle colour
    Vec4 inner;                 // inner pattern colour
    float size = 1.0f;          // bell diameter
    float bell_height = 0.55f;  // relative to the diameter
    int tentacles = 8;
    float tentacle_length = 1.2f;        // relative to the diameter
    int lobes = 8;                       // scallops of the rim
    float pulse_rate = 0.8f;             // pulses per second of animation phase
    float pulse_depth = 1.0f;            // how far the bell closes in a pulse (0: not at all)
    float trail = 1.0f;                  // how far the trailing parts lag behind the body's motion
    float sway = 1.0f;                   // how far they wander on their own
    Vec4 light{1.0f, 1.0f, 1.0f, 0.3f};  // the inner light, strongest at the bell's top
};
// Kind 1..8; out-of-range kinds get kind 1's look.
const JellyLook& jelly_look(int kind);
// The kind of a "jelly_K" mesh name, or 0.
int jelly_kind(std::string_view mesh_name);

// A background: a vertical gradient through three colours, top to bottom, behind everything,
// with the light of its mood drawn over it by the renderer.
struct Gradient {
    Vec3 top;
    Vec3 middle;
    Vec3 bottom;
    Vec3 haze;                       // a soft glow from above
    Vec3 shaft{0.6f, 0.8f, 1.0f};    // light shafts from the surface
    Vec3 speck{0.7f, 0.85f, 1.0f};   // drifting specks
    Vec3 sand{0.42f, 0.44f, 0.52f};  // the floor's colour; caustics play on it in `shaft`
    float shafts = 1.0f;             // strength of the shafts
    float stars = 0.0f;              // 0..1: twinkling points in the deep
    float aurora = 0.0f;             // 0..1: curtains of light near the top
    float moon = 0.0f;               // 0..1: a moon's glow seen through the surface
};
// "bg_0" .. "bg_7": true and the background's gradient; false for any other name.
bool find_background(std::string_view name, Gradient& out);
inline constexpr int kBackgrounds = 8;

}  // namespace nl::art
