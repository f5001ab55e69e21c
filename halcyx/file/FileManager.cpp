/*
 * Resolves engine paths against an ordered list of devices built from the search path, each folder
 * standing before its own archives so that a loose file hides an archived one. Content lookups
 * such as open and getFolder normalise and check the path, then ask the devices in list order; the
 * native calls skip that check and use a separate device outside the list. setSearchPath, which
 * create calls, rebuilds the list and drops the extra devices, so an extra path has to be given
 * after it. The list holds the references, while extraDevices_ keeps bare pointers.
 */
#include "halcyx/file/FileManager.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "halcyx/file/FilePath.h"
#include "halcyx/file/Win32FileDevice.h"
#include "halcyx/file/ZipFileDevice.h"
#include "halcyx/memory/ErrorReport.h"
#include "platform/Directory.h"
#include "platform/NativeFile.h"
#include "platform/NativeRename.h"

namespace halcyx {

FileManager fileManager;

namespace {

bool endsWithSeparator(const WideString& text)
{
    return !text.isEmpty() && (text[text.length() - 1] == u'/' || text[text.length() - 1] == u'\\');
}

// A colon in second place, as in "C:/mods", or a leading separator of either kind makes an entry
// absolute; rebuildDevices puts the current directory in front of the others.
bool isAbsoluteEntry(const String& entry)
{
    return (entry.length() >= 2 && entry[1] == ':') || (!entry.isEmpty() && (entry[0] == '/' || entry[0] == '\\'));
}

// The current directory with '/' separators (a leading pair of backslashes
// stays) and a separator at the end.
bool currentDirectoryRoot(String& root)
{
    std::string current;
    if (!platform::currentDirectory(current))
        return false;
    for (size_t i = 0; i < current.size(); ++i) {
        if (current[i] == '\\' && !(i < 2 && current.compare(0, 2, "\\\\") == 0))
            current[i] = '/';
    }
    // rebuildDevices appends relative entries directly to this root, so the separator has to be
    // there: "/game/" and "data/" give "/game/data/".
    if (current.empty() || (current.back() != '/' && current.back() != '\\'))
        current += '/';
    root = String(current.c_str(), static_cast<uint32_t>(current.size()));
    return true;
}

// The part of a full native path below a root ("" for the root itself), the
// letters matched without regard to case; false when the path is not below it.
bool pathBelow(const String& full, const String& root, String& rest)
{
    // For the root "/data" and the path "/Data/maps/a", n is 5, full[5] is a separator and rest
    // becomes "maps/a". With the root "/data/" n is 6, and the root's own last character marks the
    // boundary.
    const uint32_t n = root.length();
    if (full.length() < n)
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(full[i])) != std::tolower(static_cast<unsigned char>(root[i])))
            return false;
    }
    // The root must end where a name ends: /data is no prefix of /database/x.
    const bool boundary = n == full.length() || full[n] == '/' || full[n] == '\\' ||
        (n > 0 && (root[n - 1] == '/' || root[n - 1] == '\\'));
    if (!boundary)
        return false;
    uint32_t start = n;
    if (start < full.length() && (full[start] == '/' || full[start] == '\\'))
        ++start;
    rest = full.substr(start);
    return true;
}

// The archive devices among the devices, in order.
std::vector<ZipFileDevice*> archiveDevices(const std::vector<FileDevice*>& devices)
{
    std::vector<ZipFileDevice*> archives;
    for (FileDevice* device : devices) {
        // The cast gives null for devices of other kinds, which are passed over. The pointers
        // carry no reference and depend on the device list staying as it is.
        if (auto* zip = dynamic_cast<ZipFileDevice*>(device))
            archives.push_back(zip);
    }
    return archives;
}

} // namespace

FileManager::FileManager() = default;

FileManager::~FileManager() = default;

WideString FileManager::className() const
{
    return WideString("FileManager");
}

bool FileManager::create()
{
    // setSearchPath ends in rebuildDevices, so the device list is built here and not at the first
    // lookup.
    setSearchPath(WideString());
    return true;
}

void FileManager::destroy()
{
    // Drops just the bare pointers; objects_ keeps its references, so lookups still reach these
    // devices.
    extraDevices_.clear();
}

void FileManager::addDevice(FileDevice* device)
{
    objects_.add(device);
}

