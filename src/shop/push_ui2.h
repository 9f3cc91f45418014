// A rename button "name_hK_I": chooses the jellyfish to rename and opens the rename panel.
#pragma once

#include "platform/engine.h"

namespace nl {

class push_ui2 : public Component {
public:
    Object* kura_name = nullptr;  // the rename panel

    void on_click() override;
};

}  // namespace nl
