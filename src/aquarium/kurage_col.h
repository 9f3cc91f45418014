// Plays the jellyfish's colour that belongs to the shown tank's background, at its start and
// once after each background change.
#pragma once

#include <string_view>

#include "platform/engine.h"

namespace nl {

class Animator;
class score;

class kurage_col : public Component {
public:
    Animator* anim = nullptr;
    bool col_henka = false;  // a change was just replayed; blocks the next one for 2 s

    void on_start() override;
    void on_frame() override;
    void col_henka_f();

    // "kura_c0", "kura_c2", ... for a background number.
    static std::string_view state_for_background(int bg);

private:
    void choose_colour();
    score* score_ = nullptr;
};

}  // namespace nl
