/*
 * Helpers the scene builders share: they create an object or look up a clip in the engine and
 * return the result for the caller to configure.
 */
#include "scenes/common_objects.h"

#include "extras/sound_onoff.h"
#include <stdexcept>
#include <string>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/effects.h"
#include "platform/engine.h"

namespace nl {

ClipId game_clip(Engine& e, std::string_view name) {
    AudioOutput* out = e.device().audio;
    // The clip registry is reached through the audio output, so a null output must stop here.
    if (!out) throw std::out_of_range("no sound output to find the clip \"" + std::string(name) + "\" in");
    return out->clips().find(name);
}

Object& add_main_camera(Engine& e) {
    Object& cam = e.create("Main Camera");
    cam.add<Camera>().main = true;
    cam.add<sound_onoff>();
    return cam;
}

Object& add_ui(Engine& e, const char* name, Rect r, Object* parent) {
    Object& o = e.create(name, parent);
    o.add<UiRect>(r);
    return o;
}

}  // namespace nl
