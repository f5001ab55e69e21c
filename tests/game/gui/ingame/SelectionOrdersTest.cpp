// Orders for the whole selection: who gets a command and which one.
#include <vector>

#include "game/core/Skills.h"
#include "game/gui/ingame/SelectionOrders.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/net/GameCommand.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

// A unit that may sneak and hold an item in either hand.
class OrderUnit : public TestUnit {
public:
    bool isSneaking() override { return sneaking; }
    // A slot other than 0 and 1 answers with an empty handle, so that no slot number reads outside
    // hands.
    EntityHandle getItemInSlot(int32_t slot) override { return slot >= 0 && slot < 2 ? hands[slot] : EntityHandle(); }
    bool sneaking = false;
    EntityHandle hands[2];
};

// An item of a chosen kind.
class OrderItem : public Entity {
public:
    bool isSpentOnUse() override { return spent; }
    bool isTrap() override { return trap; }
    bool isWeapon() override { return weapon; }
    bool isUsable() override { return usable; }
    bool isSkillConsumable() override { return skillConsumable; }
    bool isGeiger() override { return geiger; }
    // The flags are independent and start false, so an item has no kind until a test sets some; a
    // mine, for instance, is both spent and trap.
    bool spent = false;
    bool trap = false;
    bool weapon = false;
    bool usable = false;
    bool skillConsumable = false;
    bool geiger = false;
    WideString trapType;
};

// Orders go in through SelectionOrders and come out in the client's list of outgoing commands,
// which the tests read by count and index. No test here empties that list, so the counts add up
// over a test.
class SelectionOrdersTest : public InGameFixture {
protected:
    SelectionOrdersTest() : orders(client.get())
    {
        // The lambdas read the fixture's fields at the moment an order asks, so a test can change
        // accepting or overwatchAllowed between orders without setting the queries again.
        SelectionOrders::Queries queries;
        queries.trapType = [](Entity& trap) { return static_cast<OrderItem&>(trap).trapType; };
        queries.acceptsSkill = [this](Entity&, const WideString& skill) {
            return accepting && skill == WideString("firstAid");
        };
        queries.canOverwatch = [this](Entity&) { return overwatchAllowed; };
        orders.setQueries(queries);
    }
    // The new unit goes to the end of the local player's members, selected or not; the tests
    // expect commands in that member order.
    OrderUnit* unit(bool selected)
    {
        auto* member = static_cast<OrderUnit*>(world().entities().addEntity(std::make_unique<OrderUnit>()));
        member->setOwner(Local);
        player(Local).members.push_back(member->handle());
        member->setSelected(selected, 1);
        return member;
    }
    OrderItem* item() { return static_cast<OrderItem*>(world().entities().addEntity(std::make_unique<OrderItem>())); }
    const std::vector<GameCommand>& sent() const { return client->outgoingCommands(); }
    std::vector<uint16_t> actors() const
    {
        std::vector<uint16_t> indices;
        for (const GameCommand& command : sent())
            indices.push_back(command.actorIndex);
        return indices;
    }
    Player* local() { return &player(Local); }

    SelectionOrders orders;
    bool accepting = false;
    bool overwatchAllowed = true;
};

// The names have the indices 0 to 7: -3 is raised to 0 (sneak), and 12 is lowered to 7 (repair).
TEST_F(SelectionOrdersTest, UsableSkillNamesClampTheIndex)
{
    EXPECT_EQ(SelectionOrders::usableSkillName(-3), WideString("sneak"));
    EXPECT_EQ(SelectionOrders::usableSkillName(2), WideString("steal"));
    EXPECT_EQ(SelectionOrders::usableSkillName(7), WideString("repair"));
    EXPECT_EQ(SelectionOrders::usableSkillName(12), WideString("repair"));
}

TEST_F(SelectionOrdersTest, AMixedSelectionIsBroughtToSneakingAndAWholeOneToggles)
{
    OrderUnit* first = unit(true);
    OrderUnit* sneaker = unit(true);
    OrderUnit* third = unit(true);
    unit(false); // not selected: never ordered
    sneaker->sneaking = true;

    // Only the two who do not sneak yet get the command: it is a toggle, and would make the
    // sneaker stop.
    orders.sneakOrder(local());
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(actors(), (std::vector<uint16_t>{first->handle().index(), third->handle().index()}));
    for (const GameCommand& command : sent()) {
        EXPECT_EQ(command.code, GameCommand::Skill);
        EXPECT_EQ(command.parameterValue(), Skills::indexOf(WideString("sneak")));
    }

    // All three sneak: every one gets the command (and stops).
    first->sneaking = third->sneaking = true;
    const size_t before = sent().size();
    orders.sneakOrder(local());
    EXPECT_EQ(sent().size() - before, 3u);
}

