/*
 * Lets one process at a time claim a title through an exclusive flock on a file named after it;
 * the open descriptor in fd_ is the claim, and -1 means nothing is held.
 */
#include "platform/SingleInstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string SingleInstanceLock::lockPath(const std::string& title)
{
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        folder = runtime;
    } else {
        // A private folder per user under /tmp; refuse one that someone else owns.
        folder = "/tmp/kyv-" + std::to_string(getuid());
        ::mkdir(folder.c_str(), 0700);
        struct stat st {};
        if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
            folder = "/tmp";
    }
    return folder + "/" + title + ".lock";
}

SingleInstanceLock::Result SingleInstanceLock::acquire(const std::string& title)
{
    // A lock already held is given up first, so a failed call leaves the object holding nothing.
    release();
    const std::string path = lockPath(title);
    // O_CLOEXEC matters because a program started from here would otherwise inherit the descriptor
    // and could keep the lock alive after this process ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Result::unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::busy : Result::unavailable;
    }
    fd_ = fd;
    return Result::acquired;
}

void SingleInstanceLock::release()
{
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

SingleInstanceLock::~SingleInstanceLock()
{
    release();
}

} // namespace platform
