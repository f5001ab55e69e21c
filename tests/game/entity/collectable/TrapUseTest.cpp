// Traps used through the unit's own use: the laying check runs before the
// trap leaves the hand or the pack, a refused or fruitless use keeps the trap
// where it was, and a good lay arms it at the unit's feet.
#include <gtest/gtest.h>

#include <string>

#include "game/core/PerkTable.h"
#include "game/net/GameCommand.h"
#include "tests/game/entity/collectable/TrapFixture.h"

namespace kyv {
namespace {

using halcyx::Vector3;
using test::TrapUnit;

// Carries a trap in one of two ways, equipped in slot 0 or given to the pack, so that each test
// can run the same use from both places. The tests then call the unit's own applyUse or doCommand
// and read the outcome from the unit's items and the trap's state.
class TrapUse : public test::TrapTest {
protected:
    // A trap of the kind, in the unit's hand or pack.
    Trap& held(TrapUnit& layer, const char* kind, bool inHand)
    {
        Trap& trap = make<Trap>();
        trap.setKind(kind);
        trap.box = halcyx::IntegerBox{{0, 0, 0}, {2, 1, 2}};
        if (inHand) {
            EntityHandle displaced;
            // The out argument takes whatever slot 0 held before. An EXPECT is used since an
            // ASSERT returns without a value, which a function returning a reference cannot do.
            EXPECT_EQ(layer.equipItem(trap.handle(), displaced, 0, true).flags, 0);
            return trap;
        }
        // The handle that give() returns is followed, so the caller gets the entity that is
        // carried even if it is not the one made above.
        return *static_cast<Trap*>(give(layer, trap).get());
    }
};

TEST_F(TrapUse, ARefusedUseKeepsTheTrapWhereItWas)
{
    struct Case {
        const char* label;
        const char* kind;
        bool inHand;
        bool trapUnderfoot;
        bool onTrappedObject;
        int32_t flags;
        const char* key; // null: whatever the found trap's look gives
    };
    const Case cases[] = {
        {"a trigger mine from the pack on top of another trap", "Trigger Mine", false, true, false, 0x001,
         "trapCannot"},
        {"a pressure mine on top of another trap", "Pressure Mine", false, true, false, 0x001, "trapCannotLay"},
        {"a trigger mine in the hand on top of another trap", "Trigger Mine", true, true, false, 0x001,
         "trapCannotLay"},
        {"a timer mine used instead of timed", "Timer Mine", true, false, false, Reason::DoesNothing, ""},
        {"an item trap on an object already trapped", "Item Trap", true, false, true, 0, nullptr},
    };
    // Each case moves 20 further along x, at 40, 60, 80, 100 and 120, so a trap laid for one case
    // is not under the feet of the next unit.
    float x = 20.0f;
    for (const Case& c : cases) {
        x += 20.0f;
        TrapUnit& layer = unit(1, Vector3(x, 0.0f, 20.0f));
        // The same skill and perk let the good lay below succeed, so a refusal here comes from the
        // case's own set-up.
        skilled(layer, Skills::Traps, 300);
        layer.attributes_.final.perks.ranks[PerkIndex::DemolitionExpert] = 1;
        Trap& trap = held(layer, c.kind, c.inHand);
        if (c.trapUnderfoot)
            laid("Pressure Mine", layer.position, layer);
        // The unit itself is the target unless the case needs a trapped object.
        EntityHandle target = layer.handle();
        if (c.onTrappedObject) {
            // A Beacon serves as the object, 3 units from the user along z, and an Item Trap armed
            // on it makes it already trapped before the use under test.
            Trap& object = make<Trap>();
            object.setKind("Beacon");
            place(object, Vector3(x, 0.0f, 23.0f), {2, 1, 2});
            Trap& first = make<Trap>();
            first.setKind("Item Trap");
            place(first, object.position, {2, 1, 2});
            first.arm(layer.handle(), object.handle(), true);
            target = object.handle();
        }
        const Reason result = layer.applyUse(trap.handle(), target);
        // The row with a null key skips both comparisons, so its 0 in the flags column is not
        // compared with anything; only the checks on where the trap is apply to it.
        if (c.key != nullptr) {
            EXPECT_EQ(result.key.toUtf8(), c.key) << c.label;
            EXPECT_EQ(result.flags, c.flags) << c.label;
        }
        EXPECT_TRUE(layer.hasItem(trap.handle())) << c.label << ": the trap is still carried";
        if (c.inHand) {
            EXPECT_EQ(layer.getActiveItem(), trap.handle()) << c.label << ": in the hand it was used from";
        }
        EXPECT_FALSE(trap.isPlacedOnMap()) << c.label;
        EXPECT_FALSE(trap.isArmed()) << c.label;
    }
}

TEST_F(TrapUse, AGoodLayTakesTheTrapOutAndArmsItAtTheUsersFeet)
{
    // The pack case stands at x 40 with a Pressure Mine and the hand case at x 80 with a Trigger
    // Mine, which keeps the second lay clear of the first trap.
    for (const bool inHand : {false, true}) {
        const float x = inHand ? 80.0f : 40.0f;
        TrapUnit& layer = unit(1, Vector3(x, 0.0f, 40.0f));
        skilled(layer, Skills::Traps, 300);
        layer.attributes_.final.perks.ranks[PerkIndex::DemolitionExpert] = 1;
        Trap& trap = held(layer, inHand ? "Trigger Mine" : "Pressure Mine", inHand);
        Reason result = layer.applyUse(trap.handle(), layer.handle());
        EXPECT_EQ(result.flags, 0) << inHand;
        EXPECT_FALSE(layer.hasItem(trap.handle())) << inHand;
        // The unit taken out of the pack may be a new entity: the reply names the trap laid.
        ASSERT_TRUE(result.thing.isValid()) << inHand;
        Trap& laid = *static_cast<Trap*>(result.thing.get());
        // Both handles are checked, the one used and the one in the reply, because they can name
        // different entities when the trap came out of the pack.
        EXPECT_FALSE(layer.hasItem(result.thing)) << inHand;
        EXPECT_TRUE(laid.isArmed()) << inHand;
        EXPECT_TRUE(laid.isPlacedOnMap()) << inHand;
        EXPECT_FLOAT_EQ(laid.position.x, x) << inHand;
        EXPECT_EQ(laid.owner(), layer.handle()) << inHand;
    }
}

TEST_F(TrapUse, ATimerSetByCommandRollsTheSettersSkillAndGoesOffWhereHeStands)
{
    // A computer's unit that no member list names, carrying a mine whose holder link a mission read left empty.
    TrapUnit& setter = unit(2, Vector3(60.0f, 0.0f, 60.0f));
    world().players[2].members.clear();
    setter.attributes_.final.perks.ranks[PerkIndex::DemolitionExpert] = 1;
    TrapUnit& bystander = unit(1, Vector3(61.2f, 0.0f, 60.0f));
    Trap& mine = held(setter, "Timer Mine", false);
    // Equal lowest and highest damage and no critical chance fix the hit at 5, and the radius of 3
    // takes in the bystander 1.2 away.
    mine.setDamage(5, 5);
    mine.setCriticalChance(0);
    mine.setDamageRadius(3.0f);
    // This has to follow held(), which puts the mine in the pack; the order below must then work
    // without the mine's own link to its holder.
    mine.setHolder(EntityHandle(), -1);
    ASSERT_FALSE(mine.holder().isValid());

    GameCommand command;
    command.code = GameCommand::SetTimer;
    command.handleB = mine.handle();
    // The 2 in the word is the delay in seconds: from a clock at 1000 ms the mine is due at 3000.
    command.parameter = GameCommand::parameterWord(2, 0);
    setter.doCommand(command);
    ASSERT_TRUE(mine.isArmed());
    EXPECT_EQ(mine.detonationTime(), 1000 + 2000) << "the setter's expert hand sets the time exactly";
    EXPECT_EQ(mine.owner(), setter.handle());

    // One millisecond past the due time of 3000, so the next think sets the mine off.
    world().gameTimeMs = 3001;
    mine.gameThink();
    EXPECT_FLOAT_EQ(mine.position.x, 60.0f) << "it went off where the setter stands";
    EXPECT_EQ(bystander.status_.hitPoints, 20 - 5) << "and hurt the unit beside him";
    // The purge stays last because mine is a plain reference, which could dangle once destroyed
    // entities are removed.
    world().entities().purgeDestroyedEntities();
}

} // namespace
} // namespace kyv
