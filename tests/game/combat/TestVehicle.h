#pragma once
// A vehicle for the combat tests: its footprint covers an entity when the
// test says so (the vehicles themselves come later).
#include "game/entity/Entity.h"

namespace kyv::test {

class TestVehicle : public Entity {
public:
    bool isVehicle() override { return true; }
    bool isAlive() override { return true; }
    bool coversObject(EntityHandle) override { return covers; }

    bool covers = true;
};

} // namespace kyv::test
