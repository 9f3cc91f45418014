// A main-screen button that leads where the first-run guide cannot follow (the shops, whose way
// back it opens only at its own steps): greyed out and deaf until the guide has ended.
#pragma once

#include "platform/engine.h"

namespace nl {

class tuto_gate : public Component {
public:
    void on_enable() override { refresh(); }
    // Called again when the guide ends.
    void refresh();
};

}  // namespace nl
