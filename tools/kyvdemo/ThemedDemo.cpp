/*
 * Builds one screen of themed widgets, plays scripted mouse and key input over it, saves a picture
 * and returns an exit code. The Board constructor makes the whole widget tree under a single
 * Ground window and keeps pointers to the widgets the script needs. runThemedDemo opens the screen
 * and loads the language table before it builds the Board, then records the script's steps. They
 * run in screen.play, so what they refer to has to live until that call returns.
 */
#include "ThemedDemo.h"

#include <cstdio>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVCheckBox.h"
#include "common/WKYVEditBox.h"
#include "common/WKYVIntBox.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVLiteText.h"
#include "common/WKYVMediumText.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVPullDownList.h"
#include "common/WKYVSelectText.h"
#include "common/WKYVSlider.h"
#include "common/WKYVSpinnerLarge.h"
#include "common/WKYVSpinnerSmall.h"
#include "common/WKYVText.h"
#include "common/WPullDownColorList.h"
#include "common/WSegmentColorPicker.h"
#include "common/TintPresets.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/EventHandler.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/window/WindowEvent.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/window/WWindowManager.h"

using namespace halcyx;
using demo::Script;

namespace {

// A dark ground with a thin amber rule under each group's heading.
class Ground : public WWindow {
public:
    // Takes the parent's size once, at construction, and lies at its origin, so positions on the
    // ground equal positions in the parent.
    explicit Ground(WWindow* parent) : WWindow(parent, Rect{0, 0, parent->width(), parent->height()}) {}
    void draw(DrawContext& context) override
    {
        // The fill has to come first, or it would paint over the rules.
        context.rect(Rect{0, 0, width(), height()}, Color32::rgb(18, 20, 22, 255), true);
        // Each rule is one pixel high and stops 16 pixels short of both sides. The first lies
        // below the title, which ends at y 44; the second parts the upper widgets from the entry
        // row that starts at y 256.
        for (int32_t y : {48, 250})
            context.rect(Rect{16, y, width() - 16, y + 1}, Color32::rgb(200, 120, 40, 255), true);
    }
};

// Deriving from EventHandler lets the methods below serve as callback targets. The callbacks hold
// this Board's address, so it must stay alive while the widgets can still report. It never deletes
// the widgets itself.
class Board : public EventHandler {
public:
    explicit Board(WWindowManager& wm)
    {
        auto* ground = new Ground(&wm);
        new kyv::WKYVLargeText(ground, Rect{20, 12, 500, 44}, WideString("CINDERMARCH SKIRMARK - THEMED"), 0);

        // The last argument selects the button size: 0 here is the big one, 1 and 2 are the other
        // two. Only this button is kept, because the script holds it down.
        deploy = new kyv::WKYVButton(ground, Point{20, 56}, EventCallback(this, &Board::pressed),
                                     WideString("Deploy squad"), 0);
        new kyv::WKYVButton(ground, Point{20, 110}, EventCallback(this, &Board::pressed), WideString("Inventory"), 1);
        new kyv::WKYVButton(ground, Point{20, 140}, EventCallback(this, &Board::pressed), WideString("Ok"), 2);
        auto* locked =
            new kyv::WKYVButton(ground, Point{130, 140}, EventCallback(this, &Board::pressed), WideString("Locked"), 2);
        locked->setEnabled(false);

        // Starts unchecked, so the script's single click leaves it checked in the picture.
        filter = new kyv::WKYVCheckBox(ground, Point{20, 175}, EventCallback(this, &Board::checked),
                                       WideString("Language filter"), false);
        new kyv::WKYVCheckBox(ground, Point{20, 200}, EventCallback(this, &Board::checked),
                              WideString("Show tool tips"), true);
        new kyv::WKYVSlider(ground, Point{20, 225}, 0.6f, EventCallback(this, &Board::slid));

        new kyv::WKYVMediumText(ground, Rect{300, 56, 460, 76}, WideString("Turn"), 0);
        turn = new kyv::WKYVSpinnerLarge(ground, Point{380, 56}, 3);
        // Starts one below the 42 that the script sets later, so that step makes a visible change.
        turn->setValue(41);
        new kyv::WKYVMediumText(ground, Rect{300, 96, 460, 116}, WideString("Ammunition"), 0);
        ammo = new kyv::WKYVSpinnerSmall(ground, Point{400, 98}, 4);
        // Starts one above the script's target, so the roll goes from 120 down to 119.
        ammo->setValue(120);
        new kyv::WKYVLiteText(ground, Rect{300, 130, 560, 146}, WideString("Lite text for small print"), 0);
        new kyv::WKYVText(ground, Rect{300, 150, 560, 166}, WideString("Console text: all quiet"), 0);
        auto* hp = new kyv::WKYVSelectText(ground, Rect{300, 170, 560, 186}, EventCallback(this, &Board::picked),
                                           WideString("Hit points"), 0);
        hp->secondColumn = 150;
        hp->setSecondText(WideString("24/30"));
        auto* lit = new kyv::WKYVSelectText(ground, Rect{300, 190, 560, 206}, EventCallback(this, &Board::picked),
                                            WideString("Selected line"), 0);
        lit->setHighlighted(true);

        new kyv::WKYVMediumText(ground, Rect{20, 256, 200, 276}, WideString("Name"), 0);
        name = new kyv::WKYVEditBox(ground, Rect{20, 278, 220, 292}, WideString(), EventCallback(this, &Board::typed));
        new kyv::WKYVMediumText(ground, Rect{240, 256, 360, 276}, WideString("Squad size"), 0);
        new kyv::WKYVIntBox(ground, Rect{240, 278, 300, 292}, 6, EventCallback(this, &Board::typed));
        auto* list =
            new kyv::WKYVPullDownList(ground, Rect{20, 310, 200, 326}, EventCallback(this, &Board::chose), true);
        list->setEntries({WideString("Ash Road"), WideString("Kiln Gate"), WideString("Cinder Fields")});
        list->setSelectedIndex(1);
        auto* colours =
            new kyv::WPullDownColorList(ground, Rect{220, 310, 260, 326}, EventCallback(this, &Board::chose));
        colours->setColors(kyv::encounterTintPresets);
        colours->setSelectedIndex(3);
        // Index 4 reads the fifth hair preset, so that table must keep at least five entries.
        new kyv::WSegmentColorPicker(ground, Point{620, 56}, kyv::hairTintPresets[4],
                                     EventCallback(this, &Board::chose), 3);

        // A message box left open over everything; its buttons would close it.
        auto* box = kyv::WKYVMessageBox::create(
            ground, WideString("Fall back to the <Cy>march road<C->?\nThe squad keeps its ground."), 1 | 2);
        // At y 414 the box starts below the row of lists, which ends at y 326, and so stays clear
        // of the widgets the script clicks.
        box->moveTo(Point{380, 414});
    }

