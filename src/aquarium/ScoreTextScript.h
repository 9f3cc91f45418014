// The floating "+N" over a jellyfish after a tap or a push: it drifts up, fades, and is gone
// one second after it appeared.
#pragma once

#include <string>

#include "platform/engine.h"

namespace nl {

class ScoreTextScript : public Component {
public:
    float fadeTime = 0.5f;
    float startTime = 0.0f;
    int ran = 0;  // drift pattern 0..3
    std::string conbo;

    // Runs at creation rather than at the first frame, so that the one second is counted from
    // the moment the text appears.
    void on_create() override;
    void on_frame() override;
    void dest();
};

}  // namespace nl
