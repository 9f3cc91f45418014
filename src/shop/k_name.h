// A name label "name_K_I": shows the stored name of individual I of kind K, read from the store
// when the label first becomes active.
#pragma once

#include "platform/engine.h"

namespace nl {

class Label;

class k_name : public Component {
public:
    Label* label = nullptr;

    void on_create() override;
    void name_henkou();
};

}  // namespace nl
