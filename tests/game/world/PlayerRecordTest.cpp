// The stored forms of players, seats, groups and teams: round trips, every
// version of the player record, and records that must be refused.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/entity/classes/EntityClassList.h"
#include "game/world/Player.h"
#include "game/world/PlayerGroup.h"
#include "game/world/PlayerInfo.h"
#include "game/world/TeamRecord.h"
#include "game/world/World.h"
#include "halcyx/file/ByteReader.h"
#include "halcyx/format/TaggedHeader.h"
#include "tests/game/world/SquadFixture.h"

namespace kyv {
namespace {

using halcyx::BIStream;
using halcyx::BOStream;
using halcyx::Vector3;
using halcyx::WideString;
using test::readerOf;
using test::Written;

void writeHeader(BOStream& out, const char* tag, int32_t version)
{
    halcyx::TaggedHeader header;
    header.tag = halcyx::String(tag);
    header.version = version;
    halcyx::writeTaggedHeader(header, out);
}

void writeVector(BOStream& out, const Vector3& v)
{
    out.writeFloat(v.x);
    out.writeFloat(v.y);
    out.writeFloat(v.z);
}

void writeGroup(BOStream& out, const std::vector<uint8_t>& flags, int32_t version = 3)
{
    writeHeader(out, "<Group Header>", version);
    out.writeUInt(static_cast<uint32_t>(flags.size()));
    for (uint8_t flag : flags)
        out.writeByte(flag);
    if (version == 2)
        out.writeByte(0);
}

void writeSeat(BOStream& out, uint16_t team, const char (&name)[32])
{
    writeHeader(out, "<PInfoH>", 1);
    out.writeByte(1);  // active
    out.writeByte(1);  // ready
    out.writeByte(1);  // loaded
    out.writeByte(3);  // missionPlayer
    out.writeByte(1);  // networked
    out.writeUInt(42); // playerId
    out.writeInt(7);   // colour
    out.writeUShort(team);
    out.write(name, 32);
}

constexpr uint32_t kMarker = 0xC0FFEEu;
const char kSeatName[32] = "seat";

// A "<Player>" record as a writer of the given version laid it out, followed by a marker.
std::string olderPlayerRecord(int32_t version)
{
    Written w;
    BOStream& out = w.out;
    writeHeader(out, "<Player>", version);
    out.writeWideString(WideString("Old"));
    out.writeUInt(2);
    writeVector(out, Vector3(1, 2, 3));
    out.writeUInt(7);
    if (version > 1) {
        out.writeUShort(12);
        out.writeUShort(34);
    }
    if (version == 3 || version == 4)
        out.writeUShort(5);
    if (version > 3) {
        const int32_t groups = version <= 7 ? 10 : 5;
        for (int32_t i = 0; i < groups; ++i)
            writeGroup(out, i == 0 ? std::vector<uint8_t>{1, 0, 1} : std::vector<uint8_t>{}, i == 1 ? 2 : 3);
    }
    if (version > 4) {
        out.writeFloat(2.5f);
        out.writeByte(1);
        writeVector(out, Vector3(4, 5, 6));
        out.writeUInt(2);
        out.writeUInt(3);
        out.writeUInt(9);
        out.writeUInt(1);
        writeVector(out, Vector3(7, 8, 9));
        out.writeUInt(0);
        writeSeat(out, 6, kSeatName);
    }
    if (version > 5) {
        for (uint16_t word : {1, 2, 3, 4})
            out.writeUShort(word);
    }
    if (version > 6)
        out.writeUInt(99);
    out.writeUInt(kMarker);
    return w.bytes();
}

TEST(PlayerRecord, EveryVersionReadsItsFieldsAndNoMore)
{
    for (int32_t version = 1; version <= 8; ++version) {
        SCOPED_TRACE(version);
        BIStream in = readerOf(olderPlayerRecord(version));
        Player player;
        ASSERT_TRUE(player.read(in));
        // The reader stops exactly behind its record: ten groups up to version 7, five from 8.
        EXPECT_EQ(in.readUInt(), kMarker);

        EXPECT_EQ(player.name, WideString("Old"));
        EXPECT_TRUE(player.isHuman());
        EXPECT_EQ(player.tally, 7);
        EXPECT_EQ(player.controller, version > 1 ? EntityHandle(12, 34) : EntityHandle());
        const uint16_t team = version == 3 || version == 4 ? 5 : version > 4 ? 6 : 0;
        EXPECT_EQ(player.info.team, team);
        EXPECT_EQ(player.viewPosition, version > 4 ? Vector3(4, 5, 6) : Vector3(1, 2, 3));
        EXPECT_EQ(player.pendingExperience, version > 4 ? 2.5f : 0.0f);
        EXPECT_EQ(player.counters, version > 4 ? std::vector<uint32_t>({3, 9}) : std::vector<uint32_t>());
        EXPECT_EQ(player.linkB, version > 5 ? EntityHandle(3, 4) : EntityHandle());
        EXPECT_EQ(player.extra, version > 6 ? 99 : 0);
        // Groups are empty after a load; their flags wait for the squad's preparation.
        ASSERT_EQ(player.groups.size(), 5u);
        for (const PlayerGroup& group : player.groups)
            EXPECT_TRUE(group.handles.empty());
        EXPECT_EQ(player.groups[0].flags, version > 3 ? std::vector<uint8_t>({1, 0, 1}) : std::vector<uint8_t>());
        // A load never keeps a seat joined.
        EXPECT_EQ(player.info.active, 0);
    }
}

class PlayerRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerEntityClasses();
        World::current = std::make_unique<World>();
        World::current->reset();
    }
    void TearDown() override { World::current.reset(); }

