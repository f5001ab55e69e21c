#pragma once
// Process control: immediate exit, abnormal termination, quit requests and sleeping.

namespace platform {

// Ends the process at once with the code, without static destructors.
[[noreturn]] void exitNow(int code);
// Abnormal termination: the notice on standard error, then exit code 3.
[[noreturn]] void abortProcess();
// Turns SIGINT, SIGTERM and SIGHUP into a quit request.
void installQuitSignals();
// True once the process was asked to quit.
bool quitRequested();
// Clears a pending quit request.
void clearQuitRequest();
// Sleeps the calling thread.
void sleepMilliseconds(unsigned ms);

} // namespace platform
