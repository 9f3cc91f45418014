// Refreshes every state label (label_m) under its object each time the object is shown: a
// panel that repeats a label of the screen behind it (a price, an owned count) shows it as it
// is now, where the game refreshes only the first label of a name after a purchase.
#pragma once

#include "platform/engine.h"

namespace nl {

class label_refresh : public Component {
public:
    void on_enable() override;
};

}  // namespace nl
