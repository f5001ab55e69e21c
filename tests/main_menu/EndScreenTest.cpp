// The end screen: presses count only from 250 ms after its first draw; it
// closes 10 ms after an accepted press or after its music has ended, opens
// the menu the game came from, and hides the cursor meanwhile.
#include "tests/main_menu/MenuTestSupport.h"

#include <cstdint>

#include "platform/audio/AudioDevice.h"

namespace menutest {
namespace {

class EndScreenTest : public FrontEndTest {
protected:
    EndScreenTest()
    {
        bed.app().setFrameMs(1);
        startFrontEnd();
    }

    // A death end screen over the menu manager, with its music playing.
    WEndScreen* openDeathScreen(bool toSinglePlayer = false, bool toTutorial = false)
    {
        soundManager.stopMusic(false); // what played before ends at once
        showDeathScreen = true;
        returnToFrontEnd(menuManager, WideString(), toSinglePlayer, toTutorial);
        return dynamic_cast<WEndScreen*>(menuManager->firstChild());
    }
    // Runs frames until the clock reads the time.
    void runUntil(uint64_t time)
    {
        while (bed.clock().now() < time && bed.app().exitCode() == 0)
            bed.frames(1);
    }
    // Runs frames until the screen has given way; the clock then, or 0.
    uint64_t runUntilGone(WWindow* screen, int32_t maxFrames)
    {
        for (int32_t i = 0; i < maxFrames; ++i) {
            if (menuManager->firstChild() != screen)
                return bed.clock().now();
            bed.frames(1);
        }
        return 0;
    }
    // Expects the screen to give way to the title screen 10 ms (up to 13 by
    // the frames) after the moment.
    void expectTitleScreenTenMsAfter(WWindow* screen, uint64_t moment)
    {
        const uint64_t gone = runUntilGone(screen, 100);
        ASSERT_NE(gone, 0u);
        EXPECT_GE(gone, moment + 10);
        EXPECT_LE(gone, moment + 13);
        EXPECT_EQ(screenKind(), "main");
    }
};

TEST_F(EndScreenTest, PressesCountFrom250MsAfterTheFirstDrawAndCloseTenMsLater)
{
    ASSERT_TRUE(soundStarted);
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse press" : "key press");
        WEndScreen* screen = openDeathScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(bed.manager().isCursorShown());
        bed.frames(1); // the first draw
        const uint64_t firstDraw = bed.clock().now();
        auto press = [&] {
            if (mouse)
                bed.input().mouseDown(Point{400, 300}).mouseUp(Point{400, 300});
            else
                bed.input().key(' ', ' ');
        };

        runUntil(firstDraw + 100);
        press();
        runUntil(firstDraw + 249);
        EXPECT_FALSE(screen->acceptsInput());
        EXPECT_EQ(menuManager->firstChild(), screen) << "an early press is ignored";
        runUntil(firstDraw + 252);
        EXPECT_TRUE(screen->acceptsInput());
        EXPECT_EQ(menuManager->firstChild(), screen);

        runUntil(firstDraw + 400);
        press();
        const uint64_t pressed = bed.clock().now();
        ASSERT_NO_FATAL_FAILURE(expectTitleScreenTenMsAfter(screen, pressed));
        EXPECT_TRUE(bed.manager().isCursorShown());
        EXPECT_EQ(bed.app().exitCode(), 0);
        bed.frames(2);
    }
}

TEST_F(EndScreenTest, ClosesTenMsAfterItsMusicEnds)
{
    ASSERT_TRUE(soundStarted);
    WEndScreen* screen = openDeathScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(soundManager.isMusicPlaying());
    bed.frames(300);
    EXPECT_EQ(menuManager->firstChild(), screen) << "the music still plays";
    EXPECT_TRUE(screen->waitingForMusic());

    // Half a second of music, pulled through the offline mixer to its end.
    std::vector<int16_t> out(2 * 44100);
    soundManager.getDigitalDriver()->render(out.data(), 44100);
    ASSERT_FALSE(soundManager.isMusicPlaying());
    const uint64_t ended = bed.clock().now();
    ASSERT_NO_FATAL_FAILURE(expectTitleScreenTenMsAfter(screen, ended));
}

TEST_F(EndScreenTest, OpensTheMenuTheGameCameFrom)
{
    struct Case {
        bool toSingle, toTutorial;
        const char* next;
    };
    for (const Case& c : {Case{true, true, "single"}, Case{false, true, "tutorial"}, Case{false, false, "main"}}) {
        SCOPED_TRACE(c.next);
        WEndScreen* screen = openDeathScreen(c.toSingle, c.toTutorial);
        ASSERT_NE(screen, nullptr);
        screen->requestClose(0);
        EXPECT_EQ(screenKind(), c.next);
        EXPECT_TRUE(screen->isClosing()) << "the new screen closed it";
        EXPECT_TRUE(bed.manager().isCursorShown());
        clearScreen();
    }
}

} // namespace
} // namespace menutest
