#pragma once
// One slot of the entity table: its occupant, its link in the free chain and
// the serial number that handles to the slot must match.
#include <cstdint>

namespace kyv {

class Entity;

struct EntityTableSlot {
    Entity* entity = nullptr; // the occupant; a free slot holds the null entity
    uint16_t nextFree = 0;    // next slot of the free chain; 0 at its end and in occupied slots
    uint16_t serial = 0;      // bumped when the occupant is destroyed and again when the slot is freed
};

} // namespace kyv
