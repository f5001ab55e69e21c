// The HUD bar: what it shows for the selection, the boxes it checks, the
// minimap and log toggles, the log and the hand-slot clicks.
#include <vector>

#include "game/gui/IIDragDropEvent.h"
#include "game/gui/ingame/WAccuracy.h"
#include "game/gui/ingame/WGameBar.h"
#include "game/gui/ingame/WIIHand.h"
#include "game/gui/character/WPortrait.h"
#include "game/gui/ingame/WSquadMember.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WMinimap.h"
#include "game/net/GameCommand.h"
#include "common/WKYVLiteText.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WImageCheckBox.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WTextList.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

// A sentry brain with a mode and an accuracy.
class TestBrain : public Entity {
public:
    // Sentry modes are used as indexes of the bar's sentry boxes: a brain in mode 1 is expected to
    // check box 1.
    int32_t getSentryMode() override { return mode; }
    int32_t getSentryAccuracy() override { return accuracy; }
    int32_t mode = 0;
    int32_t accuracy = 95;
};

// A unit with a posture, a brain, two hands and an active hand.
class BarUnit : public TestUnit {
public:
    // Exactly one of these three answers is true for posture 0, 1 or 2. The same number is the
    // index of the stance box expected to be checked, so posture 1 goes with stanceBox(1).
    bool isStanding() override { return posture == 0; }
    bool isCrouching() override { return posture == 1; }
    bool isProne() override { return posture == 2; }
    // A slot other than 0 or 1 gives an empty handle, so asking for further slots can't read past
    // the two-element array.
    EntityHandle getItemInSlot(int32_t slot) override { return slot >= 0 && slot < 2 ? hands[slot] : EntityHandle(); }
    uint8_t getActiveHand() override { return activeHand; }
    WideString getDisplayName() override { return displayName; }
    int32_t posture = 0;
    WideString displayName{"trooper"};
    EntityHandle hands[2];
    uint8_t activeHand = 0;
};

// An item with no behaviour of its own beyond saying that it is a weapon and can be collected.
// Tests put its handle in a unit's hand.
class Weapon : public Entity {
public:
    bool isWeapon() override { return true; }
    bool isCollectable() override { return true; }
};

class HudBarTest : public InGameFixture {
protected:
    // Adds a unit and a separate brain entity, linked by handle. The unit is appended to its
    // owner's member list, so the order of calls decides its place in the squad: the first local
    // member made belongs to squadWindow(0). The brain keeps its default accuracy of 95 unless the
    // test changes it.
    BarUnit* member(bool selected, int32_t sentryMode = 0, int32_t posture = 0, int32_t owner = Local)
    {
        auto* unit = static_cast<BarUnit*>(world().entities().addEntity(std::make_unique<BarUnit>()));
        unit->setOwner(owner);
        unit->footprint = halcyx::MapObject::Footprint{1, 1, 2, 2};
        player(owner).members.push_back(unit->handle());
        auto* brain = static_cast<TestBrain*>(world().entities().addEntity(std::make_unique<TestBrain>()));
        brain->mode = sentryMode;
        unit->brain = brain->handle();
        unit->posture = posture;
        unit->setSelected(selected, 1);
        return unit;
    }
    WGameBar& bar()
    {
        // The screen opens on first use, so options and members set up before the first bar() call
        // are already in place when it opens. After closeMain() the next call opens a new screen,
        // which the minimap setting test relies on.
        if (main == nullptr)
            openMain();
        return *main->gameBar();
    }
    // One frame of the bar's update.
    void update() { bar().onUpdate(); }
    // Commands stay in this list during a test, so the sizes asserted below are running totals,
    // not counts since the last step.
    const std::vector<GameCommand>& sent() const { return client->outgoingCommands(); }
    // Returns the indexes of the checked boxes in ascending order, or an empty list when none is
    // checked. The accessor is passed as a member pointer so that one loop serves both the sentry
    // and the stance boxes, which come in threes.
    std::vector<int32_t> checked(halcyx::WImageCheckBox* (WGameBar::*box)(size_t) const)
    {
        std::vector<int32_t> on;
        for (size_t i = 0; i < 3; ++i)
            if ((bar().*box)(i)->isChecked())
                on.push_back(static_cast<int32_t>(i));
        return on;
    }
};

