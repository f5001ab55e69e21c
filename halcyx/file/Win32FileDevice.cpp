/*
 * Serves device paths from one folder of the disk. The file and folder operations first turn their
 * path into a native one through findNativePath, which tries the exact spelling and then walks the
 * names one by one ignoring case, and pass the result to the platform layer. Opening then chooses
 * the wrapper for the descriptor: uncached, mapped or buffered. The root is fixed up once in the
 * constructor, and the joins elsewhere count on its closing separator. No lookup is cached, so
 * each call looks at the disk again.
 */
#include "halcyx/file/Win32FileDevice.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "halcyx/file/BufferedFile.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/file/UncachedFile.h"
#include "halcyx/file/Win32File.h"
#include "halcyx/file/Win32MmapFile.h"
#include "halcyx/memory/ErrorReport.h"
#include "platform/Directory.h"
#include "platform/NativeFile.h"

namespace halcyx {

namespace {

constexpr int32_t nativeBufferSize = 4096;
constexpr size_t maximumFullPath = 4096;

bool endsWithSeparator(const String& text)
{
    return !text.isEmpty() && (text[text.length() - 1] == '/' || text[text.length() - 1] == '\\');
}

bool isAbsoluteDevicePath(const String& path)
{
    return !path.isEmpty() && (path[0] == '/' || path[0] == '\\');
}

uint32_t toFileTime(int64_t seconds)
{
    // Out-of-range times stick to the nearest end instead of wrapping: -5 becomes 0 and 5000000000
    // becomes 4294967295.
    return static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, UINT32_MAX));
}

FileInfo toFileInfo(const platform::PathStatus& status)
{
    FileInfo info;
    info.flags = status.isFolder ? fileInfoFolder : 0;
    info.plainFile = status.isPlainFile;
    info.link = status.isLink;
    info.modified = toFileTime(status.modified);
    info.accessed = toFileTime(status.accessed);
    info.created = toFileTime(status.created);
    return info;
}

// The entry of the folder whose name equals `name` without regard to case;
// among several, the first in byte order, so the choice never depends on the
// file system's listing order.
bool findNameIgnoringCase(const std::string& folder, const std::string& name, std::string& found)
{
    std::vector<platform::FolderEntry> entries;
    if (!platform::listNativeFolder(folder.empty() ? "." : folder.c_str(), entries, false))
        return false;
    bool any = false;
    for (const auto& entry : entries) {
        // Until any is set, found may hold the caller's old text and must not be compared. Of
        // "README.txt" and "Readme.txt" the first wins, as 'E' sorts before 'e'.
        if (compareIgnoringCase(entry.name.c_str(), name.c_str()) == 0 && (!any || entry.name < found)) {
            found = entry.name;
            any = true;
        }
    }
    return any;
}

} // namespace

Win32FileDevice::Win32FileDevice(const String& root) : root_(root)
{
    // Windows-style roots (mods\x, core\) name the same folders here.
    for (uint32_t i = 0; i < root_.length(); ++i) {
        // A leading pair of backslashes stays, so "\\srv\mods" becomes "\\srv/mods" and then gets
        // its final '/'.
        if (root_[i] == '\\' && !(i < 2 && root_[0] == '\\' && root_[1] == '\\'))
            root_.writableChars()[i] = '/';
    }
    // An empty root must stay empty: a lone '/' would turn relative paths into absolute ones.
    if (!root_.isEmpty() && !endsWithSeparator(root_))
        root_ += '/';
}

WideString Win32FileDevice::className() const
{
    return WideString("Win32FileDevice");
}

String Win32FileDevice::nativePath(const String& path) const
{
    if (isAbsoluteDevicePath(path)) {
        // "/C:/x" is a drive path that normalisePath marked; the drive form
        // loses the mark, a POSIX path keeps its leading '/'.
        if (path.length() >= 3 && path[0] == '/' && path[2] == ':')
            return path.substr(1);
        return path;
    }
    return root_ + path;
}

String Win32FileDevice::findNativePath(const String& path, bool forCreate) const
{
    const String exact = nativePath(path);
    // Absolute paths are never matched ignoring case, and an exact hit saves listing any folder.
    if (isAbsoluteDevicePath(path) || path.isEmpty() || platform::pathExists(exact.c_str()))
        return exact;

    // Walk the names below the root; each missing one is looked up in its folder.
    std::string current(root_.c_str(), root_.length());
    const std::string relative(path.c_str(), path.length());
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        const bool last = end == std::string::npos;
        if (last)
            end = relative.size();
        const std::string name = relative.substr(start, end - start);
        std::string candidate = current + name;
        // With "maps/town.txt" on disk, "Maps/Town.txt" first becomes the root plus "maps/", then
        // "town.txt" is found in that folder. Empty, "." and ".." parts pass through unchanged.
        if (!name.empty() && name != "." && name != ".." && !platform::pathExists(candidate.c_str())) {
            std::string found;
            // A folder missing on the way ends the walk with the path as it was asked for; just a
            // last name that is about to be created may be missing.
            if (findNameIgnoringCase(current, name, found))
                candidate = current + found;
            else if (!(forCreate && last))
                return exact;
        }
        current = last ? candidate : candidate + '/';
        start = end + 1;
    }
    return String(current.c_str(), static_cast<uint32_t>(current.size()));
}

