// Buttons and speed buttons driven by scripted input through the window
// manager: press, drag-off and release, sounds, disabling, and the repeat
// times of a held speed button on the hand-moved clock.
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WSpeedButton.h"
#include "tests/halcyx/gui/WidgetFixture.h"

namespace {

using namespace widgettest;

// ---- Buttons.

TEST_F(Widgets, ButtonFiresOnceForAClickThatEndsInsideIt)
{
    auto* button = new WButton(&bed.manager(), Rect{100, 100, 200, 130}, EventCallback(&rec, &Recorder::onButton),
                               WideString("~Ok"));
    button->setPressSound(WideString("down.wav"));
    button->setReleaseSound(WideString("up.wav"));

    // Press, drag off (raised), drag back (pressed), release inside: one event.
    bool pressedOff = true;
    bool pressedBack = false;
    bed.input()
        .mouseDown(Point{110, 110})
        .move(Point{300, 300})
        .then([&] { pressedOff = button->isPressed(); })
        .move(Point{150, 120})
        .then([&] { pressedBack = button->isPressed(); })
        .mouseUp(Point{150, 120});
    bed.play();
    EXPECT_FALSE(pressedOff);
    EXPECT_TRUE(pressedBack);
    ASSERT_EQ(1u, rec.presses.size());
    EXPECT_EQ((Point{50, 20}), rec.presses[0]);
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(button->hasCapture());

    // Press, drag off and release outside: nothing fires, the release sound still plays.
    sounds.clear();
    bed.input().mouseDown(Point{110, 110}).move(Point{300, 300}).mouseUp(Point{300, 300});
    bed.play();
    EXPECT_EQ(1u, rec.presses.size());
    EXPECT_EQ((std::vector<std::string>{"down.wav", "up.wav"}), sounds);
    EXPECT_FALSE(button->hasCapture());

    // A right press plays the press sound but neither captures nor presses.
    sounds.clear();
    bed.input()
        .mouseDown(Point{110, 110}, 2)
        .then([&] {
            EXPECT_FALSE(button->hasCapture());
            EXPECT_FALSE(button->isPressed());
        })
        .mouseUp(Point{110, 110}, 2);
    bed.play();
    EXPECT_EQ((std::vector<std::string>{"down.wav"}), sounds);
    EXPECT_EQ(1u, rec.presses.size());
}

TEST_F(Widgets, DisablingAHeldButtonDropsThePressAndIgnoresInput)
{
    auto* button = new WButton(&bed.manager(), Rect{100, 100, 200, 130}, EventCallback(&rec, &Recorder::onButton),
                               WideString("Ok"));
    bed.input()
        .mouseDown(Point{110, 110})
        .then([&] { button->setEnabled(false); })
        .mouseUp(Point{110, 110})
        .click(Point{110, 110});
    bed.play();
    EXPECT_TRUE(rec.presses.empty());
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(button->hasCapture());

    button->setEnabled(true);
    bed.input().click(Point{110, 110});
    bed.play();
    EXPECT_EQ(1u, rec.presses.size());
}

TEST_F(Widgets, SpeedButtonRepeatsAfterTheDelayAndStopsWhenLeft)
{
    auto* button = new WSpeedButton(&bed.manager(), Rect{100, 100, 120, 120}, EventCallback(&rec, &Recorder::onButton),
                                    WideString("+"));
    uint64_t pressedAt = 0;
    bed.input().then([&] { pressedAt = bed.clock().now(); }).mouseDown(Point{110, 110});
    bed.play();
    while (bed.clock().now() < pressedAt + 1000)
        bed.frames(1);

    // 0, 450, then every 100 ms: 550 ... 950. The clock moves 1 ms a frame and
    // a timer fires once its due time has passed, so each may be a frame late.
    const std::vector<uint64_t> expected{0, 450, 550, 650, 750, 850, 950};
    ASSERT_EQ(expected.size(), rec.pressTimes.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const uint64_t at = rec.pressTimes[i] - pressedAt;
        EXPECT_GE(at, expected[i]);
        EXPECT_LE(at, expected[i] + 3 * (i + 1));
    }

    // Leaving stops the stream; coming back restarts it after 100 ms without an immediate event.
    rec.pressTimes.clear();
    bed.input().move(Point{300, 300});
    bed.play();
    const uint64_t left = bed.clock().now();
    while (bed.clock().now() < left + 500)
        bed.frames(1);
    EXPECT_TRUE(rec.pressTimes.empty());
    EXPECT_FALSE(button->isPressed());

    bed.input().move(Point{110, 110});
    bed.play();
    const uint64_t back = bed.clock().now();
    EXPECT_TRUE(rec.pressTimes.empty());
    while (bed.clock().now() < back + 150)
        bed.frames(1);
    ASSERT_EQ(1u, rec.pressTimes.size());
    EXPECT_GE(rec.pressTimes[0] - back, 98u);

    // Releasing stops everything.
    bed.input().mouseUp(Point{110, 110});
    bed.play();
    const size_t count = rec.pressTimes.size();
    bed.frames(600);
    EXPECT_EQ(count, rec.pressTimes.size());
    EXPECT_FALSE(button->hasCapture());
}

} // namespace
