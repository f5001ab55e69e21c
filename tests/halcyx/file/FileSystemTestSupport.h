#pragma once
// Helpers of the file manager and device tests: a scratch folder per test,
// captured warnings and zip archives built in memory.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx::test {

namespace fs = std::filesystem;

// Raw deflate data (no zlib header) of the bytes.
inline std::string rawDeflate(const std::string& bytes)
{
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&s, static_cast<uLong>(bytes.size())), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

struct ZipMember {
    std::string name;
    std::string data;
    bool deflated = false;
};

// An archive built in memory, with the places of its records for tests that damage them.
struct ZipImage {
    std::string bytes;
    std::vector<size_t> localHeaders;   // offsets of the local headers
    std::vector<size_t> centralHeaders; // offsets of the central headers
    size_t endRecord = 0;
};

inline void put16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void put32(std::string& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline void patch16(std::string& bytes, size_t at, uint32_t v)
{
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

inline void patch32(std::string& bytes, size_t at, uint32_t v)
{
    patch16(bytes, at, v & 0xFFFF);
    patch16(bytes, at + 2, v >> 16);
}

// A zip archive of the members; `prefix` goes in front without adjusting the
// directory's offsets, `comment` after the end record.
inline ZipImage buildZip(const std::vector<ZipMember>& members, const std::string& prefix = "",
                         const std::string& comment = "")
{
    ZipImage image;
    std::string body;
    std::string central;
    for (const auto& member : members) {
        const std::string data = member.deflated ? rawDeflate(member.data) : member.data;
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(member.data.data()), static_cast<uInt>(member.data.size())));
        const uint32_t method = member.deflated ? 8 : 0;
        const auto local = static_cast<uint32_t>(body.size());
        image.localHeaders.push_back(prefix.size() + local);
        put32(body, 0x04034B50);
        put16(body, 20);
        put16(body, 0);
        put16(body, method);
        put32(body, 0x00210000); // 1980-01-01 00:00
        put32(body, crc);
        put32(body, static_cast<uint32_t>(data.size()));
        put32(body, static_cast<uint32_t>(member.data.size()));
        put16(body, static_cast<uint32_t>(member.name.size()));
        put16(body, 0);
        body += member.name;
        body += data;

        image.centralHeaders.push_back(central.size()); // made absolute below
        put32(central, 0x02014B50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0);
        put16(central, method);
        put32(central, 0x00210000);
        put32(central, crc);
        put32(central, static_cast<uint32_t>(data.size()));
        put32(central, static_cast<uint32_t>(member.data.size()));
        put16(central, static_cast<uint32_t>(member.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, local);
        central += member.name;
    }
    for (auto& offset : image.centralHeaders)
        offset += prefix.size() + body.size();
    std::string end;
    put32(end, 0x06054B50);
    put16(end, 0);
    put16(end, 0);
    put16(end, static_cast<uint32_t>(members.size()));
    put16(end, static_cast<uint32_t>(members.size()));
    put32(end, static_cast<uint32_t>(central.size()));
    put32(end, static_cast<uint32_t>(body.size()));
    put16(end, static_cast<uint32_t>(comment.size()));
    image.endRecord = prefix.size() + body.size() + central.size();
    image.bytes = prefix + body + central + end + comment;
    return image;
}

// A numbered, compressible byte pattern of the size.
inline std::string textPattern(size_t size, int salt = 0)
{
    std::string bytes;
    bytes.reserve(size);
    for (size_t line = 0; bytes.size() < size; ++line)
        bytes += "line " + std::to_string(line * 31 + static_cast<size_t>(salt)) + " of the test text\n";
    bytes.resize(size);
    return bytes;
}

} // namespace halcyx::test

#include "halcyx/file/File.h"

namespace halcyx::test {

// Everything a file delivers from its position on, read in chunks of the given size;
// a read of -1 is recorded as the text "<error>".
inline std::string readAll(File* file, int32_t chunk = 4096)
{
    std::string out;
    std::vector<char> buffer(static_cast<size_t>(chunk));
    for (;;) {
        const int32_t got = file->read(buffer.data(), chunk);
        if (got < 0)
            return out + "<error>";
        if (got == 0)
            return out;
        out.append(buffer.data(), static_cast<size_t>(got));
    }
}

} // namespace halcyx::test
