#include "platform/MediaServices.h"

#include <SDL.h>
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace platform {

bool shutDownMediaServices()
{
    // Windows and sound outputs hold their part of the services for as long
    // as they are open; one still open must not lose it under its feet.
    if (SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0)
        return false;
    SDL_Quit();
    return true;
}

std::vector<std::string> otherThreadNames()
{
    std::vector<std::string> names;
    const long self = ::syscall(SYS_gettid);
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return names;
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9' || std::atol(entry->d_name) == self)
            continue;
        std::string name;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::getline(comm, name);
        names.push_back(name.empty() ? std::string(entry->d_name) : name);
    }
    ::closedir(tasks);
    return names;
}

bool waitForOtherThreadsToEnd(unsigned ms)
{
    // A thread that was joined may still be listed for a moment while the
    // system takes it down.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (otherThreadNames().empty())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace platform
