// Lines of fire: what blocks them and what only gives cover.
#include <gtest/gtest.h>

#include <functional>

#include "game/search/BlockSearch.h"
#include "tests/game/search/SearchEntities.h"

using namespace searchtest;
using halcyx::MapSearch;

using BlockSearchTest = EntityMap;

// Each case puts its objects across its own lane (a level line of fire
// along x at height 6) and fires down it.
TEST_F(BlockSearchTest, SolidThingsBlockCoverActorsAndVehiclesAreCounted)
{
    // blocked is compared with the search's done flag and count with its count, so each row states
    // whether the line was stopped and how many covering things it met.
    struct Case {
        const char* what;
        std::function<void(int32_t z)> build;
        uint8_t blocked;
        int32_t count;
    };
    // Opposite corners of a box 6 long, 12 high and 4 wide, with the lane through its middle:
    // at(40, 10) gives {40, 0, 8} to {46, 12, 12}.
    auto at = [](int32_t x, int32_t z) { return std::pair<Integer3, Integer3>({x, 0, z - 2}, {x + 6, 12, z + 2}); };
    const Case cases[] = {
        {"a cover tile", [&](int32_t z) { tile(at(40, z).first, at(40, z).second, MapSearch::FlagCover); }, 0, 1},
        {"a plain tile", [&](int32_t z) { tile(at(40, z).first, at(40, z).second); }, 1, 0},
        {"an actor", [&](int32_t z) { entity<TestActor>(at(40, z).first, at(40, z).second); }, 0, 1},
        {"a vehicle", [&](int32_t z) { entity<TestVehicle>(at(40, z).first, at(40, z).second); }, 0, 1},
        {"a crate", [&](int32_t z) { entity(at(40, z).first, at(40, z).second); }, 1, 0},
        {"an ethereal tile", [&](int32_t z) { tile(at(40, z).first, at(40, z).second, MapSearch::FlagEthereal); }, 0,
         0},
        {"cover, an actor, then a wall",
         [&](int32_t z) {
             tile(at(20, z).first, at(20, z).second, MapSearch::FlagCover);
             entity<TestActor>(at(40, z).first, at(40, z).second);
             tile(at(60, z).first, at(60, z).second);
             // If the search went on past the wall at 60, this tile would raise the count from 2
             // to 3.
             tile(at(80, z).first, at(80, z).second, MapSearch::FlagCover); // beyond the wall
         },
         1, 2},
    };
    // Objects of earlier cases stay on the map, so the lanes must not touch. Boxes reach 2 to each
    // side of z: the first lane fills 8..12, the next 28..32.
    int32_t z = 10;
    for (const Case& c : cases) {
        c.build(z);
        kyv::BlockSearch fire({0, 6, z}, {101, 7, z + 1}, nullptr);
        fire.boxMode = 0;
        fire.segment = halcyx::Segment3{{0, 6, z}, {100, 6, z}};
        map.runSearch(fire);
        EXPECT_EQ(fire.done, c.blocked) << c.what;
        EXPECT_EQ(fire.count, c.count) << c.what;
        z += 20;
    }
}
