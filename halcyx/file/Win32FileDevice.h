#pragma once
// On Linux: a file-system folder through platform/Directory.h and platform/NativeFile.h (POSIX).
// The device that serves one folder of the disk. Names below the root are
// found without regard to case, as content written on any system expects.
#include "halcyx/file/FileDevice.h"

namespace halcyx {

class Win32FileDevice : public FileDevice {
public:
    // Root folder, '\' taken as '/'; '/' is appended unless it ends in a separator;
    // "" is the current directory.
    explicit Win32FileDevice(const String& root);

    // The root folder text.
    const String& root() const { return root_; }
    // The native path of a device path: an absolute path ("/home/x", "/C:/x"
    // without its first '/') as it is, any other appended to the root.
    String nativePath(const String& path) const;
    // The native path of a device path, each name below the root matched
    // without regard to case when the exact name is missing; forCreate keeps a
    // missing last name as given.
    String findNativePath(const String& path, bool forCreate) const;

    // Class name ("Win32FileDevice").
    WideString className() const override;
    // Opens a native file: modes 1, 2, 3, 4, 6 and 18, with 8 asking for a mapping.
    RefPtr<File> open(const String& path, OpenMode mode) override;
    // Removes a file.
    bool removeFile(const String& path) override;
    // Folder flag and times of a path.
    bool getInfo(const String& path, FileInfo& info) override;
    // Makes a folder.
    bool makeFolder(const String& path) override;
    // Removes an empty folder.
    bool removeFolder(const String& path) override;
    // Appends the folder's entries matching the pattern, sorted by name without regard to case.
    bool getFolder(const String& folder, FolderListing& listing, const String& pattern) override;
    // The full native path, '/'-separated.
    bool getRealPath(const String& path, String& nativePath, bool mustExist) override;
    // True when the path exists.
    bool exists(const String& path) override;

private:
    String root_;
};

// The absolute form of a native path: joined to the current directory when
// relative, "." and ".." parts resolved by text; false when it cannot be had.
bool fullNativePath(const String& path, String& out);

} // namespace halcyx
