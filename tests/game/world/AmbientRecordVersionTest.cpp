// A stored ambient sound set is known by its tag: a record of a later version
// reads as the newest layout, one below 1 as the first, and only another tag
// is refused, leaving the set as it was.
#include <gtest/gtest.h>

#include <string>

#include "game/world/AmbientSound.h"
#include "tests/game/world/SquadFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

std::string storedSet()
{
    AmbientSound stored;
    stored.name = WideString("yardBirds");
    stored.files = {WideString("a.wav"), WideString("b.wav")};
    stored.zone = WideString("yard");
    stored.overrideZones = {WideString("shed")};
    Written out;
    EXPECT_TRUE(stored.write(out.out));
    return out.bytes();
}

TEST(AmbientRecordVersion, OnlyTheTagDecidesWhetherARecordIsRead)
{
    struct Case {
        const char* what;
        char version;
        const char* tagLetter; // replaces the tag's first letter when set
        bool read;
        size_t overrides;
    };
    const Case cases[] = {
        {"the version written", '3', nullptr, true, 1},
        {"a later version reads as the newest layout", '7', nullptr, true, 1},
        {"version 0 reads as the first layout, without overrides", '0', nullptr, true, 0},
        {"another tag", '3', "b", false, 0},
    };
    for (const Case& c : cases) {
        std::string bytes = storedSet();
        const size_t at = bytes.find(std::string("<ambientSound>\0" "3", 16));
        ASSERT_NE(at, std::string::npos);
        bytes[at + 15] = c.version;
        if (c.tagLetter)
            bytes[at + 1] = c.tagLetter[0];
        AmbientSound read;
        read.name = WideString("before");
        halcyx::BIStream in = readerOf(bytes);
        EXPECT_EQ(read.read(in), c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(read.name.toUtf8(), "yardBirds") << c.what;
            EXPECT_EQ(read.zone.toUtf8(), "yard") << c.what;
            EXPECT_EQ(read.overrideZones.size(), c.overrides) << c.what;
        } else {
            EXPECT_EQ(read.name.toUtf8(), "before") << c.what;
        }
    }
}

} // namespace
} // namespace kyv::test
