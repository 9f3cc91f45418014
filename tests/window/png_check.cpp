// Checks a screenshot: its size, that it is not blank, and that a region holds bright (text)
// pixels.  nl_png_check FILE W H [X Y W H]
// Exit 0 when every check passes; otherwise it says which one failed.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4 && argc != 8) {
        std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT [X Y W H]\n", argv[0]);
        return 2;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "cannot decode %s: %s\n", argv[1], image.message);
        return 1;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    int failed = 0;
    if (w != std::atoi(argv[2]) || h != std::atoi(argv[3])) {
        std::printf("FAIL size: %dx%d, expected %sx%s\n", w, h, argv[2], argv[3]);
        return 1;
    }
    auto luma = [&](int x, int y) {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
        return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
    };
    // Not blank: the brightness varies over the picture.
    double sum = 0, sum2 = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double l = luma(x, y);
            sum += l;
            sum2 += l * l;
        }
    const double n = static_cast<double>(w) * h;
    const double stddev = std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
    std::printf("brightness: mean %.1f, standard deviation %.1f\n", sum / n, stddev);
    if (stddev < 6.0) {
        std::printf("FAIL blank: the picture hardly varies\n");
        ++failed;
    }
    if (argc == 8) {
        // Text over a dark plate: bright pixels inside the region, clearly more than its mean.
        const int rx = std::atoi(argv[4]), ry = std::atoi(argv[5]);
        const int rw = std::atoi(argv[6]), rh = std::atoi(argv[7]);
        int bright = 0, total = 0;
        for (int y = std::max(0, ry); y < std::min(h, ry + rh); ++y)
            for (int x = std::max(0, rx); x < std::min(w, rx + rw); ++x) {
                ++total;
                if (luma(x, y) > 170.0) ++bright;
            }
        std::printf("region %d %d %dx%d: %d of %d pixels bright\n", rx, ry, rw, rh, bright, total);
        if (total == 0 || bright < 300 || bright > total / 2) {
            std::printf("FAIL label: no text drawn in the region\n");
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
