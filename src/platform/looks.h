// What the renderer can draw, registered once by the app before a window opens (the game's art
// makes it): models and backdrops by MeshId, icons by IconId, the two programs that shade the
// scene, and the interface's colours. Drawing never looks anything up by name; an id of 0 or an
// id registered twice is refused at registration, and a model whose id was never registered is
// reported (once) instead of being drawn as something else.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace nl {

// A registered model or backdrop; 0 is none.
struct MeshId {
    std::uint16_t value = 0;
    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const MeshId&) const = default;
};

// A registered icon; 0 is none.
struct IconId {
    std::uint16_t value = 0;
    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const IconId&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Models

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0, 1, 0};
    Vec4 color{1.0f};  // straight alpha
    // Three numbers the model program reads as it likes (the art's own meaning: how far along
    // its part a vertex lies, a per-strip seed, which part it belongs to).
    float along = 0.0f;
    float seed = 0.0f;
    float part = 0.0f;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    // The first `opaque_indices` indices are opaque, the rest translucent; of those, the last
    // `late_indices` are drawn after every other see-through thing (an enclosure's near side).
    // Opaque parts are ground, under everything else: the scene has no depth buffer.
    std::uint32_t opaque_indices = 0;
    std::uint32_t late_indices = 0;
    // The first `under_indices` of the see-through ones lie below the ground (what of an
    // enclosure's edges is in the sand): drawn before the opaque parts, which hide them where
    // they cover them, as a shell.
    std::uint32_t under_indices = 0;
    // Of the see-through indices after those, the first `shell_indices` form a shell drawn
    // inside first, then outside; the rest are drawn once, both sides together (threads,
    // markings).
    std::uint32_t shell_indices = 0xFFFFFFFFu;
    float radius = 0.5f;  // bounding sphere radius around the origin, at scale 1
};

// Numbers the model program reads for every model of one mesh (u_material[0..3]); what they
// mean is the program's business.
struct Material {
    std::array<Vec4, 4> params{Vec4(0.0f), Vec4(0.0f), Vec4(0.0f), Vec4(0.0f)};
};

// ---------------------------------------------------------------------------------------------
// Backdrops: a full-screen picture behind everything, and the light it casts on the models.
// The backdrop program reads `colours` (u_colour[0..5]) and `mood` (u_mood); the model program
// gets `fog`, `ground` and `ground_light` (u_fog, u_ground, u_ground_light). Colours are
// multiplied by the backdrop model's tint.
struct Backdrop {
    std::array<Vec3, 6> colours{Vec3(0.0f), Vec3(0.0f), Vec3(0.0f),
                                Vec3(0.0f), Vec3(0.0f), Vec3(0.0f)};
    Vec4 mood{0.0f};
    Vec3 fog{0.0f};
    Vec3 ground{0.0f};
    Vec3 ground_light{0.0f};
};

// GLSL sources without the version line (the renderer adds the one its context speaks). The
// model program is built twice: for models' opaque parts with OPAQUE_PARTS defined, and for
// their see-through parts without; work per pixel that only opaque parts need (the floor's
// light) goes under #ifdef OPAQUE_PARTS, so that see-through pixels do not pay for it.
struct ShaderSource {
    const char* vertex = nullptr;
    const char* fragment = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The interface

// One primitive of an icon. Icon space is the square -1..1 on both axes, y down (as on the
// screen), centred on the icon's rectangle; the renderer scales it to fit.
struct IconShape {
    enum Kind {
        disc,      // a: centre, r: radius
        ring,      // a: centre, r: radius, width: line width
        arc,       // a: centre, r: radius, width; b.x, b.y: start angle and sweep in radians
        segment,   // a to b with round ends, width: line width
        triangle,  // a, b, c filled
        box,       // a: centre, b: half size, r: corner radius
    };
    Kind kind = disc;
    Vec2 a{0.0f}, b{0.0f}, c{0.0f};
    float r = 0.0f;
    float width = 0.0f;
    float alpha = 1.0f;  // 0..1 of the icon's colour
    bool cut = false;    // punches out of what was drawn before (drawn in the plate's colour)
};

// The interface's colours, straight alpha.
struct UiSkin {
    Vec4 ink_dark{0.0f, 0.0f, 0.0f, 1.0f};   // text and icons on light plates
    Vec4 ink_light{1.0f, 1.0f, 1.0f, 1.0f};  // text and icons on dark glass
    Vec4 icon_cut{0.0f, 0.0f, 0.0f, 1.0f};   // what a bare icon's cut-outs show
    Vec4 shadow{0.0f, 0.0f, 0.0f, 0.35f};    // under panels and buttons
    Vec4 text_shadow{0.0f, 0.0f, 0.0f, 0.5f};
    Vec4 caret{1.0f, 1.0f, 1.0f, 0.9f};
    Vec3 fade{0.0f};                         // the scene fader's cover
    Vec4 letterbox{0.0f, 0.0f, 0.0f, 1.0f};  // beside the screen on a window of another shape
};

// ---------------------------------------------------------------------------------------------

class LookLibrary {
public:
    // Models are built on first draw, so runs without a window never pay for them. A builder
    // returns a mesh that lives as long as the library's user needs it, or nullptr.
    using MeshBuilder = std::function<const Mesh*()>;
    struct MeshEntry {
        MeshBuilder build;
        Material material;
    };

    // Each is false, saying why in `error`, for id 0, an id already taken (by a model or a
    // backdrop: they share one space), or an empty builder or icon.
    bool add_mesh(MeshId id, MeshBuilder build, const Material& material, std::string& error);
    bool add_backdrop(MeshId id, const Backdrop& backdrop, std::string& error);
    bool add_icon(IconId id, std::vector<IconShape> shapes, std::string& error);

    // nullptr for anything not registered.
    const MeshEntry* mesh(MeshId id) const;
    const Backdrop* backdrop(MeshId id) const;
    const std::vector<IconShape>* icon(IconId id) const;

    ShaderSource model_program;
    ShaderSource backdrop_program;
    UiSkin skin;
    // The ground's colour under water with no backdrop shown (the fog is the camera's clear
    // colour then).
    Vec3 bare_ground{0.4f};

private:
    bool claim(MeshId id, std::string& error) const;
    std::vector<std::unique_ptr<MeshEntry>> meshes_;  // by id
    std::vector<std::unique_ptr<Backdrop>> backdrops_;
    std::vector<std::unique_ptr<std::vector<IconShape>>> icons_;
};

}  // namespace nl
