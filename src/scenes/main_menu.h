// The main screen's menu and everything reached from it: the roster (kind list, list panels,
// the tank-full window, the store-page prompt, renaming), the background chooser, the music
// and hint panels, the viewing mode, and the screen's own menu, shop and tank-stepping buttons.
#pragma once

#include <string>

namespace nl {

class Engine;
class Object;
class haichi;

// Builds them over the main screen's top layer `top`, wired to the scene's controller.
void build_main_menu(Engine& e, haichi& h, Object& top);
// A rename panel named `name`: a name field, its OK ("ok_name2") and cancel ("retun3").
Object& build_rename_panel(Engine& e, const std::string& name);

}  // namespace nl
