// A command script played through the actors' dispatcher at given ticks in a
// small world of two squads (moves, stances, attacks with the test weapon,
// take, give, first aid), the way the client's frame runner hands a command
// frame on before its tick: two runs, and two worlds stepped in turn in one
// process, give the same hashes after every tick; one extra draw shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Skills.h"
#include "game/core/Traits.h"
#include "game/world/LocalTickGate.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "tests/game/entity/actor/CommandsFixture.h"
#include "tests/game/entity/actor/TestKit.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

class ScenarioSoldier : public Actor {
public:
    using Actor::attached_;
    using Actor::attributes_;
    using Actor::currentHand_;
    using Actor::equipped_;
    using Actor::itemType_;
    using Actor::posture_;
    using Actor::status_;
};

// A small world of its own, whose messages go to the test's: a stone slab, a red squad (leader and medic) of player 1 and a blue raider of
// player 2, all with the generated soldier sprite, the two armed with the test weapon, the medic with a first
// aid kit, and a crate of caps beside the leader.
class Scene {
public:
    explicit Scene(MessageWorld& messages) : messages_(messages)
    {
        world.reset();
        activate();
        world.map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
        slab.kind = halcyx::MapObjectCore::KindPlacedTile;
        slab.box = halcyx::IntegerBox{{0, -4, 0}, {1024, 0, 1024}};
        world.map().linkToCells(slab);
        world.players.resize(1);
        for (int32_t index = 1; index <= 2; ++index) {
            Player player;
            player.playerIndex = index;
            player.info.team = static_cast<uint16_t>(index);
            world.players.push_back(player);
            world.players.back().setControlType(Player::ControlHuman);
        }
        leader = &soldier(Vector3(10.0f, 0.0f, 10.0f), 1, true);
        medic = &soldier(Vector3(11.5f, 0.0f, 10.0f), 1, false);
        // A trained medic: his first aid fails only on the few rolls above the sure chance.
        medic->attributes_.final.skills.values[Skills::FirstAid] = 95;
        raider = &soldier(Vector3(10.0f, 0.0f, 18.0f), 2, true);
        leader->status_.hitPoints = 18;
        TestKit& kit = TestKit::make(1, 3);
        EntityHandle stack;
        EXPECT_TRUE(medic->addItem(kit.handle(), stack, 1, true).isEmpty());
        crate = &add<Crate>();
        crate->box = halcyx::IntegerBox{{0, 0, 0}, {4, 4, 4}};
        crate->offset = Vector3(-0.5f, 0.0f, -0.5f);
        crate->position = Vector3(10.0f, 0.0f, 11.5f);
        crate->updateMapPlacement();
        CommandItem& caps = add<CommandItem>();
        caps.kind = "caps";
        caps.count = 5;
        EXPECT_TRUE(crate->addItem(caps.handle(), stack, 5, true).isEmpty());
        world.setMapEnabled(true);
        world.lastFrameMs = 0;
    }
    ~Scene()
    {
        activate();
        world.map().unlinkFromCells(slab);
    }

    // Makes this world the one the entities live in.
    void activate()
    {
        world.entities().makeCurrent();
        world.makeCurrentEntityWorld();
        messages_.makeCurrentMessageWorld();
    }

    template <class T> T& add()
    {
        auto* entity = static_cast<T*>(world.entities().addEntity(std::make_unique<T>()));
        entity->init();
        entity->onSpawn();
        return *entity;
    }
    ScenarioSoldier& soldier(const Vector3& at, int32_t player, bool armed)
    {
        ScenarioSoldier& unit = add<ScenarioSoldier>();
        // Human players' units: no computer brain acts for them.
        unit.attached_ = EntityHandle();
        unit.itemType_ = WideString("KYV");
        unit.attributes_.final.traits.values[Traits::Sex] = Traits::Male;
        EXPECT_TRUE(unit.setSprite(WideString()));
        auto& derived = unit.attributes_.final.derived.values;
        derived[Derived::MaxHitPoints] = 30;
        derived[Derived::MaxActionPoints] = 12;
        derived[Derived::MaxCarryWeight] = 100;
        unit.attributes_.final.skills.values[Skills::SmallGuns] = 60;
        unit.attributes_.final.skills.values[Skills::FirstAid] = 50;
        unit.status_.hitPoints = 30;
        unit.status_.actionPoints = 12.0f;
        unit.posture_ = WideString("Stand");
        unit.offset = Vector3(-0.75f, 0.0f, -0.75f);
        unit.box = halcyx::IntegerBox{{0, 0, 0}, {6, 14, 6}};
        unit.position = at;
        unit.orientation.setDirection(Vector3(0.0f, 0.0f, player == 1 ? 1.0f : -1.0f));
        unit.updateMapPlacement();
        unit.setPlayerIndex(player);
        world.players[static_cast<size_t>(player)].members.push_back(unit.handle());
        if (armed) {
            TestWeapon& weapon = add<TestWeapon>();
            weapon.mode.spread = WideString("None");
            weapon.rounds = 100;
            weapon.minDamage = 2;
            weapon.maxDamage = 5;
            unit.equipped_[0] = weapon.handle();
            unit.currentHand_ = 0;
        }
        return unit;
    }
    // The first stack of the kind an actor carries; null when none.
    static EntityHandle carried(Entity& actor, const std::string& kind)
    {
        std::vector<EntityHandle> items;
        actor.listItems(items);
        for (EntityHandle item : items)
            if (auto* unit = dynamic_cast<CommandItem*>(item.get()); unit != nullptr && unit->kind == kind)
                return item;
        return EntityHandle();
    }

