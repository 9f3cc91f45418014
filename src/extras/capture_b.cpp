/*
 * The overlay draws the buttons and reacts to presses in the same calls; sharing an image runs as
 * a coroutine, so drawing goes on while the file is being written.
 */
#include "extras/capture_b.h"

#include "platform/device.h"
#include "platform/share.h"
#include "shop/outside_addresses.h"

namespace nl {

namespace {
// The fixed text and address of the two share buttons (settings: the game's title and site).
constexpr const char* kShareText = "Nerilune";
}  // namespace

void capture_b::draw_overlay(Overlay& overlay) {
    overlay.button("<size=30><b>Take</b></size>", 60.0f);
    overlay.space(60.0f);
    if (overlay.button("<size=30><b>Share</b></size>", 60.0f))
        if (const auto& share = engine().device().share)
            share(ShareRequest{kShareText, std::string(addresses::kMakerSite), {}});
    if (overlay.button("<size=30><b>Share Image</b></size>", 60.0f)) _share();
}

void capture_b::_share() {
    start(Share());
}

Sequence capture_b::Share() {
    const Device& d = engine().device();
    // The name is fixed, so each capture goes to the same path.
    const std::string path = d.data_dir + "/" + kImageName;
    if (!d.capture_screen || !d.capture_screen(path))
        if (d.log) d.log->write(std::string("No picture could be taken for ") + kImageName);
    if (d.set_busy) d.set_busy(true);
    // The length is polled rather than mere existence, so a file that has been created but is
    // still empty is not shared. The test comes after the wait, so at least one frame passes with
    // the busy indicator on.
    do {
        co_await next_frame();
    } while (file_length(path) <= 0);
    if (d.set_busy) d.set_busy(false);
    if (d.share) d.share(ShareRequest{kShareText, std::string(addresses::kMakerSite), path});
}

}  // namespace nl
