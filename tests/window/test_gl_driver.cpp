// Which of Mesa's driver files the window loads ahead: the one Mesa will load, or none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/gl_driver.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

// Driver folders: "one" holds a single library under three names (a hard and a symbolic
// link), as Mesa installs its drivers; "apart" holds two separate files; "none" is empty.
class GlDriverFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running side by side out of each other's
        // folders. SetUp clears the folder before filling it, because a leftover from an earlier
        // process with the same id would make the link calls below fail on names that exist.
        root_ = fs::path(::testing::TempDir()) / ("nerilune_dri_" + std::to_string(getpid()));
        fs::remove_all(root_);
        for (const char* f : {"one", "apart", "none"})
            fs::create_directories(root_ / f);
        // This must come before the links: a hard link can only be made to a file that is already
        // there.
        write(root_ / "one" / "swrast_dri.so");
        fs::create_hard_link(root_ / "one" / "swrast_dri.so", root_ / "one" / "iris_dri.so");
        // The target is relative, so it resolves from the folder holding the link and leads to
        // "one"/swrast_dri.so.
        fs::create_symlink("swrast_dri.so", root_ / "one" / "radeonsi_dri.so");
        write(root_ / "apart" / "swrast_dri.so");
        write(root_ / "apart" / "iris_dri.so");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Each file holds its own name, so the two in "apart" differ in content as well as in
    // identity. The temporary stream closes at the end of the statement, so the file is complete
    // on return.
    static void write(const fs::path& p) { std::ofstream(p) << p.filename().string(); }
    std::string folder(const char* name) const { return (root_ / name).string(); }
    // For example, file("one", "swrast") gives root_/one/swrast_dri.so.
    std::string file(const char* folder_name, const char* driver) const {
        return (root_ / folder_name / (std::string(driver) + "_dri.so")).string();
    }

    fs::path root_;
};

TEST_F(GlDriverFolders, TheFileMesaWillLoadOrNone) {
    struct Case {
        const char* what;
        // Filled by position: the driver named, software asked for, a device present, a vendor's
        // GL present, then the folders in search order.
        GlDriverSetting setting;
        // Empty means that no file is to be loaded ahead.
        std::string expected;
    };
    const std::string one = folder("one"), apart = folder("apart"), none = folder("none");
    // With a device and no driver named, "apart" gives nothing, since its two files are different
    // libraries, while "one" gives a path because its three names reach the same file. Paths are
    // compared as text, so the answer there must be the swrast name and not another link to it.
    const std::vector<Case> cases = {
        {"software asked for", {"", true, true, false, {one}}, file("one", "swrast")},
        {"software asked for, a vendor's GL too",
         {"", true, true, true, {apart}},
         file("apart", "swrast")},
        {"no device: software", {"", false, false, false, {apart}}, file("apart", "swrast")},
        {"a device, its own driver file", {"", false, true, false, {apart}}, ""},
        {"a device, one library for all", {"", false, true, false, {one}}, file("one", "swrast")},
        {"a vendor's GL", {"", false, true, true, {one}}, ""},
        {"a vendor's GL, no device node", {"", false, false, true, {one}}, ""},
        {"a driver named", {"iris", false, true, false, {apart}}, file("apart", "iris")},
        {"a driver named that is not there", {"zink", false, true, false, {one}}, ""},
        {"a name that is a path", {"../one/swrast", false, false, false, {apart}}, ""},
        {"the first folder that has it",
         {"", true, false, false, {none, apart, one}},
         file("apart", "swrast")},
        {"no software renderer installed", {"", true, false, false, {none}}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gl_driver_file(c.setting), c.expected) << c.what;
}

// The environment as Mesa reads it; each variable put back as it was.
TEST(GlDriver, SettingReadsMesasEnvironment) {
    struct Saved {
        const char* name;
        // Empty when the variable was unset, which differs from being set to an empty string: the
        // loop at the end unsets the first and sets the second again.
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* n :
         {"LIBGL_ALWAYS_SOFTWARE", "LIBGL_DRIVERS_PATH", "MESA_LOADER_DRIVER_OVERRIDE"}) {
        // The text is copied into a string at once, because the pointer from getenv may not
        // survive the setenv calls below.
        const char* v = std::getenv(n);
        saved.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
    }
    // A variable that is set but empty counts as off, like "0" and "false".
    const std::vector<std::pair<const char*, bool>> switches = {
        {"1", true}, {"true", true}, {"yes", true}, {"0", false}, {"false", false}, {"", false}};
    for (const auto& [value, on] : switches) {
        setenv("LIBGL_ALWAYS_SOFTWARE", value, 1);
        EXPECT_EQ(gl_driver_setting_here().software, on) << '"' << value << '"';
    }
    // The doubled colon leaves an empty entry, which must be dropped: "/second" is expected at
    // index 1, not 2.
    setenv("LIBGL_DRIVERS_PATH", "/first::/second", 1);
    setenv("MESA_LOADER_DRIVER_OVERRIDE", "zink", 1);
    const GlDriverSetting s = gl_driver_setting_here();
    // Three or more, because at least one further folder is expected after the two given here.
    ASSERT_GE(s.folders.size(), 3u);
    EXPECT_EQ(s.folders[0], "/first");
    EXPECT_EQ(s.folders[1], "/second");
    EXPECT_EQ(s.named, "zink");
    for (const Saved& v : saved) {
        if (v.value)
            setenv(v.name, v.value->c_str(), 1);
        else
            unsetenv(v.name);
    }
}

}  // namespace
}  // namespace nl
