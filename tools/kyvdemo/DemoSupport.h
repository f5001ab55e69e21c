#pragma once
// What the kyvdemo screens share: the --png and --data options, the
// application frame that drives a window manager, a script of input played
// one step per poll (clicks, typing, the picture written on the way), the
// set-up of an 800 x 600 display with a window manager in the content's
// default style (or a built-in look) and an image written as a PNG.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "halcyx/app/Application.h"
#include "halcyx/display/Display.h"
#include "halcyx/event/EventDevice.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindowManager.h"

namespace demo {

using namespace halcyx;

// The demos' arrow cursor: white with a black outline on transparent ground.
RefPtr<Cursor> makeArrowCursor();

// ---- The command line.

// What every screen takes: where its picture goes and the data folder.
struct DemoOptions {
    std::string pngPath;
    std::string dataFolder;
};

// Reads "--png <file>" and "--data <folder>"; any other argument goes to
// `extra` (true when it knows it), else it is reported as unknown under the
// command's name. False on an unknown argument.
bool parseOptions(const char* command, int argc, char** argv, DemoOptions& options,
                  const std::function<bool(const std::string&)>& extra = {});
// Takes a display driver switch (-gdi, -dx3, -dx7 or -g, -3, -7); false for
// any other argument.
bool driverOption(const std::string& argument);

// Without a desktop (no DISPLAY, no WAYLAND_DISPLAY) the window goes to the
// offscreen video driver unless one is chosen; true when headless.
bool useOffscreenWithoutDesktop();
// Creates the event manager and the display manager, which registers the
// display devices; false (reported) when no device can be had.
bool startDisplayManagers();

// ---- The application frame and the script.

class DemoApp : public Application {
public:
    bool poll() override
    {
        manager->deleteClosedWindows();
        const bool busy = eventManager.pollDevices();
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
    // Presses and releases the left button at a point, two polls after each.
    void pressAt(Point at);
    // Moves the pointer to a point first, as the display's window does before a press there.
    void click(Point at);
    // Presses and releases a key per character (a letter's key code is its capital's).
    void type(const char* text);
    // Writes the display's back buffer as a PNG when a path is given and says
    // so; on failure, says so and sets the result to 1.
    void writePicture(Display& display, const std::string& path, int& result);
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

// The centre of a window on the screen.
Point centreOf(WWindow* w);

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

// A display, the managers it needs and a window manager over it.
struct DemoScreen {
    // Opens the display (windowed) and the managers, the time manager too when
    // asked for timers; with a data folder, the style is its default style.
    // False (reported under the command's name) on failure.
    bool open(const char* command, const std::string& dataFolder);
    // Plays the script through the application's loop; it ends by quitting.
    void play(Script& script);
    // Closes what open made, in reverse.
    void close();

    RefPtr<Display> display;
    RefPtr<Style> builtIn;
    DemoApp app;
    std::unique_ptr<WWindowManager> wm;
    bool headless = false;
    bool timers = false;
};

// Writes the image as an RGB PNG; false on failure.
bool writeImagePng(Image& image, const std::string& path);

} // namespace demo
