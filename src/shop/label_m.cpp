/*
 * Turns an object's name into a text taken from the score. label_k looks up the label and the
 * score if they are still missing, passes the name to text_for and writes the result only when
 * there is one. text_for tries the fixed names first, then the families made of a prefix and a
 * number, which numbered parses and checks against a range.
 */
#include "shop/label_m.h"

#include <charconv>

#include "platform/ui.h"
#include "state/catalogue.h"
#include "state/score.h"

namespace nl {

namespace {

// The number N at the end of `name` after `prefix`, when it lies in first..last.
std::optional<int> numbered(std::string_view name, std::string_view prefix, int first, int last) {
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    int n = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The number must fill the rest of the name and have no leading zero: with the prefix
    // "kakaku", "kakaku3" gives 3, while "kakaku03" and "kakaku3x" give nothing.
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || digits[0] == '0')
        return std::nullopt;
    if (n < first || n > last) return std::nullopt;
    return n;
}

std::size_t at(int n) {
    return static_cast<std::size_t>(n);
}

}  // namespace

std::optional<std::string> label_m::text_for(std::string_view name, const score& s) {
    using std::to_string;
    // suisou_k counts the tanks bought beyond the first, so 0 shows as 1.
    if (name == "l_sui") return to_string(s.suisou_k + 1);
    if (name == "l_sui_k") return s.suisou_k >= 7 ? "sold out" : to_string(s.suisou_price);
    if (name == "s_max") return to_string(s.suisou_m + 1);
    if (name == "g_sui") return to_string(s.suisou_f + 1);
    if (name == "s_size") return "Ssize";
    if (name == "m_size") return "Msize";
    if (name == "l_size") return "Lsize";
    if (name == "shiiku_t") {
        // suisou_f counts tanks from 0 and sui_max from 1, so tank index 2 reads slot 3; the range
        // check keeps the slot within 1 to 8.
        if (s.suisou_f < 0 || s.suisou_f > 7) return std::nullopt;
        return to_string(s.sui_max[at(s.suisou_f + 1)]);
    }
    // Longest prefixes first: "kakaku_bg1" is not "kakaku" followed by a number.
    if (auto n = numbered(name, "kakaku_bg", 1, 7)) return to_string(s.bg_nedan[at(*n)]);
    // The names count from 1 but the background table from 0, hence the - 1.
    if (auto n = numbered(name, "name_bg_j", 1, 8))
        return std::string(catalogue::kBackgroundTable[at(*n - 1)].japanese);
    if (auto n = numbered(name, "name_bg_e", 1, 8))
        return std::string(catalogue::kBackgroundTable[at(*n - 1)].english);
    if (auto n = numbered(name, "kakaku", 1, 8)) return to_string(s.k_price[at(*n)]);
    if (auto n = numbered(name, "k_m", 1, 8)) return to_string(s.k_syoji_m[at(*n)]);
    if (auto n = numbered(name, "k_s", 1, 8)) return to_string(s.k_syoji[at(*n)]);
    if (auto n = numbered(name, "name_j", 1, 8))
        return std::string(catalogue::kind(*n).japanese);
    if (auto n = numbered(name, "name_e", 1, 8)) return std::string(catalogue::kind(*n).english);
    if (auto n = numbered(name, "h_ta", 1, 8)) return to_string(s.s_tuch_k[at(*n)]);
    if (auto n = numbered(name, "h_ti", 1, 8)) return to_string(s.s_time_k[at(*n)]);
    return std::nullopt;
}

void label_m::on_create() {
    label = object().get<Label>();
    score_ = score::find(engine());
    label_k();
}

void label_m::label_k() {
    if (!label) label = object().get<Label>();
    if (!score_) score_ = score::find(engine());
    if (!label || !score_) return;
    if (auto t = text_for(object().name(), *score_)) label->text = *t;
}

}  // namespace nl
