// What a click on a hand slot of the HUD bar and the use-hand key start for
// the item held, clicked and typed the way a player does: the keypads of the
// timer mine, the trigger mine and the trap trigger, the items aimed at a
// target, and a kit used on its holder.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/entity/collectable/GenericItem.h"
#include "game/entity/collectable/RepairObject.h"
#include "game/entity/collectable/SkillConsumable.h"
#include "game/entity/collectable/Trap.h"
#include "game/entity/collectable/TrapTrigger.h"
#include "game/gui/ingame/WGameBar.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WIIHand.h"
#include "game/gui/ingame/WSquadMember.h"
#include "game/net/GameCommand.h"
#include "game/widgets/DialogKeys.h"
#include "halcyx/event/KeyCodes.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

using halcyx::Point;

// A squad member with two hands; the active hand's item is its active item.
class HandHolder : public TestUnit {
public:
    EntityHandle getItemInSlot(int32_t slot) override { return slot >= 0 && slot < 2 ? hands[slot] : EntityHandle(); }
    uint8_t getActiveHand() override { return activeHand; }
    EntityHandle getActiveItem() override { return hands[activeHand]; }
    bool isOrganic() override { return organic; }
    // A hurt creature takes first aid; a machine does not.
    bool getApplicableSkill(WideString& skill) override { return organic && skill == WideString("firstAid"); }
    bool isStanding() override { return true; }
    EntityHandle hands[2];
    uint8_t activeHand = 0;
    bool organic = true;
};

class HandUseRoadTest : public InGameFixture {
protected:
    HandHolder* member(bool selected)
    {
        auto* unit = static_cast<HandHolder*>(world().entities().addEntity(std::make_unique<HandHolder>()));
        unit->setOwner(Local);
        unit->footprint = halcyx::MapObject::Footprint{1, 1, 2, 2};
        player(Local).members.push_back(unit->handle());
        unit->setSelected(selected, 1);
        return unit;
    }
public:
    // A real item of the class, initialised, of the item type.
    template <class Item>
    Entity* item(const char* type)
    {
        Entity* made = world().entities().addEntity(std::make_unique<Item>());
        made->init();
        made->setItemType(WideString(type));
        return made;
    }

protected:
    // A point inside the window, given from its top-left corner.
    static Point at(const halcyx::WWindow* window, int32_t x, int32_t y)
    {
        const Point corner = window->getScreenPosition();
        return Point{corner.x + x, corner.y + y};
    }
    // Opens the screen with the squad shown in the bar.
    void openScreen()
    {
        openMain();
        bed.frames(2);
    }
    // Types digits, then the key that closes the keypad.
    void type(const std::string& digits, uint8_t closeKey)
    {
        bed.input().idle(2);
        for (char c : digits)
            bed.input().key(static_cast<uint8_t>(c), static_cast<uint8_t>(c));
        bed.input().key(closeKey).idle(2);
    }
    const std::vector<GameCommand>& commands() const { return client->outgoingCommands(); }
};

