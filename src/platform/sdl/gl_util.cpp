/*
 * Builds shader programs from bodies that carry no version line, and sets up vertex arrays and
 * their buffers. The ES flag is shared by the whole module and read at each compile, so set_es()
 * has to come before the first build_program(). Geometry::create() leaves its objects bound, and
 * set_layout() and map_vertices() work on whatever is bound when they are called.
 */
#include "platform/sdl/gl_util.h"

#include <cstdio>

namespace nl::gl {

namespace {
bool g_es = true;

// The header goes in front because #version must precede all other code, so a body must not bring
// its own. A failed shader is deleted here and 0 returned.
GLuint compile(GLenum kind, const char* body, std::string& error) {
    const std::string header =
        g_es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
             : "#version 330 core\n";
    const std::string source = header + body;
    const char* text = source.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zero byte, so a driver that gives no log yields empty text.
        std::string log(static_cast<std::size_t>(len > 0 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + log.c_str();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

void set_es(bool es) {
    g_es = es;
}
bool is_es() {
    return g_es;
}

GLuint build_program(const char* vertex_body, const char* fragment_body, std::string& error,
                     bool retrievable) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex_body, error);
    if (!vs) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_body, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // The hint takes effect at the next link, so it has to be set before it.
    if (retrievable) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p);
    // Still attached, the shaders are only marked for deletion and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<std::size_t>(len > 0 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = std::string("link: ") + log.c_str();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void set_layout(GLsizei stride, const std::vector<Attribute>& attributes) {
    // Each pointer call also records the buffer bound to GL_ARRAY_BUFFER at that moment, so the
    // vertex buffer must be bound first.
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, a.type, a.normalized ? GL_TRUE : GL_FALSE, stride,
                              offset_ptr(a.offset));
    }
}

void Geometry::create() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
}

void Geometry::destroy() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    // Zeroed names make a second destroy() do nothing; zero room makes the first map after a new
    // create() allocate.
    vao = vbo = ibo = 0;
    vertex_room = 0;
}

void* Geometry::map_vertices(std::size_t bytes) {
    // From empty, 1000 bytes allocate 1250; 1200 then fit, while 1300 would allocate 1625.
    if (bytes > vertex_room) {
        vertex_room = bytes + bytes / 4;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_room), nullptr,
                     GL_STREAM_DRAW);
    }
    return glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                            GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
}

bool check(const char* where, std::string* out) {
    bool any = false;
    // GL can hold several errors at once, so they are read until none is left; `out` keeps just
    // the last.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        any = true;
        char line[96];
        std::snprintf(line, sizeof line, "GL error 0x%04x at %s", e, where);
        if (out)
            *out = line;
        else
            std::fprintf(stderr, "%s\n", line);
    }
    return !any;
}

}  // namespace nl::gl
