/*
 * Checks how the display manager fills its device list and picks from it. A test describes a
 * machine as adapters with modes and 3D devices, sets the option flags, and then calls create(),
 * which enumerates the machine; later changes to the description would come too late. The list,
 * the mode names and the reports are then compared in full, so order and number count as well as
 * content. The manager, the machine description and the flags are global and outlast a single
 * round, so tests that loop set them anew.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayTestSupport.h"
#include "halcyx/display/directx3/DD3DisplayDevice.h"
#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/directx7/DD7DisplayDevice.h"

using namespace halcyx;
using namespace displaytest;

namespace {

// Only the first byte differs between identifiers. Zero gives an empty one, used for the primary
// adapter and for a 3D device without an identity.
DeviceGuid guidOf(uint8_t n)
{
    DeviceGuid g{};
    g[0] = n;
    return g;
}

// The device accepts transformed vertices by default; a test that needs one without them clears
// that bit afterwards. `depths` is a set of bits, so several depths can be joined.
Device3DDescription device3D(const char* name, uint8_t guid, bool hardware, uint32_t depths)
{
    Device3DDescription d;
    d.name = name;
    d.descriptionText = std::string(name) + " text";
    d.guid = guidOf(guid);
    d.deviceCaps = kDeviceFloatTransformedVertices | (hardware ? uint32_t{kDeviceHardwareRasterization} : 0u);
    d.renderBitDepths = depths;
    return d;
}

// An adapter of the test machines: 640x480 and 800x600 at 16, 24 and 32 bits,
// an 8-bit mode and a palettised one.
AdapterDescription adapter(uint8_t guid, const char* name)
{
    AdapterDescription a;
    a.guid = guidOf(guid);
    a.description = name;
    a.driverName = std::string(name) + ".drv";
    // The three numbers open the device names checked further down, as in "4318 32 7 HAL ! Primary
    // id".
    a.identifier = AdapterIdentifier{4318, 32, 7, std::string(name) + " id"};
    a.hardwareCaps.caps2 = kCaps2CanRenderWindowed;
    for (int32_t w : {640, 800}) {
        // Keeps the 4:3 shape: 640 gives 480 and 800 gives 600.
        const int32_t h = w * 3 / 4;
        a.modes.push_back(describeLayout(w, h, platform::kLayout565));
        a.modes.push_back(SurfaceDescription{w, h, kPixelRgb, 24, 0xff0000, 0xff00, 0xff});
        a.modes.push_back(describeLayout(w, h, platform::kLayout8888));
    }
    a.modes.push_back(SurfaceDescription{640, 480, kPixelRgb, 8, 0, 0, 0});
    // Has a depth of 16 but is flagged as palettised, so a filter that looks at the depth alone
    // lets it through. The DirectDraw 7 list leaves it out, while the DirectDraw 3 list ends with
    // it.
    a.modes.push_back(SurfaceDescription{640, 480, kPixelRgb | kPixelPaletteIndexed8, 16, 0, 0, 0});
    return a;
}

std::vector<std::string> classNames(const std::vector<DisplayDevice*>& list)
{
    std::vector<std::string> names;
    for (DisplayDevice* d : list)
        names.push_back(d->className().toUtf8());
    return names;
}

std::vector<std::string> modeNames(const std::vector<DDModeRecord>& modes)
{
    std::vector<std::string> names;
    for (const DDModeRecord& m : modes)
        names.push_back(m.name.toUtf8());
    return names;
}

using DisplayManagerTest = DisplayTest;

} // namespace

// The manager tries DirectX 7, then DirectX 3, then GDI, and stops at the first that registers a
// device. Each row blocks some of these by an option or by a fault of the machine.
TEST_F(DisplayManagerTest, TheFallbackChainFollowsTheOptionsAndWhatTheMachineOffers)
{
    struct Case {
        const char* what;
        bool gdi, dx3, dx7;
        // A plain function pointer, so the lambdas in the table cannot capture anything and work
        // on the system passed in.
        void (*machine)(DisplaySystem&);
        std::vector<std::string> devices;
        std::vector<std::string> warnings;
        int32_t sleep;
    };
    const auto none = [](DisplaySystem&) {};
    // The warnings must be complete, since their number is compared too. The sleep value is 1 in
    // each row that falls back from DirectX 7 and 0 when DirectX 7 succeeds.
    const Case cases[] = {
        {"defaults", false, false, true, none, {"DD7DisplayDevice"}, {}, 0},
        {"-dx3", false, true, true, none, {"DDDisplayDevice"}, {"Failed to init DirectX7, trying version 3"}, 1},
        {"-gdi",
         true,
         false,
         true,
         none,
         {"Win32DisplayDevice"},
         {"Failed to init DirectX7, trying version 3", "Failed to initialise DirectX3, trying GDI"},
         1},
        {"DirectX 7 not allowed",
         false,
         false,
         false,
         none,
         {"DDDisplayDevice"},
         {"Failed to init DirectX7, trying version 3"},
         1},
        {"no DirectX 7 entry point",
         false,
         false,
         true,
         [](DisplaySystem& s) { s.hasCreateEx = false; },
         {"DDDisplayDevice"},
         {"Can't GetProcAddress() for DirectDrawCreateEx", "Failed to init DirectX7, trying version 3"},
         1},
        {"no DirectDraw module",
         false,
         false,
         true,
         [](DisplaySystem& s) { s.moduleLoaded = false; },
         {"DDDisplayDevice"},
         {"Can't load DDRAW.DLL!", "Failed to init DirectX7, trying version 3", "Can't load DDRAW.DLL!"},
         1},
        {"every adapter refuses",
         false,
         false,
         true,
         [](DisplaySystem& s) {
             // With no adapter opening, neither DirectDraw version has anything to register, and
             // the chain runs through to GDI.
             for (AdapterDescription& a : s.adapters)
                 a.opens = false;
         },
         {"Win32DisplayDevice"},
         {"Can't create DDraw7 device during enumeration!", "No DirectX7 modes",
          "Failed to init DirectX7, trying version 3", "Can't create DDraw during enumeration!",
          "Failed to initialise DirectX3, trying GDI"},
         1},
        {"no DirectX 3 interface",
         false,
         true,
         true,
         [](DisplaySystem& s) { s.adapters[0].hasDirectDraw2 = false; },
         {"Win32DisplayDevice"},
         {"Failed to init DirectX7, trying version 3", "Can't query IDirectDraw4 during enumeration!",
          "Failed to initialise DirectX3, trying GDI"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearDevices();
        reports().clear();
        // The order counts: a fresh machine first, then the row's fault, then create(). Resetting
        // later would wipe out the fault.
        resetDisplaySystem();
        c.machine(displaySystem());
        forceGdi = c.gdi;
        forceDirectX3 = c.dx3;
        allowDirectX7 = c.dx7;
        // Set to zero so that a sleep of 1 can come only from this round's create().
        frameSleepMilliseconds = 0;
        EXPECT_TRUE(displayManager.create());
        EXPECT_EQ(classNames(devices()), c.devices);
        for (const std::string& w : c.warnings)
            EXPECT_TRUE(reported(w)) << w;
        // Catches surplus reports, and repeated ones as well: the row without a DirectDraw module
        // expects the same text twice, which the search above cannot tell from once.
        EXPECT_EQ(reports().size(), c.warnings.size());
        EXPECT_EQ(frameSleepMilliseconds, c.sleep);
    }
}

TEST_F(DisplayManagerTest, CreatingBeforeTheEventManagerIsFatalAndRegistersNothing)
{
    eventManager.setCreated(false);
    EXPECT_FALSE(displayManager.create());
    // The flag belongs to the global event manager, so it is put back before the checks.
    eventManager.setCreated(true);
    EXPECT_TRUE(reported("fatal: ") && reported("eventManager not created"));
    EXPECT_TRUE(devices().empty());
}

TEST_F(DisplayManagerTest, TheDirectDraw7EnumerationListsWhatEachEntryCanRenderInto)
{
    DisplaySystem& s = displaySystem();
    s.adapters.clear();
    // Primary: a hardware device without 32-bit rendering, a software
    // rasteriser with an identity (skipped) and one without (listed), and a
    // device that takes no transformed vertices (skipped).
    AdapterDescription primary = adapter(0, "Primary");
    primary.devices3D.push_back(device3D("HAL", 1, true, kRenderDepth16));
    primary.devices3D.push_back(device3D("Soft", 2, false, kRenderDepth16 | kRenderDepth32));
    primary.devices3D.push_back(device3D("Ramp", 0, false, kRenderDepth16 | kRenderDepth32));
    // Hardware and both depths are granted, so the cleared vertex bit is the one reason left for
    // skipping this device.
    Device3DDescription noVertices = device3D("Old", 3, true, kRenderDepth16 | kRenderDepth32);
    noVertices.deviceCaps &= ~uint32_t{kDeviceFloatTransformedVertices};
    primary.devices3D.push_back(noVertices);
    // The list holds a copy, so the description has to be finished before it is added.
    s.adapters.push_back(primary);
    // Secondary, not windowed: a software rasteriser only.
    AdapterDescription secondary = adapter(9, "Second");
    secondary.hardwareCaps.caps2 = 0;
    secondary.devices3D.push_back(device3D("Soft", 2, false, kRenderDepth16 | kRenderDepth32));
    s.adapters.push_back(secondary);
    // Third, not windowed, with a hardware device.
    AdapterDescription third = adapter(7, "Third");
    third.hardwareCaps.caps2 = 0;
    third.devices3D.push_back(device3D("HAL3", 4, true, kRenderDepth32));
    s.adapters.push_back(third);

    ASSERT_TRUE(displayManager.create());
    const std::vector<DisplayDevice*> list = devices();
    // Three entries from the primary adapter and one from the third. The casts and indexes below
    // rely on this number.
    ASSERT_EQ(list.size(), 4u);
    auto* soft = static_cast<DD7DisplayDevice*>(list[0]);
    auto* hal = static_cast<DD7DisplayDevice*>(list[1]);
    auto* ramp = static_cast<DD7DisplayDevice*>(list[2]);
    auto* hal3 = static_cast<DD7DisplayDevice*>(list[3]);

    // The adapter's own software entry is registered ahead of its 3D devices, which keep the order
    // in which they were described.
    EXPECT_EQ(soft->name().toUtf8(), "4318 32 7 Halcyx ! Software");
    EXPECT_EQ(soft->description().toUtf8(), "Primary id - DirectX software rendering");
    EXPECT_FALSE(soft->has3DDevice());
    EXPECT_EQ(soft->device3DName(), "null");
    EXPECT_FALSE(soft->hasHardware3D());
    EXPECT_TRUE(soft->adapter().primaryAdapter);
    // Every RGB mode but the 8-bit and palettised ones, the windowed entry first.
    EXPECT_EQ(modeNames(soft->modes()),
              (std::vector<std::string>{"Windowed", "640 x 480 x 16", "640 x 480 x 24", "640 x 480 x 32",
                                        "800 x 600 x 16", "800 x 600 x 24", "800 x 600 x 32"}));

    EXPECT_EQ(hal->name().toUtf8(), "4318 32 7 HAL ! Primary id");
    EXPECT_EQ(hal->description().toUtf8(), "Primary id - Direct3D in hardware");
    EXPECT_TRUE(hal->hasHardware3D());
    // No 24-bit modes for a 3D device, no 32-bit ones without 32-bit rendering.
    EXPECT_EQ(modeNames(hal->modes()), (std::vector<std::string>{"Windowed", "640 x 480 x 16", "800 x 600 x 16"}));
    // Index 0 is the windowed entry, so this is the first real mode, 640 by 480 at 16 bits.
    const DDModeRecord& m = hal->modes()[1];
    EXPECT_EQ(m.flags, 0);
    EXPECT_EQ(m.redMask, 0xf800u);
    EXPECT_EQ(m.description.width, 640);

    EXPECT_EQ(ramp->description().toUtf8(), "Primary id - Direct3D in software (Ramp text)");
    EXPECT_FALSE(ramp->hasHardware3D());

    // The secondary adapter registers nothing; the third lists fullscreen modes only.
    EXPECT_EQ(hal3->name().toUtf8(), "4318 32 7 HAL3 ! Third id");
    EXPECT_FALSE(hal3->adapter().primaryAdapter);
    // This device renders only at 32 bits, which rules out the 16-bit modes, and its adapter
    // cannot render windowed, which rules out the windowed entry.
    EXPECT_EQ(modeNames(hal3->modes()), (std::vector<std::string>{"640 x 480 x 32", "800 x 600 x 32"}));

    // An empty name picks the first hardware entry, a name its device, an unknown name nothing.
    RefPtr<Display> display = displayManager.createDisplay(WideString());
    ASSERT_TRUE(display);
    EXPECT_EQ(display->className().toUtf8(), "DD7Display");
    EXPECT_EQ(displayManager.findDevice(WideString("4318 32 7 HAL3 ! Third id")), hal3);
    // This is the name that DirectDraw 3 devices carry. None is registered here, and an unmatched
    // name gives null rather than a default display.
    EXPECT_FALSE(displayManager.createDisplay(WideString("ddDisplayDevice")));
}

TEST_F(DisplayManagerTest, ASoftwareRasteriserCountsAsHardwareOnlyWhenTheOptionSaysSo)
{
    for (bool counts : {false, true}) {
        SCOPED_TRACE(counts);
        clearDevices();
        // Has to be set before create(), because the enumeration decides by it whether to list the
        // device.
        softwareDeviceCountsAsHardware = counts;
        DisplaySystem& s = displaySystem();
        // Replaces the adapter list in each round, so the 3D device pushed below exists once and
        // not twice in the second round.
        s.adapters = {adapter(0, "Primary")};
        s.adapters[0].devices3D.push_back(device3D("Soft", 2, false, kRenderDepth16 | kRenderDepth32));
        ASSERT_TRUE(displayManager.create());
        const std::vector<DisplayDevice*> list = devices();
        // The rasteriser has an identity, so it is normally skipped and just the adapter's
        // software entry remains. With the option set it becomes a second entry.
        ASSERT_EQ(list.size(), counts ? 2u : 1u);
        // An empty name selects the software entry when no device is hardware.
        RefPtr<Display> display = displayManager.createDisplay(WideString());
        ASSERT_TRUE(display);
        if (counts) {
            auto* soft = static_cast<DD7DisplayDevice*>(list[1]);
            EXPECT_EQ(soft->description().toUtf8(), "Primary id - Direct3D in hardware");
            EXPECT_TRUE(soft->hasHardware3D());
            EXPECT_TRUE(soft->softwareCountedAsHardware());
            // Counted as hardware, the second entry now wins over the software entry that stands
            // before it.
            EXPECT_EQ(static_cast<DD7Display&>(*display).device(), soft);
        } else {
            EXPECT_EQ(static_cast<DD7Display&>(*display).device(), list[0]);
        }
    }
}

TEST_F(DisplayManagerTest, TheDirectDraw3EnumerationListsEveryModeButThe8BitOnes)
{
    DisplaySystem& s = displaySystem();
    AdapterDescription second = adapter(9, "A very long adapter description of more than forty characters");
    // Takes away windowed rendering from the second adapter, yet its list below still has to begin
    // with the windowed entry.
    second.hardwareCaps.caps2 = 0;
    s.adapters = {adapter(0, "Primary"), second};
    forceDirectX3 = true;
    ASSERT_TRUE(displayManager.create());
    const std::vector<DisplayDevice*> list = devices();
    ASSERT_EQ(list.size(), 2u);
    for (DisplayDevice* d : list) {
        auto* dd3 = static_cast<DD3DisplayDevice*>(d);
        // Both devices carry the same name, so a search by name cannot tell the two adapters
        // apart.
        EXPECT_EQ(dd3->name().toUtf8(), "ddDisplayDevice");
        EXPECT_FALSE(dd3->hasHardware3D());
        // The windowed entry always, even where the adapter cannot render windowed.
        EXPECT_EQ(modeNames(dd3->modes()),
                  (std::vector<std::string>{"Windowed", "640 x 480 x 16", "640 x 480 x 24", "640 x 480 x 32",
                                            "800 x 600 x 16", "800 x 600 x 24", "800 x 600 x 32", "640 x 480 x 16"}));
    }
    EXPECT_EQ(list[0]->description().toUtf8(), "Primary.drv : Software Rendered");
    // The long description is cut to 39 characters when the adapter is recorded.
    EXPECT_EQ(static_cast<DD3DisplayDevice*>(list[1])->adapter().description.size(), 39u);
}

// The list holds a counted reference per entry, which the reference counts below make visible.
TEST_F(DisplayManagerTest, DevicesAreAddedRemovedAndReleasedByTheList)
{
    RefPtr<DisplayDevice> device = makeRef<DD3DisplayDevice>(DD3AdapterRecord{});
    displayManager.addDevice(nullptr);
    displayManager.addDevice(device.get());
    displayManager.addDevice(device.get());
    // One reference belongs to this test and two to the list, which accepts the same device twice.
    // The null added first leaves no entry.
    EXPECT_EQ(device->refCount(), 3);
    EXPECT_EQ(devices().size(), 2u);
    displayManager.removeDevice(device.get());
    // One removal takes out both entries and gives back both references, so the count falls from 3
    // to 1.
    EXPECT_TRUE(devices().empty());
    EXPECT_EQ(device->refCount(), 1);
    // With an empty list, even the empty name has nothing to choose from and the result is null.
    EXPECT_FALSE(displayManager.createDisplay(WideString()));
}
