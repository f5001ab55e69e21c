#include <gtest/gtest.h>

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
    EXPECT_EQ(file->read(buffer, 200), 100);
    EXPECT_EQ(std::string(buffer, 100), data.substr(50, 100));
    EXPECT_EQ(file->read(buffer, 200), 0);
    EXPECT_EQ(file->seekFromEnd(0), 100);
    EXPECT_EQ(file->tell(), 100);
    EXPECT_EQ(file->length(), 100);

    EXPECT_EQ(file->seek(98), 98);
    EXPECT_EQ(file->seekRelative(-8), 90);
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
    EXPECT_EQ(file->seek(-7), -7);
    char buffer[16] = {};
    EXPECT_EQ(file->read(buffer, 16), -1);
    EXPECT_EQ(file->write("x", 1), -1);
    EXPECT_EQ(bytesOf(inner->text()), "secret|member");
}

TEST(SubFile, ClosingReleasesTheInnerFile)
{
    auto inner = stringFileWith("abc");
    auto file = makeRef<SubFile>();
    EXPECT_FALSE(file->open(nullptr, 3, 0));
    ASSERT_TRUE(file->open(inner.get(), 3, 0));
    EXPECT_EQ(inner->refCount(), 2);
    EXPECT_EQ(file->flush(), 0);
    file->close();
    EXPECT_EQ(inner->refCount(), 1);
    char buffer[4] = {};
    EXPECT_EQ(file->read(buffer, 4), -1);
    EXPECT_EQ(file->seek(0), -1);
    EXPECT_EQ(file->flush(), -1);
    EXPECT_TRUE(file->className() == WideString("SubFile"));
}

} // namespace
} // namespace halcyx
