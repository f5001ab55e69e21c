// The protocol's messages: sizes, field offsets, round trips, and refusal of
// every message cut short or whose counts claim more than it holds.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/net/ChatMessage.h"
#include "game/net/ChecksumsMessage.h"
#include "game/net/CharacterDeltaMessage.h"
#include "game/net/CommandsMessage.h"
#include "game/net/LobbyStateMessage.h"
#include "game/net/NetMessage.h"
#include "game/net/OutOfSyncMessage.h"
#include "game/net/PlayerInfoMessage.h"
#include "game/net/SquadMessage.h"
#include "game/net/SquadsMessage.h"
#include "game/net/StartMessage.h"
#include "game/net/WelcomeMessage.h"

using namespace kyv;
using Bytes = std::vector<uint8_t>;

namespace {

// The numeric fields set here mostly differ from one another, so that swapped fields show up. The
// peer's four bytes are all different, which also exposes a wrong byte order.
PlayerInfo samplePlayer(const char* name, int32_t id)
{
    PlayerInfo info;
    info.active = 1;
    info.ready = 1;
    info.missionPlayer = 2;
    info.setName(name);
    info.peer = 0x11223344u;
    info.playerId = id;
    info.colour = 5;
    info.team = 3;
    return info;
}

// readyReset and started get opposite values because they are neighbouring single bytes, and a
// swap would otherwise go unnoticed. Ids count up from 1; the first player is Ann and the others
// are Bob.
LobbyStateMessage sampleLobby(int players)
{
    LobbyStateMessage lobby;
    lobby.options.setDefaults();
    lobby.options.reserved = 12345;
    lobby.missionPath = "missions\\mp\\dunes.mis";
    lobby.readyReset = 1;
    lobby.started = 0;
    for (int i = 0; i < players; ++i)
        lobby.players.push_back(samplePlayer(i == 0 ? "Ann" : "Bob", i + 1));
    return lobby;
}

CommandsMessage sampleCommands(int count)
{
    CommandsMessage commands;
    for (int i = 0; i < count; ++i) {
        CommandsMessage::CommandBytes command{};
        for (size_t b = 0; b < command.size(); ++b)
            command[b] = static_cast<uint8_t>(i * 31 + b);
        // Command 0 holds 0, 1, 2 and so on, and command 1 starts at 31, so a shifted or repeated
        // command is noticed. The cast wraps values past 255.
        commands.commands.push_back(command);
    }
    return commands;
}

SquadMessage sampleSquad(int32_t id)
{
    SquadMessage squad;
    squad.playerId = id;
    // The empty payload in the middle checks that a length of zero is written and read as an entry
    // of its own, and not skipped.
    squad.payloads = {Bytes{1, 2, 3}, Bytes{}, Bytes{9, 8, 7, 6, 5}};
    return squad;
}

ChatMessage sampleChat(const char* text)
{
    ChatMessage chat;
    chat.type = kMessageChatTeam;
    chat.sender = 4;
    chat.target = 2;
    chat.speaker = EntityHandle::fromValue(0x00070009u);
    chat.text = halcyx::WideString(text);
    return chat;
}

// Writes the low byte first: 999 becomes E7 03 00 00. Shifting an unsigned copy also handles
// negative values. The caller must leave four bytes from the offset, as there is no bounds check.
void putI32(Bytes& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// The reverse of putI32: it starts at the highest byte and shifts it up as the lower ones follow.
int32_t getI32(const Bytes& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes[at + i];
    return static_cast<int32_t>(value);
}

// One message type: its bytes and a reader that reports whether a default
// message took them, checking that a refused read changed nothing.
struct MessageCase {
    std::string name;
    Bytes bytes;
    std::function<bool(const Bytes&)> read;
};

// Hides the message type behind one reader signature, so that different messages can share a
// table. Each call reads into a new default message, which means that no result depends on an
// earlier read.
template <class M> MessageCase messageCase(const std::string& name, const M& message)
{
    return {name, message.toBytes(), [](const Bytes& bytes) {
                M taken;
                const Bytes before = taken.toBytes();
                const bool ok = taken.fromBytes(bytes.data(), bytes.size());
                // An accepted message is written out again and compared with the front of the
                // input, so bytes left over at the end are tolerated. A refused one must still
                // equal the default, which catches a reader that fills in fields before it finds
                // the error.
                if (ok)
                    EXPECT_EQ(taken.toBytes(), Bytes(bytes.begin(), bytes.begin() + taken.toBytes().size()));
                else
                    EXPECT_EQ(taken.toBytes(), before);
                return ok;
            }};
}

// The order matters: CountsPastTheEndAreRefused picks readers by position, such as 5 for the lobby
// state and 10 for chat. Add new messages at the end.
std::vector<MessageCase> everyMessage()
{
    ChecksumsMessage checksums;
    checksums.frame = 77;
    checksums.values = {1, -2, 3};
    CharacterDeltaMessage delta;
    delta.entityIndex = 513;
    delta.delta = {0x3c, 0x63, 0x64, 0x3e, 0};
    PlayerInfoMessage info;
    info.info = samplePlayer("Ann", 1);
    WelcomeMessage welcome;
    welcome.playerId = 3;
    StartMessage start;
    start.seed = 32767;
    OutOfSyncMessage outOfSync;
    outOfSync.playerId = 2;
    SquadsMessage squads;
    squads.squads = {sampleSquad(1), sampleSquad(2), sampleSquad(3)};
    return {messageCase("commands", sampleCommands(2)),
            messageCase("checksums", checksums),
            messageCase("delta", delta),
            messageCase("playerInfo", info),
            messageCase("welcome", welcome),
            messageCase("lobbyState", sampleLobby(2)),
            messageCase("start", start),
            messageCase("squad", sampleSquad(4)),
            messageCase("squads", squads),
            messageCase("outOfSync", outOfSync),
            messageCase("chat", sampleChat("hi there"))};
}

TEST(NetMessages, SizesFollowTheirCounts)
{
    const struct {
        const char* name;
        size_t size;
        size_t expected;
    } sizes[] = {
        {"201, no players", sampleLobby(0).toBytes().size(), 358},
        {"201, two players", sampleLobby(2).toBytes().size(), 468},
        {"201 formula", LobbyStateMessage::size(2), 468},
        {"100", PlayerInfoMessage().toBytes().size(), 59},
        {"chat, empty", sampleChat("").toBytes().size(), 16},
        {"chat, 5 characters", sampleChat("hello").toBytes().size(), 26},
        {"2, two commands", sampleCommands(2).toBytes().size(), CommandsMessage::size(2)},
        {"2 formula", CommandsMessage::size(2), 60},
        {"3, three values", ChecksumsMessage::size(3), 24},
        {"4, 7 bytes", CharacterDeltaMessage::size(7), 17},
        {"200", WelcomeMessage().toBytes().size(), 16},
        {"203", StartMessage().toBytes().size(), 8},
        {"207", OutOfSyncMessage().toBytes().size(), 8},
        {"202", makeTypeMessage(kMessageKick).size(), 4},
        {"204, one payload of 3",
         [] {
             SquadMessage s;
             s.payloads = {Bytes{1, 2, 3}};
             return s.toBytes().size();
         }(),
         12 + 4 + 3},
    };
    for (const auto& row : sizes)
        EXPECT_EQ(row.size, row.expected) << row.name;
}

TEST(NetMessages, FieldsSitAtTheirOffsets)
{
    // The layout adds up as follows: type at 0, options from 4, path from 92 with 260 bytes, two
    // flag bytes at 352 and 353, the player count at 354 and the first player at 358.
    const Bytes lobby = sampleLobby(1).toBytes();
    EXPECT_EQ(getI32(lobby, 0), 201);
    EXPECT_EQ(getI32(lobby, 4), 12345); // options byte 0: the seed
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&lobby[92])), "missions\\mp\\dunes.mis");
    EXPECT_EQ(lobby[352], 1); // readyReset
    EXPECT_EQ(lobby[353], 0); // started
    EXPECT_EQ(getI32(lobby, 354), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&lobby[358 + 9])), "Ann");
    // The name begins at 9 in the entry and takes 32 bytes, which puts the peer at 41. The same
    // entry follows the 4-byte type in a 100, so the offsets 41, 45 and 53 are reused below with a
    // base of 4.
    EXPECT_EQ(static_cast<uint32_t>(getI32(lobby, 358 + 41)), 0x11223344u); // the peer

    PlayerInfoMessage info;
    info.info = samplePlayer("Ann", 6);
    const Bytes entry = info.toBytes();
    EXPECT_EQ(static_cast<uint32_t>(getI32(entry, 4 + 41)), 0x11223344u);
    EXPECT_EQ(getI32(entry, 4 + 45), 6);
    EXPECT_EQ(entry[4 + 53], 3);

    const Bytes chat = sampleChat("ok").toBytes();
    EXPECT_EQ(getI32(chat, 0), 301);
    EXPECT_EQ(getI32(chat, 4), 4);
    EXPECT_EQ(chat[8], 2);  // target
    EXPECT_EQ(chat[10], 2); // length
    EXPECT_EQ(static_cast<uint32_t>(getI32(chat, 12)), 0x00070009u);
    // Characters take two bytes each, low byte first, so the second one is at 18 and not at 17.
    EXPECT_EQ(chat[16], 'o');
    EXPECT_EQ(chat[18], 'k');

    SquadsMessage squads;
    squads.squads = {sampleSquad(7), sampleSquad(8), sampleSquad(9)};
    const Bytes all = squads.toBytes();
    EXPECT_EQ(getI32(all, 4), 3);
    // Offset 8 holds the first block's length and the block starts at 12. The second length is
    // then at 12 + block, and the second id four bytes after it.
    const size_t block = static_cast<size_t>(getI32(all, 8));
    EXPECT_EQ(getI32(all, 12), 7);             // first block starts with its player's id
    EXPECT_EQ(getI32(all, 12 + block + 4), 8); // so does the second

    // Built from a default message, so this fixes the default values as well as their places.
    const Bytes welcome = WelcomeMessage().toBytes();
    EXPECT_EQ(getI32(welcome, 8), 3);
    EXPECT_EQ(getI32(welcome, 12), 1);
}