    // The handlers are empty because the picture shows the widgets' own state. Each parameter type
    // still has to match the event its widget reports.
    void pressed(const ButtonPressEvent&) {}
    void checked(const CheckBoxChangeEvent&) {}
    void slid(const SliderChangedEvent&) {}
    void picked(const WindowEvent&) {}
    void typed(const TextChangedEvent&) {}
    void chose(const WindowEvent&) {}

    kyv::WKYVButton* deploy = nullptr;
    kyv::WKYVCheckBox* filter = nullptr;
    // The base type is enough for both spinners, large and small, as the script only sets or rolls
    // their values.
    kyv::WKYVSpinner* turn = nullptr;
    kyv::WKYVSpinner* ammo = nullptr;
    kyv::WKYVEditBox* name = nullptr;
};

} // namespace

// Returns 2 when the options can't be parsed and 1 when the screen doesn't open; otherwise it
// returns result, which starts at 0 and is handed to the picture step.
int runThemedDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    if (!demo::parseOptions("themed", argc, argv, options))
        return 2;
    demo::DemoScreen screen;
    screen.timers = true;
    if (!screen.open("themed", options.dataFolder))
        return 1;
    // Button captions come from the gui text table of the content.
    if (fileManager.exists(WideString("locale/gui/gui_text.txt")))
        kyv::language.load(WideString("locale"));

    int result = 0;
    {
        // The inner block destroys the board and the script before screen.close() runs. result is
        // declared outside it, so it survives for the return.
        Board board(*screen.wm);
        RefPtr<Script> script = makeRef<Script>();
        script->wait(3);
        script->click(demo::centreOf(board.filter));
        // The click comes before the typing so that the keys go to the name box.
        script->click(demo::centreOf(board.name));
        script->type("Rook");
        // Captures by reference and runs during play, so board has to outlive that call.
        script->then([&] {
            board.turn->setValue(42);
            board.ammo->rollToValue(119);
        });
        // Hold the big button down, so its "dn" overlay shows in the picture.
        const Point deploy = demo::centreOf(board.deploy);
        script->send(MouseMoveEvent(deploy, 0, 0));
        script->wait(2);
        // The release is sent only after the picture is written; sending it earlier would lose the
        // pressed look.
        script->send(MousePressEvent(deploy, kMouseLeft, 0, 0));
        script->wait(3);
        script->writePicture(*screen.display, options.pngPath, result);
        // Ends the press at the far corner, well away from the button near the top left.
        script->send(MouseReleaseEvent(Point{790, 590}, kMouseLeft, 0, 0));
        script->wait(2);
        screen.play(*script);
        std::printf("%d frames\n", screen.app.frames);
    }
    screen.close();
    return result;
}
