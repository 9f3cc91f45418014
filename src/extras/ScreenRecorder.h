// Records the screen as a sequence of numbered PNGs in "Capture/" under the data folder, at a
// fixed capture frame rate so that game time runs 1/framerate per frame however slow the
// writing is. Not in the shipped scenes: a tool for making videos of the game.
#pragma once

#include <string>

#include "platform/display.h"
#include "platform/engine.h"

namespace nl {

class ScreenRecorder : public Component, public OverlayDrawer {
public:
    int framerate = 30;
    int superSize = 0;  // kept for the scenes that set it; pictures are the logical screen
    bool autoRecord = false;

    void on_create() override;
    void on_frame() override;
    void draw_overlay(Overlay& overlay) override;

    void start_recording();
    bool recording() const { return recording_; }
    // "Capture/frame" + n as four digits + ".png".
    static std::string frame_name(int n);

private:
    Sequence capture_frame(std::string name);
    int frameCount = 0;
    bool recording_ = false;  // the field `recording`
};

}  // namespace nl
