/*
 * Runs on each enable: finds the score again, then loads the stored name of individual name_no
 * into the text input, so the next enable picks up a new choice or a changed name.
 */
#include "shop/f_name.h"

#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"
#include "state/score.h"

namespace nl {

void f_name::on_enable() {
    if (!name_input) name_input = object().get<TextInput>();
    score_ = score::find(engine());
    name_v();
}

void f_name::name_v() {
    if (!score_) return;
    const int no = score_->name_no;
    // With name_no out of range, names keeps its last value, which is still written to the input.
    if (no >= 1 && no <= catalogue::kIndividuals) {
        const catalogue::Individual& i = catalogue::individual(no);
        names = engine().prefs().get_text(keys::k_name(i.kind, i.number));
    }
    if (Log* log = engine().device().log) log->write("names+" + names);
    if (name_input) {
        name_input->text = names;
        name_input->composition.clear();
    }
}

}  // namespace nl
