/*
 * Chooses an animation state from the shown tank's background number and plays it, at the start
 * and again when the shared kurage_col flag in score is up. After a replay col_henka blocks the
 * next one until a delayed call clears it.
 */
#include "aquarium/kurage_col.h"

#include "platform/effects.h"
#include "state/catalogue.h"
#include "state/score.h"

namespace nl {

std::string_view kurage_col::state_for_background(int bg) {
    switch (bg) {
        case 1:
            return "kura_c2";
        case 2:
            return "kura_c3";
        case 3:
            return "kura_c4";
        case 5:
            return "kura_c6";
        case 7:
            return "kura_c8";
        default:
            return "kura_c0";
    }
}

void kurage_col::on_start() {
    score_ = score::find(engine());
    anim = object().get<Animator>();
    choose_colour();
}

void kurage_col::on_frame() {
    if (score_ && score_->kurage_col && !col_henka) {
        col_henka = true;
        choose_colour();
    }
}

void kurage_col::col_henka_f() {
    col_henka = false;
}

void kurage_col::choose_colour() {
    if (!score_) return;
    const int n = score_->suisou_f;
    if (!catalogue::valid_tank_index(n)) return;
    // The array is read one place past the tank index, so tank 0 takes sui_bg[1].
    const int bg = score_->sui_bg[static_cast<std::size_t>(n + 1)];
    if (anim) anim->play(state_for_background(bg));
    invoke(&kurage_col::col_henka_f, 2.0);
}

}  // namespace nl
