#pragma once
// Small maps built in code for the search tests: placed tiles owned by the
// fixture and linked into the cells by their boxes, and entities placed by
// their boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapSearch.h"

namespace searchtest {

using halcyx::Integer3;
using halcyx::IntegerBox;
using halcyx::MapEntity;
using halcyx::MapManager;
using halcyx::MapObjectCore;

// Records every object the walk hands it, in order, stamping nothing; ends
// the walk when it meets `stopAt`.
class RecordingSearch : public halcyx::MapSearch {
public:
    using MapSearch::MapSearch;
    void visit(MapObjectCore& object) override
    {
        seen.push_back(&object);
        if (&object == stopAt)
            done = 1;
    }
    // The objects seen, each once, in the order first seen.
    std::vector<MapObjectCore*> distinct() const
    {
        std::vector<MapObjectCore*> out;
        for (MapObjectCore* o : seen)
            if (std::find(out.begin(), out.end(), o) == out.end())
                out.push_back(o);
        return out;
    }
    std::vector<MapObjectCore*> seen;
    MapObjectCore* stopAt = nullptr;
};

// A map over the grid box with placed tiles and entities of EntityBase (or
// classes derived from it), all owned by the fixture and taken off the map
// when it ends.
template <class EntityBase> class MapFixture : public ::testing::Test {
protected:
    explicit MapFixture(const IntegerBox& grid) { map.buildGrid(grid); }
    ~MapFixture() override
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
    // An entity of the class with the box and flags, placed on the map by it.
    template <class E = EntityBase> E& entity(const Integer3& minimum, const Integer3& maximum, uint16_t flags = 0)
    {
        auto owned = std::make_unique<E>();
        E& e = *owned;
        entities.push_back(std::move(owned));
        e.flags = flags;
        e.box = IntegerBox{minimum, maximum};
        map.moveObject(e, e.box);
        return e;
    }

    MapManager map;
    std::deque<MapObjectCore> tiles;
    std::vector<std::unique_ptr<EntityBase>> entities;
};

// Regions -1 to 1 on x and z, with plain map entities.
class SearchMap : public MapFixture<MapEntity> {
protected:
    SearchMap() : MapFixture(IntegerBox{{-256, 0, -256}, {512, 256, 512}}) {}
};

} // namespace searchtest