void FileManager::removeDevice(FileDevice* device)
{
    objects_.remove(device);
}

void FileManager::getDevices(std::vector<FileDevice*>& devices) const
{
    objects_.get(devices);
}

bool FileManager::contentPath(const WideString& path, String& devicePath)
{
    // Normalising comes before the check, so "C:\x" arrives as "/C:/x" and is refused for its
    // leading slash. devicePath is filled even when the path is refused, so callers must test the
    // result before using it.
    devicePath = normalisePath(path);
    if (isContentPath(devicePath))
        return true;
    HX_WARNING("Refused a path outside the search path: %s", devicePath.c_str());
    return false;
}

template <class Ask> bool FileManager::anyDevice(const WideString& path, Ask ask)
{
    String device;
    if (!contentPath(path, device))
        return false;
    std::vector<FileDevice*> devices;
    getDevices(devices);
    // any_of stops at the first true answer, which is what lets earlier devices override later
    // ones and keeps a removal or a new folder to a single device.
    return std::any_of(devices.begin(), devices.end(), [&](FileDevice* d) { return ask(d, device); });
}

RefPtr<File> FileManager::open(const WideString& path, OpenMode mode)
{
    RefPtr<File> file;
    // The file is captured by reference so that the opened one outlives the search; a null result
    // sends the search on to the next device, and a refused path leaves it null.
    anyDevice(path, [&](FileDevice* d, const String& device) {
        file = d->open(device, mode);
        return static_cast<bool>(file);
    });
    return file;
}

bool FileManager::exists(const WideString& path)
{
    return anyDevice(path, [](FileDevice* d, const String& device) { return d->exists(device); });
}

bool FileManager::removeFile(const WideString& path)
{
    return anyDevice(path, [](FileDevice* d, const String& device) { return d->removeFile(device); });
}

bool FileManager::makeFolder(const WideString& path)
{
    return anyDevice(path, [](FileDevice* d, const String& device) { return d->makeFolder(device); });
}

bool FileManager::getInfo(const WideString& path, FileInfo& info)
{
    return anyDevice(path, [&info](FileDevice* d, const String& device) { return d->getInfo(device, info); });
}

bool FileManager::getFolder(const WideString& folder, FolderListing& listing)
{
    String device;
    if (!contentPath(folder, device))
        return false;
    std::vector<FileDevice*> devices;
    getDevices(devices);
    bool listed = false;
    // The device is asked before the old result is joined in; with the operands swapped, || would
    // stop asking once one device had listed the folder and later entries would be lost.
    for (FileDevice* d : devices)
        listed = d->getFolder(device, listing, String()) || listed;
    return listed;
}

bool FileManager::getArchivedFolder(const WideString& folder, FolderListing& listing)
{
    String device;
    if (!contentPath(folder, device))
        return false;
    std::vector<FileDevice*> devices;
    getDevices(devices);
    bool held = false;
    for (ZipFileDevice* archives : archiveDevices(devices))
        held = archives->listMembers(device, listing) || held;
    return held;
}

Win32FileDevice* FileManager::nativeDevice()
{
    // Kept for the manager's lifetime and never put in the device list, so changes of the search
    // path do not affect native lookups.
    if (!nativeDevice_)
        nativeDevice_ = makeRef<Win32FileDevice>(String());
    return nativeDevice_.get();
}

RefPtr<File> FileManager::openNative(const WideString& path, OpenMode mode)
{
    return nativeDevice()->open(normalisePath(path), mode);
}

bool FileManager::existsNative(const WideString& path)
{
    return nativeDevice()->exists(normalisePath(path));
}

bool FileManager::removeFileNative(const WideString& path)
{
    return nativeDevice()->removeFile(normalisePath(path));
}

bool FileManager::makeFolderNative(const WideString& path)
{
    return nativeDevice()->makeFolder(normalisePath(path));
}

bool FileManager::getInfoNative(const WideString& path, FileInfo& info)
{
    return nativeDevice()->getInfo(normalisePath(path), info);
}

bool FileManager::getFolderNative(const WideString& folder, FolderListing& listing)
{
    return nativeDevice()->getFolder(normalisePath(folder), listing, String());
}

