// The game server: admission and names, starting, squads and loading, the
// frame clock, the ownership filter, leaves and kicks, chat groups, checksums
// and the saved clock record.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "game/net/ChatMessage.h"
#include "game/net/LobbyStateMessage.h"
#include "game/net/OutOfSyncMessage.h"
#include "halcyx/network/XNetwork.h"
#include "tests/game/net/NetTestBytes.h"
#include "tests/game/net/ServerFixture.h"

namespace nettest {
namespace {

using kyv::CommandFrame;
using kyv::GameCommand;
using kyv::PlayerInfo;

class ServerTest : public ServerFixture {
protected:
    // The last lobby a peer received.
    static kyv::LobbyStateMessage lastLobby(const ScriptedPeer& p)
    {
        kyv::LobbyStateMessage lobby;
        const auto all = p.ofType(kyv::kMessageLobbyState);
        EXPECT_FALSE(all.empty());
        if (!all.empty()) {
            EXPECT_TRUE(lobby.fromBytes(all.back().data(), all.back().size()));
        }
        return lobby;
    }
    // A chat line of the type and target.
    static Message chat(int32_t type, uint16_t target, const char* text, int32_t sender = 0)
    {
        kyv::ChatMessage message;
        message.type = type;
        message.target = target;
        message.sender = sender;
        message.text = halcyx::WideString(text);
        return message.toBytes();
    }
};

TEST_F(ServerTest, JoiningGivesAnIdAndTheLobbyAndDescriptionsAreNamedUniquelyWithFreeColours)
{
    ScriptedPeer& first = joinPeer();
    ASSERT_EQ(first.count(kyv::kMessageWelcome), 1u);
    EXPECT_EQ(i32At(first.ofType(kyv::kMessageWelcome)[0], 4), 1);
    EXPECT_EQ(first.count(kyv::kMessageLobbyState), 1u);

    joinDescribed(3, {"Ann", "Ann", "Ann"});
    // The first peer never described itself: it is not in the lobby.
    const kyv::LobbyStateMessage lobby = lastLobby(first);
    ASSERT_EQ(lobby.players.size(), 3u);
    EXPECT_STREQ(lobby.players[0].nameText(), "Ann");
    EXPECT_STREQ(lobby.players[1].nameText(), "Ann(1)");
    EXPECT_STREQ(lobby.players[2].nameText(), "Ann(2)");
    for (const PlayerInfo& p : lobby.players) {
        EXPECT_EQ(p.active, 1);
        EXPECT_EQ(p.networked, 1);
    }

    // The first peer, not yet described, holds colour 2 already: the third asking for it gets 3.
    EXPECT_EQ(lobby.players[0].colour, 0);
    EXPECT_EQ(lobby.players[1].colour, 1);
    EXPECT_EQ(lobby.players[2].colour, 3);

    // Asking for a colour another holds, or one outside the table, keeps the colour held; asking again
    // keeps the name.
    peers[1]->sendBytes(playerInfo("Ann", 5, 1));
    peers[2]->sendBytes(playerInfo("Ann", 5, 2));
    peers[3]->sendBytes(playerInfo("Bob", 99, 1));
    pump();
    const kyv::LobbyStateMessage again = lastLobby(first);
    ASSERT_EQ(again.players.size(), 3u);
    EXPECT_STREQ(again.players[0].nameText(), "Ann");
    EXPECT_EQ(again.players[0].colour, 5);
    EXPECT_STREQ(again.players[1].nameText(), "Ann(1)");
    EXPECT_EQ(again.players[1].colour, 1);
    EXPECT_STREQ(again.players[2].nameText(), "Bob");
    EXPECT_EQ(again.players[2].colour, 3);
}

// A name that fills its field still ends up unique: the counter takes the room of its last characters.
TEST_F(ServerTest, LongNamesStayUnique)
{
    const std::string longName(31, 'x');
    joinDescribed(2, {longName, longName});
    const kyv::LobbyStateMessage lobby = lastLobby(*peers[0]);
    ASSERT_EQ(lobby.players.size(), 2u);
    EXPECT_EQ(std::string(lobby.players[0].nameText()), longName);
    EXPECT_EQ(std::string(lobby.players[1].nameText()), std::string(28, 'x') + "(1)");
}

// A description changes only the client's own fields.
TEST_F(ServerTest, ADescriptionSetsOnlyClientFieldsAndAfterStartKeepsTeamAndSeat)
{
    joinDescribed(2);
    const int32_t id = idOf(*peers[0]);
    PlayerInfo forged;
    forged.setName("Mallory");
    forged.ready = 1;
    forged.team = 5;
    forged.missionPlayer = 3;
    forged.peer = 777;
    forged.playerId = idOf(*peers[1]);
    forged.observer = 1;
    forged.inGame = 1;
    forged.loaded = 1;
    forged.squadReceived = 1;
    forged.outOfSync = 1;
    forged.networked = 0;
    forged.active = 0;
    kyv::PlayerInfoMessage message;
    message.info = forged;
    peers[0]->sendBytes(message.toBytes());
    pump();
    const PlayerInfo* entry = server->findPlayer(peers[0]->peer());
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->nameText(), "Mallory");
    EXPECT_EQ(entry->team, 5);
    EXPECT_EQ(entry->missionPlayer, 3);
    EXPECT_EQ(entry->playerId, id);
    EXPECT_EQ(entry->peer, peers[0]->peer());
    EXPECT_EQ(entry->observer, 0);
    EXPECT_EQ(entry->inGame, 0);
    EXPECT_EQ(entry->loaded, 0);
    EXPECT_EQ(entry->squadReceived, 0);
    EXPECT_EQ(entry->outOfSync, 0);
    EXPECT_EQ(entry->networked, 1);
    EXPECT_EQ(entry->active, 1);

