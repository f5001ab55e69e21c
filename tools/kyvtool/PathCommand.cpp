// kyvtool path: plans a route over a grid map read from a text file and
// prints the map with the route drawn over it.
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "game/entity/EntityWorld.h"
#include "game/path/PathPlanner.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "tools/kyvtool/Commands.h"

namespace kyvtool {

namespace {

using halcyx::Integer3;
using halcyx::IntegerBox;

// Map cells of the grid's first row and column; the unit is 1 x 2 x 1 cells.
constexpr int32_t Origin = 16;
constexpr Integer3 UnitSize{1, 2, 1};

// The world the planner searches: only its map.
class GridWorld : public kyv::EntityWorld {
public:
    // The planner is handed no world or map, so this world has to be current before one is built.
    GridWorld() { makeCurrentEntityWorld(); }
    float entityWorldTime() const override { return 0.0f; }
    int32_t entityFrameNumber() const override { return 0; }
    halcyx::MapManager& entityMap() override { return map; }
    halcyx::MapManager map;
};

// The grid's tiles on the world's map, taken off again at the end.
class GridTiles {
public:
    explicit GridTiles(halcyx::MapManager& map_) : map(map_) {}
    // Needs the map still alive: path() declares the world before the tiles, so the tiles go
    // first, on its early returns too.
    ~GridTiles()
    {
        for (halcyx::MapObjectCore& t : tiles)
            map.unlinkFromCells(t);
    }
    void add(const Integer3& minimum, const Integer3& maximum)
    {
        // A deque keeps its elements in place as it grows at the end, so tiles already linked to
        // the map keep their addresses; a vector could move them.
        halcyx::MapObjectCore& t = tiles.emplace_back();
        t.kind = halcyx::MapObjectCore::KindPlacedTile;
        t.box = IntegerBox{minimum, maximum};
        map.linkToCells(t);
    }

private:
    halcyx::MapManager& map;
    std::deque<halcyx::MapObjectCore> tiles;
};

// Indexes 0 to 8 give '1' to '9', 9 to 34 give 'a' to 'z', and 35 starts again at 'a', so marks
// repeat on long routes.
char waypointMark(size_t i)
{
    return i < 9 ? static_cast<char>('1' + i) : static_cast<char>('a' + (i - 9) % 26);
}

int sign(int32_t v)
{
    return (v > 0) - (v < 0);
}

} // namespace

// Returns 2 for a wrong argument count, 1 for an unusable grid or when no route is found, and 0
// once a route is printed.
int path(const Arguments& arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: kyvtool path <grid>\n");
        return 2;
    }
    std::ifstream file(arguments[0]);
    if (!file) {
        std::fprintf(stderr, "kyvtool path: cannot read %s\n", arguments[0].c_str());
        return 1;
    }
    std::vector<std::string> rows;
    for (std::string line; std::getline(file, line);) {
        // Without this, the carriage return of a CRLF file would fall to the default case below
        // and add a floor tile to the row.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        rows.push_back(line);
    }
    // With the origin at 16, the last column or row ends at cell 416, inside the 512 cells of the
    // map grid.
    constexpr size_t MaxSide = 400;
    if (rows.empty() || rows.size() > MaxSide) {
        std::fprintf(stderr, "kyvtool path: the grid needs 1 to %zu rows\n", MaxSide);
        return 1;
    }

