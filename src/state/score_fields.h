// The state object's fields by name, one line per field.
#pragma once

#include "platform/fields.h"

namespace nl {

class score;
// Every field of `s` under its own name ("score_point", "k_03syoji", "kurage2_4_p", ...).
FieldTable score_fields(score& s);

}  // namespace nl
