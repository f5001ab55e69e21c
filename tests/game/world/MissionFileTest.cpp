// The mission file: the entity list block with its slot layout, the
// "<world>" file's framing and version gates, saved games and safe saving.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/gui/SaveHeader.h"
#include "game/world/World.h"
#include "game/world/XMission.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "tests/game/world/MissionFiles.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv {
namespace {

using halcyx::WideString;
using test::Written;

using test::FakeServer;

// Builds mission bytes by hand or through World's own writers, reads them back into a fresh world
// and checks what survived. body lays out the uncompressed sections in the order a given version
// has them, worldFile adds the tag, the length and the compression, and load or failure passes the
// result to loadMission. The entity list tests work one level lower and call readEntityList
// directly. missionPath and savedGameMode are static in World and outlive a test, so the tests
// that turn the saved-game mode on put it back to 0.
class MissionFileTest : public test::WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        registerEntityClasses();
        fresh();
    }

    // A reset world on a small empty map (a reset map has no grid to store).
    void fresh()
    {
        world().reset();
        world().map().buildGrid(halcyx::IntegerBox{{0, 0, 0}, {256, 0, 256}});
    }

    Entity* add() { return world().entities().addEntity(std::make_unique<Entity>()); }

    std::string entityList()
    {
        Written w;
        // EXPECT and not ASSERT, because the ASSERT macros can only stand in functions that return
        // void.
        EXPECT_TRUE(world().writeEntityList(w.out, nullptr));
        return w.bytes();
    }

    // A body as a writer of that version would have made it from the world.
    std::string body(int32_t version, uint32_t playerCount = 2)
    {
        World& w = world();
        Written b;
        // Only versions 60 and 61 open with a byte that tells a saved game from a mission. 0 gives
        // the mission layout; the version 61 saved-game test writes 1 in its place.
        if (version == 60 || version == 61)
            b.out.writeByte(0);
        if (version >= 54)
            w.writeMissionHeader(b.out);
        w.map().write(b.out, nullptr, 0, 200, 1000);
        // This byte ends the leading part of the body. The version 61 saved-game test repeats the
        // writes up to here to find where the entity list starts, so a change here has to be made
        // there too.
        if (version >= 52 && version <= 66)
            b.out.writeByte(0);
        w.writeEntityList(b.out, nullptr);
        // A version 50 body has its triggers here, ahead of the zones; from 51 on they follow much
        // later. The two gates never both hold, so a body has one trigger block at most.
        if (version == 50)
            w.triggers.write(b.out);
        // The zone count, with no zones behind it.
        b.out.writeUInt(0);
        b.out.writeUInt(playerCount);
        // The count above is written as asked, but the loop stops at the players the world has. A
        // playerCount of 1001 therefore states 1001 players and stores two, which is how the tests
        // get a count that does not hold.
        for (uint32_t i = 0; i < playerCount && i < w.players.size(); ++i)
            w.players[i].write(b.out);
        // No count goes ahead of the teams, so reader and writer must agree on how many there are.
        for (const TeamRecord& team : w.teams)
            team.write(b.out);
        w.timers.write(b.out);
        w.variables.write(b.out);
        // The two runs of 81 bytes hold different values so that a mix-up shows: the 3s here end
        // up in initialAlignment, the 4s further down in alignment.
        for (int32_t i = 0; i < 81; ++i)
            b.out.writeByte(3);
        w.writeSpeechLists(b.out);
        if (version < 58)
            b.out.writeWideString(WideString("old.txt"));
        for (int32_t i = 0; i < 81; ++i)
            b.out.writeByte(4);
        b.out.writeUInt(0);
        if (version < 52)
            b.out.writeByte(0);
        if (version >= 51)
            w.triggers.write(b.out);
        // The 17 is the start hour. It differs from the 9 a world has without one, so a test can
        // tell whether this section was read.
        if (version >= 53) {
            b.out.writeByte(1);
            b.out.writeInt(17);
        }
        if (version == 55 || version == 56)
            b.out.writeInt(3);
        if (version >= 59)
            b.out.writeUInt(0);
        if (version >= 61) {
            b.out.writeFloat(0.5f);
            b.out.writeWideString(WideString("music"));
            b.out.writeUInt(0);
        }
        // These two strings have an upper bound as well: version 61 brings them and 65 is the last
        // to have them.
        if (version >= 61 && version <= 65) {
            b.out.writeWideString(WideString("a"));
            b.out.writeWideString(WideString("b"));
        }
        if (version >= 63)
            for (int32_t i = 0; i < 3; ++i)
                b.out.writeByte(1);
        if (version >= 64) {
            b.out.writeUInt(0);
            b.out.writeUInt(0);
        }
        // The light colours, six floats or 24 bytes. With the two flag bytes of the newest
        // versions they form the end of the body, which the cut-short test counts back from.
        if (version >= 65)
            for (int32_t i = 0; i < 6; ++i)
                b.out.writeFloat(0.25f);
        if (version >= 68)
            b.out.writeByte(1);
        if (version >= 69)
            b.out.writeByte(1);
        return b.bytes();
    }

    bool load(const std::string& bytes, bool full = true)
    {
        // The temporary file reference lives until the end of this full expression, so the file
        // outlasts the call that uses its bare pointer.
        return world().loadMission(test::fileOf(bytes).get(), full, nullptr);
    }

    // The section named by the error a load raises; empty when none is raised.
    std::string failure(const std::string& bytes)
    {
        try {
            // The return value is not looked at, so an empty string means that no XMissionRead was
            // thrown, not that the load returned true.
            load(bytes);
        } catch (const XMissionRead& error) {
            return error.message().toUtf8();
        }
        return std::string();
    }
    static std::string raised(const char* section, int32_t number = -1)
    {
        // The text is built with the current missionPath, so it matches a load's error only while
        // that path is the one the load names.
        return XMissionRead::raise(WideString(section), World::missionPath, number).toUtf8();
    }
};