    server->startGame(true);
    pump();
    makeWorld();
    message.info.team = 2;
    message.info.missionPlayer = 1;
    message.info.setName("Eve");
    peers[0]->sendBytes(message.toBytes());
    pump();
    EXPECT_EQ(entry->team, 5);
    EXPECT_EQ(entry->missionPlayer, 3);
    EXPECT_STREQ(entry->nameText(), "Eve");
}

TEST_F(ServerTest, StartingWithAPlayerNotReadyRaisesAndSendsNothing)
{
    joinDescribed(2);
    peers[1]->sendBytes(playerInfo("P2", 1, 1, false));
    pump();
    const size_t before = peers[0]->received.size();
    try {
        server->startGame(false);
        FAIL() << "no error";
    } catch (const halcyx::XNetwork& error) {
        EXPECT_EQ(error.message().toUtf8(), "net_playersReady");
    }
    pump();
    EXPECT_EQ(peers[0]->received.size(), before);
    EXPECT_FALSE(server->isStarted());
    EXPECT_EQ(server->sessionData()[0], 0);

    peers[1]->sendBytes(playerInfo("P2", 1, 1, true));
    pump();
    server->startGame(false);
    pump();
    EXPECT_TRUE(server->isStarted());
    EXPECT_EQ(server->sessionData()[0] & 1, 1);
    for (auto& p : peers) {
        ASSERT_EQ(p->count(kyv::kMessageStart), 1u);
        EXPECT_EQ(server->findPlayer(p->peer())->inGame, 1);
    }
}

TEST_F(ServerTest, SquadsGoOutTogetherAndALobbyLeaveLetsTheGameStart)
{
    joinDescribed(3);
    server->startGame(true);
    pump();
    // Nothing goes out while the third has sent neither.
    EXPECT_EQ(peers[0]->count(kyv::kMessageSquads), 0u);
    for (size_t i = 0; i < 2; ++i) {
        peers[i]->sendBytes(squadOf(999)); // the id named is replaced by the sender's
        peers[i]->sendBytes(kyv::makeTypeMessage(kyv::kMessageLoaded));
    }
    pump();
    EXPECT_EQ(peers[0]->count(kyv::kMessageSquads), 0u);
    EXPECT_EQ(peers[0]->count(kyv::kMessageAllLoaded), 0u);
    EXPECT_FALSE(server->isRunning());

    const int32_t firstId = idOf(*peers[0]);
    const int32_t secondId = idOf(*peers[1]);
    peers.pop_back(); // the third leaves while loading
    pump();
    EXPECT_EQ(server->players().size(), 2u);
    EXPECT_TRUE(server->isRunning());
    EXPECT_EQ(peers[0]->count(kyv::kMessageAllLoaded), 1u);
    ASSERT_EQ(peers[0]->count(kyv::kMessageSquads), 1u);
    const Message squads = peers[0]->ofType(kyv::kMessageSquads)[0];
    EXPECT_EQ(i32At(squads, 4), 2);        // two blocks
    EXPECT_EQ(i32At(squads, 12), firstId); // each under its sender's id
    EXPECT_EQ(i32At(squads, 12 + i32At(squads, 8) + 4), secondId);
    EXPECT_TRUE(server->squadBlocks().empty());
}

// Every squad payload must be a whole record of a known kind naming a
// character: a listed stock file, or an inline record, which needs the
// session's custom characters. A squad that fails is refused and its sender
// kicked.
TEST_F(ServerTest, SquadPayloadsAreCheckedAndABadSquadGetsTheSenderKicked)
{
    struct Case {
        const char* name;
        Message payload;
        bool customChars;
        bool kept;
    };
    const Message stock = [] {
        const Message bytes = squadOf(0);
        kyv::SquadMessage message;
        message.fromBytes(bytes.data(), bytes.size());
        return message.payloads.at(0);
    }();
    const halcyx::String record = characterRecord();
    Message own{0, static_cast<uint8_t>(record.length()), static_cast<uint8_t>(record.length() >> 8), 0, 0};
    own.insert(own.end(), record.c_str(), record.c_str() + record.length());
    const std::vector<Case> cases = {
        {"stock", stock, false, true},
        {"inline, custom characters on", own, true, true},
        {"stock, not a listed file", {1, 2, 0, 0, 0, 'a', 'b'}, false, false},
        {"inline, not a character", {0, 2, 0, 0, 0, 'a', 'b'}, true, false},
        {"inline, custom characters off", {0, 2, 0, 0, 0, 'a', 'b'}, false, false},
        {"unknown kind", {2, 2, 0, 0, 0, 'a', 'b'}, true, false},
        {"length past the payload", {1, 3, 0, 0, 0, 'a', 'b'}, false, false},
        {"length short of the payload", {1, 1, 0, 0, 0, 'a', 'b'}, false, false},
        {"no length", {1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        server->options.customChars = c.customChars;
        joinDescribed(2);
        server->startGame(true);
        pump();
        kyv::SquadMessage squad;
        squad.payloads.push_back(c.payload);
        peers[0]->sendBytes(squad.toBytes());
        pump();
        EXPECT_EQ(server->squadBlocks().size(), c.kept ? 1u : 0u);
        EXPECT_EQ(peers[0]->lost, c.kept ? 0 : 1);
        EXPECT_EQ(server->players().size(), c.kept ? 2u : 1u);
    }
}

// Beside the structure, the session's rules: at most its squad size, each
// character within the points limit and naming only catalogue items. A squad
// that breaks one is refused and its sender kicked; the others play on.
TEST_F(ServerTest, SquadsBeyondTheSessionsRulesAreRefusedAndTheSenderKicked)
{
    const auto inlinePayload = [](const halcyx::String& record) {
        const uint32_t n = record.length();
        Message payload{0, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                        static_cast<uint8_t>(n >> 24)};
        payload.insert(payload.end(), record.c_str(), record.c_str() + n);
        return payload;
    };
    const Message stock = [] {
        const Message bytes = squadOf(0);
        kyv::SquadMessage message;
        message.fromBytes(bytes.data(), bytes.size());
        return message.payloads.at(0);
    }();
    // A record naming a knife, then the same with a file of the same length the catalogue does not list.
    Message knife = inlinePayload(characterRecord(kyv::AttributeChanges(), filetest::allowedKnife));
    Message bombs = knife;
    for (const std::string& from : {std::string("k\0n\0i\0f\0e", 9), std::string("knife")}) {
        const std::string to = from.size() == 5 ? "bombs" : std::string("b\0o\0m\0b\0s", 9);
        auto at = std::search(bombs.begin(), bombs.end(), from.begin(), from.end());
        if (at != bombs.end())
            std::copy(to.begin(), to.end(), at);
    }
    ASSERT_NE(knife, bombs);
    struct Case {
        const char* name;
        std::vector<Message> payloads;
        int32_t pointValue;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"two stock characters of two", {stock, stock}, 0, true},
        {"three of two", {stock, stock, stock}, 0, false},
        {"within the points", {stock}, 1000, true},
        {"one point over", {stock}, 1010, false},
        {"a catalogue item", {knife}, 0, true},
        {"an item off the catalogue", {bombs}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        server->options.customChars = true;
        server->options.maxSquadMembers = 2;
        server->options.gamePoints = 100;
        filetest::TestActor::pointValue = c.pointValue;
        joinDescribed(2);
        server->startGame(true);
        pump();
        kyv::SquadMessage squad;
        squad.payloads = c.payloads;
        peers[0]->sendBytes(squad.toBytes());
        // The other peer brings no character (the test actors' value is shared).
        peers[1]->sendBytes(kyv::SquadMessage().toBytes());
        pump();
        // Every squad in, one 204 goes out: with the refused one left out.
        ASSERT_EQ(peers[1]->count(kyv::kMessageSquads), 1u);
        EXPECT_EQ(i32At(peers[1]->ofType(kyv::kMessageSquads)[0], 4), c.kept ? 2 : 1);
        EXPECT_EQ(peers[0]->lost, c.kept ? 0 : 1);
        EXPECT_EQ(peers[1]->lost, 0) << "the other peer plays on";
        EXPECT_EQ(server->players().size(), c.kept ? 2u : 1u);
    }
}

// 0.35 s at 0.1 s per tick: the first tick is due at once, so ticks 1-4 run
// and the frame of tick 1 leaves; frames follow at ticks 5, 9 and 13.
TEST_F(ServerTest, TheFrameClockRunsFourTicksAndSendsFramesEveryFourth)
{
    startRunning(1);
    ASSERT_TRUE(server->isRunning());
    server->tick(0.35f, 0);
    pump();
    EXPECT_EQ(server->currentTick(), 4);
    std::vector<CommandFrame> frames = framesOf(*peers[0]);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].frame(), 1);
    EXPECT_EQ(frames[0].nextFrame(), 5);
    server->tick(0.9f, 0);
    pump();
    frames = framesOf(*peers[0]);
    ASSERT_EQ(frames.size(), 4u);
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].frame(), frames[i - 1].nextFrame());
        EXPECT_EQ(frames[i].frame(), 1 + 4 * static_cast<int32_t>(i));
    }
    // The step is limited to the world's maximum frame time; a paused world runs one tick.
    kyv::World::current->maxFrameStep = 0.1f;
    const int32_t before = server->currentTick();
    server->tick(5.0f, 0);
    EXPECT_EQ(server->currentTick(), before + 1);
    kyv::World::current->paused = 1;
    server->tick(0.1f, 0);
    server->tick(0.1f, 0);
    EXPECT_EQ(server->currentTick(), before + 3);
    server->tick(0.0f, 1); // a single tick runs even when none is due
    EXPECT_EQ(server->currentTick(), before + 4);
}

