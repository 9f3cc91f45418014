// Takes a picture of the tank and shares it: on "Main Camera" beside `haichi`. The picture is a
// PNG in the data folder named from the local time ("yyyyMMddhhmmssfff.png", the hour on the
// 12-hour clock); it is handed to the share service with the game's title and the maker's web
// site once the file exists, and then the capture button comes back.
#pragma once

#include <string>

#include "platform/device.h"
#include "platform/engine.h"

namespace nl {

class haichi;

class CaptureAndShareImage : public Component {
public:
    static constexpr const char* EXTENSION = ".png";

    std::string fileName;
    bool isShoot = false;
    haichi* haichi_ = nullptr;  // the field `haichi`

    // Starts a capture unless one is under way.
    void Shoot();

    // "yyyyMMddhhmmssfff" of `t`: hh runs 01..12.
    static std::string picture_name(const CivilTime& t);
    // The picture's file name for `now` in `folder`: picture_name + EXTENSION, or, when a file
    // of that name is there already, the same with "-2", "-3", ... before the extension.
    static std::string free_file_name(const std::string& folder, Ticks now);

private:
    Sequence CaptureImageWriteWaiting();
    std::string full_path() const;
};

}  // namespace nl
