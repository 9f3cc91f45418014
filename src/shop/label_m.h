// A shop or main-screen label that fills itself from the state object by its own name
// ("kakaku3" shows the price of kind 3, "l_sui" the tanks owned, ...). Labels refresh when
// they first become active and when the game asks them to after a change.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace nl {

class Label;
class score;

class label_m : public Component {
public:
    Label* label = nullptr;

    void on_create() override;
    void label_k();

    // The text a label of this name shows, or nothing for a name outside the table (or an
    // index out of range), which keeps its text.
    static std::optional<std::string> text_for(std::string_view name, const score& s);

private:
    score* score_ = nullptr;
};

}  // namespace nl
