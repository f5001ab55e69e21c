// The actor's life: what it is given at spawn and when it first thinks,
// timers that fire only once their time is past, the turn it ends when out
// of points, the route search and walking of its think, and what it destroys
// or leaves on going.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Tables.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/Inventory.h"
#include "game/entity/vehicle/Vehicle.h"
#include "game/path/PathPlanner.h"
#include "game/world/TurnGroup.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/sound/SoundManager.h"
#include "tests/game/entity/actor/ActorFixture.h"
#include "tests/support/CapturedReports.h"
#include "tests/support/TestFiles.h"

namespace kyv::test {

namespace {

using halcyx::WideString;

// Widens access to the protected timers, equipment and stun fields so tests can set them directly,
// and replaces the virtual ticks with counters. A test thus sees which timer fired without poison,
// overdose or glow effects changing the actor.
class TickingActor : public ProbeActor {
public:
    using Actor::attached_;
    using Actor::attachNewBrain;
    using Actor::equipped_;
    using Actor::finishStun_;
    using Actor::inventory_;
    using Actor::itemType_;
    using Actor::lootSource_;
    using Actor::nextGlowCheck_;
    using Actor::nextOverdoseThink_;
    using Actor::nextPoisonThink_;
    using Actor::overrideFlags_;
    using Actor::overrideItems_;
    using Actor::spriteName_;
    using Actor::stunned_;

    void poisonTick() override { ++poisonTicks; }
    void overdoseTick() override { ++overdoseTicks; }
    void updateNearbyEffects() override { ++glowChecks; }
    // Stands in for real walking: the position never changes. With arriveOnStep set, it drops the
    // route as a last step would, so the rest of the same think finds the actor without one.
    void moveStep() override
    {
        ++steps;
        if (arriveOnStep)
            setRoute(nullptr);
    }
    void playSound(int32_t event) override { sounds.push_back(event); }
    bool isMyTurnNow() { return isMyTurn(); }

    int32_t poisonTicks = 0;
    int32_t overdoseTicks = 0;
    int32_t glowChecks = 0;
    int32_t steps = 0;
    bool arriveOnStep = false;
    std::vector<int32_t> sounds;
};

// The generator steps from one state to another (at most 100).
int32_t drawsBetween(uint32_t from, uint32_t to)
{
    // Replays the generator from the first seed until it meets the second. The comparison comes
    // before the step, so equal seeds give 0, and a seed not met within 100 draws gives -1.
    halcyx::Random random;
    random.seed = from;
    for (int32_t draws = 0; draws <= 100; ++draws) {
        if (random.seed == to)
            return draws;
        random.next();
    }
    return -1;
}

// Copies the raw array into a vector so that EXPECT_EQ compares every value and prints both lists
// when they differ.
std::vector<int32_t> statsOf(const Stats& stats)
{
    return std::vector<int32_t>(std::begin(stats.values), std::end(stats.values));
}

// Serves one short silent mono WAV file under the brain jar's sound name.
class BrainJarSoundDevice : public halcyx::FileDevice {
public:
    halcyx::RefPtr<halcyx::File> open(const halcyx::String& path, halcyx::OpenMode) override
    {
        // Any other path gets null, so this device supplies nothing but the hum.
        if (std::string(path.c_str()) != "sound/game/BrainDefault.wav")
            return nullptr;
        const std::string wav = halcyx::test::silentWave(11025); // half a second
        // The size is passed explicitly because WAV data contains zero bytes, which would cut
        // short a text read up to its terminator.
        return halcyx::RefPtr<halcyx::File>::adopt(
            new halcyx::StringFile(halcyx::String::fromBytes(wav.data(), static_cast<uint32_t>(wav.size()))));
    }
};

// An entity that stands for an inventory and counts how often it was emptied.
class ClearedInventory : public Entity {
public:
    // Only counts the call and removes nothing, so a test can tell that the actor passed the
    // request on exactly once.
    void destroyAllItems() override { ++emptied; }
    int32_t emptied = 0;
};

// An entity that answers as a computer brain.
class LifeTestBrain : public Entity {
public:
    // Attached to an actor, this makes the actor count as computer-driven, which the route test
    // needs for its log case.
    bool isAI() override { return true; }
};

class ActorLifeTest : public ActorTest {
protected:
    // Gives a spawned actor without a brain and with 20 hit points. Timers stay silent at 0 hit
    // points, so a test that wants a dead actor lowers them afterwards.
    TickingActor& addTicking()
    {
        TickingActor& actor = addUnspawned();
        actor.onSpawn();
        // A human's unit: the computer brain it spawned with is taken over.
        if (actor.attached_.isValid())
            actor.attached_->destroy();
        // The field is cleared as well as the brain destroyed, so the actor holds a null handle
        // and not one to a destroyed entity.
        actor.attached_ = EntityHandle();
        actor.status_.hitPoints = 20;
        return actor;
    }

