#include "platform/fields.h"

#include <charconv>
#include <type_traits>

namespace nl {

namespace {

// std::to_chars without a precision gives the shortest text that reads back as the same value.
template <class F>
std::string shortest(F v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

std::string format_field(const FieldValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>) {
                return x ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return std::to_string(x);
            } else if constexpr (std::is_floating_point_v<T>) {
                return shortest(x);
            } else {
                // Quoted the way scripts write texts, so a dump can be pasted into one.
                std::string out = "\"";
                for (char c : x) {
                    if (c == '"' || c == '\\') out += '\\';
                    out += c;
                }
                out += '"';
                return out;
            }
        },
        v);
}

}  // namespace nl
