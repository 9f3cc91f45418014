/*
 * Cycles three loading dots from a repeating sequence started with the component, changing dots
 * every half second.
 */
#include "state/ochi_load_ten.h"

namespace nl {

void ochi_load_ten::on_start() {
    start(ten_mot(0.5f));
}

void ochi_load_ten::show(Object* o, bool on) {
    // A dot that was not assigned is skipped.
    if (o) o->set_active(on);
}

Sequence ochi_load_ten::ten_mot(float time) {
    while (!loop_f) {
        co_await seconds(time);
        show(ten2, true);
        show(ten1, false);
        co_await seconds(time);
        show(ten3, true);
        show(ten2, false);
        co_await seconds(time);
        show(ten1, true);
        show(ten3, false);
        // Adds one frame to each round on top of its three waits.
        co_await next_frame();
    }
}

}  // namespace nl
