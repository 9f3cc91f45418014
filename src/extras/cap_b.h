// The capture button of the viewing mode: a press hides it and takes a picture to share;
// presses are let in again 2 s after the last accepted one.
#pragma once

#include "platform/engine.h"

namespace nl {

class CaptureAndShareImage;
class haichi;
class score;

class cap_b : public Component {
public:
    CaptureAndShareImage* CaptureAndShareImage_ = nullptr;  // the field `CaptureAndShareImage`
    haichi* haichi_ = nullptr;                              // the field `haichi`

    void on_click() override { yobi(); }

private:
    void yobi();
    score* score_ = nullptr;
};

}  // namespace nl
