/*
 * Acts only when created at tutorial step 2, advancing it to 3 and showing both pointers.
 */
#include "extras/tuto_shop1.h"

#include "state/score.h"

namespace nl {

void tuto_shop1::on_create() {
    score_ = score::find(engine());
    if (!score_ || score_->tutorial != 2) return;
    score_->tutorial = 3;
    if (tuto4) tuto4->set_active(true);
    if (tuto4_y) tuto4_y->set_active(true);
}

}  // namespace nl
