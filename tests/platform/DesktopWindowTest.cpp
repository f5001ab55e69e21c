/*
 * Opens windows through SDL and checks what DesktopWindow makes of SDL's events, together with the
 * clipboard, the cursor and the scaled full-screen output. Most tests first drain the messages
 * that opening the window caused, then push or provoke an event and compare what nextMessage()
 * hands out. Skipping that first drain would mix the opening's messages into the counts. The tests
 * that depend on a certain video driver skip themselves on others.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/DesktopWindow.h"
#include "platform/ScreenOutput.h"
#include "platform/VideoModes.h"

using namespace platform;

namespace {

// Takes messages until nextMessage() returns false and keeps their order. Tests also call it for
// its side effect alone, to empty the queue before the event they are about.
std::vector<WindowMessage> drain(DesktopWindow& w)
{
    std::vector<WindowMessage> out;
    WindowMessage m;
    while (w.nextMessage(m))
        out.push_back(m);
    return out;
}

// SDL copies the event into its queue and returns 1 when it was added; 0 means an event filter
// dropped it. The ASSERT leaves only this helper, so the calling test goes on after a failure.
void push(SDL_Event e)
{
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The window's own id is needed: events that bear another window's id are not delivered as this
// window's messages.
SDL_Event windowEvent(const DesktopWindow& w, uint8_t what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = w.id();
    e.window.event = what;
    return e;
}

class DesktopWindowTest : public testing::Test {
protected:
    // Opened here and not in a constructor, where ASSERT cannot be used. When it fails, the test's
    // body does not run.
    void SetUp() override { ASSERT_TRUE(window.create("test", 800, 600, WindowStyle::resizableWindow, true)); }
    DesktopWindow window;
};

} // namespace

TEST_F(DesktopWindowTest, ShowingReportsTheClientSizeSoTheWindowBecomesActive)
{
    const auto messages = drain(window);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().kind, MessageKind::sized);
    EXPECT_EQ(messages.front().width, 800);
    EXPECT_EQ(messages.front().height, 600);
    const ScreenRect r = window.clientRectOnScreen();
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 600);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST_F(DesktopWindowTest, ResizeByTheUserReportsTheNewClientSize)
{
    drain(window);
    // Goes to SDL past the wrapper, as a resize from outside would. SDL can report one change both
    // as resized and as size changed, yet only one message may come out.
    SDL_SetWindowSize(SDL_GetWindowFromID(window.id()), 1024, 700);
    const auto messages = drain(window);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::sized);
    EXPECT_EQ(messages[0].width, 1024);
    EXPECT_EQ(messages[0].height, 700);
    const ScreenRect r = window.clientRectOnScreen();
    EXPECT_EQ(r.right - r.left, 1024);
}

TEST_F(DesktopWindowTest, CloseGivesOneCloseMessageAndLeavesTheWindowOpen)
{
    drain(window);
    push(windowEvent(window, SDL_WINDOWEVENT_CLOSE));
    // SDL sends a quit request of its own after the last window's close, so both are pushed here.
    // They must give a single message, and the window stays open because closing it is left to the
    // receiver.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    const auto messages = drain(window);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::close);
    EXPECT_TRUE(window.exists());
}

TEST_F(DesktopWindowTest, InputCarriesItsTimeOnTheTickClock)
{
    drain(window);
    // The two readings bracket the event's time. With 5000 before and 5003 after, a message time
    // from 4998 to 5005 passes.
    const uint32_t before = tickCount();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window.id();
    e.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
    // No timestamp is set above, because SDL_PushEvent() stamps the event itself.
    push(e);
    WindowMessage m;
    ASSERT_TRUE(window.nextMessage(m));
    const uint32_t after = tickCount();
    EXPECT_EQ(m.kind, MessageKind::keyDown);
    EXPECT_EQ(m.keyCode, 16);
    // The event's stamp has millisecond steps of its own clock.
    EXPECT_LE(before - 2, m.time);
    EXPECT_LE(m.time, after + 2);
}

TEST_F(DesktopWindowTest, WaitingForAnEventKeepsItForTheNextMessageInOrder)
{
    drain(window);
    EXPECT_FALSE(window.waitForEvent(0));
    // Two different keys, because waiting takes an event out of SDL's queue and holds it: a held
    // event that came back late would show as swapped key codes.
    for (SDL_Scancode key : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_A}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window.id();
        e.key.keysym.scancode = key;
        push(e);
    }
    ASSERT_TRUE(window.waitForEvent(50));
    EXPECT_TRUE(window.waitForEvent(0)); // the held event still waits
    const auto messages = drain(window);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].keyCode, 16);
    EXPECT_EQ(messages[1].keyCode, 'A');
    // The drain must also have used up the held event, or this would report it again.
    EXPECT_FALSE(window.waitForEvent(0));
}

TEST_F(DesktopWindowTest, InvalidateAsksForAPaint)
{
    drain(window);
    window.invalidate();
    const auto messages = drain(window);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::paint);
}

TEST_F(DesktopWindowTest, ClipboardKeepsTextBeyondAscii)
{
    // In UTF-8 these characters take two, three and four bytes, and the last is a surrogate pair
    // in UTF-16, so each length of the conversion is used both ways.
    const std::u16string text = u"Grüße, € and \U0001F600";
    ASSERT_TRUE(setClipboardText(text));
    EXPECT_EQ(clipboardText(), text);
    // A lone surrogate cannot travel as UTF-8: it arrives as the replacement character.
    ASSERT_TRUE(setClipboardText(std::u16string(u"a") + char16_t(0xd800) + u"b"));
    EXPECT_EQ(clipboardText(), u"a\uFFFDb");
}

TEST(DesktopWindow, ClipboardNeedsAnOpenWindowAndTheCursorComesBackAfterIt)
{
    {
        DesktopWindow w;
        ASSERT_TRUE(w.create("test", 800, 600, WindowStyle::fixedWindow, true));
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
        // Held by another user, the video part outlives the window: the arrow must be back.
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        w.destroy();
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
        // Balances the extra SDL_InitSubSystem() above. SDL counts these calls, and only now does
        // the video part really end, which the clipboard checks below rely on.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    EXPECT_FALSE(setClipboardText(u"x"));
    EXPECT_EQ(clipboardText(), u"");
    // A window that was never created must refuse politely: no message and no change of style.
    DesktopWindow none;
    WindowMessage m;
    EXPECT_FALSE(none.nextMessage(m));
    EXPECT_FALSE(none.applyStyle(800, 600, WindowStyle::fixedWindow));
}

TEST(DesktopWindow, FullScreenScalesTheFrameAndPutsTheMouseOnItsPixels)
{
    DesktopWindow w;
    ASSERT_TRUE(w.create("test", 800, 600, WindowStyle::fullscreen, true));
    ScreenOutput out;
    ASSERT_TRUE(out.open(w, 800, 600, kLayout8888));
    drain(w);
    int32_t ow = 0, oh = 0;
    ASSERT_TRUE(out.outputSize(ow, oh));
    // The offscreen screen is 1024 x 768, 1.28 times the frame.
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    EXPECT_EQ(ow, desktop.w);
    EXPECT_EQ(oh, desktop.h);
    // The expected positions below hold for a 1024 x 768 screen only.
    if (desktop.w != 1024 || desktop.h != 768)
        GTEST_SKIP() << "the screen is not the offscreen driver's";

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = w.id();
    // The middle of the screen: 512 / 1.28 = 400 and 384 / 1.28 = 300 on the frame.
    e.motion.x = 512;
    e.motion.y = 384;
    push(e);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = w.id();
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1.0f;
    // The last column of the screen: 1023 / 1.28 is 799.2, which gives 799, still inside the 800
    // wide frame.
    wheel.wheel.mouseX = 1023;
    wheel.wheel.mouseY = 0;
    push(wheel);
    const auto messages = drain(w);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, MessageKind::mouseMove);
    EXPECT_EQ(messages[0].x, 400);
    EXPECT_EQ(messages[0].y, 300);
    EXPECT_EQ(messages[1].kind, MessageKind::wheel);
    EXPECT_EQ(messages[1].x, 799);
    EXPECT_EQ(messages[1].y, 0);
}

// On a desktop a present waits for the screen's refresh; the headless drivers
// have none and present at once, so that tests and offscreen renders keep their speed.
TEST_F(DesktopWindowTest, PresentsWaitForTheRefreshOnlyWhereTheDriverHasOne)
{
    struct Case {
        const char* driver;
        bool paced;
    } const cases[] = {{"x11", true},        {"wayland", true}, {"KMSDRM", true}, {"offscreen", false},
                       {"Offscreen", false}, {"dummy", false},  {"", false},      {nullptr, false}};
    // The table also covers both spellings of the offscreen driver, an empty name and a null
    // pointer, which all count as not paced.
    for (const Case& c : cases)
        EXPECT_EQ(DesktopWindow::driverPacesPresents(c.driver), c.paced) << (c.driver ? c.driver : "(none)");

    const char* current = SDL_GetCurrentVideoDriver();
    ASSERT_NE(current, nullptr);
    if (DesktopWindow::driverPacesPresents(current))
        GTEST_SKIP() << "not a headless video driver: " << current;
    EXPECT_FALSE(window.presentsInStepWithRefresh());
    // A window that was never created has no presents to pace and answers false as well.
    EXPECT_FALSE(DesktopWindow().presentsInStepWithRefresh());
}