RefPtr<File> Win32FileDevice::open(const String& path, OpenMode mode)
{
    platform::NativeOpenMode nativeMode;
    // The two masked bits only choose the wrapper further down, so they must not keep a mode from
    // matching its case; mode 9 is handled as 1.
    switch (mode & ~(openMemoryMap | openUncached)) {
    case 1:
        nativeMode = platform::NativeOpenMode::read;
        break;
    case 2:
        nativeMode = platform::NativeOpenMode::writeTruncate;
        break;
    case 3:
        nativeMode = platform::NativeOpenMode::readWriteTruncate;
        break;
    case 4:
    case 6:
        nativeMode = platform::NativeOpenMode::append;
        break;
    case openWrite | openKeep:
        nativeMode = platform::NativeOpenMode::writeKeep;
        break;
    default:
        reportErrorAt(warningChannel, "halcyx/file/win32/win32_file_dev", 113, "Bad open flags");
        return nullptr;
    }
    // Modes other than read may name a file that is not there yet, so its last name is kept as
    // spelled when nothing matches.
    const String native = findNativePath(path, nativeMode != platform::NativeOpenMode::read);
    const int descriptor = platform::openNativeFile(native.c_str(), nativeMode);
    if (descriptor < 0)
        return nullptr;
    // Compared for equality, so an uncached request combined with further bits falls through to
    // the wrappers below.
    if (mode == (openRead | openUncached) || mode == (openWrite | openUncached))
        return makeRef<UncachedFile>(descriptor, (mode & openWrite) != 0);
    if (mode & openMemoryMap) {
        auto mapped = makeRef<Win32MmapFile>();
        // A refused mapping, such as a write mode or a file above the size limit, leaves the
        // descriptor open for the buffered file below.
        if (mapped->open(descriptor, mode))
            return mapped;
    }
    auto file = makeRef<Win32File>(descriptor);
    auto buffered = makeRef<BufferedFile>();
    buffered->open(file.get(), nativeBufferSize, 0);
    return buffered;
}

bool Win32FileDevice::removeFile(const String& path)
{
    return platform::removeNativeFile(findNativePath(path, false).c_str());
}

bool Win32FileDevice::getInfo(const String& path, FileInfo& info)
{
    // Cleared before the lookup so that a failed call leaves no stale folder flag.
    info.flags = 0;
    platform::PathStatus status;
    if (!platform::pathStatus(findNativePath(path, false).c_str(), status))
        return false;
    info = toFileInfo(status);
    return true;
}

bool Win32FileDevice::makeFolder(const String& path)
{
    return platform::makeNativeFolder(findNativePath(path, true).c_str());
}

bool Win32FileDevice::removeFolder(const String& path)
{
    return platform::removeNativeFolder(findNativePath(path, false).c_str());
}

bool Win32FileDevice::getFolder(const String& folder, FolderListing& listing, const String& pattern)
{
    // The file system has one root, so the drive list of "/" or "\" is that root's listing.
    const String device = (folder.length() == 1 && folder[0] == '\\') ? String("/") : folder;
    const String native = findNativePath(device, false);
    std::vector<platform::FolderEntry> entries;
    if (!platform::listNativeFolder(native.isEmpty() ? "." : native.c_str(), entries, true))
        return false;
    // Names equal but for case are ordered by bytes, which makes the result the same whatever
    // order the folder was read in.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const int order = compareIgnoringCase(a.name.c_str(), b.name.c_str());
        return order != 0 ? order < 0 : a.name < b.name;
    });
    for (const auto& entry : entries) {
        if (!matchesNamePattern(entry.name.c_str(), pattern.c_str()))
            continue;
        const WideString name = WideString::fromUtf8(entry.name.c_str());
        // names and infos grow together, so one index fits both; folders repeats just the folder
        // names.
        listing.names.push_back(name);
        listing.infos.push_back(toFileInfo(entry.status));
        if (entry.status.isFolder)
            listing.folders.push_back(name);
    }
    return true;
}

bool Win32FileDevice::getRealPath(const String& path, String& nativePath, bool mustExist)
{
    const String native = findNativePath(path, false);
    // On this return the caller's nativePath is untouched; when only the full form fails it
    // receives the device path instead.
    if (mustExist && !platform::pathExists(native.c_str()))
        return false;
    String full;
    if (!fullNativePath(native, full)) {
        nativePath = path;
        return false;
    }
    // '/' separators throughout, except for a leading pair of backslashes.
    char* chars = full.writableChars();
    for (uint32_t i = 0; i < full.length(); ++i) {
        if (chars[i] == '\\' && !(i < 2 && chars[0] == '\\' && chars[1] == '\\'))
            chars[i] = '/';
    }
    nativePath = full;
    return true;
}

bool Win32FileDevice::exists(const String& path)
{
    return platform::pathExists(findNativePath(path, false).c_str());
}

bool fullNativePath(const String& path, String& out)
{
    std::string text(path.c_str(), path.length());
    if (text.empty() || text[0] != '/') {
        std::string current;
        if (!platform::currentDirectory(current))
            return false;
        text = current + "/" + text;
    }
    // Resolve "." and ".." by text, as a full-path function does; the parts
    // need not exist.
    std::vector<std::string> parts;
    // Position 0 is the leading '/'. "/a/b/../c/./d" leaves the parts a, c and d, giving "/a/c/d".
    size_t start = 1;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        // At the top ".." has nothing to remove and is dropped, so "/../x" gives "/x".
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const auto& part : parts)
        result += "/" + part;
    if (result.empty())
        result = "/";
    // The longest accepted result is 4095 bytes; out is written only on success.
    if (result.size() >= maximumFullPath)
        return false;
    out = String(result.c_str(), static_cast<uint32_t>(result.size()));
    return true;
}

} // namespace halcyx
