/*
 * Wraps Linux file calls (statx, readlink, opendir, getcwd) so that callers get a bool for success
 * and the result through an out parameter. The status of a single path and of a folder entry both
 * come from one helper, which resolves a name against a folder descriptor or against the current
 * directory.
 */
#include "platform/Directory.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Status of a path relative to a folder descriptor (AT_FDCWD for the current directory).
bool statusAt(int folder, const char* path, PathStatus& out)
{
    struct statx st {};
    if (::statx(folder, path, 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return false;
    out.isFolder = S_ISDIR(st.stx_mode);
    // A second look without following the link: a link to a folder sets both isFolder and isLink,
    // and isPlainFile stays false for a link to a file.
    struct statx own {};
    const bool ownKnown = ::statx(folder, path, AT_SYMLINK_NOFOLLOW, STATX_TYPE, &own) == 0;
    out.isPlainFile = ownKnown && S_ISREG(own.stx_mode);
    out.isLink = ownKnown && S_ISLNK(own.stx_mode);
    out.modified = st.stx_mtime.tv_sec;
    out.accessed = st.stx_atime.tv_sec;
    // The mask tells whether the file system filled in the birth time.
    out.created = (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : st.stx_ctime.tv_sec;
    return true;
}

} // namespace

bool pathExists(const char* path)
{
    return ::access(path, F_OK) == 0;
}

bool pathStatus(const char* path, PathStatus& out)
{
    return statusAt(AT_FDCWD, path, out);
}

bool followNativeLinks(const char* path, std::string& out)
{
    // As many links as the system itself follows before it reports a loop.
    constexpr int maximumLinks = 40;
    std::string current = path;
    // Forty-one rounds: forty links may be followed, and the last round checks that the fortieth
    // leads to something that is no link.
    for (int followed = 0; followed <= maximumLinks; ++followed) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            out = current;
            return true;
        }
        // One byte more than the link's length, because readlink() cuts silently: a completely
        // filled buffer counts as cut off. Links that report size 0 get 4096 bytes.
        std::string target(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size())
            return false;
        target.resize(static_cast<size_t>(length));
        // A link /a/b holding "c" leads to /a/c.
        if (target[0] != '/') {
            const size_t slash = current.rfind('/');
            if (slash != std::string::npos)
                target = current.substr(0, slash + 1) + target;
        }
        current = target;
    }
    return false;
}

bool removeNativeFile(const char* path)
{
    return ::unlink(path) == 0;
}

bool makeNativeFolder(const char* path)
{
    return ::mkdir(path, 0777) == 0;
}

bool removeNativeFolder(const char* path)
{
    return ::rmdir(path) == 0;
}

bool listNativeFolder(const char* path, std::vector<FolderEntry>& out, bool withStatus)
{
    // An empty path lists the current directory.
    DIR* dir = ::opendir(*path ? path : ".");
    if (!dir)
        return false;
    // The descriptor belongs to dir, so closedir() closes it too.
    const int folder = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        FolderEntry item;
        item.name = name;
        if (withStatus) {
            // A dangling link is still listed, as a file without times.
            if (!statusAt(folder, name, item.status))
                item.status = PathStatus{};
        }
        out.push_back(std::move(item));
    }
    ::closedir(dir);
    return true;
}

bool currentDirectory(std::string& out)
{
    std::string buffer(4096, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) {
            out.assign(buffer.c_str());
            return true;
        }
        // Only a short buffer is worth another try; doubling stops after 1 MiB.
        if (errno != ERANGE || buffer.size() >= (1u << 20))
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace platform