TEST_F(ServerTest, OnlyOwnersCommandsReachTheFrameAndFramesHoldAtMost1000)
{
    startRunning(2);
    ScriptedPeer& a = *peers[0];
    const uint16_t ownUnit = unitOf(idOf(a));
    const uint16_t otherUnit = unitOf(idOf(*peers[1]));
    GameCommand leave = moveOf(ownUnit);
    leave.code = GameCommand::PlayerLeft;
    a.sendBytes(commandsOf({moveOf(ownUnit, 1), moveOf(otherUnit, 2), leave, moveOf(0, 3), moveOf(60000, 4),
                            moveOf(unitOf(idOf(a), 1), 5)}));
    pump();
    ASSERT_EQ(server->pendingFrame().count(), 2);
    EXPECT_EQ(server->pendingFrame().command(0), moveOf(ownUnit, 1));
    EXPECT_EQ(server->pendingFrame().command(1), moveOf(unitOf(idOf(a), 1), 5));

    // 1500 commands in one frame's time: 1000 go now, the rest lead the next frame.
    std::vector<GameCommand> many(500, moveOf(ownUnit, 7));
    for (int i = 0; i < 3; ++i)
        a.sendBytes(commandsOf(many));
    pump();
    EXPECT_EQ(server->pendingFrame().count(), 1000);
    EXPECT_EQ(server->waitingCommands(), 502u);
    server->tick(0.1f, 0);
    pump();
    std::vector<CommandFrame> frames = framesOf(a);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].count(), 1000);
    EXPECT_EQ(server->pendingFrame().count(), 502);
    server->tick(0.4f, 0);
    pump();
    frames = framesOf(a);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].count(), 502);
    EXPECT_EQ(frames[1].command(501), moveOf(ownUnit, 7));

    // Without a world nothing is taken.
    kyv::World::current.reset();
    a.sendBytes(commandsOf({moveOf(ownUnit, 8)}));
    pump();
    EXPECT_EQ(server->pendingFrame().count(), 0);
}