bool FileManager::getArchivedFolderNative(const WideString& folder, FolderListing& listing)
{
    String full;
    // The folder needs its full form because pathBelow compares it character by character with
    // mount folders, which mountArchives also takes as real paths.
    if (!fullNativePath(normalisePath(folder), full))
        return false;
    std::vector<FileDevice*> devices;
    getDevices(devices);
    bool held = false;
    for (ZipFileDevice* archives : archiveDevices(devices)) {
        String below;
        // Archives without a mount folder must be skipped: an empty root would pass pathBelow for
        // every path that starts with a separator.
        if (!archives->mountFolder().isEmpty() && pathBelow(full, archives->mountFolder(), below))
            held = archives->listMembers(below, listing) || held;
    }
    return held;
}

namespace {

// Syncs the written file to the disk, then gives it the target's name.
bool syncAndRename(const std::string& from, const std::string& to)
{
    // This descriptor exists only to sync a file that its writer has already closed or flushed; it
    // is closed before the rename whether or not the sync worked.
    const int fd = platform::openNativeFile(from.c_str(), platform::NativeOpenMode::read);
    if (fd < 0)
        return false;
    const bool synced = platform::syncNativeFile(fd) == 0;
    platform::closeNativeFile(fd);
    // The rename waits for a successful sync, so the target's name is not moved to data that
    // failed to reach the disk; on a failed sync the old target stays.
    return synced && platform::renameNativeFile(from.c_str(), to.c_str());
}

} // namespace

bool FileManager::commitPaths(const WideString& written, const WideString& target, std::string& from,
                              std::string& to)
{
    // The target lies beside the written file, on the device that holds it:
    // a file of the same name in a later folder of the search path is not
    // the one being replaced.
    const String writtenBytes = pathBytes(written);
    const String targetBytes = pathBytes(target);
    std::vector<FileDevice*> devices;
    getDevices(devices);
    String native;
    for (FileDevice* d : devices) {
        // The written file must exist, which picks the device; the first one that has it decides
        // for both paths.
        if (!d->getRealPath(writtenBytes, native, true))
            continue;
        from = pathText(native).toUtf8().c_str();
        // The target may not exist yet, so only its path is formed. A failure ends the search,
        // since going on to another device could put the target away from the written file.
        if (!d->getRealPath(targetBytes, native, false))
            return false;
        to = pathText(native).toUtf8().c_str();
        return true;
    }
    return false;
}

bool FileManager::commitFile(const WideString& written, const WideString& target)
{
    std::string from;
    std::string to;
    return commitPaths(written, target, from, to) && syncAndRename(from, to);
}

bool FileManager::commitFile(File& written, const WideString& writtenPath, const WideString& target)
{
    std::string from;
    std::string to;
    // The && chain fixes the order: paths first, then the sync, then the rename, and a failure at
    // one step prevents those after it.
    return commitPaths(writtenPath, target, from, to) && written.sync() == 0 &&
        platform::renameNativeFile(from.c_str(), to.c_str());
}

bool FileManager::commitFileNative(const WideString& written, const WideString& target)
{
    String from;
    String to;
    if (!nativeDevice()->getRealPath(normalisePath(written), from, true) ||
        !nativeDevice()->getRealPath(normalisePath(target), to, false))
        return false;
    return syncAndRename(pathText(from).toUtf8(), pathText(to).toUtf8());
}

WideString FileManager::getRealPath(const WideString& path)
{
    const String narrow = pathBytes(path);
    std::vector<FileDevice*> devices;
    getDevices(devices);
    String native;
    // The first pass wants an existing path from any device, and only then does the second accept
    // one that can merely be formed. A single pass would let an early folder that lacks the file
    // hide a later one that has it.
    for (bool mustExist : {true, false}) {
        for (FileDevice* d : devices) {
            if (d->getRealPath(narrow, native, mustExist))
                return pathText(native);
        }
    }
    return path;
}

WideString FileManager::makeRelativePath(const WideString& path)
{
    std::vector<FileDevice*> devices;
    getDevices(devices);
    for (FileDevice* d : devices) {
        const String full = pathBytes(getRealPath(path));
        String root;
        String rest;
        // Asking for "." yields the device's root folder. With the root "/game/data", a path that
        // resolves to "/game/data/maps/a" comes back as "maps/a", and the root itself as an empty
        // text.
        if (d->getRealPath(String("."), root, false) && pathBelow(full, root, rest))
            return pathText(rest);
    }
    return path;
}