    EntityTable& table() { return World::current->entities(); }
};

TEST_F(PlayerRoundTrip, WritesAndReadsBackEveryStoredField)
{
    Player player;
    player.name = WideString("Raiders");
    player.playerIndex = 2;
    ASSERT_NE(player.setComputer(), nullptr);
    test::SquadUnit* a = test::addUnit(table());
    test::SquadUnit* b = test::addUnit(table());
    test::SquadUnit* c = test::addUnit(table());
    player.addMember(a->handle());
    player.addMember(b->handle());
    player.addMember(c->handle());
    c->alive = false; // a dead unit is stored outside every group
    player.groups[1].handles = {a->handle(), c->handle()};
    player.groups[4].handles = {b->handle()};
    player.viewPosition = Vector3(1.5f, 0, -2);
    player.tally = 4;
    player.pendingExperience = 12.5f;
    player.seatTaken = 1;
    player.countEvent(3);
    player.killPositions = {Vector3(1, 2, 3), Vector3(4, 5, 6)};
    player.deathPositions = {Vector3(-1, 0, 1)};
    player.info.active = 1;
    player.info.ready = 1;
    player.info.squadReceived = 1; // not stored
    player.info.loaded = 1;
    player.info.networked = 1;
    player.info.missionPlayer = 2;
    player.info.playerId = 77;
    player.info.colour = 5;
    player.info.team = 8;
    player.info.setName("Ace");
    player.linkA = EntityHandle(9, 1);
    player.linkB = EntityHandle(10, 2);
    player.extra = -3;

    Written w;
    ASSERT_TRUE(player.write(w.out));
    BIStream in = readerOf(w.bytes());
    Player back;
    ASSERT_TRUE(back.read(in));

    EXPECT_EQ(back.name, player.name);
    EXPECT_EQ(back.controlType(), Player::ControlComputer);
    EXPECT_EQ(back.controller, player.controller);
    EXPECT_EQ(back.viewPosition, player.viewPosition);
    EXPECT_EQ(back.tally, 4);
    EXPECT_EQ(back.pendingExperience, 12.5f);
    EXPECT_EQ(back.seatTaken, 1);
    EXPECT_EQ(back.counters, player.counters);
    EXPECT_EQ(back.killPositions, player.killPositions);
    EXPECT_EQ(back.deathPositions, player.deathPositions);
    EXPECT_EQ(back.info.active, 0);
    EXPECT_EQ(back.info.ready, 1);
    EXPECT_EQ(back.info.squadReceived, 0);
    EXPECT_EQ(back.info.loaded, 1);
    EXPECT_EQ(back.info.networked, 1);
    EXPECT_EQ(back.info.missionPlayer, 2);
    EXPECT_EQ(back.info.playerId, 77);
    EXPECT_EQ(back.info.colour, 5);
    EXPECT_EQ(back.info.team, 8);
    EXPECT_STREQ(back.info.nameText(), "Ace");
    EXPECT_EQ(back.linkA, player.linkA);
    EXPECT_EQ(back.linkB, player.linkB);
    EXPECT_EQ(back.extra, -3);
    EXPECT_EQ(back.groups[1].flags, (std::vector<uint8_t>{1, 0, 0}));
    EXPECT_EQ(back.groups[4].flags, (std::vector<uint8_t>{0, 1, 0}));

    // The squad comes back through the entity list; preparing it rebuilds the groups.
    for (EntityHandle member : player.members)
        back.members.push_back(member);
    back.prepareSquad();
    EXPECT_EQ(back.groups[1].handles, (std::vector<EntityHandle>{a->handle()}));
    EXPECT_EQ(back.groups[4].handles, (std::vector<EntityHandle>{b->handle()}));
    EXPECT_TRUE(back.groups[0].handles.empty());
}