    GridWorld world;
    world.map.buildGrid(IntegerBox{{0, 0, 0}, {512, 256, 512}});
    GridTiles tiles(world.map);
    Integer3 start;
    Integer3 goal;
    // Bit 1 records an S and bit 2 a G, so 3 means both were met. If either is repeated, the last
    // one read counts.
    int found = 0;
    for (size_t z = 0; z < rows.size(); ++z) {
        if (rows[z].size() > MaxSide) {
            std::fprintf(stderr, "kyvtool path: row %zu is longer than %zu\n", z + 1, MaxSide);
            return 1;
        }
        for (size_t x = 0; x < rows[z].size(); ++x) {
            const int32_t cx = Origin + static_cast<int32_t>(x);
            const int32_t cz = Origin + static_cast<int32_t>(z);
            switch (rows[z][x]) {
            // A blank places no tile, leaving nothing to stand on there.
            case ' ':
                break;
            case 'o':
                // The top lies at height 0, one cell below that of a floor tile.
                tiles.add({cx, -1, cz}, {cx + 1, 0, cz + 1});
                break;
            case '#':
                tiles.add({cx, 0, cz}, {cx + 1, 4, cz + 1});
                break;
            case '^':
                // One cell higher than the floor, where '#' rises three above it.
                tiles.add({cx, 0, cz}, {cx + 1, 2, cz + 1});
                break;
            case 'S':
                // Height 1 is the top of the floor tile placed under the unit.
                start = Integer3(cx, 1, cz);
                found |= 1;
                tiles.add({cx, 0, cz}, {cx + 1, 1, cz + 1});
                break;
            case 'G':
                goal = Integer3(cx, 1, cz);
                found |= 2;
                tiles.add({cx, 0, cz}, {cx + 1, 1, cz + 1});
                break;
            default:
                tiles.add({cx, 0, cz}, {cx + 1, 1, cz + 1});
                break;
            }
        }
    }
    if (found != 3) {
        std::fprintf(stderr, "kyvtool path: the grid needs one S and one G\n");
        return 1;
    }

    kyv::PathPlanner planner(start, goal, UnitSize, nullptr, 1000, 100000, false, 0.0f, false, false, false);
    // Construction counts as the first slice, so a planner already finished when built reports 1.
    int slices = 1;
    while (!planner.finished) {
        planner.continueSearch();
        ++slices;
    }
    if (planner.stuck) {
        std::printf("stuck: the start has no move\n");
        return 1;
    }
    if (planner.waypoints.empty()) {
        std::printf("no route (%d nodes, %d slices)\n", planner.nodesUsed, slices);
        return 1;
    }

    // Straight marks between the waypoints, then the waypoints numbered in walking order.
    std::vector<std::string> drawn = rows;
    // Turns a map cell back into a grid position. Cells outside the rows or left of the first
    // column are dropped; one past the end of a short row pads that row with blanks.
    auto mark = [&drawn](const Integer3& c, char m) {
        const long x = static_cast<long>(c.x) - Origin;
        const long z = static_cast<long>(c.z) - Origin;
        if (z < 0 || z >= static_cast<long>(drawn.size()) || x < 0)
            return;
        std::string& row = drawn[static_cast<size_t>(z)];
        if (static_cast<size_t>(x) >= row.size())
            row.resize(static_cast<size_t>(x) + 1, ' ');
        row[static_cast<size_t>(x)] = m;
    };
    Integer3 from = start;
    for (const Integer3& to : planner.waypoints) {
        Integer3 c = from;
        // Each step moves x and z by at most one, so the diagonal part comes first: from (0, 0) to
        // (3, 1) it marks (1, 1), (2, 1), (3, 1). Height is ignored, so a purely vertical leg
        // draws nothing.
        while (!(c.x == to.x && c.z == to.z)) {
            c.x += sign(to.x - c.x);
            c.z += sign(to.z - c.z);
            mark(c, '*');
        }
        from = to;
    }
    size_t i = 0;
    // Drawn after the stars so that the numbers replace them; S comes last and stays visible even
    // if the route crosses the start.
    for (const Integer3& w : planner.waypoints)
        mark(w, waypointMark(i++));
    mark(start, 'S');

    std::printf("route: %zu waypoints, %.2f world units, %d nodes, %d slices\n", planner.waypoints.size(),
                static_cast<double>(planner.pathLength(start)), planner.nodesUsed, slices);
    // Restarting the count gives each listed waypoint the same mark as on the map. Its x and z are
    // printed as grid columns and rows from 0, while y stays the map height.
    i = 0;
    for (const Integer3& w : planner.waypoints)
        std::printf("  %c (%d, %d, %d)\n", waypointMark(i++), w.x - Origin, w.y, w.z - Origin);
    for (const std::string& row : drawn)
        std::printf("%s\n", row.c_str());
    return 0;
}

} // namespace kyvtool
