// The share service: hands a text, an address and (optionally) a picture to whatever shares on
// this device. The game does not hear how it went. On the desktop the picture stays in the data
// folder, its path goes on the clipboard, a short notice shows it and the folder opens in the
// desktop's file manager; headless runs only write the request to the log.
#pragma once

#include <string>

namespace nl {

struct ShareRequest {
    std::string text;
    std::string url;
    std::string image_path;  // empty: only the text and the address
};

// The log line of a request, the same whether or not it is really shared.
std::string share_log_line(const ShareRequest& r);

}  // namespace nl
