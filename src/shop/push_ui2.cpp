#include "shop/push_ui2.h"

#include "state/catalogue.h"
#include "state/score.h"

namespace nl {

void push_ui2::on_click() {
    score* s = score::find(engine());
    if (!s) return;
    if (!s->b_rock2) {
        s->b_rock2 = true;
        // A second rename button while the panel is open keeps the first jellyfish.
        for (const catalogue::Individual& i : catalogue::individuals())
            if (object().name() ==
                "name_h" + std::to_string(i.kind) + "_" + std::to_string(i.number))
                s->name_no = i.index;
    }
    if (kura_name) kura_name->set_active(true);
}

}  // namespace nl
