/*
 * Drives displays of two DirectDraw families and of GDI through one cycle: the manager makes the
 * display, setMode builds its surfaces, activate() lets it show frames, and present copies the
 * back buffer to the screen surface. A known pattern is drawn into the back buffer and the screen
 * is compared with it pixel by pixel, which shows what was copied, moved, covered by the cursor or
 * left alone. The tests share the global manager, event manager, option flags, adapter list and
 * report log, so the order in which these are set matters. Small listeners and fake renders stand
 * in for the rest of the program.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DisplayTestSupport.h"
#include "halcyx/display/Cursor.h"
#include "halcyx/display/DisplayCloseEvent.h"
#include "halcyx/display/directx3/DD3Display.h"
#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/win32/Win32Display.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageDraw.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/render/Render.h"
#include "halcyx/render/RenderDevice.h"

using namespace halcyx;
using namespace displaytest;

namespace {

enum class Family { dd7, dd3, gdi };

const char* familyName(Family f)
{
    return f == Family::dd7 ? "DirectDraw 7" : f == Family::dd3 ? "DirectDraw 3" : "GDI";
}

class DirectDrawDisplayTest : public DisplayTest {
protected:
    // A display of the family, from the manager as the options choose it.
    RefPtr<Display> makeDisplay(Family family)
    {
        // Devices of an earlier round go first, so that the empty name below can pick only a
        // device registered for this family.
        clearDevices();
        // Both flags are assigned on each call, so a loop over families carries nothing over. For
        // dd7 both end up false and the manager takes its first choice.
        forceDirectX3 = family == Family::dd3;
        forceGdi = family == Family::gdi;
        EXPECT_TRUE(displayManager.create());
        return displayManager.createDisplay(WideString());
    }
    // The screen surface of a DirectDraw display.
    static DisplaySurface* screen(Display& display)
    {
        // The dynamic cast singles out the DirectDraw 7 display. Whatever is left is cast to
        // DD3Display unchecked, so a GDI display must not be passed here.
        if (auto* dd7 = dynamic_cast<DD7Display*>(&display))
            return dd7->primarySurface();
        return static_cast<DD3Display&>(display).primarySurface();
    }
    // Checks the screen surface against the pattern of the seed, except
    // inside the rectangle, where the colour must be `inside`.
    static void expectScreen(Display& display, int32_t seed, const Rect& cover, const Color32& inside)
    {
        // The ASSERTs below leave only this function when they fail. The calling test goes on with
        // its next step, so one fault may be followed by others that stem from it.
        DisplaySurface* s = screen(display);
        Image& back = *display.getBackBuffer();
        ASSERT_TRUE(s);
        // Looking at each third pixel both ways keeps the many full-screen checks quick. Edges are
        // therefore tested only where they meet a multiple of three.
        for (int32_t y = 0; y < back.height(); y += 3)
            for (int32_t x = 0; x < back.width(); x += 3) {
                // The right and bottom edges of `cover` lie outside it, and an empty rectangle
                // contains no point. With an empty `cover` the whole screen must show the pattern
                // and `inside` has no effect.
                const Color32 want = cover.contains(Point{x, y}) ? inside : patternColour(x, y, seed);
                // Raw pixel values are compared, with the wanted colour converted by the back
                // buffer, so the screen surface must have the same pixel layout as the back
                // buffer.
                ASSERT_EQ(surfaceRaw(*s, x, y), rawOf(back, want)) << x << "," << y;
            }
    }
};

// Sends "display close" of a display to the test.
class CloseListener : public EventHandler {
public:
    // Listening starts with construction, so a test must create the listener before the message
    // whose effect it wants to see.
    CloseListener() : binding_(this, &CloseListener::onClose)
    {
        eventManager.addListener(binding_, DisplayCloseEvent::eventTypeId);
    }
    // Taking the handler out here keeps a later event from reaching a destroyed listener.
    ~CloseListener() override { eventManager.removeHandler(this); }
    void onClose(const DisplayCloseEvent& e) { closed.push_back(e.display); }
    // Holds plain pointers without ownership. The test compares them with the display it still
    // holds.
    std::vector<Display*> closed;

private:
    EventCallback binding_;
};

// Rebuilds a display whenever it announces a change (a window message could).
class RebuildOnChange : public EventHandler {
public:
    // Keeps a plain pointer, so the display must outlive the listener. Changes announced before
    // construction cause no rebuild.
    explicit RebuildOnChange(Win32WindowDisplay* display) : display_(display), binding_(this, &RebuildOnChange::on)
    {
        eventManager.addListener(binding_, DisplayChangeEvent::eventTypeId);
    }
    ~RebuildOnChange() override { eventManager.removeHandler(this); }
    void on(const DisplayChangeEvent&)
    {
        // A rebuild may announce a change itself. The nested call then finds the flag set and
        // returns, which stops endless recursion.
        if (!inside_) {
            inside_ = true;
            display_->recreateBuffers();
            inside_ = false;
        }
    }

private:
    Win32WindowDisplay* display_;
    bool inside_ = false;
    EventCallback binding_;
};

// Carries just a name and a hardware flag, the two things the displays are asked to judge. It
// makes no render of its own; tests build a FakeRender on it directly.
class FakeRenderDevice : public RenderDevice {
public:
    FakeRenderDevice(const char* name, bool hardware) : name_(name), hardware_(hardware) {}
    RefPtr<Render> createRender(Display*) override { return nullptr; }
    bool isHardware() const override { return hardware_; }
    WideString name() const override { return WideString(name_); }

private:
    // The text is not copied, so it must outlive the device. String literals, as used in this test
    // program, do.
    const char* name_;
    bool hardware_;
};

// A render that draws nothing, made by a device of some name.
class FakeRender : public Render {
public:
    // The device may be null, which the last test uses for a render that belongs to no device.
    explicit FakeRender(RenderDevice* device) : Render(device) {}
    void drawTile(TileRenderInfo&) override {}
    void preloadTiles(Status*) override {}
    float tileHitTest(uint16_t, const Point&) override { return 0.0f; }
    void drawSprite(SpriteRenderInfo&) override {}
    float spriteHitTest(const SpriteRenderInfo&, const Point&) override { return 0.0f; }
    void drawBox3D(const IntegerBox&, const IsoProjection&, const ColorVector&, bool) override {}
    void drawString(DrawContext&, Style*, const WideString&, const Point&, const ColorVector&) override {}
    void drawSpriteTinted(DrawContext&, SpriteRenderInfo&) override {}
    void purge() override {}
};

} // namespace

// Follows a windowed display from creation to destruction and checks at each stage what exists: no
// readiness before the first size message, and neither buffer nor window after destroy().
TEST_F(DirectDrawDisplayTest, AWindowedModeTakesTheClientSizeAtTheDesktopDepth)
{
    for (Family family : {Family::dd7, Family::dd3}) {
        SCOPED_TRACE(familyName(family));
        RefPtr<Display> display = makeDisplay(family);
        ASSERT_TRUE(display);
        // Created before setMode so that the announcement made by setMode itself is counted.
        ChangeCounter changes;
        EXPECT_FALSE(display->isReady());
        // A depth of 0 asks for a window instead of a full-screen mode. The back buffer then takes
        // the desktop's depth, 32 bits here, as the format check below shows.
        ASSERT_TRUE(display->setMode(800, 600, 0));
        EXPECT_EQ(changes.count, 1);
        EXPECT_EQ(changes.last, display.get());
        EXPECT_FALSE(display->isFullscreen());
        EXPECT_FALSE(display->isPageFlipped());
        Image* back = display->getBackBuffer();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->className().toUtf8(), family == Family::dd7 ? "DD7Image32" : "DDImage32");
        EXPECT_EQ(back->size(), (Size{800, 600}));
        EXPECT_TRUE(back->format().isArgb32());
        std::vector<DisplayMode*> modes;
        display->getModes(modes);
        // Must be an ASSERT, because modes[0] is read right after it.
        ASSERT_FALSE(modes.empty());
        // The windowed entry comes first in the list and reports the size just set, not a fixed
        // one.
        EXPECT_EQ(modes[0]->name.toUtf8(), "Windowed");
        EXPECT_EQ(modes[0]->width, 800);
        EXPECT_EQ(modes[0]->height, 600);
        // Inactive until the window's first size message.
        EXPECT_FALSE(display->isReady());
        activate(*display);
        EXPECT_TRUE(display->isReady());
        if (family == Family::dd7) {
            EXPECT_EQ(static_cast<DD7Display&>(*display).lastResult(), DD7Display::kResultSuccess);
        }
        // destroy() releases the buffer and the window while the display object lives on through
        // the RefPtr, so asking it afterwards is allowed.
        display->destroy();
        EXPECT_FALSE(display->getBackBuffer());
        EXPECT_FALSE(static_cast<Win32WindowDisplay&>(*display).window().hasWindow());
    }
}

// Each row sets one mode on a fresh display. A depth that the adapter lists for that size
// succeeds; the two failing rows must leave no back buffer behind.
TEST_F(DirectDrawDisplayTest, FullScreenModesAreTheDevicesOwnAndFallBackOnlyAsEachFamilySays)
{
    struct Case {
        Family family;
        int32_t width, height, bits;
        bool set;
        const char* image; // class of the back buffer
        uint32_t redMask;
        // Null means that no particular text is looked for. It does not claim that the failure is
        // silent.
        const char* warning; // reported on failure, or null
    };
    const Case cases[] = {
        {Family::dd7, 800, 600, 16, true, "DD7Image16", 0xf800, nullptr},
        {Family::dd7, 1024, 768, 32, true, "DD7Image32", 0xff0000, nullptr},
        {Family::dd7, 640, 480, 32, false, nullptr, 0, nullptr},
        {Family::dd3, 800, 600, 16, true, "DDImage16", 0xf800, nullptr},
        {Family::dd3, 1024, 768, 32, true, "DDImage32", 0xff0000, nullptr},
        {Family::dd3, 1024, 768, 24, false, nullptr, 0, "Couldn't find mode: 1024,768 : 24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << familyName(c.family) << " " << c.width << "x" << c.height << "x" << c.bits);
        // Clearing comes before makeDisplay, so a warning from an earlier row cannot satisfy this
        // one. Creating the display may add reports of its own, which is why only the presence of
        // the expected text is tested.
        reports().clear();
        RefPtr<Display> display = makeDisplay(c.family);
        ASSERT_TRUE(display);
        EXPECT_EQ(display->setMode(c.width, c.height, c.bits), c.set);
        if (c.warning) {
            EXPECT_TRUE(reported(c.warning));
        }
        // A failed mode has no back buffer, and the checks further down would read through a null
        // pointer.
        if (!c.set) {
            EXPECT_FALSE(display->getBackBuffer());
            continue;
        }
        EXPECT_TRUE(display->isFullscreen());
        // Only the DirectDraw 3 display presents through a flip chain.
        EXPECT_EQ(display->isPageFlipped(), c.family == Family::dd3);
        Image* back = display->getBackBuffer();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->className().toUtf8(), c.image);
        EXPECT_EQ(back->size(), (Size{c.width, c.height}));
        // The red mask tells the pixel layouts apart: 0xf800 is the top five bits of a 16-bit
        // pixel, 0xff0000 the third byte of a 32-bit one.
        EXPECT_EQ(back->format().redMask, c.redMask);
        EXPECT_EQ(screen(*display)->width(), c.width);
    }

    // A 32-bit request for a size listed only at 16 bits takes the 16-bit mode.
    displaySystem().adapters[0].modes = {describeLayout(800, 600, platform::kLayout565)};
    // Creating the display enumerates the adapter again, so the shortened mode list has to be in
    // place before this call.
    RefPtr<Display> display = makeDisplay(Family::dd7);
    ASSERT_TRUE(display->setMode(800, 600, 32));
    EXPECT_EQ(display->getBackBuffer()->depth(), 16);
}

// Presents with the cursor at several places. The cursor must appear on the screen surface, while
// the back buffer has the same checksum after each present as before the first.
TEST_F(DirectDrawDisplayTest, APresentedFrameShowsTheCursorWhileTheBackBufferKeepsItsPicture)
{
    RefPtr<Display> display = makeDisplay(Family::dd7);
    ASSERT_TRUE(display->setMode(800, 600, 0));
    activate(*display);
    auto& dd7 = static_cast<DD7Display&>(*display);
    Image& back = *display->getBackBuffer();
    drawPattern(back, 1);
    // Taken before the first present, so a cursor pixel left behind in the back buffer would
    // change the later sums.
    const uint64_t pattern = checksum(back);

    RefPtr<Image32> arrow = makeRef<Image32>(Size{16, 12});
    drawRect(*arrow, Rect{0, 0, 16, 12}, Color32::red, true, nullptr);
    // The second argument is the hot spot. The picture's top left is the mouse position less the
    // hot spot: mouse (100, 50) gives (98, 47), and 16 by 12 pixels reach to (114, 59).
    RefPtr<Cursor> cursor = makeRef<Cursor>(arrow.get(), Point{2, 3});
    EXPECT_TRUE(display->supportsDisplayCursor());
    EXPECT_TRUE(display->setCursor(cursor.get()));

    struct Case {
        Point mouse;
        Rect shown; // where the cursor covers the frame
    };
    // The same sum, cut to the 800 by 600 frame. Mouse (798, 599) starts at (796, 596) and would
    // end at (812, 608), so 4 by 4 pixels remain. Mouse (4, 2) starts at (2, -1), so the top row
    // is lost and 11 rows remain.
    const Case cases[] = {
        {{100, 50}, {98, 47, 114, 59}},
        {{798, 599}, {796, 596, 800, 600}}, // partly outside: only the visible part
        {{-100, -100}, {}},                 // entirely outside: nothing changes
        {{4, 2}, {2, 0, 18, 11}},           // partly above the top
    };
    Region dirty;
    // The whole frame is dirty, so what appears on the screen does not depend on how a smaller
    // region would be treated.
    dirty.addRect(Rect{0, 0, 800, 600});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mouse.x << "," << c.mouse.y);
        display->setCursorPosition(c.mouse);
        display->present(dirty, nullptr);
        expectScreen(*display, 1, c.shown, Color32::red);
        // Equal sums mean that the cursor was either drawn elsewhere or taken out again before
        // present returned.
        EXPECT_EQ(checksum(back), pattern);
    }

    // The window shows what was presented.
    std::vector<uint32_t> shown;
    // Reads back what the window shows, 20 pixels wide and 16 high. The result is stored row by
    // row without gaps.
    ASSERT_TRUE(screen(*display)->readShown(PixelRect{96, 45, 116, 61}, shown));
    for (int32_t y = 45; y < 61; ++y)
        for (int32_t x = 96; x < 116; ++x) {
            const bool covered = x >= 2 && x < 18 && y >= 0 && y < 11;
            // The index turns frame coordinates into a place in the block: (100, 47) is row 2,
            // column 4, so entry 2 * 20 + 4 = 44. The mask drops the top byte, which holds no
            // colour.
            ASSERT_EQ(shown[(y - 45) * 20 + (x - 96)] & 0xffffffu,
                      shownOf(back, covered ? Color32::red : patternColour(x, y, 1)));
        }

    // Another cursor size makes the saved block anew; no cursor draws nothing.
    RefPtr<Image32> big = makeRef<Image32>(Size{24, 24});
    drawRect(*big, Rect{0, 0, 24, 24}, Color32::blue, true, nullptr);
    RefPtr<Cursor> bigCursor = makeRef<Cursor>(big.get(), Point{0, 0});
    // The hot spot is (0, 0) here, so the 24 by 24 picture starts exactly at the position set
    // below and covers (10, 10) to (34, 34).
    display->setCursor(bigCursor.get());
    display->setCursorPosition(Point{10, 10});
    display->present(dirty, nullptr);
    // The saved block must match the new cursor. One still sized 16 by 12 could not hold the
    // pixels under a 24 by 24 picture.
    ASSERT_TRUE(dd7.cursor()->savedImage());
    EXPECT_EQ(dd7.cursor()->savedImage()->size(), (Size{24, 24}));
    expectScreen(*display, 1, Rect{10, 10, 34, 34}, Color32::blue);
    display->setCursor(nullptr);
    display->present(dirty, nullptr);
    // The black is a mere filler, since no point lies in the empty rectangle. The whole screen
    // must show the pattern, which also proves that the blue square is gone.
    expectScreen(*display, 1, Rect{}, Color32::black);
    EXPECT_EQ(checksum(back), pattern);
}

// Uses the screen surface's change count to tell whether present copied anything. A second present
// with nothing new must leave the count alone, and four kinds of change must each raise a new
// copy.
TEST_F(DirectDrawDisplayTest, AnUnchangedFrameIsNotCopiedAgainWhileEveryChangeIsShown)
{
    RefPtr<Display> display = makeDisplay(Family::dd7);
    ASSERT_TRUE(display->setMode(800, 600, 0));
    activate(*display);
    Image& back = *display->getBackBuffer();
    drawPattern(back, 1);
    // Both cursors have the same size and hot spot, so switching between them changes the colour
    // on screen but not the covered rectangle.
    const auto cursorOf = [](const Color32& colour) {
        RefPtr<Image32> arrow = makeRef<Image32>(Size{16, 12});
        drawRect(*arrow, Rect{0, 0, 16, 12}, colour, true, nullptr);
        return makeRef<Cursor>(arrow.get(), Point{2, 3});
    };
    RefPtr<Cursor> red = cursorOf(Color32::red);
    RefPtr<Cursor> blue = cursorOf(Color32::blue);
    display->setCursor(red.get());
    display->setCursorPosition(Point{100, 50});
    Region dirty;
    dirty.addRect(Rect{0, 0, 800, 600});
    // Brings the screen up to date first, so that the first step's opening present has nothing new
    // to copy.
    display->present(dirty, nullptr);
    expectScreen(*display, 1, Rect{98, 47, 114, 59}, Color32::red);
    // Copies to the screen surface give it a new change count.
    const auto copies = [&] { return screen(*display)->pixels().changeCount(); };

    struct Step {
        const char* change;
        std::function<void()> make;
        int32_t seed;
        Rect cover;
        Color32 colour;
    };
    // The steps build on one another and cannot be reordered freely: pattern 2 stays from the
    // first step, the rectangle at (198, 97) from the second and the blue cursor from the third.
    const Step steps[] = {
        {"drawing into the back buffer", [&] { drawPattern(back, 2); }, 2, Rect{98, 47, 114, 59}, Color32::red},
        {"moving the cursor", [&] { display->setCursorPosition(Point{200, 100}); }, 2, Rect{198, 97, 214, 109},
         Color32::red},
        {"another cursor", [&] { display->setCursor(blue.get()); }, 2, Rect{198, 97, 214, 109}, Color32::blue},
        {"a picture put on the screen past the back buffer", [&] { screen(*display)->fill(nullptr, 0); }, 2,
         Rect{198, 97, 214, 109}, Color32::blue},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        uint64_t before = copies();
        display->present(dirty, nullptr);
        EXPECT_EQ(copies(), before); // nothing changed: nothing copied
        step.make();
        // Read again after the change, because the last step fills the screen surface itself. With
        // the older count, that fill alone would pass for a copy made by present.
        before = copies();
        display->present(dirty, nullptr);
        EXPECT_NE(copies(), before);
        expectScreen(*display, step.seed, step.cover, step.colour);
    }
}

// Covers windowed (0) and full-screen (16 bits) modes of both DirectDraw families, before and
// after activation.
TEST_F(DirectDrawDisplayTest, PresentingShowsTheWholeBackSurfaceOnlyWhileActive)
{
    for (Family family : {Family::dd7, Family::dd3}) {
        for (int32_t bits : {0, 16}) {
            SCOPED_TRACE(testing::Message() << familyName(family) << " " << bits << " bits");
            RefPtr<Display> display = makeDisplay(family);
            ASSERT_TRUE(display->setMode(800, 600, bits));
            Image& back = *display->getBackBuffer();
            drawPattern(back, 2);
            Region dirty;
            // Deliberately small: the checks below look at the whole screen, so a present that
            // copied just these 10 by 10 pixels would fail.
            dirty.addRect(Rect{10, 10, 20, 20});
            display->present(dirty, nullptr);
            expectScreen(*display, 2, Rect{0, 0, 800, 600}, Color32::black); // inactive: still black
            activate(*display);
            display->present(dirty, nullptr);
            // A DirectDraw display shows the whole back surface whatever is dirty.
            expectScreen(*display, 2, Rect{}, Color32::black);
            drawPattern(back, 3);
            // No present is called for pattern 3, so the refresh has to copy the back buffer to
            // the screen itself.
            static_cast<Win32WindowDisplay&>(*display).refreshWindow();
            expectScreen(*display, 3, Rect{}, Color32::black);
        }
    }
}

// isReady() is more than a query: on a lost surface it tries to restore, announces the change and
// then answers. Callers must expect listeners to run inside it.
TEST_F(DirectDrawDisplayTest, LostSurfacesAreRestoredByIsReadyWhichTellsOfTheChange)
{
    for (Family family : {Family::dd7, Family::dd3}) {
        SCOPED_TRACE(familyName(family));
        RefPtr<Display> display = makeDisplay(family);
        ASSERT_TRUE(display->setMode(800, 600, 32));
        activate(*display);
        // Made after setMode and activation, so their announcements are left out and the count
        // starts at zero for the loss itself.
        ChangeCounter changes;
        EXPECT_TRUE(display->isReady());
        EXPECT_EQ(changes.count, 0);
        screen(*display)->markLost();
        EXPECT_TRUE(display->isReady());
        EXPECT_EQ(changes.count, 1);
        EXPECT_FALSE(screen(*display)->isLost());
        // A screen that cannot come back (its window is gone) keeps the display unready.
        static_cast<Win32WindowDisplay&>(*display).window().destroyWindow();
        EXPECT_FALSE(display->isReady());
    }
}

// A reset marks the device as lost without the screen surface being touched by the test. One
// isReady() call must clear that state and announce it once.
TEST_F(DirectDrawDisplayTest, ARendererResetLosesTheSurfacesUntilIsReadyRestoresThem)
{
    RefPtr<Display> display = makeDisplay(Family::dd7);
    ASSERT_TRUE(display->setMode(800, 600, 32));
    activate(*display);
    auto& dd7 = static_cast<DD7Display&>(*display);
    ChangeCounter changes;
    ASSERT_TRUE(display->isReady());
    EXPECT_FALSE(dd7.isDeviceLost());
    Image& back = *display->getBackBuffer();
    drawPattern(back, 5);
    dd7.renderReset();
    EXPECT_TRUE(dd7.isDeviceLost());
    // Nothing is moved within a lost back buffer.
    display->copyWithinBackBuffer(Point{0, 0}, Rect{10, 10, 20, 20}, nullptr);
    EXPECT_TRUE(display->isReady());
    EXPECT_EQ(changes.count, 1);
    EXPECT_FALSE(dd7.isDeviceLost());
    // Had the copy run, (0, 0) would hold the pattern's colour of (10, 10). Finding its own colour
    // shows that the request was dropped rather than put off until the restore.
    EXPECT_EQ(rgbAt(back, 0, 0), stored(back, patternColour(0, 0, 5)));
}

// Restoring surfaces announces a change, and a listener may answer by asking for a rebuild. During
// a present that would replace the surfaces being copied, so the display must report it as fatal.
TEST_F(DirectDrawDisplayTest, ARebuildAskedForWhilePresentingIsFatal)
{
    RefPtr<Display> display = makeDisplay(Family::dd7);
    ASSERT_TRUE(display->setMode(800, 600, 0));
    activate(*display);
    auto& dd7 = static_cast<DD7Display&>(*display);
    // Registered after setMode and activation, so the changes those steps announce do not start a
    // rebuild.
    RebuildOnChange rebuild(&dd7);
    // The present finds the screen lost and restores it; the change it tells
    // of makes the listener rebuild in the middle of the present.
    dd7.primarySurface()->markLost();
    Region dirty;
    // The dirty region is empty on purpose: finding and restoring the lost screen does not depend
    // on there being anything to redraw.
    display->present(dirty, nullptr);
    // The expected text includes the source position given in the report, so it has to be updated
    // when that position shifts.
    EXPECT_TRUE(
        reported("fatal: halcyx/display/directx7/dd7_display(634): **fatal error**: DD7Display::recreateBuffers "
                 "during flush()\n"));
    // Outside a present the same rebuild works.
    reports().clear();
    // The listener is still registered here, so a change announced by this rebuild may ask for
    // another one. Neither may leave a report.
    EXPECT_TRUE(dd7.recreateBuffers());
    EXPECT_TRUE(reports().empty());
    EXPECT_TRUE(display->getBackBuffer());
}

// Compares the top left 120 by 120 pixels after a move with the pattern: those in the destination
// must show the source's colours, the others their own.
TEST_F(DirectDrawDisplayTest, CopyingWithinTheBackBufferCutsSourceAndDestinationToTheClip)
{
    struct Case {
        const char* what;
        Point to;
        Rect from;
        // Tells "no clip" (a null pointer) apart from an empty clip rectangle, which `clip` alone
        // could not do.
        bool clipped;
        Rect clip;
        Rect moved;      // where the source's pixels arrive
        Point movedFrom; // top left of the source part that arrives there
    };
    // Cutting the destination shifts the source by the same amount. In the third row, (50, 50) to
    // (90, 90) cut by the clip leaves (60, 55) to (90, 70), so the source starts at (10, 5). The
    // two overlapping rows move in opposite directions, because a copy in one fixed order would
    // read pixels it had already overwritten in one of them.
    const Case cases[] = {
        {"no clip, overlapping", {12, 14}, {10, 10, 40, 30}, false, {}, {12, 14, 42, 34}, {10, 10}},
        {"no clip, overlapping up and left", {8, 6}, {10, 10, 40, 30}, false, {}, {8, 6, 38, 26}, {10, 10}},
        {"cut by the clip", {50, 50}, {0, 0, 40, 40}, true, {60, 55, 200, 70}, {60, 55, 90, 70}, {10, 5}},
        {"clip outside the back buffer", {50, 50}, {0, 0, 40, 40}, true, {900, 900, 1000, 1000}, {}, {}},
        {"clip missing the destination", {50, 50}, {0, 0, 40, 40}, true, {0, 0, 20, 20}, {}, {}},
    };
    for (Family family : {Family::dd7, Family::dd3}) {
        RefPtr<Display> display = makeDisplay(family);
        ASSERT_TRUE(display->setMode(800, 600, 16));
        Image& back = *display->getBackBuffer();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << familyName(family) << ": " << c.what);
            // Drawn anew for each row, since the row before has moved part of the pattern.
            drawPattern(back, 4);
            display->copyWithinBackBuffer(c.to, c.from, c.clipped ? &c.clip : nullptr);
            for (int32_t y = 0; y < 120; ++y)
                for (int32_t x = 0; x < 120; ++x) {
                    const bool moved = c.moved.contains(Point{x, y});
                    // Maps a pixel back to where its colour came from. For the third row, (70, 60)
                    // lies 10 right of and 5 below the moved corner, so it must show the colour of
                    // (20, 10).
                    const Point src =
                        moved ? Point{c.movedFrom.x + x - c.moved.left, c.movedFrom.y + y - c.moved.top} : Point{x, y};
                    // The wanted colour goes through the back buffer's format first, since 16 bits
                    // cannot hold each 24-bit colour exactly.
                    ASSERT_EQ(rgbAt(back, x, y), stored(back, patternColour(src.x, src.y, 4))) << x << "," << y;
                }
        }
    }
}

// The size message is what makes the display rebuild. Afterwards it must be ready at once, without
// a second activation.
TEST_F(DirectDrawDisplayTest, ResizingAWindowedDisplayRebuildsItAtTheNewClientSize)
{
    for (Family family : {Family::dd7, Family::dd3, Family::gdi}) {
        SCOPED_TRACE(familyName(family));
        RefPtr<Display> display = makeDisplay(family);
        ASSERT_TRUE(display->setMode(800, 600, 0));
        Win32Window& window = static_cast<Win32WindowDisplay&>(*display).window();
        activate(*display);
        // Spans both the style change and the size message, so the two together may announce just
        // one change.
        ChangeCounter changes;
        ASSERT_TRUE(window.applyStyle(Size{900, 700}, WindowMode::resizableWindow));
        platform::WindowMessage sized;
        sized.kind = platform::MessageKind::sized;
        sized.width = 900;
        sized.height = 700;
        window.handleMessage(sized);
        EXPECT_EQ(changes.count, 1);
        ASSERT_TRUE(display->getBackBuffer());
        // The buffer is fetched again after the message, because a rebuild may replace the image
        // and a pointer taken earlier might no longer hold.
        EXPECT_EQ(display->getBackBuffer()->size(), (Size{900, 700}));
        EXPECT_TRUE(display->isReady());
    }
}

// Handling the close message merely queues an event. It reaches listeners in processDeferred(),
// and the window and back buffer stay until somebody destroys the display.
TEST_F(DirectDrawDisplayTest, ClosingTheWindowOnlyTellsOfItLater)
{
    for (Family family : {Family::dd7, Family::dd3, Family::gdi}) {
        SCOPED_TRACE(familyName(family));
        RefPtr<Display> display = makeDisplay(family);
        ASSERT_TRUE(display->setMode(800, 600, 0));
        Win32Window& window = static_cast<Win32WindowDisplay&>(*display).window();
        CloseListener listener;
        platform::WindowMessage close;
        close.kind = platform::MessageKind::close;
        window.handleMessage(close);
        // Empty at this point proves that the listener is not called from inside the window's
        // message handling.
        EXPECT_TRUE(listener.closed.empty());
        eventManager.processDeferred();
        ASSERT_EQ(listener.closed.size(), 1u);
        EXPECT_EQ(listener.closed[0], display.get());
        EXPECT_TRUE(window.hasWindow());
        EXPECT_TRUE(display->getBackBuffer());
    }
}

// None of these displays has hardware 3D, so asking for hardware must make no difference to the
// preferred name or to the devices accepted.
TEST_F(DirectDrawDisplayTest, EveryDisplayWithoutHardware3DTakesTheSoftwareRender)
{
    RefPtr<RenderDevice> hardware = makeRef<FakeRenderDevice>("DirectX7_Render", true);
    RefPtr<RenderDevice> software = makeRef<FakeRenderDevice>("software", false);
    RefPtr<RenderDevice> other = makeRef<FakeRenderDevice>("other", false);
    for (Family family : {Family::dd7, Family::dd3, Family::gdi}) {
        SCOPED_TRACE(familyName(family));
        RefPtr<Display> display = makeDisplay(family);
        ASSERT_TRUE(display->setMode(800, 600, 0));
        EXPECT_FALSE(display->hasHardware3D());
        for (bool wantHardware : {false, true}) {
            EXPECT_EQ(display->preferredRenderName(wantHardware).toUtf8(), "software");
            EXPECT_FALSE(display->acceptsRenderDevice(wantHardware, hardware.get()));
            EXPECT_TRUE(display->acceptsRenderDevice(wantHardware, software.get()));
            // Only the DirectDraw 7 display asks for the known names.
            EXPECT_EQ(display->acceptsRenderDevice(wantHardware, other.get()), family != Family::dd7);
        }
        // A software render is not kept by the DirectDraw 7 display.
        display->attachRender(nullptr);
        EXPECT_FALSE(display->isHardwareRendering());
        EXPECT_FALSE(display->renderMismatch());
    }
}

// Attaches a software, a hardware and a device-less render in turn. Lock counts, recorded moves
// and reports show which of them the display kept.
TEST_F(DirectDrawDisplayTest, TheDirectDraw7DisplayKeepsOnlyTheHardwareRenderWhichTakesOverItsBackBufferWork)
{
    RefPtr<Display> display = makeDisplay(Family::dd7);
    ASSERT_TRUE(display->setMode(800, 600, 0));
    activate(*display);
    auto& dd7 = static_cast<DD7Display&>(*display);
    Image& back = *display->getBackBuffer();
    drawPattern(back, 8);

    // A software render is not kept: the display draws and locks as without one.
    RefPtr<RenderDevice> softwareDevice = makeRef<FakeRenderDevice>("software", false);
    RefPtr<Render> software = makeRef<FakeRender>(softwareDevice.get());
    display->attachRender(software.get());
    EXPECT_FALSE(display->isHardwareRendering());
    EXPECT_FALSE(display->renderMismatch());
    display->lockBackBuffer();
    // Without a kept render, locking the display locks the back buffer image itself, so the count
    // rises to one and the unlock brings it back.
    EXPECT_EQ(back.lockCount(), 1);
    display->unlockBackBuffer();
    EXPECT_EQ(back.lockCount(), 0);
    Region region;
    region.addRect(Rect{0, 0, 10, 10});
    std::unique_ptr<DrawContext> plain = display->createDrawContext(&back, region, Point{3, 4});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->origin(), (Point{3, 4}));

    // The hardware render is kept; on a device without hardware 3D it does not suit.
    RefPtr<RenderDevice> hardwareDevice = makeRef<FakeRenderDevice>("DirectX7_Render", true);
    RefPtr<Render> hardware = makeRef<FakeRender>(hardwareDevice.get());
    display->attachRender(hardware.get());
    EXPECT_FALSE(display->isHardwareRendering());
    // Both flags matter: the render is kept, which makes the mismatch visible, yet it does not
    // count as hardware rendering on this device.
    EXPECT_TRUE(display->renderMismatch());
    display->lockBackBuffer();
    // With the hardware render attached, the lock leaves the image alone. That is also why no
    // unlock follows here.
    EXPECT_EQ(back.lockCount(), 0);
    // Moves are only recorded while it is attached.
    display->copyWithinBackBuffer(Point{20, 20}, Rect{0, 0, 10, 10}, nullptr);
    ASSERT_EQ(dd7.pendingMoves().size(), 1u);
    // The second part of a recorded move is its destination: 10 by 10 pixels put at (20, 20) end
    // at (30, 30).
    EXPECT_EQ(dd7.pendingMoves()[0].second, (Rect{20, 20, 30, 30}));
    // Pixel (25, 25) lies inside that destination. A move carried out at once would have given it
    // the colour of (5, 5).
    EXPECT_EQ(rgbAt(back, 25, 25), stored(back, patternColour(25, 25, 8)));
    EXPECT_TRUE(display->createDrawContext(&back, region, Point{}));
    // Its scene has no Direct3D device here: presenting still shows the frame.
    reports().clear();
    display->present(region, nullptr);
    EXPECT_TRUE(reported("halcyx/display/directx7/dd7_display(1091): warning: No device to endScene on\n"));
    EXPECT_TRUE(reported("halcyx/display/directx7/dd7_display(1122): warning: No device to beginScene on\n"));
    expectScreen(*display, 8, Rect{}, Color32::black);
    // A rebuild drops the recorded moves.
    EXPECT_TRUE(dd7.recreateBuffers());
    EXPECT_TRUE(dd7.pendingMoves().empty());
    // Detaches the hardware render first, so that the checks below cannot be met by what it left
    // attached.
    display->attachRender(nullptr);

    // A render without a device is not kept.
    RefPtr<Render> orphan = makeRef<FakeRender>(nullptr);
    display->attachRender(orphan.get());
    EXPECT_FALSE(display->isHardwareRendering());
    display->lockBackBuffer();
    // Asks for the back buffer again instead of using `back`, because the rebuild above may have
    // replaced the image behind that reference.
    EXPECT_EQ(display->getBackBuffer()->lockCount(), 1);
    display->unlockBackBuffer();
}
