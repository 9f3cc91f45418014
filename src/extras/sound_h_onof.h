// The sound on/off button: shows the switch as saved when it first appears, and flips it
// (saving "sound_sw") when clicked, the master volume following at once.
#pragma once

#include "platform/engine.h"

namespace nl {

class score;
class SoundSwitch;

class sound_h_onof : public Component {
public:
    Object* on_f = nullptr;   // the button's sound-on look
    Object* off_f = nullptr;  // its sound-off look
    Template open_se;

    void on_create() override;
    void on_click() override;
    void open_s();

private:
    void show(int sound_sw);
    SoundSwitch* sound_onoff_ = nullptr;  // the field `sound_onoff`, on "Main Camera"
    score* score_ = nullptr;
};

}  // namespace nl
