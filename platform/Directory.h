#pragma once
// Folders and paths of the file system: status, listing, creation and
// removal, and the process's current directory.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What the file system tells about one path.
struct PathStatus {
    bool isFolder = false;
    bool isPlainFile = false; // the path itself is a regular file: no folder, link or device
    bool isLink = false;      // the path itself is a symbolic link
    int64_t modified = 0;     // seconds since 1970-01-01
    int64_t accessed = 0;
    int64_t created = 0; // birth time where the file system keeps one, else the status change
};

// One entry of a folder listing.
struct FolderEntry {
    std::string name;
    PathStatus status;
};

// True when something exists at the path.
bool pathExists(const char* path);
// The status of the path (links followed); false when it cannot be had.
bool pathStatus(const char* path, PathStatus& out);
// The path that the chain of symbolic links starting at the path ends at (a
// relative link counts from its own folder; the end need not exist); the path
// itself when it is no link. False for a loop or a link that cannot be read.
bool followNativeLinks(const char* path, std::string& out);
// Removes a file; true on success.
bool removeNativeFile(const char* path);
// Makes a folder; true on success.
bool makeNativeFolder(const char* path);
// Removes an empty folder; true on success.
bool removeNativeFolder(const char* path);
// Appends the folder's entries except "." and ".." in the file system's
// order, with their status when asked; false when the folder does not open.
bool listNativeFolder(const char* path, std::vector<FolderEntry>& out, bool withStatus);
// The process's current directory; false when it cannot be had.
bool currentDirectory(std::string& out);

} // namespace platform
