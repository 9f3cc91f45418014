/*
 * Keeps a flag that is true between press and release, and writes the name of each other pointer
 * or selection event to the device log.
 */
#include "aquarium/fin_hani.h"

#include "platform/device.h"

namespace nl {

void fin_hani::Test_OnPress() {
    hit_tyuu = true;
}
void fin_hani::Test_OnRelease() {
    hit_tyuu = false;
}
void fin_hani::Test_OnHoverOver() {
    note("Test_OnHoverOver");
}
void fin_hani::Test_OnHoverOut() {
    note("Test_OnHoverOut");
}
void fin_hani::Test_OnSelect() {
    note("Test_OnSelect");
}
void fin_hani::Test_OnDeselect() {
    note("Test_OnDeselect");
}
void fin_hani::Test_OnClickOrTap() {
    note("Test_OnClickOrTap");
}
void fin_hani::Test_OnDoubleClickOrTap() {
    note("Test_OnDoubleClickOrTap");
}

void fin_hani::note(const char* line) const {
    // The device may have no log; the line is then dropped.
    if (Log* log = engine().device().log) log->write(line);
}

}  // namespace nl
