/*
 * Starts the generic app runner with this game's hooks.
 */
#include "app/game_hooks.h"
#include "app/run.h"

int main(int argc, char** argv) {
    return nl::run_app(argc, argv, nl::game_hooks());
}
