// What the kyvdemo screens share: a built-in look (a 5 x 7 dot font and an
// arrow), the options, the input script, the screen set-up over a display and
// an image written as a PNG.
#include "DemoSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "halcyx/display/Cursor.h"
#include "halcyx/display/DisplayManager.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/Win32WindowDisplay.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/font/AntiFont.h"
#include "halcyx/image/FilterManager.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageDraw.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/style/StyleManager.h"
#include "halcyx/time/TimeManager.h"

using namespace halcyx;

namespace demo {

namespace {

// ---- A 5 x 7 dot font for the codes 32 to 126: five columns per character,
// bit 0 the top row.
const uint8_t kDots[95][5] = {
    {0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x5F, 0x00, 0x00}, {0x00, 0x07, 0x00, 0x07, 0x00},
    {0x14, 0x7F, 0x14, 0x7F, 0x14}, {0x24, 0x2A, 0x7F, 0x2A, 0x12}, {0x23, 0x13, 0x08, 0x64, 0x62},
    {0x36, 0x49, 0x55, 0x22, 0x50}, {0x00, 0x05, 0x03, 0x00, 0x00}, {0x00, 0x1C, 0x22, 0x41, 0x00},
    {0x00, 0x41, 0x22, 0x1C, 0x00}, {0x08, 0x2A, 0x1C, 0x2A, 0x08}, {0x08, 0x08, 0x3E, 0x08, 0x08},
    {0x00, 0x50, 0x30, 0x00, 0x00}, {0x08, 0x08, 0x08, 0x08, 0x08}, {0x00, 0x60, 0x60, 0x00, 0x00},
    {0x20, 0x10, 0x08, 0x04, 0x02}, {0x3E, 0x51, 0x49, 0x45, 0x3E}, {0x00, 0x42, 0x7F, 0x40, 0x00},
    {0x42, 0x61, 0x51, 0x49, 0x46}, {0x21, 0x41, 0x45, 0x4B, 0x31}, {0x18, 0x14, 0x12, 0x7F, 0x10},
    {0x27, 0x45, 0x45, 0x45, 0x39}, {0x3C, 0x4A, 0x49, 0x49, 0x30}, {0x01, 0x71, 0x09, 0x05, 0x03},
    {0x36, 0x49, 0x49, 0x49, 0x36}, {0x06, 0x49, 0x49, 0x29, 0x1E}, {0x00, 0x36, 0x36, 0x00, 0x00},
    {0x00, 0x56, 0x36, 0x00, 0x00}, {0x08, 0x14, 0x22, 0x41, 0x00}, {0x14, 0x14, 0x14, 0x14, 0x14},
    {0x00, 0x41, 0x22, 0x14, 0x08}, {0x02, 0x01, 0x51, 0x09, 0x06}, {0x32, 0x49, 0x79, 0x41, 0x3E},
    {0x7E, 0x11, 0x11, 0x11, 0x7E}, {0x7F, 0x49, 0x49, 0x49, 0x36}, {0x3E, 0x41, 0x41, 0x41, 0x22},
    {0x7F, 0x41, 0x41, 0x22, 0x1C}, {0x7F, 0x49, 0x49, 0x49, 0x41}, {0x7F, 0x09, 0x09, 0x09, 0x01},
    {0x3E, 0x41, 0x49, 0x49, 0x7A}, {0x7F, 0x08, 0x08, 0x08, 0x7F}, {0x00, 0x41, 0x7F, 0x41, 0x00},
    {0x20, 0x40, 0x41, 0x3F, 0x01}, {0x7F, 0x08, 0x14, 0x22, 0x41}, {0x7F, 0x40, 0x40, 0x40, 0x40},
    {0x7F, 0x02, 0x0C, 0x02, 0x7F}, {0x7F, 0x04, 0x08, 0x10, 0x7F}, {0x3E, 0x41, 0x41, 0x41, 0x3E},
    {0x7F, 0x09, 0x09, 0x09, 0x06}, {0x3E, 0x41, 0x51, 0x21, 0x5E}, {0x7F, 0x09, 0x19, 0x29, 0x46},
    {0x46, 0x49, 0x49, 0x49, 0x31}, {0x01, 0x01, 0x7F, 0x01, 0x01}, {0x3F, 0x40, 0x40, 0x40, 0x3F},
    {0x1F, 0x20, 0x40, 0x20, 0x1F}, {0x3F, 0x40, 0x38, 0x40, 0x3F}, {0x63, 0x14, 0x08, 0x14, 0x63},
    {0x07, 0x08, 0x70, 0x08, 0x07}, {0x61, 0x51, 0x49, 0x45, 0x43}, {0x00, 0x7F, 0x41, 0x41, 0x00},
    {0x02, 0x04, 0x08, 0x10, 0x20}, {0x00, 0x41, 0x41, 0x7F, 0x00}, {0x04, 0x02, 0x01, 0x02, 0x04},
    {0x40, 0x40, 0x40, 0x40, 0x40}, {0x00, 0x01, 0x02, 0x04, 0x00}, {0x20, 0x54, 0x54, 0x54, 0x78},
    {0x7F, 0x48, 0x44, 0x44, 0x38}, {0x38, 0x44, 0x44, 0x44, 0x20}, {0x38, 0x44, 0x44, 0x48, 0x7F},
    {0x38, 0x54, 0x54, 0x54, 0x18}, {0x08, 0x7E, 0x09, 0x01, 0x02}, {0x0C, 0x52, 0x52, 0x52, 0x3E},
    {0x7F, 0x08, 0x04, 0x04, 0x78}, {0x00, 0x44, 0x7D, 0x40, 0x00}, {0x20, 0x40, 0x44, 0x3D, 0x00},
    {0x7F, 0x10, 0x28, 0x44, 0x00}, {0x00, 0x41, 0x7F, 0x40, 0x00}, {0x7C, 0x04, 0x18, 0x04, 0x78},
    {0x7C, 0x08, 0x04, 0x04, 0x78}, {0x38, 0x44, 0x44, 0x44, 0x38}, {0x7C, 0x14, 0x14, 0x14, 0x08},
    {0x08, 0x14, 0x14, 0x18, 0x7C}, {0x7C, 0x08, 0x04, 0x04, 0x08}, {0x48, 0x54, 0x54, 0x54, 0x20},
    {0x04, 0x3F, 0x44, 0x40, 0x20}, {0x3C, 0x40, 0x40, 0x20, 0x7C}, {0x1C, 0x20, 0x40, 0x20, 0x1C},
    {0x3C, 0x40, 0x30, 0x40, 0x3C}, {0x44, 0x28, 0x10, 0x28, 0x44}, {0x0C, 0x50, 0x50, 0x50, 0x3C},
    {0x44, 0x64, 0x54, 0x4C, 0x44}, {0x00, 0x08, 0x36, 0x41, 0x00}, {0x00, 0x00, 0x7F, 0x00, 0x00},
    {0x00, 0x41, 0x36, 0x08, 0x00}, {0x08, 0x04, 0x08, 0x10, 0x08},
};

// The glyph strip the font is cut from: 6 columns per glyph (the sixth
// carries the magenta marker in row 0), the dots in rows 2 to 8 of 11.
RefPtr<Font> makeDotFont()
{
    constexpr int32_t kGlyphWidth = 6;
    constexpr int32_t kHeight = 11;
    const Size size{95 * kGlyphWidth, kHeight};
    RefPtr<Palette> palette = makeRef<Palette>();
    palette->setColors({Color32::black, Color32::white, Color32::magenta});
    RefPtr<Image8Pal> colours = makeRef<Image8Pal>(size);
    colours->setPalette(palette.get());
    RefPtr<Image8Gray> alpha = makeRef<Image8Gray>(size);
    {
        Image::Access a(colours.get());
        Image::Access b(alpha.get());
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < size.width; ++x) {
                const int32_t glyph = x / kGlyphWidth;
                const int32_t column = x % kGlyphWidth;
                const bool marker = y == 0 && column == kGlyphWidth - 1;
                const bool dot = column < 5 && y >= 2 && y < 9 && (kDots[glyph][column] >> (y - 2) & 1) != 0;
                colours->row(y)[x] = marker ? 2 : dot ? 1 : 0;
                alpha->row(y)[x] = dot ? 255 : 0;
            }
        }
    }
    return makeRef<AntiFont>(WideString("dots"), WideString("built in"), colours.get(), alpha.get(), 1, 0);
}

