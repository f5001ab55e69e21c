// One game, whoever plays it: a peer with the in-game window and a peer
// playing without one build the same world. A plain death leaves its pool
// of blood, and a mission completed is counted for the squads, wherever the
// game is shown (the window, or a headless peer in its stead), single player
// or network alike. A mission read in a world that has played before (the
// game window's) reads as in a new one (a headless peer's).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/GameOptions.h"
#include "game/core/CombatMessage.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/unusable/CombatFX.h"
#include "game/world/SpawnDriver.h"
#include "game/world/WorldHandler.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// The in-game window as the world sees it: a handler and nothing more.
class ShownGame : public WorldHandler {};

class OneGameTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        halcyx::setReportSink(quietReport);
    }
    void TearDown() override
    {
        if (World::current)
            world().setHandler(nullptr);
        halcyx::setReportSink(nullptr);
        BuiltContentFixture::TearDown();
    }
    static void quietReport(const char*) {}

    // The first tutorial in a new world with the session flag as the run mode leaves it, shown in the window,
    // by a headless peer, or not at all; the squad spawned in the first seat.
    void openTutorial(bool session, bool window, bool headless)
    {
        World::current = std::make_unique<World>();
        world().reset();
        world().sessionFlag = session ? 1 : 0;
        world().headlessGame = headless ? 1 : 0;
        world().openMission(WideString("campaigns/missions/tutorials/tut1.mis"), true, nullptr);
        world().options.violenceLevel = 1;
        SpawnParticipant local;
        local.record.setName("Local");
        local.record.networked = 1;
        local.record.playerId = 1;
        local.record.missionPlayer = 1;
        std::vector<SpawnParticipant> participants{local};
        ASSERT_EQ(SpawnDriver::run(world(), GameOptions(), false, participants), 0);
        world().options.violenceLevel = 1;
        if (window)
            world().setHandler(&screen_);
        hero_ = dynamic_cast<Actor*>(tagged("member1"));
        foe_ = dynamic_cast<Actor*>(tagged("foe1"));
        ASSERT_NE(hero_, nullptr);
        ASSERT_NE(foe_, nullptr);
    }
    int32_t pools()
    {
        std::vector<EntityHandle> handles;
        world().collectEntityHandles(handles);
        int32_t count = 0;
        for (EntityHandle handle : handles)
            if (auto* effect = dynamic_cast<CombatFX*>(handle.get());
                effect != nullptr && effect->type == CombatFX::TypePool)
                ++count;
        return count;
    }
    // The hero's shot that kills the raider with a plain death; its death animation then plays out.
    void killFoe()
    {
        CombatMessage shot;
        shot.attacker = hero_->handle();
        shot.target = foe_->handle();
        shot.origin = hero_->position;
        shot.impact = foe_->position;
        shot.damage = 100;
        shot.hits = 1;
        foe_->takeDamage(shot);
        runTicks(60);
    }

    // The trigger test mission read into the current world: the raiders' brains' first target scans, in table
    // order.
    std::vector<float> readTriggerMission()
    {
        world().openMission(WideString("missions/test/triggers.mis"), true, nullptr);
        std::vector<float> scans;
        EntityTable& table = world().entities();
        for (uint32_t i = 0; i < table.slotCount(); ++i)
            if (auto* brain = dynamic_cast<BaseAI*>(table.slot(i).entity))
                scans.push_back(brain->nextTargetScan);
        return scans;
    }

    ShownGame screen_;
    Actor* hero_ = nullptr;
    Actor* foe_ = nullptr;
};

TEST_F(OneGameTest, APlainDeathLeavesItsPoolWhereverTheGameIsShown)
{
    struct Case {
        const char* name;
        bool session; // the world's session flag, as the client's run mode leaves it
        bool window;  // the in-game window is the world's handler
        bool headless;
        int32_t pools;
    };
    const Case cases[] = {
        {"a network game in the window (its run mode clears the session flag)", false, true, false, 1},
        {"a single-player game in the window", true, true, false, 1},
        {"a headless peer of a network game", false, false, true, 1},
        {"a session whose game is not shown", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openTutorial(c.session, c.window, c.headless);
        const int32_t before = pools();
        killFoe();
        ASSERT_FALSE(foe_->isAlive());
        ASSERT_TRUE(foe_->getDeathType().isEmpty());
        EXPECT_EQ(pools() - before, c.pools);
        world().setHandler(nullptr);
    }
}

TEST_F(OneGameTest, AMissionCompletedIsCountedWhereverTheGameIsShown)
{
    struct Case {
        const char* name;
        bool window;
        bool headless;
        bool counted;
    };
    const Case cases[] = {
        {"the window", true, false, true},
        {"a headless peer", false, true, true},
        {"a world not shown (the editor's)", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openTutorial(false, c.window, c.headless);
        world().multiplayer = 1;
        EXPECT_EQ(world().countMissionCompleted(), c.counted);
        world().setHandler(nullptr);
    }
}

// The game window keeps one world through its menus and games, a headless peer reads its mission into a new one:
// the raiders' brains draw their first target scans from the world's generator while they are read, so a read
// that went on from where an earlier game left the generator had them scan (and find the dead scavenger) on
// other ticks than their peers', and the network game parted at its first checksum.
TEST_F(OneGameTest, AMissionReadsAlikeInAWorldThatPlayedBefore)
{
    World::current = std::make_unique<World>();
    world().reset();
    const std::vector<float> fresh = readTriggerMission();
    ASSERT_EQ(fresh.size(), 3u);

    openTutorial(false, true, false);
    runTicks(30);
    world().setHandler(nullptr);
    EXPECT_EQ(readTriggerMission(), fresh);
}

} // namespace
} // namespace kyv::test