TEST(NetMessages, EveryTypeRoundTripsAndIsRefusedWhenCutAtAnyLength)
{
    for (const MessageCase& row : everyMessage()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.read(row.bytes));
        // Begins with the empty message, so the readers must also cope with size 0. No shorter
        // prefix may pass for a complete message.
        for (size_t cut = 0; cut < row.bytes.size(); ++cut)
            EXPECT_FALSE(row.read(Bytes(row.bytes.begin(), row.bytes.begin() + cut))) << "cut at " << cut;
        Bytes otherType = row.bytes;
        // Length and contents stay valid, so only the check of the type can refuse this.
        putI32(otherType, 0, 999);
        EXPECT_FALSE(row.read(otherType));
    }
}

// Counts and lengths that claim more than the message holds (or than a receiver takes).
TEST(NetMessages, CountsPastTheEndAreRefused)
{
    // Overwrites the 16-bit count, low byte first, on a message that holds one command. Count 1
    // gives the unchanged message back and serves as the accepted control row.
    const auto commandsWithCount = [](uint16_t count) {
        Bytes bytes = sampleCommands(1).toBytes();
        bytes[4] = static_cast<uint8_t>(count);
        bytes[5] = static_cast<uint8_t>(count >> 8);
        return bytes;
    };
    ChecksumsMessage checksums;
    checksums.values = {1, 2};
    // The two counts used below aim at the size arithmetic. With -1, 12 + 4 * count is 8 and seems
    // to fit; with 2^30, 4 * count is 2^32, which becomes 0 in 32 bits. A reader has to bound the
    // count before multiplying.
    const auto checksumsWithCount = [&](int32_t count) {
        Bytes bytes = checksums.toBytes();
        putI32(bytes, 8, count);
        return bytes;
    };
    CharacterDeltaMessage delta;
    // toBytes() writes a delta of 1001 bytes without complaint, so the limit of 1000 has to be
    // enforced on reading. The message with exactly 1000 bytes checks that the limit itself is
    // still accepted.
    delta.delta.assign(1001, 0x55);
    const Bytes oversize = delta.toBytes();
    delta.delta.assign(1000, 0x55);
    const Bytes largest = delta.toBytes();
    delta.delta.assign(4, 0x55);
    Bytes deltaPastEnd = delta.toBytes();
    // The length at offset 6 says 5 where 4 bytes follow, the smallest possible excess.
    putI32(deltaPastEnd, 6, 5);
    Bytes deltaNegative = delta.toBytes();
    putI32(deltaNegative, 6, -1);

    Bytes lobbyCount = sampleLobby(1).toBytes();
    putI32(lobbyCount, 354, 2);
    Bytes lobbyNegative = sampleLobby(0).toBytes();
    // With -1 players the computed size is 358 - 55 = 303, less than the message has, so a check
    // for too few bytes alone would accept it.
    putI32(lobbyNegative, 354, -1);

    Bytes squadPayload = sampleSquad(1).toBytes(); // id, 3, (3: 1 2 3), (0), (5: ...)
    // The first length is at 12 with 3 bytes after it, the empty payload's length at 19 and the
    // third length at 23. That one now claims 100 where 5 bytes remain, so the error comes after
    // two good payloads have been read.
    putI32(squadPayload, 12 + 4 + 3 + 4, 100);
    Bytes squadCount = sampleSquad(1).toBytes();
    putI32(squadCount, 8, 0x7FFFFFFF);

    SquadsMessage squads;
    squads.squads = {sampleSquad(1), sampleSquad(2)};
    const Bytes squadsBytes = squads.toBytes();
    const int32_t block = getI32(squadsBytes, 8);
    Bytes blockPastEnd = squadsBytes;
    // This is the second block's length. The first block is intact, so the reader meets the error
    // only after taking one squad and must still leave its message unchanged.
    putI32(blockPastEnd, 8 + 4 + block, 1000);
    Bytes blockShort = squadsBytes; // a block length that cuts the block inside it
    // The message as a whole has enough bytes for this length. Only a reader that keeps each squad
    // within its own block notices that the last payload is one byte short.
    putI32(blockShort, 8, block - 1);
    Bytes blockCount = squadsBytes;
    putI32(blockCount, 4, 3);

    Bytes chatLength = sampleChat("hi").toBytes();
    // Ten characters would need 20 bytes, but the text has 4.
    chatLength[10] = 10;
    Bytes chatType = sampleChat("hi").toBytes();
    putI32(chatType, 0, 303);

    PlayerInfoMessage info;
    info.info = samplePlayer("Ann", 1);
    Bytes badTeam = info.toBytes();
    // The team sits at 53 in the entry. This is the one row that refuses a field's value rather
    // than a size, count or type.
    badTeam[4 + 53] = 9;

    // taken is the expected answer. The two rows with true show that the readers accept the valid
    // neighbours of the refused messages, so a reader that refused everything would fail here.
    const struct {
        const char* name;
        Bytes bytes;
        bool taken;
        std::function<bool(const Bytes&)> read;
    } rows[] = {
        {"2 counting 65535 with one command", commandsWithCount(0xFFFF), false, everyMessage()[0].read},
        {"2 counting 2 with one command", commandsWithCount(2), false, everyMessage()[0].read},
        {"2 counting 1", commandsWithCount(1), true, everyMessage()[0].read},
        {"3 counting -1", checksumsWithCount(-1), false, everyMessage()[1].read},
        {"3 counting 2^30", checksumsWithCount(0x40000000), false, everyMessage()[1].read},
        {"4 of 1001 bytes", oversize, false, everyMessage()[2].read},
        {"4 of 1000 bytes", largest, true, everyMessage()[2].read},
        {"4 past the end", deltaPastEnd, false, everyMessage()[2].read},
        {"4 of length -1", deltaNegative, false, everyMessage()[2].read},
        {"100 with team 9", badTeam, false, everyMessage()[3].read},
        {"201 counting a player too many", lobbyCount, false, everyMessage()[5].read},
        {"201 counting -1", lobbyNegative, false, everyMessage()[5].read},
        {"204 payload past the end", squadPayload, false, everyMessage()[7].read},
        {"204 counting 2^31-1 members", squadCount, false, everyMessage()[7].read},
        {"server 204 block past the end", blockPastEnd, false, everyMessage()[8].read},
        {"server 204 block length cutting its block", blockShort, false, everyMessage()[8].read},
        {"server 204 counting a block too many", blockCount, false, everyMessage()[8].read},
        {"chat longer than its text", chatLength, false, everyMessage()[10].read},
        {"chat of type 303", chatType, false, everyMessage()[10].read},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.read(row.bytes), row.taken) << row.name;
}

