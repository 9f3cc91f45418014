/*
 * Moves the shown tank index around the ring of owned tanks and reloads the main scene to show it.
 * The button's look is set at creation, from whether an extra tank has been bought.
 */
#include "shop/next_m.h"

#include "state/score.h"

namespace nl {

void next_m::on_create() {
    score_ = score::find(engine());
    if (!score_) return;
    const bool one_tank = score_->suisou_k <= 0;
    if (suisou_off) suisou_off->set_active(one_tank);
    if (suisou_on) suisou_on->set_active(!one_tank);
}

int next_m::stepped(int shown, int extra, bool forward) {
    const int n = extra + 1;
    if (n == 2) return shown == 0 || shown == 1 ? 1 - shown : shown;
    if (n < 3 || n > 8 || shown >= n || shown < 0) return shown;
    // Adding n - 1 instead of subtracting 1 avoids a negative remainder: with 4 tanks, index 0
    // steps back to (0 + 3) % 4 = 3.
    return forward ? (shown + 1) % n : (shown + n - 1) % n;
}

void next_m::on_click() {
    if (open_se) engine().instantiate(open_se);
    if (!score_) score_ = score::find(engine());
    if (!score_) return;
    const std::string& name = object().name();
    if (name != "next_m" && name != "next_r") return;
    if (score_->suisou_k < 1 || score_->suisou_k > 7) return;
    score_->suisou_f = stepped(score_->suisou_f, score_->suisou_k, name == "next_m");
    score_->b_rock = false;
    engine().fade_to_scene("main_s", 0.3);
}

}  // namespace nl
