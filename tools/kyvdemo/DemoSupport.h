#pragma once
// What the kyvdemo screens share: the application frame that drives a window
// manager, a script of input played one step per poll, the set-up of an
// 800 x 600 display with a window manager in the content's default style
// (or a built-in look) and the back buffer written as a PNG.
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
    // Opens the display and the managers; with a data folder, the style is its
    // default style. False (reported under the command's name) on failure.
    bool open(const char* command, const std::string& dataFolder);
    // Closes what open made, in reverse.
    void close();

    RefPtr<Display> display;
    RefPtr<Style> builtIn;
    DemoApp app;
    std::unique_ptr<WWindowManager> wm;
    bool headless = false;
};

// Writes the display's back buffer as an RGB PNG; false on failure.
bool writeBackBuffer(Display& display, const std::string& path);

} // namespace demo
