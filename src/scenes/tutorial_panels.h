// The first-run guide's panels and pointers: in the aquarium (over its menu, which must be
// built first), in the shop's front and in the jellyfish shop.
#pragma once

namespace nl {

class Engine;
class haichi;

void build_main_tutorial(Engine& e, haichi& h);
void build_shop_main_tutorial(Engine& e);
void build_shop_kurage_tutorial(Engine& e);

}  // namespace nl
