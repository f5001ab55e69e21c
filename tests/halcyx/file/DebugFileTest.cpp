#include <gtest/gtest.h>

#include "halcyx/file/DebugFile.h"

namespace halcyx {
namespace {

TEST(DebugFile, TheStaticInstanceSurvivesReleases)
{
    DebugFile& file = debugFile();
    EXPECT_EQ(&file, &debugFile());
    EXPECT_EQ(file.refCount(), 2);
    EXPECT_EQ(file.release(), 1);
    EXPECT_EQ(file.retain(), 2);
}

TEST(DebugFile, AnswersLikeAPlainFile)
{
    DebugFile& file = debugFile();
    EXPECT_TRUE(file.className() == WideString("File"));
    EXPECT_EQ(file.seek(0), -1);
    EXPECT_EQ(file.seekRelative(4), -1);
    EXPECT_EQ(file.length(), 0);
    EXPECT_EQ(file.tell(), 0);
    EXPECT_EQ(file.write("debug file test\n", 16), 16);
    EXPECT_EQ(file.flush(), 0);
}

} // namespace
} // namespace halcyx
