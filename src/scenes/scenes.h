// The game's scenes, registered by name; the first one is where the app starts.
#pragma once

#include <string>

#include "platform/fields.h"

namespace nl {

class Engine;
class AudioOutput;
class LookLibrary;
struct Device;

// Registers every scene of the game and sets the first scene.
void register_game_scenes(Engine& e);
// The state object's fields by name, for the script driver; empty when there is none.
FieldTable game_fields(Engine& e);
// Forgets what the game's classes remember across runs, for a new run in the same process.
void reset_game_class_state();
// The display-language rule, for the app's own notices.
bool game_speaks_japanese(const Device& d);
// Registers every clip the scenes ask for (the effects and the music, made in art/).
void register_game_clips(AudioOutput& out);
// Registers everything the game shows (its models, backdrops, icons and programs) for a window.
bool register_game_looks(LookLibrary& library, std::string& error);

}  // namespace nl
