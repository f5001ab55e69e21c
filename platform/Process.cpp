/*
 * Ends or pauses the process and takes requests to quit. The signal handler only sets a flag,
 * which the program has to poll through quitRequested and reset with clearQuitRequest.
 */
#include "platform/Process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace platform {

namespace {
volatile std::sig_atomic_t g_quit = 0;

void onQuitSignal(int)
{
    g_quit = 1;
}
} // namespace

void exitNow(int code)
{
    // _Exit need not flush the stdio buffers, so pending output could be lost without this.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

void abortProcess()
{
    static const char notice[] = "\nabnormal program termination\n";
    (void)!::write(STDERR_FILENO, notice, sizeof notice - 1);
    exitNow(3);
}

void installQuitSignals()
{
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

bool quitRequested()
{
    return g_quit != 0;
}

void clearQuitRequest()
{
    g_quit = 0;
}

void sleepMilliseconds(unsigned ms)
{
    struct timespec ts {};
    ts.tv_sec = ms / 1000;
    ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // nanosleep stores the time left in ts, so a signal resumes the sleep instead of cutting it
    // short.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}

} // namespace platform
