// Share buttons in the immediate-mode overlay: "Take" (nothing), "Share" (a text and an address)
// and "Share Image" (a picture of the screen, once its file is written, with the busy
// indicator shown meanwhile). Not in the shipped scenes: the main flow shares through cap_b.
#pragma once

#include "platform/display.h"
#include "platform/engine.h"

namespace nl {

class capture_b : public Component, public OverlayDrawer {
public:
    void draw_overlay(Overlay& overlay) override;
    void _share();

    static constexpr const char* kImageName = "image.png";

private:
    Sequence Share();
};

}  // namespace nl
