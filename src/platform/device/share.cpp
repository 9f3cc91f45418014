/*
 * Formats a share request as text for a log, with the image path only when there is one.
 */
#include "platform/share.h"

namespace nl {

std::string share_log_line(const ShareRequest& r) {
    std::string line = "Share \"" + r.text + "\" " + r.url;
    if (!r.image_path.empty()) line += " " + r.image_path;
    return line;
}

}  // namespace nl