TEST_F(HudBarTest, CommonModesNeedEverySelectedMemberToAgree)
{
    using M = WGameBar::MemberState;
    struct Case {
        const char* what;
        std::vector<M> members;
        int32_t mode;
        int32_t posture;
    };
    // Each M holds selected, mode and posture, in that order. In "one selected" the first member's
    // 2 and 0 are skipped because it is not selected, leaving mode 1 and posture 2. The two
    // results are independent: in "modes differ" the mode is -1 while the shared posture 1
    // survives.
    const Case cases[] = {
        {"none selected", {M{0, 1, 2}, M{0, 1, 2}}, -1, -1},
        {"one selected", {M{0, 2, 0}, M{1, 1, 2}}, 1, 2},
        {"all agree", {M{1, 2, 1}, M{1, 2, 1}, M{0, 0, 0}}, 2, 1},
        {"modes differ", {M{1, 0, 1}, M{1, 2, 1}}, -1, 1},
        {"postures differ", {M{1, 2, 0}, M{1, 2, 2}}, 2, -1},
        {"a later member differs", {M{1, 1, 1}, M{1, 1, 1}, M{1, 0, 0}}, -1, -1},
    };
    for (const Case& c : cases) {
        // 7 is not an expected result in any case, so commonModes must write both outputs, even
        // when there is nothing in common.
        int32_t mode = 7;
        int32_t posture = 7;
        WGameBar::commonModes(c.members, mode, posture);
        EXPECT_EQ(mode, c.mode) << c.what;
        EXPECT_EQ(posture, c.posture) << c.what;
    }
}

TEST_F(HudBarTest, TheReadoutsFollowASingleSelectionAndThePanelAnyOther)
{
    std::vector<BarUnit*> units;
    for (int32_t i = 0; i < 3; ++i)
        units.push_back(member(false));
    struct Case {
        int32_t selected;
        bool single;
    };
    // The single selection comes round again at the end, so the readouts must also return after
    // having been hidden. An empty selection shows the panel, just as two members do.
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{0, false}, Case{1, true}}) {
        for (int32_t i = 0; i < 3; ++i)
            units[static_cast<size_t>(i)]->setSelected(i < c.selected, 2);
        update();
        EXPECT_EQ(bar().hitPointsText()->isVisible(), c.single) << c.selected;
        EXPECT_EQ(bar().armorClassText()->isVisible(), c.single) << c.selected;
        EXPECT_EQ(bar().squadPanel()->isVisible(), !c.single) << c.selected;
    }
}

TEST_F(HudBarTest, MixedSentryModesAndPosturesLeaveTheirBoxesUnchecked)
{
    BarUnit* a = member(true, 1, 1);
    BarUnit* b = member(true, 1, 1);
    update();
    EXPECT_EQ(checked(&WGameBar::sentryBox), std::vector<int32_t>{1});
    EXPECT_EQ(checked(&WGameBar::stanceBox), std::vector<int32_t>{1});
    // The cast holds because member() gives its units a TestBrain. Now a has mode 1 and b has mode
    // 2, so no sentry box can stand for both; the postures are split the same way on the next
    // line.
    static_cast<TestBrain*>(b->brain.get())->mode = 2;
    b->posture = 2;
    update();
    EXPECT_TRUE(checked(&WGameBar::sentryBox).empty());
    EXPECT_TRUE(checked(&WGameBar::stanceBox).empty());
    // An unselected member with other modes does not count.
    b->setSelected(false, 2);
    update();
    EXPECT_EQ(checked(&WGameBar::sentryBox), std::vector<int32_t>{1});
    EXPECT_EQ(checked(&WGameBar::stanceBox), std::vector<int32_t>{1});
    (void)a;
}

