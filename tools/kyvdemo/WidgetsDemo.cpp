// kyvdemo widgets: the engine's widgets on a display. Four panels hold push
// and repeating buttons with a progress bar, three check boxes that a group
// box makes a one-of-many choice, an edit box with a slider and a scroll
// bar, and a pane of marked-up text (colours, justification, wrapping). A
// log at the bottom writes down what the widgets report. Scripted input,
// sent to the event manager as the display's window sends it, hovers and
// clicks the button, clicks a check box, presses on the slider and types
// into the edit box; then the back buffer is written as a PNG.
#include "WidgetsDemo.h"

#include <cstdio>
#include <string>

#include "DemoSupport.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WHorizontalSlider.h"
#include "halcyx/gui/WProgressBar.h"
#include "halcyx/gui/WScrollBar.h"
#include "halcyx/gui/WScroller.h"
#include "halcyx/gui/WSpeedButton.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindowManager.h"

using namespace halcyx;
using demo::Panel;
using demo::Script;

namespace {

constexpr uint8_t kReturnKey = 10;

const char* const kMarkedUp =
    "<Jc><Cy>MARKED-UP TEXT<C->\n"
    "<Jl>Tags change the colour: <Cr>red<C->, <Cg>green<C->, <Cb>blue<C->, <Co>orange<C-> and "
    "<rgb:200,120,255>any rgb<C->. A long line wraps at the pane's width "
    "and the pane scrolls when the text is taller than it.\n"
    "<Jr><Cc>right justified<C->\n"
    "<Jc>centred, with a <b+>highlighted<b-> word\n"
    "<Jl><Cm>1.<C-> first\n<Cm>2.<C-> second\n<Cm>3.<C-> third\n";

// The screen and what its widgets report.
class Board : public EventHandler {
public:
    explicit Board(WWindowManager& wm)
    {
        Font* font = wm.style() ? wm.style()->normalFont() : nullptr;
        auto* back = new Panel(&wm, Rect{0, 0, wm.width(), wm.height()}, "CINDERMARCH SKIRMARK - WIDGETS");

        auto* buttons = new Panel(back, Rect{20, 30, 390, 200}, "BUTTONS");
        press =
            new WButton(buttons, Rect{20, 35, 190, 70}, EventCallback(this, &Board::pressed), WideString("PRESS ME"));
        new WSpeedButton(buttons, Rect{210, 38, 240, 68}, EventCallback(this, &Board::less), WideString("-"));
        new WSpeedButton(buttons, Rect{250, 38, 280, 68}, EventCallback(this, &Board::more), WideString("+"));
        count_ = new WText(buttons, Rect{290, 38, 350, 68}, WideString("3"), Style::AlignCenter);
        new WText(buttons, Rect{20, 85, 350, 105}, WideString("Progress: 60%"), Style::AlignLeft);
        auto* bar = new WProgressBar(buttons, Rect{20, 110, 350, 135});
        bar->setFraction(0.6f);

        auto* choices = new Panel(back, Rect{410, 30, 780, 200}, "CHOICES");
        auto* group = new WGroupBox(choices, Rect{15, 28, 355, 155});
        const char* names[] = {"LOW", "MEDIUM", "HIGH"};
        for (int i = 0; i < 3; ++i)
            boxes[i] = new WCheckBox(group, Rect{15, 12 + i * 38, 200, 40 + i * 38},
                                     EventCallback(this, &Board::checked), WideString(names[i]), false);
        group->selectCheckBox(boxes[1]);

        auto* entry = new Panel(back, Rect{20, 210, 390, 400}, "ENTRY");
        new WText(entry, Rect{20, 30, 350, 50}, WideString("Name:"), Style::AlignLeft);
        edit = new WEditBox(entry, Rect{20, 52, 320, 74}, WideString("type here"), EventCallback(this, &Board::typed));
        new WText(entry, Rect{20, 90, 300, 110}, WideString("Volume:"), Style::AlignLeft);
        slider = new WHorizontalSlider(entry, Point{20, 115}, 200, 60, EventCallback(this, &Board::slid));
        auto* scroll = new WScrollBar(entry, Rect{340, 30, 356, 175}, EventCallback(this, &Board::scrolled));
        scroll->scroller()->setMaximum(100);
        scroll->scroller()->setPageSize(20);
        scroll->scroller()->setPosition(30, false);

        auto* text = new Panel(back, Rect{410, 210, 780, 400}, "TEXT");
        auto* pane = new WTextList(text, Rect{15, 28, 355, 180}, font);
        pane->replaceText(WideString(kMarkedUp), 0);

        auto* log = new Panel(back, Rect{20, 410, 780, 580}, "LOG");
        log_ = new WText(log, Rect{15, 28, 745, 160}, WideString(""), Style::WrapLeft);
    }

    void pressed(const ButtonPressEvent&) { note("PRESS ME pressed."); }
    void less(const ButtonPressEvent&) { setCount(count_value_ - 1); }
    void more(const ButtonPressEvent&) { setCount(count_value_ + 1); }
    void checked(const CheckBoxChangeEvent& e)
    {
        auto* box = static_cast<WCheckBox*>(e.source);
        note(narrow(box->captionLabel()->text()) + (e.checked ? " checked." : " unchecked."));
    }
    void typed(const TextChangedEvent& e) { note("Text: " + narrow(e.text) + "."); }
    void slid(const SliderChangedEvent& e) { note("Volume " + std::to_string(e.value) + "."); }
    void scrolled(const ScrollEvent& e) { note("Scrolled to " + std::to_string(e.position) + "."); }

    WButton* press = nullptr;
    WCheckBox* boxes[3] = {};
    WEditBox* edit = nullptr;
    WHorizontalSlider* slider = nullptr;

private:
    static std::string narrow(const WideString& w)
    {
        std::string out;
        for (char16_t c : w)
            out.push_back(c < 128 ? static_cast<char>(c) : '?');
        return out;
    }
    void setCount(int32_t value)
    {
        count_value_ = value;
        count_->setText(WideString(std::to_string(value).c_str()));
    }
    void note(const std::string& line)
    {
        lines_ += line + " ";
        log_->setText(WideString(lines_.c_str()));
    }

    WText* count_ = nullptr;
    int32_t count_value_ = 3;
    WText* log_ = nullptr;
    std::string lines_;
};

} // namespace

int runWidgetsDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    if (!demo::parseOptions("widgets", argc, argv, options))
        return 2;
    demo::DemoScreen screen;
    // The edit box's caret and the repeating buttons run on timers.
    screen.timers = true;
    if (!screen.open("widgets", options.dataFolder))
        return 1;

    int result = 0;
    {
        Board board(*screen.wm);
        RefPtr<Script> script = makeRef<Script>();
        script->send(MouseMoveEvent(Point{600, 300}, 0, 0));
        script->wait(3);
        script->click(demo::centreOf(board.press));
        script->click(demo::centreOf(board.boxes[2]));
        const Point track = board.slider->getScreenPosition();
        script->click(Point{track.x + 150, track.y + 8});
        script->click(demo::centreOf(board.edit));
        script->type("Skirmark");
        script->send(KeyPressEvent(0, kReturnKey, 0, 0));
        script->send(KeyReleaseEvent(0, kReturnKey, 0, 0));
        script->wait(2);
        // Type once more without committing, so the caret shows.
        script->click(demo::centreOf(board.edit));
        script->type("Cinder");
        script->wait(3);
        script->writePicture(*screen.display, options.pngPath, result);
        screen.play(*script);
        std::printf("%d frames\n", screen.app.frames);
    }
    screen.close();
    return result;
}
