#pragma once
// A small map for the block and direction searches: regions 0 and 1 on x
// and z, placed tiles owned by the fixture, and entities that answer the
// type questions the searches ask.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "game/entity/Entity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"

namespace searchtest {

using halcyx::Integer3;
using halcyx::IntegerBox;
using halcyx::MapObjectCore;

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

class EntityMap : public ::testing::Test {
protected:
    EntityMap() { map.buildGrid(IntegerBox{{0, 0, 0}, {512, 256, 512}}); }
    ~EntityMap() override
    {
        for (MapObjectCore& tile : tiles)
            map.unlinkFromCells(tile);
        for (auto& entity : entities)
            map.removeObject(*entity);
    }

    // A placed tile with the box and flags, listed in the cells it covers.
    MapObjectCore& tile(const Integer3& minimum, const Integer3& maximum, uint16_t flags = 0)
    {
        MapObjectCore& t = tiles.emplace_back();
        t.kind = MapObjectCore::KindPlacedTile;
        t.flags = flags;
        t.box = IntegerBox{minimum, maximum};
        map.linkToCells(t);
        return t;
    }
    // An entity of the class with the box, placed on the map by it.
    template <class E = kyv::Entity> E& entity(const Integer3& minimum, const Integer3& maximum)
    {
        auto owned = std::make_unique<E>();
        E& e = *owned;
        entities.push_back(std::move(owned));
        e.box = IntegerBox{minimum, maximum};
        map.moveObject(e, e.box);
        return e;
    }

    halcyx::MapManager map;
    std::deque<MapObjectCore> tiles;
    std::vector<std::unique_ptr<kyv::Entity>> entities;
};

} // namespace searchtest
