#pragma once
// What a computer brain asks of the world beyond the entity's own world:
// the play mode, the world's generator, the players, the turns, the exit
// grid, idle speech and the debug switch that turns the AI off. The world
// sits above the AI classes, so it answers by deriving from this interface;
// without such a world the brain sees real time, no players and a
// generator of its own.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"

namespace halcyx {
class Random;
}

namespace kyv {

class BrainWorld {
public:
    virtual ~BrainWorld();

    // The current world's answers, or the neutral ones when it gives none.
    static BrainWorld& current();

    // 0 real time, 1 and 2 the turn-based modes.
    virtual int32_t worldMode() { return 0; }
    // The world's generator.
    virtual halcyx::Random& worldRandom();
    // True when the index names an existing player whose control type is human.
    virtual bool isHumanPlayer(int32_t /*playerIndex*/) { return false; }
    // The first unit of an existing player; null otherwise.
    virtual EntityHandle firstUnitOf(int32_t /*playerIndex*/) { return EntityHandle(); }
    // The unit is done with its turn.
    virtual void endEntityTurn(EntityHandle /*unit*/) {}
    // True when the unit stands on the map's exit grid.
    virtual bool isOnExitGrid(EntityHandle /*unit*/) { return false; }
    // The unit says an idle line (a sleeping one snores).
    virtual void sayIdleSpeech(EntityHandle /*unit*/) {}
    // True while the debug option that switches the AI off is set.
    virtual bool isAIOff() { return false; }
    // Seconds of world time that one cycle of all turn groups takes.
    virtual float turnCycleSeconds() { return 7.0f; }
    // True while a saved game is being written or read.
    virtual bool isSavedGameStreaming() { return false; }
};

} // namespace kyv
