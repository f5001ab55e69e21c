// kyvdemo display: the display chain in a window. The manager picks the
// device family (as the game's options allow), the display takes 800 x 600
// (windowed unless -fullscreen), a test pattern is drawn into the back buffer
// and presented with the cursor; later frames move a box and present only
// the rectangles it touched. The picture presented last is written as a PNG.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "DemoSupport.h"
#include "Commands.h"
#include "PngWriter.h"
#include "halcyx/display/Cursor.h"
#include "halcyx/display/DisplayCloseEvent.h"
#include "halcyx/display/DisplayManager.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/directx3/DD3Display.h"
#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/win32/Win32Display.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/EventHandler.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/image/ImageDraw.h"
#include "halcyx/image/ImageZAR.h"

using namespace halcyx;

namespace {

// Follows the window: the mouse moves the cursor, closing ends the demo.
class DemoListener : public EventHandler {
public:
    explicit DemoListener(Display* display)
        : display_(display), onMove_(this, &DemoListener::moved), onClose_(this, &DemoListener::closed)
    {
        eventManager.addListener(onMove_, MouseMoveEvent::eventTypeId);
        eventManager.addListener(onClose_, DisplayCloseEvent::eventTypeId);
    }
    ~DemoListener() override { eventManager.removeHandler(this); }
    void moved(const MouseMoveEvent& e)
    {
        display_->setCursorPosition(e.point);
        mouseSeen = true;
    }
    void closed(const DisplayCloseEvent&) { closeAsked = true; }

    bool mouseSeen = false;
    bool closeAsked = false;

private:
    Display* display_;
    EventCallback onMove_;
    EventCallback onClose_;
};

// Colour bars over a grey ramp, a grid every 50 pixels and a white frame.
void drawTestPattern(Image& image)
{
    const Color32 bars[] = {Color32::white,   Color32::yellow, Color32::cyan, Color32::green,
                            Color32::magenta, Color32::red,    Color32::blue, Color32::black};
    const int32_t w = image.width();
    const int32_t h = image.height();
    for (int32_t i = 0; i < 8; ++i)
        drawRect(image, Rect{i * w / 8, 0, (i + 1) * w / 8, h / 2}, bars[i], true, nullptr);
    {
        Image::Access access(&image);
        if (access.ok()) {
            for (int32_t y = h / 2; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    const auto v = static_cast<uint8_t>(x * 255 / (w - 1));
                    const auto u = static_cast<uint8_t>((y - h / 2) * 255 / (h - h / 2));
                    image.setPixel(Point{x, y}, Color32::rgb(v, u, static_cast<uint8_t>(255 - v)));
                }
        }
    }
    for (int32_t x = 0; x < w; x += 50)
        drawLine(image, Point{x, 0}, Point{x, h - 1}, Color32::grey, nullptr);
    for (int32_t y = 0; y < h; y += 50)
        drawLine(image, Point{0, y}, Point{w - 1, y}, Color32::grey, nullptr);
    drawRect(image, Rect{0, 0, w, h}, Color32::white, false, nullptr);
}

// What the display presented last (the back buffer with the cursor on it), as 0x00RRGGBB.
bool presentedPicture(Display& display, int32_t& width, int32_t& height, std::vector<uint32_t>& pixels)
{
    DisplaySurface* screen = nullptr;
    if (auto* dd7 = dynamic_cast<DD7Display*>(&display))
        screen = dd7->primarySurface();
    else if (auto* dd3 = dynamic_cast<DD3Display*>(&display))
        screen = dd3->primarySurface();
    else if (auto* gdi = dynamic_cast<Win32Display*>(&display))
        screen = gdi->windowSurface();
    if (!screen)
        return false;
    const platform::PixelSurface& p = screen->pixels();
    const int bpp = platform::bytesPerPixel(p.layout());
    width = p.width();
    height = p.height();
    pixels.resize(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint32_t raw = 0;
            std::memcpy(&raw, p.pixels() + static_cast<size_t>(y) * p.pitch() + static_cast<size_t>(x) * bpp, bpp);
            pixels[static_cast<size_t>(y) * width + x] = platform::rawToRgb(raw, p.layout());
        }
    return true;
}

// Hands every message of the window to the engine and works off the deferred events.
void pump()
{
    eventManager.pollDevices();
    eventManager.processDeferred();
}

// The modes StandardApplication::init tries, in order.
bool setFirstMode(Display& display)
{
    if (display.setMode(800, 600, fullscreenOption ? 32 : 0))
        return true;
    std::fprintf(stderr, "kyvdemo: failed initial mode\n");
    return display.setMode(800, 600, 32) || display.setMode(800, 600, 16) || display.setMode(800, 600, 0);
}

} // namespace

