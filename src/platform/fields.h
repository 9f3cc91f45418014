// Named, readable fields of a component, for the script driver's `expect field` and dumps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace nl {

using FieldValue = std::variant<std::int64_t, float, double, bool, std::string>;

struct FieldEntry {
    std::string name;
    std::function<FieldValue()> get;
};
using FieldTable = std::vector<FieldEntry>;

// Whole numbers in decimal, floats in their shortest form (0.1, 60), booleans as true or
// false, texts in double quotes.
std::string format_field(const FieldValue& v);

}  // namespace nl
