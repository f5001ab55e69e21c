// An entity record nested ten thousand containers deep (each holding the
// next in its inventory) is refused by every entity reader, without running
// out of stack: as an entity record, as a run of clean records and as an
// entity list record.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/entity/EntityRecords.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "tests/game/entity/EntityFilesFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace {

class DeepEntityRecord : public filetest::EntityFilesTest {
protected:
    // A stream over the bytes.
    static halcyx::BIStream streamOf(const std::string& bytes)
    {
        return halcyx::BIStream(
            halcyx::makeRef<halcyx::StringFile>(halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())))
                .detach(),
            false);
    }
};

TEST_F(DeepEntityRecord, EveryReaderRefusesTenThousandNestedContainers)
{
    const std::string bytes = halcyx::test::readBytes(std::filesystem::path(KYV_SOURCE_DIR) /
                                                      "tests/tools/kyvtool/nested_entity_10000.ent");
    ASSERT_GT(bytes.size(), 600000u);
    {
        halcyx::BIStream in = streamOf(bytes);
        EXPECT_FALSE(kyv::readEntity(in, false).isValid());
    }
    {
        halcyx::BIStream in = streamOf(bytes);
        kyv::startCleanRecordRun();
        EXPECT_FALSE(kyv::cleanReadEntity(in).isValid());
    }
    {
        halcyx::BIStream in = streamOf(bytes);
        kyv::Entity* slot = nullptr;
        EXPECT_FALSE(kyv::readEntityReference(in, slot, 1));
        const std::unique_ptr<kyv::Entity> owned(slot);
        EXPECT_EQ(slot, nullptr);
    }
}

} // namespace