TEST_F(HudBarTest, AClickOnAStanceBoxIsCorrectedByTheNextUpdate)
{
    member(true, 0, 0);
    update();
    bar().stanceBox(2)->setChecked(true, true);
    bed.frames(1);
    // Stops the test here if nothing was sent, since back() on an empty list is undefined.
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent().back().code, GameCommand::Prone);
    // The world has not carried the order out yet: the box shows the posture it has.
    update();
    // Nothing in the test changes the unit's posture from 0, so the update has to clear box 2 and
    // check box 0 again.
    EXPECT_EQ(checked(&WGameBar::stanceBox), std::vector<int32_t>{0});
}

TEST_F(HudBarTest, TurnBasedPlayShowsOverwatchWhichNeverStaysChecked)
{
    member(true);
    world().mode = 1;
    update();
    EXPECT_TRUE(bar().overwatchBox()->isVisible());
    for (size_t k = 0; k < 3; ++k)
        EXPECT_FALSE(bar().sentryBox(k)->isVisible());
    // Overwatch is checked like a button: one frame later the box must be clear again.
    bar().overwatchBox()->setChecked(true, true);
    bed.frames(1);
    EXPECT_FALSE(bar().overwatchBox()->isChecked());

    // Going back to mode 0 must undo the swap, hiding overwatch and showing the sentry boxes
    // again.
    world().mode = 0;
    update();
    EXPECT_FALSE(bar().overwatchBox()->isVisible());
    EXPECT_TRUE(bar().sentryBox(0)->isVisible());
}

TEST_F(HudBarTest, TheSentryBoxesTakeTheSelectedActorsAccuracyColour)
{
    BarUnit* unit = member(true);
    auto* brain = static_cast<TestBrain*>(unit->brain.get());
    struct Case {
        int32_t accuracy;
        int32_t red;
        int32_t green;
    };
    // The accuracies sit in neighbouring pairs, 95 with 94 and 33 with 32, to pin the points where
    // the colour changes. Moving either limit by one would give a wrong colour in one of the
    // cases.
    for (const Case& c : {Case{95, 192, 212}, Case{94, 220, 182}, Case{33, 248, 118}, Case{32, 248, 0}}) {
        brain->accuracy = c.accuracy;
        update();
        const halcyx::ColorVector colour = bar().sentryBox(0)->color();
        // Colour channels run from 0 to 1, so a red of 192 is expected as about 0.753. The
        // tolerance is far below one step of 1/255, about 0.0039.
        EXPECT_NEAR(colour.r, c.red / 255.0f, 1e-4f) << c.accuracy;
        EXPECT_NEAR(colour.g, c.green / 255.0f, 1e-4f) << c.accuracy;
        // Green alone is enough for the overwatch box, because the four cases have four different
        // greens.
        EXPECT_NEAR(bar().overwatchBox()->color().g, c.green / 255.0f, 1e-4f) << c.accuracy;
    }
}

TEST_F(HudBarTest, TheToggleKeyLeavesTheSettingAndTheBoxesChangeIt)
{
    options.showMinimap = true;
    WGameBar& b = bar();
    EXPECT_TRUE(b.minimap()->isVisible());
    EXPECT_FALSE(b.messageLog()->isVisible());

    // The key swaps minimap and log on screen and moves the group's selected box along, but
    // options.showMinimap must stay true throughout.
    main->doKeyAction(WideString("toggleMinimap"));
    EXPECT_FALSE(b.minimap()->isVisible());
    EXPECT_TRUE(b.messageLog()->isVisible());
    EXPECT_EQ(b.toggleGroup()->selected(), b.logToggle());
    EXPECT_TRUE(options.showMinimap);
    main->doKeyAction(WideString("toggleMinimap"));
    EXPECT_TRUE(b.minimap()->isVisible());
    EXPECT_TRUE(options.showMinimap);

    // A click on the log box is the player's choice: it is remembered.
    b.logToggle()->setChecked(true, true);
    bed.frames(1);
    EXPECT_FALSE(options.showMinimap);
    EXPECT_TRUE(b.messageLog()->isVisible());
    // Reopening the screen shows that the click was stored: the new bar must start with the log
    // selected, from the option alone.
    closeMain();
    EXPECT_FALSE(bar().minimap()->isVisible());
    EXPECT_EQ(bar().toggleGroup()->selected(), bar().logToggle());
}

