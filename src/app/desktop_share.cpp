/*
 * Answers a share request on the desktop in one pass. A request without a picture only opens its
 * link; one with a picture offers the file's path by clipboard and notice, then opens its folder.
 */
#include "app/desktop_share.h"

#include <cstdio>

#include "app/save_notice.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/engine.h"

namespace nl {

std::string folder_address(const std::string& folder) {
    std::string out = "file://";
    for (unsigned char c : folder) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                           c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            // The percent sign, two hex digits and the closing zero fill the four bytes exactly: a
            // space becomes %20. The loop variable is unsigned, so a UTF-8 byte such as 0xE3 gives
            // %E3.
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

void share_on_desktop(const ShareRequest& r, Engine& e, Display* display, bool japanese) {
    const Device& d = e.device();
    if (d.log) d.log->write(share_log_line(r));
    if (r.image_path.empty()) {
        if (d.open_url && !r.url.empty()) d.open_url(r.url);
        return;
    }
    if (display && !display->set_clipboard_text(r.image_path) && d.log)
        d.log->write("The picture's place could not go on the clipboard");
    show_share_notice(e, r.image_path, japanese);
    const std::size_t slash = r.image_path.find_last_of('/');
    // For "/a/b/pic.png" the last slash is at 4 and the folder is "/a/b"; a bare file name falls
    // back to the data folder.
    const std::string folder = slash == std::string::npos ? d.data_dir : r.image_path.substr(0, slash);
    if (d.open_url) d.open_url(folder_address(folder));
}

}  // namespace nl
