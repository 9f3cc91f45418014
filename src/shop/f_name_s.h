// The name input of the naming offer after a purchase: fills in the new jellyfish's default
// name, its species name followed by its number ("Aurelia3", "みずくらげ3").
#pragma once

#include <string>
#include <string_view>

#include "platform/engine.h"

namespace nl {

class TextInput;
class score;

class f_name_s : public Component {
public:
    TextInput* name_input = nullptr;

    void on_create() override;
    // The default name of the jellyfish just bought (kind score.k_syurui).
    void name_c();
    void kura_n(const std::string& number, std::string_view jpn, std::string_view eng);

private:
    score* score_ = nullptr;
};

}  // namespace nl
