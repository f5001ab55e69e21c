// Mission files of versions 1 to 49: their framings, section order and
// version gates, written here by hand the way a writer of the version did.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game/entity/Entity.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "game/world/XMission.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "tests/game/world/MissionFiles.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv {
namespace {

using halcyx::WideString;
using test::Written;

using test::FakeServer;

// The view block of versions 9 to 24: a camera box and 12 ignored bytes.
void writeView(halcyx::BOStream& out)
{
    test::writeTag(out, "<view>", 1);
    for (int32_t v : {40, 128, 80, 400, 128, 800})
        out.writeInt(v);
    // Nonzero filler: a reader that skipped fewer than 12 bytes would start the next section on
    // 0xEE and misread it.
    for (int32_t i = 0; i < 12; ++i)
        out.writeByte(0xEE);
}

// Tests that put something into the world build the file's bytes first, then call fresh(), then
// load. The writers take entities, teams and timers from the current world, and fresh() empties
// it, so what the checks find afterwards came from the file.
class LegacyMissionTest : public test::WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        fresh();
        // The observer is a static of World and captures this fixture, so TearDown has to clear it
        // before the fixture goes. It runs during a load, so after a failed one the list holds the
        // sections noted up to the failure.
        World::sectionObserver = [this](const char* name, int64_t offset, int64_t) {
            sections.emplace_back(name, offset);
        };
    }
    void TearDown() override
    {
        World::sectionObserver = nullptr;
        // The saved-game test sets this static to 1; left so, the next test would load its plain
        // mission in saved-game mode.
        World::savedGameMode = 0;
        WorldFixture::TearDown();
    }
    void fresh()
    {
        world().reset();
        world().map().buildGrid(halcyx::IntegerBox{{0, 0, 0}, {256, 0, 256}});
        sections.clear();
    }

    // What follows the map (or the save-game block) in a body of the version.
    std::string sectionsAfterMap(int32_t version, uint32_t players)
    {
        // The gates decide which sections a version gets, and their order here is the order in the
        // file. Version 13, for example, gets the view, the entities and the triggers and ends
        // there; from 25 on the view is gone and the gates change no more.
        World& w = world();
        Written b;
        if (version >= 9 && version <= 24)
            writeView(b.out);
        if (version >= 11)
            w.writeEntityList(b.out, nullptr);
        if (version >= 13)
            w.triggers.write(b.out);
        if (version >= 14)
            b.out.writeUInt(0);
        if (version >= 15) {
            // Versions 15 to 23 store no count and are read as 32 records, so fewer than 32 here
            // make a file that cannot be read, as the case of version 23 with 31 players shows.
            if (version >= 24)
                b.out.writeUInt(players);
            for (uint32_t i = 0; i < players; ++i)
                Player().write(b.out);
            for (const TeamRecord& team : w.teams)
                team.write(b.out);
        }
        if (version >= 16) {
            w.timers.write(b.out);
            w.variables.write(b.out);
        }
        // The 81 bytes come back from version 22 as the starting alignment matrix; the 1024 bytes
        // of versions 17 to 21 are read past. The live matrix further down has other fill values,
        // so a check can tell which table a number came from.
        if (version >= 22)
            for (int32_t i = 0; i < 81; ++i)
                b.out.writeByte(3);
        else if (version >= 17)
            for (int32_t i = 0; i < 1024; ++i)
                b.out.writeByte(0x55);
        if (version >= 18)
            w.writeSpeechLists(b.out);
        if (version >= 19)
            b.out.writeWideString(WideString("old.txt"));
        if (version >= 22)
            for (int32_t i = 0; i < 81; ++i)
                b.out.writeByte(4);
        else if (version == 21)
            for (int32_t i = 0; i < 1024; ++i)
                b.out.writeByte(0x66);
        if (version >= 23) {
            b.out.writeUInt(0);
            b.out.writeByte(0);
        }
        return b.bytes();
    }
    // A mission body of the version.
    std::string body(int32_t version, uint32_t players = 32)
    {
        Written map;
        if (version >= 12)
            world().map().write(map.out, nullptr, 0, 1000, 1000);
        else
            writeOldMap(map.out, version);
        return map.bytes() + sectionsAfterMap(version, players);
    }
    // The map block of a version below 12, as its writer made it: no lighting
    // or camera fields, tile names only (each tile has its own file), and from
    // version 7 the fixed group tables (from 10 with user-group records).
    static void writeOldMap(halcyx::BOStream& out, int32_t version, const char* tileFile = nullptr)
    {
        test::writeTag(out, "<mapManager>", version);
        out.writeUInt(tileFile != nullptr ? 2 : 1);
        out.writeString(halcyx::String());
        if (tileFile != nullptr)
            out.writeString(halcyx::String(tileFile));
        for (int32_t v : {0, 0, 0, 256, 0, 256})
            out.writeInt(v);
        out.writeUInt(1);
        test::writeTag(out, "<region>", 8);
        out.writeUInt(0);
        if (version < 7)
            return;
        // Version 8 writes 512 records and version 11 writes 512 + 510 = 1022, yet the check
        // expects 513 groups from version 7 on: the user-group records add none. Version 7 records
        // are names alone, without the two integers.
        const int32_t records = 512 + (version >= 10 ? 510 : 0);
        for (int32_t i = 0; i < records; ++i) {
            out.writeWideString(WideString());
            if (version >= 8) {
                out.writeInt(0);
                out.writeInt(0);
            }
        }
    }
    // The file around a body: compressed with its length (20 and above),
    // compressed without it (5 to 19), plain (1 to 4).
    static std::string file(int32_t version, const std::string& body)
    {
        if (version >= 20)
            return test::worldFile(version, body);
        Written w;
        test::writeTag(w.out, "<world>", version);
        // The tag stays outside the compression. From here the body no longer goes through w.out:
        // below version 5 it is appended as it is, otherwise the block writes it to w.file behind
        // the tag.
        w.out.clearLookahead();
        if (version < 5)
            return w.bytes() + body;
        auto block = halcyx::makeRef<halcyx::CompressFile>();
        EXPECT_TRUE(block->open(w.file.get(), 0x10000));
        block->write(body.data(), static_cast<int32_t>(body.size()));
        block->close();
        return w.bytes();
    }

    std::string failure(const std::string& bytes, SaveStateLink* link = nullptr)
    {
        // An empty answer means the load ran to its end. Only XMissionRead becomes text; another
        // kind of exception leaves the helper and fails the test.
        try {
            world().loadMission(test::fileOf(bytes).get(), true, nullptr, link);
        } catch (const XMissionRead& error) {
            return error.message().toUtf8();
        }
        return std::string();
    }
    static std::string raised(const char* section, int32_t number = -1)
    {
        // The text is built with World::missionPath as it stands at this call, so the path must be
        // the same when the load fails.
        return XMissionRead::raise(WideString(section), World::missionPath, number).toUtf8();
    }
    bool noted(const char* name) const
    {
        for (const auto& s : sections)
            if (s.first == name)
                return true;
        return false;
    }
    // The names noted, in order, from the first of the name on.
    std::vector<std::string> namesFrom(const char* first) const
    {
        std::vector<std::string> names;
        // Once the first name is in, the list is no longer empty and every later section is taken,
        // repeats included.
        for (const auto& s : sections)
            if (!names.empty() || s.first == first)
                names.push_back(s.first);
        return names;
    }

    std::vector<std::pair<std::string, int64_t>> sections;
};