TEST_F(ServerTest, ALeaveInPlayGivesOneLeaveCommandCarryingThePlayersId)
{
    startRunning(2);
    const int32_t leaver = idOf(*peers[1]);
    // The leaver's units are gone: its id still travels.
    kyv::World::current->findPlayerById(static_cast<uint32_t>(leaver))->members.clear();
    peers.pop_back();
    pump();
    ASSERT_EQ(server->players().size(), 2u);
    const PlayerInfo& kept = server->players()[1];
    EXPECT_EQ(kept.playerId, leaver);
    EXPECT_EQ(kept.peer, 0u);
    EXPECT_EQ(kept.networked, 0);
    server->tick(0.1f, 0);
    pump();
    const std::vector<CommandFrame> frames = framesOf(*peers[0]);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].count(), 1);
    EXPECT_EQ(frames[0].command(0).code, GameCommand::PlayerLeft);
    EXPECT_EQ(frames[0].command(0).parameterValue(), leaver);
    EXPECT_EQ(frames[0].command(0).actorIndex, 0);
}

TEST_F(ServerTest, AKickDisconnectsAndLaterMessagesAreDropped)
{
    startRunning(2);
    ScriptedPeer& bad = *peers[1];
    const halcyx::Network::Peer badPeer = bad.peer();
    const uint16_t badUnit = unitOf(idOf(bad));
    server->kickPlayer(badPeer);
    pump();
    EXPECT_EQ(bad.count(kyv::kMessageKick), 1u);
    EXPECT_EQ(bad.lost, 1);
    EXPECT_EQ(server->findPlayer(badPeer), nullptr);
    const size_t pending = static_cast<size_t>(server->pendingFrame().count()); // its leave command
    // Whatever still arrives under its peer, or from a peer never listed, is dropped.
    const Message commands = commandsOf({moveOf(badUnit)});
    server->receive(commands.data(), commands.size(), badPeer);
    server->receive(commands.data(), commands.size(), 4242);
    const Message line = chat(kyv::kMessageChatAll, 0, "hi");
    server->receive(line.data(), line.size(), badPeer);
    pump();
    EXPECT_EQ(static_cast<size_t>(server->pendingFrame().count()), pending);
    EXPECT_EQ(peers[0]->count(kyv::kMessageChatAll), 0u);
}

