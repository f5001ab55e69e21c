#pragma once
// The world's answers to what a computer brain asks of it: the play mode,
// the players, the turns, the exit grid and idle speech. The AI classes sit above the
// world, so they read it directly here. The brains draw from the world's
// generator (their records draw only while they are read).
#include "game/entity/ai/BrainWorld.h"

namespace kyv {

class World;

class WorldBrain : public BrainWorld {
public:
    // The answers of the current world; null when the current entity world is none.
    static WorldBrain* forCurrentWorld();

    // The world's mode: 0 real time, 1 and 2 the turn-based modes.
    int32_t worldMode() override;
    // True when the index names an existing human player.
    bool isHumanPlayer(int32_t playerIndex) override;
    // The first member of an existing player; null otherwise.
    EntityHandle firstUnitOf(int32_t playerIndex) override;
    // Tells the world's turns that the unit is done.
    void endEntityTurn(EntityHandle unit) override;
    // True when the unit stands on the map's exit grid.
    bool isOnExitGrid(EntityHandle unit) override;
    // The game time one cycle of combat turns stands for.
    float turnCycleSeconds() override;
    // True while a saved game is being written or read.
    bool isSavedGameStreaming() override;
    // The world's generator.
    halcyx::Random& worldRandom() override;
    // The unit says an idle line through the world's speech.
    void sayIdleSpeech(EntityHandle unit) override;

private:
    explicit WorldBrain(World& world) : world_(&world) {}

    World* world_;
};

} // namespace kyv
