// The scene fader's state, for whoever draws it: the engine runs a faded scene load (cover,
// load, uncover) and the renderer draws `cover` over everything.
#pragma once

#include <string>

namespace nl {

struct FadeState {
    bool active = false;
    std::string target;
    double out_seconds = 0.0;
    double elapsed = 0.0;
    bool loaded = false;
    float cover = 0.0f;  // 0 clear, 1 fully covered
};

}  // namespace nl
