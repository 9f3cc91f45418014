// The three shop scenes: "shop_main" (the ways to the two shops and the tank purchase),
// "shop_kurage" (the eight kinds, their purchase and naming) and "shop_bg" (the seven
// backdrops for sale).
#pragma once

namespace nl {

class Engine;

void build_shop_main(Engine& e);
void build_shop_kurage(Engine& e);
void build_shop_bg(Engine& e);

}  // namespace nl
