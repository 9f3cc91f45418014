/*
 * Picks Japanese text when the device reports exactly "Japanese"; a device with no language query
 * gets English.
 */
#include "state/language.h"

#include "platform/device.h"

namespace nl {

bool display_japanese(const Device& d) {
    return d.system_language && d.system_language() == "Japanese";
}

std::string by_language(const Device& d, std::string_view jpn, std::string_view eng) {
    return std::string(display_japanese(d) ? jpn : eng);
}

}  // namespace nl
