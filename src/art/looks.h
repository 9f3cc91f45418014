// The aquarium's looks as the renderer knows them: the ids of its models, backdrops and icons,
// and their registration into a look library (meshes, materials, programs, the skin).
#pragma once

#include <string>
#include <string_view>

#include "art/meshes.h"
#include "platform/looks.h"

namespace nl::art {

inline constexpr MeshId kTankMesh{1};
inline constexpr MeshId kFloorMesh{2};
// Jellyfish of kind 1..8, as seen near or small on the screen.
MeshId jelly_mesh(int kind, Detail detail = Detail::near);
// The backdrops, 0 .. kBackgrounds - 1.
MeshId background_mesh(int background);

namespace icons {
inline constexpr IconId push_left{1}, push_right{2}, up{3}, down{4}, feed{5}, camera{6}, menu{7},
    close{8}, back{9}, shop{10}, sound_on{11}, sound_off{12}, music{13}, plus{14}, minus{15},
    check{16}, star{17}, heart{18}, info{19}, question{20}, home{21}, video{22}, share{23},
    gear{24}, lock{25}, tank{26}, jelly{27}, picture{28}, coin{29}, pencil{30}, point_up{31},
    point_down{32}, point_left{33}, point_right{34};
}  // namespace icons

// The icon of that name ("feed", "close", ...; see shapes.h), or none: for tables of buttons
// written with their icons' names, resolved once when the objects are built.
IconId icon_named(std::string_view name);

// Everything above, into `library`; false with the first failure in `error`.
bool register_looks(LookLibrary& library, std::string& error);

}  // namespace nl::art
