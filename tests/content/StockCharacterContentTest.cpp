// The multiplayer stock characters: each file is a character's change list
// that reads into a whole actor (race, name and statistics replayed under
// check), as a peer's squad member is rebuilt before it spawns.
#include <gtest/gtest.h>

#include "game/core/AttributeChanges.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "game/entity/classes/EntityClassList.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace halcyx;

TEST(StockCharacterContent, EveryStockCharacterReadsIntoAnActor)
{
    kyv::registerEntityClasses();
    fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    kyv::EntityTable table;
    table.makeCurrent();
    for (const char* path : {"characters/multiplayer/ashgrove.chr", "characters/multiplayer/brandt.chr",
                             "characters/multiplayer/kestrel.chr", "characters/multiplayer/voss.chr"}) {
        SCOPED_TRACE(path);
        RefPtr<File> file = fileManager.open(WideString(path), openRead);
        ASSERT_TRUE(file);
        BIStream in(file.get(), true);
        kyv::EntityHandle actor = kyv::readCharacter(in, 1);
        ASSERT_TRUE(actor.isValid());
        EXPECT_TRUE(actor->isActor());
        EXPECT_FALSE(actor->getAttributeChanges()->isEmpty());
        actor->destroy();
    }
    fileManager.setSearchPath(WideString());
}

} // namespace
