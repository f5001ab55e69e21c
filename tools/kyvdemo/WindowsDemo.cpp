// kyvdemo windows: the window system on a display. A window manager over an
// 800 x 600 display (windowed; the offscreen driver when headless) shows a
// desk with two panels: one of texts drawn left, centred, right, underlined
// and wrapped, one of buttons. The buttons act as the engine's widgets do:
// they take the capture while the left button is down on them, decide on
// release, and report through a callback in the deferred pass. Scripted
// input, sent to the event manager as the display's window sends it, hovers
// and presses the buttons; one of them runs a modal dialog in a nested loop,
// and from inside that loop the back buffer is written as a PNG before the
// dialog's Ok closes it. With --data the look is the default style read from
// the generated content (its fonts and cursor); without, a style built in
// code with a 5 x 7 dot font and an arrow.
#include "WindowsDemo.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PngWriter.h"
#include "halcyx/app/Application.h"
#include "halcyx/display/Cursor.h"
#include "halcyx/display/DisplayManager.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/Win32WindowDisplay.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/EventDevice.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/font/AntiFont.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageDraw.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/style/StyleManager.h"
#include "halcyx/window/WWindowManager.h"
#include "halcyx/window/WindowEvent.h"

using namespace halcyx;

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

// An arrow with a transparent surround.
RefPtr<Cursor> makeArrow()
{
    RefPtr<Image32> arrow = makeRef<Image32>(Size{12, 19});
    {
        Image::Access access(arrow.get());
        for (int32_t y = 0; y < arrow->height(); ++y)
            for (int32_t x = 0; x < arrow->width(); ++x)
                arrow->setPixel(Point{x, y}, Color32::rgb(0, 0, 0, 0));
    }
    const Point outline[] = {{0, 0}, {11, 11}, {7, 11}, {10, 18}, {8, 18}, {5, 12}, {0, 16}};
    const Point inside[] = {{1, 3}, {8, 10}, {5, 10}, {8, 17}, {7, 17}, {4, 11}, {1, 14}};
    fillPolygon(*arrow, outline, Color32::black, nullptr);
    fillPolygon(*arrow, inside, Color32::white, nullptr);
    RefPtr<ImageZAR> zar = ImageZAR::constructFromImage(arrow.get(), 0);
    return makeRef<Cursor>(zar.get(), Point{0, 0});
}

// The demo's look: the default colours, the dot font, the arrow.
class DemoStyle : public Style {
public:
    DemoStyle()
    {
        fonts_[NormalFont] = makeDotFont();
        normalCursor_ = makeArrow();
    }
    WideString name() const override { return WideString("demoStyle"); }
};

// ---- Windows.

// A raised panel with a title bar.
class Panel : public WWindow {
public:
    Panel(WWindow* parent, const Rect& r, const char* title) : WWindow(parent, r) { setText(WideString(title)); }
    void draw(DrawContext& context) override
    {
        Style* s = style();
        s->drawRaisedPanel(context, Rect{0, 0, width(), height()}, true);
        context.rect(Rect{3, 3, width() - 3, 19}, s->titlebarFillColor().toColor32(), true);
        s->drawText(context, nullptr, s->titlebarTextColor(), Rect{3, 3, width() - 3, 19}, text(), Style::AlignCenter,
                    false);
    }
};

// A text in its rectangle with an alignment; the mouse passes through it.
class Label : public WWindow {
public:
    Label(WWindow* parent, const Rect& r, const char* text, int32_t alignment, bool underline = false)
        : WWindow(parent, r), alignment_(alignment), underline_(underline)
    {
        setText(WideString(text));
        setMouseTransparent(true);
        setPaintTransparent(true);
    }
    void draw(DrawContext& context) override
    {
        style()->drawText(context, nullptr, style()->windowTextColor(), Rect{0, 0, width(), height()}, text(),
                          alignment_, underline_);
    }
    void onTextChanged() override { invalidate(); }

private:
    int32_t alignment_;
    bool underline_;
};

// A push button: pressed while the left button is down on it (holding the
// capture), clicked when it is released over it.
class Button : public WWindow {
public:
    Button(WWindow* parent, const Rect& r, const char* caption, const EventCallback& clicked)
        : WWindow(parent, r), clicked_(clicked)
    {
        setText(WideString(caption));
    }
    void draw(DrawContext& context) override
    {
        Style* s = style();
        const Rect all{0, 0, width(), height()};
        if (down_)
            s->drawPressedButton(context, all, true);
        else
            s->drawRaisedButton(context, all, true);
        const ColorVector colour = isMouseInside() ? s->buttonYellowColor() : s->buttonTextColor();
        const int32_t shift = down_ ? 1 : 0;
        s->drawText(context, nullptr, colour, Rect{shift, shift, width() + shift, height() + shift}, text(),
                    Style::AlignCenter, false);
        if (isFocused())
            context.rect(Rect{4, 4, width() - 4, height() - 4}, s->panelLightColor().toColor32(), false);
    }
    uint8_t onMousePress(const Point&, uint8_t button, KeyModifiers) override
    {
        if (button != kMouseLeft)
            return 0;
        down_ = true;
        captureMouse();
        invalidate();
        return 1;
    }
    uint8_t onMouseRelease(const Point& p, uint8_t button, KeyModifiers) override
    {
        if (button != kMouseLeft || !down_)
            return 0;
        down_ = false;
        releaseMouse();
        invalidate();
        if (hitTest(p))
            clicked_.fire(WindowEvent(this));
        return 1;
    }
    void onMouseEnter(const Point&) override { invalidate(); }
    void onMouseLeave() override { invalidate(); }
    void onFocusGained() override { invalidate(); }
    void onFocusLost() override { invalidate(); }

private:
    EventCallback clicked_;
    bool down_ = false;
};

