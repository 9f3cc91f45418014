// The OK button of a tutorial panel ("ok_tutio1", "ok_tutio6", "ok_tutio10"): it closes the
// panel it sits on and moves the tutorial on. The last one ends the tutorial and only then saves
// it, with the first jellyfish that it had the player buy and put in.
#pragma once

#include "platform/engine.h"
#include "shop/button_table.h"

namespace nl {

class haichi;
class score;

class tuto : public Component {
public:
    haichi* haichi_ = nullptr;  // the field `haichi`
    Object* oya = nullptr;      // the tutorial panel the button sits on
    Template open_se;

    void on_create() override;
    void on_click() override;

    // Waits `time` seconds, then shows `fal` when `bo` is non-zero, else hides it.
    Sequence fal_k(Object* fal, float time, int bo);
    void nex2();
    void nex6();

    const score& state() const { return *score_; }
    // Every button name this handler answers; a press on any other plays "close" on `oya`.
    static const ButtonTable<tuto>& buttons();

private:
    void close_oya();
    // The tutorial's end: the step and the first jellyfish go to the store together.
    void commit();
    score* score_ = nullptr;
};

}  // namespace nl
