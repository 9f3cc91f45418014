/*
 * Turns the art tables into the entries of a look library. register_looks sets the programs, skin
 * and ground colour, then adds the tank and floor, the jellyfish near and far, the backdrops and
 * the icons, stopping at the first failure. It takes its ids from the same functions and constants
 * that callers use, so both sides agree on them. Meshes go in as builder functions that look them
 * up by name.
 */
#include "art/looks.h"

#include <algorithm>
#include <array>
#include <utility>

#include "art/shaders.h"
#include "art/shapes.h"

namespace nl::art {

namespace {

constexpr std::uint16_t kFirstJelly = 10;  // near kinds 11..18, far 21..28
constexpr std::uint16_t kFirstBackground = 30;

// This table serves both the lookup by name and the registration, so a new icon needs a row here
// as well as shapes that find_icon knows under the same name.
constexpr std::pair<IconId, const char*> kIcons[] = {
    {icons::push_left, "push_left"}, {icons::push_right, "push_right"}, {icons::up, "up"},
    {icons::down, "down"},           {icons::feed, "feed"},             {icons::camera, "camera"},
    {icons::menu, "menu"},           {icons::close, "close"},           {icons::back, "back"},
    {icons::shop, "shop"},           {icons::sound_on, "sound_on"},     {icons::sound_off, "sound_off"},
    {icons::music, "music"},         {icons::plus, "plus"},             {icons::minus, "minus"},
    {icons::check, "check"},         {icons::star, "star"},             {icons::heart, "heart"},
    {icons::info, "info"},           {icons::question, "question"},     {icons::home, "home"},
    {icons::video, "video"},         {icons::share, "share"},           {icons::gear, "gear"},
    {icons::lock, "lock"},           {icons::tank, "tank"},             {icons::jelly, "jelly"},
    {icons::picture, "picture"},     {icons::coin, "coin"},             {icons::pencil, "pencil"},
    {icons::point_up, "point_up"},   {icons::point_down, "point_down"}, {icons::point_left, "point_left"},
    {icons::point_right, "point_right"},
};

// Fog starts 20 units from the eye and is at its thickest 25 further on.
constexpr Vec4 kFog{20.0f, 25.0f, 0.0f, 0.0f};

// What the model program reads for a jellyfish (art/shaders.h): size, that it pulses, how deep,
// how far its threads sway; its rim light; its inner light and how strong; the fog.
Material jelly_material(const JellyLook& look) {
    Material m;
    m.params = {Vec4(look.size, 1.0f, look.pulse_depth, look.sway), look.rim, look.light, kFog};
    return m;
}

// Tank and floor share the jellyfish's parameter layout; the 0 in second place switches the pulse
// off.
Material still_material() {
    Material m;
    m.params = {Vec4(1.0f, 0.0f, 0.0f, 0.0f), Vec4(0.0f), Vec4(0.0f), kFog};
    return m;
}

Backdrop backdrop_of(const Gradient& g) {
    Backdrop b;
    b.colours = {g.top, g.middle, g.bottom, g.haze, g.shaft, g.speck};
    b.mood = Vec4(g.shafts, g.stars, g.aurora, g.moon);
    b.fog = g.middle * 0.6f + g.bottom * 0.4f;
    b.ground = g.sand;
    // The cap holds the share of shaft colour to 0.25 + 0.3 = 0.55; shafts of 1.0 give 0.45.
    b.ground_light = g.shaft * (0.25f + 0.2f * std::min(g.shafts, 1.5f));
    return b;
}

// The name is moved into the function because the caller's string may be gone when it runs. The
// mesh it returns stays owned by the cache in find_mesh, and an unknown name gives null.
LookLibrary::MeshBuilder built(std::string name, Detail detail = Detail::near) {
    return [name = std::move(name), detail]() -> const nl::Mesh* {
        return find_mesh(name, detail);
    };
}

}  // namespace

MeshId jelly_mesh(int kind, Detail detail) {
    kind = std::clamp(kind, 1, 8);
    // Far ids lie ten above near ones: kind 3 is 13 near and 23 far. The highest, 28, stays below
    // the backdrops at 30.
    return MeshId{static_cast<std::uint16_t>(kFirstJelly + (detail == Detail::far ? 10 : 0) + kind)};
}

MeshId background_mesh(int background) {
    background = std::clamp(background, 0, kBackgrounds - 1);
    return MeshId{static_cast<std::uint16_t>(kFirstBackground + background)};
}

IconId icon_named(std::string_view name) {
    for (const auto& [id, n] : kIcons)
        if (name == n) return id;
    return IconId{};
}

bool register_looks(LookLibrary& lib, std::string& error) {
    lib.model_program = {shaders::kModelVertex, shaders::kModelFragment};
    lib.backdrop_program = {nullptr, shaders::kBackdropFragment};
    lib.skin = UiSkin{kInkDark, kInkLight, kIconCut,  kShadow,
                      kTextShadow, kCaret,  kFadeColour, kLetterbox};
    lib.bare_ground = Vec3(0.42f, 0.44f, 0.52f);

    // The chained conditions, here and in the loops, skip further adds after a failure, so error
    // keeps the first message.
    bool ok = lib.add_mesh(kTankMesh, built("tank"), still_material(), error) &&
              lib.add_mesh(kFloorMesh, built("floor"), still_material(), error);
    for (int kind = 1; ok && kind <= 8; ++kind) {
        const std::string name = "jelly_" + std::to_string(kind);
        const Material m = jelly_material(jelly_look(kind));
        ok = lib.add_mesh(jelly_mesh(kind), built(name), m, error) &&
             lib.add_mesh(jelly_mesh(kind, Detail::far), built(name, Detail::far), m, error);
    }
    for (int b = 0; ok && b < kBackgrounds; ++b) {
        Gradient g;
        find_background("bg_" + std::to_string(b), g);
        ok = lib.add_backdrop(background_mesh(b), backdrop_of(g), error);
    }
    for (const auto& [id, name] : kIcons) {
        if (!ok) break;
        const auto* shapes = find_icon(name);
        // A row without a drawing fails the whole registration and names the icon, so a misspelt
        // name shows up here.
        if (!shapes) {
            error = std::string("no icon is drawn for \"") + name + "\"";
            return false;
        }
        ok = lib.add_icon(id, *shapes, error);
    }
    return ok;
}

}  // namespace nl::art
