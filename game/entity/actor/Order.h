#pragma once
// One pending order of an actor: the game command it carries out and how
// close it has to come to the command's target first. An actor keeps its
// orders in a first-in first-out queue.
#include "game/net/GameCommand.h"

namespace kyv {

struct Order {
    GameCommand command;
    float stopDistance = 0.0f; // world units
};

} // namespace kyv
