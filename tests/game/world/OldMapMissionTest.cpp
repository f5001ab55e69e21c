// A mission saved by a writer of version 11 or older opens in the game: its
// map block (tiles named by their own tile files) is read and the sections
// after it follow.
#include <gtest/gtest.h>

#include <string>

#include "game/world/World.h"
#include "game/world/XMission.h"
#include "halcyx/format/BOStream.h"
#include "tests/game/world/MissionFiles.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/halcyx/map/MapFileTestSupport.h"

namespace kyv {
namespace {

using halcyx::WideString;
using test::Written;

class OldMapMission : public test::WorldFixture {};

TEST_F(OldMapMission, AVersion11MissionOpensWithItsTilesFromTheirFiles)
{
    test::ScratchFolder folder;
    folder.write("tiles/old.til", maptest::tileBytes(20, 8, 16));
    world().reset();
    Written body;
    // The map: no lighting or camera fields, tile names only, one empty
    // region, then 512 building-group and 510 user-group records.
    test::writeTag(body.out, "<mapManager>", 11);
    body.out.writeUInt(2);
    body.out.writeString(halcyx::String());
    body.out.writeString(halcyx::String("tiles/old.til"));
    for (int32_t v : {0, 0, 0, 256, 0, 256})
        body.out.writeInt(v);
    body.out.writeUInt(1);
    test::writeTag(body.out, "<region>", 8);
    body.out.writeUInt(0);
    for (int32_t i = 0; i < 512 + 510; ++i) {
        body.out.writeWideString(WideString());
        body.out.writeInt(0);
        body.out.writeInt(0);
    }
    // The old view block, then the entity list.
    test::writeTag(body.out, "<view>", 1);
    for (int32_t v : {40, 128, 80, 400, 128, 800})
        body.out.writeInt(v);
    for (int32_t i = 0; i < 12; ++i)
        body.out.writeByte(0);
    world().writeEntityList(body.out, nullptr);
    // Versions 5 to 19: the compressed body follows the header without a length.
    Written file;
    test::writeTag(file.out, "<world>", 11);
    file.out.clearLookahead();
    auto block = halcyx::makeRef<halcyx::CompressFile>();
    ASSERT_TRUE(block->open(file.file.get(), 0x10000));
    const std::string bytes = body.bytes();
    block->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    block->close();
    folder.write("missions/old.mis", file.bytes());

    ASSERT_NO_THROW(world().openMission(WideString("missions/old.mis"), true, nullptr));
    ASSERT_NE(world().map().tile(1), nullptr);
    EXPECT_EQ(world().map().tile(1)->size[0], 20);
    EXPECT_EQ(world().map().regions().size(), 1u);
    EXPECT_EQ(world().map().groups.size(), 513u);
    EXPECT_EQ(world().map().lighting.cameraBounds[0], 10.0f);
}

} // namespace
} // namespace kyv
