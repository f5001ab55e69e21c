/*
 * Exercises UnzipFile and UnzipFileRam, which present one raw deflate member of an archive as a
 * plain file with the member's uncompressed length. The archive must stand at the first byte of
 * the member's data when open is called; Archive and openMember arrange that for either class.
 * Most cases run twice, over a StringFile and over a RamFile, because the in-memory class accepts
 * only an archive held in memory. The expected bytes come from compressing a known pattern with
 * zlib here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zlib.h>

#include "FileTestSupport.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/UnzipFile.h"
#include "halcyx/file/UnzipFileRam.h"

namespace halcyx {
namespace {

using test::pattern;
using test::stringFileWith;

// Raw deflate data (no zlib header), as zip members hold it.
std::string rawDeflate(const std::string& data)
{
    z_stream s{};
    // Negative window bits make zlib leave out its header and checksum, which zip members do not
    // carry.
    EXPECT_EQ(deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&s, static_cast<uLong>(data.size())), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    // deflateBound gave an upper limit, so the string is cut to the bytes really produced.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// An archive file of `before`, the member's deflated data and `after`, in
// memory (RamFile) or not (StringFile), positioned at the member data.
struct Archive {
    // RamFile does not copy or free the block, so this vector has to live as long as the file.
    // Declared first, it is destroyed after it.
    std::vector<char> memory;
    RefPtr<File> file;

    Archive(const std::string& before, const std::string& member, const std::string& after, bool inMemory)
    {
        std::string bytes = before + member + after;
        if (inMemory) {
            memory.assign(bytes.begin(), bytes.end());
            auto ram = makeRef<RamFile>();
            ram->open(memory.data(), static_cast<int32_t>(memory.size()));
            file = ram;
        } else {
            file = stringFileWith(bytes);
        }
        // Leaves the archive at the member's first byte, where open expects it.
        file->seek(static_cast<int32_t>(before.size()));
    }
};

// The length is the uncompressed one; the compressed size is not passed on, so the reader has to
// find the end of the data itself.
RefPtr<UnzipFile> openMember(File* archive, int32_t length, bool inMemory)
{
    if (inMemory) {
        auto file = makeRef<UnzipFileRam>();
        EXPECT_TRUE(file->open(archive, length));
        return file;
    }
    auto file = makeRef<UnzipFile>();
    EXPECT_TRUE(file->open(archive, length, 0x10000));
    return file;
}

TEST(UnzipFile, ReadsAMemberAndNothingAfterIt)
{
    std::string data = pattern(1000, 5);
    // The bytes after the member are themselves a valid deflate stream: a
    // reader that went on past the member would decode them.
    std::string after = rawDeflate("the next member");
    for (bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "memory" : "file");
        Archive archive("local header", rawDeflate(data), after, inMemory);
        auto file = openMember(archive.file.get(), 1000, inMemory);
        EXPECT_EQ(file->length(), 1000);
        std::string buffer(4096, '\0');
        ASSERT_EQ(file->read(buffer.data(), 4096), 1000);
        EXPECT_EQ(buffer.substr(0, 1000), data);
        EXPECT_EQ(file->tell(), 1000);
        EXPECT_EQ(file->read(buffer.data(), 4096), 0);
        EXPECT_EQ(file->flush(), 0);
        EXPECT_EQ(file->write("x", 1), -1);
        // The in-memory class answers the same name, so the name does not tell the two apart.
        EXPECT_TRUE(file->className() == WideString("UnzipFile"));
    }
}

TEST(UnzipFile, TinyMembersWhoseDataOutgrowsThem)
{
    // One byte deflates to more than one byte: the input must not be cut to
    // the member's uncompressed size.
    for (bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "memory" : "file");
        std::string deflated = rawDeflate("Q");
        // Guards the premise: were the data no longer than the member, the test would prove
        // nothing.
        ASSERT_GT(deflated.size(), 1u);
        Archive archive("", deflated, "", inMemory);
        auto file = openMember(archive.file.get(), 1, inMemory);
        char buffer[4] = {};
        ASSERT_EQ(file->read(buffer, 4), 1);
        EXPECT_EQ(buffer[0], 'Q');
    }
}

TEST(UnzipFile, SeeksForwardAndBackward)
{
    std::string data = pattern(200000, 9);
    for (bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "memory" : "file");
        Archive archive("xyz", rawDeflate(data), "", inMemory);
        auto file = openMember(archive.file.get(), 200000, inMemory);
        char buffer[8];
        EXPECT_EQ(file->seek(150000), 150000);
        ASSERT_EQ(file->read(buffer, 8), 8);
        EXPECT_EQ(std::string(buffer, 8), data.substr(150000, 8));
        // Deflate data decodes only from its start, so position 20 cannot be reached by reading on
        // from 150008.
        EXPECT_EQ(file->seek(20), 20);
        ASSERT_EQ(file->read(buffer, 8), 8);
        EXPECT_EQ(std::string(buffer, 8), data.substr(20, 8));
        EXPECT_EQ(file->seekFromEnd(-8), 199992);
        ASSERT_EQ(file->read(buffer, 8), 8);
        EXPECT_EQ(std::string(buffer, 8), data.substr(199992, 8));
        // A target past the end is clipped to the member's length, while a negative one is
        // refused.
        EXPECT_EQ(file->seek(300000), 200000);
        EXPECT_EQ(file->seek(-1), -1);
    }
}

TEST(UnzipFile, MembersOfOneArchiveReadInTurns)
{
    std::string a = pattern(150000, 1);
    std::string b = pattern(150000, 2);
    std::string deflatedA = rawDeflate(a);
    auto archive = stringFileWith(deflatedA + rawDeflate(b));
    auto first = makeRef<UnzipFile>();
    ASSERT_TRUE(first->open(archive.get(), 150000, 0x1000));
    // The second member begins right behind the first one's compressed data. Opening first may
    // have moved the archive, so the position is set afresh.
    archive->seek(static_cast<int32_t>(deflatedA.size()));
    auto second = makeRef<UnzipFile>();
    ASSERT_TRUE(second->open(archive.get(), 150000, 0x1000));

    std::string gotA, gotB;
    std::string buffer(5000, '\0');
    // Thirty turns of 5000 bytes cover each member exactly. Both readers move the same archive, so
    // each must return to its own place whenever it needs more input.
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(first->read(buffer.data(), 5000), 5000);
        gotA += buffer;
        ASSERT_EQ(second->read(buffer.data(), 5000), 5000);
        gotB += buffer;
    }
    EXPECT_TRUE(gotA == a);
    EXPECT_TRUE(gotB == b);
}

TEST(UnzipFile, DamagedDataAndRefusedOpens)
{
    std::string deflated = rawDeflate(pattern(5000));
    // In a first byte of 0xFF the two bits after the final-block flag are 3, a block type that
    // deflate reserves, so inflating fails at once.
    for (size_t i = 0; i < deflated.size() && i < 40; ++i)
        deflated[i] = static_cast<char>(0xFF);
    for (bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "memory" : "file");
        Archive archive("", deflated, "", inMemory);
        auto file = openMember(archive.file.get(), 5000, inMemory);
        char buffer[100];
        EXPECT_EQ(file->read(buffer, 100), -1);
    }

    auto archive = stringFileWith("abc");
    auto file = makeRef<UnzipFile>();
    EXPECT_FALSE(file->open(nullptr, 10, 0x10000));
    EXPECT_FALSE(file->open(archive.get(), 10, 0));
    EXPECT_FALSE(file->open(archive.get(), -1, 0x10000));
    char buffer[4];
    // None of the opens succeeded, so the file has no member and each query answers -1 instead of
    // 0 or an empty result.
    EXPECT_EQ(file->read(buffer, 4), -1);
    EXPECT_EQ(file->seek(0), -1);
    EXPECT_EQ(file->length(), -1);
    EXPECT_EQ(file->tell(), -1);
    EXPECT_EQ(file->flush(), -1);
    // Memory mode needs an archive held in memory.
    EXPECT_FALSE(makeRef<UnzipFileRam>()->open(archive.get(), 10));
}

} // namespace
} // namespace halcyx
