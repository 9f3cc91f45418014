// The three loading dots: one shown at a time, stepping along for as long as the scene lives.
#pragma once

#include "platform/engine.h"

namespace nl {

class ochi_load_ten : public Component {
public:
    Object* ten1 = nullptr;
    Object* ten2 = nullptr;
    Object* ten3 = nullptr;
    bool loop_f = false;  // stops the dots; nothing sets it

    void on_start() override;
    Sequence ten_mot(float time);

private:
    static void show(Object* o, bool on);
};

}  // namespace nl
