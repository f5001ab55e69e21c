#pragma once
// The gate of a world that runs on its own (tests, the headless campaign):
// in a game, every tick allowed, no catch-up, no commands. Each tick takes a
// fresh seed base from the gate's generator, as a host's command frames bring
// a fresh random value: the generator's state is the world's seed base itself,
// stepped once a tick, so that it starts from the base a new world holds (a
// fixed seed) and a saved world carries it on.
#include "game/world/TickGate.h"

namespace kyv {

class LocalTickGate : public TickGate {
public:
    // Always in a game.
    bool inGame() override { return true; }
    // Every tick may run.
    bool canRunTick(const World& world) override;
    // Never behind: 0.
    int32_t catchUpStep() override { return 0; }
    // Steps the world's seed base once, as the state of the game's generator.
    void runFrame(World& world) override;
};

} // namespace kyv
