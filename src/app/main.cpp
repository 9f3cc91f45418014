#include "app/run.h"
#include "scenes/scenes.h"

int main(int argc, char** argv) {
    nl::GameHooks hooks;
    hooks.register_scenes = nl::register_game_scenes;
    hooks.register_looks = nl::register_game_looks;
    hooks.fields = nl::game_fields;
    hooks.reset_class_state = nl::reset_game_class_state;
    hooks.display_japanese = nl::game_speaks_japanese;
    hooks.register_clips = nl::register_game_clips;
    return nl::run_app(argc, argv, hooks);
}
