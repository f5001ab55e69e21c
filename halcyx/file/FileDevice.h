#pragma once
// A place files come from (a folder on disk, the archives of a folder), and
// the records its queries fill: open modes, file information and listings.
#include <cstdint>
#include <vector>

#include "halcyx/file/File.h"
#include "halcyx/string/String.h"

namespace halcyx {

// Open mode bits; the accepted combinations (the map and uncached bits aside) are 1, 2, 3, 4, 6 and 18.
using OpenMode = uint32_t;
constexpr OpenMode openRead = 1;
constexpr OpenMode openWrite = 2;
constexpr OpenMode openAppend = 4;
constexpr OpenMode openKeep = 16; // with openWrite alone: the old bytes stay until overwritten or cut (File::truncate)
constexpr OpenMode openMemoryMap = 8; // a request: read-only files may come back mapped
// A request with openRead or openWrite alone: a native file read, or written, once from start
// to end comes back past the system's file cache (UncachedFile).
constexpr OpenMode openUncached = 32;

// What a device tells about a path or a listed entry.
struct FileInfo {
    // Bit 0: a folder. In a drive list the drive kind: 2 removable, 4 fixed,
    // 8 remote, 16 CD-ROM, 32 RAM disk, 0 other.
    uint32_t flags = 0;
    uint32_t modified = 0; // seconds since 1970-01-01
    uint32_t accessed = 0;
    uint32_t created = 0;
    bool plainFile = false; // a regular file itself, not reached through a link, not a device
    bool link = false;      // a symbolic link (to whatever it points at)
};

constexpr uint32_t fileInfoFolder = 1;

// The entries of one or more folders; queries append, never clear.
struct FolderListing {
    std::vector<WideString> names;   // every entry
    std::vector<FileInfo> infos;     // one per name, same order
    std::vector<WideString> folders; // the names of the entries that are folders
};

// Device paths are 8-bit engine paths with '/' separators, relative to the
// device unless absolute. Every query of the base answers null or false.
class FileDevice : public Object {
public:
    // Class name ("FileDevice").
    WideString className() const override;

    // Opens a file; null when the device cannot serve it.
    virtual RefPtr<File> open(const String& path, OpenMode mode);
    // Removes a file; true on success.
    virtual bool removeFile(const String& path);
    // Fills the information of a path; true on success.
    virtual bool getInfo(const String& path, FileInfo& info);
    // Makes a folder; true on success.
    virtual bool makeFolder(const String& path);
    // Removes a folder; true on success.
    virtual bool removeFolder(const String& path);
    // Appends the entries of a folder that match the name pattern ("" for all); true when listed.
    virtual bool getFolder(const String& folder, FolderListing& listing, const String& pattern);
    // The full native path of a path; with mustExist only for a path that exists.
    virtual bool getRealPath(const String& path, String& nativePath, bool mustExist);
    // True when the path exists on the device.
    virtual bool exists(const String& path);
};

} // namespace halcyx
