// The saved-game block: version 1 and the current one, the turn order it
// carries, the wind, the alignment drift and the remembered lines of sight,
// the server record behind it and who may load it.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Language.h"
#include "game/core/GameData.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/gui/SaveHeader.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "tests/game/world/MissionFiles.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv {
namespace {

using halcyx::WideString;
using test::Written;

// What follows the block in a saved game: the entity list's header.
constexpr const char* kNextSection = "<entity_file>";

std::string nextTag(halcyx::BIStream& in)
{
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    return in.failed() ? std::string("(failed)") : std::string(header.tag.c_str());
}

// Sets a server's frame clock by handing it a clock record of these values (version 1: the clock alone).
void setClock(Server& server, float elapsed, float tickLength, float nextTickTime, int32_t tick, int32_t nextFrameTick)
{
    Written b;
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(Server::stateTag), 1}, b.out);
    b.out.writeFloat(elapsed);
    b.out.writeFloat(tickLength);
    b.out.writeFloat(nextTickTime);
    b.out.writeInt(tick);
    b.out.writeInt(nextFrameTick);
    halcyx::BIStream in = test::readerOf(b.bytes());
    server.readState(in);
}

class SaveGameDataTest : public test::WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        world().map().buildGrid(halcyx::IntegerBox{{0, 0, 0}, {256, 0, 256}});
        setClock(host, 12.5f, 0.07f, 12.6f, 180, 181);
    }

    // A running world: tick state, two turn groups, the view, the map byte and the wrist computer's pages.
    void fillWorld()
    {
        World& w = world();
        w.accumulator = 3.25f;
        w.tickCount = 180;
        w.frameNumber = 77;
        w.seedBase = 4242;
        w.random.seed = 0xDEADBEEF;
        w.worldTime = 12.6f;
        w.gameTimeMs = 36000123456LL;
        w.mode = 2;
        w.criticalFlag = 1;
        w.activeTurn = 1;
        w.roundsPerSecond = 0.25f;
        w.realTimeFraction = 0.03f;
        w.lastSlowPassMs = 36000000000LL;
        w.turnGroups.assign(2, TurnGroup());
        w.turnGroups[0].initiative = 140.5f;
        w.turnGroups[0].members = {EntityHandle(3, 7), EntityHandle(4, 1)};
        w.turnGroups[0].wasSelected = {1, 0};
        w.turnGroups[0].owner = 1;
        w.turnGroups[0].turnStart = 11.9f;
        w.turnGroups[0].hasInitiator = 1;
        w.turnGroups[1].initiative = 12.0f;
        w.turnGroups[1].members = {EntityHandle(9, 2)};
        w.turnGroups[1].owner = 0x00090002;
        w.windDirection = halcyx::Vector3{0.3f, 0.0f, -1.1f};
        w.windSpeed = 1.25f;
        w.nextWindChange = 14;
        w.nextAlignmentDriftMs = 36000150000LL;
        w.sightCache[(3u << 16) | 4u] = World::SightEntry{1, 1};
        w.sightCache[(4u << 16) | 9u] = World::SightEntry{0, 0};
        w.map().projection().setOrigin(halcyx::Vector3{10.0f, 2.0f, -4.5f});
        w.enteredFromWorldMap = 1;
        w.kadletPageNames = {WideString("briefing"), WideString("notes")};
        w.kadletPageKeys = {{WideString("b1"), WideString("b2")}, {}};
        w.addDebriefLine(2, WideString("debrief_found"));
        w.addDebriefLine(1, WideString("debrief_start"));
        w.triggers.setDeathText(WideString("TUT_LOST"));
    }

    // The block as the world writes it through the link, followed by the next section's header.
    std::string saved(SaveStateLink* link, bool* answer = nullptr)
    {
        Written b;
        const bool wrote = world().writeSaveGameData(b.out, link);
        if (answer)
            *answer = wrote;
        test::writeTag(b.out, kNextSection, 3);
        return b.bytes();
    }

    // A world set apart from the saved one in every field the block holds.
    void scramble()
    {
        World& w = world();
        w.reset();
        w.map().buildGrid(halcyx::IntegerBox{{0, 0, 0}, {256, 0, 256}});
        w.tickCount = -1;
        w.turnGroups.assign(5, TurnGroup());
        w.map().projection().setOrigin(halcyx::Vector3{1.0f, 1.0f, 1.0f});
        w.enteredFromWorldMap = 0;
        w.kadletPageNames = {WideString("old")};
        w.kadletPageKeys = {{WideString("x")}};
        w.debriefLines.clear();
        w.addDebriefLine(7, WideString("stale"));
        w.windSpeed = 0.5f;
        w.nextWindChange = 99;
        w.nextAlignmentDriftMs = 7;
        w.sightCache[(1u << 16) | 2u] = World::SightEntry{1, 0};
        w.triggers.setDeathText(WideString("failure03"));
    }

    Server host;
    SessionLink writerLink{&host};
};

