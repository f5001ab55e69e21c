// Trade prices between a unit and a trader, and the quantities trigger
// conditions ask of an actor.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/world/WorldZone.h"
#include "halcyx/map/MapManager.h"
#include "game/script/QuantityDescription.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// An item stack of a value, a quantity and a kind.
class Goods : public Entity {
public:
    int32_t getValueBase() override { return value; }
    int32_t getQuantity() override { return quantity; }
    bool isAmmo() override { return ammo; }
    // The money flag acts only through this name, so whatever sets money apart in the prices has
    // to come from the name "pullTabs".
    WideString getDisplayName() override { return WideString(money ? "pullTabs" : "goods"); }
    int32_t value = 10;
    int32_t quantity = 1;
    bool ammo = false;
    bool money = false;
};

// A side of a trade: its barter skill, quartermaster flag and the units of the item it holds.
class Trader : public ProbeActor {
public:
    using Actor::isQuarterMaster_;
    using Actor::killPositions_;
    // Answers with a fixed number whatever the item, so a test can give a trader stock without
    // building an inventory.
    int32_t countItemsLike(EntityHandle) override { return have; }
    // A set offer replaces the computed price, which lets a test drive salePrice from the
    // partner's side. 0 is a valid offer, so -1 marks the case that falls through to Actor.
    int32_t tradePrice(EntityHandle partner, EntityHandle item) override
    {
        return offer >= 0 ? offer : Actor::tradePrice(partner, item);
    }
    int32_t have = 0;
    int32_t offer = -1; // 0 or more: the price this side names, whatever the item
};

class ActorTradeTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        addPlayerRecords(); // player 1 human
        // Prices depend on which side is human, so the tests need both kinds: addTrader(1, ...)
        // makes a unit of the human player and addTrader(2, ...) one of this computer player.
        Player computer;
        computer.playerIndex = 2;
        computer.setControlType(Player::ControlComputer);
        world().players.push_back(computer);
    }

    Trader& addTrader(int32_t player, int32_t barter)
    {
        auto* actor = static_cast<Trader*>(world().entities().addEntity(std::make_unique<Trader>()));
        actor->init();
        actor->setPlayerIndex(player);
        // The skill is written straight into the final attributes, so no base values or
        // recomputing are needed to get an exact barter difference.
        actor->attributes_.final.skills.values[Skills::Barter] = barter;
        // With hit points above 0 the actor counts as alive, which the quantity tests rely on.
        actor->status_.hitPoints = 20;
        return *actor;
    }
    Goods& addGoods(int32_t value, int32_t quantity)
    {
        auto* goods = static_cast<Goods*>(world().entities().addEntity(std::make_unique<Goods>()));
        goods->value = value;
        goods->quantity = quantity;
        return *goods;
    }
};

TEST_F(ActorTradeTest, MoneyIsWorthItsFaceWhateverTheSkills)
{
    Trader& buyer = addTrader(1, 0);
    Trader& seller = addTrader(2, 200);
    // Face value is value times quantity, 1 x 37 = 37, in both directions despite barter skills of
    // 0 and 200.
    Goods& tabs = addGoods(1, 37);
    tabs.money = true;
    EXPECT_EQ(buyer.tradePrice(seller.handle(), tabs.handle()), 37);
    EXPECT_EQ(seller.tradePrice(buyer.handle(), tabs.handle()), 37);
    // The cap on sale prices does not apply to money: nine tenths of 37 would truncate to 33.
    EXPECT_EQ(buyer.salePrice(seller.handle(), tabs.handle()), 37);
}

