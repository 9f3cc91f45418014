#include "platform/sdl/program_cache.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/device.h"
#include "platform/sdl/gl_util.h"

namespace nl::gl {

namespace {

// The file: this header, the driver's name, then each program's sources' hash, the binary's
// format and length, and the binary. Numbers in the machine's own order: the file never leaves it.
constexpr char kMagic[8] = {'N', 'L', 'P', 'R', 'O', 'G', 'S', '1'};
// The renderer's programs take about 100 KB; a file far larger is not read at all.
constexpr std::int64_t kMostBytes = 16 << 20;

// FNV-1a over both sources and the language they are built for.
std::uint64_t hash_sources(const char* vertex_body, const char* fragment_body) {
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](const char* s, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            h ^= static_cast<unsigned char>(s[i]);
            h *= 1099511628211ull;
        }
    };
    // Each with its terminating zero, which parts the fields.
    for (const char* field : {is_es() ? "es" : "core", vertex_body, fragment_body})
        mix(field, std::strlen(field) + 1);
    return h;
}

// Reads from `bytes` in turn; a read past the end fails and leaves the reader failed.
class Reader {
public:
    explicit Reader(const std::vector<char>& bytes) : bytes_(bytes) {}
    bool take(void* out, std::size_t n) {
        if (failed_ || n > bytes_.size() - at_) return failed_ = true, false;
        std::memcpy(out, bytes_.data() + at_, n);
        at_ += n;
        return true;
    }
    template <typename T>
    T number() {
        T v{};
        take(&v, sizeof v);
        return v;
    }
    bool ok() const { return !failed_; }
    bool whole() const { return !failed_ && at_ == bytes_.size(); }
    std::size_t left() const { return bytes_.size() - at_; }

private:
    const std::vector<char>& bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace

ProgramCache::ProgramCache(std::string file) : file_(std::move(file)) {
    for (GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        const auto* text = reinterpret_cast<const char*>(glGetString(what));
        driver_ += std::string(text ? text : "") + '\n';
    }
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    gives_binaries_ = formats > 0;
    if (!file_.empty() && gives_binaries_ && !read()) kept_.clear();
}

bool ProgramCache::read() {
    const std::int64_t size = file_length(file_);
    if (size < 0) return true;  // not kept yet
    if (size > kMostBytes) {
        problem_ = "far larger than any programs";
        return false;
    }
    std::ifstream in(file_, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    Reader r(bytes);
    char magic[sizeof kMagic] = {};
    r.take(magic, sizeof magic);
    if (std::memcmp(magic, kMagic, sizeof magic) != 0) {
        problem_ = "not a file of kept programs";
        return false;
    }
    const auto driver_length = r.number<std::uint32_t>();
    if (driver_length > r.left()) {
        problem_ = "cut short";
        return false;
    }
    std::string driver(driver_length, '\0');
    r.take(driver.data(), driver.size());
    if (driver != driver_) return false;  // kept by another driver: simply compiled again
    const auto count = r.number<std::uint32_t>();
    // Each binary takes at least its header's bytes: a count that the file cannot hold ends
    // where the bytes do.
    for (std::uint32_t i = 0; i < count; ++i) {
        Binary b;
        b.sources = r.number<std::uint64_t>();
        b.format = r.number<std::uint32_t>();
        const auto length = r.number<std::uint32_t>();
        if (!r.ok() || length > r.left()) break;
        b.bytes.resize(length);
        r.take(b.bytes.data(), length);
        kept_.push_back(std::move(b));
    }
    if (kept_.size() != count || !r.whole()) {
        problem_ = "cut short or damaged";
        return false;
    }
    return true;
}

GLuint ProgramCache::build(const char* vertex_body, const char* fragment_body,
                           std::string& error) {
    const std::uint64_t sources = hash_sources(vertex_body, fragment_body);
    const auto kept = std::find_if(kept_.begin(), kept_.end(),
                                   [sources](const Binary& b) { return b.sources == sources; });
    if (kept != kept_.end()) {
        const GLuint p = glCreateProgram();
        glProgramBinary(p, kept->format, kept->bytes.data(),
                        static_cast<GLsizei>(kept->bytes.size()));
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (ok) {
            ++loaded_;
            used_.push_back(std::move(*kept));
            kept_.erase(kept);
            return p;
        }
        // Refused (the driver was updated since, say): compiled again below.
        glDeleteProgram(p);
    }
    const GLuint p = build_program(vertex_body, fragment_body, error, gives_binaries_);
    if (!p) return 0;
    ++compiled_;
    GLint length = 0;
    if (gives_binaries_) glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length > 0) {
        Binary b;
        b.sources = sources;
        b.bytes.resize(static_cast<std::size_t>(length));
        GLsizei got = 0;
        glGetProgramBinary(p, length, &got, &b.format, b.bytes.data());
        b.bytes.resize(static_cast<std::size_t>(got));
        if (got > 0) used_.push_back(std::move(b));
    }
    return p;
}

bool ProgramCache::save(std::string& why) {
    if (file_.empty() || !gives_binaries_ || compiled_ == 0 || used_.empty()) return true;
    const std::size_t slash = file_.rfind('/');
    if (slash != std::string::npos && slash > 0 && !make_dirs(file_.substr(0, slash))) {
        why = "cannot make its folder";
        return false;
    }
    std::vector<char> out(kMagic, kMagic + sizeof kMagic);
    auto put = [&out](const void* data, std::size_t n) {
        const auto* p = static_cast<const char*>(data);
        out.insert(out.end(), p, p + n);
    };
    const auto driver_length = static_cast<std::uint32_t>(driver_.size());
    put(&driver_length, sizeof driver_length);
    put(driver_.data(), driver_.size());
    const auto count = static_cast<std::uint32_t>(used_.size());
    put(&count, sizeof count);
    for (const Binary& b : used_) {
        const auto format = static_cast<std::uint32_t>(b.format);
        const auto length = static_cast<std::uint32_t>(b.bytes.size());
        put(&b.sources, sizeof b.sources);
        put(&format, sizeof format);
        put(&length, sizeof length);
        put(b.bytes.data(), b.bytes.size());
    }
    return replace_file(file_, {{out.data(), out.size()}}, why);
}

}  // namespace nl::gl
