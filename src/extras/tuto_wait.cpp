/*
 * Polls two score fields each frame and swaps two groups of objects, touching them only when the
 * answer changes.
 */
#include "extras/tuto_wait.h"

#include "state/score.h"

namespace nl {

namespace {
bool bowl_resting(const score* s) {
    return s && (s->timmer_on != 0 || s->bust_on != 0);
}
}  // namespace

void tuto_wait::on_enable() {
    // Matches neither 0 nor 1, so the next show always applies.
    shown_ = -1;
    show(bowl_resting(score::find(engine())));
}

void tuto_wait::on_frame() {
    show(bowl_resting(score::find(engine())));
}

void tuto_wait::show(bool wait) {
    if (shown_ == static_cast<int>(wait)) return;
    shown_ = wait;
    for (Object* o : ready)
        if (o) o->set_active(!wait);
    for (Object* o : waiting)
        if (o) o->set_active(wait);
}

}  // namespace nl
