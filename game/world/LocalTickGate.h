#pragma once
// The gate of a world that runs on its own (tests, the headless runner):
// in a game, every tick allowed, no catch-up, no commands; each frame's seed
// base is the tick it ran at.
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
    // Sets the world's seed base to its tick.
    void runFrame(World& world) override;
};

} // namespace kyv
