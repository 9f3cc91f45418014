// Writes the game's desktop icon at the sizes launchers look for:
//   nerilune_icons OUT_DIR SIZE...   ->  OUT_DIR/SIZExSIZE/nerilune.png
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "art/app_icon.h"
#include "platform/display.h"

// Makes the sizes in the order given and stops at the first failure, so icons written before it
// stay on disk. Returns 2 for bad arguments and 1 when a folder or picture cannot be written.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: nerilune_icons OUT_DIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        // atoi gives 0 for text that does not start with a number, so "abc" is turned down by the
        // range check below.
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "nerilune_icons: %s is not a size from 8 to 1024\n", argv[i]);
            return 2;
        }
        const std::string edge = std::to_string(size);
        const std::filesystem::path dir = out / (edge + "x" + edge);
        std::error_code made;
        std::filesystem::create_directories(dir, made);
        std::string error;
        // A folder error short-circuits the test, so no icon is drawn then and the message comes
        // from made.
        if (made || !nl::write_png((dir / "nerilune.png").string(), size, size,
                                   nl::art::app_icon_rgba(size), error)) {
            std::fprintf(stderr, "nerilune_icons: cannot write %s: %s\n", dir.c_str(),
                         made ? made.message().c_str() : error.c_str());
            return 1;
        }
    }
    return 0;
}
