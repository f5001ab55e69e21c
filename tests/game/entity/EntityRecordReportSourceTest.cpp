// The entity records' complaints name the registry unit and its lines: the
// null entity asked to be stored, and a clean record whose entity cannot be read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/entity/EntityRecords.h"
#include "tests/game/entity/EntityFilesFixture.h"
#include "tests/support/TestFiles.h"

namespace recordreportsource {

using filetest::Bytes;
using kyv::EntityHandle;

// A tagged header's bytes: the tag and the version text, each ended by a zero.
std::string headerOf(const std::string& tag, const std::string& version)
{
    return tag + '\0' + version + '\0';
}

std::string int32Of(int32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

std::string wideOf(const std::string& text)
{
    std::string bytes = int32Of(static_cast<int32_t>(0x80000000u | text.size()));
    for (char c : text)
        bytes += std::string{c, '\0'};
    return bytes;
}

class RecordReportSourceTest : public filetest::EntityFilesTest {};

TEST_F(RecordReportSourceTest, EachReportNamesTheRegistryLine)
{
    struct Case {
        const char* what;
        std::function<void()> trigger;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"the null entity stored",
         [] {
             Bytes record;
             kyv::writeEntity(record.out(), EntityHandle());
         },
         {"game/entity/entity_registry(479): warning: Trying to save null entity; nothing was written\n"}},
        {"a clean record whose entity record is of another version",
         [] {
             Bytes record(headerOf("<entity>", "1") + int32Of(-1) + wideOf("TestItem") + int32Of(2));
             kyv::cleanReadEntity(record.in());
         },
         {"game/entity/estream(328): warning: incorrect version\n",
          "game/entity/entity_registry(523): warning: failed to cleanRead Entity\n"}},
    };
    for (const Case& c : cases) {
        kyv::startCleanRecordRun();
        halcyx::test::WarningCapture warnings;
        c.trigger();
        EXPECT_EQ(warnings.all(), c.lines) << c.what;
    }
}

} // namespace recordreportsource
