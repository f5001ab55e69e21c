/*
 * Checks a file that compresses what is written to it and one that inflates it again. Both use a
 * block made of a four-byte length of the plain data, low byte first, and one zlib stream. Several
 * tests call zlib directly on one side, so that a mistake shared by both classes cannot cancel
 * itself out. A block starts where the underlying file stands at open, and the writer must be
 * flushed or closed before its block is complete.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include <zlib.h>

#include "FileTestSupport.h"
#include "halcyx/file/CompressFile.h"
#include "halcyx/file/UncompressFile.h"

namespace halcyx {
namespace {

using test::bytesOf;
using test::pattern;
using test::stringFileWith;

// The bytes go through uint8_t because a plain char may be signed, and 0x80 would then spread ones
// into the higher bytes. The caller must make sure that four bytes follow the offset.
uint32_t u32At(const std::string& bytes, size_t offset)
{
    return uint32_t(uint8_t(bytes[offset])) | uint32_t(uint8_t(bytes[offset + 1])) << 8 |
        uint32_t(uint8_t(bytes[offset + 2])) << 16 | uint32_t(uint8_t(bytes[offset + 3])) << 24;
}

std::string randomBytes(size_t size)
{
    // A fixed seed gives the same bytes on each run. Deflate cannot shrink such data, so it yields
    // plenty of output for small buffers.
    std::mt19937 random(1234);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Writes data through a CompressFile onto a StringFile that already holds prefix.
std::string compressed(const std::string& data, int32_t bufferSize = 0x10000, const std::string& prefix = "")
{
    auto target = stringFileWith(prefix);
    // Moves behind the prefix, since the block starts at the target's current position.
    target->seek(static_cast<int32_t>(prefix.size()));
    auto file = makeRef<CompressFile>();
    EXPECT_TRUE(file->open(target.get(), bufferSize));
    EXPECT_EQ(file->write(data.data(), static_cast<int32_t>(data.size())), static_cast<int32_t>(data.size()));
    // Counts plain bytes, not compressed ones, and has to be asked before close, after which the
    // length is -1.
    EXPECT_EQ(file->length(), static_cast<int32_t>(data.size()));
    // The target is read only after this, because the stream's end is not written before the file
    // is finished.
    file->close();
    return bytesOf(target->text());
}

// The block of a length field and one zlib stream, made with zlib directly.
std::string block(const std::string& data)
{
    // The worst-case size for this input; compress replaces it with the real size, and the resize
    // cuts off the rest.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(4 + size, '\0');
    uint32_t length = static_cast<uint32_t>(data.size());
    // Low byte first: a length of 500, 0x1F4, is stored as F4 01 00 00.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>(length >> (8 * i));
    compress(reinterpret_cast<Bytef*>(&out[4]), &size, reinterpret_cast<const Bytef*>(data.data()),
             static_cast<uLong>(data.size()));
    out.resize(4 + size);
    return out;
}

std::string readAllInChunks(File& file, int32_t chunk)
{
    std::string out;
    std::string buffer(static_cast<size_t>(chunk), '\0');
    for (;;) {
        int32_t got = file.read(buffer.data(), chunk);
        // The end and an error both stop the loop, so a failed read shows up as text that is too
        // short.
        if (got <= 0)
            break;
        out.append(buffer, 0, static_cast<size_t>(got));
    }
    return out;
}

TEST(CompressedFiles, RoundTripsThroughTheBlockLayout)
{
    struct Case {
        const char* name;
        std::string data;
        int32_t bufferSize;
        int32_t readChunk;
    };
    // The tiny buffers force many refills in mid-stream, and the read sizes do not match them. The
    // empty case must still give a length field and a valid stream.
    const Case cases[] = {
        {"empty", "", 0x10000, 100},
        {"one byte", "x", 0x10000, 100},
        {"pattern, large buffers", pattern(200000), 0x10000, 70000},
        {"pattern, tiny buffers", pattern(50000), 7, 333},
        {"incompressible, tiny buffers", randomBytes(30000), 16, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = compressed(c.data, c.bufferSize);
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(u32At(bytes, 0), c.data.size());

        // The body is one plain zlib stream of the data.
        std::string inflated(c.data.size() + 1, '\0');
        // Goes in as the room available and comes back as the bytes produced. The spare byte means
        // that a stream one byte too long is noticed, and that the empty case has somewhere to
        // write.
        uLongf size = static_cast<uLongf>(inflated.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                             reinterpret_cast<const Bytef*>(bytes.data() + 4), static_cast<uLong>(bytes.size() - 4)),
                  Z_OK);
        EXPECT_EQ(inflated.substr(0, size), c.data);

        auto source = stringFileWith(bytes);
        auto file = makeRef<UncompressFile>();
        ASSERT_TRUE(file->open(source.get(), c.bufferSize));
        // Known before anything is inflated, from the length field.
        EXPECT_EQ(file->length(), static_cast<int32_t>(c.data.size()));
        EXPECT_TRUE(readAllInChunks(*file, c.readChunk) == c.data);
        EXPECT_EQ(file->tell(), static_cast<int32_t>(c.data.size()));
        char spare[8];
        EXPECT_EQ(file->read(spare, 8), 0);
    }
}

TEST(CompressFile, LengthFieldSitsWhereTheTargetStood)
{
    std::string prefix = "0123456789";
    std::string data = pattern(500);
    std::string bytes = compressed(data, 0x10000, prefix);
    EXPECT_EQ(bytes.substr(0, 10), prefix);
    EXPECT_EQ(u32At(bytes, 10), 500u);

    auto source = stringFileWith(bytes);
    // The reader takes its length field from the source's current position, so the prefix has to
    // be skipped first.
    source->seek(10);
    auto file = makeRef<UncompressFile>();
    ASSERT_TRUE(file->open(source.get(), 0x10000));
    EXPECT_TRUE(readAllInChunks(*file, 1000) == data);
}

TEST(CompressFile, SeeksForwardWithZerosOnly)
{
    auto target = stringFileWith("");
    auto file = makeRef<CompressFile>();
    ASSERT_TRUE(file->open(target.get(), 64));
    ASSERT_EQ(file->write("abcdefghij", 10), 10);
    // Going from 10 to 1000 writes 990 zero bytes, which count in the stored length. Going back is
    // refused, as those bytes have already been handed to the compressor.
    EXPECT_EQ(file->seek(1000), 1000);
    EXPECT_EQ(file->tell(), 1000);
    EXPECT_EQ(file->seek(5), -1);
    EXPECT_EQ(file->read(nullptr, 0), -1);
    // Here a flush finishes the stream instead of only pushing bytes out, so nothing can be
    // written after it.
    ASSERT_EQ(file->flush(), 0);
    // Finishing twice is harmless; writing after the finish fails.
    EXPECT_EQ(file->flush(), 0);
    EXPECT_EQ(file->write("x", 1), -1);
    file->close();
    EXPECT_EQ(file->write("x", 1), -1);
    EXPECT_EQ(file->length(), -1);

    std::string bytes = bytesOf(target->text());
    EXPECT_EQ(u32At(bytes, 0), 1000u);
    auto source = stringFileWith(bytes);
    auto reader = makeRef<UncompressFile>();
    ASSERT_TRUE(reader->open(source.get(), 0x10000));
    EXPECT_TRUE(readAllInChunks(*reader, 4096) == "abcdefghij" + std::string(990, '\0'));
}

TEST(CompressFile, ShortTargetWriteIsAFailure)
{
    auto inner = stringFileWith("");
    auto target = makeRef<test::RecordingFile>(inner.get());
    auto file = makeRef<CompressFile>();
    ASSERT_TRUE(file->open(target.get(), 16));
    // Set only after the open, because opening already writes to the target; the last lines of
    // this test show that open fail.
    target->failWrites = true;
    // Enough data that the deflater must hand output to the target.
    std::string data = randomBytes(200000);
    // Either a short count or -1 passes; what matters is that the full count is not claimed.
    EXPECT_LT(file->write(data.data(), 200000), 200000);
    EXPECT_EQ(file->flush(), -1);
    file->close();

    target->failWrites = true;
    auto refused = makeRef<CompressFile>();
    EXPECT_FALSE(refused->open(target.get(), 16));
}

TEST(UncompressFile, StopsAtTheEndOfItsStream)
{
    // Two blocks back to back, then plain bytes: the first block's reader
    // must never hand out what follows its stream.
    std::string first = pattern(3000, 1);
    std::string second = pattern(100, 2);
    std::string bytes = block(first) + block(second) + "tail";
    // The large buffer can take in both blocks and the tail with one read, while with 5 bytes the
    // stream's end falls in some small refill.
    const int32_t bufferSizes[] = {0x10000, 5};
    for (int32_t bufferSize : bufferSizes) {
        SCOPED_TRACE(bufferSize);
        auto source = stringFileWith(bytes);
        auto file = makeRef<UncompressFile>();
        ASSERT_TRUE(file->open(source.get(), bufferSize));
        std::string buffer(3000, '\0');
        ASSERT_EQ(file->read(buffer.data(), 3000), 3000);
        EXPECT_TRUE(buffer == first);
        // Exactly the stored length read: the source stands after the stream.
        EXPECT_EQ(source->tell(), static_cast<int32_t>(block(first).size()));
        EXPECT_EQ(file->read(buffer.data(), 3000), 0);
        EXPECT_EQ(file->tell(), 3000);

        // The next block opens where the first one ended.
        auto next = makeRef<UncompressFile>();
        ASSERT_TRUE(next->open(source.get(), bufferSize));
        EXPECT_TRUE(readAllInChunks(*next, 64) == second);
        char tail[4];
        // Read from the source itself, which shows that the second reader also left it just behind
        // its stream.
        ASSERT_EQ(source->read(tail, 4), 4);
        EXPECT_EQ(std::string(tail, 4), "tail");
    }
}

TEST(UncompressFile, SeeksForwardAndBackward)
{
    std::string data = pattern(100000, 3);
    auto source = stringFileWith(block(data));
    auto file = makeRef<UncompressFile>();
    ASSERT_TRUE(file->open(source.get(), 1000));
    char buffer[10];

    EXPECT_EQ(file->seek(100), 100);
    // A deflate stream can be inflated only forwards, so position 50 cannot be reached by carrying
    // on from 100.
    EXPECT_EQ(file->seek(50), 50);
    EXPECT_EQ(file->tell(), 50);
    ASSERT_EQ(file->read(buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 10), data.substr(50, 10));

    EXPECT_EQ(file->seek(70000), 70000);
    ASSERT_EQ(file->read(buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 10), data.substr(70000, 10));
    // The read before this ended at 70010, so ten back is 70000.
    EXPECT_EQ(file->seekRelative(-10), 70000);
    EXPECT_EQ(file->seekFromEnd(-10), 99990);
    ASSERT_EQ(file->read(buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 10), data.substr(99990, 10));

    // Past the end: the end is as far as a seek gets.
    EXPECT_EQ(file->seek(200000), 100000);
    // Going back to the start after reaching the end must make the whole stream readable again.
    EXPECT_EQ(file->seek(0), 0);
    EXPECT_TRUE(readAllInChunks(*file, 30000) == data);
}

TEST(UncompressFile, DamagedInputIsRefused)
{
    std::string data = pattern(5000);
    std::string good = block(data);

    std::string corrupt = good;
    // Leaves the length field in bytes 0 to 3 and the zlib header in bytes 4 and 5 intact, so the
    // open succeeds and the damage is met only when reading.
    for (size_t i = 10; i < 40; ++i)
        corrupt[i] = static_cast<char>(0xFF);
    auto source = stringFileWith(corrupt);
    auto file = makeRef<UncompressFile>();
    ASSERT_TRUE(file->open(source.get(), 0x10000));
    char buffer[6000];
    EXPECT_EQ(file->read(buffer, 6000), -1);

    // A truncated stream ends early, as a short file does.
    auto shortSource = stringFileWith(good.substr(0, good.size() / 2));
    auto truncated = makeRef<UncompressFile>();
    ASSERT_TRUE(truncated->open(shortSource.get(), 0x10000));
    int32_t got = truncated->read(buffer, 6000);
    // How much comes out depends on where the stream was cut, so only the range is checked. The
    // stored length still says 5000, but the missing rest counts as the end and not as an error.
    EXPECT_GE(got, 0);
    EXPECT_LT(got, 5000);
    EXPECT_EQ(truncated->read(buffer, 6000), 0);

    // Opening needs the whole length field, and a length a position can reach.
    struct Refusal {
        const char* name;
        std::string bytes;
        int32_t bufferSize;
    };
    // The explicit counts keep the zero bytes, at which a string made from a plain literal would
    // stop. The last field, low byte first, is 0x80000000 or 2^31, one more than an int32_t can
    // hold.
    const Refusal refusals[] = {
        {"buffer size 0", good, 0},
        {"three bytes", std::string("\x05\x00\x00", 3), 0x10000},
        {"length above 2^31 - 1", std::string("\x00\x00\x00\x80", 4) + good.substr(4), 0x10000},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        auto refusedSource = stringFileWith(r.bytes);
        auto refused = makeRef<UncompressFile>();
        EXPECT_FALSE(refused->open(refusedSource.get(), r.bufferSize));
        // After a refused open the file must stay unusable, with -1 from each call instead of
        // values left half set.
        EXPECT_EQ(refused->read(buffer, 1), -1);
        EXPECT_EQ(refused->seek(0), -1);
        EXPECT_EQ(refused->length(), -1);
        EXPECT_EQ(refused->tell(), -1);
        EXPECT_EQ(refused->flush(), -1);
    }
    EXPECT_FALSE(makeRef<UncompressFile>()->open(nullptr, 0x10000));
}

// The class name is available on a file that was never opened.
TEST(CompressedFiles, ClassNames)
{
    EXPECT_TRUE(makeRef<UncompressFile>()->className() == WideString("UncompressFile"));
    EXPECT_TRUE(makeRef<CompressFile>()->className() == WideString("CompressFile"));
}

} // namespace
} // namespace halcyx
