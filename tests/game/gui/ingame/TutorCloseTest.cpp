// The tutor pop-up closes with the Cancel code whichever way it goes: by
// Return, Escape or Space, by its done button, or by a later pop-up; a
// debrief line whose key names no plain voice file is passed over quietly.
#include <string>

#include "game/gui/ingame/WTutor.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/window/ExitCode.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

class TutorCloseTest : public InGameFixture {
protected:
    TutorCloseTest() { screen = &openMain(); }
    WGameMain* screen = nullptr;
};

TEST_F(TutorCloseTest, EveryWayOfClosingThePopUpGivesTheCancelCode)
{
    enum class Way { Return, Escape, Space, Done, Replaced };
    struct Case {
        const char* name;
        Way way;
    };
    const Case cases[] = {{"Return", Way::Return}, {"Escape", Way::Escape}, {"Space", Way::Space},
                          {"done button", Way::Done}, {"a later pop-up", Way::Replaced}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WTutor* tutor = showTutor(screen, WideString("text"));
        bed.frames(1);
        switch (c.way) {
        case Way::Return: bed.input().key(10); break;
        case Way::Escape: bed.input().key(11); break;
        case Way::Space: bed.input().key(32, ' '); break;
        case Way::Done:
            // The done button's press, as the button hands it on (the test style gives the button no art to hit).
            bed.input().then([tutor] { tutor->onDone(halcyx::ButtonPressEvent(nullptr, halcyx::Point{0, 0})); });
            break;
        case Way::Replaced: bed.input().then([this] { showTutor(screen, WideString("next")); }); break;
        }
        bed.play(0);
        ASSERT_TRUE(tutor->isClosing());
        EXPECT_EQ(tutor->exitCode(), halcyx::kExitCancel);
        if (WTutor::active != nullptr && WTutor::active != tutor)
            WTutor::active->close(halcyx::kExitCancel);
        bed.frames(2);
    }
    EXPECT_EQ(WTutor::active, nullptr);
    EXPECT_EQ(world().paused, 0);
}

TEST_F(TutorCloseTest, ADebriefLineWithoutAPlainVoiceNameIsPassedOverWithoutAWord)
{
    world().header.speechFile = WideString("missions/demo/speech.txt");
    world().debriefLines = {DebriefLine{1, WideString("../debrief_a")}};
    bed.app().setFrameMs(100);
    WTutor* tutor = showTutor(screen, WideString("debrief"));
    screen->setDebriefVoicePosition(0);
    halcyx::test::WarningCapture warnings;
    for (int32_t frame = 0; frame < 20 && tutor->voiceIndex >= 0; ++frame)
        bed.frames(1);
    EXPECT_EQ(tutor->voiceIndex, -1) << "the line was passed over and the sequence ended";
    EXPECT_EQ(warnings.count(), 0u) << warnings.text();
    tutor->close(halcyx::kExitCancel);
}

} // namespace
} // namespace ingametest
