#include "scenes/share_button.h"

#include "aquarium/haichi.h"
#include "art/looks.h"
#include "extras/CaptureAndShareImage.h"
#include "extras/cap_b.h"
#include "platform/ui.h"
#include "scenes/skin.h"

namespace nl {

using namespace skin;

Object& build_capture_button(Engine& e, haichi& h, Object& layer) {
    auto& shooter = h.object().add<CaptureAndShareImage>();
    shooter.haichi_ = &h;
    // Low in the middle, where a thumb rests, level with the way back at the right and clear of
    // the ad banner under them.
    Object& b = node(e, "cap_b", {300, 1055, 120, 120}, &layer, true);
    b.add<Image>(ImageStyle::round_button, kYellow).icon = art::icons::camera;
    b.add<Button>();
    auto& press = b.add<cap_b>();
    press.CaptureAndShareImage_ = &shooter;
    press.haichi_ = &h;
    h.cap_b = &b;
    return b;
}

}  // namespace nl
