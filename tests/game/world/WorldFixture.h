#pragma once
// What the world tests share: a fresh current world for each test, reports
// kept quiet, the message queue empty, and players added by team and control.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv::test {

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        halcyx::setReportSink(quietReport);
        World::clearMessageQueue();
        registerEntityClasses();
        World::current = std::make_unique<World>();
        world().reset();
    }
    void TearDown() override
    {
        World::current.reset();
        World::clearMessageQueue();
        halcyx::setReportSink(nullptr);
    }

    World& world() { return *World::current; }

    // Adds a player with a team and a control type; answers its index.
    int32_t addPlayer(uint16_t team, int32_t controlType)
    {
        Player player;
        player.playerIndex = static_cast<int32_t>(world().players.size());
        player.info.team = team;
        player.setControlType(controlType);
        world().players.push_back(player);
        return player.playerIndex;
    }

private:
    static void quietReport(const char*) {}
};

} // namespace kyv::test
