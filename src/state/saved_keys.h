// The saved game's keys, all in one place, and their encodings. Whole numbers are stored as
// such; "count_t" is a number of seconds as decimal text; instants are tick counts as decimal
// text. Each key is named as itself (`keys::score_point` is "score_point"); a family of keys is a
// function of its number, written from its pattern (`keys::syoji(3)` is "k_03syoji").
//
// Writes go through the state object (`score::save`, `save_text`, `save_time`, `add_points`);
// reads may go to the store directly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/device.h"

namespace nl {

class Prefs;

namespace keys {

// Marker and points.
inline constexpr std::string_view st_start01 = "st_start01";
inline constexpr std::string_view score_point = "score_point";
inline constexpr std::string_view tutorial = "tutorial";

// Jellyfish: per kind K (1..8) and individual I within the kind.
std::string syoji(int kind);                  // "k_0Ksyoji"
std::string kurage_p(int kind, int number);   // "kurageK_I_p", the placement
std::string k_name(int kind, int number);     // "k_nameK_I"
inline constexpr std::string_view k_kounyu = "k_kounyu";

// Tanks N (1..8) and backgrounds B (1..7).
inline constexpr std::string_view suisou_k = "suisou_k";
std::string sui_max(int tank);   // "sui_max_N"
std::string sui_bg(int tank);    // "suiN_bg"
std::string bg(int background);  // "bgB"

// Income, feeding and the cooldown.
inline constexpr std::string_view s_tuch = "s_tuch";
inline constexpr std::string_view s_time = "s_time";
inline constexpr std::string_view bust_on = "bust_on";
inline constexpr std::string_view count_t = "count_t";
inline constexpr std::string_view timmer_on = "timmer_on";
inline constexpr std::string_view t_timer_on = "t_timer_on";
inline constexpr std::string_view startDateTime = "startDateTime";

// Interface settings and prompts.
inline constexpr std::string_view sound_sw = "sound_sw";
inline constexpr std::string_view bgm_nok = "bgm_nok";
std::string saisoku(int n);  // "saisokuN", 1..6

// Video rewards. A wall-clock timer on a scene object keeps its state under the object's name
// and its start under the name followed by "startDateTime" ("more_game", "more_gamestartDateTime").
inline constexpr std::string_view st_start01_douga = "st_start01_douga";
inline constexpr std::string_view douga_nokori = "douga_nokori";
std::string timer_start(std::string_view timer_object);

// "60", "59", ... "0"; other values in their shortest decimal form.
std::string seconds_text(float secs);
// The seconds in a "count_t" text; nullopt for empty text, junk, or a value that is not finite.
std::optional<float> parse_seconds(std::string_view text);

// An instant is saved as the decimal digits of its local tick count. Beside it, under the key
// followed by "_utc_offset", the zone's offset from UTC at that moment in seconds, so that the
// real time since then is known across daylight-saving changes and moves between zones.
std::string time_text(Ticks t);
std::string utc_offset_key(std::string_view time_key);
// The real time from the instant saved under `key` (local ticks `start`) to the local instant
// `now`: through the saved offset, or the zone's rules when an older save has none.
Ticks real_elapsed(const Prefs& p, std::string_view key, Ticks start, Ticks now);
// The instant under `key`; nullopt when the key is absent or its text is not a 64-bit
// integer (the latter is logged, so a damaged save can be told from a missing one).
std::optional<Ticks> load_time(const Prefs& p, std::string_view key, Log* log);

}  // namespace keys
}  // namespace nl
