/*
 * The button's own name carries the choice: "bgm3" matches as 3 and is stored as 2. Without a
 * score the choice is not saved, but the music still changes.
 */
#include "extras/bgm_no2.h"

#include <optional>

#include "extras/bgm_no.h"
#include "shop/button_table.h"
#include "state/saved_keys.h"
#include "state/score.h"

namespace nl {

void bgm_no2::on_click() {
    const std::optional<int> n = ButtonName::family("bgm", 1, 8).match(object().name());
    if (!n || !bgm_no_) return;
    bgm_no_->bgm_nok = *n - 1;
    if (score* s = score::find(engine())) s->save(keys::bgm_nok, bgm_no_->bgm_nok);
    bgm_no_->keisan();
}

}  // namespace nl
