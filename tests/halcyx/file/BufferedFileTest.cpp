/*
 * Exercises a buffered file laid over another file: writes gather in a window of a chosen size and
 * reach the inner file when the window fills, on a flush, on close or when the last reference
 * goes. Some tests compare the inner file's text with the data written. Others put a RecordingFile
 * in between, whose lists of transfer sizes show how the work was cut into blocks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "halcyx/file/BufferedFile.h"
#include "halcyx/file/StringFile.h"

namespace halcyx {
namespace {

using test::bytesOf;
using test::pattern;
using test::RecordingFile;
using test::stringFileWith;

// A 4096-byte buffered file over an in-memory inner file.
class BufferedFileTest : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, so the tests can use the file
    // without checking that it opened.
    void SetUp() override
    {
        inner = makeRef<StringFile>(String());
        file = makeRef<BufferedFile>();
        ASSERT_TRUE(file->open(inner.get(), 4096, 0));
    }

    // Looks past the buffer at the inner text, so bytes still waiting in the window do not appear.
    std::string innerBytes() const { return bytesOf(inner->text()); }

    // Kept beside the buffered file so that the result can be read after that file is closed or
    // released.
    RefPtr<StringFile> inner;
    RefPtr<BufferedFile> file;
};

TEST_F(BufferedFileTest, RewriteAtTheStartReachesTheInnerFileOnClose)
{
    // 5000 bytes fill one window of 4096 and leave 904 pending. Going back to 0 must therefore
    // save those 904 and later change four bytes without losing the rest of the first block.
    std::string data = pattern(5000);
    ASSERT_EQ(file->write(data.data(), 5000), 5000);
    EXPECT_EQ(file->seek(0), 0);
    ASSERT_EQ(file->write("WXYZ", 4), 4);
    file->close();
    EXPECT_EQ(innerBytes(), "WXYZ" + data.substr(4));
}

TEST_F(BufferedFileTest, ReadAfterWriteSeesTheWrittenBytes)
{
    std::string data = pattern(5000, 3);
    ASSERT_EQ(file->write(data.data(), 5000), 5000);
    EXPECT_EQ(file->seek(10), 10);
    char buffer[40] = {};
    ASSERT_EQ(file->read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), data.substr(10, 4));
    // Across the block boundary, and up to the end.
    EXPECT_EQ(file->seek(4090), 4090);
    ASSERT_EQ(file->read(buffer, 20), 20);
    EXPECT_EQ(std::string(buffer, 20), data.substr(4090, 20));
    EXPECT_EQ(file->seek(4990), 4990);
    // Only 10 bytes lie between 4990 and 5000, so the read is short; the next one returns 0, not
    // an error.
    EXPECT_EQ(file->read(buffer, 40), 10);
    EXPECT_EQ(file->read(buffer, 40), 0);
}

TEST_F(BufferedFileTest, LengthCountsBytesNotYetWrittenOut)
{
    std::string data = pattern(5000);
    ASSERT_EQ(file->write(data.data(), 5000), 5000);
    EXPECT_EQ(file->length(), 5000);
    // The end includes the 904 pending bytes, so the following write appends as byte 5001 instead
    // of landing on data that is still in the window.
    EXPECT_EQ(file->seekFromEnd(0), 5000);
    ASSERT_EQ(file->write("!", 1), 1);
    EXPECT_EQ(file->flush(), 0);
    EXPECT_EQ(innerBytes(), data + "!");
}

TEST_F(BufferedFileTest, ReleasingTheLastReferenceWritesOut)
{
    ASSERT_EQ(file->write("pending", 7), 7);
    EXPECT_EQ(innerBytes(), "");
    file = nullptr;
    EXPECT_EQ(innerBytes(), "pending");
    // A count of 1 shows that the buffered file gave up its own reference to the inner file.
    EXPECT_EQ(inner->refCount(), 1);
}

TEST(BufferedFile, SequentialTransfersUseWholeBlocks)
{
    auto store = makeRef<StringFile>(String());
    auto recorder = makeRef<RecordingFile>(store.get());
    auto file = makeRef<BufferedFile>();
    ASSERT_TRUE(file->open(recorder.get(), 4096, 0));

    std::string data = pattern(10000, 5);
    for (size_t at = 0; at < data.size(); at += 1000)
        ASSERT_EQ(file->write(data.data() + at, 1000), 1000);
    // Two full windows have gone out, 8192 bytes; the other 1808 wait for the flush.
    EXPECT_EQ(recorder->writes, (std::vector<int32_t>{4096, 4096}));
    EXPECT_EQ(file->flush(), 0);
    EXPECT_EQ(recorder->writes, (std::vector<int32_t>{4096, 4096, 1808}));
    EXPECT_EQ(bytesOf(store->text()), data);

    ASSERT_EQ(file->seek(0), 0);
    // Forgets earlier reads so that the list holds the read-back alone.
    recorder->reads.clear();
    std::string back;
    char chunk[500];
    for (int32_t got; (got = file->read(chunk, sizeof chunk)) > 0;)
        back.append(chunk, static_cast<size_t>(got));
    EXPECT_EQ(back, data);
    // Three blocks and the read that finds the end.
    EXPECT_EQ(recorder->reads, (std::vector<int32_t>{4096, 4096, 4096, 4096}));
    // The flush left nothing pending, so seeking and reading must not write again.
    EXPECT_EQ(recorder->writes.size(), 3u);
}

TEST(BufferedFile, LargeTransfersBypassTheWindowAfterPendingBytes)
{
    auto store = makeRef<StringFile>(String());
    auto recorder = makeRef<RecordingFile>(store.get());
    auto file = makeRef<BufferedFile>();
    ASSERT_TRUE(file->open(recorder.get(), 4096, 0));

    std::string data = pattern(10100, 7);
    ASSERT_EQ(file->write(data.data(), 100), 100);
    // 3996 of these bytes complete the window that holds the first 100, which leaves 6004. That is
    // more than a window, so it goes out directly.
    ASSERT_EQ(file->write(data.data() + 100, 10000), 10000);
    // The pending window is completed and written first, the rest in one call.
    EXPECT_EQ(recorder->writes, (std::vector<int32_t>{4096, 6004}));

    // A change still in the window is written out before a large read passes it.
    ASSERT_EQ(file->seek(5), 5);
    ASSERT_EQ(file->write("#", 1), 1);
    data[5] = '#';
    ASSERT_EQ(file->seek(0), 0);
    std::string back(10100, '\0');
    ASSERT_EQ(file->read(back.data(), 9000), 9000);
    EXPECT_EQ(file->read(back.data() + 9000, 2000), 1100);
    EXPECT_EQ(back, data);
    // The list was not cleared, so it also shows that the one-byte change was made without reading
    // its block first. The read of 2000 is smaller than a window: one fill brings the last 1100
    // bytes and another finds the end.
    EXPECT_EQ(recorder->reads, (std::vector<int32_t>{9000, 4096, 4096}));
    EXPECT_EQ(bytesOf(store->text()), data);
}

TEST(BufferedFile, OverwriteInsideExistingDataWithASmallBuffer)
{
    auto inner = stringFileWith("0123456789abcdef");
    auto file = makeRef<BufferedFile>();
    ASSERT_TRUE(file->open(inner.get(), 4, 0));
    EXPECT_EQ(file->seek(6), 6);
    ASSERT_EQ(file->write("XY", 2), 2);
    ASSERT_EQ(file->write("Z", 1), 1);
    EXPECT_EQ(file->seek(0), 0);
    char buffer[20] = {};
    // The read must join old and changed bytes across several windows of 4, and sees the change
    // before close.
    EXPECT_EQ(file->read(buffer, 20), 16);
    EXPECT_EQ(std::string(buffer, 16), "012345XYZ9abcdef");
    file->close();
    EXPECT_EQ(bytesOf(inner->text()), "012345XYZ9abcdef");
}

TEST(BufferedFile, PositionsCountFromTheInnerPositionAtOpen)
{
    auto inner = stringFileWith("HEADERpayload");
    ASSERT_EQ(inner->seek(6), 6);
    auto file = makeRef<BufferedFile>();
    // Position 0 is where the inner file stood, its byte 6, and the last argument is the starting
    // position. Position 3 is therefore inner byte 9, the "l" of "load".
    ASSERT_TRUE(file->open(inner.get(), 8, 3));
    EXPECT_EQ(file->tell(), 3);
    char buffer[16] = {};
    EXPECT_EQ(file->read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "load");
    EXPECT_EQ(file->seek(0), 0);
    ASSERT_EQ(file->write("PAY", 3), 3);
    file->close();
    EXPECT_EQ(bytesOf(inner->text()), "HEADERPAYload");
}

// A null inner file and a buffer size of 0 are both refused, and the file then answers -1 to each
// transfer or position call.
TEST(BufferedFile, WithoutAnInnerFileEverythingFails)
{
    auto file = makeRef<BufferedFile>();
    auto inner = makeRef<StringFile>(String());
    EXPECT_FALSE(file->open(nullptr, 4096, 0));
    EXPECT_FALSE(file->open(inner.get(), 0, 0));
    char buffer[4] = {};
    EXPECT_EQ(file->read(buffer, 4), -1);
    EXPECT_EQ(file->write(buffer, 4), -1);
    EXPECT_EQ(file->seek(0), -1);
    EXPECT_EQ(file->length(), -1);
    EXPECT_EQ(file->tell(), -1);
    EXPECT_EQ(file->flush(), -1);
    EXPECT_TRUE(file->className() == WideString("BufferedFile"));
}

TEST(BufferedFile, AFailedWriteOutIsReported)
{
    auto store = makeRef<StringFile>(String());
    auto recorder = makeRef<RecordingFile>(store.get());
    auto file = makeRef<BufferedFile>();
    ASSERT_TRUE(file->open(recorder.get(), 16, 0));
    recorder->failWrites = true;
    std::string data = pattern(40);
    // Ten bytes fit in the window of 16, so this write succeeds although the target refuses; the
    // flush is the first call that can report it.
    EXPECT_EQ(file->write(data.data(), 10), 10); // still in the buffer
    EXPECT_EQ(file->flush(), -1);
    EXPECT_EQ(file->write(data.data(), 40), -1); // the first full block fails
    recorder->failWrites = false;
    file->close();
}

} // namespace
} // namespace halcyx
