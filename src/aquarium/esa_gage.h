// The feeding gauge: full when feeding starts, empty when its countdown ends.
#pragma once

#include "platform/engine.h"

namespace nl {

class Image;
class score;

class esa_gage : public Component {
public:
    Image* sliderCtrl = nullptr;
    float timeElapsed = 0.0f;

    void on_start() override;
    void on_frame() override;

private:
    score* score_ = nullptr;
};

}  // namespace nl