// The demo's look: the default colours, the dot font, the arrow.
class DemoStyle : public Style {
public:
    DemoStyle()
    {
        fonts_[NormalFont] = makeDotFont();
        normalCursor_ = makeArrowCursor();
    }
    WideString name() const override { return WideString("demoStyle"); }
};

} // namespace

bool parseOptions(const char* command, int argc, char** argv, DemoOptions& options,
                  const std::function<bool(const std::string&)>& extra)
{
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--png" && i + 1 < argc) {
            options.pngPath = argv[++i];
        } else if (a == "--data" && i + 1 < argc) {
            options.dataFolder = argv[++i];
        } else if (!extra || !extra(a)) {
            std::fprintf(stderr, "kyvdemo %s: unknown argument '%s'\n", command, a.c_str());
            return false;
        }
    }
    return true;
}

bool driverOption(const std::string& argument)
{
    if (argument == "-gdi" || argument == "-g") {
        forceGdi = true;
    } else if (argument == "-dx3" || argument == "-3") {
        forceDirectX3 = true;
    } else if (argument == "-dx7" || argument == "-7") {
        allowDirectX7 = true;
        forceGdi = false;
        forceDirectX3 = false;
    } else {
        return false;
    }
    return true;
}

// The image as 0x00RRGGBB pixels, written as a PNG.
bool writeImagePng(Image& image, const std::string& path)
{
    Image::Access access(&image);
    if (!access.ok())
        return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width()) * image.height());
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = 0; x < image.width(); ++x)
            pixels[static_cast<size_t>(y) * image.width() + x] = image.getPixel(Point{x, y}).value() & 0xFFFFFFu;
    return writeRgbPng(path, image.width(), image.height(), pixels);
}