TEST_F(SaveGameDataTest, TheCurrentVersionRoundTripsEveryItemTheTurnOrderAndTheServerRecord)
{
    fillWorld();
    SessionLink writer(&host);
    bool wrote = false;
    const std::string bytes = saved(&writer, &wrote);
    EXPECT_TRUE(wrote);

    scramble();
    Server loaded;
    SessionLink reader(&loaded);
    halcyx::BIStream in = test::readerOf(bytes);
    ASSERT_TRUE(world().readSaveGameData(in, &reader));
    EXPECT_EQ(nextTag(in), kNextSection) << "the record ends where the next section begins";

    const World& w = world();
    EXPECT_EQ(w.accumulator, 3.25f);
    EXPECT_EQ(w.tickCount, 180);
    EXPECT_EQ(w.frameNumber, 77);
    EXPECT_EQ(w.seedBase, 4242);
    EXPECT_EQ(w.random.seed, 0xDEADBEEFu);
    EXPECT_EQ(w.worldTime, 12.6f);
    EXPECT_EQ(w.gameTimeMs, 36000123456LL);
    EXPECT_EQ(w.mode, 2);
    EXPECT_EQ(w.criticalFlag, 1);
    EXPECT_EQ(w.activeTurn, 1);
    EXPECT_EQ(w.roundsPerSecond, 0.25f);
    EXPECT_EQ(w.realTimeFraction, 0.03f);
    EXPECT_EQ(w.lastSlowPassMs, 36000000000LL);
    ASSERT_EQ(w.turnGroups.size(), 2u) << "the five groups before give way to the two stored";
    EXPECT_EQ(w.turnGroups[0].initiative, 140.5f);
    EXPECT_EQ(w.turnGroups[0].members, (std::vector<EntityHandle>{EntityHandle(3, 7), EntityHandle(4, 1)}));
    // The active turn goes on: its start, owner, initiator and the selection it remembers.
    EXPECT_EQ(w.turnGroups[0].wasSelected, (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(w.turnGroups[0].owner, 1);
    EXPECT_EQ(w.turnGroups[0].turnStart, 11.9f);
    EXPECT_EQ(w.turnGroups[0].hasInitiator, 1);
    EXPECT_EQ(w.turnGroups[1].initiative, 12.0f);
    EXPECT_EQ(w.turnGroups[1].members, (std::vector<EntityHandle>{EntityHandle(9, 2)}));
    EXPECT_EQ(w.turnGroups[1].owner, 0x00090002);
    EXPECT_EQ(w.turnGroups[1].hasInitiator, 0);
    // The weather and the alignment drift go on as they were.
    EXPECT_EQ(w.windDirection.x, 0.3f);
    EXPECT_EQ(w.windDirection.z, -1.1f);
    EXPECT_EQ(w.windSpeed, 1.25f);
    EXPECT_EQ(w.nextWindChange, 14);
    EXPECT_EQ(w.nextAlignmentDriftMs, 36000150000LL);
    // The lines of sight worked out since the cache was last emptied, and no others.
    ASSERT_EQ(w.sightCache.size(), 2u);
    EXPECT_EQ(w.sightCache.at((3u << 16) | 4u).visible, 1);
    EXPECT_EQ(w.sightCache.at((3u << 16) | 4u).inTick, 1);
    EXPECT_EQ(w.sightCache.at((4u << 16) | 9u).visible, 0);
    const halcyx::Vector3 origin = world().map().projection().origin();
    EXPECT_EQ(origin.x, 10.0f);
    EXPECT_EQ(origin.y, 2.0f);
    EXPECT_EQ(origin.z, -4.5f);
    EXPECT_EQ(world().savedCamera, origin) << "the loaded game's view opens there";
    EXPECT_EQ(w.enteredFromWorldMap, 1);
    EXPECT_EQ(w.kadletPageNames, (std::vector<WideString>{WideString("briefing"), WideString("notes")}));
    ASSERT_EQ(w.kadletPageKeys.size(), 2u);
    EXPECT_EQ(w.kadletPageKeys[0], (std::vector<WideString>{WideString("b1"), WideString("b2")}));
    EXPECT_TRUE(w.kadletPageKeys[1].empty());
    // The debrief lines the triggers added, in the order added, and no others.
    ASSERT_EQ(w.debriefLines.size(), 2u);
    EXPECT_EQ(w.debriefLines[0].order, 2);
    EXPECT_EQ(w.debriefLines[0].key, WideString("debrief_found"));
    EXPECT_EQ(w.debriefLines[1].order, 1);
    EXPECT_EQ(w.debriefLines[1].key, WideString("debrief_start"));
    // The text shown when the main character falls, as the mission's triggers chose it.
    EXPECT_EQ(world().triggers.deathText().toUtf8(), "TUT_LOST");

    EXPECT_EQ(loaded.elapsed(), 12.5f);
    EXPECT_EQ(loaded.tickLength(), 0.07f);
    EXPECT_EQ(loaded.nextTickTime(), 12.6f);
    EXPECT_EQ(loaded.currentTick(), 180);
    EXPECT_EQ(loaded.nextFrameTick(), 181);
    EXPECT_EQ(reader.keptFrameTick(), 181);

    // The same world written again gives the same bytes.
    SessionLink again(&loaded);
    EXPECT_EQ(saved(&again), bytes);
}

TEST_F(SaveGameDataTest, Version1HoldsTheTickStateAndTheServerRecordOnly)
{
    Written b;
    test::writeTag(b.out, "<sgd>", 1);
    b.out.writeFloat(0.5f);   // accumulator
    b.out.writeInt(33);       // tick
    b.out.writeInt(30);       // frame number
    b.out.writeInt(9);        // seed base
    b.out.writeUInt(0x1234u); // generator
    b.out.writeFloat(2.31f);  // world time
    b.out.writeInt64(5000);   // game time
    b.out.writeInt(0);        // mode
    b.out.writeByte(0);       // critical flag
    b.out.writeUShort(0);     // active turn
    b.out.writeFloat(1.0f / 7.0f);
    b.out.writeFloat(0.03f);
    b.out.writeInt64(1);
    host.writeState(b.out);
    test::writeTag(b.out, kNextSection, 3);

    scramble();
    Server loaded;
    SessionLink reader(&loaded);
    halcyx::BIStream in = test::readerOf(b.bytes());
    ASSERT_TRUE(world().readSaveGameData(in, &reader));
    EXPECT_EQ(nextTag(in), kNextSection);
    EXPECT_EQ(world().tickCount, 33);
    EXPECT_EQ(world().random.seed, 0x1234u);
    EXPECT_EQ(world().gameTimeMs, 5000);
    EXPECT_EQ(reader.keptFrameTick(), 181);
    // What later versions added stays as the base mission left it.
    EXPECT_EQ(world().turnGroups.size(), 5u);
    EXPECT_EQ(world().map().projection().origin().x, 1.0f);
    EXPECT_EQ(world().enteredFromWorldMap, 0);
    EXPECT_EQ(world().kadletPageNames, (std::vector<WideString>{WideString("old")}));
    EXPECT_EQ(world().windSpeed, 0.5f);
    EXPECT_EQ(world().nextWindChange, 99);
    EXPECT_EQ(world().nextAlignmentDriftMs, 7);
    EXPECT_EQ(world().sightCache.size(), 1u);
}

TEST_F(SaveGameDataTest, OnlyAClientThatHostsItsServerWritesAndLoadsTheServerRecord)
{
    fillWorld();
    SessionLink notHosting(nullptr);
    bool wrote = true;
    const std::string withoutServer = saved(&notHosting, &wrote);
    EXPECT_FALSE(wrote) << "a client that does not host writes no server record";
    EXPECT_EQ(withoutServer.find("<SSG>"), std::string::npos);
    wrote = true;
    EXPECT_EQ(saved(nullptr, &wrote), withoutServer);
    EXPECT_FALSE(wrote);

    SessionLink hosting(&host);
    const std::string withServer = saved(&hosting);
    // Loading needs a client that hosts: one that does not, or none, is refused
    // although the world already holds the saved values.
    for (SaveStateLink* link : {static_cast<SaveStateLink*>(&notHosting), static_cast<SaveStateLink*>(nullptr)}) {
        scramble();
        halcyx::BIStream in = test::readerOf(withServer);
        EXPECT_FALSE(world().readSaveGameData(in, link));
        EXPECT_EQ(world().tickCount, 180);
        EXPECT_EQ(world().turnGroups.size(), 2u);
    }
}

TEST_F(SaveGameDataTest, ABlockWithoutAServerRecordLoadsAndLeavesTheNextSectionInPlace)
{
    fillWorld();
    SessionLink notHosting(nullptr);
    const std::string bytes = saved(&notHosting);

    scramble();
    Server loaded;
    setClock(loaded, 0.0f, 0.0f, 0.0f, 5, 6);
    SessionLink reader(&loaded);
    halcyx::BIStream in = test::readerOf(bytes);
    EXPECT_TRUE(world().readSaveGameData(in, &reader));
    EXPECT_EQ(nextTag(in), kNextSection) << "the reader steps back when the server record is absent";
    EXPECT_EQ(reader.keptFrameTick(), 0);
    EXPECT_EQ(loaded.currentTick(), 5) << "the server keeps its clock";
    EXPECT_EQ(world().tickCount, 180);
}

TEST_F(SaveGameDataTest, EveryCutOfTheBlockIsRefused)
{
    fillWorld();
    SessionLink writer(&host);
    Written b;
    world().writeSaveGameData(b.out, &writer);
    const std::string bytes = b.bytes();
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        Server loaded;
        SessionLink reader(&loaded);
        halcyx::BIStream in = test::readerOf(bytes.substr(0, length));
        EXPECT_FALSE(world().readSaveGameData(in, &reader));
    }
    // A turn-group count beyond what the block holds fails before the order grows.
    Written huge;
    test::writeTag(huge.out, "<sgd>", 3);
    for (int32_t i = 0; i < 13; ++i)
        huge.out.writeUInt(0);
    huge.out.writeUInt(0x7FFFFFFFu);
    Server loaded;
    SessionLink reader(&loaded);
    halcyx::BIStream in = test::readerOf(huge.bytes());
    EXPECT_FALSE(world().readSaveGameData(in, &reader));
}

TEST_F(SaveGameDataTest, AClockOrCounterOutsideWhatARunningWorldReachesIsRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<const char*, std::function<void(World&)>>> cases = {
        {"negative tick count", [](World& w) { w.tickCount = -1, w.worldTime = 0.0f, w.accumulator = 0.0f; }},
        {"frame number at its limit", [](World& w) { w.frameNumber = std::numeric_limits<int32_t>::max(); }},
        {"negative frame number", [](World& w) { w.frameNumber = -5; }},
        {"world time NaN", [=](World& w) { w.worldTime = nan; }},
        {"world time infinite", [=](World& w) { w.worldTime = infinity; }},
        {"world time far ahead of the ticks", [](World& w) { w.worldTime = 1.0e30f; }},
        {"accumulator NaN", [=](World& w) { w.accumulator = nan; }},
        {"accumulator far ahead", [](World& w) { w.accumulator = 1.0e30f; }},
        {"negative accumulator", [](World& w) { w.accumulator = -1.0f; }},
        {"negative game time", [](World& w) { w.gameTimeMs = -1, w.lastSlowPassMs = 0; }},
        {"last slow pass at the lowest", [](World& w) { w.lastSlowPassMs = std::numeric_limits<int64_t>::min(); }},
        {"last slow pass at the highest", [](World& w) { w.lastSlowPassMs = std::numeric_limits<int64_t>::max(); }},
        {"mode 7", [](World& w) { w.mode = 7; }},
        {"mode -1", [](World& w) { w.mode = -1; }},
        {"active turn 0xFFFF", [](World& w) { w.activeTurn = 0xFFFF; }},
        {"active turn past the groups", [](World& w) { w.activeTurn = 2; }},
        {"rounds per second NaN", [=](World& w) { w.roundsPerSecond = nan; }},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        fillWorld();
        spoil(world());
        const std::string bytes = saved(&writerLink);
        scramble();
        Server loaded;
        SessionLink reader(&loaded);
        halcyx::BIStream in = test::readerOf(bytes);
        EXPECT_FALSE(world().readSaveGameData(in, &reader));
    }
    // The sound world next to them reads.
    fillWorld();
    const std::string bytes = saved(&writerLink);
    scramble();
    Server loaded;
    SessionLink reader(&loaded);
    halcyx::BIStream in = test::readerOf(bytes);
    EXPECT_TRUE(world().readSaveGameData(in, &reader));
}

// A whole saved game written by a client that did not host loads on a hosting one.
TEST_F(SaveGameDataTest, ASavedGameWithoutAServerRecordLoadsInFull)
{
    registerEntityClasses();
    test::ScratchFolder folder;
    folder.write("missions/readme.txt", "");
    world().entities().addEntity(std::make_unique<Entity>());
    World::missionPath = WideString("missions/base.mis");
    ASSERT_TRUE(world().saveMission(WideString("missions/base.mis"), nullptr, nullptr));
    world().entities().addEntity(std::make_unique<Entity>());
    fillWorld();
    // No turn groups, so no active one.
    world().turnGroups.clear();
    world().activeTurn = 0;
    SaveHeader saveHeader;
    SessionLink notHosting(nullptr);
    ASSERT_TRUE(world().saveMission(WideString("guest.sav"), nullptr, &saveHeader, &notHosting));

    scramble();
    World::savedGameMode = 1;
    Server loaded;
    SessionLink reader(&loaded);
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString("guest.sav"), halcyx::openRead);
    ASSERT_TRUE(world().loadMission(file.get(), true, nullptr, &reader));
    EXPECT_EQ(world().tickCount, 180);
    EXPECT_EQ(world().entities().countEntities(), 2);
    World::savedGameMode = 0;
}

