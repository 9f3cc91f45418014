/*
 * start_recording() fixes the capture rate and resets the counter; from then on on_frame() numbers
 * the frames and starts one short coroutine per picture, which waits for the end of the frame
 * before capturing.
 */
#include "extras/ScreenRecorder.h"

#include <cstdio>

#include "platform/device.h"

namespace nl {

void ScreenRecorder::on_create() {
    engine().set_target_framerate(30);
    if (autoRecord) start_recording();
}

void ScreenRecorder::start_recording() {
    const Device& d = engine().device();
    // A folder that cannot be made is only logged; recording starts regardless.
    if (!make_dirs(d.data_dir + "/Capture") && d.log)
        d.log->write("Cannot make the folder " + d.data_dir + "/Capture");
    engine().set_capture_framerate(framerate);
    // Counting from -1 lets two frames pass without a picture: on_frame() sees -1, then 0, and
    // first captures at 1, as frame0001.png.
    frameCount = -1;
    recording_ = true;
}

std::string ScreenRecorder::frame_name(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "Capture/frame%04d.png", n);
    return text;
}

void ScreenRecorder::on_frame() {
    if (!recording_) return;
    if (frameCount > 0) start(capture_frame(frame_name(frameCount)));
    ++frameCount;
    if (frameCount > 0 && frameCount % 60 == 0)
        if (Log* log = engine().device().log)
            log->write(std::to_string(frameCount / 60) + " seconds elapsed.");
}

// The name is taken by value because the coroutine outlives the temporary string it is started
// with.
Sequence ScreenRecorder::capture_frame(std::string name) {
    co_await end_of_frame();
    const Device& d = engine().device();
    if (!d.capture_screen || !d.capture_screen(d.data_dir + "/" + name))
        if (d.log) d.log->write("No picture could be taken for " + name);
}

void ScreenRecorder::draw_overlay(Overlay& overlay) {
    // The button disappears while recording, which also keeps it out of the pictures.
    if (recording_) return;
    if (overlay.button_at("Start Recording", Rect{0, 1000, 200, 50})) {
        start_recording();
        if (Log* log = engine().device().log) log->write("Click Game View to stop recording.");
    }
}

}  // namespace nl
