#include "main/StandardApplication.h"

#include "platform/Process.h"

namespace kyv {

bool StandardApplication::init()
{
    platform::installQuitSignals();
    return true;
}

void StandardApplication::uninit()
{
}

bool StandardApplication::poll()
{
    if (platform::quitRequested()) {
        quit();
        return true;
    }
    return false;
}

void StandardApplication::update()
{
}

void StandardApplication::draw()
{
    // No display yet: keep the frame rate of an idle game.
    platform::sleepMilliseconds(16);
}

} // namespace kyv
