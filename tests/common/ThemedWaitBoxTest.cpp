// The themed wait window: layout, the wait-picture sequence, when progress
// reports repaint, the close request, and the themed progress bar.
#include <memory>

#include "common/WKYVProgressBar.h"
#include "common/WKYVStatus.h"
#include "common/WKYVText.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/window/ExitCode.h"
#include "tests/common/ThemedBoxesKit.h"

namespace {

using namespace boxestest;
using kyv::WKYVStatus;

// The wait picture that follows a generator state, worked out on its own.
uint32_t stepOf(uint32_t state)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(state) * 214013u + 2531011u) % 4294967296u);
}
int32_t pictureOf(uint32_t state)
{
    return static_cast<int32_t>(((state >> 16) & 0x7FFF) % 7) + 1;
}

// A window that counts the presses that reach it.
class PressCounter : public WWindow {
public:
    using WWindow::WWindow;
    uint8_t onMousePress(const Point&, uint8_t, KeyModifiers) override
    {
        ++presses;
        return 1;
    }
    int32_t presses = 0;
};

class ThemedWaitBox : public BoxesFixture {
protected:
    ThemedWaitBox() { owner = new PressCounter(&bed.manager(), Rect{0, 0, 700, 500}); }
    // Refreshes so far: each runs one poll of the application.
    int32_t refreshes() { return bed.app().polls() - pollsBefore; }

    PressCounter* owner = nullptr;
    int32_t pollsBefore = 0;
};

TEST_F(ThemedWaitBox, CoversTheParentCentresThePictureAndHoldsUpdatesBack)
{
    WKYVStatus::setWaitPictureState(12345);
    const int32_t k = pictureOf(stepOf(12345));
    const int32_t pw = waitPictureWidth(k);
    RefPtr<Cursor> wait = makeRef<Cursor>();
    style->setWaitCursor(wait.get());
    auto status = std::make_unique<WKYVStatus>(owner);
    EXPECT_EQ(stepOf(12345), WKYVStatus::waitPictureState());
    EXPECT_EQ(owner, status->parent());
    EXPECT_EQ((Rect{0, 0, 700, 500}), status->rect());
    const int32_t left = (700 - pw) / 2;
    EXPECT_EQ((Rect{left, 150, left + pw, 350}), status->picture()->rect());
    EXPECT_EQ((Rect{left + 20, 275, left + pw - 20, 293}), status->bar()->rect());
    EXPECT_EQ((Rect{left + 25, 275, left + 225, 293}), status->label()->rect());
    EXPECT_TRUE(status->label()->text().isEmpty());
    EXPECT_TRUE(bed.manager().updatesSuspended());
    // The wait cursor over the window, the bar and the line.
    EXPECT_EQ(wait.get(), status->cursor());
    EXPECT_EQ(wait.get(), status->bar()->cursor());
    EXPECT_EQ(wait.get(), status->label()->cursor());

    // The parent grows: the picture stays centred, bar and line follow it.
    owner->setSize(Point{800, 600});
    const int32_t wider = (800 - pw) / 2;
    EXPECT_EQ((Point{wider, 200}), status->picture()->topLeft());
    EXPECT_EQ((Point{wider + 20, 325}), status->bar()->topLeft());
    EXPECT_EQ((Point{wider + 25, 325}), status->label()->topLeft());

    status.reset();
    EXPECT_FALSE(bed.manager().updatesSuspended());
    EXPECT_EQ(nullptr, owner->firstChild());
}

TEST_F(ThemedWaitBox, ConsecutiveWindowsShowConsecutivePictures)
{
    for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu, 0x9E3779B9u}) {
        SCOPED_TRACE(seed);
        WKYVStatus::setWaitPictureState(seed);
        uint32_t state = seed;
        for (int32_t window = 0; window < 3; ++window) {
            state = stepOf(state);
            WKYVStatus status(owner);
            EXPECT_EQ(waitPictureWidth(pictureOf(state)), status.picture()->width());
        }
        EXPECT_EQ(state, WKYVStatus::waitPictureState());
    }
}

