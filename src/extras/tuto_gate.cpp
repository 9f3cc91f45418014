/*
 * Enables the object's button when score's tutorial value is 100 or no score exists.
 */
#include "extras/tuto_gate.h"

#include "platform/ui.h"
#include "state/score.h"

namespace nl {

void tuto_gate::refresh() {
    const score* s = score::find(engine());
    if (auto* b = object().get<Button>()) b->interactable = !s || s->tutorial == 100;
}

}  // namespace nl
