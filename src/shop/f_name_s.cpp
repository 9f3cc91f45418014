/*
 * Builds a default name from the current kind and its owned count and puts it in the text input.
 */
#include "shop/f_name_s.h"

#include "platform/ui.h"
#include "state/catalogue.h"
#include "state/language.h"
#include "state/score.h"

namespace nl {

void f_name_s::on_create() {
    if (!name_input) name_input = object().get<TextInput>();
}

void f_name_s::name_c() {
    score_ = score::find(engine());
    if (!score_ || !catalogue::valid_kind(score_->k_syurui)) return;
    const catalogue::Kind& k = catalogue::kind(score_->k_syurui);
    // The owned count serves as the number, so this has to run after the purchase has raised it:
    // going from 2 to 3 gives 3.
    kura_n(std::to_string(score_->k_syoji[static_cast<std::size_t>(k.number)]), k.japanese,
           k.english);
}

void f_name_s::kura_n(const std::string& number, std::string_view jpn, std::string_view eng) {
    if (!name_input) name_input = object().get<TextInput>();
    if (name_input) name_input->text = by_language(engine().device(), jpn, eng) + number;
}

}  // namespace nl
