#pragma once
// One pending order of an actor: the game command it carries out and how
// close it has to come to the command's target first. An actor keeps its
// orders in a first-in first-out queue. Every field of a new order is 0 (both
// handles null), so an order built for one purpose carries no stray flag,
// parameter or point into the peers' identical queues.
#include "game/net/GameCommand.h"

namespace kyv {

struct Order {
    GameCommand command;
    float stopDistance = 0.0f; // world units
};

} // namespace kyv
