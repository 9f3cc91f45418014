#include "extras/CaptureAndShareImage.h"

#include <cstdio>

#include "aquarium/haichi.h"
#include "platform/share.h"
#include "shop/outside_addresses.h"

namespace nl {

namespace {
constexpr const char* kTitle = "Nerilune";
}

std::string CaptureAndShareImage::picture_name(const CivilTime& t) {
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d", t.year, t.month, t.day, hour12,
                  t.minute, t.second, t.millisecond);
    return text;
}

std::string CaptureAndShareImage::free_file_name(const std::string& folder, Ticks now) {
    const std::string base = picture_name(civil_from_ticks(now));
    std::string name = base + EXTENSION;
    // The 12-hour hour makes two pictures twelve hours apart share a name: never write over one.
    for (int n = 2; file_exists(folder + "/" + name); ++n)
        name = base + "-" + std::to_string(n) + EXTENSION;
    return name;
}

void CaptureAndShareImage::Shoot() {
    if (isShoot) return;
    isShoot = true;
    const Device& d = engine().device();
    fileName = free_file_name(d.data_dir, d.clock->now());
    start(CaptureImageWriteWaiting());
}

std::string CaptureAndShareImage::full_path() const {
    return engine().device().data_dir + "/" + fileName;
}

Sequence CaptureAndShareImage::CaptureImageWriteWaiting() {
    // The capture button, hidden by the press, is no longer drawn at the end of this frame.
    co_await end_of_frame();
    const Device& d = engine().device();
    if (!d.capture_screen || !d.capture_screen(full_path()))
        if (d.log) d.log->write("No picture could be taken for " + fileName);
    co_await end_of_frame();
    while (!file_exists(full_path()))
        co_await end_of_frame();
    co_await end_of_frame();
    if (d.share) d.share(ShareRequest{kTitle, std::string(addresses::kMakerSite), full_path()});
    if (haichi_) haichi_->cap_t();
    isShoot = false;
}

}  // namespace nl