    CommandWorld world;
    halcyx::MapObjectCore slab;
    ScenarioSoldier* leader = nullptr;
    ScenarioSoldier* medic = nullptr;
    ScenarioSoldier* raider = nullptr;
    Crate* crate = nullptr;

private:
    MessageWorld& messages_;
};

// One line of the script: before the tick runs, the actor the scene names receives the command built then
// (handles of items that change hands are looked up when the command is due).
struct ScriptLine {
    int32_t tick;
    std::function<Actor*(Scene&)> actor;
    std::function<GameCommand(Scene&)> command;
};

GameCommand make(uint8_t code, EntityHandle target = EntityHandle(), EntityHandle item = EntityHandle(),
                 uint32_t value = 0, uint32_t flags = 0, const Vector3& point = Vector3())
{
    GameCommand made = makeCommand(code, target, item, value, flags);
    made.point = point;
    return made;
}

Actor* leaderOf(Scene& s)
{
    return s.leader;
}
Actor* medicOf(Scene& s)
{
    return s.medic;
}
Actor* raiderOf(Scene& s)
{
    return s.raider;
}

const std::vector<ScriptLine>& script()
{
    static const std::vector<ScriptLine> lines = {
        {2, leaderOf, [](Scene&) { return make(GameCommand::Crouch); }},
        {3, raiderOf, [](Scene&) { return make(GameCommand::Move, {}, {}, 0, 0, Vector3(14.0f, 0.0f, 18.0f)); }},
        {10, leaderOf, [](Scene& s) { return make(GameCommand::Attack, s.raider->handle(), {}, 1); }},
        {24, leaderOf, [](Scene&) { return make(GameCommand::Stand); }},
        {30, leaderOf,
         [](Scene& s) { return make(GameCommand::Take, s.crate->handle(), Scene::carried(*s.crate, "caps"), 3); }},
        {32, leaderOf,
         [](Scene& s) { return make(GameCommand::Transfer, s.medic->handle(), Scene::carried(*s.leader, "caps"), 1); }},
        {36, medicOf,
         [](Scene& s) {
             std::vector<EntityHandle> items;
             s.medic->listItems(items);
             EntityHandle kit;
             for (EntityHandle item : items)
                 if (dynamic_cast<TestKit*>(item.get()) != nullptr)
                     kit = item;
             return make(GameCommand::Skill, s.leader->handle(), kit, Skills::FirstAid);
         }},
        {40, raiderOf, [](Scene& s) { return make(GameCommand::Attack, s.leader->handle(), {}, 1); }},
        {60, raiderOf, [](Scene&) { return make(GameCommand::Prone); }},
        {70, leaderOf, [](Scene&) { return make(GameCommand::Move, {}, {}, 0, 1, Vector3(13.0f, 0.0f, 13.0f)); }},
        {72, medicOf, [](Scene&) { return make(GameCommand::Move, {}, {}, 0, 0, Vector3(12.0f, 0.0f, 8.0f)); }},
        {90, leaderOf, [](Scene&) { return make(GameCommand::Rotate, {}, {}, 1); }},
        {100, raiderOf, [](Scene&) { return make(GameCommand::Stand); }},
    };
    return lines;
}

