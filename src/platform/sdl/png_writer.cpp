/*
 * Writes an RGBA picture, top row first, to a PNG file through libpng's simplified API, reporting
 * failure through `error`.
 */
#include <png.h>

#include <cstring>

#include "platform/display.h"

namespace nl {

bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint8_t>& rgba, std::string& error) {
    // Widened before multiplying, so large sizes do not overflow int; 720 x 1280 needs 3,686,400
    // bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "no picture to write";
        return false;
    }
    png_image image;
    // libpng requires the unused fields to be zero.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), width * 4, nullptr)) {
        error = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace nl
