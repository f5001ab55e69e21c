// An item spent from a hand is replaced by the next one of its kind from the
// pack, as a thrown grenade or a drug taken from the hand is: the use step
// refills the hand only with an item that may share the spent one's stack.
#include <gtest/gtest.h>

#include <vector>

#include "game/entity/collectable/Consumable.h"
#include "tests/game/entity/collectable/TrapFixture.h"

namespace kyv {
namespace {

using halcyx::Vector3;
using halcyx::WideString;
using test::TrapUnit;

class HandRefillReachedTest : public test::TrapTest {
protected:
    // A food item of the display name, with no effect of its own, and as many as the count.
    Consumable& food(const char* name, int32_t count)
    {
        Consumable& made = make<Consumable>();
        for (int32_t i = 0; i < Consumable::EffectCount; ++i)
            made.effect(i).enabled = false;
        made.setCategory("food");
        made.setDisplayName(WideString(name));
        made.setQuantity(count);
        return made;
    }
    static int32_t packed(Entity& unit)
    {
        std::vector<EntityHandle> carried;
        unit.listItems(carried);
        int32_t count = 0;
        for (EntityHandle item : carried)
            count += item.get()->getQuantity();
        return count;
    }
};

TEST_F(HandRefillReachedTest, AnItemEatenFromTheHandIsReplacedByOneOfItsKindFromThePack)
{
    struct Row {
        const char* packName;
        bool refilled;
    };
    const Row rows[] = {{"ration", true}, {"apple", false}};
    for (const Row& row : rows) {
        TrapUnit& eater = unit(1, Vector3(10.0f, 0.0f, 10.0f));
        EntityHandle held;
        ASSERT_TRUE(eater.equipItem(food("ration", 1).handle(), held, 0, true).isEmpty());
        const EntityHandle inHand = eater.getItemInSlot(0);
        ASSERT_TRUE(inHand.isValid());
        give(eater, food(row.packName, 2));

        eater.applyUse(inHand, eater.handle());
        Entity& now = *eater.getItemInSlot(0).get();
        EXPECT_EQ(eater.getItemInSlot(0).isValid(), row.refilled) << row.packName;
        if (row.refilled) {
            EXPECT_EQ(now.getDisplayName().toUtf8(), "ration");
            EXPECT_EQ(packed(eater), 1) << "one ration left the pack for the hand";
        } else {
            EXPECT_EQ(packed(eater), 2) << "another kind stays in the pack";
        }
    }
}

} // namespace
} // namespace kyv
