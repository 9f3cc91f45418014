/*
 * Keeps each log line in memory and copies it to the open file and to standard error when those
 * are on.
 */
#include <algorithm>

#include "platform/device.h"

namespace nl {

Log::~Log() {
    if (file_) std::fclose(file_);
}

bool Log::open_file(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    // The old file is closed after the new one has opened, so a failure leaves logging as it was.
    if (file_) std::fclose(file_);
    file_ = f;
    return true;
}

void Log::write(std::string_view line) {
    // Held through all the outputs, so lines from different threads do not mix and memory and file
    // keep the same order.
    const std::lock_guard<std::mutex> hold(mutex_);
    lines_.emplace_back(line);
    // Flushed line by line so the file still tells the story after a crash.
    if (file_) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}

bool Log::contains(std::string_view line) const {
    const std::lock_guard<std::mutex> hold(mutex_);
    // Matches a whole line, not a part of one.
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace nl
