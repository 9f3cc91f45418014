// The master sound switch as the state object and the loading scenes reach it: they sit below
// the extras that implement it (`sound_onoff` on every scene's "Main Camera"), so they see only
// this face of it: engine.find_component<SoundSwitch>("Main Camera").
#pragma once

namespace nl {

class SoundSwitch {
public:
    // Applies the player's saved choice (score.sound_sw) to the master volume.
    virtual void s_onoff() = 0;
    virtual void s_on() = 0;
    virtual void s_off() = 0;

protected:
    ~SoundSwitch() = default;
};

}  // namespace nl
