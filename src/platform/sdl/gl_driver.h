// Mesa's driver, loaded on a thread ahead of the window. Loading and linking it (25 MB, and the
// 100 MB of LLVM behind it) is half of what opening a window with a context costs; loaded while
// SDL connects to the display, it is already there when the context asks for it.
#pragma once

#include <future>
#include <string>
#include <vector>

namespace nl {

// What decides which driver library Mesa will load for the window.
struct GlDriverSetting {
    std::string named;                 // MESA_LOADER_DRIVER_OVERRIDE: a driver by name
    bool software = false;             // LIBGL_ALWAYS_SOFTWARE: the software renderer
    bool render_node = false;          // a graphics device to render with (/dev/dri/renderD*)
    bool vendor_gl = false;            // NVIDIA's own driver, with its own GL, is loaded
    std::vector<std::string> folders;  // where Mesa looks for drivers, in its order
};

// The setting of this machine and environment.
GlDriverSetting gl_driver_setting_here();

// The driver file to load ahead, or empty when it is not known before the window opens. Known:
// the driver named; the software renderer when it is asked for, or when there is no device and
// no vendor's GL; and, where Mesa installs all its drivers as one library (the software
// renderer's file is every other driver's file), that library, unless a vendor's GL is loaded.
std::string gl_driver_file(const GlDriverSetting& setting);

// Loads gl_driver_setting_here()'s file on a thread; ready at once when there is none. The
// library stays loaded: the window's context uses it for as long as the game runs.
std::future<void> load_gl_driver_aside();

}  // namespace nl
