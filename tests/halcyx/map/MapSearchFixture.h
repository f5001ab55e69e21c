#pragma once
// A small map built in code for the search tests: regions -1 to 1 on x and
// z, placed tiles owned by the fixture and linked into the cells by their
// boxes, and plain map entities placed by their boxes.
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

class SearchMap : public ::testing::Test {
protected:
    SearchMap() { map.buildGrid(IntegerBox{{-256, 0, -256}, {512, 256, 512}}); }
    ~SearchMap() override
    {
        for (MapObjectCore& tile : tiles)
            map.unlinkFromCells(tile);
        for (auto& entity : entities)
            map.removeObject(*entity);
    }

    // A placed tile with the box, listed in the cells it covers.
    MapObjectCore& tile(const Integer3& minimum, const Integer3& maximum, uint16_t flags = 0)
    {
        MapObjectCore& t = tiles.emplace_back();
        t.kind = MapObjectCore::KindPlacedTile;
        t.flags = flags;
        t.box = IntegerBox{minimum, maximum};
        map.linkToCells(t);
        return t;
    }
    // A map entity with the box, placed on the map by it.
    MapEntity& entity(const Integer3& minimum, const Integer3& maximum, uint16_t flags = 0)
    {
        MapEntity& e = *entities.emplace_back(std::make_unique<MapEntity>());
        e.flags = flags;
        e.box = IntegerBox{minimum, maximum};
        map.moveObject(e, e.box);
        return e;
    }

    MapManager map;
    std::deque<MapObjectCore> tiles;
    std::vector<std::unique_ptr<MapEntity>> entities;
};

} // namespace searchtest
