// Shows the Japanese or the English version of a picture or label, by the device's language,
// each time its object is enabled.
#pragma once

#include "platform/engine.h"

namespace nl {

class LocalizeSwitch : public Component {
public:
    Object* objJPN = nullptr;
    Object* objENG = nullptr;

    void on_enable() override;
};

}  // namespace nl
