/*
 * Walks the whole tree below the object on each enable and has each label_m found there recompute
 * its text.
 */
#include "shop/label_refresh.h"

#include "shop/label_m.h"

namespace nl {

namespace {

void refresh_below(Object& o) {
    for (Object* ch : o.children()) {
        if (auto* l = ch->get<label_m>()) l->label_k();
        refresh_below(*ch);
    }
}

}  // namespace

void label_refresh::on_enable() {
    refresh_below(object());
}

}  // namespace nl
