// The quartermaster's stock through the barter screen when nothing could be
// lent: the trader keeps its own goods and closing the table leaves the
// campaign's stock as it was.
#include "tests/game/gui/ingame/BarterFixture.h"

namespace ingametest {
namespace {

class QuarterMasterLoanTest : public QuarterMasterTest {};

TEST_F(QuarterMasterLoanTest, ABarterThatCouldNotLendTheStockLeavesItAsItWas)
{
    give(trader, "own", 1, 1);
    // No room for another entity in the world: the lent inventory cannot be made.
    std::vector<Entity*> filler;
    while (Entity* made = Collectable::ClassTypeCollectable.create(true))
        filler.push_back(made);
    ASSERT_FALSE(filler.empty());
    open(WGameMain::ModeBarter);
    EXPECT_EQ(held(trader), std::vector<std::string>{"own x1"}) << "nothing was lent";
    filler.back()->destroy();
    screen->setMode(WGameMain::ModeNone);
    EXPECT_EQ(held(trader), std::vector<std::string>{"own x1"});
    EXPECT_EQ(campaignData->quarterMasterItems,
              (std::vector<WideString>{WideString("entities/items/money/lamp.ent"),
                                       WideString("entities/items/money/none.ent")}))
        << "the trader's own goods are not the stock";
    EXPECT_EQ(campaignData->quarterMasterCounts, (std::vector<int32_t>{1, 0}));
    for (Entity* entity : filler)
        if (!entity->isDestroyed())
            entity->destroy();
}

} // namespace
} // namespace ingametest
