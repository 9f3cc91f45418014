// The name input of the rename panel: shows the stored name of the jellyfish being renamed
// (score.name_no). The panel's input counts as made anew each time the panel opens, so it
// always shows the jellyfish whose rename button was pressed.
#pragma once

#include <string>

#include "platform/engine.h"

namespace nl {

class TextInput;
class score;

class f_name : public Component {
public:
    TextInput* name_input = nullptr;
    std::string names;

    void on_enable() override;
    void name_v();

private:
    score* score_ = nullptr;
};

}  // namespace nl
