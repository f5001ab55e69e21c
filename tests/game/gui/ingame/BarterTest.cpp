// Barter and gamble: the odds and refusals as a table, the offer totals and
// the offer button, a trade, closing the table returning every offer, the
// refused currency, the equipment screen's pending item, seeded gamble
// outcomes and the quartermaster's lent stock and scrip balancing.
#include "tests/game/gui/ingame/BarterFixture.h"

namespace ingametest {
namespace {

// Key code fed to the scripted input to close a message box.
constexpr uint8_t kEscape = 11;

// A stake is the customer's share of both totals in percent, a chance is that stake after skill
// and luck. A refusal of -1 means the trader agrees; other values are the number of the refusal
// text.
TEST(GambleOddsTest, StakeChanceAndRefusals)
{
    struct Row {
        const char* name;
        // The first row pins the cut to a whole percent: 29 of 100 is expected as 28, so a change
        // to rounding or to plain integer division would fail it. The luck row adds 9 - 2 to a
        // stake of 0 and expects 7.
        GambleSides sides;
        int32_t stake, chance, refusal;
    };
    // Sides: customer total, trader total, gambling both, luck both, charisma, hate.
    const Row rows[] = {
        {"29 against 71 is a 28 percent stake", {29, 71, 0, 0, 5, 5, 5, 0}, 28, 28, -1},
        {"gambling skill scales the chance", {50, 50, 100, 0, 0, 0, 10, 0}, 50, 100, -1},
        {"luck adds its difference", {0, 10, 0, 0, 9, 2, 5, 0}, 0, 7, -1},
        {"a stake over 90 percent is always refused", {99, 1, 0, 0, 0, 0, 10, 0}, 99, 99, 0},
        {"hate 0 refuses with text 1", {50, 50, 0, 0, 0, 0, 1, 0}, 50, 50, 1},
        {"hate 25 refuses with text 3", {40, 60, 0, 0, 0, 0, 0, 25}, 40, 40, 3},
        {"hate 80 refuses with text 6", {10, 90, 0, 0, 0, 0, 10, 80}, 10, 10, 6},
        {"negative hate refuses with text 1", {60, 40, 0, 0, 0, 0, 0, -10}, 60, 60, 1},
        {"far below zero willingness gives text 0", {60, 40, 0, 0, 0, 0, 0, 50}, 60, 60, 0},
    };
    for (const Row& row : rows) {
        // Names the row in a failure; the checks below don't stop the loop, so one run reports
        // each failing row.
        SCOPED_TRACE(row.name);
        const GambleOdds odds = gambleOdds(row.sides);
        EXPECT_FALSE(odds.empty);
        EXPECT_EQ(odds.stake, row.stake);
        EXPECT_EQ(odds.chance, row.chance);
        EXPECT_EQ(odds.refusal, row.refusal);
    }
    // Two empty offers: no 0/0, nothing to gamble.
    EXPECT_TRUE(gambleOdds(GambleSides{}).empty);
}

TEST_F(BarterTest, EqualTotalsTradeAndTheTotalsShowTheTradersCurrency)
{
    // The prices and counts make both sides equal: one knife at 10 against two ropes at 5. The
    // bread stays in the pack and shows that a trade moves just what was offered.
    const EntityHandle knife = give(customer, "knife", 10, 1);
    const EntityHandle rope = give(trader, "rope", 5, 2);
    give(customer, "bread", 3, 1);
    open(WGameMain::ModeBarter);
    WBarterTable* table = screen->barterTable();
    ASSERT_NE(table->offerButton(), nullptr);
    EXPECT_EQ(table->gambleButton(), nullptr);

    put(customer, knife);
    EXPECT_EQ(offered(customer), std::vector<std::string>{"knife x1"});
    EXPECT_EQ(total(table->customerPanel()), "10rp");
    put(trader, rope);
    EXPECT_EQ(total(table->traderPanel()), "10rp");
    // The button's state is read after a frame has run, since placing an item is followed by an
    // update of the table.
    bed.frames(1);
    EXPECT_TRUE(table->offerButton()->isEnabled()) << "equal totals may trade";

    // Changes the currency sign but not the amount of 10. It is set back before the trade so that
    // the trade runs under the first setting.
    trader->barterInScrip_ = 1;
    EXPECT_EQ(total(table->traderPanel()), "$10");
    trader->barterInScrip_ = 0;

    // The handler is called directly, without a mouse click. Afterwards the goods have crossed
    // over and both offers must be empty, so no item stands in two places.
    table->onOffer(halcyx::ButtonPressEvent(nullptr, halcyx::Point{0, 0}));
    EXPECT_EQ(held(customer), (std::vector<std::string>{"rope x2", "bread x1"}));
    EXPECT_EQ(held(trader), std::vector<std::string>{"knife x1"});
    EXPECT_TRUE(offered(customer).empty());
    EXPECT_TRUE(offered(trader).empty());
    EXPECT_EQ(screen->mode(), WGameMain::ModeBarter) << "the windows stay open";

    // A richer trader offer disables the button and the click does nothing.
    const EntityHandle lamp = give(trader, "lamp", 50, 1);
    // The customer's offer was emptied by the trade, so this is 0 against 50.
    put(trader, lamp);
    bed.frames(1);
    EXPECT_FALSE(table->offerButton()->isEnabled());
    // A direct call gets past the disabled button, so the handler has to turn the trade down by
    // itself and leave the lamp on the table.
    table->onOffer(halcyx::ButtonPressEvent(nullptr, halcyx::Point{0, 0}));
    EXPECT_EQ(offered(trader), std::vector<std::string>{"lamp x1"});
}

TEST_F(BarterTest, ClosingTheTableReturnsEveryOfferAndReleasesThePauseOnce)
{
    const EntityHandle knife = give(customer, "knife", 10, 1);
    const EntityHandle rope = give(trader, "rope", 5, 2);
    world().setPaused(true); // a pause held by someone else
    open(WGameMain::ModeBarter);
    put(customer, knife);
    put(trader, rope);
    // Precondition: the knife has left the pack, otherwise finding it there after closing would
    // prove nothing.
    ASSERT_TRUE(held(customer).empty());

    // Leaving the mode closes the table without a trade; both offers must go back to their own
    // side with their counts intact.
    screen->setMode(WGameMain::ModeNone);
    EXPECT_EQ(held(customer), std::vector<std::string>{"knife x1"});
    EXPECT_EQ(held(trader), std::vector<std::string>{"rope x2"});
    EXPECT_FALSE(customer->getLinkedEntity().isValid()) << "the offer containers are gone";
    // BarterState is reached without an object, so handles left in it would outlive this table and
    // be found by the next one.
    EXPECT_FALSE(BarterState::tableCustomer.isValid());
    EXPECT_FALSE(BarterState::customer.isValid());
    // Two further frames give a late second release the chance to show up in the count.
    bed.frames(2);
    // A second release would have taken the pause the barter never took.
    EXPECT_EQ(world().paused, 1);
    // Gives back the pause this test took itself.
    world().setPaused(false);
}

TEST_F(BarterTest, AnItemTheOtherSideRefusesGoesBackInsteadOfBeingDestroyed)
{
    const EntityHandle knife = give(customer, "knife", 10, 1);
    open(WGameMain::ModeBarter);
    put(customer, knife);
    // Set after the knife is on the table, so the refusal strikes during the trade, when the knife
    // is already leaving the customer's offer. It must end up in exactly one place: the customer's
    // pack.
    trader->refuses = true;
    screen->barterTable()->onOffer(halcyx::ButtonPressEvent(nullptr, halcyx::Point{0, 0}));
    EXPECT_EQ(held(customer), std::vector<std::string>{"knife x1"}) << "forced back to its owner";
    EXPECT_TRUE(held(trader).empty());
    EXPECT_TRUE(offered(customer).empty());
}

TEST_F(BarterTest, TheCurrencyTheTraderRefusesNeverMoves)
{
    trader->barterInScrip_ = 1;
    const EntityHandle tabs = give(customer, "pullTabs", 1, 40);
    open(WGameMain::ModeBarter);
    // Queued before put, because the refusal opens a message box inside that call and the box
    // needs an Escape to close.
    bed.input().idle(2).key(kEscape).idle(1);
    put(customer, tabs);
    EXPECT_EQ(held(customer), std::vector<std::string>{"pullTabs x40"});
    EXPECT_TRUE(offered(customer).empty());
    bool shown = false;
    // Searches the reports collected so far, since other lines may stand beside the wanted one.
    for (const std::string& line : barterReports)
        shown = shown || line.find("Not that money.") != std::string::npos;
    EXPECT_TRUE(shown) << "the box shows the game text of barter_badItem";
}

TEST_F(BarterTest, TheRefusalNamesTheTraderEscaped)
{
    // The < of the name is doubled so that the text shows it as a character instead of reading <b>
    // as a tag.
    EXPECT_EQ(gambleRefusalText(WideString("<b>Odo"), 3).toUtf8(), "<<b>Odo:\nNot with you.");
}

TEST_F(BarterTest, ThePendingItemGoesOnTheTableAtItsNextUpdate)
{
    const EntityHandle knife = give(customer, "knife", 10, 1);
    // Set before the screen opens; the first frame puts the knife on the table and clears the
    // handle, so a later frame can't place it a second time.
    BarterState::pendingItem = knife;
    open(WGameMain::ModeBarter);
    bed.frames(1);
    EXPECT_EQ(offered(customer), std::vector<std::string>{"knife x1"});
    EXPECT_FALSE(BarterState::pendingItem.isValid());
}

TEST_F(BarterTest, GambleOutcomesFollowTheLuckDifference)
{
    give(trader, "rope", 5, 2);
    open(WGameMain::ModeGamble);
    ASSERT_NE(screen->barterTable()->gambleButton(), nullptr);
    ASSERT_EQ(screen->barterTable()->offerButton(), nullptr);
    std::vector<EntityHandle> ropes;
    trader->getInventory().get()->listItems(ropes);
    put(trader, ropes.front());
    // Makes the trader willing: in the odds table a charisma of 1 without hate is refused with
    // text 1, while 10 is accepted.
    customer->attributes_.final.stats.values[Stats::Charisma] = 10;

    // Staking nothing loses every draw below a luck difference of 0: nothing moves, the hate stays.
    customer->attributes_.final.stats.values[Stats::Luck] = 0;
    trader->attributes_.final.stats.values[Stats::Luck] = 100;
    // The lost round leaves the rope on the table, so the next draw is made over the same offer.
    EXPECT_EQ(gambleOnTable(nullptr), GambleOutcome::Lost);
    EXPECT_EQ(offered(trader), std::vector<std::string>{"rope x2"});
    EXPECT_EQ(trader->gambleHate(), 0);

    // A luck lead of 100 wins every draw: the trader's offer changes hands, the hate grows by 100 / 15.
    customer->attributes_.final.stats.values[Stats::Luck] = 100;
    trader->attributes_.final.stats.values[Stats::Luck] = 0;
    EXPECT_EQ(gambleOnTable(nullptr), GambleOutcome::Won);
    EXPECT_EQ(held(customer), std::vector<std::string>{"rope x2"});
    EXPECT_EQ(trader->gambleHate(), 6);

    // Both offers empty now: nothing happens.
    EXPECT_EQ(gambleOnTable(nullptr), GambleOutcome::Nothing);
}


TEST_F(QuarterMasterTest, TheStockIsLentAndTheScripBalancesTheGoods)
{
    const EntityHandle knife = give(customer, "knife", 50, 1);
    // The quartermaster's own item must vanish from its inventory while the stock is lent and come
    // back at closing.
    give(trader, "own", 1, 1);
    open(WGameMain::ModeBarter);
    EXPECT_EQ(held(trader), std::vector<std::string>{"lamp x1"}) << "count-0 entries are not lent";

    // 50 offered, nothing taken: the trader's side shows 50 scrip.
    put(customer, knife);
    EXPECT_EQ(offered(trader), std::vector<std::string>{"scripKYV x50"});

    // Taking the 70 lamp instead, then 100 scrip on the table: 30 go back, the trader's scrip leaves.
    takeFromBarterTable(&bed.manager(), false, customer->handle(), first(customer->getLinkedEntity()), 1);
    EXPECT_TRUE(offered(trader).empty());
    // The lamp costs 70 and the customer has no scrip yet, so the balancing finds nothing to add
    // to the customer's side.
    put(trader, first(trader->getInventory()));
    EXPECT_TRUE(offered(customer).empty()) << "no scrip to pay with";
    // Puts down all 100; the balancing keeps the lamp's 70 on the table and returns 30 to the
    // pack.
    put(customer, give(customer, "scripKYV", 1, 100));
    EXPECT_EQ(offered(customer), std::vector<std::string>{"scripKYV x70"});
    EXPECT_EQ(offered(trader), std::vector<std::string>{"lamp x1"});
    bed.frames(1);
    EXPECT_TRUE(screen->barterTable()->offerButton()->isEnabled());
    screen->barterTable()->onOffer(halcyx::ButtonPressEvent(nullptr, halcyx::Point{0, 0}));
    EXPECT_EQ(held(customer), (std::vector<std::string>{"lamp x1", "scripKYV x30", "knife x1"}));

    // Closing: what the quartermaster holds (the scrip paid) is the stock; its own inventory is back.
    screen->setMode(WGameMain::ModeNone);
    EXPECT_EQ(held(trader), std::vector<std::string>{"own x1"});
    // One entry remains, the 70 scrip paid; the sold lamp has no entry.
    EXPECT_EQ(campaignData->quarterMasterCounts, std::vector<int32_t>{70}) << "the lamp was bought";
}

TEST_F(QuarterMasterTest, WithoutScripTheTakenGoodsStayUnpaid)
{
    open(WGameMain::ModeBarter);
    std::vector<EntityHandle> lent;
    trader->getInventory().get()->listItems(lent);
    ASSERT_FALSE(lent.empty());
    // The customer owns no scrip here, so the lamp's 70 stands against an empty offer and the
    // button must stay disabled.
    put(trader, lent.front());
    EXPECT_TRUE(offered(customer).empty());
    bed.frames(1);
    EXPECT_FALSE(screen->barterTable()->offerButton()->isEnabled());
    screen->setMode(WGameMain::ModeNone);
    ASSERT_EQ(campaignData->quarterMasterItems.size(), 1u);
    EXPECT_EQ(campaignData->quarterMasterCounts[0], 1) << "the lamp went back into the stock";
}

TEST_F(QuarterMasterTest, ThirtyScripOnTheTableDrawTheRestFromTheCustomersPack)
{
    const EntityHandle scrip = give(customer, "scripKYV", 1, 100);
    open(WGameMain::ModeBarter);
    put(trader, first(trader->getInventory()));
    putOnBarterTable(&bed.manager(), false, customer->handle(), scrip, 30);
    // Table and pack together still hold the 100 given: balancing moves scrip and neither makes
    // nor loses any.
    EXPECT_EQ(offered(customer), std::vector<std::string>{"scripKYV x70"}) << "30 put, 40 more drawn for the 70 lamp";
    EXPECT_EQ(held(customer), std::vector<std::string>{"scripKYV x30"});
}

TEST_F(QuarterMasterTest, AnEntryThatCannotBeLentStaysInTheStock)
{
    // No entity can be made from this path, so the entry is skipped when the stock is lent.
    campaignData->quarterMasterItems.push_back(WideString("entities/items/money/missing.ent"));
    campaignData->quarterMasterCounts.push_back(4);
    open(WGameMain::ModeBarter);
    EXPECT_EQ(held(trader), std::vector<std::string>{"lamp x1"});
    screen->setMode(WGameMain::ModeNone);
    // Closing rewrites the stock, and the skipped entry must survive that with its count of 4
    // instead of being dropped as unsold goods that are gone.
    ASSERT_EQ(campaignData->quarterMasterItems.size(), 2u);
    EXPECT_EQ(campaignData->quarterMasterItems[1], WideString("entities/items/money/missing.ent"));
    EXPECT_EQ(campaignData->quarterMasterCounts[1], 4);
}

} // namespace
} // namespace ingametest
