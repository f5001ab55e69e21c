/*
 * Builds a zip archive in one forward pass, without seeking back. Each add compresses a member in
 * memory first, so its CRC and sizes are known when the local header goes out ahead of the data. A
 * running offset and a list of written members carry over to finish, which turns them into the
 * central directory and end record. Call finish once, after the last add.
 */
#include "content/ArchiveWriter.h"
#include "content/ZipBytes.h"

#include <zlib.h>

namespace kyvpack {

namespace {

constexpr uint16_t dosTime = 0;                 // 00:00:00
// The year since 1980 sits from bit 9, the month from bit 5 and the day in the low bits: 0 + (1 <<
// 5) + 1 = 0x21.
constexpr uint16_t dosDate = 0x0021;            // 1980-01-01
constexpr uint16_t zipVersion = 20;             // 2.0: deflate
constexpr uint16_t utf8Names = 0x0800;          // general-purpose flag bit 11
constexpr uint64_t maximumArchive = 0x7FFFFFFF; // the file layer's positions are 32-bit

// The fields the local header and the central directory entry of a member
// share: version needed, flags, method, time and date, CRC, both sizes, the
// name's length and an empty extra field.
template <class Member> void putMemberFields(std::string& out, const Member& m)
{
    // The order and widths are the zip format's own. Both headers take them from here, so a
    // member's two descriptions agree.
    put16(out, zipVersion);
    put16(out, m.flags);
    put16(out, m.method);
    put16(out, dosTime);
    put16(out, dosDate);
    put32(out, m.crc);
    put32(out, m.compressedSize);
    put32(out, m.uncompressedSize);
    put16(out, static_cast<uint32_t>(m.name.size()));
    put16(out, 0); // extra
}

// Raw deflate data of the bytes with the engine's parameters; false on failure.
bool deflateRaw(const std::string& bytes, std::string& out)
{
    z_stream s{};
    // Negative window bits make zlib leave out its own header and checksum, as zip members need;
    // 15 is the 32 KiB window.
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateBound gives the worst case for these settings, so a single deflate call with Z_FINISH
    // can complete; the string is cut to the real length afterwards.
    out.assign(deflateBound(&s, static_cast<uLong>(bytes.size())), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return result == Z_STREAM_END;
}

} // namespace

// Offsets count from 0 and are not read from the file, so the file must stand at its start for the
// recorded offsets to match.
ArchiveWriter::ArchiveWriter(halcyx::File* file, bool storeOnly) : file_(file), storeOnly_(storeOnly)
{
}

bool ArchiveWriter::put(const std::string& bytes, std::string& error)
{
    // This limit also keeps the int32_t casts below and the 32-bit offsets in the headers
    // lossless.
    if (offset_ + bytes.size() > maximumArchive) {
        error = "archive would exceed 2 GiB";
        return false;
    }
    if (file_->write(bytes.data(), static_cast<int32_t>(bytes.size())) != static_cast<int32_t>(bytes.size())) {
        error = "write failed";
        return false;
    }
    offset_ += bytes.size();
    return true;
}

bool ArchiveWriter::add(const std::string& name, const std::string& bytes, std::string& error)
{
    // The end record holds the member count in 16 bits, so 65535 is the last count that fits.
    if (members_.size() >= 0xFFFF) {
        error = "more than 65535 members";
        return false;
    }
    if (name.empty() || name.size() > 0xFFFF) {
        error = "bad member name '" + name + "'";
        return false;
    }
    // Checked before the CRC and the compression, whose lengths are cast to 32 bits.
    if (bytes.size() > maximumArchive) {
        error = name + " is larger than 2 GiB";
        return false;
    }
    Member m{};
    m.name = name;
    m.flags = 0;
    for (unsigned char c : name)
        if (c >= 0x80)
            m.flags = utf8Names;
    m.crc =
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    m.uncompressedSize = static_cast<uint32_t>(bytes.size());
    // Taken before the header is written, because the directory must point at the local header and
    // not at the data.
    m.localOffset = static_cast<uint32_t>(offset_);

    std::string deflated;
    // Equal size counts as no gain: 100 bytes that deflate to 100 are stored, which spares the
    // reader the inflating.
    const bool useDeflate =
        !storeOnly_ && !bytes.empty() && deflateRaw(bytes, deflated) && deflated.size() < bytes.size();
    const std::string& data = useDeflate ? deflated : bytes;
    m.method = useDeflate ? 8 : 0;
    m.compressedSize = static_cast<uint32_t>(data.size());

    std::string header;
    put32(header, 0x04034B50);
    putMemberFields(header, m);
    header += name;
    if (!put(header, error) || !put(data, error))
        return false;
    if (useDeflate)
        ++deflated_;
    // Recorded after header and data are both out, so the directory lists no member whose write
    // failed.
    members_.push_back(std::move(m));
    return true;
}

bool ArchiveWriter::finish(std::string& error)
{
    // Must be read before the directory is put, since put moves the offset on.
    const uint64_t directoryOffset = offset_;
    std::string directory;
    for (const Member& m : members_) {
        put32(directory, 0x02014B50);
        put16(directory, zipVersion); // made by: MS-DOS attributes, version 2.0
        putMemberFields(directory, m);
        put16(directory, 0); // comment
        put16(directory, 0); // first disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, m.localOffset);
        directory += m.name;
    }
    std::string end;
    put32(end, 0x06054B50);
    put16(end, 0);
    put16(end, 0);
    // The count appears twice: entries on this disk and entries in all, equal in a single-disk
    // archive.
    put16(end, static_cast<uint32_t>(members_.size()));
    put16(end, static_cast<uint32_t>(members_.size()));
    put32(end, static_cast<uint32_t>(directory.size()));
    put32(end, static_cast<uint32_t>(directoryOffset));
    put16(end, 0);
    if (!put(directory, error) || !put(end, error))
        return false;
    if (file_->flush() != 0) {
        error = "write failed";
        return false;
    }
    return true;
}

} // namespace kyvpack