TEST_F(ThemedWaitBox, FinishingRepaintsAtOnceOnlyOnce)
{
    WKYVStatus status(owner);
    status.setFraction(0.0f); // clears the program-wide finishing flag; not due yet
    pollsBefore = bed.app().polls();
    const int32_t full = status.bar()->width() - 4;

    status.setFraction(1.0f); // not due, but finishing: at once
    EXPECT_EQ(1, refreshes());
    EXPECT_EQ(full, status.bar()->filledWidth());
    status.setFraction(1.0f); // already finishing: nothing
    EXPECT_EQ(1, refreshes());
    status.setFraction(0.5f); // not due: nothing, the bar keeps its value
    EXPECT_EQ(1, refreshes());
    EXPECT_EQ(full, status.bar()->filledWidth());
    bed.clock().advance(150);
    status.setFraction(0.5f); // due
    EXPECT_EQ(2, refreshes());
    EXPECT_EQ(full / 2, status.bar()->filledWidth());

    // A second 1 does nothing even when due.
    bed.clock().advance(500);
    status.setFraction(1.0f);
    EXPECT_EQ(3, refreshes());
    status.setFraction(1.5f);
    EXPECT_EQ(3, refreshes());
    status.setProgress(10, 10);
    EXPECT_EQ(3, refreshes());
    status.setProgress(9, 10);
    EXPECT_EQ(4, refreshes());
}

TEST_F(ThemedWaitBox, QuickReportsRepaintEveryHundredMillisecondsAndCatchUpAfterAPause)
{
    WKYVStatus status(owner);
    status.setFraction(0.0f);
    pollsBefore = bed.app().polls();
    const uint64_t start = status.nextRefresh();
    for (int32_t i = 1; i <= 200; ++i) {
        bed.clock().advance(10);
        status.setProgress(i, 400);
    }
    const uint64_t elapsed = bed.clock().now() - start;
    EXPECT_GE(refreshes(), 18);
    EXPECT_LE(refreshes(), static_cast<int32_t>(elapsed / 100) + 1);

    // The deadline moves on by 100 ms a refresh, not from the clock.
    pollsBefore = bed.app().polls();
    bed.clock().advance(1000);
    for (int32_t i = 0; i < 30; ++i)
        status.setFraction(0.5f);
    EXPECT_GE(refreshes(), 9);
    EXPECT_LE(refreshes(), 12);
    pollsBefore = bed.app().polls();
    status.setFraction(0.5f);
    EXPECT_EQ(0, refreshes());
}

TEST_F(ThemedWaitBox, TitleIsAGuiTextKeyOrShownAsItIs)
{
    WKYVStatus status(owner);
    status.setTitle(WideString("status_saving"));
    EXPECT_EQ("Saving", narrow(status.label()->text()));
    status.setTitle(WideString("Sorting..."));
    EXPECT_EQ("Sorting...", narrow(status.label()->text()));
}

TEST_F(ThemedWaitBox, SwallowsClicksAndACloseRequestCancelsWithoutFreeingIt)
{
    auto status = std::make_unique<WKYVStatus>(owner);
    bed.input().click(Point{350, 250}).click(Point{5, 5});
    bed.frames(3);
    EXPECT_EQ(0, owner->presses);
    EXPECT_FALSE(status->isCancelled());

    status->requestClose(kExitCancel);
    EXPECT_TRUE(status->isCancelled());
    EXPECT_EQ(nullptr, status->parent());
    // Polls delete closed windows: the caller's window is not one of them.
    bed.frames(3);
    bed.clock().advance(200);
    status->setFraction(0.5f);
    EXPECT_TRUE(status->isCancelled());
    status.reset();
    EXPECT_FALSE(bed.manager().updatesSuspended());
}

TEST_F(ThemedWaitBox, BarAndWindowDrawing)
{
    auto* bar = new kyv::WKYVProgressBar(&bed.manager(), Rect{10, 10, 114, 30}); // 104 x 20
    bar->setFraction(0.5f);
    RectLog log;
    bar->draw(log);
    ASSERT_EQ(3u, log.calls.size());
    // The style's console green is (0.4, 0.8, 0.2): three quarters and half of it.
    EXPECT_EQ((Rect{0, 0, 104, 20}), log.calls[0].rect);
    EXPECT_EQ(Color32::rgb(76, 153, 38), log.calls[0].colour);
    EXPECT_EQ((Rect{2, 2, 102, 18}), log.calls[1].rect);
    EXPECT_EQ(Color32::black, log.calls[1].colour);
    EXPECT_EQ((Rect{2, 2, 52, 18}), log.calls[2].rect);
    EXPECT_EQ(Color32::rgb(51, 102, 25), log.calls[2].colour);
    for (const RectLog::Call& call : log.calls)
        EXPECT_TRUE(call.filled);

    WKYVStatus status(owner);
    RectLog screen;
    status.draw(screen);
    ASSERT_EQ(1u, screen.calls.size());
    EXPECT_EQ((Rect{0, 0, 700, 500}), screen.calls[0].rect);
    EXPECT_EQ(Color32::black, screen.calls[0].colour);
    EXPECT_TRUE(screen.calls[0].filled);
}

} // namespace