TEST_F(ServerTest, ChatReachesEveryoneTheTeamOrTheObserversAndCarriesTheSendersId)
{
    joinDescribed(4); // teams 1, 2, 1, 2
    // In the lobby, with no world, only lines to everyone reach anyone.
    peers[0]->sendBytes(chat(kyv::kMessageChatAll, 0, "all", 77));
    peers[0]->sendBytes(chat(kyv::kMessageChatTeam, 1, "team"));
    peers[0]->sendBytes(chat(kyv::kMessageChatPrivate, static_cast<uint16_t>(idOf(*peers[1])), "private"));
    pump();
    for (auto& p : peers) {
        ASSERT_EQ(p->count(kyv::kMessageChatAll), 1u);
        EXPECT_EQ(i32At(p->ofType(kyv::kMessageChatAll)[0], 4), idOf(*peers[0])); // the forged 77 is replaced
        EXPECT_EQ(p->count(kyv::kMessageChatTeam), 0u);
        EXPECT_EQ(p->count(kyv::kMessageChatPrivate), 0u);
    }

    runToPlay();
    ASSERT_TRUE(server->isRunning());
    kyv::World& world = *kyv::World::current;
    world.findPlayerById(idOf(*peers[3]))->info.observer = 1;
    for (auto& p : peers)
        p->received.clear();
    // A team line reaches the team's players; an observer's lines reach only observers.
    struct Case {
        size_t from;
        int32_t type;
        uint16_t target;
        std::vector<int> heard; // per peer
    };
    const std::vector<Case> cases = {
        {0, kyv::kMessageChatTeam, 1, {1, 0, 1, 0}}, {1, kyv::kMessageChatTeam, 2, {0, 1, 0, 1}},
        {0, kyv::kMessageChatAll, 0, {1, 1, 1, 1}},  {0, kyv::kMessageChatPrivate, 0, {1, 1, 1, 1}},
        {3, kyv::kMessageChatAll, 0, {0, 0, 0, 1}},  {3, kyv::kMessageChatTeam, 2, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " type " << c.type);
        for (auto& p : peers)
            p->received.clear();
        peers[c.from]->sendBytes(chat(c.type, c.target, "x"));
        pump();
        for (size_t i = 0; i < peers.size(); ++i)
            EXPECT_EQ(peers[i]->count(c.type), static_cast<size_t>(c.heard[i])) << "peer " << i;
    }
}