// The frame runner of the scene: the script's commands of the tick about to run go to their actors (and an
// extra world draw when asked); after each tick the hash of the world is noted.
class ScriptGate : public LocalTickGate {
public:
    ScriptGate(Scene& scene, int32_t lastTick, int32_t extraDrawTick)
        : scene_(scene), lastTick_(lastTick), extraDrawTick_(extraDrawTick)
    {
    }
    bool canRunTick(const World& world) override { return world.tickCount < lastTick_; }
    void runFrame(World& world) override
    {
        LocalTickGate::runFrame(world);
        for (const ScriptLine& line : script())
            if (line.tick == world.tickCount)
                line.actor(scene_)->doCommand(line.command(scene_));
        if (world.tickCount == extraDrawTick_)
            world.rng().next();
    }
    void afterTick(const World& world) override
    {
        auto& running = const_cast<World&>(world);
        std::vector<uint32_t> sums;
        running.computeChecksums(sums);
        char line[64];
        std::snprintf(line, sizeof(line), "%d %08x %08x", world.tickCount, world.random.seed,
                      sums.empty() ? 0u : sums[0]);
        hashes.emplace_back(line);
    }
    std::vector<std::string> hashes;

private:
    Scene& scene_;
    int32_t lastTick_;
    int32_t extraDrawTick_;
};

class ActorCommandScenarioTest : public RaceTableFixture {
protected:
    static constexpr int32_t Ticks = 140;

    void SetUp() override
    {
        RaceTableFixture::SetUp();
        halcyx::setReportSink(quietReport);
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
        reasons.makeCurrentMessageWorld();
    }
    void TearDown() override
    {
        halcyx::fileManager.setSearchPath(WideString(";"));
        halcyx::setReportSink(nullptr);
        RaceTableFixture::TearDown();
    }

    // One frame of 100 ms of the scene's world.
    static void frame(Scene& scene, ScriptGate& gate, int64_t& now)
    {
        scene.activate();
        now += 100;
        scene.world.updateFrame(now, &gate, nullptr);
    }
    // The scene played to the end; its hashes.
    std::vector<std::string> play(Scene& scene, int32_t extraDrawTick = -1)
    {
        ScriptGate gate(scene, Ticks, extraDrawTick);
        int64_t now = 0;
        for (int32_t frames = 0; scene.world.tickCount < Ticks && frames < 2 * Ticks; ++frames)
            frame(scene, gate, now);
        return gate.hashes;
    }

    ReasonLog reasons; // the reasons posted are noted here, the same for every world

private:
    static void quietReport(const char*) {}
};

TEST_F(ActorCommandScenarioTest, TwoRunsAndTwoWorldsSteppedInTurnHashTheSameEveryTick)
{
    std::vector<std::string> first;
    {
        Scene scene(reasons);
        const Vector3 leaderStart = scene.leader->position;
        const Vector3 raiderStart = scene.raider->position;
        first = play(scene);
        ASSERT_EQ(first.size(), static_cast<size_t>(Ticks));
        // The script did what it says: the caps changed hands, and the two that were sent moved.
        EXPECT_EQ(scene.crate->countItemsLike(Scene::carried(*scene.crate, "caps")), 2);
        EXPECT_EQ(scene.leader->countItemsLike(Scene::carried(*scene.leader, "caps")), 2);
        EXPECT_EQ(scene.medic->countItemsLike(Scene::carried(*scene.medic, "caps")), 1);
        const bool healed = std::find_if(reasons.keys.begin(), reasons.keys.end(), [](const std::string& key) {
                                return key == "heal" || key == "healFull";
                            }) != reasons.keys.end();
        EXPECT_TRUE(healed) << "the medic's first aid with the kit";
        EXPECT_GT((scene.leader->position - leaderStart).length(), 1.0f);
        EXPECT_GT((scene.raider->position - raiderStart).length(), 1.0f);
        EXPECT_TRUE(scene.leader->attackWasFired());
        EXPECT_TRUE(scene.raider->attackWasFired());
    }
    {
        Scene scene(reasons);
        EXPECT_EQ(play(scene), first) << "a second run";
    }
    {
        // Two worlds alive at once, a frame of each in turn: nothing of one leaks into the other.
        Scene one(reasons);
        Scene two(reasons);
        ScriptGate gateOne(one, Ticks, -1);
        ScriptGate gateTwo(two, Ticks, -1);
        int64_t nowOne = 0;
        int64_t nowTwo = 0;
        for (int32_t frames = 0; frames < 2 * Ticks && (one.world.tickCount < Ticks || two.world.tickCount < Ticks);
             ++frames) {
            frame(one, gateOne, nowOne);
            frame(two, gateTwo, nowTwo);
        }
        EXPECT_EQ(gateOne.hashes, first);
        EXPECT_EQ(gateTwo.hashes, first);
    }
    {
        // The comparison can fail: one extra draw before the attack's tick shows in that tick's hash.
        Scene scene(reasons);
        const std::vector<std::string> disturbed = play(scene, 10);
        ASSERT_EQ(disturbed.size(), first.size());
        EXPECT_EQ(std::vector<std::string>(disturbed.begin(), disturbed.begin() + 10),
                  std::vector<std::string>(first.begin(), first.begin() + 10));
        EXPECT_NE(disturbed[10], first[10]);
    }
}

} // namespace
} // namespace kyv::test
