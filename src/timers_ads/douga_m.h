// The video button's face: the count of videos left, in the label of the display language, and
// the cover with its refill countdown while none is left.
#pragma once

#include "platform/engine.h"

namespace nl {

class Label;
class tes_timer6;
class tes_timer7;

class douga_m : public Component {
public:
    Object* douga_b = nullptr;  // the cover; holds tes_timer6
    Label* d_noko_j = nullptr;  // the count in the Japanese layout
    Label* d_noko_e = nullptr;  // the count in the English layout
    tes_timer6* tes_timer6_ = nullptr;
    tes_timer7* tes_timer7_ = nullptr;

    void on_start() override;
    // Brings the cover, the count label and the two waits in line with the count.
    void keisan();
};

}  // namespace nl