void FileManager::setSearchPath(const WideString& text)
{
    searchPath_ = text;
    if (!text.isEmpty()) {
        text.split(WideString(";"), searchEntries_);
        // Each entry gets a separator so that names can be appended to it: "data;/mods/" gives
        // "data/" and "/mods/". An empty entry must stay empty, since "/" would count as absolute
        // and name the file system's root.
        for (WideString& entry : searchEntries_) {
            if (!entry.isEmpty() && !endsWithSeparator(entry))
                entry += u'/';
        }
    } else {
        searchEntries_.push_back(WideString());
    }
    rebuildDevices();
}

void FileManager::rebuildDevices()
{
    // Both lists go together, because extraDevices_ would otherwise point at devices whose
    // references the first call has released.
    objects_.clear();
    extraDevices_.clear();

    String current;
    if (!currentDirectoryRoot(current)) {
        HX_WARNING("Could not locate current directory");
        return;
    }
    for (const WideString& wideEntry : searchEntries_) {
        const String entry = pathBytes(wideEntry);
        // An empty entry leaves the current directory itself as the root.
        const String root = isAbsoluteEntry(entry) ? entry : current + entry;
        auto folder = makeRef<Win32FileDevice>(root);
        addDevice(folder.get());
        if (RefPtr<ZipFileDevice> archives = mountArchives(folder.get(), String("*.kyv")))
            addDevice(archives.get());
    }
}

void FileManager::addExtraPath(const WideString& folder)
{
    replaceExtraDevices(pathBytes(folder));
}

void FileManager::mountDiscFolder(const WideString& folder)
{
    // The folder comes from the player's install description, so it is found
    // the way every trusted native path is (letters of a relative path matched
    // without regard to case); the names asked for below it are content paths
    // and stay inside it like those of any other device.
    replaceExtraDevices(nativeDevice()->findNativePath(normalisePath(folder), false));
}

void FileManager::replaceExtraDevices(const String& root)
{
    // The old devices leave the list before their pointers are forgotten, as removeDevice finds
    // them by pointer.
    for (FileDevice* device : extraDevices_)
        removeDevice(device);
    extraDevices_.clear();

    auto device = makeRef<Win32FileDevice>(root);
    RefPtr<ZipFileDevice> archives = mountArchives(device.get(), String("*.kyv"));
    // addDevice takes the reference that keeps the device alive after the local one ends, which is
    // what allows the bare pointer in extraDevices_. Folder first, archives second, as in
    // rebuildDevices.
    addDevice(device.get());
    extraDevices_.push_back(device.get());
    if (archives) {
        addDevice(archives.get());
        extraDevices_.push_back(archives.get());
    }
}

bool FileManager::addCurrentDirectory()
{
    String current;
    if (!currentDirectoryRoot(current)) {
        HX_WARNING("Could not locate current directory");
        return false;
    }
    // Not recorded in extraDevices_, so a later extra path leaves this device in place, while
    // rebuildDevices drops it. No archives are mounted for it.
    auto device = makeRef<Win32FileDevice>(current);
    addDevice(device.get());
    return true;
}

RefPtr<ZipFileDevice> FileManager::mountArchives(FileDevice* folder, const String& pattern)
{
    FolderListing listing;
    // The result needs no test: without names the loop does not run and null is returned.
    folder->getFolder(String("."), listing, pattern);
    RefPtr<ZipFileDevice> device;
    for (const WideString& name : listing.names) {
        const String path = pathBytes(name);
        RefPtr<File> archive = folder->open(path, openRead);
        if (!archive)
            continue;
        // Made at the first archive that opens, so a folder without usable archives adds no empty
        // device to the list.
        if (!device)
            device = makeRef<ZipFileDevice>();
        device->addArchive(archive.get());
    }
    if (device) {
        // The table is finished once, after the last archive has been added.
        device->finishTable();
        String root;
        // Without a real path the mount folder stays unset, and getArchivedFolderNative passes
        // over the device.
        if (folder->getRealPath(String("."), root, false))
            device->setMountFolder(root);
    }
    return device;
}

} // namespace halcyx
