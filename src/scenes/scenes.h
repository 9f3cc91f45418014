// The game's scenes, registered by name; the first one is where the app starts.
#pragma once

namespace nl {

class Engine;
// Registers every scene of the game and sets the first scene.
void register_game_scenes(Engine& e);

}  // namespace nl