// ---- The entity list block

TEST_F(MissionFileTest, AFreedMiddleSlotKeepsItsSerialAndLinkSoTheNextEntityReusesIt)
{
    Entity* first = add();
    Entity* middle = add();
    Entity* last = add();
    const EntityHandle firstHandle = first->handle();
    const EntityHandle lastHandle = last->handle();
    const uint16_t middleIndex = middle->tableIndex();
    world().entities().destroyEntity(middle->handle());
    world().entities().purgeDestroyedEntities();
    // A copy, not a reference: the table is reset before these values are compared.
    const EntityTableSlot freed = world().entities().slot(middleIndex);
    const uint16_t head = world().entities().freeSlot();
    const std::string bytes = entityList();

    fresh();
    auto in = test::readerOf(bytes);
    ASSERT_TRUE(world().readEntityList(in, false, nullptr));
    EntityTable& table = world().entities();
    EXPECT_EQ(table.freeSlot(), head);
    EXPECT_EQ(table.slot(middleIndex).serial, freed.serial);
    EXPECT_EQ(table.slot(middleIndex).nextFree, freed.nextFree);
    EXPECT_EQ(table.slot(middleIndex).entity, &table.nullEntity());
    EXPECT_NE(table.lookup(firstHandle), &table.nullEntity());
    EXPECT_EQ(table.lookup(lastHandle)->handle(), lastHandle);
    // Written again, the block is the same.
    EXPECT_EQ(entityList(), bytes);
    // The restored head leads to the middle slot, and the new entity takes the serial stored there
    // instead of a restarted one.
    Entity* reused = add();
    EXPECT_EQ(reused->tableIndex(), middleIndex);
    EXPECT_EQ(reused->handle().serial(), freed.serial);
}

