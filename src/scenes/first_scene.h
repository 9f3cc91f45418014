// The first scene: the persistent object "score" with the state object and the ad controller,
// the title and the button "start".
#pragma once

namespace nl {

class Engine;
inline constexpr const char* kFirstScene = "title";
void build_first_scene(Engine& e);

}  // namespace nl
