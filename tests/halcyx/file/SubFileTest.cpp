/*
 * Exercises SubFile, which shows a fixed-length part of another file as a file of its own. The
 * window begins where the inner file stands when open is called, so the order is to seek the inner
 * file first and open the window second; the last argument of open is the starting position within
 * the window. Several windows may lie over one inner file, and each has to keep its own position
 * although they move the same file underneath.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "FileTestSupport.h"
#include "halcyx/file/SubFile.h"

namespace halcyx {
namespace {

using test::bytesOf;
using test::pattern;
using test::stringFileWith;

TEST(SubFile, ReadsEndAtTheWindow)
{
    std::string data = pattern(300);
    auto inner = stringFileWith(data);
    ASSERT_EQ(inner->seek(50), 50);
    auto file = makeRef<SubFile>();
    ASSERT_TRUE(file->open(inner.get(), 100, 0));

    char buffer[200] = {};
    // The window covers inner bytes 50 to 149, so the request for 200 is cut to 100 although the
    // inner file goes on to 300.
    EXPECT_EQ(file->read(buffer, 200), 100);
    EXPECT_EQ(std::string(buffer, 100), data.substr(50, 100));
    EXPECT_EQ(file->read(buffer, 200), 0);
    EXPECT_EQ(file->seekFromEnd(0), 100);
    EXPECT_EQ(file->tell(), 100);
    EXPECT_EQ(file->length(), 100);

    EXPECT_EQ(file->seek(98), 98);
    EXPECT_EQ(file->seekRelative(-8), 90);
    // Position 90 leaves 100 - 90 = 10 bytes, found at 50 + 90 = 140 in the inner file.
    EXPECT_EQ(file->read(buffer, 200), 10);
    EXPECT_EQ(std::string(buffer, 10), data.substr(140, 10));
}

TEST(SubFile, OpensAtAnOffsetInsideTheWindow)
{
    auto inner = stringFileWith("..window..");
    inner->seek(2);
    auto file = makeRef<SubFile>();
    ASSERT_TRUE(file->open(inner.get(), 6, 3));
    EXPECT_EQ(file->tell(), 3);
    char buffer[10] = {};
    EXPECT_EQ(file->read(buffer, 10), 3);
    EXPECT_EQ(std::string(buffer, 3), "dow");
}

TEST(SubFile, WindowsOverOneInnerFileKeepTheirOwnPositions)
{
    auto inner = stringFileWith("aaaaBBBBcccc");
    auto first = makeRef<SubFile>();
    auto second = makeRef<SubFile>();
    inner->seek(0);
    ASSERT_TRUE(first->open(inner.get(), 4, 0));
    inner->seek(8);
    ASSERT_TRUE(second->open(inner.get(), 4, 0));

    char buffer[4] = {};
    EXPECT_EQ(second->read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "cc");
    // The read through second left the inner file inside the other window, so first must go back
    // to its own place before it reads.
    EXPECT_EQ(first->read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "aaaa");
    EXPECT_EQ(second->write("CC", 2), 2);
    EXPECT_EQ(second->write("!", 1), 0); // the window is full
    EXPECT_EQ(bytesOf(inner->text()), "aaaaBBBBccCC");
}

TEST(SubFile, PositionsBeforeTheWindowTransferNothing)
{
    auto inner = stringFileWith("secret|member");
    inner->seek(7);
    auto file = makeRef<SubFile>();
    ASSERT_TRUE(file->open(inner.get(), 6, 0));
    // Window position -7 is byte 0 of the inner file, a valid place there. The refusal must
    // therefore come from the window, or the read would deliver "secret".
    EXPECT_EQ(file->seek(-7), -7);
    char buffer[16] = {};
    EXPECT_EQ(file->read(buffer, 16), -1);
    EXPECT_EQ(file->write("x", 1), -1);
    EXPECT_EQ(bytesOf(inner->text()), "secret|member");
}

// An inner file that takes every position, as far as the 32-bit positions reach.
class AnyPositionFile : public File {
public:
    int32_t seek(int32_t position) override { return position_ = position; }
    int32_t read(void*, int32_t) override { return 0; }
    int32_t write(const void*, int32_t) override { return -1; }
    int32_t length() override { return 0; }
    int32_t tell() override { return position_; }

private:
    int32_t position_ = 0;
};

// Window positions count with the file layer's 32-bit wrap-around, however
// far the window starts or a seek goes.
TEST(SubFile, FarPositionsWrapAroundLikeTheFileLayer)
{
    // The first case passes INT_MAX by 100 and lands on INT_MIN + 99; the last goes 7 below
    // INT_MIN and lands on INT_MAX - 6.
    const struct {
        int32_t start;
        int32_t target;
        int32_t inner;
    } cases[] = {
        {100, INT_MAX, INT_MIN + 99}, {100, -200, -100},     {INT_MIN, 5, INT_MIN + 5},
        {INT_MIN, -1, INT_MAX},       {INT_MAX, 1, INT_MIN}, {-7, INT_MIN, INT_MAX - 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.target);
        auto inner = makeRef<AnyPositionFile>();
        inner->seek(c.start);
        auto file = makeRef<SubFile>();
        ASSERT_TRUE(file->open(inner.get(), 10, 0));
        EXPECT_EQ(file->tell(), 0);
        EXPECT_EQ(file->seek(c.target), c.target);
        EXPECT_EQ(inner->tell(), c.inner);
        EXPECT_EQ(file->tell(), c.target);
        EXPECT_EQ(file->seekRelative(0), c.target);
    }
}

TEST(SubFile, ClosingReleasesTheInnerFile)
{
    auto inner = stringFileWith("abc");
    auto file = makeRef<SubFile>();
    EXPECT_FALSE(file->open(nullptr, 3, 0));
    ASSERT_TRUE(file->open(inner.get(), 3, 0));
    // One reference is the test's own and the other the window's; the refused open before added
    // none.
    EXPECT_EQ(inner->refCount(), 2);
    EXPECT_EQ(file->flush(), 0);
    file->close();
    EXPECT_EQ(inner->refCount(), 1);
    char buffer[4] = {};
    // A closed window answers -1, unlike the 0 of an open one read at its end.
    EXPECT_EQ(file->read(buffer, 4), -1);
    EXPECT_EQ(file->seek(0), -1);
    EXPECT_EQ(file->flush(), -1);
    EXPECT_TRUE(file->className() == WideString("SubFile"));
}

} // namespace
} // namespace halcyx