TEST_F(ActorTradeTest, PricesSwingWithTheBarterDifference)
{
    struct Case {
        const char* name;
        int32_t humanBarter, traderBarter;
        bool quarterMaster;
        bool masterTrader;
        int32_t humanPays;  // what the human side is asked for 100 units' worth
        int32_t traderPays; // what the trader would pay for one unit of value 100
    };
    // A difference of 300 doubles or halves the plain prices, 100 to 200 or 50 and 50 to 25 or
    // 100. The quartermaster's cut is no fixed share: 100 drops to 75 at equal skills, but 200
    // only to 187. MasterTrader takes a further quarter off what the human pays, 75 to 56, and
    // leaves the trader's 25 alone.
    const Case cases[] = {
        {"equal", 50, 50, false, false, 100, 50},
        {"equal, quartermaster", 50, 50, true, false, 75, 25},
        {"trader 300 stronger", 0, 300, false, false, 200, 25},
        {"trader 300 stronger, quartermaster", 0, 300, true, false, 187, 10},
        {"trader 300 weaker", 300, 0, false, false, 50, 100},
        {"trader 300 weaker, quartermaster", 300, 0, true, false, 30, 63},
        {"masterTrader buying from a quartermaster", 50, 50, true, true, 56, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New actors and goods for each case, so no flag or perk carries over into the next row.
        Trader& human = addTrader(1, c.humanBarter);
        Trader& trader = addTrader(2, c.traderBarter);
        trader.isQuarterMaster_ = c.quarterMaster ? 1 : 0;
        human.attributes_.final.perks.ranks[PerkIndex::MasterTrader] = c.masterTrader ? 1 : 0;
        Goods& goods = addGoods(100, 1);
        // The same call gives both columns. Which one applies follows from the side that is asked,
        // not from the order of the handles.
        EXPECT_EQ(human.tradePrice(trader.handle(), goods.handle()), c.humanPays);
        EXPECT_EQ(trader.tradePrice(human.handle(), goods.handle()), c.traderPays);
    }
}

TEST_F(ActorTradeTest, ATradersStockLowersWhatFurtherUnitsAreWorth)
{
    // Both sides have barter 50 and no quartermaster is involved, so the rate stays at 0.5 and
    // only the stock changes the price. With 2 held and 3 offered: 2.2 x 100 x 0.5 + 0.5 = 110.5,
    // which truncates to 110.
    struct Case {
        int32_t have, offered;
        int32_t value;
        int32_t expected; // trunc(q' x value x 0.5 + 0.5)
    };
    // 2 held + 3 offered: q' = 2.2; 5 held + 1 offered: q' = 0.3.
    const Case cases[] = {{2, 3, 100, 110}, {5, 1, 100, 15}, {0, 3, 100, 150}};
    for (const Case& c : cases) {
        Trader& human = addTrader(1, 50);
        Trader& trader = addTrader(2, 50);
        trader.have = c.have;
        Goods& goods = addGoods(c.value, c.offered);
        EXPECT_EQ(trader.tradePrice(human.handle(), goods.handle()), c.expected) << c.have << "+" << c.offered;
    }
}

TEST_F(ActorTradeTest, ASalePriceIsCappedAtNineTenthsOfTheOwnPrice)
{
    Trader& human = addTrader(1, 50);
    Trader& trader = addTrader(2, 50);
    Goods& goods = addGoods(10, 1);
    // Own price 10 (a human buyer at d = 0): x 0.89999998 truncates to 8; the trader offers 5.
    EXPECT_EQ(human.tradePrice(trader.handle(), goods.handle()), 10);
    // The lower of the two limits wins: the trader's 5 is below the capped 8.
    EXPECT_EQ(human.salePrice(trader.handle(), goods.handle()), 5);
    // Now the partner names more than the cap, so the result is 8, not 20.
    trader.offer = 20;
    EXPECT_EQ(human.salePrice(trader.handle(), goods.handle()), 8);
    // A partner that is not an actor trades with skill 0 and offers nothing.
    Goods& box = addGoods(0, 1);
    EXPECT_EQ(human.salePrice(box.handle(), goods.handle()), 0);
}

// ---- Quantities

WorldZone zoneBox(const Vector3& low, const Vector3& high, bool inclusive)
{
    WorldZone zone;
    zone.minimum = low;
    zone.maximum = high;
    zone.name = WideString("Yard");
    // 1 makes the zone count what lies within the bounds, 0 what lies outside them.
    zone.inside = inclusive ? 1 : 0;
    return zone;
}

WorldZone anywhere()
{
    WorldZone zone;
    // Only the name is set and the bounds keep their defaults, yet a query with this zone must
    // count everything, wherever it is.
    zone.name = WideString("Anywhere");
    return zone;
}

// Builds the description a trigger condition would hold and puts it to the actor, so a test row
// needs just a type, a subject and a zone.
int32_t ask(Actor& actor, const char* type, const char* subject, const WorldZone& zone)
{
    QuantityDescription quantity;
    quantity.type = WideString(type);
    quantity.subject = WideString(subject);
    return actor.queryQuantity(quantity, zone);
}

TEST_F(ActorTradeTest, QuantitiesOfLifeAndDeath)
{
    Trader& actor = addTrader(1, 0);
    actor.attributes_.final.derived.values[Derived::MaxHitPoints] = 45;
    actor.status_.hitPoints = 30;
    actor.status_.radPoints = 12;
    // A box away from the actor, used to see which quantities depend on place. Alive gives 0
    // there, while Deaths still counts a dead actor.
    const WorldZone far = zoneBox(Vector3(100, 0, 100), Vector3(110, 10, 110), true);
    struct Case {
        const char* type;
        const char* subject;
        bool anywhere;
        int32_t expected;
    };
    // Hit points are reported as a truncated percentage, 30 of 45 giving 66, but radPoints as the
    // plain 12. Type names must match in case, and an unknown type or attribute gives 0.
    const Case cases[] = {
        {"Alive", "", true, 1},          {"Alive", "", false, 0},         {"Deaths", "", false, 0},
        {"Attribute", "hitPoints", true, 66}, {"Attribute", "radPoints", true, 12}, {"Attribute", "nonsense", true, 0},
        {"alive", "", true, 0},          {"ALIVE", "", true, 0},          {"Teleported", "", true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ask(actor, c.type, c.subject, c.anywhere ? anywhere() : far), c.expected) << c.type << c.subject;

    // Without a maximum the share is 0, not a division by zero.
    actor.attributes_.final.derived.values[Derived::MaxHitPoints] = 0;
    EXPECT_EQ(ask(actor, "Attribute", "hitPoints", anywhere()), 0);

    // At 0 hit points the two answers swap: Deaths becomes 1 and Alive 0.
    actor.status_.hitPoints = 0;
    EXPECT_EQ(ask(actor, "Deaths", "", far), 1);
    EXPECT_EQ(ask(actor, "Alive", "", anywhere()), 0);
}

TEST_F(ActorTradeTest, SelectedCountsOnlyOutsideMultiplayer)
{
    Trader& actor = addTrader(1, 0);
    actor.setSelected(true, 1);
    EXPECT_EQ(ask(actor, "Selected", "", anywhere()), 1);
    // The actor stays selected, so the 0 below comes from the multiplayer setting alone.
    world().multiplayer = 1;
    EXPECT_EQ(ask(actor, "Selected", "", anywhere()), 0);
}

TEST_F(ActorTradeTest, KillsCountByWhereTheVictimsFell)
{
    Trader& actor = addTrader(1, 0);
    // One kill well inside the box, one on its maximum x and one exactly on its minimum corner.
    // The minimum belongs to the zone and the maximum does not.
    actor.killPositions_ = {Vector3(5, 5, 5), Vector3(10, 5, 5), Vector3(0, 0, 0)};
    const Vector3 low(0, 0, 0);
    const Vector3 high(10, 10, 10);
    // The kill at exactly the maximum x lies outside the zone.
    EXPECT_EQ(ask(actor, "Kills", "", zoneBox(low, high, true)), 2);
    // The exclusive zone counts what the inclusive one left out, the kill at x = 10, so the two
    // answers add up to all 3 kills.
    EXPECT_EQ(ask(actor, "Kills", "", zoneBox(low, high, false)), 1);
    EXPECT_EQ(ask(actor, "Kills", "", anywhere()), 3);
}

TEST_F(ActorTradeTest, AnExclusiveZoneLeavesOutTheUnitsInsideIt)
{
    // The grid is built before the actor is placed, and its range covers the position used below.
    world().map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
    Trader& actor = addTrader(1, 0);
    actor.box = halcyx::IntegerBox{{0, 0, 0}, {4, 14, 4}};
    actor.position = Vector3(5.0f, 0.0f, 5.0f);
    // Placement is refreshed after the box and the position are set, so that it reflects both.
    actor.updateMapPlacement();
    // The lower bound lies at y = -1, below the actor standing at y = 0, so it is not right on the
    // zone's edge.
    const Vector3 low(0, -1, 0);
    const Vector3 high(10, 10, 10);
    EXPECT_EQ(ask(actor, "Alive", "", zoneBox(low, high, true)), 1);
    // The actor is still alive, so the 0 comes from its being inside a zone that counts only what
    // is outside.
    EXPECT_EQ(ask(actor, "Alive", "", zoneBox(low, high, false)), 0);
}

} // namespace
} // namespace kyv::test