TEST_F(HudBarTest, ZoomKeysStepTheBarsMinimap)
{
    // Set before bar() opens the screen, so that the zoom starts from a known 1.0; one step in
    // gives 1.5 and one step out returns to 1.0.
    options.minimapZoom = 1.0f;
    WGameBar& b = bar();
    main->doKeyAction(WideString("zoomInMinimap"));
    EXPECT_FLOAT_EQ(b.minimap()->image().zoom(), 1.5f);
    main->doKeyAction(WideString("zoomOutMinimap"));
    EXPECT_FLOAT_EQ(b.minimap()->image().zoom(), 1.0f);
}

TEST_F(HudBarTest, UnitMessagesReachTheLogOnlyForTheLocalPlayersUnits)
{
    BarUnit* own = member(false);
    BarUnit* foreign = member(false, 0, 0, Other);
    WGameBar& b = bar();
    // The log may already hold lines when the screen opens, so the test compares against this
    // starting count.
    const uint32_t start = b.messageLog()->formattedText().lineCount();
    // Three messages that must be dropped, each for a different reason: a unit of another player,
    // an empty text, and a handle that leads to no unit.
    b.addUnitMessage(WideString("theirs"), foreign->handle(), false);
    b.addUnitMessage(WideString(""), own->handle(), false);
    b.addUnitMessage(WideString("stale"), EntityHandle(), false);
    EXPECT_EQ(b.messageLog()->formattedText().lineCount(), start);
    b.addUnitMessage(WideString("first"), own->handle(), false);
    b.addUnitMessage(WideString("second"), own->handle(), false);
    // Each message on a line of its own.
    EXPECT_EQ(b.messageLog()->formattedText().lineCount(), start + 2);
}

TEST_F(HudBarTest, AFirstClickOnAnInactiveWeaponHandSwitchesTheSecondReloads)
{
    BarUnit* unit = member(true);
    auto* gun = world().entities().addEntity(std::make_unique<Weapon>());
    unit->hands[1] = gun->handle();
    update();

    // Hand 1 holds the gun while hand 0 is active, so this click only asks for the switch.
    bar().activateHand(1);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].code, GameCommand::SelectHand);

    // The command is only queued, so the test makes the switch itself before the second click.
    unit->activeHand = 1;
    bar().activateHand(1);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[1].code, GameCommand::ItemAction);

    // Nothing for an actor no longer selected.
    unit->setSelected(false, 3);
    // No update() runs after the deselection, so activateHand must check the selection at the time
    // of the click.
    bar().activateHand(1);
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(HudBarTest, ShiftStepsTheFiringModeBackwards)
{
    BarUnit* unit = member(true);
    unit->hands[0] = world().entities().addEntity(std::make_unique<Weapon>())->handle();
    update();
    bar().cycleWeaponMode(0);
    // Entry 16 is the Shift key's virtual key code. The table is global, so it is set back to 0
    // right after the call; otherwise later code would still see Shift held.
    halcyx::keyStateTable[16] = 1;
    bar().cycleWeaponMode(0);
    halcyx::keyStateTable[16] = 0;
    bar().cycleWeaponMode(1); // an empty hand
    // Three calls but two commands: the empty hand sends nothing. The flag is clear for the plain
    // step and set for the one with Shift.
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].code, GameCommand::CycleMode);
    EXPECT_EQ(sent()[0].parameter & GameCommand::kFlag0, 0u);
    EXPECT_NE(sent()[1].parameter & GameCommand::kFlag0, 0u);
}

TEST_F(HudBarTest, TheBandIsCentredOverTheMainWindow)
{
    WGameBar& b = bar();
    // Without the bar's backing in the test folder the band starts at the left.
    EXPECT_EQ(b.bandOffset(), 0);
    EXPECT_EQ(b.height(), WGameBar::kHeight);
    // The bar spans the window's full width and its lower edge lies on the window's bottom.
    EXPECT_EQ(b.rect().bottom, main->height());
    EXPECT_EQ(b.width(), main->width());
}