// A peer's message budget holds for one poll, however the server is polled.
TEST_F(ServerTest, APeersMessagesOverItsBudgetAreDroppedAndTheBudgetRenewsEachPoll)
{
    joinDescribed(2);
    const int32_t budget = kyv::Server::maxMessagesPerPeer;
    for (int32_t i = 0; i < budget + 10; ++i)
        peers[0]->sendBytes(chat(kyv::kMessageChatAll, 0, "x"));
    pump();
    EXPECT_EQ(peers[1]->count(kyv::kMessageChatAll), static_cast<size_t>(budget));
    kyv::NetworkServer& base = *server;
    for (int32_t round = 0; round < 2; ++round) {
        for (int32_t i = 0; i < budget; ++i)
            peers[0]->sendBytes(chat(kyv::kMessageChatAll, 0, "y"));
        base.poll();
        peers[1]->poll();
    }
    EXPECT_EQ(peers[1]->count(kyv::kMessageChatAll), static_cast<size_t>(3 * budget));
}

TEST_F(ServerTest, OneChecksumRidesInTheNextFrameAndOthersGoAsAMessage)
{
    startRunning(1);
    server->broadcastChecksums({1234}, 3);
    server->broadcastChecksums({}, 4);
    server->broadcastChecksums({5, 6}, 5);
    server->tick(0.1f, 0);
    pump();
    const std::vector<CommandFrame> frames = framesOf(*peers[0]);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].checksumFrame(), 3);
    EXPECT_EQ(frames[0].checksum(), 1234);
    const auto sums = peers[0]->ofType(kyv::kMessageChecksums);
    ASSERT_EQ(sums.size(), 2u);
    EXPECT_EQ(i32At(sums[0], 8), 0);
    EXPECT_EQ(i32At(sums[1], 8), 2);
}

TEST_F(ServerTest, ResetKeepsThePlayersWithAPeerForTheNextGame)
{
    startRunning(2);
    server->setHostPlayer(idOf(*peers[0]));
    peers.pop_back(); // stays listed without peer while running
    pump();
    server->tick(0.35f, 0);
    server->resetForNextGame();
    EXPECT_FALSE(server->isStarted());
    EXPECT_FALSE(server->isRunning());
    EXPECT_EQ(server->currentTick(), 0);
    EXPECT_EQ(server->nextFrameTick(), 1);
    EXPECT_EQ(server->sessionData()[0] & 1, 0);
    EXPECT_EQ(server->pendingFrame().count(), 0);
    ASSERT_EQ(server->players().size(), 1u);
    const PlayerInfo& host = server->players()[0];
    EXPECT_EQ(host.ready, 1);
    EXPECT_EQ(host.inGame, 0);
    EXPECT_EQ(host.loaded, 0);
    EXPECT_EQ(host.squadReceived, 0);
}

TEST_F(ServerTest, TheClockRecordReadsBackAndAnotherTagReadsNothing)
{
    startRunning(1);
    server->tick(0.55f, 0);
    MemoryStream stream;
    server->writeState(stream.out());
    const Message bytes = stream.bytes();
    ASSERT_GT(bytes.size(), 25u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "<SSG>");

    kyv::Server other;
    MemoryStream in(bytes);
    EXPECT_EQ(other.readState(in.in()), server->nextFrameTick());
    EXPECT_EQ(other.currentTick(), server->currentTick());
    EXPECT_EQ(other.elapsed(), server->elapsed());
    EXPECT_EQ(other.tickLength(), server->tickLength());
    EXPECT_EQ(other.nextTickTime(), server->nextTickTime());

    Message wrong = bytes;
    wrong[1] = 'X';
    kyv::Server third;
    MemoryStream wrongIn(wrong);
    EXPECT_EQ(third.readState(wrongIn.in()), 0);
    EXPECT_EQ(third.nextFrameTick(), 1);
}

} // namespace
} // namespace nettest
