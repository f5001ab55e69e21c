/*
 * Gathers the paths below a folder by a depth-first walk and sorts them at the end, so the result
 * does not depend on the order in which the system lists names. Small helpers for joining and
 * completing paths and for reading a file stand beside it.
 */
#include "content/FolderWalk.h"

#include <algorithm>

#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/file/Win32FileDevice.h"

namespace kyvpack {

namespace {

constexpr int maximumDepth = 64; // a link that loops back ends here

bool walk(const std::string& root, const std::string& relative, int depth, std::vector<std::string>& files,
          std::vector<std::string>* folders, std::string& error)
{
    // The root has depth 0, so folders nested 64 deep are still listed and one at 65 fails the
    // whole walk instead of cutting the list short.
    if (depth > maximumDepth) {
        error = "folders nested too deep at " + joinPath(root, relative);
        return false;
    }
    const std::string folder = relative.empty() ? root : joinPath(root, relative);
    halcyx::FolderListing listing;
    if (!halcyx::fileManager.getFolderNative(halcyx::WideString(folder.c_str()), listing)) {
        error = "cannot list " + folder;
        return false;
    }
    for (size_t i = 0; i < listing.names.size(); ++i) {
        const halcyx::String narrow = halcyx::pathBytes(listing.names[i]);
        const std::string name(narrow.c_str(), narrow.length());
        const std::string path = relative.empty() ? name : relative + "/" + name;
        if (listing.infos[i].flags & halcyx::fileInfoFolder) {
            if (folders)
                folders->push_back(path);
            if (!walk(root, path, depth + 1, files, folders, error))
                return false;
        } else {
            files.push_back(path);
        }
    }
    return true;
}

} // namespace

std::string joinPath(const std::string& folder, const std::string& name)
{
    // "a" and "a/" both join with "b" to "a/b"; an empty folder gives the bare name, without a
    // leading slash.
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string fullPath(const std::string& path)
{
    halcyx::String full;
    // On failure the path comes back unchanged, with no sign of it to the caller.
    if (!halcyx::fullNativePath(halcyx::String(path.c_str()), full))
        return path;
    return std::string(full.c_str(), full.length());
}

bool listFiles(const std::string& folder, std::vector<std::string>& files, std::string& error,
               std::vector<std::string>* folders)
{
    files.clear();
    if (folders)
        folders->clear();
    // After a failure the lists keep what was found so far, unsorted.
    if (!walk(folder, std::string(), 0, files, folders, error))
        return false;
    std::sort(files.begin(), files.end());
    if (folders)
        std::sort(folders->begin(), folders->end());
    return true;
}

bool readWhole(halcyx::File* file, std::string& bytes)
{
    bytes.clear();
    const int32_t length = file->length();
    // The length only sizes the reservation; the loop reads until nothing more comes, so a wrong
    // length cannot cut the content.
    if (length > 0)
        bytes.reserve(static_cast<size_t>(length));
    char buffer[65536];
    for (;;) {
        const int32_t got = file->read(buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

} // namespace kyvpack
