// The display language: Japanese on a device whose system language is Japanese, English on
// every other. There is no setting; the device is asked anew each time.
#pragma once

#include <string>
#include <string_view>

namespace nl {

struct Device;

bool display_japanese(const Device& d);
// `jpn` or `eng` by the display language.
std::string by_language(const Device& d, std::string_view jpn, std::string_view eng);

}  // namespace nl