// ---- With the item rows, portraits and bar controls

TEST_F(HudBarTest, HandDropsEquipTheOtherHandDropOnTheMapAndIgnoreTheSameHand)
{
    BarUnit* unit = member(true);
    auto* gun = world().entities().addEntity(std::make_unique<Weapon>());
    unit->hands[0] = gun->handle();
    update();
    // Builds the event a finished drag from hand 0 would carry and passes it straight to the
    // handler, without moving the mouse. A targetHand of -1 means the target is not a hand slot.
    auto drop = [&](halcyx::WWindow* target, int32_t targetHand) {
        IIDragDropEvent event(bar().hand(0), target, halcyx::Point{2, 2});
        event.item = gun->handle();
        event.handIndex = 0;
        event.targetHand = targetHand;
        bar().onHandDrop(event);
    };
    drop(bar().hand(0), 0);
    EXPECT_TRUE(sent().empty());
    drop(bar().hand(1), 1);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].code, GameCommand::Equip);
    // Over no unit on the map: dropped on the ground.
    drop(main->view(), -1);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[1].code, GameCommand::Drop);
    // A stale target window is no drop at all.
    IIDragDropEvent gone(bar().hand(0), nullptr, halcyx::Point{2, 2});
    gone.item = gun->handle();
    bar().onHandDrop(gone);
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(HudBarTest, ARightClickOnAnySentryBoxOpensTheAccuracyPopupBesideTheFirst)
{
    member(true);
    update();
    bar().specialSentryBox(2)->onMouseRelease(halcyx::Point{1, 1}, 2, 0);
    bed.frames(1);
    WAccuracy* popup = nullptr;
    // The popup is looked up among the bar's direct children by its type.
    for (halcyx::WWindow* w = bar().firstChild(); w != nullptr; w = w->nextSibling())
        if (auto* a = dynamic_cast<WAccuracy*>(w))
            popup = a;
    ASSERT_NE(popup, nullptr);
    // The click was on box 2, yet the popup is placed from box 0: 32 to the right of its left edge
    // and level with its top. The right click must not check the box it hit.
    EXPECT_EQ(popup->rect().left, bar().sentryBox(0)->rect().left + 32);
    EXPECT_EQ(popup->rect().top, bar().sentryBox(0)->rect().top);
    EXPECT_FALSE(bar().sentryBox(2)->isChecked());
}

TEST_F(HudBarTest, TheBarFollowsTheSquadInItsSquadWindowsAndSmallPortraits)
{
    BarUnit* a = member(true);
    BarUnit* b = member(false);
    BarUnit* c = member(true);
    update();
    // Squad windows follow the member list whether or not a member is selected.
    EXPECT_EQ(bar().squadWindow(0)->member(), a->handle());
    EXPECT_EQ(bar().squadWindow(1)->member(), b->handle());
    EXPECT_EQ(bar().squadWindow(2)->member(), c->handle());
    // With two members selected the large portrait gives way to the small ones. These keep the
    // member's squad index instead of closing up, so slot 1 stays hidden and c appears in slot 2.
    EXPECT_FALSE(bar().portrait()->isVisible());
    EXPECT_TRUE(bar().smallPortrait(0)->isVisible());
    EXPECT_FALSE(bar().smallPortrait(1)->isVisible());
    EXPECT_TRUE(bar().smallPortrait(2)->isVisible());
    EXPECT_EQ(bar().smallPortrait(2)->entity(), c->handle());
    c->setSelected(false, 2);
    update();
    EXPECT_TRUE(bar().portrait()->isVisible());
    EXPECT_EQ(bar().portrait()->entity(), a->handle());
    // Another member with the same portrait name keeps the portrait loaded.
    a->setSelected(false, 3);
    b->setSelected(true, 3);
    update();
    // Only b is selected now, but the portrait still refers to a, so comparing entities instead of
    // portrait names would break this expectation.
    EXPECT_EQ(bar().portrait()->entity(), a->handle());
}

} // namespace
} // namespace ingametest
