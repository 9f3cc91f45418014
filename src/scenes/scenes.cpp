/*
 * Puts the scene list, the score state, the language rule, the sounds and the looks behind free
 * functions, with the work itself done in the modules they call.
 */
#include "scenes/scenes.h"

#include "art/looks.h"
#include "art/sounds.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "scenes/first_scene.h"
#include "scenes/loading_scenes.h"
#include "scenes/main_scene.h"
#include "scenes/shop_scenes.h"
#include "state/language.h"
#include "state/score.h"
#include "state/score_fields.h"

namespace nl {

void register_game_scenes(Engine& e) {
    e.register_scene(kFirstScene, build_first_scene);
    // Two names lead to one builder, so an edit to build_loading_scene changes both "load" and
    // "load2".
    e.register_scene("load", build_loading_scene);
    e.register_scene("load2", build_loading_scene);
    e.register_scene("main_s", build_main_scene);
    e.register_scene("shop_main", build_shop_main);
    e.register_scene("shop_kurage", build_shop_kurage);
    e.register_scene("shop_bg", build_shop_bg);
    e.set_first_scene(kFirstScene);
}

FieldTable game_fields(Engine& e) {
    // The table is made from the score object found at this moment, so ask again after that object
    // has been replaced.
    score* s = score::find(e);
    return s ? score_fields(*s) : FieldTable{};
}

void reset_game_class_state() {
    score::reset_class_state();
}

bool game_speaks_japanese(const Device& d) {
    return display_japanese(d);
}

void register_game_clips(AudioOutput& out) {
    art::add_game_clips(out.clips());
}

bool register_game_looks(LookLibrary& library, std::string& error) {
    return art::register_looks(library, error);
}

}  // namespace nl
