// What makes a jellyfish look alive, worked out every frame after the game has moved it and
// written onto its model as plain numbers: the bell's pulse (from the nearest Animator's phase),
// how far its tentacles trail behind its motion, the far model while it is small on the screen,
// and the halo of light around it that brightens as it pulses. Only while the frames are drawn.
#pragma once

#include <cstdint>

#include "platform/effects.h"
#include "platform/engine.h"

namespace nl::art {

class JellyAnimation : public Component {
public:
    explicit JellyAnimation(int kind) : kind_(kind) {}
    int kind() const { return kind_; }

    void on_late_frame() override;

private:
    const Camera* main_camera();

    int kind_;
    Model* model_ = nullptr;
    // Where the tail was last frame, and its smoothed velocity.
    Vec3 tail_{0.0f};
    Vec3 velocity_{0.0f};
    std::uint64_t tracked_frame_ = 0;
    const Camera* camera_ = nullptr;
    std::uint64_t camera_id_ = 0;
};

// Gives `o` the model of a jellyfish of `kind` (1..8) and what makes it look alive.
Model& add_jellyfish_look(Object& o, int kind);

}  // namespace nl::art
