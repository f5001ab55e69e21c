/*
 * Tests Render, RenderManager and IsoProjection, using fake renders, devices and displays where no
 * real drawing is needed. Choosing a render runs from the manager to the display, which names a
 * preferred device and filters the others, and then to the devices, which make a render or return
 * null. The fakes append these calls to one shared log and captured warnings go to a shared list,
 * so a test clears them before the calls it checks. Tests that capture warnings swap the global
 * handler and put the old one back before any assertion that can return early.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyx/display/Display.h"
#include "halcyx/display/directx7/DD7DisplayDevice.h"
#include "halcyx/image/Image32.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/render/IsoProjection.h"
#include "halcyx/render/Render.h"
#include "halcyx/renders/RenderManager.h"
#include "halcyx/renders/directx7/DirectX7RenderDevice.h"
#include "halcyx/renders/software/SoftwareRenderDevice.h"

using namespace halcyx;

namespace {

// Written by both the fake display and the fake devices, so a single list shows the order of calls
// across the two.
std::vector<std::string> g_log;

// The drawing overrides do nothing, so the behaviour the tests see through it comes from Render
// itself.
class FakeRender : public Render {
public:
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

// A device that logs its createRender calls and makes a render or refuses.
class FakeDevice : public RenderDevice {
public:
    FakeDevice(const char* name, bool hardware, bool makes) : name_(name), hardware_(hardware), makes_(makes) {}
    RefPtr<Render> createRender(Display*) override
    {
        // Logged before the refusal, so a device that returns null still leaves an entry, such as
        // "software/sw".
        g_log.push_back(name_.toUtf8() + (hardware_ ? "/hw" : "/sw"));
        if (!makes_)
            return nullptr;
        // Passing this lets a test find out through render->device() which device made the render.
        return makeRef<FakeRender>(this);
    }
    bool isHardware() const override { return hardware_; }
    WideString name() const override { return name_; }

private:
    WideString name_;
    bool hardware_;
    bool makes_;
};

// A display that prefers a name and accepts the devices a rule lets through.
class FakeDisplay : public Display {
public:
    void destroy() override {}
    bool setMode(const DisplayMode&) override { return false; }
    bool setMode(int32_t, int32_t, int32_t) override { return false; }
    void getModes(std::vector<DisplayMode*>&) override {}
    // The log entry records the flag as the manager passed it on; the answer itself doesn't depend
    // on the flag.
    WideString preferredRenderName(bool wantHardware) const override
    {
        g_log.push_back(std::string("prefer ") + (wantHardware ? "hw" : "sw"));
        return preferred;
    }
    // Ignores the flag: software devices are always accepted, hardware ones only when
    // acceptHardware is set.
    bool acceptsRenderDevice(bool, RenderDevice* device) const override
    {
        return acceptHardware || !device->isHardware();
    }
    Image* getBackBuffer() override { return nullptr; }
    bool isReady() override { return false; }
    void present(const Region&, const Region*) override {}
    bool isPageFlipped() const override { return false; }
    bool isFullscreen() const override { return false; }
    void lockBackBuffer() override {}
    void unlockBackBuffer() override {}

    WideString preferred{"software"};
    bool acceptHardware = false;
};

std::vector<std::string> g_warnings;
// Copies the text into a string, so the tests can read it after the reporting call has returned.
int32_t captureWarning(const char* line)
{
    g_warnings.emplace_back(line);
    return 0;
}

} // namespace

TEST(Render, ViewportOperations)
{
    struct Case {
        Rect viewport;
        bool centred;
        Point offset;
        Point centre;
        int32_t result;
    };
    // In each row the centre is the viewport's top left corner plus the offset, and the result is
    // the centre's x. Centred, the offset is half the size: for {100, 50, 301, 152} the size is
    // 201 x 102, the offset (100, 51) and the centre (200, 101). Otherwise the offset is the
    // negated corner, which puts the centre at (0, 0).
    const Case cases[] = {
        {Rect{0, 0, 801, 601}, true, Point{400, 300}, Point{400, 300}, 400},
        {Rect{100, 50, 301, 152}, true, Point{100, 51}, Point{200, 101}, 200},
        {Rect{0, 0, -3, -5}, true, Point{-1, -2}, Point{-1, -2}, -1}, // halves truncate toward zero
        {Rect{10, 20, 110, 220}, false, Point{-10, -20}, Point{0, 0}, 0},
    };
    FakeRender render(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewport.right);
        const int32_t result = c.centred ? render.setViewportCentered(c.viewport) : render.setViewport(c.viewport);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(render.viewport(), c.viewport);
        EXPECT_EQ(render.viewOffset(), c.offset);
        EXPECT_EQ(render.viewCentre(), c.centre);
    }
}

TEST(Render, BaseOperations)
{
    FakeRender render(nullptr);
    EXPECT_EQ(render.className(), WideString("Render"));
    EXPECT_FALSE(render.drawsWholeView());
    // Nothing is checked after these calls; they only have to run on a render that has no device.
    render.objectsDrawn();
    render.beginFrame();
    render.endFrame();

    auto image = makeRef<Image32>(Size{8, 8});
    Region region;
    region.addRect(Rect{1, 1, 4, 4});
    std::unique_ptr<DrawContext> context = render.createDrawContext(image.get(), region, Point{3, 2});
    ASSERT_TRUE(context);
    EXPECT_EQ(context->target(), image.get());
    EXPECT_EQ(context->origin(), (Point{3, 2}));
    // The region comes back as it was given, not shifted by the origin (3, 2).
    EXPECT_EQ(context->region().rects().front(), (Rect{1, 1, 4, 4}));
}

TEST(RenderManager, CreateRegistersHardwareThenSoftwareAndWhitensDefaultLights)
{
    // The default lights are global, so they are reset here to keep values left by earlier tests
    // from deciding the check for white below.
    defaultCornerLights = CornerLights{};
    RenderManager manager;
    EXPECT_EQ(manager.className(), WideString("RenderManager"));
    ASSERT_TRUE(manager.create());
    std::vector<RenderDevice*> devices;
    // Fills the list with plain pointers and takes no references, as the count of 1 at the end
    // confirms. They are valid only while the manager holds the devices.
    manager.getDevices(devices);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]->name(), WideString("DirectX7_Render"));
    EXPECT_TRUE(devices[0]->isHardware());
    EXPECT_EQ(devices[1]->name(), WideString("software"));
    EXPECT_FALSE(devices[1]->isHardware());
    EXPECT_EQ(devices[1]->className(), WideString("RenderDevice"));
    for (const ColorVector& c : {defaultCornerLights.topLeft, defaultCornerLights.topRight,
                                 defaultCornerLights.bottomRight, defaultCornerLights.bottomLeft})
        EXPECT_EQ(c, ColorVector::white);
    EXPECT_EQ(devices[0]->refCount(), 1); // the manager's reference only
}

// Displays make their plain draw contexts through this library.
TEST(Render, DisplaysMakePlainDrawContexts)
{
    auto display = makeRef<FakeDisplay>();
    auto image = makeRef<Image32>(Size{4, 4});
    Region region;
    region.addRect(Rect{0, 0, 2, 2});
    std::unique_ptr<DrawContext> context = display->createDrawContext(image.get(), region, Point{1, 1});
    ASSERT_TRUE(context);
    EXPECT_EQ(context->target(), image.get());
    EXPECT_EQ(context->origin(), (Point{1, 1}));
    EXPECT_EQ(context->region().count(), 1u);
}

// The hardware device refuses every display but a DirectDraw 7 one, with a
// warning, so the manager goes on to the software device.
TEST(RenderManager, HardwareDeviceRefusesOtherDisplays)
{
    auto device = makeRef<DirectX7RenderDevice>();
    auto display = makeRef<FakeDisplay>();
    g_warnings.clear();
    // The channel is global, so its handler is saved and restored around the call. Between the two
    // only EXPECT checks are used: a failing ASSERT would leave the test early and keep the
    // capturing handler installed for later tests.
    ReportHandler saved = warningChannel.handler;
    warningChannel.setHandler(captureWarning);
    EXPECT_FALSE(device->createRender(display.get()));
    warningChannel.setHandler(saved);
    ASSERT_EQ(g_warnings.size(), 1u);
    // The whole line is compared, including the source location in front, so a change to that
    // prefix or to the wording fails here.
    EXPECT_EQ(
        g_warnings[0],
        "halcyx/render/DirectX7_Render/dx7_device(32): warning: Cannot create DX7 renderer with non dd7Display\n");

    // A DirectDraw 7 display whose device has no 3D device rasterising in hardware.
    auto adapter = makeRef<DD7DisplayDevice>(DD7AdapterRecord{});
    RefPtr<Display> dd7 = adapter->createDisplay();
    ASSERT_TRUE(dd7);
    // Makes sure the display passes the check on its kind, so that the second refusal comes from
    // the missing hardware support and brings the other warning.
    ASSERT_EQ(dd7->name(), WideString("dd7Display"));
    g_warnings.clear();
    warningChannel.setHandler(captureWarning);
    EXPECT_FALSE(device->createRender(dd7.get()));
    warningChannel.setHandler(saved);
    ASSERT_EQ(g_warnings.size(), 1u);
    EXPECT_EQ(g_warnings[0],
              "halcyx/render/DirectX7_Render/dx7_device(39): warning: Cannot create hardware renderer "
              "with non hardware display\n");
}

TEST(RenderManager, DeviceList)
{
    RenderManager manager;
    auto a = makeRef<FakeDevice>("a", false, true);
    auto b = makeRef<FakeDevice>("b", false, true);
    manager.addDevice(a.get());
    // A null device is ignored: it appears neither in the list nor as a gap.
    manager.addDevice(nullptr);
    manager.addDevice(b.get());
    manager.addDevice(a.get());
    // One reference is held by the local variable and one by each of the two registrations, since
    // adding a device twice keeps both entries.
    EXPECT_EQ(a->refCount(), 3);
    // Starts with five entries to show that getDevices replaces the old contents instead of
    // appending to them.
    std::vector<RenderDevice*> devices{nullptr, nullptr, nullptr, nullptr, nullptr};
    manager.getDevices(devices);
    EXPECT_EQ(devices, (std::vector<RenderDevice*>{a.get(), b.get(), a.get()}));
    // Removes both entries of the device and releases both references, leaving only the local one.
    manager.removeDevice(a.get());
    EXPECT_EQ(a->refCount(), 1);
    manager.getDevices(devices);
    EXPECT_EQ(devices, (std::vector<RenderDevice*>{b.get()}));
}

// The device of the preferred name is asked first (a refusal ends that
// step); then every device the display accepts, in registration order.
TEST(RenderManager, CreateRenderChoosesThroughTheDisplay)
{
    // One selection: what the display prefers and accepts, which devices make a render, the exact
    // calls expected, and the name of the device whose render is returned, or null for none.
    struct Case {
        const char* what;
        const char* preferred;
        bool acceptHardware;
        bool wantHardware;
        std::vector<bool> makes; // of the devices hw "DirectX7_Render", sw "software", sw "other"
        std::vector<std::string> calls;
        const char* madeBy;
    };
    // In "hardware refused, falls back" the preferred DirectX7_Render is asked and refuses. The
    // fallback then starts from the front of the list, so the same device is asked a second time
    // before software makes the render, and "other" is never reached. With "unknown name" no
    // device matches, so the first step asks nobody, and the fallback skips the hardware device
    // because the display rejects it.
    const std::vector<Case> cases = {
        {"software display", "software", false, true, {true, true, true}, {"prefer hw", "software/sw"}, "software"},
        {"hardware display",
         "DirectX7_Render",
         true,
         true,
         {true, true, true},
         {"prefer hw", "DirectX7_Render/hw"},
         "DirectX7_Render"},
        {"preferred refuses, fallback asks it again",
         "software",
         false,
         false,
         {true, false, true},
         {"prefer sw", "software/sw", "software/sw", "other/sw"},
         "other"},
        {"hardware refused, falls back",
         "DirectX7_Render",
         true,
         true,
         {false, true, true},
         {"prefer hw", "DirectX7_Render/hw", "DirectX7_Render/hw", "software/sw"},
         "software"},
        {"unknown name", "nothing", false, false, {true, true, true}, {"prefer sw", "software/sw"}, "software"},
        {"nobody makes one",
         "software",
         false,
         false,
         {true, false, false},
         {"prefer sw", "software/sw", "software/sw", "other/sw"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderManager manager;
        // Must stay in the same order as the flags in makes; only the first device counts as
        // hardware.
        const char* names[] = {"DirectX7_Render", "software", "other"};
        for (int i = 0; i < 3; ++i) {
            auto device = makeRef<FakeDevice>(names[i], i == 0, c.makes[static_cast<size_t>(i)]);
            // The manager takes its own reference, so the device outlives the local variable of
            // this loop.
            manager.addDevice(device.get());
        }
        auto display = makeRef<FakeDisplay>();
        display->preferred = WideString(c.preferred);
        display->acceptHardware = c.acceptHardware;
        g_log.clear();
        RefPtr<Render> render = manager.createRender(display.get(), c.wantHardware);
        EXPECT_EQ(g_log, c.calls);
        if (c.madeBy) {
            ASSERT_TRUE(render);
            EXPECT_EQ(render->device()->name(), WideString(c.madeBy));
            // The caller holds the only reference, so the manager doesn't keep the renders it
            // hands out.
            EXPECT_EQ(render->refCount(), 1);
        } else {
            EXPECT_FALSE(render);
        }
    }
}

TEST(RenderManager, NullDisplayGivesNoRenderAndNoReport)
{
    RenderManager manager;
    // A device that would make a render is registered, so the empty result can only be due to the
    // null display.
    auto device = makeRef<FakeDevice>("software", false, true);
    manager.addDevice(device.get());
    g_log.clear();
    g_warnings.clear();
    ReportHandler saved = warningChannel.handler;
    warningChannel.setHandler(captureWarning);
    EXPECT_FALSE(manager.createRender(nullptr, true));
    warningChannel.setHandler(saved);
    // An empty log shows that the manager asked no device at all before giving up.
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(g_warnings.empty());
}

TEST(IsoProjection, ProjectsWithTheDefaults)
{
    IsoProjection p;
    // The scales count pixels per map unit and the world factors pixels per world unit, four times
    // as much: 7.5 x 4 = 30 and 3 x 4 = 12.
    EXPECT_EQ(p.heightScale(), 7.5f);
    EXPECT_EQ(p.tileScale(), 3);
    EXPECT_EQ(p.worldHeightFactor(), 30.0f);
    EXPECT_EQ(p.worldTileFactor(), 12.0f);
    struct Case {
        Vector3 world;
        Point screen;
    };
    // One world unit along x or z moves 2 x 12 = 24 pixels across and 12 up, with x going right
    // and z going left; one unit of height moves 30 pixels up.
    const Case cases[] = {
        {Vector3(1, 0, 0), Point{24, -12}},
        {Vector3(0, 0, 1), Point{-24, -12}},
        {Vector3(0, 1, 0), Point{0, -30}},
        {Vector3(0.5f, 0.25f, -1.0f), Point{36, -1}}, // y = 12 - 7.5 - 6 = -1.5, truncated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world.x);
        EXPECT_EQ(p.project(c.world), c.screen);
        // The float variant keeps the fraction that project drops, so casting it to an integer
        // must give the same pixel.
        const Vector3 f = p.projectFloat(c.world);
        EXPECT_EQ(static_cast<int32_t>(f.x), c.screen.x);
        EXPECT_EQ(static_cast<int32_t>(f.y), c.screen.y);
        EXPECT_EQ(f.z, 0.0f);
        // Four map units make one world unit.
        const Integer3 map(static_cast<int32_t>(c.world.x * 4), static_cast<int32_t>(c.world.y * 4),
                           static_cast<int32_t>(c.world.z * 4));
        EXPECT_EQ(p.projectUnscaled(map), c.screen);
        const Vector3 u = p.projectFloatUnscaled(Vector3(c.world.x * 4, c.world.y * 4, c.world.z * 4));
        // Exact comparison works because the coordinates are multiples of a quarter, which floats
        // hold without rounding.
        EXPECT_EQ(u.x, f.x);
        EXPECT_EQ(u.y, f.y);
    }
    EXPECT_EQ(p.projectUnscaled(Integer3(0, 1, 0)), (Point{0, -7})); // -7.5 truncated
}

TEST(IsoProjection, OriginProjectsToZeroOrMinusOne)
{
    IsoProjection p;
    p.setOrigin(Vector3(10.3f, 2.0f, -4.1f));
    // Across, 24 x 14.4 = 345.6 truncates to 345 and the offset is -346, giving -1. Down, -74.4 -
    // 60 = -134.4 truncates to -134 and the offset is 134, giving 0. An odd position ends at -1
    // and an even one at 0.
    const Point o = p.project(Vector3(10.3f, 2.0f, -4.1f));
    EXPECT_TRUE(o.x == 0 || o.x == -1) << o.x;
    EXPECT_TRUE(o.y == 0 || o.y == -1) << o.y;
    EXPECT_EQ(p.screenOffsetX() % 2, 0);
    EXPECT_EQ(p.screenOffsetY() % 2, 0);
    // A new scale keeps the origin.
    p.setScale(5.0f, 2);
    // The offsets have to be worked out again for the new scale: across, 16 x 14.4 = 230.4 now
    // needs -230, and the old -346 would leave the origin far off zero.
    const Point q = p.project(Vector3(10.3f, 2.0f, -4.1f));
    EXPECT_TRUE(q.x == 0 || q.x == -1) << q.x;
    EXPECT_TRUE(q.y == 0 || q.y == -1) << q.y;
    EXPECT_EQ(p.worldTileFactor(), 8.0f);
}
