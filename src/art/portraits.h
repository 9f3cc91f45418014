// The interface's small pictures of the aquarium's things, drawn live by a ModelView in their
// rectangle: a jellyfish posed bell up, pulsing and turning a little (or, not owned yet, its dark
// still silhouette), a tank in its water, a backdrop (or, locked, a dim view of it).
#pragma once

#include "platform/engine.h"

namespace nl::art {

// Keeps a portrait's jellyfish alive: its bell pulses at the kind's own rate, it sways slowly
// about its axis, and its halo brightens as it pulses.
class JellyPortrait : public Component {
public:
    explicit JellyPortrait(int kind, float phase) : kind_(kind), phase_(phase) {}
    void on_late_frame() override;

private:
    int kind_;
    float phase_;  // each portrait beats on its own
};

// Fills the UI object `view` with a ModelView of jellyfish `kind` (1..8), framed to its
// rectangle's shape: itself when `owned`, else its silhouette.
void show_jellyfish(Object& view, int kind, bool owned);
// A tank in the water of backdrop `backdrop` (0..7), as the aquarium shows it.
void show_tank(Object& view, int backdrop);
// Backdrop `backdrop` (0..7) filling the rectangle; dim when not `owned`.
void show_backdrop(Object& view, int backdrop, bool owned);

}  // namespace nl::art
