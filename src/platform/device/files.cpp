/*
 * Wraps POSIX calls for the rest of the program: joining paths, making folders, reading and
 * writing whole ranges, replacing a file by rename, and locking a folder. A replacement runs in a
 * fixed order: open_temporary makes a file beside the target, write_at fills it, and
 * finish_temporary closes it and renames it over the target or removes it. Whoever opens the
 * target's name therefore finds the old content or the new. FolderLock keeps its lock through an
 * open descriptor, so the descriptor's lifetime is the lock's.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/device.h"

namespace nl {

std::string data_path(const std::string& folder, const std::string& name) {
    if (!name.empty() && name.front() == '/') return name;
    // An empty folder leaves the name relative to the current directory, rather than turning it
    // into a path at the root.
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool make_dirs(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    // Create each missing level; 0700 as the XDG rules ask for data folders.
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        // Counting from 1 skips the root's own slash: "/a/b" makes "/a" and then "/a/b".
        if (pos != path.size() && path[pos] != '/') continue;
        const std::string part = path.substr(0, pos);
        // A level that exists is fine, also when another process made it a moment ago.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what a plain file of that name gives, so the last level is checked to be a
    // folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

namespace {

// `call(p, n, offset)` (pread or pwrite) again until all `n` bytes are through.
template <typename Byte, typename Call>
bool all_at(Byte* p, std::size_t n, std::uint64_t offset, Call call) {
    // Pointer, count and offset move together: if 30 of 100 bytes at offset 72 go through, the
    // next call asks for 70 at 102. With n zero nothing is called and the result is true.
    while (n > 0) {
        const ssize_t done = call(p, n, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        // Zero is how pread reports the end of the file; trying again would never finish.
        if (done <= 0) return false;
        p += done;
        n -= static_cast<std::size_t>(done);
        offset += static_cast<std::uint64_t>(done);
    }
    return true;
}

}  // namespace

bool write_at(int fd, const void* data, std::size_t n, std::uint64_t offset) {
    return all_at(
        static_cast<const unsigned char*>(data), n, offset,
        [fd](const unsigned char* p, std::size_t k, off_t at) { return ::pwrite(fd, p, k, at); });
}

bool read_at(int fd, void* out, std::size_t n, std::uint64_t offset) {
    return all_at(
        static_cast<unsigned char*>(out), n, offset,
        [fd](unsigned char* p, std::size_t k, off_t at) { return ::pread(fd, p, k, at); });
}

int open_temporary(const std::string& file, std::string& temporary, std::string& why) {
    temporary = file + "." + std::to_string(::getpid()) + ".tmp";
    ::unlink(temporary.c_str());  // left by an earlier process of the same number
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) why = "cannot write " + temporary + ": " + std::strerror(errno);
    return fd;
}

bool finish_temporary(int fd, const std::string& temporary, const std::string& file, bool ok,
                      std::string& why) {
    // The close comes first in the condition so that it runs even when ok is false. An error it
    // reports may belong to an earlier write, so the file must not be put in place after one.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = "cannot write " + temporary + ": " + std::strerror(errno);
    }
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
        ok = false;
        why = "cannot put " + file + " in place: " + std::strerror(errno);
    }
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

bool replace_file(const std::string& file, std::initializer_list<FilePart> parts,
                  std::string& why) {
    std::string temporary;
    const int fd = open_temporary(file, temporary, why);
    if (fd < 0) return false;
    bool ok = true;
    std::uint64_t at = 0;
    for (const FilePart& part : parts) {
        // After a failure the remaining parts are skipped, which keeps errno as the failed write
        // left it for the message below.
        ok = ok && write_at(fd, part.data, part.size, at);
        at += part.size;
    }
    if (!ok) why = "cannot write " + temporary + ": " + std::strerror(errno);
    return finish_temporary(fd, temporary, file, ok, why);
}

std::int64_t file_length(const std::string& path) {
    struct stat st {};
    // A folder or other non-regular file also gives -1, since its size is no content length.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

FolderLock& FolderLock::operator=(FolderLock&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

bool FolderLock::take(const std::string& folder, std::string& why) {
    const std::string path = folder + (folder.ends_with('/') ? "" : "/") + kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        why = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting for its holder to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because the close below may change errno.
        const int err = errno;
        ::close(fd);
        why = err == EWOULDBLOCK
                  ? "another Nerilune is already running on the data folder " + folder
                  : "cannot lock " + path + ": " + std::strerror(err);
        return false;
    }
    // The lock held before is given up only now, so a failed take leaves it in force.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return true;
}

}  // namespace nl
