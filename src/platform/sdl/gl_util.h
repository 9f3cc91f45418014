// Small helpers over OpenGL ES 3.0 (or desktop GL 3.3 core, with the same shaders): programs
// built from shared sources with the right version line, and vertex layouts.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <string>
#include <vector>

namespace nl::gl {

// Whether the context speaks ES (true) or desktop core GL; decides the shaders' version line.
void set_es(bool es);
bool is_es();

// Compiles and links; on failure returns 0 and puts the driver's log into `error`. With
// `retrievable` the driver is told its binary will be asked for (see program_cache.h).
GLuint build_program(const char* vertex_body, const char* fragment_body, std::string& error,
                     bool retrievable = false);

struct Attribute {
    GLuint location;
    GLint size;
    GLenum type;
    bool normalized;
    std::size_t offset;
};
// Sets up the currently bound VAO's attributes for an interleaved buffer of `stride` bytes.
void set_layout(GLsizei stride, const std::vector<Attribute>& attributes);

// A vertex array with one vertex buffer and one index buffer.
struct Geometry {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::size_t vertex_room = 0;  // bytes the vertex buffer holds, when filled by map_vertices
    void create();
    void destroy();
    // The vertex buffer (bound) to be filled anew with `bytes` bytes, written through the
    // pointer returned (nullptr if the driver cannot give one) and then `glUnmapBuffer`. It
    // keeps its storage while they fit, so that a buffer filled every frame is one allocation
    // in the driver rather than a new one each time, and no copy of the vertices is staged
    // elsewhere first (a quarter more is made room for when it grows).
    void* map_vertices(std::size_t bytes);
};

inline const void* offset_ptr(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Logs GL errors raised since the last call (debug builds of the renderer call it).
bool check(const char* where, std::string* out = nullptr);

}  // namespace nl::gl
