// The object templates of the aquarium: the eight jellyfish, the one-shot effects, the floating
// texts, the feed emitters and the one-shot sounds. Each template is named after the field that
// holds it, so its instances are "<name>(Clone)".
#pragma once

#include <string>
#include <string_view>

#include "platform/engine.h"

namespace nl {

// "k_1" .. "k_8".
Template jellyfish_template(int kind);
// The drawn bell's radius of a jellyfish of `kind` (its body is a little bigger): the kinds that
// take more room are bigger.
float jellyfish_radius(int kind);

Template start_eff_template();
Template push_eff_template();
Template hart_eff_template();
Template tuch_eff_template();
Template eff_rl_awa_template();
Template score_text_template();  // "scoreTextTemplate"
Template score_ti_template();
Template esa_r_template();
Template esa_l_template();

// A one-shot sound template named `name` that plays the registered clip `clip` (an error when
// there is none).
Template sound_template(Engine& e, const std::string& name, std::string_view clip);

}  // namespace nl
