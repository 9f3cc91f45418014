/*
 * Sets both objects from a single language test, so they never show together; either pointer may
 * be null.
 */
#include "extras/LocalizeSwitch.h"

#include "state/language.h"

namespace nl {

void LocalizeSwitch::on_enable() {
    const bool jpn = display_japanese(engine().device());
    if (objJPN) objJPN->set_active(jpn);
    if (objENG) objENG->set_active(!jpn);
}

}  // namespace nl