TEST_F(MissionFileTest, AnUnknownClassEmptiesOnlyItsSlot)
{
    Entity* sample = add();
    Written block;
    // The bare properties of a plain entity, without any list framing, serve as the payload of
    // both handmade slots.
    sample->writeProperties(block.out, false);
    const std::string properties = block.bytes();

    Written w;
    test::writeTag(w.out, "<entity_file>", 3);
    w.out.writeUInt(2);
    w.out.writeWideString(WideString("GoneClass"));
    w.out.writeWideString(WideString("Entity"));
    w.out.writeUShort(3); // slots
    w.out.writeUShort(2); // occupied
    w.out.writeUShort(0); // free head
    // Records for slots 1 and 2: a link, the serial 5, an index into the class names above and the
    // properties. Slot 0 is part of the count of 3 but has no record. Slot 1 names GoneClass, and
    // its properties must still be stepped over, or slot 2 would be read from the wrong place.
    for (uint16_t classIndex : {uint16_t{0}, uint16_t{1}}) {
        w.out.writeUShort(0);
        w.out.writeUShort(5);
        w.out.writeUShort(classIndex);
        w.out.write(properties.data(), static_cast<int32_t>(properties.size()));
    }

    fresh();
    auto in = test::readerOf(w.bytes());
    ASSERT_TRUE(world().readEntityList(in, false, nullptr));
    EntityTable& table = world().entities();
    EXPECT_EQ(table.slot(1).entity, &table.nullEntity());
    EXPECT_NE(table.slot(2).entity, &table.nullEntity());
    // Index 2 with serial 5: the handle resolves only if the serial was taken from the record.
    EXPECT_EQ(table.lookup(EntityHandle(2, 5))->tableIndex(), 2);
}

TEST_F(MissionFileTest, ABrokenFreeChainIsRebuiltFromTheEmptySlots)
{
    struct Case {
        const char* name;
        uint16_t head;
        uint16_t link1; // link of empty slot 1
        uint16_t link3; // link of empty slot 3
    };
    // The sound chain would be head 1, then 3, then 0 for the end. Each row breaks it once: slot 2
    // is occupied, 9 and 40 lie beyond the four slots, and a link from 3 back to 1 never reaches
    // 0.
    const Case cases[] = {
        {"head on an occupied slot", 2, 3, 0},
        {"head past the table", 9, 3, 0},
        {"link past the table", 1, 40, 0},
        {"cycle", 1, 3, 1},
    };
    Entity* sample = add();
    Written block;
    sample->writeProperties(block.out, false);
    const std::string properties = block.bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Written w;
        test::writeTag(w.out, "<entity_file>", 3);
        w.out.writeUInt(1);
        w.out.writeWideString(WideString("Entity"));
        // Four slots with slot 0 counted, one of them occupied. The records for 1, 2 and 3 follow,
        // each with link, serial and class index; 0xFFFF in place of a class index marks an empty
        // slot, which has no properties.
        w.out.writeUShort(4);
        w.out.writeUShort(1);
        w.out.writeUShort(c.head);
        w.out.writeUShort(c.link1);
        w.out.writeUShort(2);
        w.out.writeUShort(0xFFFF);
        w.out.writeUShort(0);
        w.out.writeUShort(2);
        w.out.writeUShort(0);
        w.out.write(properties.data(), static_cast<int32_t>(properties.size()));
        w.out.writeUShort(c.link3);
        w.out.writeUShort(2);
        w.out.writeUShort(0xFFFF);

        fresh();
        auto in = test::readerOf(w.bytes());
        ASSERT_TRUE(world().readEntityList(in, false, nullptr));
        EntityTable& table = world().entities();
        // Whatever the damage was, the rebuilt chain runs through the empty slots in ascending
        // order, 1 to 3 to 0, and the next two entities fill them in that order.
        EXPECT_EQ(table.freeSlot(), 1);
        EXPECT_EQ(table.slot(1).nextFree, 3);
        EXPECT_EQ(table.slot(3).nextFree, 0);
        EXPECT_EQ(add()->tableIndex(), 1);
        EXPECT_EQ(add()->tableIndex(), 3);
    }
}

TEST_F(MissionFileTest, ASlotCountBeyondWhatRemainsFailsBeforeTheTableGrows)
{
    Written w;
    test::writeTag(w.out, "<entity_file>", 3);
    w.out.writeUInt(0);
    // 60000 slots are stated, yet only the two short fields below follow, so the count has to be
    // weighed against the rest of the stream before room is made.
    w.out.writeUShort(60000);
    w.out.writeUShort(0);
    w.out.writeUShort(0);
    fresh();
    auto in = test::readerOf(w.bytes());
    EXPECT_FALSE(world().readEntityList(in, false, nullptr));
    // The one slot left is slot 0, which a reset table has as well.
    EXPECT_EQ(world().entities().slotCount(), 1u);
}

// ---- The "<world>" file

