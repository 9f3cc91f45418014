/*
 * Matches both lists of objects to the current tutorial step whenever the component is enabled,
 * skipping null entries.
 */
#include "extras/tuto_hint.h"

#include "state/score.h"

namespace nl {

void tuto_hint::on_enable() {
    const score* s = score::find(engine());
    const bool now = s && s->tutorial == step;
    for (Object* o : pointers)
        if (o) o->set_active(now);
    for (Object* o : ways_out)
        if (o) o->set_active(!now);
}

}  // namespace nl
