#pragma once
// What the actor tests share: a fresh current world with the race tables
// served from memory, and an actor whose maximum action points, movement
// and impairments the test sets and whose fields it reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/entity/actor/Actor.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/core/RaceTableFixture.h"

namespace kyv::test {

class ProbeActor : public Actor {
public:
    using Actor::attributes_;
    using Actor::changes_;
    using Actor::killsByRace_;
    using Actor::makeDead_;
    using Actor::missionsCom_;
    using Actor::pendingActionCost_;
    using Actor::posture_;
    using Actor::rank_;
    using Actor::reachTarget_;
    using Actor::rep_;
    using Actor::selectedStance_;
    using Actor::standHeight_;
    using Actor::status_;
    using Actor::unconscious_;
    using Actor::unconsciousTime_;

    float maxActionPoints() override { return most < 0.0f ? Actor::maxActionPoints() : most; }
    bool isMoving() override { return moving; }
    // The first `impairments` of torso, left arm, right arm, left leg, right leg are injured.
    bool isTorsoOrGroinInjured(bool) override { return impairments >= 1; }
    bool isLeftArmInjured(bool) override { return impairments >= 2; }
    bool isRightArmInjured(bool) override { return impairments >= 3; }
    bool isLeftLegInjured(bool) override { return impairments >= 4; }
    bool isRightLegInjured(bool) override { return impairments >= 5; }
    void changePosture(int32_t stance) override { stancesTaken.push_back(stance); }

    float most = -1.0f; // below 0: the actor's own maximum
    bool moving = false;
    int32_t impairments = 0;
    std::vector<int32_t> stancesTaken;
};

class ActorTest : public RaceTableFixture {
protected:
    void SetUp() override
    {
        RaceTableFixture::SetUp();
        halcyx::setReportSink(quietReport);
        World::clearMessageQueue();
        World::current = std::make_unique<World>();
        world().reset();
    }
    void TearDown() override
    {
        World::current.reset();
        World::clearMessageQueue();
        halcyx::setReportSink(nullptr);
        RaceTableFixture::TearDown();
    }

    World& world() { return *World::current; }

    // A probe actor in the world's table, initialised and spawned, alive with 20 hit points.
    ProbeActor& addActor()
    {
        auto* actor = static_cast<ProbeActor*>(world().entities().addEntity(std::make_unique<ProbeActor>()));
        actor->init();
        actor->onSpawn();
        actor->attributes_.final.derived.values[Derived::MaxHitPoints] = 20;
        actor->status_.hitPoints = 20;
        return *actor;
    }

    // Makes player 1 a human player (index 0 is the "no player" entry).
    void addPlayerRecords()
    {
        world().players.resize(1);
        Player human;
        human.playerIndex = 1;
        human.setControlType(Player::ControlHuman);
        world().players.push_back(human);
    }

private:
    static void quietReport(const char*) {}
};

} // namespace kyv::test
