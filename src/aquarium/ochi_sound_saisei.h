// A one-shot sound: the instance of a sound template plays its clip once and removes itself
// when the clip has ended.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"

namespace nl {

class ochi_sound_saisei : public Component {
public:
    ClipId audioClip;
    AudioSource* audioSource = nullptr;

    // At creation, so that the sound starts in the frame of the action that made it.
    void on_create() override;
    void on_frame() override;
    void sai();
};

}  // namespace nl
