// The stat-boost value of a consumable over changes of any size a record may
// carry: the five counted changes are added without wrapping around.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/core/Stats.h"
#include "game/entity/collectable/Consumable.h"
#include "tests/game/entity/collectable/TrapFixture.h"

namespace kyv {
namespace {

using halcyx::Vector3;

// Adds nothing to the shared fixture; it gives the test below a suite name of its own.
class BoostValues : public test::TrapTest {};

TEST_F(BoostValues, StatChangesOfAnySizeAddUpWithoutWrapping)
{
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    constexpr int32_t least = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* name;
        int32_t strength, perception, endurance, agility, luck;
        float boost;
    };
    // Two largest raises add up to 4294967294, which 32 bits would turn into -2, and two largest
    // cuts plus 1 would turn into 1, so either wrapped sum gives the wrong answer. Five equal
    // extremes wrap back to the right sign, so those rows alone would not show it. The last row is
    // -1 + 2 = 1, still a raise.
    const Case cases[] = {
        {"two largest raises", most, most, 0, 0, 0, 1.0f},
        {"every change the largest raise", most, most, most, most, most, 1.0f},
        {"two largest cuts and a raise", least, least, 1, 0, 0, 0.0f},
        {"every change the largest cut", least, least, least, least, least, 0.0f},
        {"a largest raise and cut and one more", most, least, 0, 0, 2, 1.0f},
    };
    test::TrapUnit& user = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    for (const Case& c : cases) {
        // Each row gets a new item, so no change carries over from the row before.
        Consumable& boost = make<Consumable>();
        boost.effect(0).attributes.temporaryEffect = 1;
        Stats& stats = boost.effect(0).attributes.stats;
        stats.values[Stats::Strength] = c.strength;
        stats.values[Stats::Perception] = c.perception;
        stats.values[Stats::Endurance] = c.endurance;
        stats.values[Stats::Agility] = c.agility;
        stats.values[Stats::Luck] = c.luck;
        EXPECT_FLOAT_EQ(boost.getBoostValue(user.handle()), c.boost) << c.name;
    }
}

} // namespace
} // namespace kyv
