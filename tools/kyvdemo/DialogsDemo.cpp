#include "DialogsDemo.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/time/TimeManager.h"
#include "halcyx/window/WWindowManager.h"

using namespace halcyx;
using demo::Script;

int runDialogsDemo(int argc, char** argv)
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
        } else {
            std::fprintf(stderr, "kyvdemo dialogs: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    demo::DemoScreen screen;
    if (!screen.open("dialogs", dataFolder))
        return 1;
    timeManager.setCreated(true);
    timeManager.create();

    int result = 0;
    {
        // The file dialog lists a real folder: the data folder, else the working folder.
        const std::filesystem::path folder = std::filesystem::absolute(dataFolder.empty() ? "." : dataFolder);
        const std::string start = (folder / "core" / "kyv.cfg").string();
        new WFileDialog(screen.wm.get(), WideString("Open a file"), WideString::fromUtf8(start.c_str()), false);
        const std::vector<WideString> captions{WideString("~Yes"), WideString("~No"), WideString("~Cancel")};
        new WMessageBox(screen.wm.get(), Rect{420, 380, 760, 480}, WideString("Question"),
                        WideString("Overwrite the file \"kyv.cfg\"?"), captions);

        RefPtr<Script> script = makeRef<Script>();
        script->wait(5);
        script->then([&] {
            if (pngPath.empty())
                return;
            Display& display = *screen.display;
            if (demo::writeBackBuffer(display, pngPath)) {
                std::printf("wrote %s (%d x %d)\n", pngPath.c_str(), display.getBackBuffer()->width(),
                            display.getBackBuffer()->height());
            } else {
                std::fprintf(stderr, "kyvdemo: could not write %s\n", pngPath.c_str());
                result = 1;
            }
        });
        script->then([&] { screen.app.quit(); });
        eventManager.addDevice(script.get());
        screen.app.run();
        eventManager.removeDevice(script.get());
    }
    timeManager.destroy();
    timeManager.setCreated(false);
    screen.close();
    return result;
}
