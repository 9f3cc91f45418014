// The master sound switch on every scene's "Main Camera": applies the player's saved choice
// (score.sound_sw: 0 on, 1 off) to the master volume when the scene starts and whenever asked.
#pragma once

#include "platform/engine.h"
#include "state/sound_switch.h"

namespace nl {

class score;

class sound_onoff : public Component, public SoundSwitch {
public:
    void on_start() override;
    // Volume 1 when sound_sw is 0, 0 when it is 1; any other value leaves it as it is.
    void s_onoff() override;
    void s_on() override;
    void s_off() override;

private:
    void set_volume(float v);
    score* score_ = nullptr;
};

}  // namespace nl