TEST_F(LegacyMissionTest, VersionsBelow12ReadTheirOldMapThroughTheirFraming)
{
    struct Case {
        int32_t version;
        bool compressed; // read through the decompressing file
    };
    // The versions sit at the edges of the framings: 1 and 4 bound the plain files, 5 is the first
    // compressed one and 11 the last with the old map.
    const Case cases[] = {{1, false}, {4, false}, {5, true}, {11, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        fresh();
        const std::string bytes = file(c.version, body(c.version));
        EXPECT_EQ(failure(bytes), "");
        EXPECT_EQ(noted("body"), c.compressed);
        ASSERT_TRUE(noted("map"));
        EXPECT_EQ(world().map().regions().size(), 1u);
        EXPECT_EQ(world().map().groups.size(), c.version >= 7 ? 513u : 0u);
    }
}

TEST_F(LegacyMissionTest, AVersion20FileSkipsTheOldAlignmentTableAndBothMatricesAreDefault)
{
    const std::string bytes = file(20, body(20));
    // Kept for the tool test that lists its sections.
    std::ofstream(std::filesystem::path(KYV_DATA_DIR).parent_path() / "tests/game/world/legacy-v20.mis",
                  std::ios::binary)
        << bytes;
    fresh();
    // A leftover the load has to overwrite: the default between two different teams is 0, so a
    // matrix left alone would still show 7.
    world().alignment.at(3, 4) = 7;
    ASSERT_EQ(failure(bytes), "");
    EXPECT_TRUE(noted("body"));
    EXPECT_FALSE(noted("initialAlignment"));
    for (int32_t a = 0; a < AlignmentMatrix::teamCount; ++a)
        for (int32_t b = 0; b < AlignmentMatrix::teamCount; ++b) {
            // By default a team stands at 10 towards itself and 0 towards others, and team 0 at 0
            // even towards itself: (3, 3) gives 10, (3, 4) and (0, 0) give 0.
            const int8_t expected = (a == b && a != 0) ? 10 : 0;
            EXPECT_EQ(world().initialAlignment.at(a, b), expected) << a << "," << b;
            EXPECT_EQ(world().alignment.at(a, b), expected) << a << "," << b;
        }
    // The view block's camera box, and the 32 players of the version.
    const float* bounds = world().map().lighting.cameraBounds;
    // The stored numbers come back divided by four, x and z of the lower corner and then of the
    // upper: 40, 80, 400 and 800 give 10, 20, 100 and 200. The two 128s between them are not part
    // of the bounds.
    EXPECT_EQ((std::vector<float>(bounds, bounds + 4)), (std::vector<float>{10.0f, 20.0f, 100.0f, 200.0f}));
    EXPECT_EQ(world().players.size(), 32u);
    EXPECT_EQ(world().header.speechFile.toUtf8(), "old.txt");

    // Version 21 has the old live table too; version 22 both matrices of the file.
    for (int32_t version : {21, 22}) {
        SCOPED_TRACE(version);
        fresh();
        ASSERT_EQ(failure(file(version, body(version))), "");
        EXPECT_EQ(world().alignment.at(1, 1), version == 22 ? 4 : 10);
        EXPECT_EQ(world().initialAlignment.at(1, 1), version == 22 ? 3 : 10);
    }
}

TEST_F(LegacyMissionTest, Version13ReadsItsTriggersRightAfterTheEntitiesAndVersion12HasNone)
{
    world().entities().addEntity(std::make_unique<Entity>());
    const std::string v13 = file(13, body(13));
    const std::string v12 = file(12, body(12));
    // A version 13 tag on a body that ends after the entities: the reader looks for triggers where
    // the bytes stop and reports that section.
    const std::string v12as13 = file(13, body(12));
    fresh();
    ASSERT_EQ(failure(v13), "");
    EXPECT_EQ(namesFrom("entities read"), (std::vector<std::string>{"entities read", "<TriggerManager>", "end"}));
    EXPECT_EQ(world().entities().countEntities(), 1);
    fresh();
    ASSERT_EQ(failure(v12), "");
    EXPECT_FALSE(noted("<TriggerManager>"));
    EXPECT_EQ(world().entities().countEntities(), 1);
    fresh();
    EXPECT_EQ(failure(v12as13), raised("Triggers"));
}

TEST_F(LegacyMissionTest, PlayerCountsFollowTheVersionAndMustFitTheBytesLeft)
{
    struct Case {
        int32_t version;
        uint32_t stored;
        std::string expected; // empty: read
        size_t players;
    };
    // The number in the error is the zero-based record: 0 when the count is refused before a
    // record is read, 31 when 31 records are there and the 32nd is not.
    const Case cases[] = {
        {23, 32, "", 32},
        {24, 40, "", 40},
        {24, 1, "", 1},
        {24, 2000000, raised("Players", 0), 0}, // stated far past the bytes left
        {23, 31, raised("Players", 31), 0},     // the 32nd record missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.stored);
        std::string bytes;
        if (c.stored > 1000) {
            // The count alone is stated, after the map, the view, the entities, the triggers and the zone count.
            std::string b = body(c.version, 0);
            // The head repeats everything that precedes the player count, so its length is the
            // offset of the count's four bytes, which are then overwritten. A section added ahead
            // of the players in sectionsAfterMap() must be added here too, or the wrong bytes are
            // replaced.
            Written head;
            world().map().write(head.out, nullptr, 0, 1000, 1000);
            writeView(head.out);
            world().writeEntityList(head.out, nullptr);
            world().triggers.write(head.out);
            head.out.writeUInt(0);
            Written big;
            big.out.writeUInt(c.stored);
            b.replace(head.bytes().size(), 4, big.bytes());
            bytes = file(c.version, b);
        } else {
            bytes = file(c.version, body(c.version, c.stored));
        }
        fresh();
        EXPECT_EQ(failure(bytes), c.expected);
        if (c.expected.empty()) {
            EXPECT_EQ(world().players.size(), c.players);
        }
    }
}

TEST_F(LegacyMissionTest, AVersion20SavedGameReadsItsBaseMissionFirst)
{
    test::ScratchFolder folder;
    world().entities().addEntity(std::make_unique<Entity>());
    // The base mission is saved with one entity, the saved game below with two. The final count of
    // 2 shows that the saved list takes the place of the base mission's; adding them up would give
    // 3.
    ASSERT_TRUE(world().saveMission(WideString("base.mis"), nullptr, nullptr));
    world().entities().addEntity(std::make_unique<Entity>());
    Written b;
    b.out.writeWideString(WideString("base.mis"));
    FakeServer server;
    world().tickCount = 321;
    world().writeSaveGameData(b.out, &server);
    // The save-game block stands where the map would be, which is why body() is not used: the file
    // has no map, and the mission named at its start must supply it.
    const std::string bytes = file(20, b.bytes() + sectionsAfterMap(20, 32));

    fresh();
    World::missionPath = WideString("saves/old.sav");
    World::savedGameMode = 1;
    FakeServer reader;
    ASSERT_EQ(failure(bytes, &reader), "");
    EXPECT_EQ(World::missionPath.toUtf8(), "base.mis");
    EXPECT_EQ(world().tickCount, 321);
    EXPECT_EQ(world().entities().countEntities(), 2);
    EXPECT_NE(world().map().regionAt(0, 0), nullptr);
    EXPECT_EQ(namesFrom("mission path").front(), "mission path");
}

// Every version reads to its end; with
// KYV_WRITE_LEGACY_SEEDS set to a folder the files are written there, as the
// world_file fuzz target's seeds of versions 1 to 49 were.
TEST_F(LegacyMissionTest, EveryVersionReadsToItsEnd)
{
    const char* seeds = std::getenv("KYV_WRITE_LEGACY_SEEDS");
    for (int32_t version = 1; version <= 49; ++version) {
        SCOPED_TRACE(version);
        fresh();
        const std::string bytes = file(version, body(version, version >= 24 ? 3 : 32));
        if (seeds != nullptr) {
            // The seed is written before the load is checked, so a version that fails to read
            // still leaves its file. Two digits keep the names in version order, as in
            // legacy_v07.mis.
            char name[32];
            std::snprintf(name, sizeof name, "legacy_v%02d.mis", version);
            std::ofstream(std::filesystem::path(seeds) / name, std::ios::binary) << bytes;
        }
        EXPECT_EQ(failure(bytes), "");
    }
}

} // namespace
} // namespace kyv
