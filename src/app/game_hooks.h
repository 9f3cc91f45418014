// Everything the app asks of this game, in one place: the programs that run the game (the
// desktop build, the benches, the proofs) start the app with these.
#pragma once

#include "app/app.h"
#include "scenes/scenes.h"

namespace nl {

inline GameHooks game_hooks() {
    GameHooks hooks;
    hooks.register_scenes = register_game_scenes;
    hooks.fields = game_fields;
    hooks.reset_class_state = reset_game_class_state;
    hooks.display_japanese = game_speaks_japanese;
    hooks.register_clips = register_game_clips;
    hooks.register_looks = register_game_looks;
    hooks.icon_named = game_icon_named;
    return hooks;
}

}  // namespace nl