// Each row gives one selected holder an item and checks what using that hand brings: Use,
// ItemAction or nothing. The timer mine gives no command although its flags are those of the
// pressure mine, so the trap's type decides there. The two skill item rows differ only in the
// answer to acceptsSkill, which alone turns Use into no command.
TEST_F(SelectionOrdersTest, HandItemsAreUsedReloadedOrLeftByKind)
{
    struct Case {
        const char* name;
        void (*make)(OrderItem&);
        bool accepting;
        int32_t code; // -1: no command
    };
    const Case cases[] = {
        {"consumable", [](OrderItem& i) { i.spent = true; }, false, GameCommand::Use},
        {"weapon", [](OrderItem& i) { i.weapon = true; }, false, GameCommand::ItemAction},
        {"timer mine", [](OrderItem& i) { i.spent = i.trap = true, i.trapType = WideString("Timer Mine"); }, false, -1},
        {"pressure mine", [](OrderItem& i) { i.spent = i.trap = true, i.trapType = WideString("Pressure Mine"); },
         false, GameCommand::Use},
        {"beacon", [](OrderItem& i) { i.spent = i.trap = true, i.trapType = WideString("Beacon"); }, false,
         GameCommand::Use},
        {"skill item accepted",
         [](OrderItem& i) { i.usable = i.skillConsumable = true, i.setItemType(WideString("firstAid")); }, true,
         GameCommand::Use},
        {"skill item refused",
         [](OrderItem& i) { i.usable = i.skillConsumable = true, i.setItemType(WideString("firstAid")); }, false, -1},
        {"geiger counter", [](OrderItem& i) { i.usable = i.geiger = true; }, false, GameCommand::Use},
        {"plain usable", [](OrderItem& i) { i.usable = true; }, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The holders of earlier rows are still selected with items in hand, and would be ordered
        // along with the new one if they stayed in the list.
        player(Local).members.clear();
        OrderUnit* holder = unit(true);
        OrderItem* held = item();
        c.make(*held);
        holder->hands[1] = held->handle();
        accepting = c.accepting;
        // Commands of earlier rows are still in the list, so each row looks only at the growth.
        const size_t before = sent().size();

        orders.useHandItem(local(), 0); // the other hand is empty
        EXPECT_EQ(sent().size(), before);
        orders.useHandItem(local(), 1);
        if (c.code < 0) {
            EXPECT_EQ(sent().size(), before);
            continue;
        }
        // Has to end the test on failure, because back() below needs a command to be there.
        ASSERT_EQ(sent().size(), before + 1);
        const GameCommand& command = sent().back();
        EXPECT_EQ(command.code, c.code);
        EXPECT_EQ(command.actorIndex, holder->handle().index());
        EXPECT_EQ(command.handleB, held->handle()) << "the held item";
        if (c.code == GameCommand::Use) {
            EXPECT_EQ(command.handleA, holder->handle()) << "used on its holder";
        }
    }
}

// Two members are selected, one of them dead. Crouch fills places 0 and 1 of the list and rotate 2
// and 3; then accuracy takes 4 and sentry 5, one each for the living member.
TEST_F(SelectionOrdersTest, StanceRotateAccuracyAndSentryGoToTheRightMembers)
{
    OrderUnit* first = unit(true);
    OrderUnit* dead = unit(true);
    unit(false);
    dead->alive = false;

    orders.crouchOrder(local());
    orders.rotateOrder(local(), 1);
    ASSERT_EQ(sent().size(), 4u) << "stances and turns reach the dead as well";
    EXPECT_EQ(sent()[0].code, GameCommand::Crouch);
    EXPECT_EQ(sent()[2].code, GameCommand::Rotate);
    EXPECT_EQ(sent()[2].parameterValue(), 1);

    orders.accuracyOrder(local(), 3);
    // The last argument is the mode of play: 0 is real time, 1 and 2 are turn-based.
    orders.sentryOrder(local(), 2, 0);
    ASSERT_EQ(sent().size(), 6u) << "accuracy and sentry only for the living";
    EXPECT_EQ(sent()[4].code, GameCommand::SentryAccuracy);
    EXPECT_EQ(sent()[5].code, GameCommand::SentryMode);
    EXPECT_EQ(sent()[5].actorIndex, first->handle().index());

    orders.sentryOrder(local(), 2, 1);
    orders.sentryOrder(local(), 2, 2);
    EXPECT_EQ(sent().size(), 6u) << "no sentry in the turn-based modes";
}

// Two members are selected, yet one command goes out, to the first selected one in member order;
// the unselected member ahead of it is passed over.
TEST_F(SelectionOrdersTest, OverwatchIsForTheSelectedActorInTurnsOnly)
{
    unit(false);
    OrderUnit* actor = unit(true);
    unit(true);

    orders.overwatchOrder(local(), 0);
    EXPECT_TRUE(sent().empty()) << "not in real time";
    orders.overwatchOrder(local(), 2);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].code, GameCommand::Overwatch);
    EXPECT_EQ(sent()[0].actorIndex, actor->handle().index());

    overwatchAllowed = false;
    orders.overwatchOrder(local(), 1);
    EXPECT_EQ(sent().size(), 1u);
}

