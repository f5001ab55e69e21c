// Take-all and equip commands as the dispatcher carries them out: take-all
// answers with the last item it handled, and an item equipped straight from
// the ground costs no action points (from the pack it does).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/entity/actor/CommandsFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;

using LootAndEquipCommandTest = CommandsTest;

TEST_F(LootAndEquipCommandTest, TakeAllTellsTheReasonOfTheLastItemItHandled)
{
    struct Case {
        const char* what;
        std::vector<const char*> putIn; // the crate lists the last item put in first
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"the refused item last", {"ration", "caps"}, {keyOf(Reason::BadItem)}},
        {"a taken item after the refused one", {"caps", "ration"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reasons.keys.clear();
        CommandActor& looter = addSoldier();
        looter.refusedKind = "ration";
        Crate& crate = add<Crate>();
        place(crate, Vector3(11.0f, 0.0f, 10.0f));
        for (const char* kind : c.putIn) {
            CommandItem& item = addItem(kind, 2);
            EntityHandle stack;
            ASSERT_TRUE(crate.addItem(item.handle(), stack, item.count, true).isEmpty());
        }
        looter.doCommand(command(GameCommand::TakeAll, crate.handle()));
        EXPECT_EQ(reasons.keys, c.told);
    }
}

TEST_F(LootAndEquipCommandTest, EquippingFromTheGroundNeedsNoActionPointsFromThePackItDoes)
{
    for (bool fromMap : {true, false}) {
        SCOPED_TRACE(fromMap ? "from the ground" : "from the pack");
        reasons.keys.clear();
        CommandActor& soldier = addSoldier();
        soldier.status_.actionPoints = 0.0f;
        CommandItem& rifle = addItem("rifle");
        EntityHandle item = rifle.handle();
        if (fromMap)
            place(rifle, Vector3(10.5f, 0.0f, 10.0f));
        else
            item = carry(soldier, rifle);

        soldier.doCommand(command(GameCommand::Equip, EntityHandle(), item, 0));
        EXPECT_EQ(soldier.getItemInSlot(0) == item, fromMap);
        EXPECT_EQ(reasons.keys,
                  fromMap ? std::vector<std::string>{} : std::vector<std::string>{keyOf(Reason::BadActionPoints)});
    }
}

} // namespace
} // namespace kyv::test
