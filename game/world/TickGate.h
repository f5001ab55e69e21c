#pragma once
// The lock-step gate the world asks before every tick: the game client
// implements it over the command frames it receives, so that every peer
// runs the same ticks with the same commands and the same seeds. Tests and
// the headless runner use a local gate that lets every tick through.
#include <cstdint>

namespace kyv {

class World;

class TickGate {
public:
    virtual ~TickGate() = default;

    // True while the client takes part in a game.
    virtual bool inGame() = 0;
    // True when the world's current tick may run; also settles the catch-up step.
    virtual bool canRunTick(const World& world) = 0;
    // Command frames queued beyond the next one (0 when fewer than 2).
    virtual int32_t catchUpStep() = 0;
    // Runs the command frame of the world's current tick and hands the world the frame's seed base.
    virtual void runFrame(World& world) = 0;
    // Called after each tick has run (a point to take checksums or a trace); does nothing here.
    virtual void afterTick(const World& /*world*/) {}
};

} // namespace kyv
