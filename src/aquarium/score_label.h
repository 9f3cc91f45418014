// The points label of the main screen: shows the player's points every frame.
#pragma once

#include "platform/engine.h"

namespace nl {

class Label;
class score;

class score_label : public Component {
public:
    Label* label = nullptr;

    void on_start() override;
    void on_frame() override;

private:
    score* score_ = nullptr;
};

}  // namespace nl