TEST_F(MissionFileTest, AMissionSavedAndReadBackGivesTheSameFileWithTheBodyLengthTwice)
{
    test::ScratchFolder folder;
    add();
    world().startHour = 5;
    world().zones.emplace_back();
    world().zones.back().name = WideString("camp");
    world().missionStringsA.push_back(WideString("OBJ_1"));
    ASSERT_TRUE(world().saveMission(WideString("m.mis"), nullptr, nullptr));
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString("m.mis"), halcyx::openRead);
    ASSERT_TRUE(file);
    std::string bytes(static_cast<size_t>(file->length()), '\0');
    file->read(bytes.data(), static_cast<int32_t>(bytes.size()));
    // The tag's 7 characters and a 4-byte version put the file's body length at byte 11. The
    // compressed block repeats it at 15, and the packed stream begins at 19.
    const size_t at = std::string("<world>").size() + 4;
    ASSERT_GT(bytes.size(), at + 8);
    EXPECT_EQ(bytes.substr(at, 4), bytes.substr(at + 4, 4));
    EXPECT_EQ(static_cast<uint8_t>(bytes[at + 8]), 0x78); // the zlib stream

    fresh();
    World::missionPath = WideString("m.mis");
    ASSERT_TRUE(load(bytes));
    EXPECT_EQ(world().startHour, 5);
    ASSERT_EQ(world().zones.size(), 1u);
    EXPECT_EQ(world().zones[0].name.toUtf8(), "camp");
    EXPECT_EQ(world().entities().countEntities(), 1);
    ASSERT_TRUE(world().saveMission(WideString("again.mis"), nullptr, nullptr));
    halcyx::RefPtr<halcyx::File> again = halcyx::fileManager.open(WideString("again.mis"), halcyx::openRead);
    ASSERT_TRUE(again);
    std::string second(static_cast<size_t>(again->length()), '\0');
    again->read(second.data(), static_cast<int32_t>(second.size()));
    // Comparing whole files also covers what has no check of its own above, such as the string in
    // missionStringsA: a section lost or moved by the load would change the second file.
    EXPECT_EQ(second, bytes);
}

TEST_F(MissionFileTest, HeadersAndBodyLengthsThatDoNotHoldRaiseHeader)
{
    const std::string good = body(70);
    const std::string sound = test::worldFile(70, good);
    // The stated length one above the body, in the file's and in the block's field.
    Written stated;
    test::writeTag(stated.out, "<world>", 70);
    stated.out.writeUInt(static_cast<uint32_t>(good.size() + 1));
    stated.out.clearLookahead();
    const std::string head = stated.bytes();
    std::string mismatch = test::worldFile(70, good);
    // head is 15 bytes long: tag, version and the file's length. Only that length changes here;
    // the block's own field behind it still states the true size, so the two disagree.
    mismatch.replace(0, head.size(), head);

    EXPECT_EQ(failure(test::worldFile(0, good)), raised("Header"));
    EXPECT_EQ(failure(test::worldFile(71, good)), raised("Header"));
    EXPECT_EQ(failure(mismatch), raised("Header"));
    // A block that inflates to more or fewer bytes than its length field states.
    std::string shortBlock = test::worldFile(70, good);
    const size_t field = head.size();
    const uint32_t fewer = static_cast<uint32_t>(good.size() - 1);
    // Both fields, at bytes 11 and 15, are lowered by one together. They agree with each other, so
    // the refusal has to come from the size the block really inflates to.
    std::memcpy(shortBlock.data() + field - 4, &fewer, 4);
    std::memcpy(shortBlock.data() + field, &fewer, 4);
    EXPECT_EQ(failure(shortBlock), raised("Header"));
    // The unaltered file loads, which ties the refusals above to the altered fields and not to the
    // way worldFile builds its bytes.
    EXPECT_EQ(failure(sound), "");
}

TEST_F(MissionFileTest, ABodyCutShortRaisesHeaderRatherThanReadingItsLastFieldsAsZero)
{
    const std::string good = body(70);
    // The last flag, both flags and part of the light colours, into the string lists.
    for (size_t cut : {1u, 2u, 7u, 30u}) {
        SCOPED_TRACE(cut);
        fresh();
        // worldFile takes its lengths from the shortened body, so both fields hold and only
        // running out of bytes inside the body can raise the error. A cut of 30 takes the 2 flag
        // bytes, the 24 bytes of colours and the 4-byte count ahead of them.
        EXPECT_EQ(failure(test::worldFile(70, good.substr(0, good.size() - cut))), raised("Header"));
    }
}

