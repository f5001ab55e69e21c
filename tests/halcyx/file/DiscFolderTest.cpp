// The disc folder of the file manager: mounted after the search path's
// devices with its archives, replaced by the next disc, found as a trusted
// native folder, and the names read below it kept inside it.
#include <gtest/gtest.h>

#include "FileManagerFixture.h"

namespace halcyx {
namespace {

using namespace halcyx::test;

// Every test starts from the same search path and discs.
class DiscFolderTest : public FileManagerFixture {
protected:
    void SetUp() override
    {
        FileManagerFixture::SetUp();
        writeBytes(folder / "core" / "a.txt", "core a");
        writeBytes(folder / "core" / "base.kyv", buildZip({{"z.txt", "core z", false}}).bytes);
        writeBytes(folder / "discs" / "cd1" / "core" / "a.txt", "disc 1 a");
        writeBytes(folder / "discs" / "cd1" / "core" / "one.txt", "disc 1 one");
        writeBytes(folder / "discs" / "cd1" / "core" / "maps.kyv",
                   buildZip({{"m.txt", "disc 1 m", true}, {"z.txt", "disc 1 z", false}}).bytes);
        writeBytes(folder / "discs" / "cd1" / "core" / "art.KYV", buildZip({{"art.txt", "disc 1 art", false}}).bytes);
        writeBytes(folder / "discs" / "cd1" / "core" / "notes.zip", buildZip({{"n.txt", "not mounted", false}}).bytes);
        writeBytes(folder / "discs" / "cd2" / "core" / "two.txt", "disc 2 two");
        writeBytes(folder / "discs" / "secret.txt", "beside the disc");
        manager.setSearchPath(WideString("core"));
    }
};

TEST_F(DiscFolderTest, DiscComesAfterTheSearchPathWithItsArchivesAndIsReplacedByTheNext)
{
    const std::string disc1 = here() + "discs/cd1/core";
    manager.mountDiscFolder(WideString::fromUtf8(disc1.c_str()));
    EXPECT_EQ(describeDevices(),
              (std::vector<std::string>{"Win32FileDevice " + here() + "core/", "ZipFileDevice 1",
                                        "Win32FileDevice " + disc1 + "/", "ZipFileDevice 3"}));
    // The search path wins over the disc; what only the disc has comes from it.
    EXPECT_EQ(read("a.txt"), "core a");
    EXPECT_EQ(read("z.txt"), "core z");
    EXPECT_EQ(read("one.txt"), "disc 1 one");
    EXPECT_EQ(read("M.TXT"), "disc 1 m");
    EXPECT_EQ(read("art.txt"), "disc 1 art");
    EXPECT_EQ(read("n.txt"), "<null>") << "only *.kyv archives are mounted";

    // The next disc takes the place of the first, in the same spot.
    const std::string disc2 = here() + "discs/cd2/core";
    manager.mountDiscFolder(WideString::fromUtf8(disc2.c_str()));
    EXPECT_EQ(describeDevices(),
              (std::vector<std::string>{"Win32FileDevice " + here() + "core/", "ZipFileDevice 1",
                                        "Win32FileDevice " + disc2 + "/"}));
    EXPECT_EQ(read("two.txt"), "disc 2 two");
    EXPECT_EQ(read("one.txt"), "<null>");
    EXPECT_EQ(read("m.txt"), "<null>");

    // Mounting the same disc again leaves one set of its devices.
    manager.mountDiscFolder(WideString::fromUtf8(disc2.c_str()));
    EXPECT_EQ(describeDevices().size(), 3u);
    // A new search path drops the disc: it has to be mounted again.
    manager.setSearchPath(WideString("core"));
    EXPECT_EQ(describeDevices().size(), 2u);
    EXPECT_EQ(read("two.txt"), "<null>");
}

TEST_F(DiscFolderTest, NativeFolderIsFoundLikeEveryTrustedPathAndNamesBelowStayInside)
{
    // A relative folder is taken from the current directory, its names matched
    // without regard to case, and Windows separators are accepted.
    manager.mountDiscFolder(WideString("Discs\\CD1\\Core"));
    ASSERT_EQ(describeDevices().size(), 4u);
    EXPECT_EQ(describeDevices()[2], "Win32FileDevice discs/cd1/core/");
    EXPECT_EQ(read("one.txt"), "disc 1 one");
    EXPECT_EQ(read("m.txt"), "disc 1 m");

    // Content names cannot climb out of the disc folder.
    for (const char* path : {"../secret.txt", "..\\secret.txt", "sub/../../secret.txt"}) {
        SCOPED_TRACE(path);
        WarningCapture warnings;
        EXPECT_EQ(read(path), "<null>");
        EXPECT_FALSE(manager.exists(WideString(path)));
        EXPECT_TRUE(warnings.saw("Refused a path outside the search path"));
    }

    // A folder that is not there mounts an empty device and nothing breaks.
    manager.mountDiscFolder(WideString::fromUtf8((here() + "discs/cd9/core").c_str()));
    EXPECT_EQ(describeDevices().size(), 3u);
    EXPECT_EQ(read("one.txt"), "<null>");
    EXPECT_EQ(read("a.txt"), "core a");
}

} // namespace
} // namespace halcyx
