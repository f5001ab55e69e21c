// A property block is told by its tag alone: whatever its version text says,
// its entries are read.
#include <gtest/gtest.h>

#include <string>

#include "StreamFixtures.h"

namespace kyv::blockversiontest {

// One number under "count".
struct Count : EntityStreamStruct {
    int32_t count = 10;
    void describeProperties(EntityStream& s) override { s.intProperty("count", count, 10, 3, 2); }
};

TEST(BlockVersion, TheVersionTextOfABlockIsNotExamined)
{
    for (const int32_t version : {1, 0, 2, 99}) {
        const std::string bytes =
            streamtest::BlockBuilder(version).entry("count", 3, 4, [](halcyx::BOStream& o) { o.writeInt(99); }).bytes();
        Count read;
        EXPECT_TRUE(streamtest::readBlock(read, bytes)) << version;
        EXPECT_EQ(read.count, 99) << version;
    }
}

} // namespace kyv::blockversiontest
