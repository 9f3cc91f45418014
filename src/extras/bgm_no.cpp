/*
 * A saved number outside 0..7 is logged at creation and then ignored by keisan(), which otherwise
 * swaps the playing music and the marks in one go.
 */
#include "extras/bgm_no.h"

#include <string>

#include "platform/device.h"
#include "platform/prefs.h"
#include "state/saved_keys.h"

namespace nl {

void bgm_no::on_create() {
    bgm_nok = engine().prefs().get_int(keys::bgm_nok);
    if (bgm_nok < 0 || bgm_nok > 7)
        if (Log* log = engine().device().log)
            log->write("bgm_nok " + std::to_string(bgm_nok) + " is no piece; no music");
    keisan();
}

void bgm_no::keisan() {
    if (bgm_nok < 0 || bgm_nok > 7) return;
    const int piece = bgm_nok + 1;
    // Old music is found by tag and removed before the new piece is made; afterwards the new one,
    // carrying the same tag, would be destroyed too.
    for (Object* playing : engine().find_all_with_tag(kMusicTag))
        playing->destroy();
    const Template& t = bgm[static_cast<std::size_t>(piece)];
    bgm_i = t ? &engine().instantiate(t) : nullptr;
    for (int p = 1; p <= 8; ++p)
        if (Object* mark = bgms[static_cast<std::size_t>(p)]) mark->set_active(p == piece);
}

}  // namespace nl
