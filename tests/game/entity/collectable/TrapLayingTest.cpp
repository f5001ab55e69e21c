// Where a trap may be laid from, as the unit's use sees it: a pressure mine
// from the hands or the pack, every other kind from one of the two hands
// only; and a refusal for another trap near the unit says so.
#include <gtest/gtest.h>

#include "game/core/PerkTable.h"
#include "tests/game/entity/collectable/TrapFixture.h"

namespace kyv {
namespace {

using halcyx::Vector3;
using test::TrapUnit;

class TrapLaying : public test::TrapTest {};

TEST_F(TrapLaying, OnlyAPressureMineIsLaidFromThePackAndATrapNearbyIsNamed)
{
    enum From { ActiveHand, OtherHand, Pack };
    struct Case {
        const char* label;
        const char* kind;
        From from;
        bool trapUnderfoot;
        const char* key; // empty: laid
    };
    const Case cases[] = {
        {"a trigger mine in the active hand", "Trigger Mine", ActiveHand, false, ""},
        {"a trigger mine in the other hand", "Trigger Mine", OtherHand, false, ""},
        {"a trigger mine in the pack", "Trigger Mine", Pack, false, "trapCannot"},
        {"a beacon in the pack", "Beacon", Pack, false, "trapCannot"},
        {"a pressure mine in the pack", "Pressure Mine", Pack, false, ""},
        {"a pressure mine in the pack over another trap", "Pressure Mine", Pack, true, "trapCannotLay"},
        {"a trigger mine in the hand over another trap", "Trigger Mine", ActiveHand, true, "trapCannotLay"},
        {"a trigger mine in the pack over another trap", "Trigger Mine", Pack, true, "trapCannot"},
    };
    float x = 20.0f;
    for (const Case& c : cases) {
        x += 20.0f;
        TrapUnit& layer = unit(1, Vector3(x, 0.0f, 60.0f));
        skilled(layer, Skills::Traps, 300);
        layer.attributes_.final.perks.ranks[PerkIndex::DemolitionExpert] = 1;
        Trap& trap = make<Trap>();
        trap.setKind(c.kind);
        trap.box = halcyx::IntegerBox{{0, 0, 0}, {2, 1, 2}};
        EntityHandle used = trap.handle();
        if (c.from == Pack) {
            used = give(layer, trap);
        } else {
            EntityHandle displaced;
            ASSERT_EQ(layer.equipItem(trap.handle(), displaced, c.from == ActiveHand ? 0 : 1, true).flags, 0)
                << c.label;
        }
        if (c.trapUnderfoot)
            laid("Pressure Mine", layer.position, layer);
        const Reason result = layer.applyUse(used, layer.handle());
        EXPECT_EQ(result.key.toUtf8(), c.key) << c.label;
        EXPECT_EQ(layer.hasItem(used), c.key[0] != '\0') << c.label << ": carried after the use";
    }
}

} // namespace
} // namespace kyv
