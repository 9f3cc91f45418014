/*
 * The cap flag is tested and set before anything else happens, so presses made while it is set do
 * nothing.
 */
#include "extras/cap_b.h"

#include "aquarium/haichi.h"
#include "extras/CaptureAndShareImage.h"
#include "state/score.h"

namespace nl {

void cap_b::yobi() {
    if (!score_) score_ = score::find(engine());
    if (!score_ || score_->cap) return;
    score_->cap = true;
    if (haichi_) haichi_->cap_f();
    if (CaptureAndShareImage_) CaptureAndShareImage_->Shoot();
}

}  // namespace nl
