// The local selection: select keys, select all, the current actor, and that
// none of it reaches the lock-step state.
#include <vector>

#include "game/gui/ingame/WGameWorld.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

// Sends key presses to the main window and reads back what they do to the members' selection, the
// player's current actor and the view's glide target. The key file is written in the constructor,
// so that it is there before a test calls openMain, and press needs the window which that call
// opens. Select keys count the members in the order they were added, so the order of the member
// calls matters.
class SelectionTest : public InGameFixture {
protected:
    SelectionTest()
    {
        writeFile("keys.cfg", "1 = select1\n2 = select2\n{<shift>2} = modSelect2\n{<ctrl>A} = selectAll\n");
    }
    // Giving each member its own x lets a test tell by the glide target which one the view goes
    // to.
    TestUnit* member(float x)
    {
        TestUnit* unit = addUnit(Local);
        unit->position = halcyx::Vector3(x, 0.0f, 0.0f);
        return unit;
    }
    void press(uint8_t code, halcyx::KeyModifiers modifiers = 0) { main->onKeyPress(code, 0, modifiers); }
};

TEST_F(SelectionTest, ASelectKeySelectsItsMemberAloneAndASecondPressBringsTheViewToIt)
{
    WGameMain& screen = openMain();
    TestUnit* first = member(10.0f);
    TestUnit* second = member(20.0f);
    second->setSelected(true, 1);
    // Selecting in frame 6 stamps the unit with 7, the number of the next frame.
    world().frameNumber = 6;

    press(49); // "1"
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(second->isSelected());
    EXPECT_EQ(first->selectionStamp, 7);
    EXPECT_EQ(player(Local).currentActor, first->handle());
    EXPECT_NE(screen.view()->glideTarget(), first->position) << "the first press only selects";

    press(49);
    EXPECT_TRUE(first->isSelected()) << "the second press keeps the selection";
    EXPECT_EQ(screen.view()->glideTarget(), first->position);

    // The modifier key adds the member; pressed again it takes it out.
    press(50, halcyx::kModShift);
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    press(50, halcyx::kModShift);
    EXPECT_FALSE(second->isSelected());
}

TEST_F(SelectionTest, ADeadMemberIsNotSelectedButTheViewGoesToIt)
{
    WGameMain& screen = openMain();
    TestUnit* first = member(10.0f);
    TestUnit* dead = member(30.0f);
    dead->alive = false;
    // Selected beforehand to show that pressing a dead member's key does not clear the selection
    // there was.
    first->setSelected(true, 1);

    press(50); // "2"
    EXPECT_FALSE(dead->isSelected());
    EXPECT_TRUE(first->isSelected());
    EXPECT_EQ(screen.view()->glideTarget(), dead->position);
    EXPECT_EQ(player(Local).currentActor, dead->handle());
}

TEST_F(SelectionTest, SelectAllFollowsTheFirstAndIsRefusedWhileBartering)
{
    WGameMain& screen = openMain();
    TestUnit* first = member(10.0f);
    TestUnit* second = member(20.0f);
    TestUnit* trader = addUnit(Other, false);

    first->setSelected(true, 1);
    screen.openBarter(first->handle(), trader->handle());
    ASSERT_EQ(screen.mode(), WGameMain::ModeBarter);
    press(65, halcyx::kModCtrl);
    EXPECT_FALSE(second->isSelected());
    // A click on the unit in the world view is refused as well.
    screen.view()->selectUnit(second->handle(), 0);
    EXPECT_FALSE(second->isSelected());

    screen.setMode(WGameMain::ModeNone);
    first->setSelected(false, 1);
    // With the barter over, the same key selects both, though nobody was selected before it, and
    // the first member becomes the current actor.
    press(65, halcyx::kModCtrl);
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    EXPECT_EQ(player(Local).currentActor, first->handle());
}

TEST_F(SelectionTest, SelectionChangesLeaveTheWorldChecksumsAlone)
{
    openMain();
    member(10.0f);
    member(20.0f);
    std::vector<uint32_t> before;
    world().computeChecksums(before);

    // Both presses change the selection between the two sums, so equal sums show that it is not
    // counted in them.
    press(49);
    press(65, halcyx::kModCtrl);
    std::vector<uint32_t> after;
    world().computeChecksums(after);
    EXPECT_EQ(before, after);
}

} // namespace
} // namespace ingametest