// The demo mission's switch and locker a frame into their sequences: saving
// leaves the running world as it was, and the saved game loads to the same
// checksums (a switch keeps the frame it was saved with).
TEST_F(SaveGameDataTest, ASavedGameLoadsToTheChecksumsOfTheWorldItWasSavedFrom)
{
    test::ScratchFolder folder;
    halcyx::fileManager.setSearchPath(halcyx::fileManager.searchPath() + WideString(";") +
                                      WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    language.load(WideString("locale"));
    ASSERT_TRUE(gameData.load());
    world().openMission(WideString("missions/demo/demo.mis"), true, nullptr);
    // One tick, as the game runs before any save: the mission's start settles its entities.
    world().seedTick();
    world().tick();
    std::vector<EntityHandle> handles;
    world().entities().collectEntityHandles(handles);
    int32_t fixtures = 0;
    for (EntityHandle handle : handles) {
        Entity* entity = handle.get();
        if (entity->className() == WideString("Switch") || entity->className() == WideString("Container")) {
            entity->advanceSequence();
            ++fixtures;
        }
    }
    ASSERT_EQ(fixtures, 2) << "the demo mission has a switch and a locker";
    std::vector<uint32_t> live;
    world().computeChecksums(live);

    SaveHeader saveHeader;
    SessionLink writer(&host);
    ASSERT_TRUE(world().saveMission(WideString("quick.sav"), nullptr, &saveHeader, &writer));
    std::vector<uint32_t> afterSave;
    world().computeChecksums(afterSave);
    EXPECT_EQ(afterSave, live) << "saving changed the running world";

    World::current = std::make_unique<World>();
    world().reset();
    World::savedGameMode = 1;
    Server loaded;
    SessionLink reader(&loaded);
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString("quick.sav"), halcyx::openRead);
    ASSERT_TRUE(world().loadMission(file.get(), true, nullptr, &reader));
    World::savedGameMode = 0;
    std::vector<uint32_t> afterLoad;
    world().computeChecksums(afterLoad);
    EXPECT_EQ(afterLoad, live) << "the loaded world differs from the saved one";
    gameData.release();
}

} // namespace
} // namespace kyv
