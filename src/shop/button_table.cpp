/*
 * Decides whether a clicked name belongs to a table row, and lists the names a row answers.
 */
#include "shop/button_table.h"

#include <charconv>

namespace nl {

std::optional<int> ButtonName::match(std::string_view name) const {
    if (!is_family_) return name == prefix_ ? std::optional<int>(0) : std::nullopt;
    // Demanding more than prefix and suffix leaves at least one character between them, so front()
    // below never meets an empty view; "k_" alone is refused.
    if (name.size() <= prefix_.size() + suffix_.size() || !name.starts_with(prefix_) ||
        !name.ends_with(suffix_))
        return std::nullopt;
    const std::string_view digits =
        name.substr(prefix_.size(), name.size() - prefix_.size() - suffix_.size());
    if (digits.front() == '0') return std::nullopt;
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The number must fill the whole middle: "k_1x" stops at the x and is refused, as is one too
    // large for int.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (n < first_ || n > last_) return std::nullopt;
    return n;
}

std::vector<std::string> ButtonName::names() const {
    if (!is_family_) return {std::string(prefix_)};
    std::vector<std::string> out;
    for (int n = first_; n <= last_; ++n)
        out.push_back(std::string(prefix_) + std::to_string(n) + std::string(suffix_));
    return out;
}

}  // namespace nl
