// What a click on a squad button (or a HUD portrait) does: skill and item
// targeting, selection alone or added, centring with a right click, and the
// right click that only ends a pending targeting.
#include <gtest/gtest.h>

#include <vector>

#include "game/gui/ingame/SelectionOrders.h"
#include "game/gui/ingame/SquadClick.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/net/GameCommand.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

// An actor that may hold an active item and stand or sneak.
class ClickUnit : public TestUnit {
public:
    // These three overrides read plain fields, so a test sets an actor's item and stance directly,
    // without inventory or movement code behind them.
    EntityHandle getActiveItem() override { return item; }
    bool isStanding() override { return standing; }
    bool isSneaking() override { return sneaking; }
    EntityHandle item;
    bool standing = true;
    bool sneaking = false;
};

// An item whose usability a test can switch off; the last test does so to show that item targeting
// then ends without a command.
class UsableItem : public Entity {
public:
    bool isUsable() override { return usable; }
    bool usable = true;
};

// Three members of the local squad under an open main window. The first is selected and is the
// only one given the item, so a click on another member shows who acts and who is the target.
class SquadClick : public InGameFixture {
protected:
    SquadClick()
    {
        openMain();
        for (int32_t i = 0; i < 3; ++i) {
            // The world's entity table takes ownership and hands back a base pointer. The cast
            // holds because the same line made a ClickUnit; the pointers kept in units are
            // borrowed and own nothing.
            auto* unit = static_cast<ClickUnit*>(world().entities().addEntity(std::make_unique<ClickUnit>()));
            unit->setOwner(Local);
            player(Local).members.push_back(unit->handle());
            units.push_back(unit);
        }
        item = world().entities().addEntity(std::make_unique<UsableItem>());
        units[0]->item = item->handle();
        units[0]->setSelected(true, 1);
    }
    // The recorder captures this fixture, so it has to be taken out before the fixture is gone;
    // otherwise a later squad click would call into a destroyed object.
    ~SquadClick() override { setSquadSkillOrder(nullptr); }

    // Skill clicks are recorded instead of going to the world view.
    void recordSkillOrders()
    {
        // Stands in for the skill order and answers true, as an order that was taken. Only tests
        // that call this method replace the order.
        setSquadSkillOrder([this](EntityHandle target, halcyx::KeyModifiers, const WideString& skill) {
            skills.push_back({target, skill.toUtf8()});
            return true;
        });
    }

    std::vector<bool> selection() const
    {
        std::vector<bool> selected;
        for (ClickUnit* unit : units)
            selected.push_back(unit->isSelected());
        return selected;
    }
    const std::vector<GameCommand>& sent() const { return client->outgoingCommands(); }

    struct SkillUse {
        EntityHandle target;
        std::string skill;
    };
    std::vector<ClickUnit*> units;
    Entity* item = nullptr;
    std::vector<SkillUse> skills;
};

TEST_F(SquadClick, ButtonsModifiersAndTargetingDecideTheClick)
{
    enum Pending { None, Skill, Item };
    struct Case {
        const char* what;
        Pending pending;
        uint8_t button;
        halcyx::KeyModifiers modifiers;
        // In the order of units: the first starts selected and the third is clicked, so {false,
        // false, true} means the selection moved and {true, false, true} that it grew.
        std::vector<bool> selected; // afterwards
        size_t skills;              // skill orders given
        size_t uses;                // use commands queued
        bool current;               // the clicked member became the current actor
    };
    const Case cases[] = {
        {"left selects alone", None, 1, 0, {false, false, true}, 0, 0, true},
        {"shift-left adds", None, 1, halcyx::kModShift, {true, false, true}, 0, 0, true},
        {"ctrl-left adds", None, 1, halcyx::kModCtrl, {true, false, true}, 0, 0, true},
        {"left applies the pending skill", Skill, 1, 0, {true, false, false}, 1, 0, false},
        {"left uses the pending item", Item, 1, 0, {true, false, false}, 0, 1, false},
        {"right centres and makes current", None, 2, 0, {true, false, false}, 0, 0, true},
        {"right only ends a pending skill", Skill, 2, 0, {true, false, false}, 0, 0, false},
        {"right only ends a pending item", Item, 2, 0, {true, false, false}, 0, 0, false},
        {"middle does nothing", Skill, 3, 0, {true, false, false}, 0, 0, false},
    };
    recordSkillOrders();
    WGameWorld& view = *main->view();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts with the first member alone selected and current, since the row before
        // may have changed both.
        for (ClickUnit* unit : units)
            unit->setSelected(unit == units[0], 1);
        player(Local).currentActor = units[0]->handle();
        // Queued commands add up over the rows, so each row counts only those that came after this
        // point.
        const size_t before = sent().size();
        skills.clear();
        // Ends any targeting a former row left pending, as a middle click does; it would otherwise
        // decide this row's click.
        view.cancelTargeting();
        if (c.pending == Skill)
            view.selectSkill(3);
        else if (c.pending == Item)
            view.beginItemTargeting();

        clickSquadMember(2, units[2]->handle(), c.button, c.modifiers);

        EXPECT_EQ(c.selected, selection());
        // Asserted rather than expected, because the block below reads the first record.
        ASSERT_EQ(c.skills, skills.size());
        if (c.skills == 1) {
            EXPECT_EQ(units[2]->handle(), skills[0].target);
            EXPECT_EQ(SelectionOrders::usableSkillName(3).toUtf8(), skills[0].skill);
        }
        ASSERT_EQ(c.uses, sent().size() - before);
        if (c.uses == 1) {
            EXPECT_EQ(GameCommand::Use, sent().back().code);
            // The command names the clicked member as target in handleA and the first member's
            // item in handleB.
            EXPECT_EQ(units[2]->handle(), sent().back().handleA);
            EXPECT_EQ(item->handle(), sent().back().handleB);
        }
        EXPECT_EQ(c.current, player(Local).currentActor == units[2]->handle());
        // Among these rows only the middle click on a pending skill leaves targeting on.
        EXPECT_EQ(c.button == 3 && c.pending == Skill, view.skillTargeting()) << "targeting ends with a left or right click";
        EXPECT_FALSE(view.itemTargeting());
    }
}

