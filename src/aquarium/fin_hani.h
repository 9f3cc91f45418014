// The tank area: an invisible UI surface behind the main screen's buttons. It tells the tap
// handling whether the pointer went down on the tank rather than on a button.
#pragma once

#include "platform/engine.h"

namespace nl {

class fin_hani : public Component {
public:
    bool hit_tyuu = false;  // from a press on the tank area until its release

    void Test_OnPress();
    void Test_OnRelease();
    void Test_OnHoverOver();
    void Test_OnHoverOut();
    void Test_OnSelect();
    void Test_OnDeselect();
    void Test_OnClickOrTap();
    void Test_OnDoubleClickOrTap();

    void on_pointer_press() override { Test_OnPress(); }
    void on_pointer_release() override { Test_OnRelease(); }
    void on_hover_in() override { Test_OnHoverOver(); }
    void on_hover_out() override { Test_OnHoverOut(); }
    void on_select() override { Test_OnSelect(); }
    void on_deselect() override { Test_OnDeselect(); }
    void on_click() override { Test_OnClickOrTap(); }
    void on_double_click() override { Test_OnDoubleClickOrTap(); }

private:
    void note(const char* line) const;
};

}  // namespace nl
