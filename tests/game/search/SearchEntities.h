#pragma once
// A small map for the block and direction searches: regions 0 and 1 on x
// and z, placed tiles owned by the fixture, and entities that answer the
// type questions the searches ask.
#include "game/entity/Entity.h"
#include "tests/halcyx/map/MapSearchFixture.h"

namespace searchtest {

class TestActor : public kyv::Entity {
public:
    bool isActor() override { return true; }
};

class TestVehicle : public kyv::Entity {
public:
    bool isVehicle() override { return true; }
};

class TestDoor : public kyv::Entity {
public:
    bool isDoor() override { return true; }
    bool isLocked() override { return locked; }
    bool isUsable() override { return usable; }
    bool locked = false;
    bool usable = true; // false: a trap door
};

// Regions 0 and 1 on x and z, with the game's entities.
class EntityMap : public MapFixture<kyv::Entity> {
protected:
    EntityMap() : MapFixture(IntegerBox{{0, 0, 0}, {512, 256, 512}}) {}
};

} // namespace searchtest
