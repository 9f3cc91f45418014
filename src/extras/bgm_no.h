// The music of a scene: plays the piece the player chose (saved under "bgm_nok", 0..7 for
// pieces 1..8) from its start whenever the scene starts or a piece is chosen, and marks the
// chosen piece on the music panel.
#pragma once

#include <array>

#include "platform/engine.h"

namespace nl {

class bgm_no : public Component {
public:
    // bgm1 .. bgm8 are bgm[1] .. bgm[8]: music templates, each tagged "bgm".
    std::array<Template, 9> bgm{};
    Object* bgm_i = nullptr;
    // The selection marks bgm1s .. bgm8s are bgms[1] .. bgms[8]; a scene without the panel
    // leaves them empty.
    std::array<Object*, 9> bgms{};
    int bgm_nok = 0;

    void on_create() override;
    // Replaces whatever music plays by the chosen piece and shows only its mark; a choice
    // outside 0..7 changes nothing.
    void keisan();

    static constexpr const char* kMusicTag = "bgm";
};

}  // namespace nl
