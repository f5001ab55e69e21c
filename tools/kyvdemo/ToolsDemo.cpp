#include "ToolsDemo.h"

#include <cstdio>

#include "DemoSupport.h"
#include "GameDialogsDemo.h"
#include "common/Language.h"
#include "common/LogList.h"
#include "common/WLog.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/window/WWindowManager.h"
#include "halcyx/window/WindowEvent.h"
#include "main_menu/WGrapher.h"

using namespace halcyx;
using demo::Script;

namespace {

// The grapher under everything, showing normal deviates of the game's
// generator against each other.
kyv::WGrapher* placeGrapher(WWindowManager& root)
{
    auto* grapher = new kyv::WGrapher(&root, Rect{0, 0, root.width(), root.height()});
    const WindowEvent press(grapher);
    grapher->nextSource(press);    // the game's generator
    grapher->nextTransform(press); // ... through the Cauchy transform,
    grapher->nextTransform(press); // the exponential one
    grapher->nextTransform(press); // and on to the normal one
    grapher->nextPlotMode(press);  // x and y both from it
    return grapher;
}

// The log window with a few warnings of a run, low on the screen.
void placeLog(WWindowManager& root)
{
    for (const char* line :
         {"main_menu(46): warning: Couldn't open png\n", "common/file_processor(47): warning: getFolder failed\n",
          "halcyx/imageformat/ImageFormatManager.cpp(93): warning: Could not match file format "
          "with any implemented device\n"})
        kyv::addLogLine(WideString(line));
    auto* log = new kyv::WLog(&root);
    log->moveTo(Point{0, root.height() - log->height()});
}

// The stack-count dialog at the top right and a perk pick list in the
// middle, both over the grapher and above the log window.
void placeFurtherWindows(WWindowManager& root)
{
    demo::placeGameDialogs(&root, Point{root.width() - 170, 130}, Rect{0, 100, root.width(), root.height() - 140});
}

} // namespace

int runToolsDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    if (!demo::parseOptions("tools", argc, argv, options))
        return 2;
    demo::DemoScreen screen;
    screen.timers = true;
    if (!screen.open("tools", options.dataFolder))
        return 1;
    // Captions and perk names come from the text tables of the content.
    if (fileManager.exists(WideString("locale/gui/gui_text.txt")))
        kyv::language.load(WideString("locale"));

    int result = 0;
    {
        WWindowManager& root = *screen.wm;
        kyv::WGrapher* grapher = placeGrapher(root);
        placeLog(root);
        placeFurtherWindows(root);

        RefPtr<Script> script = makeRef<Script>();
        // A rectangle dragged over the plot joins the region drawn on it.
        const Point at = grapher->getScreenPosition();
        const Point from{at.x + 480, at.y + 96};
        const Point to{from.x + 200, from.y + 120};
        script->send(MouseMoveEvent(from, 0, 0));
        script->send(MousePressEvent(from, kMouseLeft, 0, 0));
        script->send(MouseMoveEvent(to, 0, 0));
        script->send(MouseReleaseEvent(to, kMouseLeft, 0, 0));
        // Every frame plots another thousand points.
        script->wait(40);
        script->writePicture(*screen.display, options.pngPath, result);
        screen.play(*script);
        std::printf("%d frames, %u region rectangles\n", screen.app.frames, grapher->region().count());
    }
    screen.close();
    return result;
}
