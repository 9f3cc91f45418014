// A music choice button "bgm1" .. "bgm8" on the music panel: chooses that piece, saves the
// choice and starts it. No click sound: the music itself answers.
#pragma once

#include "platform/engine.h"

namespace nl {

class bgm_no;

class bgm_no2 : public Component {
public:
    bgm_no* bgm_no_ = nullptr;  // the field `bgm_no`, the scene's music

    void on_click() override;
};

}  // namespace nl
