/*
 * Serves the members of one or more zip archives as read-only files. addArchive reads an archive's
 * central directory into a pending list, and finishTable turns that list into the lookup table
 * sorted by key hash, so no member can be found until it has run. The first open of a member
 * checks its local header and stores the data offset, or -1 for a bad member, in the table entry.
 * The reader is then chosen by storage method and by whether the archive sits in memory. Members
 * of one archive share its file position, so each open seeks first.
 */
#include "halcyx/file/ZipFileDevice.h"

#include <algorithm>
#include <map>
#include <string>

#include "halcyx/file/FilePath.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/SubFile.h"
#include "halcyx/file/UnzipFile.h"
#include "halcyx/file/UnzipFileRam.h"

namespace halcyx {

namespace {

constexpr uint32_t centralHeaderSignature = 0x02014B50;
constexpr uint32_t localHeaderSignature = 0x04034B50;
constexpr int32_t centralHeaderSize = 46;
constexpr int32_t localHeaderSize = 30;
constexpr int32_t endRecordSize = 22;
constexpr int64_t endRecordSearch = 0xFFFF;
constexpr int32_t searchChunk = 1024;
constexpr int32_t unzipBufferSize = 0x10000;

// Reads exactly n bytes at the file's position; false when they are not all there.
bool readExactly(File* file, void* buffer, int32_t n)
{
    auto* bytes = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < n) {
        const int32_t got = file->read(bytes + done, n - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

bool seekTo(File* file, int64_t position)
{
    // Checked in 64 bits before the cast, because sums of header fields can exceed what the file's
    // seek takes.
    return position >= 0 && position <= INT32_MAX && file->seek(static_cast<int32_t>(position)) != -1;
}

// A stored member of an archive held in memory: a view of the archive's
// memory that keeps the archive alive and never writes into it.
class ZipMemberView : public RamFile {
public:
    ZipMemberView(File* archive, uint8_t* data, int32_t size) : archive_(archive) { open(data, size); }
    int32_t write(const void*, int32_t) override { return -1; }

private:
    RefPtr<File> archive_;
};

// A stored member name in the form the file manager looks names up in: UTF-8.
// Names written by 8-bit tools are not valid UTF-8; their bytes are taken as
// the first 256 code units, as the engine reads 8-bit text.
String memberName(const char* bytes, uint16_t length)
{
    const std::string stored(bytes, length);
    std::string utf8 = WideString::fromUtf8(stored.data(), stored.size()).toUtf8();
    // Valid UTF-8 survives the round trip unchanged. A lone byte E9 does not, so it is taken as
    // the unit 00E9 and stored as C3 A9.
    if (utf8 != stored) {
        std::u16string units;
        units.reserve(stored.size());
        for (char c : stored)
            units += static_cast<char16_t>(static_cast<uint8_t>(c));
        utf8 = WideString::fromChars(units.data(), static_cast<uint32_t>(units.size())).toUtf8();
    }
    return String::fromBytes(utf8.data(), static_cast<uint32_t>(utf8.size()));
}

} // namespace

ZipFileDevice::ZipFileDevice() = default;

ZipFileDevice::~ZipFileDevice() = default;

WideString ZipFileDevice::className() const
{
    return WideString("ZipFileDevice");
}

String ZipFileDevice::zipKey(const String& name)
{
    // Stored names and requested paths both pass through here; a change on one side only would
    // make lookups miss.
    String key = normalisePathBytes(name);
    key.toLower();
    return key;
}

int64_t ZipFileDevice::findEndOfCentralDirectory(File* archive)
{
    if (archive->seekFromEnd(0) == -1)
        return -1;
    const int64_t size = archive->tell();
    if (size < 0)
        return -1;
    const int64_t limit = std::min(size, endRecordSearch);
    std::vector<uint8_t> buffer(searchChunk + 4);
    // Backwards in overlapping chunks, so a signature across a chunk border is seen.
    int64_t back = 4;
    // With a size of 5000 the first chunk covers 3972 to 4999 and the second 2948 to 3975, sharing
    // four bytes.
    while (back < limit) {
        back = std::min(back + searchChunk, limit);
        const int64_t position = size - back;
        const int32_t want = static_cast<int32_t>(std::min<int64_t>(searchChunk + 4, back));
        if (!seekTo(archive, position))
            break;
        const int32_t got = archive->read(buffer.data(), want);
        if (got == -1)
            break;
        // Scanning from the back finds the last signature in the file first. Starting at got - 4
        // keeps i + 3 inside the bytes read, and a read under four bytes skips the loop.
        for (int32_t i = got - 4; i >= 0; --i) {
            if (buffer[i] == 0x50 && buffer[i + 1] == 0x4B && buffer[i + 2] == 0x05 && buffer[i + 3] == 0x06)
                return position + i;
        }
    }
    // No signature gives 0, not -1; 0 is also the true place of the record in an empty archive, so
    // the caller cannot take it as failure.
    return 0;
}

bool ZipFileDevice::readCentralHeader(ByteReader& in, ZipEntry& entry, String* key, std::vector<uint8_t>* extra,
                                      String* comment)
{
    if (in.u32() != centralHeaderSignature)
        return false;
    entry.versionMadeBy = in.u16();
    entry.versionNeeded = in.u16();
    entry.flags = in.u16();
    entry.method = in.u16();
    entry.time = in.u16();
    entry.date = in.u16();
    entry.crc32 = in.u32();
    entry.compressedSize = in.u32();
    entry.uncompressedSize = in.u32();
    entry.nameLength = in.u16();
    entry.extraLength = in.u16();
    entry.commentLength = in.u16();
    entry.firstDisk = in.u16();
    entry.internalAttributes = in.u16();
    entry.externalAttributes = in.u32();
    entry.localHeaderOffset = in.u32();
    if (const uint8_t* name = in.bytes(entry.nameLength)) {
        entry.name = normalisePathBytes(memberName(reinterpret_cast<const char*>(name), entry.nameLength));
        if (key)
            *key = zipKey(entry.name);
    }
    // Read even when the caller wants no copy, since the comment starts after these bytes.
    if (const uint8_t* bytes = in.bytes(entry.extraLength); bytes && extra)
        extra->assign(bytes, bytes + entry.extraLength);
    if (const uint8_t* text = in.bytes(entry.commentLength); text && comment)
        *comment = String::fromBytes(reinterpret_cast<const char*>(text), entry.commentLength);
    return in.ok();
}

bool ZipFileDevice::addArchive(File* archive)
{
    if (!archive)
        return false;
    const int64_t end = findEndOfCentralDirectory(archive);
    if (end == -1)
        return false;

    // The end record. An offset of 0 (nothing found) is judged by the checks.
    uint8_t record[endRecordSize];
    if (!seekTo(archive, end) || !readExactly(archive, record, endRecordSize))
        return false;
    ByteReader in(record, endRecordSize);
    in.u32();
    const uint16_t disk = in.u16();
    const uint16_t directoryDisk = in.u16();
    const uint16_t entriesHere = in.u16();
    const uint16_t entriesTotal = in.u16();
    const uint32_t directorySize = in.u32();
    const uint32_t directoryOffset = in.u32();
    in.u16(); // comment length
    if (disk != 0 || directoryDisk != 0 || entriesHere != entriesTotal)
        return false;
    // 64-bit sums: two large 32-bit fields must not wrap round into a small one.
    if (end < int64_t(directorySize) + int64_t(directoryOffset))
        return false;
    // With the record at 10000, a directory of 300 bytes and a stored offset of 9000, 700 bytes
    // precede the archive and the stored offsets are 700 too small.
    const int64_t shift = end - directorySize - directoryOffset; // bytes in front of the archive
    archives_.emplace_back(archive);

    // The directory lies right before the end record; every header must fit in it.
    const int64_t directoryStart = end - directorySize;
    // Ten entries need at least 460 bytes, so a false count is refused before anything is reserved
    // for it.
    if (int64_t(entriesHere) * centralHeaderSize > int64_t(directorySize))
        return false;
    std::vector<uint8_t> directory(directorySize);
    if (!seekTo(archive, directoryStart) ||
        !readExactly(archive, directory.data(), static_cast<int32_t>(directorySize)))
        return false;
    ByteReader headers(directory.data(), directory.size());
    std::vector<ZipEntry> entries;
    entries.reserve(entriesHere);
    int64_t position = directoryStart;
    for (uint32_t i = 0; i < entriesHere; ++i) {
        headers.seek(static_cast<size_t>(position - directoryStart));
        ZipEntry entry;
        entry.centralHeaderPosition = position;
        // 0 marks the entry as not yet checked; real data cannot start there, as a 30-byte local
        // header comes before it.
        entry.dataOffset = 0;
        if (!readCentralHeader(headers, entry, &entry.key, nullptr, nullptr))
            return false;
        entry.keyHash = static_cast<uint32_t>(entry.key.hash());
        entry.localHeaderOffset += shift;
        entry.archive = archive;
        position += centralHeaderSize + entry.nameLength + entry.extraLength + entry.commentLength;
        entries.push_back(std::move(entry));
    }
    // Handed over only after each header has parsed, so a damaged directory adds no members.
    for (ZipEntry& entry : entries)
        pending_.push_back(std::move(entry));
    return true;
}

void ZipFileDevice::finishTable()
{
    // Stability matters: among equal hashes the order of adding is kept, so find returns the
    // member of the archive added first when two share a name.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const ZipEntry& a, const ZipEntry& b) { return a.keyHash < b.keyHash; });
    // The old table is replaced, not extended, so the call belongs after the last addArchive;
    // pointers from find end here too.
    table_ = std::move(pending_);
    pending_.clear();
    for (size_t i = 0; i < table_.size(); ++i)
        table_[i].tableIndex = static_cast<uint32_t>(i);
}

ZipEntry* ZipFileDevice::find(const String& key)
{
    const uint32_t hash = static_cast<uint32_t>(key.hash());
    auto it = std::lower_bound(table_.begin(), table_.end(), hash,
                               [](const ZipEntry& entry, uint32_t h) { return entry.keyHash < h; });
    // Different keys can share a hash, so the whole run of equal hashes is compared by key.
    for (; it != table_.end() && it->keyHash == hash; ++it) {
        if (it->key.compare(key) == 0)
            return &*it;
    }
    return nullptr;
}

int32_t ZipFileDevice::checkLocalHeader(File* archive, const ZipEntry& entry)
{
    uint8_t header[localHeaderSize];
    if (!seekTo(archive, entry.localHeaderOffset) || !readExactly(archive, header, localHeaderSize))
        return -1;
    ByteReader in(header, localHeaderSize);
    if (in.u32() != localHeaderSignature)
        return -1;
    in.u16(); // version needed
    const uint16_t flags = in.u16();
    const uint16_t method = in.u16();
    if (method != entry.method || (method != 0 && method != 8))
        return -1;
    in.u32(); // DOS time and date
    const uint32_t crc = in.u32();
    const uint32_t compressedSize = in.u32();
    const uint32_t uncompressedSize = in.u32();
    // With bit 3 set the checksum and sizes follow the data and the local fields need not hold
    // them, so the central values stand alone.
    if (!(flags & 0x0008) &&
        (crc != entry.crc32 || compressedSize != entry.compressedSize || uncompressedSize != entry.uncompressedSize))
        return -1;
    const uint16_t nameLength = in.u16();
    const uint16_t extraLength = in.u16();
    if (nameLength != entry.nameLength)
        return -1;
    // The local extra field may differ in length from the central one, so the data offset must use
    // this one.
    return nameLength + extraLength;
}

RefPtr<File> ZipFileDevice::openEntry(ZipEntry& entry)
{
    File* archive = entry.archive;
    if (entry.dataOffset == 0) {
        const int32_t names = checkLocalHeader(archive, entry);
        // A local header at 700 with 28 bytes of name and extra field puts the data at 758. The
        // result, -1 included, is kept for later opens.
        entry.dataOffset = names == -1 ? -1 : entry.localHeaderOffset + localHeaderSize + names;
        // The member's bytes must lie inside the archive, its length must be
        // a file length, and a stored member is as long as its data.
        const int64_t archiveLength = archive->length();
        // The code below relies on these limits: the cast to int32_t and the direct pointer into
        // archive memory are not checked again. The sum is taken in 64 bits.
        if (entry.dataOffset != -1 &&
            (entry.uncompressedSize > uint32_t(INT32_MAX) ||
             entry.dataOffset + int64_t(entry.compressedSize) > archiveLength ||
             (entry.method == 0 && entry.compressedSize != entry.uncompressedSize)))
            entry.dataOffset = -1;
    }
    // The inflating readers take the archive's current position as the start of the data, and
    // another open member may have moved it.
    if (entry.dataOffset == -1 || !seekTo(archive, entry.dataOffset))
        return nullptr;
    const auto size = static_cast<int32_t>(entry.uncompressedSize);

    auto* memory = dynamic_cast<RamFile*>(archive);
    // In memory, stored members are views without a copy, and inflating readers take their input
    // there instead of through a 0x10000-byte buffer.
    if (memory && memory->address()) {
        if (entry.method == 0)
            return makeRef<ZipMemberView>(archive, memory->address() + entry.dataOffset, size);
        auto file = makeRef<UnzipFileRam>();
        if (!file->open(archive, size))
            return nullptr;
        return file;
    }
    if (entry.method == 0) {
        auto file = makeRef<SubFile>();
        if (!file->open(archive, size, 0))
            return nullptr;
        return file;
    }
    auto file = makeRef<UnzipFile>();
    if (!file->open(archive, size, unzipBufferSize))
        return nullptr;
    return file;
}

RefPtr<File> ZipFileDevice::open(const String& path, OpenMode mode)
{
    if (!(mode & openRead) || (mode & (openWrite | openAppend)))
        return nullptr;
    ZipEntry* entry = find(zipKey(path));
    return entry ? openEntry(*entry) : nullptr;
}

bool ZipFileDevice::exists(const String& path)
{
    return find(zipKey(path)) != nullptr;
}

bool ZipFileDevice::listMembers(const String& folder, FolderListing& listing) const
{
    String prefix = zipKey(folder);
    // Trailing slashes go and exactly one comes back, so "maps" and "maps//" both match "maps/a"
    // but not "maps2/a".
    while (!prefix.isEmpty() && prefix[prefix.length() - 1] == '/')
        prefix = prefix.substr(0, prefix.length() - 1);
    if (prefix == String("."))
        prefix = String();
    if (!prefix.isEmpty())
        prefix += '/';
    const uint32_t skip = prefix.length();

    // Keyed by the name in key form: each name once, sorted without regard to case.
    struct Found {
        std::string name;
        bool folder = false;
        size_t archive = 0;   // the earliest member's archive
        int64_t position = 0; // and its place in that archive's directory
    };
    std::map<std::string, Found> found;
    bool there = false; // an archived folder may hold nothing but its own entry ("a/b/")
    for (const ZipEntry& entry : table_) {
        // The prefix is measured on the key but cut from the name, which only works while both
        // have the same length.
        if (entry.key.length() < skip || entry.name.length() != entry.key.length() ||
            std::char_traits<char>::compare(entry.key.c_str(), prefix.c_str(), skip) != 0)
            continue;
        there = true;
        const std::string rest(entry.name.c_str() + skip, entry.name.length() - skip);
        // Under "data/", the member "Data/Maps/a.txt" leaves "Maps/a.txt" and counts as the folder
        // Maps; the folder's own entry "data/" leaves nothing and is skipped.
        const size_t slash = rest.find('/');
        const std::string name = rest.substr(0, slash);
        if (name.empty())
            continue;
        const size_t archive =
            static_cast<size_t>(std::find_if(archives_.begin(), archives_.end(),
                                             [&](const RefPtr<File>& a) { return a.get() == entry.archive; }) -
                                archives_.begin());
        std::string key(entry.key.c_str() + skip, name.size());
        auto [it, added] = found.try_emplace(key);
        Found& f = it->second;
        // The table runs in hash order, so the first one met need not be the earliest; archive
        // order, then directory position, decides whose spelling is shown.
        if (added || archive < f.archive || (archive == f.archive && entry.centralHeaderPosition < f.position)) {
            f.name = name;
            f.archive = archive;
            f.position = entry.centralHeaderPosition;
        }
        f.folder = f.folder || slash != std::string::npos; // a name that holds members is a folder
    }

    for (const auto& entry : found) {
        const Found& f = entry.second;
        // Names already in the listing win, so a caller can gather several sources into one list.
        const bool listed = std::any_of(listing.names.begin(), listing.names.end(), [&](const WideString& had) {
            return compareIgnoringCase(had.toUtf8().c_str(), f.name.c_str()) == 0;
        });
        if (listed)
            continue;
        const WideString name = WideString::fromUtf8(f.name.c_str());
        FileInfo info;
        info.flags = f.folder ? fileInfoFolder : 0;
        listing.names.push_back(name);
        listing.infos.push_back(info);
        if (f.folder)
            listing.folders.push_back(name);
    }
    return there;
}

} // namespace halcyx
