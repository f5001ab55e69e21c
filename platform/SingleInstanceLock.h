#pragma once
// Single-instance marker: an exclusive lock on a file named after the product
// title in the user's runtime folder. Held until released or the process ends.
#include <string>

namespace platform {

class SingleInstanceLock {
public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    enum class Result { acquired, busy, unavailable };
    // Takes the lock for `title`: busy when another process holds it,
    // unavailable when the lock file cannot be made at all.
    Result acquire(const std::string& title);
    // Gives the lock up (also done by the destructor).
    void release();
    // True while the lock is held.
    bool held() const { return fd_ >= 0; }
    // The lock file's path for a title ($XDG_RUNTIME_DIR, else /tmp/kyv-<uid>).
    static std::string lockPath(const std::string& title);

private:
    int fd_ = -1;
};

} // namespace platform