TEST_F(MissionFileTest, PlayerCountsAndFailingPlayersRaisePlayers)
{
    // Two players are stored, so reading on would fail at index 2. An error with number 0 shows
    // that the count itself was refused first.
    EXPECT_EQ(failure(test::worldFile(70, body(70, 1001))), raised("Players", 0));
    // Three players stated, two stored: the third fails with its index.
    EXPECT_EQ(failure(test::worldFile(70, body(70, 3))), raised("Players", 2));
}

TEST_F(MissionFileTest, AHeaderAndMapReadStopsBeforeTheEntities)
{
    add();
    const std::string bytes = test::worldFile(70, body(70));
    fresh();
    // A marker: the start hour lies behind the map, so the partial read must leave the 9 alone and
    // the full read must replace it with the body's 17.
    world().startHour = 9;
    ASSERT_TRUE(load(bytes, false));
    EXPECT_EQ(world().entities().countEntities(), 0);
    EXPECT_NE(world().map().regionAt(0, 0), nullptr);
    EXPECT_EQ(world().players.size(), 2u);
    EXPECT_EQ(world().startHour, 9);
    ASSERT_TRUE(load(bytes, true));
    EXPECT_EQ(world().entities().countEntities(), 1);
    EXPECT_EQ(world().startHour, 17);
}

TEST_F(MissionFileTest, VersionGatesOfOlderFilesPlaceTheirSections)
{
    // The versions lie on different sides of the gates in body: 50 has the early triggers, 55 the
    // extra integer, 58 no longer has the old text name, 61 has the leading byte that 62 drops,
    // and 65 is the first with light colours and the last with the two extra strings.
    for (int32_t version : {50, 51, 55, 58, 61, 62, 65, 70}) {
        SCOPED_TRACE(version);
        const std::string bytes = test::worldFile(version, body(version));
        fresh();
        EXPECT_EQ(failure(bytes), "");
        EXPECT_EQ(world().startHour, version >= 53 ? 17 : 9);
        // This flag sits near the end of the body, so a section read at the wrong place earlier on
        // would shift it.
        EXPECT_EQ(world().missionFlagB, version >= 63 ? 1 : 0);
        EXPECT_EQ(world().alignment.at(1, 1), 4);
        EXPECT_EQ(world().initialAlignment.at(1, 1), 3);
    }
    // A version-50 body read as 51 finds the trigger block where zones belong.
    EXPECT_EQ(failure(test::worldFile(51, body(50))), raised("Zones"));
    // The other way round, a version 51 body has its zone count where a version 50 read expects
    // the triggers, so the error names those.
    EXPECT_EQ(failure(test::worldFile(50, body(51))), raised("Triggers"));
}

TEST_F(MissionFileTest, AVersion61FileWithTheSavedGameByteReadsItsBaseMission)
{
    test::ScratchFolder folder;
    add();
    ASSERT_TRUE(world().saveMission(WideString("base.mis"), nullptr, nullptr));
    // A saved game by hand: the byte, the base path, the block, then the rest as a mission has it.
    Written b;
    b.out.writeByte(1);
    b.out.writeWideString(WideString("base.mis"));
    FakeServer server;
    world().tickCount = 321;
    world().writeSaveGameData(b.out, &server);
    std::string rest = body(61);
    // Everything after the map and picture: the entity list onwards.
    Written mapPart;
    // The same writes that open body(61): leading byte, header, map, closing byte. Only their
    // total length is used, as the offset of the entity list, so they must stay in step with body.
    mapPart.out.writeByte(0);
    world().writeMissionHeader(mapPart.out);
    world().map().write(mapPart.out, nullptr, 0, 200, 1000);
    mapPart.out.writeByte(0);
    const std::string tail = rest.substr(mapPart.bytes().size());
    const std::string bytes = test::worldFile(61, b.bytes() + tail);

    // The mode says mission, so the leading 1 in the body alone has to make this a saved game.
    World::savedGameMode = 0;
    // A second server whose kept is still 0, so a 77 in it can only come from the file.
    FakeServer reader;
    ASSERT_TRUE(world().loadMission(test::fileOf(bytes).get(), true, nullptr, &reader));
    EXPECT_EQ(World::missionPath.toUtf8(), "base.mis");
    EXPECT_EQ(world().tickCount, 321);
    EXPECT_EQ(reader.kept, 77);
    // The base mission and the saved list hold one entity each; a count of 1 shows that the saved
    // list replaces the base's and is not added to it.
    EXPECT_EQ(world().entities().countEntities(), 1);
    World::savedGameMode = 0;
}