// ---- The application frame and the script.

class DemoApp : public Application {
public:
    bool poll() override
    {
        manager->deleteClosedWindows();
        bool busy = false;
        std::vector<EventDevice*> devices;
        eventManager.getDevices(devices);
        for (EventDevice* d : devices)
            busy = d->poll() || busy;
        return eventManager.processDeferred() || busy;
    }
    void update() override { manager->frameUpdate(); }
    void draw() override
    {
        if (display->isReady())
            manager->draw();
        // A guard: the script ends the run long before.
        if (++frames > 600)
            quit();
        if (watchable)
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    bool init() override { return true; }
    void uninit() override {}

    WWindowManager* manager = nullptr;
    Display* display = nullptr;
    int32_t frames = 0;
    bool watchable = false;
};

// Plays one step per poll: input events sent as the display's window sends
// them, or an action of the demo.
class Script : public EventDevice {
public:
    void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void send(const Event& e)
    {
        std::shared_ptr<Event> copy(e.clone());
        then([copy] { eventManager.sendEvent(*copy); });
    }
    void wait(int32_t polls)
    {
        for (int32_t i = 0; i < polls; ++i)
            then([] {});
    }
    bool poll() override
    {
        if (next_ >= steps_.size())
            return false;
        // The step may run a nested loop that polls this script again.
        const std::function<void()> step = steps_[next_++];
        step();
        return true;
    }

private:
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};

// What happens on the screen: the buttons' callbacks and the modal dialog.
class Desk : public EventHandler {
public:
    explicit Desk(WWindowManager& wm) : wm_(wm)
    {
        auto* back = new Panel(&wm, Rect{0, 0, wm.width(), wm.height()}, "CINDERMARCH SKIRMARK - WINDOWS");
        auto* texts = new Panel(back, Rect{30, 40, 390, 380}, "TEXTS");
        new Label(texts, Rect{15, 30, 345, 50}, "LEFT ALIGNED", Style::AlignLeft);
        new Label(texts, Rect{15, 55, 345, 75}, "Centred text", Style::AlignCenter);
        new Label(texts, Rect{15, 80, 345, 100}, "right aligned 123", Style::AlignRight);
        new Label(texts, Rect{15, 105, 345, 125}, "Underlined", Style::AlignLeft, true);
        new Label(texts, Rect{15, 135, 345, 320},
                  "Wrapped text flows into lines that fit the box: each word is measured and "
                  "a word that would run past the right edge starts the next line.",
                  Style::WrapLeft);
        auto* buttons = new Panel(back, Rect{410, 40, 770, 380}, "BUTTONS");
        ok = new Button(buttons, Rect{30, 40, 330, 80}, "OK", EventCallback(this, &Desk::okClicked));
        open = new Button(buttons, Rect{30, 100, 330, 140}, "OPEN DIALOG", EventCallback(this, &Desk::openClicked));
        new Button(buttons, Rect{30, 160, 330, 200}, "NOTHING", EventCallback());
        auto* status = new Panel(back, Rect{30, 400, 770, 570}, "LOG");
        log_ = new Label(status, Rect{15, 30, 725, 160}, "", Style::WrapLeft);
    }

    // The centre of a window on the screen.
    static Point centre(WWindow* w)
    {
        const Point at = w->getScreenPosition();
        return Point{at.x + w->width() / 2, at.y + w->height() / 2};
    }

    void okClicked(const WindowEvent&) { note("OK CLICKED."); }
    void openClicked(const WindowEvent&)
    {
        note("DIALOG OPENED.");
        auto* dialog = new Panel(&wm_, Rect{0, 0, 340, 150}, "A MODAL DIALOG");
        dialog->centerInParent();
        new Label(dialog, Rect{15, 30, 325, 90},
                  "This dialog runs in a nested loop: clicks anywhere go to it until its Ok closes it.",
                  Style::WrapCenter);
        dialogOk = new Button(dialog, Rect{120, 100, 220, 135}, "OK", EventCallback(dialog, &WWindow::closeOk));
        const int32_t code = dialog->runModal();
        dialogOk = nullptr;
        note("DIALOG RETURNED " + std::to_string(code) + ".");
    }