Point centreOf(WWindow* w)
{
    const Point at = w->getScreenPosition();
    return Point{at.x + w->width() / 2, at.y + w->height() / 2};
}

void Script::pressAt(Point at)
{
    send(MousePressEvent(at, kMouseLeft, 0, 0));
    wait(2);
    send(MouseReleaseEvent(at, kMouseLeft, 0, 0));
    wait(2);
}

void Script::click(Point at)
{
    send(MouseMoveEvent(at, 0, 0));
    wait(2);
    pressAt(at);
}

void Script::type(const char* text)
{
    for (const char* c = text; *c; ++c) {
        const uint8_t code = (*c >= 'a' && *c <= 'z') ? static_cast<uint8_t>(*c - 'a' + 'A') : static_cast<uint8_t>(*c);
        send(KeyPressEvent(static_cast<uint8_t>(*c), code, 0, 0));
        send(KeyReleaseEvent(static_cast<uint8_t>(*c), code, 0, 0));
    }
}

void Script::writePicture(Display& display, const std::string& path, int& result)
{
    then([&display, path, &result] {
        if (path.empty())
            return;
        Image* back = display.getBackBuffer();
        if (back && writeImagePng(*back, path)) {
            std::printf("wrote %s (%d x %d)\n", path.c_str(), back->width(), back->height());
        } else {
            std::fprintf(stderr, "kyvdemo: could not write %s\n", path.c_str());
            result = 1;
        }
    });
}

