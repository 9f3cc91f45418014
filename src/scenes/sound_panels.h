// The music and the sound switch as the scenes show them: the music of a scene, and the content
// of the menu's music panel (the eight pieces with their marks, and the sound on/off button).
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace nl {

class bgm_no;

// "bgm1" .. "bgm8": the looping piece, tagged "bgm", that starts as soon as it is made.
Template music_template(Engine& e, int piece);
// The object "bgm_no" with the scene's music, which starts with the scene.
bgm_no& add_scene_music(Engine& e);
// Fills the music panel's card (600 wide, 780 high): the buttons "bgm1" .. "bgm8", each with
// its mark "bgm1s" .. "bgm8s" (handed to `music`) and the piece's name, and the sound button.
void fill_music_panel(Engine& e, bgm_no& music, Object& card);
// The sound on/off button "sound_b" with its two looks "sound_on" and "sound_off".
Object& build_sound_button(Engine& e, Rect r, Object* parent = nullptr);

}  // namespace nl