    Button* ok = nullptr;
    Button* open = nullptr;
    Button* dialogOk = nullptr;

private:
    void note(const std::string& line)
    {
        lines_ += line + " ";
        log_->setText(WideString(lines_.c_str()));
    }

    WWindowManager& wm_;
    Label* log_ = nullptr;
    std::string lines_;
};

// The back buffer as 0x00RRGGBB pixels, written as a PNG.
bool writeBackBuffer(Display& display, const std::string& path)
{
    Image* back = display.getBackBuffer();
    if (!back)
        return false;
    Image::Access access(back);
    if (!access.ok())
        return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(back->width()) * back->height());
    for (int32_t y = 0; y < back->height(); ++y)
        for (int32_t x = 0; x < back->width(); ++x)
            pixels[static_cast<size_t>(y) * back->width() + x] = back->getPixel(Point{x, y}).value() & 0xFFFFFFu;
    return writeRgbPng(path, back->width(), back->height(), pixels);
}

} // namespace

int runWindowsDemo(int argc, char** argv)
{
    std::string pngPath;
    std::string dataFolder;
    fullscreenOption = false;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--png" && i + 1 < argc) {
            pngPath = argv[++i];
        } else if (a == "--data" && i + 1 < argc) {
            dataFolder = argv[++i];
        } else if (a == "-gdi" || a == "-g") {
            forceGdi = true;
        } else if (a == "-dx3" || a == "-3") {
            forceDirectX3 = true;
        } else if (a == "-dx7" || a == "-7") {
            allowDirectX7 = true;
            forceGdi = false;
            forceDirectX3 = false;
        } else {
            std::fprintf(stderr, "kyvdemo windows: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    const bool headless = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    if (headless && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);

    eventManager.setCreated(true);
    eventManager.create();
    displayManager.setCreated(true);
    if (!displayManager.create()) {
        std::fprintf(stderr, "kyvdemo: no display device\n");
        return 1;
    }
    RefPtr<Display> display = displayManager.createDisplay(WideString());
    if (!display || !(display->setMode(800, 600, 0) || display->setMode(800, 600, 32))) {
        std::fprintf(stderr, "kyvdemo: no display mode\n");
        return 1;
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
    RefPtr<DemoStyle> builtIn;
    const WideString styleFile("gui/def_style.cfg");
    if (!dataFolder.empty())
        fileManager.setSearchPath(WideString::fromUtf8((std::filesystem::path(dataFolder) / "core").string().c_str()));
    if (!dataFolder.empty() && fileManager.exists(styleFile)) {
        styleManager.createDefaultStyle();
    } else {
        if (!dataFolder.empty())
            std::fprintf(stderr, "kyvdemo windows: no style file in %s, the built-in look is used\n",
                         dataFolder.c_str());
        builtIn = makeRef<DemoStyle>();
    }
    DemoApp app;
    auto wm = std::make_unique<WWindowManager>(&app, builtIn.get());
    if (!wm->attachDisplay(display.get())) {
        std::fprintf(stderr, "kyvdemo windows: no style\n");
        return 1;
    }
    wm->setCursorMode(WideString("software"));
    app.manager = wm.get();
    app.display = display.get();
    app.watchable = !headless;

    int result = 0;
    {
        Desk desk(*wm);
        RefPtr<Script> script = makeRef<Script>();
        auto click = [&](Point at) {
            script->send(MousePressEvent(at, kMouseLeft, 0, 0));
            script->wait(2);
            script->send(MouseReleaseEvent(at, kMouseLeft, 0, 0));
            script->wait(2);
        };
        script->send(MouseMoveEvent(Point{600, 300}, 0, 0));
        script->wait(3);
        script->send(MouseMoveEvent(Desk::centre(desk.ok), 0, 0));
        script->wait(3);
        click(Desk::centre(desk.ok));
        click(Desk::centre(desk.open));
        // From here on the steps play inside the dialog's modal loop.
        script->then([&] { eventManager.sendEvent(MouseMoveEvent(Desk::centre(desk.dialogOk), 0, 0)); });
        script->wait(3);
        script->then([&] {
            if (pngPath.empty())
                return;
            if (writeBackBuffer(*display, pngPath)) {
                std::printf("wrote %s (%d x %d)\n", pngPath.c_str(), display->getBackBuffer()->width(),
                            display->getBackBuffer()->height());
            } else {
                std::fprintf(stderr, "kyvdemo: could not write %s\n", pngPath.c_str());
                result = 1;
            }
        });
        script->then([&] {
            const Point at = Desk::centre(desk.dialogOk);
            eventManager.sendEvent(MousePressEvent(at, kMouseLeft, 0, 0));
            eventManager.sendEvent(MouseReleaseEvent(at, kMouseLeft, 0, 0));
        });
        script->wait(4);
        script->then([&] { app.quit(); });
        eventManager.addDevice(script.get());
        app.run();
        eventManager.removeDevice(script.get());
        std::printf("%d frames\n", app.frames);
    }
    wm.reset();
    builtIn = nullptr;
    if (Style* loaded = styleManager.find(WideString()))
        styleManager.remove(loaded);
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
    return result;
}
