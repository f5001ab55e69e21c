// The display chain's and the display devices' reports name the source and
// line the log has always shown for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayTestSupport.h"
#include "halcyx/display/directx3/DD3SurfaceImage.h"
#include "halcyx/display/directx7/DD7SurfaceImage.h"

using namespace halcyx;
using namespace displaytest;

namespace {

using DisplayReportSource = DisplayTest;

// Builds a whole captured line, so that the comparisons cover the source, the line number and the
// closing newline together. The first "warning: " is the prefix captureWarning adds, and the
// second belongs to the report itself. For example, kManager with 49 and text T gives "warning:
// halcyx/display/display_manager(49): warning: T" and a newline.
std::string warning(const char* source, int line, const char* text)
{
    return std::string("warning: ") + source + "(" + std::to_string(line) + "): warning: " + text + "\n";
}

const char* const kManager = "halcyx/display/display_manager";
const char* const kInit7 = "halcyx/display/directx7/dd7_init";
const char* const kInit3 = "halcyx/display/directx3/dd3_init";

} // namespace

TEST_F(DisplayReportSource, TheFallbackChainNamesEachStepsSourceAndLine)
{
    struct Case {
        const char* what;
        bool gdi, dx3;
        // A plain function pointer, so the lambdas in the table must capture nothing.
        void (*machine)(DisplaySystem&);
        std::vector<std::string> reports;
    };
    const auto none = [](DisplaySystem&) {};
    // These two lines are shared because a failed step is followed by the manager's own warning
    // about it. A case lists dx3Failed only where the chain goes on to GDI.
    const std::string dx7Failed = warning(kManager, 49, "Failed to init DirectX7, trying version 3");
    const std::string dx3Failed = warning(kManager, 57, "Failed to initialise DirectX3, trying GDI");
    // The reports stand in the order they are raised: first the step's own complaint, then the
    // manager's. Without the extended enumeration entry point the DirectX 3 step warns too, but
    // dx3Failed is not expected, so that warning does not end the step in failure.
    const Case cases[] = {
        {"-dx3", false, true, none, {dx7Failed}},
        {"-gdi", true, false, none, {dx7Failed, dx3Failed}},
        {"no DirectX 7 entry point",
         false,
         false,
         [](DisplaySystem& s) { s.hasCreateEx = false; },
         {warning(kInit7, 481, "Can't GetProcAddress() for DirectDrawCreateEx"), dx7Failed}},
        {"no extended enumeration entry point",
         false,
         false,
         [](DisplaySystem& s) { s.hasEnumerateEx = false; },
         {warning(kInit7, 474, "Can't GetProcAddress() for DirectDrawEnumerateExA"), dx7Failed,
          warning(kInit3, 217, "Can't GetProcAddress() for DirectDrawEnumerateExA")}},
        {"no DirectDraw module",
         false,
         false,
         [](DisplaySystem& s) { s.moduleLoaded = false; },
         {warning(kInit7, 488, "Can't load DDRAW.DLL!"), dx7Failed, warning(kInit3, 222, "Can't load DDRAW.DLL!")}},
        {"every adapter refuses",
         false,
         false,
         [](DisplaySystem& s) {
             for (AdapterDescription& a : s.adapters)
                 a.opens = false;
         },
         {warning(kInit7, 345, "Can't create DDraw7 device during enumeration!"),
          warning(kInit7, 501, "No DirectX7 modes"), dx7Failed,
          warning(kInit3, 129, "Can't create DDraw during enumeration!"), dx3Failed}},
        {"no DirectX 3 interface",
         false,
         true,
         [](DisplaySystem& s) { s.adapters[0].hasDirectDraw2 = false; },
         {dx7Failed, warning(kInit3, 136, "Can't query IDirectDraw4 during enumeration!"), dx3Failed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the machine is altered after the reset, which would otherwise undo
        // the change. Both force flags are assigned on each pass, so no case inherits them from
        // the one before.
        clearDevices();
        reports().clear();
        resetDisplaySystem();
        c.machine(displaySystem());
        forceGdi = c.gdi;
        forceDirectX3 = c.dx3;
        displayManager.create();
        // Comparing the whole list makes an extra, missing or reordered report fail as well.
        EXPECT_EQ(reports(), c.reports);
    }

    reports().clear();
    // With the event manager not created, create() fails with a single fatal report and no
    // warnings. The flag is put back straight after the call, before the reports are compared.
    eventManager.setCreated(false);
    EXPECT_FALSE(displayManager.create());
    eventManager.setCreated(true);
    EXPECT_EQ(reports(), (std::vector<std::string>{
                             "fatal: halcyx/display/display_manager(40): **fatal error**: eventManager not created\n"}));
}

TEST_F(DisplayReportSource, DevicesNameTheirSourceAndLine)
{
    // A lost surface refuses the image's lock.
    const struct {
        const char* what;
        RefPtr<Image> (*make)(DisplaySurface*);
        std::string report;
    } images[] = {
        {"DirectDraw 7", createSurfaceImage, warning("halcyx/display/directx7/dd7_image", 65, "couldn't lock surface")},
        {"DirectDraw 3", createDD3SurfaceImage,
         warning("halcyx/display/directx3/dd3_image", 62, "couldn't lock surface")},
    };
    for (const auto& c : images) {
        SCOPED_TRACE(c.what);
        RefPtr<DisplaySurface> surface =
            DisplaySurface::createOffscreen(8, 8, platform::kLayout565, SurfaceMemory::video);
        ASSERT_TRUE(surface);
        RefPtr<Image> image = c.make(surface.get());
        // The surface is lost after the image is made, so the refusal comes from the lock and not
        // from making the image.
        surface->markLost();
        reports().clear();
        Image::Access refused(image.get());
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(reports(), (std::vector<std::string>{c.report}));
    }

    // A mode the DirectDraw 3 device does not list.
    forceDirectX3 = true;
    ASSERT_TRUE(displayManager.create());
    RefPtr<Display> dd3 = displayManager.createDisplay(WideString());
    ASSERT_TRUE(dd3);
    // Clearing here drops whatever creating the device and display reported, which leaves the
    // mode's warning alone in the list.
    reports().clear();
    EXPECT_FALSE(dd3->setMode(333, 333, 16));
    EXPECT_EQ(reports(), (std::vector<std::string>{warning("halcyx/display/directx3/dd3_display", 335,
                                                           "Couldn't find mode: 333,333 : 16")}));
    // The display is let go before its device is removed from the manager.
    dd3 = nullptr;
    clearDevices();

    // A desktop depth the window's bitmap cannot take.
    forceDirectX3 = false;
    forceGdi = true;
    // 24 bits per pixel is a depth the window display has no bitmap for. Creating the display
    // still succeeds, and the failure appears when the mode is set.
    displaySystem().desktopLayout = platform::PixelLayout{24, 0xff0000, 0xff00, 0xff};
    ASSERT_TRUE(displayManager.create());
    RefPtr<Display> gdi = displayManager.createDisplay(WideString());
    ASSERT_TRUE(gdi);
    reports().clear();
    EXPECT_FALSE(gdi->setMode(640, 480, 0));
    EXPECT_EQ(reports(), (std::vector<std::string>{
                             warning("halcyx/display/win32/win32_display", 309, "CreateDIBSection failed")}));
}
