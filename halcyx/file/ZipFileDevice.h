#pragma once
// The device over the zip archives of one folder: each archive's central
// directory is read once, all members go into one table sorted by the hash
// of their key, and members are served as windows of their archive (stored)
// or through a decompressing file (deflated). Read-only.
#include <cstdint>
#include <vector>

#include "halcyx/file/ByteReader.h"
#include "halcyx/file/FileDevice.h"

namespace halcyx {

// One member of an archive, as its central header describes it.
struct ZipEntry {
    uint16_t versionMadeBy = 0;
    uint16_t versionNeeded = 0;
    uint16_t flags = 0;  // bit 3: sizes and CRC follow the data
    uint16_t method = 0; // 0 stored, 8 deflated
    uint16_t time = 0;   // DOS time and date
    uint16_t date = 0;
    uint32_t crc32 = 0; // never checked against the data
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0; // the member file's length
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;
    uint16_t commentLength = 0;
    uint16_t firstDisk = 0;
    uint16_t internalAttributes = 0;
    uint32_t externalAttributes = 0;
    int64_t localHeaderOffset = 0; // archive position, leading bytes included
    int64_t centralHeaderPosition = 0;
    int64_t dataOffset = 0; // 0 not yet known, -1 unusable, else the first data byte
    String name;            // the stored name as UTF-8 with '/' separators, its letters as stored
    String key;             // the name in key form (zipKey)
    uint32_t keyHash = 0;
    uint32_t tableIndex = 0;
    File* archive = nullptr; // held by the device's archive list
};

class ZipFileDevice : public FileDevice {
public:
    ZipFileDevice();
    // Releases the archives.
    ~ZipFileDevice() override;

    // Class name ("ZipFileDevice").
    WideString className() const override;
    // Reads one archive's central directory into the pending entries; false
    // (and no members) for an archive that fails a check.
    bool addArchive(File* archive);
    // Makes the member table of the pending entries, ordered stably by key hash.
    void finishTable();
    // The member table.
    const std::vector<ZipEntry>& table() const { return table_; }

    // Opens a member for reading (mode with 1 and without 2 and 4); null otherwise.
    RefPtr<File> open(const String& path, OpenMode mode) override;
    // True when a member has the path.
    bool exists(const String& path) override;
    // Appends what lies one level under the folder ("" the top): each sub-folder once (flagged a
    // folder, also in the folders) and each member, by name without regard to case, in the letters
    // of its earliest member and sorted so; names the listing holds already are skipped. True when
    // anything lies under the folder. The folder listing of the device (getFolder) stays empty.
    bool listMembers(const String& folder, FolderListing& listing) const;
    // The native folder the archives were found in ("" when not known).
    const String& mountFolder() const { return mountFolder_; }
    void setMountFolder(const String& folder) { mountFolder_ = folder; }

    // The first member of the key (earliest archive, earliest in its directory), or null.
    ZipEntry* find(const String& key);
    // A file over the member's data; null when its local header is unusable.
    RefPtr<File> openEntry(ZipEntry& entry);

    // A name in key form: '/' separators, A-Z lower-cased.
    static String zipKey(const String& name);
    // Position of the end record within the last 0xFFFF bytes; 0 when none is found, -1 on failure.
    static int64_t findEndOfCentralDirectory(File* archive);
    // Reads one central header; each out may be null; false when it is not one.
    // The entry's name is the stored name as UTF-8 (a name that is not valid
    // UTF-8, an 8-bit tool's, counts its bytes as the first 256 characters);
    // the key is that name in key form.
    static bool readCentralHeader(ByteReader& in, ZipEntry& entry, String* key, std::vector<uint8_t>* extra,
                                  String* comment);
    // Checks the member's local header against its central one; the length of
    // name and extra field that follow it, or -1.
    static int32_t checkLocalHeader(File* archive, const ZipEntry& entry);

private:
    std::vector<RefPtr<File>> archives_;
    std::vector<ZipEntry> table_;
    std::vector<ZipEntry> pending_;
    String mountFolder_;
};

} // namespace halcyx
