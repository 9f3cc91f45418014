/*
 * Starts the clip at creation, then destroys the object on the first frame that finds no
 * AudioSource or nothing playing.
 */
#include "aquarium/ochi_sound_saisei.h"

#include "platform/audio.h"

namespace nl {

void ochi_sound_saisei::on_create() {
    audioSource = object().get<AudioSource>();
    sai();
}

void ochi_sound_saisei::sai() {
    if (!audioSource) return;
    audioSource->clip = audioClip;
    audioSource->loop = false;
    audioSource->play();
}

void ochi_sound_saisei::on_frame() {
    if (!audioSource || !audioSource->is_playing()) object().destroy();
}

}  // namespace nl