bool useOffscreenWithoutDesktop()
{
    const bool headless = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    if (headless && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return headless;
}

bool startDisplayManagers()
{
    eventManager.setCreated(true);
    eventManager.create();
    displayManager.setCreated(true);
    if (!displayManager.create()) {
        std::fprintf(stderr, "kyvdemo: no display device\n");
        return false;
    }
    return true;
}

bool DemoScreen::open(const char* command, const std::string& dataFolder)
{
    const char* name = command;
    fullscreenOption = false;
    headless = useOffscreenWithoutDesktop();
    if (!startDisplayManagers())
        return false;
    display = displayManager.createDisplay(WideString());
    if (!display || !(display->setMode(800, 600, 0) || display->setMode(800, 600, 32))) {
        std::fprintf(stderr, "kyvdemo: no display mode\n");
        return false;
    }
    auto& window = static_cast<Win32WindowDisplay&>(*display).window();
    window.poll();
    // The window turns active with its first size message; some drivers send none.
    if (!window.isActive())
        window.setActive(true);

    ImageZAR::resetDrawState();
    // The generated content's default style, which the window manager then
    // finds through the style manager; else the one built here.
    fileManager.setCreated(true);
    fileManager.create();
    imageFormatManager.setCreated(true);
    imageFormatManager.create();
    // The resampling filters, as the application registers them (thumbnails, portraits).
    if (filterManager.count() == 0)
        filterManager.registerDefaults();
    const WideString styleFile("gui/def_style.cfg");
    if (!dataFolder.empty())
        fileManager.setSearchPath(WideString::fromUtf8((std::filesystem::path(dataFolder) / "core").string().c_str()));
    if (!dataFolder.empty() && fileManager.exists(styleFile)) {
        styleManager.createDefaultStyle();
    } else {
        if (!dataFolder.empty())
            std::fprintf(stderr, "kyvdemo %s: no style file in %s, the built-in look is used\n", name,
                         dataFolder.c_str());
        builtIn = makeRef<DemoStyle>();
    }
    wm = std::make_unique<WWindowManager>(&app, builtIn.get());
    if (!wm->attachDisplay(display.get())) {
        std::fprintf(stderr, "kyvdemo %s: no style\n", name);
        return false;
    }
    wm->setCursorMode(WideString("software"));
    app.manager = wm.get();
    app.display = display.get();
    app.watchable = !headless;
    if (timers) {
        timeManager.setCreated(true);
        timeManager.create();
    }
    return true;
}

void DemoScreen::play(Script& script)
{
    script.then([this] { app.quit(); });
    eventManager.addDevice(&script);
    app.run();
    eventManager.removeDevice(&script);
}

void DemoScreen::close()
{
    if (timers) {
        timeManager.destroy();
        timeManager.setCreated(false);
    }
    wm.reset();
    builtIn = nullptr;
    if (Style* loaded = styleManager.find(WideString()))
        styleManager.remove(loaded);
    if (display)
        display->destroy();
    display = nullptr;
    displayManager.destroy();
    displayManager.setCreated(false);
    eventManager.destroy();
    eventManager.setCreated(false);
    imageFormatManager.destroy();
    imageFormatManager.setCreated(false);
    fileManager.destroy();
    fileManager.setCreated(false);
}

// An arrow with a transparent surround (a ZAR image keeps the transparency).
RefPtr<Cursor> makeArrowCursor()
{
    RefPtr<Image32> arrow = makeRef<Image32>(Size{16, 24});
    {
        // A new image holds anything: clear it to transparent.
        Image::Access access(arrow.get());
        for (int32_t y = 0; access.ok() && y < arrow->height(); ++y)
            for (int32_t x = 0; x < arrow->width(); ++x)
                arrow->setPixel(Point{x, y}, Color32::rgb(0, 0, 0, 0));
    }
    const Point outline[] = {{0, 0}, {15, 15}, {9, 15}, {13, 23}, {10, 23}, {6, 16}, {0, 21}};
    const Point inside[] = {{2, 4}, {11, 13}, {6, 13}, {10, 21}, {9, 21}, {5, 13}, {2, 17}};
    fillPolygon(*arrow, outline, Color32::black, nullptr);
    fillPolygon(*arrow, inside, Color32::white, nullptr);
    RefPtr<ImageZAR> zar = ImageZAR::constructFromImage(arrow.get(), 0);
    return makeRef<Cursor>(zar.get(), Point{0, 0});
}

} // namespace demo
