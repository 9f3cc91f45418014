/*
 * Searches the catalogue for the individual whose kind and number spell the object's own name,
 * then loads its stored name into the score and the label.
 */
#include "shop/k_name.h"

#include "platform/prefs.h"
#include "platform/ui.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"
#include "state/score.h"

namespace nl {

void k_name::on_create() {
    label = object().get<Label>();
    name_henkou();
}

void k_name::name_henkou() {
    score* s = score::find(engine());
    if (!s) return;
    for (const catalogue::Individual& i : catalogue::individuals()) {
        if (object().name() != "name_" + std::to_string(i.kind) + "_" + std::to_string(i.number))
            continue;
        // The slot goes by the individual's index, because its number restarts with each kind.
        std::string& cached = s->k_name[static_cast<std::size_t>(i.index)];
        cached = engine().prefs().get_text(keys::k_name(i.kind, i.number));
        if (label) label->text = cached;
        return;
    }
}

}  // namespace nl
