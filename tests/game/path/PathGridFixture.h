#pragma once
// Grid maps for the planner tests, drawn as rows of characters: a character
// is one map cell (column = x, row = z, both from Origin), the unit is 1 x 2
// x 1 cells and stands at height 1 on a floor at 0..1.
//   '.' floor   '#' wall (1..4, too high to climb)   '^' a step (1..2)
//   'o' a dip: floor at -1..0, walkable but no floor at the unit's feet
//   ' ' nothing at all   'S' start   'G' goal (both on floor)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityWorld.h"
#include "game/path/PathPlanner.h"
#include "tests/halcyx/map/MapSearchFixture.h"

namespace pathtest {

using halcyx::Integer3;
using halcyx::IntegerBox;

// A world that only answers with its map.
class MapWorld : public kyv::EntityWorld {
public:
    explicit MapWorld(halcyx::MapManager& map_) : map(map_) { makeCurrentEntityWorld(); }
    float entityWorldTime() const override { return 0.0f; }
    int32_t entityFrameNumber() const override { return 0; }
    halcyx::MapManager& entityMap() override { return map; }
    halcyx::MapManager& map;
};

class PathGrid : public searchtest::MapFixture<kyv::Entity> {
protected:
    static constexpr int32_t Origin = 16;
    static constexpr Integer3 UnitSize{1, 2, 1};

    PathGrid() : MapFixture(IntegerBox{{0, 0, 0}, {512, 256, 512}}), world(map) {}

    // Lays the rows out as tiles; notes the start and goal cells.
    void draw(const std::vector<std::string>& rows)
    {
        for (size_t z = 0; z < rows.size(); ++z) {
            for (size_t x = 0; x < rows[z].size(); ++x) {
                const int32_t cx = Origin + static_cast<int32_t>(x);
                const int32_t cz = Origin + static_cast<int32_t>(z);
                const char c = rows[z][x];
                if (c == ' ')
                    continue;
                if (c == 'o') {
                    tile({cx, -1, cz}, {cx + 1, 0, cz + 1});
                    continue;
                }
                tile({cx, 0, cz}, {cx + 1, 1, cz + 1});
                if (c == '#')
                    tile({cx, 1, cz}, {cx + 1, 4, cz + 1});
                else if (c == '^')
                    tile({cx, 1, cz}, {cx + 1, 2, cz + 1});
                else if (c == 'S')
                    start = cell(x, z);
                else if (c == 'G')
                    goal = cell(x, z);
            }
        }
    }
    // The cell at column x, row z, standing on the floor.
    static Integer3 cell(size_t x, size_t z, int32_t y = 1)
    {
        return Integer3(Origin + static_cast<int32_t>(x), y, Origin + static_cast<int32_t>(z));
    }
    // A planner from start to goal with the given options.
    std::unique_ptr<kyv::PathPlanner> plan(int32_t perCall = 10000, int32_t maxNodes = 10000, bool partial = false,
                                           float stop = 0.0f)
    {
        return std::make_unique<kyv::PathPlanner>(start, goal, UnitSize, nullptr, perCall, maxNodes, partial, stop,
                                                  false, false, false);
    }
    // The route as a list of cells.
    static std::vector<Integer3> route(const kyv::PathPlanner& p)
    {
        return std::vector<Integer3>(p.waypoints.begin(), p.waypoints.end());
    }

    MapWorld world;
    Integer3 start;
    Integer3 goal;
};

} // namespace pathtest
