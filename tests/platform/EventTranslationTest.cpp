/*
 * Feeds hand-made SDL events to translateEvent() and compares the messages that come out, without
 * opening a window. What the translation needs to know about the window, such as its id, client
 * size, mouse capture and clock offset, is passed in a context, so each case is fixed by its event
 * and context alone. The small builders fill in events that belong to the test window unless told
 * otherwise. An event that must give no message shows as an empty optional.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/SdlTranslation.h"

using namespace platform;

namespace {

// Not 0, because the tests use 0 for events that belong to no window.
constexpr uint32_t kWindow = 7;

// The 640 x 480 client size is what shown, restored and maximised windows report, as those events
// carry no size. The offset of 1000 is added to an event's timestamp. The mouse is not captured
// unless a test sets it.
TranslationContext context()
{
    TranslationContext c;
    c.windowId = kWindow;
    c.clientWidth = 640;
    c.clientHeight = 480;
    c.tickOffset = 1000;
    return c;
}

// Turns the returned flag and the filled message into one value, so a test cannot look at a
// message that was refused.
std::optional<WindowMessage> translate(const SDL_Event& e, const TranslationContext& c = context())
{
    WindowMessage m;
    if (!translateEvent(e, c, m))
        return std::nullopt;
    return m;
}

// The pressed or released state follows from the type, so the two cannot disagree. The repeat
// count is passed on as given, even for a release.
SDL_Event keyEvent(uint32_t type, SDL_Scancode sc, SDL_Keycode sym, uint8_t repeat, uint32_t window = kWindow)
{
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    return e;
}

// The clicks are SDL's running count of quick clicks in a row, from which the translation tells a
// double click.
SDL_Event buttonEvent(uint32_t type, uint8_t button, uint8_t clicks, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.windowID = kWindow;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL puts the new size or position into data1 and data2, depending on the event; events without
// either leave them 0.
SDL_Event windowEvent(uint8_t what, int data1 = 0, int data2 = 0, uint32_t window = kWindow)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

} // namespace

TEST(EventTranslation, KeyRepeatSetsItsBitOnThePressesOnly)
{
    const SDL_Event seq[] = {
        keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RALT, SDLK_RALT, 0),
        keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RALT, SDLK_RALT, 1),
        keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RALT, SDLK_RALT, 1),
        keyEvent(SDL_KEYUP, SDL_SCANCODE_RALT, SDLK_RALT, 1),
    };
    const MessageKind kinds[] = {MessageKind::keyDown, MessageKind::keyDown, MessageKind::keyDown, MessageKind::keyUp};
    const uint16_t flags = kKeyFlagRightAlt | kKeyFlagExtended;
    // Right Alt carries its two flags on the presses and the release alike. The repeat bit joins
    // them on the second and third press only; the release has a repeat count of 1 in its event
    // and must still come without the bit.
    const uint16_t expected[] = {flags, flags | kKeyFlagRepeat, flags | kKeyFlagRepeat, flags};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto m = translate(seq[i]);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->kind, kinds[i]);
        EXPECT_EQ(m->keyCode, 21);
        EXPECT_EQ(m->keyFlags, expected[i]);
    }
}

// An even click count makes a press a double: 1 is down, 2 double, 3 down again and 4 double. The
// count does not matter to a release, which is a plain buttonUp even at 2.
TEST(EventTranslation, DoubleClickIsTheSecondPressOfAPairWithItsOwnRelease)
{
    struct Step {
        uint32_t type;
        uint8_t button;
        uint8_t clicks;
        MessageKind kind;
        // Kept apart from the SDL number because they differ: SDL counts middle as 2 and right as
        // 3, so a translation that passed the number through would swap the two.
        uint8_t engineButton;
    };
    const Step steps[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, MessageKind::buttonDown, kButtonLeft},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, MessageKind::buttonUp, kButtonLeft},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, MessageKind::buttonDouble, kButtonLeft},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, MessageKind::buttonUp, kButtonLeft},
        // A third click starts a new pair; the fourth is a double again.
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, MessageKind::buttonDown, kButtonLeft},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 4, MessageKind::buttonDouble, kButtonLeft},
        // The engine numbers right 2 and middle 3.
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, MessageKind::buttonDouble, kButtonRight},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, MessageKind::buttonUp, kButtonMiddle},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        auto m = translate(buttonEvent(s.type, s.button, s.clicks, 12, 34));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->kind, s.kind);
        EXPECT_EQ(m->button, s.engineButton);
        EXPECT_EQ(m->x, 12);
        EXPECT_EQ(m->y, 34);
    }
    // Side buttons have no engine number.
    EXPECT_FALSE(translate(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 0, 0)));
}

TEST(EventTranslation, ACapturedMouseStillGetsTheReleaseOutsideTheWindow)
{
    // Tries both ways a release can miss the window: no window at all, and another window's id,
    // here 8.
    for (uint32_t elsewhere : {0u, kWindow + 1}) {
        SCOPED_TRACE(elsewhere);
        SDL_Event up = buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 3, 4);
        up.button.windowID = elsewhere;
        SDL_Event down = buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 3, 4);
        down.button.windowID = elsewhere;
        // Not captured: another window's buttons are not ours.
        EXPECT_FALSE(translate(up));
        TranslationContext captured = context();
        captured.captured = true;
        // A position measured in another window means nothing here, so the message takes the
        // pointer from the context and not the event's 3 and 4. Both values lie outside the 640 x
        // 480 client area and must arrive unclamped.
        captured.pointerX = -30;
        captured.pointerY = 700;
        auto m = translate(up, captured);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->kind, MessageKind::buttonUp);
        EXPECT_EQ(m->button, kButtonLeft);
        EXPECT_EQ(m->x, -30);
        EXPECT_EQ(m->y, 700);
        // Only the release: a press elsewhere stays elsewhere's.
        EXPECT_FALSE(translate(down, captured));
    }
}

TEST(EventTranslation, WheelGivesNotchesAwayFromTheUserAsPositive)
{
    struct WheelCase {
        const char* what;
        int y;
        float preciseY;
        uint32_t direction;
        // Empty where the event must give no message at all, as opposed to a message with a delta
        // of 0.
        std::optional<float> delta;
    };
    const WheelCase cases[] = {
        {"forward", 1, 1.0f, SDL_MOUSEWHEEL_NORMAL, 1.0f},
        {"backward", -1, -1.0f, SDL_MOUSEWHEEL_NORMAL, -1.0f},
        {"flipped forward", -1, -1.0f, SDL_MOUSEWHEEL_FLIPPED, 1.0f},
        {"half notch", 0, 0.5f, SDL_MOUSEWHEEL_NORMAL, 0.5f},
        {"whole notches only", 2, 0.0f, SDL_MOUSEWHEEL_NORMAL, 2.0f},
        {"sideways only", 0, 0.0f, SDL_MOUSEWHEEL_NORMAL, std::nullopt},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = kWindow;
        // A sideways movement is present in each case, to show that it never leaks into the delta
        // or makes a message by itself.
        e.wheel.x = 3;
        e.wheel.y = c.y;
        // The precise value counts when it is not zero, so half a notch gives 0.5 although y is 0.
        // When it is zero the whole notches stand in: y 2 gives 2.0. The flipped direction turns
        // the sign, so -1 becomes 1.
        e.wheel.preciseY = c.preciseY;
        e.wheel.direction = c.direction;
        e.wheel.mouseX = 100;
        e.wheel.mouseY = 200;
        auto m = translate(e);
        ASSERT_EQ(m.has_value(), c.delta.has_value());
        if (!m)
            continue;
        EXPECT_EQ(m->kind, MessageKind::wheel);
        EXPECT_FLOAT_EQ(m->wheelDelta, *c.delta);
        EXPECT_EQ(m->x, 100);
        EXPECT_EQ(m->y, 200);
    }
}

TEST(EventTranslation, WindowHappeningsBecomeTheirMessages)
{
    struct WindowCase {
        const char* what;
        SDL_Event event;
        std::optional<MessageKind> kind;
        // Compared only for sized and moved messages; the zeros in the other rows are not checked.
        int32_t a, b; // width and height, or x and y
    };
    // These four are not window events and carry no window id here. The quit gives nothing, while
    // the resets and the display change must come through even so.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_Event targetsReset{};
    targetsReset.type = SDL_RENDER_TARGETS_RESET;
    SDL_Event displayChange{};
    displayChange.type = SDL_DISPLAYEVENT;
    const WindowCase cases[] = {
        // Showing, restoring and maximising report the client size now: the window becomes active.
        {"shown", windowEvent(SDL_WINDOWEVENT_SHOWN), MessageKind::sized, 640, 480},
        {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), MessageKind::sized, 640, 480},
        {"maximised", windowEvent(SDL_WINDOWEVENT_MAXIMIZED), MessageKind::sized, 640, 480},
        {"size changed", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 700), MessageKind::sized, 1024, 700},
        // Resized is always followed by size changed: only one message.
        {"resized", windowEvent(SDL_WINDOWEVENT_RESIZED, 1024, 700), std::nullopt, 0, 0},
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), MessageKind::minimized, 0, 0},
        {"moved", windowEvent(SDL_WINDOWEVENT_MOVED, 15, 25), MessageKind::moved, 15, 25},
        {"exposed", windowEvent(SDL_WINDOWEVENT_EXPOSED), MessageKind::paint, 0, 0},
        {"close", windowEvent(SDL_WINDOWEVENT_CLOSE), MessageKind::close, 0, 0},
        {"focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), MessageKind::focusGained, 0, 0},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), MessageKind::focusLost, 0, 0},
        {"hidden", windowEvent(SDL_WINDOWEVENT_HIDDEN), std::nullopt, 0, 0},
        // The quit request that follows the last window's close is not a second close.
        {"quit", quit, std::nullopt, 0, 0},
        // A renderer reset loses what the renderer held; a display's change does not.
        {"renderer reset", reset, MessageKind::renderReset, 0, 0},
        {"render targets reset", targetsReset, MessageKind::renderReset, 0, 0},
        {"display change", displayChange, MessageKind::desktopChanged, 0, 0},
        // Another window's happenings are not ours.
        {"other window's close", windowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0, kWindow + 1), std::nullopt, 0, 0},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = translate(c.event);
        // Both sides must agree on whether there is a message. After that a missing one is the
        // expected result, and the case is done.
        ASSERT_EQ(m.has_value(), c.kind.has_value());
        if (!m)
            continue;
        EXPECT_EQ(m->kind, *c.kind);
        if (m->kind == MessageKind::sized) {
            EXPECT_EQ(m->width, c.a);
            EXPECT_EQ(m->height, c.b);
        } else if (m->kind == MessageKind::moved) {
            EXPECT_EQ(m->x, c.a);
            EXPECT_EQ(m->y, c.b);
        }
    }
}

TEST(EventTranslation, InputOfOtherWindowsIsDroppedAndTimesMoveToTheTickClock)
{
    EXPECT_FALSE(translate(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, 0, kWindow + 1)));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // Motion without a window is dropped, unlike the release of a captured button, which is let
    // through with the same id.
    motion.motion.windowID = 0;
    EXPECT_FALSE(translate(motion));

    motion.motion.windowID = kWindow;
    motion.motion.x = 5;
    motion.motion.y = 6;
    // SDL_Event is a union whose members share the type and timestamp at their start, so this sets
    // the motion event's timestamp too.
    motion.common.timestamp = 250;
    auto m = translate(motion);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, MessageKind::mouseMove);
    EXPECT_EQ(m->x, 5);
    EXPECT_EQ(m->y, 6);
    // The event's 250 plus the context's offset of 1000.
    EXPECT_EQ(m->time, 1250u);
}