// The list holds an empty handle, the handle of a destroyed unit and a living one, in this order,
// so a loop that stopped at the first bad entry would reach nobody. Three orders then give three
// commands, one each for kept.
TEST_F(SelectionOrdersTest, StaleAndNullMembersNeverGetACommand)
{
    OrderUnit* gone = unit(true);
    OrderUnit* kept = unit(true);
    player(Local).members.insert(player(Local).members.begin(), EntityHandle());
    // The handle stays in members, now without an entity behind it; the pointer gone must not be
    // used after this.
    world().entities().destroyEntity(gone->handle());

    orders.stopOrder(local());
    orders.sneakOrder(local());
    orders.overwatchOrder(local(), 1);
    ASSERT_EQ(sent().size(), 3u);
    for (const GameCommand& command : sent())
        EXPECT_EQ(command.actorIndex, kept->handle().index());

    // A null player or a null client makes the order do nothing: the count stays at 3.
    orders.stopOrder(nullptr);
    SelectionOrders(nullptr).stopOrder(local());
    EXPECT_EQ(sent().size(), 3u);
}

// Groups are numbered 0 to 4. Group 1 stores first and third; third dies before the recall, so
// only first is selected again. A recall that finds nobody alive answers false, as does one of
// group 0, which was not stored.
TEST_F(SelectionOrdersTest, HotKeyGroupsStoreAndRecallTheLivingInRealTimeOnly)
{
    OrderUnit* first = unit(true);
    OrderUnit* second = unit(false);
    OrderUnit* third = unit(true);
    ASSERT_TRUE(SelectionOrders::storeGroup(local(), 1, 0));
    EXPECT_FALSE(SelectionOrders::storeGroup(local(), 2, 1)) << "not in turns";
    EXPECT_FALSE(SelectionOrders::storeGroup(local(), 5, 0)) << "five groups";
    EXPECT_FALSE(SelectionOrders::storeGroup(local(), -1, 0));

    first->setSelected(false, 1);
    third->setSelected(false, 1);
    second->setSelected(true, 1);
    third->alive = false;
    ASSERT_TRUE(SelectionOrders::recallGroup(local(), 1, 0));
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(second->isSelected()) << "the selection is replaced";
    EXPECT_FALSE(third->isSelected()) << "only the living come back";

    first->alive = false;
    EXPECT_FALSE(SelectionOrders::recallGroup(local(), 1, 0)) << "nobody of the group lives";
    EXPECT_FALSE(SelectionOrders::recallGroup(local(), 0, 0)) << "an empty group";
    EXPECT_TRUE(sent().empty()) << "groups are local";
}

// Index 12 is clamped to 7 and starts skill targeting, which ends the item targeting set before;
// beginItemTargeting later does the reverse, so the two are not on together. Index -3 is clamped
// to 0, sneak, which needs no target.
TEST_F(SelectionOrdersTest, TheViewsSkillChoiceClampsAndSneakOrdersAtOnce)
{
    WGameWorld& view = *openMain().view();
    unit(true);
    view.setItemTargeting(true);

    view.selectSkill(12);
    EXPECT_TRUE(view.skillTargeting());
    EXPECT_FALSE(view.itemTargeting());
    EXPECT_EQ(view.skillIndex(), 7) << "repair";
    EXPECT_TRUE(sent().empty());

    view.cancelTargeting();
    view.selectSkill(-3); // sneak: no targeting, one command per selected member
    EXPECT_FALSE(view.skillTargeting());
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].code, GameCommand::Skill);

    view.beginItemTargeting();
    EXPECT_TRUE(view.itemTargeting());
    EXPECT_FALSE(view.skillTargeting());
}

} // namespace
} // namespace ingametest
