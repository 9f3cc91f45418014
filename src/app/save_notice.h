// The notice a player sees when the saved game could not be read and was kept aside: what
// happened and where the old file is, for a few seconds over whatever scene is shown.
#pragma once

#include <string>

#include "platform/engine.h"

namespace nl {

class SaveNotice : public Component {
public:
    static constexpr double kSeconds = 10.0;
    void on_start() override;
    void on_click() override { object().destroy(); }

private:
    Sequence fade_away();
};

// Puts the notice on screen, in Japanese or English; `kept_as` is the path the unreadable file
// was moved to.
void show_save_notice(Engine& e, const std::string& kept_as, bool japanese);

}  // namespace nl