// A saved game's player names its squad, so that seating the game again adds no unit that merely took the
// player's index (a boarded vehicle); a mission's record holds no list and its reader expects none.
TEST_F(PlayerRoundTrip, ASavedGameKeepsTheSquadItHad)
{
    Player player;
    player.playerIndex = 1;
    test::SquadUnit* a = test::addUnit(table());
    test::SquadUnit* b = test::addUnit(table());
    player.addMember(a->handle());
    player.addMember(b->handle());
    for (const uint8_t saved : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(saved ? "saved game" : "mission");
        World::savedGameMode = saved;
        Written w;
        const bool written = player.write(w.out);
        World::savedGameMode = 0;
        ASSERT_TRUE(written);
        BIStream in = readerOf(w.bytes());
        Player back;
        ASSERT_TRUE(back.read(in));
        EXPECT_EQ(back.squadSaved, saved);
        EXPECT_EQ(back.savedMembers,
                  saved ? (std::vector<EntityHandle>{a->handle(), b->handle()}) : std::vector<EntityHandle>());
        EXPECT_EQ(in.tell(), static_cast<int32_t>(w.bytes().size()));
    }
}

TEST_F(PlayerRoundTrip, ReadingResetsThePlayerAndDestroysItsController)
{
    Player player;
    ASSERT_NE(player.setComputer(), nullptr);
    const EntityHandle old = player.controller;
    player.name = WideString("before");
    BIStream in = readerOf(std::string("<Team>\0"
                                       "2\0",
                                       9));
    EXPECT_FALSE(player.read(in));
    EXPECT_FALSE(old.isValid());
    EXPECT_TRUE(player.name.isEmpty());
    EXPECT_TRUE(player.hasNoControl());
}

// Records that must be refused, each cut or spoilt in one place.
TEST(PlayerRecord, RefusesDamagedRecords)
{
    const std::string good = olderPlayerRecord(8);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The header takes 11 bytes and the name "Old" 10: the control type follows.
    std::string badControl = good;
    badControl[21] = 4;
    // The team of a version-4 record follows the type, the view, the tally and the controller.
    std::string oldTeam = olderPlayerRecord(4);
    oldTeam[21 + 4 + 12 + 4 + 4] = 9;
    const std::vector<Case> cases = {
        {"another tag",
         std::string("<Team>\0"
                     "8\0",
                     9) +
             good.substr(11)},
        {"cut short", good.substr(0, good.size() - 10)},
        {"control type above 3", badControl},
        {"team 9 in the older layout", oldTeam},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BIStream in = readerOf(c.bytes);
        Player player;
        EXPECT_FALSE(player.read(in));
    }
}