TEST(NetMessages, TextsEndWithinTheirFields)
{
    PlayerInfoMessage info;
    info.info = samplePlayer("Ann", 1);
    Bytes unended = info.toBytes();
    // Fills the entire field, its last byte included. The message is accepted, and the reader ends
    // the text itself, leaving 31 of the 32 characters.
    std::memset(&unended[4 + 9], 'A', PlayerInfo::NameBytes);
    PlayerInfoMessage taken;
    ASSERT_TRUE(taken.fromBytes(unended.data(), unended.size()));
    EXPECT_EQ(std::string(taken.info.nameText()), std::string(31, 'A'));

    LobbyStateMessage lobby = sampleLobby(0);
    // A path longer than its field is cut on writing and the message keeps its fixed size. The
    // field covers bytes 92 to 351, so 259 characters fit before the terminator at 351.
    lobby.missionPath.assign(400, 'p');
    Bytes bytes = lobby.toBytes();
    EXPECT_EQ(bytes.size(), 358u);
    EXPECT_EQ(bytes[351], 0); // the cut path's terminator
    // Overwrites the terminator as well, so the 259 characters read back show that the reader does
    // not depend on the sender having ended the text.
    std::memset(&bytes[92], 'q', LobbyStateMessage::pathBytes);
    LobbyStateMessage read;
    ASSERT_TRUE(read.fromBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(read.missionPath, std::string(259, 'q'));
}

TEST(NetMessages, ReceivedOptionsAreBroughtIntoBounds)
{
    LobbyStateMessage lobby = sampleLobby(0);
    lobby.options.maxSquadMembers = 1000000;
    const Bytes bytes = lobby.toBytes();
    LobbyStateMessage read;
    ASSERT_TRUE(read.fromBytes(bytes.data(), bytes.size()));
    // The expected value comes from clampToBounds() and not from a fixed number, so the test holds
    // if the bounds change. The reserved value must come through the clamping unaltered.
    GameOptions expected = lobby.options;
    expected.clampToBounds();
    EXPECT_EQ(read.options.maxSquadMembers, expected.maxSquadMembers);
    EXPECT_EQ(read.options.reserved, 12345);
}

TEST(NetMessages, TypeOfAMessage)
{
    const Bytes kick = makeTypeMessage(kMessageKick);
    EXPECT_EQ(netMessageType(kick.data(), kick.size()), kMessageKick);
    // A type needs four bytes. Anything shorter, including a null pointer with size 0, gives 0
    // instead of being read.
    EXPECT_EQ(netMessageType(kick.data(), 3), 0);
    EXPECT_EQ(netMessageType(nullptr, 0), 0);
}

} // namespace