TEST_F(SquadClick, AnItemUseRunsByTheRunBitOrTheSmartSetting)
{
    struct Case {
        const char* what;
        halcyx::KeyModifiers modifiers;
        int32_t runMode;
        bool standing, sneaking, silentRunning;
        bool runs;
    };
    // The bit alone is enough: the first row runs although the unit sneaks and the setting is 0.
    // Under setting 1 a unit runs when it stands and either does not sneak or has the perk.
    // Setting 2 without the bit does not run.
    const Case cases[] = {
        {"run bit", 1u << 11, 0, false, true, false, true},
        {"walk setting", 0, 0, true, false, false, false},
        {"smart, standing", 0, 1, true, false, false, true},
        {"smart, crouching", 0, 1, false, false, false, false},
        {"smart, sneaking", 0, 1, true, true, false, false},
        {"smart, sneaking with silent running", 0, 1, true, true, true, true},
        {"run setting without the bit", 0, 2, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options.runMode = c.runMode;
        units[0]->standing = c.standing;
        units[0]->sneaking = c.sneaking;
        // Written in each row, with 0 as well as 1, so that no rank carries over to the next.
        units[0]->attributes.perks.ranks[Perks::indexOf(WideString("silentRunning"))] = c.silentRunning ? 1 : 0;
        EXPECT_EQ(c.runs, squadUseRuns(*units[0], c.modifiers));
    }
    options.runMode = 0;
}

// The main window hands a pending skill's squad click to the world view, with the run bit from Shift.
TEST_F(SquadClick, TheMainWindowSendsAPendingSkillClickToTheWorldView)
{
    // With this setting only the modifiers can make the use run, so the flag checked below comes
    // from Shift.
    options.runMode = 0;
    WGameWorld& view = *main->view();
    const size_t steal = 2;
    // Pins the index to its skill: if the order of the usable skills changes, the test stops here
    // and not at a puzzling command below.
    ASSERT_EQ("steal", SelectionOrders::usableSkillName(steal).toUtf8());
    const struct {
        halcyx::KeyModifiers modifiers;
        bool runs;
    } cases[] = {{0, false}, {halcyx::kModShift, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runs);
        units[0]->setSelected(true, 1);
        // Chosen anew in each pass, because the left click that applies a skill also ends its
        // targeting.
        view.selectSkill(static_cast<int32_t>(steal));
        const size_t before = sent().size();
        clickSquadMember(1, units[1]->handle(), 1, c.modifiers);
        ASSERT_EQ(before + 1, sent().size()) << "stealing from an own unit is a use by the selected actor";
        EXPECT_EQ(GameCommand::Use, sent().back().code);
        EXPECT_EQ(units[0]->handle().index(), sent().back().actorIndex);
        EXPECT_EQ(units[1]->handle(), sent().back().handleA);
        EXPECT_EQ(c.runs, sent().back().flag(0));
    }
}

TEST_F(SquadClick, NoUseWithoutAUsableItemAndNothingOutsideAMission)
{
    static_cast<UsableItem*>(item)->usable = false;
    main->view()->beginItemTargeting();
    const size_t before = sent().size();
    clickSquadMember(1, units[1]->handle(), 1, 0);
    EXPECT_EQ(before, sent().size());
    EXPECT_FALSE(main->view()->itemTargeting());

    // Without the in-game window (the world replaced) a click does nothing and reads nothing.
    const EntityHandle member = units[1]->handle();
    // The handle was copied beforehand, since the clicks below still need one once the unit
    // pointers are dropped.
    closeMain();
    units.clear();
    clickSquadMember(1, member, 1, 0);
    clickSquadMember(1, member, 2, 0);
    // Both clicks must simply return, the left and the right one, and neither may bring a window
    // back.
    EXPECT_EQ(nullptr, WGameMain::current);
}

} // namespace
} // namespace ingametest
