#include "app/run.h"
#include "scenes/scenes.h"
#include "state/score.h"
#include "state/score_fields.h"

int main(int argc, char** argv) {
    nl::GameHooks hooks;
    hooks.register_scenes = nl::register_game_scenes;
    hooks.fields = [](nl::Engine& e) {
        nl::score* s = nl::score::find(e);
        return s ? nl::score_fields(*s) : nl::FieldTable{};
    };
    hooks.reset_class_state = [] { nl::score::reset_class_state(); };
    return nl::run_app(argc, argv, hooks);
}
