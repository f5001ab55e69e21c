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

#include <cstdio>
#include <string>

#include "DemoSupport.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindowManager.h"
#include "halcyx/window/WindowEvent.h"

using namespace halcyx;
using demo::Panel;
using demo::Script;

namespace {

// ---- Windows.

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

} // namespace

int runWindowsDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    if (!demo::parseOptions("windows", argc, argv, options, demo::driverOption))
        return 2;
    demo::DemoScreen screen;
    if (!screen.open("windows", options.dataFolder))
        return 1;

    int result = 0;
    {
        Desk desk(*screen.wm);
        RefPtr<Script> script = makeRef<Script>();
        script->send(MouseMoveEvent(Point{600, 300}, 0, 0));
        script->wait(3);
        script->send(MouseMoveEvent(demo::centreOf(desk.ok), 0, 0));
        script->wait(3);
        script->pressAt(demo::centreOf(desk.ok));
        script->pressAt(demo::centreOf(desk.open));
        // From here on the steps play inside the dialog's modal loop.
        script->then([&] { eventManager.sendEvent(MouseMoveEvent(demo::centreOf(desk.dialogOk), 0, 0)); });
        script->wait(3);
        script->writePicture(*screen.display, options.pngPath, result);
        script->then([&] {
            const Point at = demo::centreOf(desk.dialogOk);
            eventManager.sendEvent(MousePressEvent(at, kMouseLeft, 0, 0));
            eventManager.sendEvent(MouseReleaseEvent(at, kMouseLeft, 0, 0));
        });
        script->wait(4);
        screen.play(*script);
        std::printf("%d frames\n", screen.app.frames);
    }
    screen.close();
    return result;
}
