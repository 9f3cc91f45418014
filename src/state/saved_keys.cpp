/*
 * Builds the saved game's key names and converts seconds and instants to and from stored text. An
 * instant is read back with load_time, and real_elapsed then combines it with the offset stored
 * under the companion key. Unusable text yields nullopt, so the caller chooses the fallback.
 */
#include "state/saved_keys.h"

#include <charconv>
#include <cmath>

#include "platform/prefs.h"

namespace nl::keys {

std::string syoji(int kind) {
    return "k_0" + std::to_string(kind) + "syoji";
}
std::string kurage_p(int kind, int number) {
    return "kurage" + std::to_string(kind) + "_" + std::to_string(number) + "_p";
}
std::string k_name(int kind, int number) {
    return "k_name" + std::to_string(kind) + "_" + std::to_string(number);
}
std::string sui_max(int tank) {
    return "sui_max_" + std::to_string(tank);
}
std::string sui_bg(int tank) {
    return "sui" + std::to_string(tank) + "_bg";
}
std::string bg(int background) {
    return "bg" + std::to_string(background);
}
std::string saisoku(int n) {
    return "saisoku" + std::to_string(n);
}
std::string timer_start(std::string_view timer_object) {
    return std::string(timer_object) + std::string(startDateTime);
}

std::string seconds_text(float secs) {
    char buf[32];
    // The shortest form that reads back as the same float, with no dependence on locale.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, secs);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

std::optional<float> parse_seconds(std::string_view text) {
    float v = 0.0f;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, v);
    // Trailing characters fail the whole text, so "60s" is refused; from_chars also accepts "inf"
    // and "nan", hence the finite test.
    if (ec != std::errc() || end != last || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string time_text(Ticks t) {
    return ticks_to_text(t);
}

std::string utc_offset_key(std::string_view time_key) {
    return std::string(time_key) + "_utc_offset";
}

Ticks real_elapsed(const Prefs& p, std::string_view key, Ticks start, Ticks now) {
    const std::string offset_key = utc_offset_key(key);
    std::int64_t offset = p.get_int(offset_key);
    // has() tells a saved offset of 0 from an absent one; an offset of a day or more is replaced
    // too.
    if (!p.has(offset_key) || offset <= -86400 || offset >= 86400)
        offset = utc_offset_seconds(start);
    // Each instant uses its own offset: from 01:30 at +1 h to 03:30 at +2 h is one real hour, not
    // two.
    return utc_ticks(now, utc_offset_seconds(now)) - utc_ticks(start, offset);
}

std::optional<Ticks> load_time(const Prefs& p, std::string_view key, Log* log) {
    const std::string text = p.get_text(key);
    if (text.empty()) return std::nullopt;
    std::optional<Ticks> t = ticks_from_text(text);
    if (!t && log)
        log->write("Saved time under \"" + std::string(key) + "\" is not a tick count: \"" + text +
                   "\"");
    return t;
}

}  // namespace nl::keys
