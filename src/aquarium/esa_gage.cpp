/*
 * Fills an image in proportion to the feeding countdown, read from the shared score on each frame.
 */
#include "aquarium/esa_gage.h"

#include "platform/ui.h"
#include "state/score.h"

namespace nl {

void esa_gage::on_start() {
    sliderCtrl = object().get<Image>();
    if (sliderCtrl) sliderCtrl->fill = 1.0f;
    score_ = score::find(engine());
}

void esa_gage::on_frame() {
    if (!score_ || !sliderCtrl) return;
    const float x = score_->count_t / score_->end_bust;
    timeElapsed = x;
    // A negative ratio leaves the last fill in place.
    if (x >= 0.0f) sliderCtrl->fill = x;
}

}  // namespace nl
