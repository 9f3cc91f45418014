#include "scenes/common_objects.h"

#include "extras/sound_onoff.h"
#include "platform/effects.h"
#include "platform/engine.h"

namespace nl {

Object& add_main_camera(Engine& e) {
    Object& cam = e.create("Main Camera");
    cam.add<Camera>();
    cam.add<sound_onoff>();
    return cam;
}

Object& add_ui(Engine& e, const char* name, Rect r, Object* parent) {
    Object& o = e.create(name, parent);
    o.add<UiRect>(r);
    return o;
}

}  // namespace nl