int runDisplayDemo(int argc, char** argv)
{
    std::string pngPath;
    long frames = 1;
    fullscreenOption = false;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--png" && i + 1 < argc) {
            pngPath = argv[++i];
        } else if (a == "--frames" && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
            if (frames < 1)
                frames = 1;
        } else if (a == "-fullscreen" || a == "-f") {
            fullscreenOption = true;
        } else if (!demo::driverOption(a)) {
            std::fprintf(stderr, "kyvdemo display: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    demo::useOffscreenWithoutDesktop();
    if (!demo::startDisplayManagers())
        return 1;
    RefPtr<Display> display = displayManager.createDisplay(WideString());
    if (!display || !setFirstMode(*display)) {
        std::fprintf(stderr, "kyvdemo: no display mode\n");
        return 1;
    }
    std::vector<DisplayDevice*> devices;
    displayManager.getDevices(devices);
    Image* back = display->getBackBuffer();
    std::printf("display %s on '%s', back buffer %s %d x %d x %d\n", display->name().toUtf8().c_str(),
                devices.empty() ? "" : devices.front()->description().toUtf8().c_str(),
                back ? back->className().toUtf8().c_str() : "none", back ? back->width() : 0, back ? back->height() : 0,
                back ? back->depth() : 0);

    DemoListener listener(display.get());
    auto& window = static_cast<Win32WindowDisplay&>(*display).window();
    pump();
    // The window turns active with its first size message; some drivers send none.
    if (!window.isActive())
        window.setActive(true);

    ImageZAR::resetDrawState();
    RefPtr<Cursor> cursor = demo::makeArrowCursor();
    const bool displayCursor = display->setCursor(cursor.get());
    display->setCursorPosition(Point{400, 300});

    RefPtr<Image32> pattern;
    Rect box{};
    Rect drawnCursor{};
    for (long frame = 0; frame < frames && !listener.closeAsked; ++frame) {
        pump();
        if (!display->isReady())
            continue;
        back = display->getBackBuffer();
        Region dirty;
        if (!pattern || pattern->size() != back->size()) {
            // First frame, or the buffers were rebuilt at another size.
            pattern = makeRef<Image32>(back->size());
            drawTestPattern(*pattern);
            copyTo(*pattern, *back, Point{}, nullptr, nullptr);
            dirty.addRect(Rect{0, 0, back->width(), back->height()});
        } else {
            // Where the box and a drawn cursor were, the pattern comes back.
            for (const Rect& r : {box, drawnCursor}) {
                copyTo(*pattern, *back, Point{r.left, r.top}, &r, nullptr);
                dirty.addRect(r);
            }
        }
        const int32_t x = static_cast<int32_t>(40 + (frame * 7) % (back->width() - 120));
        box = Rect{x, back->height() / 2 - 40, x + 80, back->height() / 2 + 40};
        drawRect(*back, box, Color32::rgb(255, 128, 0), true, nullptr);
        dirty.addRect(box);
        if (!listener.mouseSeen)
            display->setCursorPosition(Point{box.left + 40, box.top + 40});
        if (!displayCursor) {
            // Displays without a cursor of their own show it drawn into the frame.
            const Point at = display->cursorPosition();
            Image* image = cursor->image();
            drawnCursor = Rect{at.x, at.y, at.x + image->width(), at.y + image->height()};
            static_cast<ImageZAR*>(image)->copyTo(back, at, nullptr, nullptr);
            dirty.addRect(drawnCursor);
        }
        display->present(dirty, nullptr);
        if (frames > 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }

    int result = 0;
    if (!pngPath.empty()) {
        int32_t w = 0;
        int32_t h = 0;
        std::vector<uint32_t> pixels;
        if (!presentedPicture(*display, w, h, pixels) || !writeRgbPng(pngPath, w, h, pixels)) {
            std::fprintf(stderr, "kyvdemo: could not write %s\n", pngPath.c_str());
            result = 1;
        } else {
            std::printf("wrote %s (%d x %d)\n", pngPath.c_str(), w, h);
        }
    }
    display->destroy();
    display = nullptr;
    displayManager.destroy();
    displayManager.setCreated(false);
    eventManager.destroy();
    eventManager.setCreated(false);
    return result;
}
