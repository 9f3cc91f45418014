/*
 * On creation at tutorial step 3, moves it to 4 and shows the first pair of pointers. Later calls
 * hide that pair at once, or bring it back or show the second pair after half a second.
 */
#include "extras/tuto_shop2.h"

#include "state/score.h"

namespace nl {

namespace {
constexpr float kBack = 0.5f;  // after the panel that was in the way has closed

void show(Object* o, bool on) {
    if (o) o->set_active(on);
}
}  // namespace

void tuto_shop2::on_create() {
    score_ = score::find(engine());
    if (!score_ || score_->tutorial != 3) return;
    score_->tutorial = 4;
    tuto5c();
}

void tuto_shop2::tuto5_m() {
    show(tuto5, false);
    show(tuto5_y, false);
}

void tuto_shop2::tuto5_n() {
    invoke(&tuto_shop2::tuto5c, kBack);
}

void tuto_shop2::tuto5c() {
    show(tuto5, true);
    show(tuto5_y, true);
}

void tuto_shop2::tuto6_m() {
    invoke(&tuto_shop2::tuto6c, kBack);
}

void tuto_shop2::tuto6c() {
    show(tuto6, true);
    show(tuto6_y, true);
}

}  // namespace nl
