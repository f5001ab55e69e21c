// The squad in the field, as the in-game window serves it: a select key drops
// a pending skill or item target as a click does, a member's sentry makes its
// squad button flash green, and a dialogue holds the camera where the view was
// while the view glides to the speaker.
#include "game/gui/ingame/WGameBar.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WSquadMember.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

class FieldPlayTest : public InGameFixture {
protected:
    FieldPlayTest() { writeFile("keys.cfg", "1 = select1\n{<shift>2} = modSelect2\n{<ctrl>A} = selectAll\n"); }
    TestUnit* member(float x)
    {
        TestUnit* unit = addUnit(Local);
        unit->position = halcyx::Vector3(x, 0.0f, 0.0f);
        return unit;
    }
    void press(uint8_t code, halcyx::KeyModifiers modifiers = 0) { main->onKeyPress(code, 0, modifiers); }
};

TEST_F(FieldPlayTest, SelectKeysDropAPendingSkillOrItemTarget)
{
    WGameMain& screen = openMain();
    member(10.0f);
    member(20.0f);
    struct Key {
        const char* name;
        uint8_t code;
        halcyx::KeyModifiers modifiers;
    };
    const Key keys[] = {{"select1", 49, 0}, {"modSelect2", 50, halcyx::kModShift}, {"selectAll", 65, halcyx::kModCtrl}};
    for (const Key& key : keys) {
        screen.view()->selectSkill(3);
        ASSERT_TRUE(screen.view()->skillTargeting()) << key.name;
        press(key.code, key.modifiers);
        EXPECT_FALSE(screen.view()->skillTargeting()) << key.name;

        screen.view()->beginItemTargeting();
        press(key.code, key.modifiers);
        EXPECT_FALSE(screen.view()->itemTargeting()) << key.name;
    }
}

TEST_F(FieldPlayTest, ASentryNoticeFlashesTheLocalMembersButtonGreen)
{
    WGameMain& screen = openMain();
    TestUnit* first = member(10.0f);
    TestUnit* second = member(20.0f);
    TestUnit* foe = addUnit(Other);
    ASSERT_NE(screen.gameBar(), nullptr);
    screen.gameBar()->onUpdate();
    WSquadMember* firstButton = screen.gameBar()->squadWindow(0);
    WSquadMember* secondButton = screen.gameBar()->squadWindow(1);
    ASSERT_EQ(firstButton->member(), first->handle());
    ASSERT_EQ(secondButton->member(), second->handle());

    // Another seat's notice changes nothing here.
    screen.unitNotice(&player(Other), foe->handle(), second->handle());
    EXPECT_FALSE(secondButton->greenTimer().isRunning());

    screen.unitNotice(&player(Local), foe->handle(), second->handle());
    EXPECT_TRUE(secondButton->greenTimer().isRunning());
    EXPECT_FALSE(firstButton->greenTimer().isRunning());
}

TEST_F(FieldPlayTest, ADialogueHoldsTheCameraWhereTheViewWasOrWasGoing)
{
    WGameMain& screen = openMain();
    TestUnit* talker = member(10.0f);
    TestUnit* speaker = addUnit(Other, false);
    speaker->position = halcyx::Vector3(60.0f, 0.0f, 40.0f);
    const halcyx::Vector3 before(12.0f, 0.0f, 8.0f);
    const halcyx::Vector3 goingTo(30.0f, 0.0f, 8.0f);
    screen.view()->centerOn(before);
    screen.view()->glideTo(goingTo);
    ASSERT_TRUE(screen.view()->isGliding());

    screen.openDialogue(speaker->handle(), talker->handle(), halcyx::WideString("Well met."));
    ASSERT_EQ(screen.mode(), WGameMain::ModeDialogue);
    ASSERT_EQ(screen.view()->glideTarget(), speaker->position);
    // The view sets off towards the speaker; the camera stays at the glide target it had.
    bed.clock().advance(150);
    bed.frames(2);
    ASSERT_NE(screen.view()->viewOrigin(), before);
    EXPECT_EQ(screen.cameraPosition(), goingTo);

    // Once the dialogue is done the camera is the view again.
    screen.setMode(WGameMain::ModeNone);
    EXPECT_EQ(screen.cameraPosition(), screen.view()->viewOrigin());
}

} // namespace
} // namespace ingametest
