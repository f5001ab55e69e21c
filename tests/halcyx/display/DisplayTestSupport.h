#pragma once
// Shared set-up of the display tests: a clean display manager, options and
// display system for each test, captured warnings and fatal reports, test
// pictures made from a formula, and reading pixels back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "halcyx/display/Display.h"
#include "halcyx/display/DisplayChangeEvent.h"
#include "halcyx/display/DisplayManager.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/DisplaySurface.h"
#include "halcyx/display/DisplaySystem.h"
#include "halcyx/display/Win32WindowDisplay.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/EventHandler.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/ErrorReport.h"

namespace displaytest {

using namespace halcyx;

// Every report of both channels, as "warning: text" or "fatal: text".
inline std::vector<std::string>& reports()
{
    static std::vector<std::string> list;
    return list;
}

inline int32_t captureWarning(const char* line)
{
    reports().push_back(std::string("warning: ") + line);
    return 0;
}

inline int32_t captureFatal(const char* line)
{
    reports().push_back(std::string("fatal: ") + line);
    return 0;
}

// Whether a report contains the text.
inline bool reported(const std::string& text)
{
    for (const std::string& r : reports()) {
        if (r.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Counts the "display change" events of one display.
class ChangeCounter : public EventHandler {
public:
    ChangeCounter() : binding_(this, &ChangeCounter::onChange)
    {
        eventManager.addListener(binding_, DisplayChangeEvent::eventTypeId);
    }
    ~ChangeCounter() override { eventManager.removeHandler(this); }
    void onChange(const DisplayChangeEvent& e)
    {
        ++count;
        last = e.display;
    }
    int count = 0;
    Display* last = nullptr;

private:
    EventCallback binding_;
};

// Clean global state for each test: the event manager created, no display
// devices, default options, the platform's display system, reports captured.
class DisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        reports().clear();
        savedWarning_ = warningChannel.handler;
        savedFatal_ = fatalChannel.handler;
        warningChannel.setHandler(captureWarning);
        fatalChannel.setHandler(captureFatal);
        eventManager.setCreated(true);
        clearDevices();
        forceGdi = false;
        forceDirectX3 = false;
        allowDirectX7 = true;
        fullscreenOption = true;
        hardwareRendering = false;
        softwareDeviceCountsAsHardware = false;
        frameSleepMilliseconds = 0;
        resetDisplaySystem();
    }
    void TearDown() override
    {
        clearDevices();
        resetDisplaySystem();
        frameSleepMilliseconds = 0;
        eventManager.processDeferred();
        warningChannel.setHandler(savedWarning_);
        fatalChannel.setHandler(savedFatal_);
    }

    static void clearDevices()
    {
        std::vector<DisplayDevice*> devices;
        displayManager.getDevices(devices);
        for (DisplayDevice* d : devices)
            displayManager.removeDevice(d);
    }
    // The devices registered now.
    static std::vector<DisplayDevice*> devices()
    {
        std::vector<DisplayDevice*> list;
        displayManager.getDevices(list);
        return list;
    }
    // The display's window turns input into events and presents (as after its first size message).
    static void activate(Display& display) { static_cast<Win32WindowDisplay&>(display).window().setActive(true); }

private:
    ReportHandler savedWarning_ = nullptr;
    ReportHandler savedFatal_ = nullptr;
};

// A colour that differs at every pixel and in every channel.
inline Color32 patternColour(int32_t x, int32_t y, int32_t seed)
{
    return Color32::rgb(static_cast<uint8_t>(x * 7 + seed), static_cast<uint8_t>(y * 5 + seed * 3),
                        static_cast<uint8_t>(x + y + seed * 11));
}

// Fills the image with the pattern of a seed.
inline void drawPattern(Image& image, int32_t seed)
{
    Image::Access access(&image);
    ASSERT_TRUE(access.ok());
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = 0; x < image.width(); ++x)
            image.setPixel(Point{x, y}, patternColour(x, y, seed));
}

// The colour as the image stores it (its channels cut to the format).
inline uint32_t stored(const Image& image, const Color32& colour)
{
    const PixelFormat& f = image.format();
    const Color32 c = f.maskedToColor(f.maskedFromColor(colour));
    return c.value() & 0xffffffu;
}

// The pixel's colour without alpha.
inline uint32_t rgbAt(Image& image, int32_t x, int32_t y)
{
    Image::Access access(&image);
    return access.ok() ? image.getPixel(Point{x, y}).value() & 0xffffffu : 0xdeadbeefu;
}

// A checksum of the image's pixels (row bytes only, not the padding).
inline uint64_t checksum(Image& image)
{
    Image::Access access(&image);
    uint64_t h = 1469598103934665603ull;
    if (!access.ok())
        return 0;
    const int32_t bytes = image.width() * image.depth() / 8;
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t i = 0; i < bytes; ++i)
            h = (h ^ image.row(y)[i]) * 1099511628211ull;
    return h;
}

// The raw value the image stores for a colour (channel bits only).
inline uint32_t rawOf(const Image& image, const Color32& colour)
{
    return image.format().maskedFromColor(colour);
}

// The image's pixel layout.
inline platform::PixelLayout layoutOf(const Image& image)
{
    const PixelFormat& f = image.format();
    return platform::PixelLayout{static_cast<uint8_t>(f.bitsPerPixel), f.redMask, f.greenMask, f.blueMask};
}

// What a window shows of a colour drawn into the image, as 0x00RRGGBB.
inline uint32_t shownOf(const Image& image, const Color32& colour)
{
    return platform::rawToRgb(rawOf(image, colour), layoutOf(image));
}

// The raw value of a pixel of a surface (channel bits only).
inline uint32_t surfaceRaw(const DisplaySurface& surface, int32_t x, int32_t y)
{
    const platform::PixelSurface& p = surface.pixels();
    const int bpp = platform::bytesPerPixel(p.layout());
    uint32_t raw = 0;
    for (int i = 0; i < bpp; ++i)
        raw |= static_cast<uint32_t>(p.pixels()[y * p.pitch() + x * bpp + i]) << (8 * i);
    return raw & (p.layout().redMask | p.layout().greenMask | p.layout().blueMask);
}

} // namespace displaytest