// A file that reads like its inner one but cannot tell its length, as a
// decompressing stream cannot: every count passes the length check.
class LengthlessFile : public halcyx::File {
public:
    explicit LengthlessFile(const std::string& bytes) : inner_(halcyx::makeRef<halcyx::StringFile>(halcyx::String()))
    {
        inner_->write(bytes.data(), static_cast<int32_t>(bytes.size()));
        inner_->seek(0);
    }
    int32_t read(void* buffer, int32_t n) override { return inner_->read(buffer, n); }
    int32_t write(const void*, int32_t) override { return -1; }
    int32_t length() override { return -1; }
    int32_t tell() override { return inner_->tell(); }

private:
    halcyx::RefPtr<halcyx::StringFile> inner_;
};

TEST(PlayerRecord, HugeCountsInAStreamWithoutLengthFailWithoutReservingThem)
{
    // A version-8 record whose counter count claims four billion entries.
    std::string bytes = olderPlayerRecord(8);
    Written w;
    writeHeader(w.out, "<Player>", 8);
    const size_t header = w.bytes().size();
    // Name, type, view, tally, controller; five groups (three flags, then one of
    // version 2 and three empty ones); experience, seat flag, view again.
    const size_t groups = 24 + 22 + 3 * 21;
    const size_t countersAt = header + 10 + 4 + 12 + 4 + 4 + groups + 4 + 1 + 12;
    ASSERT_EQ(bytes.substr(countersAt, 4), std::string("\x02\0\0\0", 4));
    for (size_t i = 0; i < 4; ++i)
        bytes[countersAt + i] = static_cast<char>(0xFF);
    auto file = halcyx::makeRef<LengthlessFile>(bytes.substr(0, countersAt + 40));
    BIStream in(file.get(), true);
    Player player;
    EXPECT_FALSE(player.read(in));
}

TEST(PlayerRecord, RefusesCountsTheFileCannotHold)
{
    Written w;
    writeHeader(w.out, "<Group Header>", 3);
    w.out.writeUInt(0x7FFFFFFFu);
    w.out.writeByte(1);
    BIStream in = readerOf(w.bytes());
    PlayerGroup group;
    group.flags = {1};
    EXPECT_FALSE(group.read(in));
    EXPECT_EQ(group.flags, std::vector<uint8_t>{1});
}

// ---- The seat record and the lobby bytes

std::string seatRecord(uint16_t team, const char (&name)[32])
{
    Written w;
    writeSeat(w.out, team, name);
    return w.bytes();
}

TEST(PlayerInfoRecord, NameEndsWithinItsField)
{
    char full[32];
    std::memset(full, 'x', sizeof full);
    BIStream in = readerOf(seatRecord(2, full));
    PlayerInfo info;
    ASSERT_TRUE(info.read(in));
    EXPECT_EQ(std::string(info.nameText()), std::string(31, 'x'));
    EXPECT_EQ(info.active, 0);
    EXPECT_EQ(info.playerId, 42);
    EXPECT_EQ(info.team, 2);

    PlayerInfo set;
    set.setName(std::string(40, 'y').c_str());
    EXPECT_EQ(std::string(set.nameText()), std::string(31, 'y'));
}

TEST(PlayerInfoRecord, TeamOutsideZeroToEightFailsTheRead)
{
    struct Case {
        uint16_t team;
        bool accepted;
    };
    for (const Case& c : {Case{0, true}, Case{8, true}, Case{9, false}, Case{0xFFFF, false}}) {
        SCOPED_TRACE(c.team);
        BIStream in = readerOf(seatRecord(c.team, kSeatName));
        PlayerInfo info;
        info.colour = -1;
        EXPECT_EQ(info.read(in), c.accepted);
        EXPECT_EQ(info.colour, c.accepted ? 7 : -1); // a refused record changes nothing
    }
}