TEST_F(HandUseRoadTest, AClickedMineOrTriggerOpensItsKeypadAndSendsWhatIsTyped)
{
    struct Case {
        const char* name;
        std::function<Entity*(HandUseRoadTest&)> make;
        std::string digits;
        uint8_t closeKey;
        std::vector<int> codes;
        int32_t value; // of the first command
    };
    const Case cases[] = {
        {"timer mine", [](HandUseRoadTest& t) { return t.item<Trap>("Timer Mine"); }, "130",
         dialogkeys::kReturn, {GameCommand::SetTimer}, 90},
        {"timer mine cancelled", [](HandUseRoadTest& t) { return t.item<Trap>("Timer Mine"); }, "130",
         dialogkeys::kEscape, {}, 0},
        // The trigger mine is laid once its frequency is set; the keypad opens on the player's last frequency.
        {"trigger mine", [](HandUseRoadTest& t) { return t.item<Trap>("Trigger Mine"); }, "",
         dialogkeys::kReturn, {GameCommand::SetFrequency, GameCommand::Use}, 345},
        {"trap trigger", [](HandUseRoadTest& t) { return t.item<TrapTrigger>("Trigger"); }, "77",
         dialogkeys::kReturn, {GameCommand::SetFrequency}, 77},
    };
    player(Local).lastFrequency = 345;
    HandHolder* holder = member(true);
    openScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* held = c.make(*this);
        holder->hands[0] = held->handle();
        bed.frames(1);
        const size_t before = commands().size();

        bed.input().click(at(main->gameBar()->hand(0), 40, 30));
        type(c.digits, c.closeKey);
        bed.play(2);
        bed.input().clear();

        std::vector<int> codes;
        for (size_t i = before; i < commands().size(); ++i)
            codes.push_back(commands()[i].code);
        ASSERT_EQ(codes, c.codes);
        if (!c.codes.empty()) {
            const GameCommand& first = commands()[before];
            EXPECT_EQ(first.actorIndex, holder->handle().index());
            EXPECT_EQ(first.handleB, held->handle());
            EXPECT_EQ(first.parameterValue(), c.value);
        }
    }
}

TEST_F(HandUseRoadTest, AKitKeyLockpickOrItemTrapIsAimedAtWhatTheNextClickChooses)
{
    struct Case {
        const char* name;
        std::function<Entity*(HandUseRoadTest&)> make;
    };
    const Case cases[] = {
        {"repair kit", [](HandUseRoadTest& t) { return t.item<RepairObject>(""); }},
        {"lockpick", [](HandUseRoadTest& t) { return t.item<Lockpick>(""); }},
        {"key", [](HandUseRoadTest& t) { return t.item<Keys>(""); }},
        {"item trap", [](HandUseRoadTest& t) { return t.item<Trap>("Item Trap"); }},
        {"first-aid kit", [](HandUseRoadTest& t) { return t.item<SkillConsumable>("firstAid"); }},
    };
    HandHolder* holder = member(true);
    HandHolder* other = member(false);
    openScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* held = c.make(*this);
        holder->hands[0] = held->handle();
        bed.frames(1);
        const size_t before = commands().size();

        bed.input().click(at(main->gameBar()->hand(0), 40, 30));
        bed.play(2);
        EXPECT_EQ(commands().size(), before) << "nothing is used before a target is chosen";
        EXPECT_TRUE(main->view()->itemTargeting());

        // The other member's squad window is the target.
        bed.input().click(at(main->gameBar()->squadWindow(1), 40, 15));
        bed.play(2);
        ASSERT_EQ(commands().size(), before + 1);
        const GameCommand& use = commands().back();
        EXPECT_EQ(use.code, GameCommand::Use);
        EXPECT_EQ(use.actorIndex, holder->handle().index());
        EXPECT_EQ(use.handleB, held->handle());
        EXPECT_EQ(use.handleA, other->handle());
        EXPECT_FALSE(main->view()->itemTargeting());
    }
}

TEST_F(HandUseRoadTest, TheUseHandKeyTreatsAHolderThatAcceptsItsKitsSkill)
{
    writeFile("keys.cfg", "{Q} = {useHand1}\n");
    HandHolder* holder = member(true);
    Entity* kit = item<SkillConsumable>("firstAid");
    holder->hands[0] = kit->handle();
    HandHolder* machine = member(true);
    machine->hands[0] = item<SkillConsumable>("firstAid")->handle();
    machine->organic = false; // accepts no first aid
    openScreen();

    bed.input().key('Q', 'q');
    bed.play(2);
    ASSERT_EQ(commands().size(), 1u);
    const GameCommand& use = commands().back();
    EXPECT_EQ(use.code, GameCommand::Use);
    EXPECT_EQ(use.actorIndex, holder->handle().index());
    EXPECT_EQ(use.handleB, kit->handle());
    EXPECT_EQ(use.handleA, holder->handle()) << "used on the holder itself";
}

} // namespace
} // namespace ingametest
