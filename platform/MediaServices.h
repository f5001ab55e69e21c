#pragma once
// The end of the process's use of the system's media services (video, audio,
// events), so that the process ends with no thread but its own.
#include <string>
#include <vector>

namespace platform {

// Once no window and no sound output of the process is open any more, quits
// whatever is left of the media services (the driver's helpers included);
// false, touching nothing, while a window or sound output is still open.
bool shutDownMediaServices();
// The names of the process's threads other than the calling one.
std::vector<std::string> otherThreadNames();
// Waits up to `ms` milliseconds for the other threads of the process to end;
// true when none is left.
bool waitForOtherThreadsToEnd(unsigned ms);

} // namespace platform
