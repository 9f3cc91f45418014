// Names and encodings of the saved game's keys. Whole numbers are stored as such; "count_t" is a
// number of seconds as decimal text; instants are tick counts as decimal text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/device.h"

namespace nl {

class Prefs;

namespace keys {

std::string syoji(int kind);     // "k_0Ksyoji"
std::string sui_max(int tank);   // "sui_max_N"
std::string sui_bg(int tank);    // "suiN_bg"
std::string bg(int background);  // "bgB"
std::string saisoku(int n);      // "saisokuN"
// Placement and name keys of an individual: catalogue::placement_key / name_key.

// "60", "59", ... "0"; other values in their shortest decimal form.
std::string seconds_text(float secs);
// The seconds in a "count_t" text; nullopt for empty text, junk, or a value that is not finite.
std::optional<float> parse_seconds(std::string_view text);

// An instant is saved as the decimal digits of its tick count.
void save_time(Prefs& p, std::string_view key, Ticks t);
// The instant under `key`; nullopt when the key is absent or its text is not a 64-bit
// integer (the latter is logged, so a damaged save can be told from a missing one).
std::optional<Ticks> load_time(const Prefs& p, std::string_view key, Log* log);

}  // namespace keys
}  // namespace nl
