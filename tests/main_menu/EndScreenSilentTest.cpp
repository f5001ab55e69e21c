// The end screen with no music playing (the sound did not start, or the
// music is off): its picture stays until a key or a button, however long.
#include "tests/main_menu/MenuTestSupport.h"

#include <cstdint>

namespace menutest {
namespace {

class EndScreenSilentTest : public FrontEndTest {
protected:
    EndScreenSilentTest()
    {
        bed.app().setFrameLimit(100000);
        bed.app().setFrameMs(1);
        startFrontEnd();
    }
    ~EndScreenSilentTest() override { musicEnabled = true; }
};

TEST_F(EndScreenSilentTest, WithNoMusicThePictureStaysUntilAPress)
{
    ASSERT_TRUE(soundStarted);
    struct Case {
        const char* what;
        bool soundStarts;
        bool musicOn;
    };
    for (const Case& c : {Case{"the music off", true, false}, Case{"no sound", false, true}}) {
        SCOPED_TRACE(c.what);
        musicEnabled = c.musicOn;
        if (!c.soundStarts) {
            soundManager.uninit();
            soundStarted = false;
        }
        showWinScreen = true;
        returnToFrontEnd(menuManager, WideString(), false, false);
        auto* screen = dynamic_cast<WEndScreen*>(menuManager->firstChild());
        ASSERT_NE(screen, nullptr);
        ASSERT_FALSE(soundManager.isMusicPlaying());

        bed.frames(5000); // five seconds, longer than any end music
        ASSERT_EQ(menuManager->firstChild(), screen) << "the picture stays";
        EXPECT_FALSE(bed.manager().isCursorShown());

        bed.input().key(' ', ' ');
        const uint64_t pressed = bed.clock().now();
        for (int32_t i = 0; i < 100 && menuManager->firstChild() == screen; ++i)
            bed.frames(1);
        ASSERT_NE(menuManager->firstChild(), screen) << "a key closes it";
        EXPECT_LE(bed.clock().now(), pressed + 13);
        EXPECT_EQ(screenKind(), "main");
        clearScreen();
    }
}

} // namespace
} // namespace menutest