// ---- Saved games

TEST_F(MissionFileTest, ASavedGameRoundTripsOverItsBaseMission)
{
    test::ScratchFolder folder;
    // folder.write creates parent folders, so this puts the missions folder in place before the
    // base mission is saved into it.
    folder.write("missions/readme.txt", "");
    add();
    // The saved game records this path as its base, and loading it makes the path current again.
    World::missionPath = WideString("missions/base.mis");
    ASSERT_TRUE(world().saveMission(WideString("missions/base.mis"), nullptr, nullptr));
    // Added after the base was saved, so the second entity can only come back through the saved
    // game.
    add();
    world().tickCount = 44;
    SaveHeader saveHeader;
    FakeServer server;
    ASSERT_TRUE(world().saveMission(WideString("one.sav"), nullptr, &saveHeader, &server));
    EXPECT_EQ(World::savedGameMode, 0);

    fresh();
    World::missionPath = WideString("one.sav");
    // The caller sets the mode before the load. A version 70 body has no byte of its own to mark a
    // saved game.
    World::savedGameMode = 1;
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString("one.sav"), halcyx::openRead);
    ASSERT_TRUE(world().loadMission(file.get(), true, nullptr, &server));
    EXPECT_EQ(World::missionPath.toUtf8(), "missions/base.mis");
    EXPECT_EQ(world().tickCount, 44);
    EXPECT_EQ(world().entities().countEntities(), 2);
    // Without a server link the saved game does not load.
    fresh();
    World::savedGameMode = 1;
    file = halcyx::fileManager.open(WideString("one.sav"), halcyx::openRead);
    EXPECT_FALSE(world().loadMission(file.get(), true, nullptr, nullptr));
    World::savedGameMode = 0;
}

TEST_F(MissionFileTest, ASavedGameWhoseBaseIsASavedGameOrOutsideTheContentIsRefused)
{
    test::ScratchFolder folder;
    for (const char* base : {"other.sav", "../up.mis", ""}) {
        SCOPED_TRACE(base);
        Written b;
        // In saved-game mode the body begins with the path of the base mission. The three paths
        // are another saved game, a climb out of the content folder and no path at all.
        b.out.writeWideString(WideString(base));
        const std::string bytes = test::worldFile(70, b.bytes());
        fresh();
        World::savedGameMode = 1;
        EXPECT_THROW(load(bytes), XMissionRead);
    }
    World::savedGameMode = 0;
}

TEST_F(MissionFileTest, AFailedSaveKeepsTheOldFile)
{
    test::ScratchFolder folder;
    folder.write("keep.mis", "old contents");
    // A folder where the temporary file would go: the save cannot be written.
    folder.write("keep.mis.tmp/x", "");
    EXPECT_FALSE(world().saveMission(WideString("keep.mis"), nullptr, nullptr));
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString("keep.mis"), halcyx::openRead);
    ASSERT_TRUE(file);
    // The old contents are 12 characters long, so this length means the file was left as it was.
    EXPECT_EQ(file->length(), 12);
    // A save that succeeds replaces it and leaves no temporary file behind.
    folder.write("new.mis", "old contents");
    ASSERT_TRUE(world().saveMission(WideString("new.mis"), nullptr, nullptr));
    EXPECT_FALSE(halcyx::fileManager.exists(WideString("new.mis.tmp")));
    file = halcyx::fileManager.open(WideString("new.mis"), halcyx::openRead);
    ASSERT_TRUE(file);
    // The tag, version and length alone take 15 bytes, so a real mission file is longer than the
    // old text.
    EXPECT_GT(file->length(), 12);
}

} // namespace
} // namespace kyv
