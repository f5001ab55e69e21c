/*
 * Puts a file dialog and a message box into one window manager, then plays a short script that
 * idles and saves the picture; bad arguments return 2, a failed screen or picture 1.
 */
#include "DialogsDemo.h"

#include <filesystem>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/window/WWindowManager.h"

using namespace halcyx;
using demo::Script;

int runDialogsDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    if (!demo::parseOptions("dialogs", argc, argv, options))
        return 2;
    demo::DemoScreen screen;
    // Set before open(), which starts the time manager only when this is true.
    screen.timers = true;
    if (!screen.open("dialogs", options.dataFolder))
        return 1;

    int result = 0;
    {
        // The file dialog lists a real folder: the data folder, else the working folder.
        const std::filesystem::path folder =
            std::filesystem::absolute(options.dataFolder.empty() ? "." : options.dataFolder);
        // With --data /d this gives /d/core/kyv.cfg.
        const std::string start = (folder / "core" / "kyv.cfg").string();
        new WFileDialog(screen.wm.get(), WideString("Open a file"), WideString::fromUtf8(start.c_str()), false);
        const std::vector<WideString> captions{WideString("~Yes"), WideString("~No"), WideString("~Cancel")};
        new WMessageBox(screen.wm.get(), Rect{420, 380, 760, 480}, WideString("Question"),
                        WideString("Overwrite the file \"kyv.cfg\"?"), captions);

        RefPtr<Script> script = makeRef<Script>();
        // Five empty steps, one per poll, come before the picture step.
        script->wait(5);
        script->writePicture(*screen.display, options.pngPath, result);
        screen.play(*script);
    }
    // The script's reference is dropped with the block above, before the managers close.
    screen.close();
    return result;
}