TEST(PlayerInfoRecord, LobbyBytesPutEachFieldInItsPlace)
{
    PlayerInfo info;
    info.active = 1;
    info.observer = 1;
    info.networked = 1;
    info.missionPlayer = 3;
    info.setName("Kay");
    info.peer = 0x04030201u;
    info.playerId = 2;
    info.colour = 15;
    info.team = 0x0102;
    uint8_t bytes[PlayerInfo::Size + 1] = {};
    bytes[PlayerInfo::Size] = 0xEE;
    info.toBytes(bytes);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[7], 1);
    EXPECT_EQ(bytes[8], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 9)), "Kay");
    EXPECT_EQ(bytes[41], 1);
    EXPECT_EQ(bytes[44], 4);
    EXPECT_EQ(bytes[45], 2);
    EXPECT_EQ(bytes[49], 15);
    EXPECT_EQ(bytes[53], 2);
    EXPECT_EQ(bytes[54], 1);
    EXPECT_EQ(bytes[55], 0xEE);

    // A team above 8 is refused, and so is a block cut short.
    halcyx::ByteReader wrongTeam(bytes, PlayerInfo::Size);
    PlayerInfo back;
    EXPECT_FALSE(back.fromBytes(wrongTeam));
    bytes[54] = 0;
    halcyx::ByteReader cut(bytes, PlayerInfo::Size - 1);
    EXPECT_FALSE(back.fromBytes(cut));

    // A name without its terminator ends within the field.
    std::memset(bytes + 9, 'z', PlayerInfo::NameBytes);
    halcyx::ByteReader whole(bytes, PlayerInfo::Size);
    ASSERT_TRUE(back.fromBytes(whole));
    EXPECT_EQ(std::string(back.nameText()), std::string(31, 'z'));
    EXPECT_EQ(back.peer, 0x04030201u);
    EXPECT_EQ(back.team, 2);
    EXPECT_EQ(back.missionPlayer, 3);
}

// ---- Teams

TEST(TeamRecordStream, RoundTripTheFirstVersionAndASavedGame)
{
    TeamRecord team;
    team.name = WideString("Blue");
    team.enabled = 0;
    team.value = 31;
    team.roundCounter = 5;
    Written w;
    ASSERT_TRUE(team.write(w.out));
    BIStream in = readerOf(w.bytes());
    TeamRecord back;
    back.matchCounter = 9;
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(back.name, WideString("Blue"));
    EXPECT_EQ(back.enabled, 0);
    EXPECT_EQ(back.value, 31);
    EXPECT_EQ(back.roundCounter, 0); // not stored in a mission
    EXPECT_EQ(back.matchCounter, 0); // the reader resets first

    // Version 1 holds no value: the next record's bytes stay unread.
    Written old;
    writeHeader(old.out, "<Team>", 1);
    old.out.writeWideString(WideString("Red"));
    old.out.writeByte(1);
    old.out.writeUInt(kMarker);
    BIStream oldIn = readerOf(old.bytes());
    ASSERT_TRUE(back.read(oldIn));
    EXPECT_EQ(back.value, 0);
    EXPECT_EQ(oldIn.readUInt(), kMarker);

    // A saved game's record holds the match's score as well; a mission's (above) does not.
    World::savedGameMode = 1;
    team.matchCounter = 2;
    team.wins = 1;
    Written saved;
    const bool savedWritten = team.write(saved.out);
    World::savedGameMode = 0;
    ASSERT_TRUE(savedWritten);
    BIStream savedIn = readerOf(saved.bytes());
    ASSERT_TRUE(back.read(savedIn));
    EXPECT_EQ(back.value, 31);
    EXPECT_EQ(back.roundCounter, 5);
    EXPECT_EQ(back.matchCounter, 2);
    EXPECT_EQ(back.wins, 1);

    BIStream wrong = readerOf(std::string("<Player>\0"
                                          "2\0",
                                          11));
    EXPECT_FALSE(back.read(wrong));
}

} // namespace
} // namespace kyv
