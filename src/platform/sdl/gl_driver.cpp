#include "platform/sdl/gl_driver.h"

#include <dlfcn.h>
#include <glob.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace nl {

namespace {

// Mesa's "1", "y", "yes", "t", "true" turn a switch on.
bool switched_on(const char* value) {
    if (!value) return false;
    const std::string v = value;
    return v == "1" || v == "y" || v == "yes" || v == "t" || v == "true";
}

bool any_path(const char* pattern) {
    glob_t found{};
    const bool any = glob(pattern, 0, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
}

std::string driver_in(const std::vector<std::string>& folders, const std::string& name) {
    std::error_code ec;
    for (const std::string& f : folders) {
        const std::filesystem::path file = std::filesystem::path(f) / (name + "_dri.so");
        if (std::filesystem::is_regular_file(file, ec)) return file.string();
    }
    return {};
}

// Every "*_dri.so" beside `file` is `file` itself (hard or symbolic links to one library).
bool one_library_for_every_driver(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int others = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(file).parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() <= 7 || name.compare(name.size() - 7, 7, "_dri.so") != 0) continue;
        if (!fs::equivalent(e.path(), file, ec) || ec) return false;
        ++others;
    }
    return !ec && others > 1;
}

}  // namespace

GlDriverSetting gl_driver_setting_here() {
    GlDriverSetting s;
    if (const char* named = std::getenv("MESA_LOADER_DRIVER_OVERRIDE")) s.named = named;
    s.software = switched_on(std::getenv("LIBGL_ALWAYS_SOFTWARE"));
    s.render_node = any_path("/dev/dri/renderD*");
    s.vendor_gl = any_path("/proc/driver/nvidia");
    if (const char* path = std::getenv("LIBGL_DRIVERS_PATH")) {
        std::stringstream list(path);
        for (std::string f; std::getline(list, f, ':');)
            if (!f.empty()) s.folders.push_back(f);
    }
#ifdef NERILUNE_MULTIARCH
    s.folders.push_back("/usr/lib/" NERILUNE_MULTIARCH "/dri");
#endif
    s.folders.insert(s.folders.end(), {"/usr/lib64/dri", "/usr/lib/dri"});
    return s;
}

std::string gl_driver_file(const GlDriverSetting& s) {
    if (!s.named.empty())
        return s.named.find('/') == std::string::npos ? driver_in(s.folders, s.named) : "";
    const std::string software = driver_in(s.folders, "swrast");
    if (software.empty() || s.software) return software;
    if (s.vendor_gl) return {};
    // No device: Mesa draws in software. A device: its driver, which is this same library
    // where Mesa builds them all into one.
    if (!s.render_node || one_library_for_every_driver(software)) return software;
    return {};
}

std::future<void> load_gl_driver_aside() {
    return std::async(std::launch::async, [] {
        const std::string file = gl_driver_file(gl_driver_setting_here());
        // As Mesa's loader opens it, so that its own open finds this one.
        if (!file.empty()) dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
    });
}

}  // namespace nl