    // Stops short of onSpawn, so the spawn test can read the generator's seed and then watch the
    // spawn alone.
    TickingActor& addUnspawned()
    {
        // The world takes the unique_ptr and hands back a plain pointer. The cast is valid because
        // the object was created as a TickingActor just here, and the reference returned lasts
        // only until the entity is destroyed.
        auto* actor = static_cast<TickingActor*>(world().entities().addEntity(std::make_unique<TickingActor>()));
        actor->init();
        return *actor;
    }

    // T must derive from Entity and be default constructible. Only init runs, not onSpawn, so the
    // entity gets nothing that spawning would add.
    template <class T> T& addEntity()
    {
        auto* entity = static_cast<T*>(world().entities().addEntity(std::make_unique<T>()));
        entity->init();
        return *entity;
    }

    // The tests using this look only at whether the handle stays valid, so an entity of the
    // Physics class can stand for a weapon, a container or an inventory.
    EntityHandle addItem()
    {
        // Tests call this several times, so registering the classes must stand repetition. It has
        // to precede findClass, which looks the name up in the registry.
        registerEntityClasses();
        EntityClassRegistry& registry = EntityClassRegistry::global();
        return registry.classAt(registry.findClass(WideString("Physics")))->create(true)->handle();
    }
};

// The draws of the brain and the inventory are measured first by making both alone. Each spawn
// must then move the generator by that number plus one, so the test holds however many draws the
// parts need.
TEST_F(ActorLifeTest, ASpawnedActorGetsItsInventoryAndBrainAndFirstThinksOneToTwoSecondsLaterAfterOneDraw)
{
    registerEntityClasses();
    EntityClassRegistry& registry = EntityClassRegistry::global();
    world().worldTime = 3.5f;
    // What making the brain and the inventory draws by itself.
    world().rng().seed = 777;
    const Entity::ClassType* brainClass = registry.classAt(registry.findClass(WideString("BaseAI")));
    // The brain class may be absent. The measured draws then cover the inventory alone, and the
    // spawned actor is expected to have no brain.
    if (brainClass != nullptr)
        brainClass->create(true);
    Inventory::createInWorld();
    const int32_t partsDraws = drawsBetween(777, world().rng().seed);
    // A count of -1 would mean the parts drew more than 100 times, and the comparisons below would
    // be meaningless.
    ASSERT_GE(partsDraws, 0);

    float firstThink = 0.0f;
    for (int32_t n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        TickingActor& actor = addUnspawned();
        // Read after the actor was added and initialised, so only draws made by onSpawn are
        // counted.
        const uint32_t before = world().rng().seed;
        actor.onSpawn();
        EXPECT_EQ(drawsBetween(before, world().rng().seed), partsDraws + 1) << "the actor draws once";
        // Rebuilds the drawn number from bits 16 to 30 of the final seed, which works only if the
        // actor's own draw is the last of the spawn. The range is 0 to 32767: 0 gives 4.5, 16384
        // about 5.0, and 32767 just under 5.5.
        const uint32_t drawn = (world().rng().seed >> 16) & 0x7fffu;
        EXPECT_FLOAT_EQ(actor.nextEngineThink(), 3.5f + 1.0f + static_cast<float>(drawn) * 0.000030518f);
        EXPECT_GE(actor.nextEngineThink(), 4.5f);
        EXPECT_LT(actor.nextEngineThink(), 5.5f);
        // In the first pass this compares with the initial 0 and says nothing; in the second it
        // compares the two spawns.
        EXPECT_NE(actor.nextEngineThink(), firstThink) << "the generator moved on between two spawns";
        firstThink = actor.nextEngineThink();

        EXPECT_EQ(actor.inventoryHandle().get()->className().toUtf8(), "Inventory");
        EXPECT_EQ(actor.attached().isValid(), brainClass != nullptr);
        if (brainClass != nullptr) {
            EXPECT_EQ(actor.attached().get()->attached(), actor.handle());
        }
        std::vector<EntityHandle> owned;
        actor.collectOwnedEntities(owned);
        // Being listed as owned matters because destroying an actor takes its owned entities
        // along.
        EXPECT_NE(std::find(owned.begin(), owned.end(), actor.inventoryHandle()), owned.end());
    }
}

TEST_F(ActorLifeTest, ABrainIsMadeByItsClassNameAndAttachedBothWays)
{
    registerEntityClasses();
    TickingActor& actor = addTicking();
    EntityHandle brain = actor.attachNewBrain("SentryAI");
    ASSERT_TRUE(brain.isValid());
    EXPECT_TRUE(brain.get()->isSentryAI());
    EXPECT_EQ(actor.attached(), brain);
    EXPECT_EQ(brain.get()->attached(), actor.handle());
    // Asked for while the sentry brain is still attached, so the next check shows that a failed
    // creation overwrites the old link instead of keeping it.
    EXPECT_TRUE(actor.attachNewBrain("NoSuchBrain").isNull());
    EXPECT_TRUE(actor.attached().isNull()) << "a failed creation attaches the null handle";
}

TEST_F(ActorLifeTest, ClearingCarriedItemsEmptiesTheInventoryAndDestroysTheOverrides)
{
    TickingActor& actor = addTicking();
    ClearedInventory& inventory = addEntity<ClearedInventory>();
    actor.inventory_ = inventory.handle();
    const EntityHandle weapon = addItem();
    const EntityHandle spare = addItem();
    actor.equipped_[0] = weapon;
    actor.overrideItems_[0] = spare;
    // Set beforehand so that the check for 0 proves the flag is cleared together with its item.
    actor.overrideFlags_[0] = 1;

    actor.clearCarriedItems();
    EXPECT_EQ(inventory.emptied, 1);
    EXPECT_FALSE(spare.isValid());
    EXPECT_TRUE(actor.overrideItems_[0].isNull());
    EXPECT_EQ(actor.overrideFlags_[0], 0);
    EXPECT_TRUE(weapon.isValid()) << "what the actor wears stays";
}

TEST_F(ActorLifeTest, ResetToRaceMakesANewCharacterOfTheRaceWithoutModifiers)
{
    TickingActor& actor = addTicking();
    actor.itemType_ = WideString("KYV");
    actor.attributes_.base.stats.values[Stats::Strength] = 9;
    // Leaves a modifier behind that the reset has to remove, beside the changed base Strength.
    actor.addAttributeEffect(Tables::stunModifiers(), false, 1.0f);

    actor.resetToRace();
    // The expected values come from the same race setup and recompute, not from fixed numbers, so
    // changes to the race table do not break the test.
    ActorAttributes fresh;
    fresh.initForRace(WideString("KYV"));
    fresh.recompute();
    EXPECT_EQ(statsOf(actor.attributes_.base.stats), statsOf(fresh.base.stats));
    EXPECT_EQ(statsOf(actor.attributes_.modifiers.stats), statsOf(Stats()));
    // The modifier stats are back to their defaults, but this mark is still expected to be 1, so
    // the modifiers are not simply an all-zero block.
    EXPECT_EQ(actor.attributes_.modifiers.temporaryEffect, 1);
    EXPECT_EQ(statsOf(actor.attributes_.final.stats), statsOf(fresh.final.stats));
}

// Every timer is due at 5000 ms; the clock stands on it, then one past it.
TEST_F(ActorLifeTest, TimersFireOnlyWhenStrictlyPastAndNeverWithoutHitPoints)
{
    struct Case {
        int32_t hitPoints;
        int64_t clock;
        bool fires;
    };
    // The third case has the clock past the due time as in the second, so missing hit points are
    // the only reason nothing fires.
    for (const Case& c : {Case{20, 5000, false}, Case{20, 5001, true}, Case{0, 5001, false}}) {
        SCOPED_TRACE(c.clock);
        TickingActor& actor = addTicking();
        // Replaces the random first think time, one to two seconds ahead, that the spawn set.
        actor.setNextEngineThink(0.0f);
        actor.status_.hitPoints = c.hitPoints;
        actor.status_.poisonPoints = 3;
        actor.status_.overdosePoints = 2;
        actor.nextPoisonThink_ = actor.nextOverdoseThink_ = actor.finishStun_ = actor.nextGlowCheck_ = 5000;
        actor.addAttributeEffect(Tables::stunModifiers(), false, 1.0f);
        actor.stunned_ = 1;
        // Read while the stun modifiers are in force. The end of the stun must raise this value by
        // 4, and without it the value must stay.
        const int32_t stunnedPerception = actor.attributes_.modifiers.stats.values[Stats::Perception];
        world().gameTimeMs = c.clock;

        actor.update();
        EXPECT_EQ(actor.poisonTicks, c.fires ? 1 : 0);
        EXPECT_EQ(actor.overdoseTicks, c.fires ? 1 : 0);
        EXPECT_EQ(actor.glowChecks, c.fires ? 1 : 0);
        EXPECT_EQ(actor.stunned_, c.fires ? 0 : 1);
        EXPECT_EQ(actor.attributes_.modifiers.stats.values[Stats::Perception], stunnedPerception + (c.fires ? 4 : 0));
        // A fired poison timer reads 0 here because the replaced poisonTick sets no new time.
        EXPECT_EQ(actor.nextPoisonThink_, c.fires ? 0 : 5000);
        // The next glow check counts from the current clock, not from the time it was due: 5001
        // gives 15001, not 15000.
        EXPECT_EQ(actor.nextGlowCheck_, c.fires ? c.clock + 10000 : 5000);
    }
}

// In turn-based play a human unit resting with less than one action point ends its turn, unless it loots.
TEST_F(ActorLifeTest, AnIdleHumanUnitOutOfPointsEndsItsTurnUnlessLooting)
{
    addPlayerRecords();
    for (bool looting : {false, true}) {
        SCOPED_TRACE(looting);
        TickingActor& actor = addTicking();
        TickingActor& other = addTicking();
        for (TickingActor* unit : {&actor, &other}) {
            unit->setPlayerIndex(1);
            unit->setHavingTurn(true);
            unit->status_.actionPoints = 0.5f;
        }
        // The second unit keeps enough points to act, so the turn has a group to pass to.
        other.status_.actionPoints = 5.0f;
        if (looting)
            actor.lootSource_ = addItem();
        world().mode = 1;
        // The loop runs twice in one world, so the groups of the first pass must go before new
        // ones are added.
        world().turnGroups.clear();
        TurnGroup group;
        group.members = {actor.handle()};
        world().turnGroups.push_back(group);
        group.members = {other.handle()};
        world().turnGroups.push_back(group);
        world().activeTurn = 0;

        actor.think();
        // The value is an index into turnGroups: 0 is the resting actor's own group, 1 the other
        // unit's.
        EXPECT_EQ(world().activeTurn, looting ? 0u : 1u);
    }
}

TEST_F(ActorLifeTest, TheTurnIsTheActorsInRealTimeOrWhenItsPlayerActs)
{
    addPlayerRecords();
    TickingActor& actor = addTicking();
    TickingActor& leader = addTicking();
    leader.setPlayerIndex(1);
    actor.setPlayerIndex(1);
    // Before the mode is set to 1, neither the turn flag nor a turn group is needed.
    EXPECT_TRUE(actor.isMyTurnNow());
    world().mode = 1;
    EXPECT_FALSE(actor.isMyTurnNow()) << "not having its turn";
    actor.setHavingTurn(true);
    TurnGroup group;
    // The actor is not a member of the acting group. It has its turn because the leader shares its
    // player index, so moving it to player 0 below ends that although its flag is still set.
    group.members = {leader.handle()};
    world().turnGroups = {group};
    world().activeTurn = 0;
    EXPECT_TRUE(actor.isMyTurnNow());
    actor.setPlayerIndex(0);
    EXPECT_FALSE(actor.isMyTurnNow()) << "another player's group acts";
}

TEST_F(ActorLifeTest, DestroyTakesTheOwnedEntitiesAlong)
{
    TickingActor& actor = addTicking();
    EntityHandle inventory = addItem();
    EntityHandle weapon = addItem();
    // Held by no field of the actor, it shows that destroy reaches no further than what is owned.
    EntityHandle bystander = addItem();
    actor.inventory_ = inventory;
    actor.equipped_[0] = weapon;
    actor.destroy();
    EXPECT_FALSE(inventory.isValid());
    EXPECT_FALSE(weapon.isValid());
    EXPECT_TRUE(bystander.isValid());
}

// The route search runs one slice a think within what is left of its budget; a finished route is walked;
// without a route a moving actor has arrived.
TEST_F(ActorLifeTest, ThinkSearchesARouteASliceAtATimeAndWalksItOnceFinished)
{
    struct Case {
        const char* name;
        bool route;
        bool blocked;  // the replan found no detour
        bool computer; // an AI drives the actor
        int32_t nodesUsed;
        bool arrives;  // the step ends the route
        int32_t slice; // the slice budget afterwards
        int32_t steps;
        bool arrival; // the arrival sound 5 plays
        bool logged;  // the node count goes to the log
    };
    const Case cases[] = {
        {"a running search", true, false, false, 450, false, 150, 1, false, false},
        {"a blocked replan", true, true, false, 450, false, 500, 1, false, false},
        {"the last step", true, false, false, 450, true, 150, 1, true, false},
        {"no route", false, false, false, 0, false, 0, 0, true, false},
        {"a long search of a computer unit", true, false, true, 1501, false, 0, 1, false, true},
        {"a long search of a human unit", true, false, false, 1501, false, 0, 1, false, false},
    };
    halcyx::setReportSink(testsupport::captureReport);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TickingActor& actor = addTicking();
        actor.moving = true;
        actor.arriveOnStep = c.arrives;
        if (c.computer)
            actor.attached_ = addEntity<LifeTestBrain>().handle();
        if (c.route) {
            auto route = std::make_unique<PathPlanner>(halcyx::Integer3(2, 7, 2), &actor, false);
            route->finished = false;
            // A failed replan is not searched further: the slice budget stays at 500, yet the
            // route counts as finished and the actor takes its step.
            route->replanFailed = c.blocked;
            route->nodesPerSlice = 500;
            // Leaves 150 nodes of the whole budget. With 450 used the limit is 600, so the slice
            // of 500 is cut to the 150 that remain.
            route->maxNodes = c.nodesUsed + 150;
            route->nodesUsed = c.nodesUsed;
            actor.setRoute(std::move(route));
        }
        // Emptied for each case, so the long search logged for the computer unit cannot be
        // mistaken for a report of the human unit after it.
        testsupport::g_reports.clear();

        actor.think();
        EXPECT_EQ(actor.steps, c.steps);
        // When the step ends the route, moveStep has already dropped it and there is nothing left
        // to read.
        if (c.route && !c.arrives) {
            ASSERT_NE(actor.route(), nullptr);
            EXPECT_TRUE(actor.route()->finished);
            // A slice of 0 in the table means the budget is not checked for that case.
            if (c.slice > 0) {
                EXPECT_EQ(actor.route()->nodesPerSlice, c.slice);
            }
        }
        EXPECT_EQ(std::count(actor.sounds.begin(), actor.sounds.end(), 5), c.arrival ? 1 : 0);
        // The node count is logged for 1501 nodes and a computer brain, but not for the same count
        // without one, nor for 450 nodes.
        EXPECT_EQ(testsupport::g_reports.find("used 1501 nodes. Waypoints: , Headed to Node: -1") != std::string::npos,
                  c.logged)
            << testsupport::g_reports;
    }
}

TEST_F(ActorLifeTest, ADriverLeavingHandsTheWheelOnAndAGunnerLeavesTheGun)
{
    for (const std::string seat : {"driver", "gunner", "passenger"}) {
        SCOPED_TRACE(seat);
        registerEntityClasses();
        Vehicle* vehicle = Vehicle::createInWorld();
        ASSERT_NE(vehicle, nullptr);
        TickingActor& rider = addTicking();
        const EntityHandle gunner = addTicking().handle();
        const EntityHandle passenger = addTicking().handle();
        // Every place is filled first, then one is given to the rider, so the two others always
        // hold living actors that could take over.
        vehicle->driver = addTicking().handle();
        vehicle->gunner = gunner;
        vehicle->seats[0] = passenger;
        (seat == "driver" ? vehicle->driver : seat == "gunner" ? vehicle->gunner : vehicle->seats[0]) = rider.handle();
        rider.setVehicle(vehicle->handle());
        // Copied before the destruction, because the rider reference must not be used afterwards.
        const EntityHandle handle = rider.handle();
        const EntityHandle driverBefore = vehicle->driver;

        rider.destroy();
        EXPECT_FALSE(handle.isValid());
        if (seat == "driver") {
            EXPECT_EQ(vehicle->driver, gunner) << "the best pilot aboard takes the wheel, the gunner first on ties";
            // The gunner moves rather than being copied: once at the wheel, it no longer holds the
            // gun.
            EXPECT_TRUE(vehicle->gunner.isNull());
        } else if (seat == "gunner") {
            EXPECT_TRUE(vehicle->gunner.isNull());
            EXPECT_EQ(vehicle->driver, driverBefore);
        } else {
            EXPECT_EQ(vehicle->driver, driverBefore);
            // The seat still compares equal to the old handle although that handle is no longer
            // valid, so code reading a seat must check validity.
            EXPECT_EQ(vehicle->seats[0], handle) << "a passenger keeps its seat";
        }
    }
}

// The hum plays at the jar under the jar's table index, is not started again while it plays, and stops with life.
TEST_F(ActorLifeTest, ALivingBrainJarHumsUnderItsOwnKey)
{
    auto device = halcyx::RefPtr<BrainJarSoundDevice>::adopt(new BrainJarSoundDevice);
    halcyx::fileManager.addDevice(device.get());
    halcyx::soundManager.useOfflineMixer(true);
    ASSERT_TRUE(halcyx::soundManager.init());
    TickingActor& jar = addTicking();
    // Apart from the position, only the sprite name sets the jar apart from the soldier, and only
    // the jar gets a sound.
    jar.spriteName_ = WideString("sprites/critters/ZovuvAviJar.spr");
    jar.position = halcyx::Vector3(3.0f, 0.0f, 4.0f);
    TickingActor& soldier = addTicking();

    jar.think();
    soldier.think();
    const halcyx::PlayingSound* hum = halcyx::soundManager.findSound(jar.tableIndex());
    ASSERT_NE(hum, nullptr);
    EXPECT_EQ(hum->name.toUtf8(), "sound/game/BrainDefault.wav");
    EXPECT_TRUE(hum->positional);
    EXPECT_TRUE(hum->playing);
    EXPECT_EQ(hum->position.x, 3.0f);
    EXPECT_EQ(hum->position.z, 4.0f);
    EXPECT_EQ(halcyx::soundManager.findSound(soldier.tableIndex()), nullptr);
    // With the jar then moved from x 3 to 6, an equal count and the old x show that the second
    // think neither starts another hum nor shifts the running one.
    const size_t sounds = halcyx::soundManager.playingSounds().size();
    jar.position = halcyx::Vector3(6.0f, 0.0f, 4.0f);
    jar.think();
    EXPECT_EQ(halcyx::soundManager.playingSounds().size(), sounds);
    EXPECT_EQ(halcyx::soundManager.findSound(jar.tableIndex())->position.x, 3.0f) << "the playing hum is kept";

    // Released by hand while the jar still lives, so the last check shows that a dead jar's think
    // starts no new hum.
    halcyx::soundManager.releaseSound(jar.tableIndex());
    jar.makeDead_ = 1;
    jar.think();
    EXPECT_EQ(halcyx::soundManager.findSound(jar.tableIndex()), nullptr) << "a dead jar is silent";
    // The sound and file managers are globals that outlive the test, so its setup is undone here,
    // with the sound manager shut down before the device that serves its file is removed.
    halcyx::soundManager.uninit();
    halcyx::fileManager.removeDevice(device.get());
}

TEST_F(ActorLifeTest, SettingTheLinkedContainerItHoldsKeepsIt)
{
    TickingActor& actor = addTicking();
    EntityHandle first = addItem();
    EntityHandle second = addItem();
    actor.setLinkedEntity(first);
    // The setter destroys the container it replaces, so it must notice when the new handle equals
    // the held one; otherwise the actor would keep a handle to a destroyed entity.
    actor.setLinkedEntity(first);
    EXPECT_TRUE(first.isValid()) << "the container held is not destroyed by taking it again";
    EXPECT_EQ(actor.getLinkedEntity(), first);
    actor.setLinkedEntity(second);
    EXPECT_FALSE(first.isValid());
    EXPECT_EQ(actor.getLinkedEntity(), second);
}

} // namespace

} // namespace kyv::test
