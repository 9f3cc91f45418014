// The share service of the desktop: the picture stays where it was written, in the data
// folder; its path goes on the clipboard, a short notice shows it, and the folder opens in the
// desktop's file manager (through the device's opener, never a shell).
#pragma once

#include <string>

#include "platform/share.h"

namespace nl {

class Display;
class Engine;

void share_on_desktop(const ShareRequest& r, Engine& e, Display* display, bool japanese);
// "file://" and the folder, every byte but letters, digits, "-._~/" written as %XX.
std::string folder_address(const std::string& folder);

}  // namespace nl
