#pragma once
// The file manager: an ordered list of devices built from the search path.
// A path is tried on each device in list order and the first that answers
// wins, so earlier folders and archives override later ones.
#include <string>
#include <vector>

#include "halcyx/file/FileDevice.h"
#include "halcyx/memory/ObjectManager.h"

namespace halcyx {

class Win32FileDevice;
class ZipFileDevice;

class FileManager : public ObjectManager {
public:
    FileManager();
    ~FileManager() override;

    // Class name ("FileManager").
    WideString className() const override;
    // Search path "": a folder device over the current directory and its archives; true.
    bool create() override;
    // Forgets the extra devices (the devices themselves live until the manager goes).
    void destroy() override;
    // Appends a device (retained); null is ignored.
    virtual void addDevice(FileDevice* device);
    // Releases and removes every entry holding the device.
    virtual void removeDevice(FileDevice* device);
    // The devices in search order (no references added).
    virtual void getDevices(std::vector<FileDevice*>& devices) const;

    // Paths that come from content: relative to the search path, never
    // absolute and never climbing out with ".." (refused with a warning).
    // The first file a device opens; null when none does.
    RefPtr<File> open(const WideString& path, OpenMode mode);
    // True when a device has the path.
    bool exists(const WideString& path);
    // Removes the file from the first device that can.
    bool removeFile(const WideString& path);
    // Makes the folder on the first device that can.
    bool makeFolder(const WideString& path);
    // Commits a file written under a temporary name to the disk and renames it to the
    // target, replacing the target in one step; false (both files left) when it cannot.
    bool commitFile(const WideString& written, const WideString& target);
    // commitFile for a written file still open: synced through its own descriptor.
    bool commitFile(File& written, const WideString& writtenPath, const WideString& target);
    // commitFile for two trusted native paths.
    bool commitFileNative(const WideString& written, const WideString& target);
    // Information of the path from the first device that has it.
    bool getInfo(const WideString& path, FileInfo& info);
    // Appends the folder's entries of every device in order; true when any listed it.
    // Archives list no folders here.
    bool getFolder(const WideString& folder, FolderListing& listing);
    // Appends what the archives hold one level under the content folder (ZipFileDevice::listMembers),
    // names the listing holds already skipped; true when any archive holds something there.
    bool getArchivedFolder(const WideString& folder, FolderListing& listing);

    // Trusted native paths (the "-path" option, the user folder, install
    // media, the file dialog): absolute, or relative to the current directory.
    // Opens a native file.
    RefPtr<File> openNative(const WideString& path, OpenMode mode);
    // True when the native path exists.
    bool existsNative(const WideString& path);
    // Removes a native file.
    bool removeFileNative(const WideString& path);
    // Makes a native folder.
    bool makeFolderNative(const WideString& path);
    // Information of a native path.
    bool getInfoNative(const WideString& path, FileInfo& info);
    // Appends the entries of a native folder ("/" is the file system's root).
    bool getFolderNative(const WideString& folder, FolderListing& listing);
    // For a native folder inside a search-path folder: appends what that folder's archives hold
    // under the same place, names the listing holds already skipped; true when they hold something.
    bool getArchivedFolderNative(const WideString& folder, FolderListing& listing);

    // The full native path of a path, from the first device that has it,
    // else the first that can form it, else the path itself.
    WideString getRealPath(const WideString& path);
    // The path relative to the first device whose root folder contains it, else unchanged.
    WideString makeRelativePath(const WideString& path);

    // Sets the search path (folders separated by ';') and rebuilds the devices.
    void setSearchPath(const WideString& text);
    // The text last given to setSearchPath.
    const WideString& searchPath() const { return searchPath_; }
    // The search path's folders, each ending in a separator (the empty entry stays empty).
    const std::vector<WideString>& searchEntries() const { return searchEntries_; }
    // Replaces every device by a folder device and an archive device per search entry.
    void rebuildDevices();
    // Replaces the extra path's devices (after all others) by those of the folder.
    void addExtraPath(const WideString& folder);
    // Replaces the disc folder's devices (the extra path's) by a folder device
    // over a trusted native folder and one archive device for its "*.kyv" archives.
    void mountDiscFolder(const WideString& folder);
    // Appends a folder device over the current directory; false when it cannot be had.
    bool addCurrentDirectory();
    // One archive device over the archives of the folder device that match
    // the pattern; null when none of them opens.
    static RefPtr<ZipFileDevice> mountArchives(FileDevice* folder, const String& pattern);

private:
    // The native paths of a written file and of its target beside it (on the
    // device that holds the written file); false when no device has it.
    bool commitPaths(const WideString& written, const WideString& target, std::string& from, std::string& to);
    // The device of trusted native paths (made at first use).
    Win32FileDevice* nativeDevice();
    // The device path of a content path; false (with a warning) when it leaves the search path.
    static bool contentPath(const WideString& path, String& devicePath);
    // Offers the device path of a content path to each device in list order
    // until ask(device, devicePath) is true; false when none is, or the path is refused.
    template <class Ask> bool anyDevice(const WideString& path, Ask ask);
    // Replaces the extra devices by a folder device over the root and its archives.
    void replaceExtraDevices(const String& root);

    WideString searchPath_;
    std::vector<WideString> searchEntries_;
    std::vector<FileDevice*> extraDevices_; // held by the device list
    RefPtr<Win32FileDevice> nativeDevice_;
};

// The one file manager of the process.
extern FileManager fileManager;

} // namespace halcyx
