#pragma once
// A world test on the built-in content: the build's data folder as the search
// path, the language tables and the game data loaded, and the tagged units of
// a mission looked up by tag.
#include <vector>

#include "common/Language.h"
#include "game/core/GameData.h"
#include "game/entity/Entity.h"
#include "halcyx/file/FileManager.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv::test {

class BuiltContentFixture : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8(KYV_DATA_DIR "/core"));
        language.load(halcyx::WideString("locale"));
        ASSERT_TRUE(gameData.load());
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        gameData.release();
        halcyx::fileManager.setSearchPath(halcyx::WideString());
    }

    // The tagged unit, which must be the only one of its tag.
    Entity* tagged(const char* tag)
    {
        std::vector<EntityHandle> found;
        world().entities().findTaggedEntities(halcyx::WideString(tag), found);
        return found.size() == 1 ? found[0].get() : nullptr;
    }
};

} // namespace kyv::test
