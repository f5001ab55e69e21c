#include "halcyx/app/Application.h"

#include "halcyx/memory/Trace.h"

namespace halcyx {

void Application::run()
{
    exitCode_ = 0;
    bool running = true;
    loop(running);
}

void Application::quit()
{
    exitCode_ = 1;
}

void Application::loop(bool& running)
{
    running = true;
    traceMessage("    Application::loop() enter\n");
    // The flag and the exit code are looked at after every step, so a quit
    // during poll skips that frame's update and draw.
    for (;;) {
        poll();
        if (!running || exitCode_ != 0)
            break;
        update();
        if (!running || exitCode_ != 0)
            break;
        draw();
        if (!running || exitCode_ != 0)
            break;
    }
    running = false;
    traceMessage("    Application::loop() exit\n");
}

} // namespace halcyx
