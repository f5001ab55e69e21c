#pragma once
// A world test on the built-in content: the build's data folder as the search
// path, the language tables and the game data loaded, and the tagged units of
// a mission looked up by tag, and ticks run as the game's frames run them.
#include <vector>

#include "common/Language.h"
#include "game/core/GameData.h"
#include "game/entity/Entity.h"
#include "game/world/LocalTickGate.h"
#include "game/world/SpawnDriver.h"
#include "halcyx/file/FileManager.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {

class BuiltContentFixture : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
        language.load(halcyx::WideString("locale"));
        ASSERT_TRUE(gameData.load());
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        gameData.release();
        halcyx::fileManager.setSearchPath(halcyx::WideString());
    }

    // Runs ticks as the game's frames do: frames of 100 ms through a local gate, until the count has run.
    void runTicks(int32_t count)
    {
        struct CountingGate : LocalTickGate {
            int32_t last = 0;
            bool canRunTick(const World& w) override { return w.tickCount < last && LocalTickGate::canRunTick(w); }
        } gate;
        gate.last = world().tickCount + count;
        world().lastFrameMs = 0;
        int64_t now = 0;
        for (int32_t frame = 0; world().tickCount < gate.last && frame <= 2 * count + 2; ++frame) {
            now += 100;
            world().updateFrame(now, &gate, nullptr);
        }
    }

    // The single player's participant as the local client seats it: player 1 in the mission's first seat, on
    // team 1, with no squad yet.
    static SpawnParticipant localParticipant()
    {
        SpawnParticipant local;
        local.record.setName("Local");
        local.record.networked = 1;
        local.record.playerId = 1;
        local.record.missionPlayer = 1;
        local.record.team = 1;
        return local;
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
