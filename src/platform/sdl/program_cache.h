// Linked programs kept from one run to the next as the driver's own binaries (OpenGL ES 3.0's
// program binaries), in a file in the cache folder. A returning start then never wakes the
// shader compiler, whose first use alone takes longer than loading every program (on a
// software driver about 12 ms to compile the renderer's programs, 3 ms to load them).
//
// The file is only a cache: one from another driver or for other sources, one the driver
// refuses, or one that is damaged is passed over and the programs are compiled as before (and
// kept anew). A program is known by its sources, so changing a shader needs no version bump.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nl::gl {

class ProgramCache {
public:
    // Reads `file` (empty: nothing is read or kept), with the context current: binaries kept
    // under another driver's name and version than the context's are not offered to it.
    explicit ProgramCache(std::string file);

    // The linked program for these sources (bodies as gl::build_program takes them): from the
    // file when it holds a binary the driver takes for them, else compiled and linked. 0 with
    // the driver's log in `error` when they do not build.
    GLuint build(const char* vertex_body, const char* fragment_body, std::string& error);

    // Rewrites the file with the binaries of the programs built since it was read, when one of
    // them had to be compiled and the driver gives binaries. False with the reason when the
    // file cannot be written.
    bool save(std::string& why);

    int loaded() const { return loaded_; }      // programs made from the file's binaries
    int compiled() const { return compiled_; }  // programs compiled from their sources
    // What was wrong with the file as read, for the log; empty when it was fine or absent.
    const std::string& problem() const { return problem_; }

    // The file's name in a cache folder.
    static constexpr const char* kFileName = "programs";

private:
    struct Binary {
        std::uint64_t sources = 0;  // a hash of the sources (and their language)
        GLenum format = 0;
        std::vector<char> bytes;
    };
    bool read();

    std::string file_, driver_, problem_;
    std::vector<Binary> kept_;  // as read; each moves to used_ once loaded
    std::vector<Binary> used_;  // this run's programs, to keep
    bool gives_binaries_ = false;
    int loaded_ = 0, compiled_ = 0;
};

}  // namespace nl::gl
