/*
 * Wraps the standard application's start-up and shut-down in trace lines, sends the run into the
 * front end with the exit code set to 0 beforehand, and keeps updates from nesting.
 */
#include "main/GameApplication.h"

#include "halcyx/memory/Trace.h"
#include "halcyx/window/WWindowManager.h"
#include "main_menu/FrontEnd.h"

namespace kyv {

bool GameApplication::insideUpdate_ = false;

bool GameApplication::init()
{
    halcyx::traceMessage("    GameApplication::init()\n");
    return StandardApplication::init();
}

void GameApplication::run()
{
    halcyx::traceMessage("    GameApplication::run()\n");
    setExitCode(0);
    runGameFrontEnd(windowManager());
}

void GameApplication::update()
{
    if (insideUpdate_)
        return;
    insideUpdate_ = true;
    // The destructor lowers the flag even when the update throws, so a failed frame can't block
    // the later ones.
    struct Clear {
        ~Clear() { insideUpdate_ = false; }
    } clear;
    StandardApplication::update();
}

void GameApplication::uninit()
{
    StandardApplication::uninit();
    halcyx::traceMessage("    GameApplication::uninit()\n");
}

} // namespace kyv
