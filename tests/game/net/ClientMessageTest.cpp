// The client's handling of the server's messages: the handshake with a real
// server, refused versions and violent sessions, the lobby's mission path,
// the order the handlers keep (squads and all-loaded only after the start,
// commands only after all-loaded), chat shown as typed, out-of-sync boxes,
// squads read bounded, and a squad that cannot be placed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/net/MessageWriter.h"
#include "game/net/Recording.h"
#include "game/net/Server.h"
#include "game/net/SquadsMessage.h"
#include "game/world/World.h"
#include "halcyx/gui/FormattedText.h"
#include "tests/game/net/ClientFixture.h"
#include "tests/game/net/ServerFixture.h"
#include "tests/support/window/TestFont.h"

namespace {

using clienttest::ClientFixture;
using clienttest::Message;
using clienttest::RecordingScreen;
using halcyx::WideString;
using kyv::Client;

// The characters are copied into a std::string, so the checks compare by content and print
// readably, and the result does not depend on how long the narrowed text lives.
std::string narrow(const WideString& text)
{
    return text.toNarrow().chars();
}

// ---- The handshake with a real server

class ClientHandshakeTest : public nettest::ServerFixture {};

// A real server answers here instead of the fixture's scripted messages, so the test covers the
// whole exchange: join, welcome, the client's description of itself, then the lobby listing it.
// The name is set before joining, because the description sent after the welcome carries it.
TEST_F(ClientHandshakeTest, WelcomeThenDescriptionThenLobbyWithTheClientsOwnRecord)
{
    halcyx::RefPtr<halcyx::LoopbackNetwork> net = halcyx::createLoopbackNetwork();
    Client client(nullptr);
    client.ownPlayer().setName("Vera");
    client.setNetwork(net.get(), WideString());
    client.join(WideString(), nullptr);
    // The server is polled first, so what it sends can be read by the client in the same round,
    // while the client's own messages wait for the server's next poll. The exchange goes back and
    // forth more than once, so a single round would not finish it.
    for (int i = 0; i < 4; ++i) {
        server->poll();
        client.poll();
    }
    ASSERT_NE(client.playerId(), 0);
    // The server finds a player by the peer number of its network, while the client knows itself
    // by the player id from the welcome. The test looks up one side by each.
    const kyv::PlayerInfo* entry = server->findPlayer(net->ownPeer());
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->nameText(), "Vera") << "the client described itself after the welcome";
    ASSERT_EQ(client.players().size(), 1u);
    EXPECT_EQ(client.players()[0].playerId, client.playerId());
    EXPECT_STREQ(client.ownPlayer().nameText(), "Vera");
    EXPECT_EQ(client.ownPlayer().playerId, client.playerId());
    // The first four bytes of a message are its type, so more than four means that the recorded
    // lobby has a body.
    EXPECT_FALSE(client.recording().lobbyMessage().size() <= 4) << "the lobby is recorded";
    client.disconnect();
}

// ---- Welcome and lobby

using ClientMessageTest = ClientFixture;

// Versions 2 and 4 are the neighbours of the accepted 3, so the comparison must be for equality: a
// newer server is refused just like an older one. The same client, closed by both refusals, still
// answers the last welcome, and the single player info counted is that answer.
TEST_F(ClientMessageTest, OnlyTheProtocolsOwnVersionIsAnswered)
{
    for (int32_t version : {2, 4}) {
        SCOPED_TRACE(version);
        deliver(clienttest::welcome(7, version));
        EXPECT_EQ(host.count(kyv::kMessagePlayerInfo), 0u);
        ASSERT_FALSE(client->shownMessages().empty());
        EXPECT_EQ(narrow(client->shownMessages().back()), "net_incorrectVersion");
        EXPECT_TRUE(client->isClientClosed());
    }
    deliver(clienttest::welcome(7, 3));
    EXPECT_EQ(host.count(kyv::kMessagePlayerInfo), 1u);
    EXPECT_EQ(client->playerId(), 7);
}

TEST_F(ClientMessageTest, AViolenceLockRefusesAViolentSessionUnlessTheClientHostsIt)
{
    // The option is global and stays set for the two clients made further down. What lets them in
    // is therefore the lobby's last argument of 0 for one and the server it owns for the other.
    kyv::options.violenceLocked = true;
    deliver(clienttest::welcome(1));
    deliver(clienttest::lobby({clienttest::playerRecord(1, "A")}, "missions/demo.mis", 1));
    EXPECT_TRUE(client->players().empty());
    EXPECT_TRUE(client->isClientClosed());
    EXPECT_EQ(narrow(client->shownMessages().back()), "net_tooViolent");
    EXPECT_FALSE(client->isJoined()) << "the session is left";

    // Not violent, or hosted here: taken.
    Client calm(nullptr);
    // The client has no network, so the bytes go straight into receive. Both temporary messages
    // live until the end of the full expression, which keeps the data pointer valid during the
    // call.
    calm.receive(clienttest::lobby({clienttest::playerRecord(1, "A")}, "missions/demo.mis", 0).data(),
                 clienttest::lobby({clienttest::playerRecord(1, "A")}, "missions/demo.mis", 0).size(), 0);
    EXPECT_EQ(calm.players().size(), 1u);
    Client hosting(nullptr);
    // Holding a server is enough to count as the host; this one has neither a network nor a
    // started session.
    hosting.setServer(std::make_unique<kyv::Server>());
    const Message violent = clienttest::lobby({clienttest::playerRecord(1, "A")}, "missions/demo.mis", 1);
    hosting.receive(violent.data(), violent.size(), 0);
    EXPECT_EQ(hosting.players().size(), 1u);
    EXPECT_FALSE(hosting.isClientClosed());
}

TEST_F(ClientMessageTest, TheLobbysMissionMustBeAMissionFileInsideTheMissionsFolder)
{
    // Letter case and the kind of slash do not matter, and an empty path passes. Refused are
    // absolute paths, a drive letter, a step upwards even behind the right folder, another folder
    // or extension, and a file name that is nothing but the extension.
    const struct {
        const char* path;
        bool taken;
    } cases[] = {
        {"missions/demo.mis", true},  {"MISSIONS\\sub\\Demo.MIS", true}, {"", true}, // no mission chosen yet
        {"/etc/demo.mis", false},     {"C:/missions/demo.mis", false},   {"missions/../user/x.mis", false},
        {"missions/demo.sav", false}, {"maps/demo.mis", false},          {"missions/.mis", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case needs its own client, since a refusal leaves the client closed and its message
        // in the list, and an accepted lobby leaves its players.
        Client joined(nullptr);
        const Message message = clienttest::lobby({clienttest::playerRecord(1, "A")}, c.path);
        joined.receive(message.data(), message.size(), 0);
        EXPECT_EQ(joined.players().size(), c.taken ? 1u : 0u);
        EXPECT_EQ(joined.isClientClosed(), !c.taken);
        // An accepted path is kept exactly as it was sent: the backslashes and capitals of the
        // second case come back unchanged.
        if (c.taken)
            EXPECT_EQ(narrow(joined.missionPath()), c.path);
        else
            EXPECT_EQ(narrow(joined.shownMessages().back()), "net_badMission");
    }
}

// A single player's recording played back may name a mission anywhere in the content (a campaign's), never one
// outside it.
TEST_F(ClientMessageTest, ASinglePlayersRecordingNamesAMissionFileInsideTheContent)
{
    const struct {
        const char* path;
        bool taken;
    } cases[] = {
        {"campaigns/core/outpost.mis", true}, {"missions/demo.mis", true},    {"/etc/demo.mis", false},
        {"C:/missions/demo.mis", false},      {"campaigns/../../x.mis", false}, {"campaigns/x.sav", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Message lobby = clienttest::lobby({clienttest::playerRecord(1, "A")}, c.path);
        kyv::Recording recording;
        recording.setLobbyMessage(lobby.data(), lobby.size());
        // The local flag is what widens the check from the missions folder to the whole content.
        // Steps upwards, absolute paths and other extensions stay refused.
        recording.setLocalGame(true);
        // Only the lobby's check is looked at: no world opens the mission.
        std::unique_ptr<kyv::World> world = std::move(kyv::World::current);
        Client played(nullptr);
        played.playRecording(recording, false);
        // The world goes back before the checks, so the next case can set it aside again and the
        // fixture finds it current at the end.
        kyv::World::current = std::move(world);
        EXPECT_EQ(played.isClientClosed(), !c.taken);
        if (c.taken)
            EXPECT_EQ(narrow(played.missionPath()), c.path);
        else
            EXPECT_EQ(narrow(played.shownMessages().back()), "net_badMission");
    }
}

// The welcome gives id 2, so the second record is the client's own. From it the client takes the
// team but not the name: it stays "Mine" although the lobby says "Renamed".
TEST_F(ClientMessageTest, TheClientKeepsItsOwnNameAndTheLobbysOptionsAreClamped)
{
    client->ownPlayer().setName("Mine");
    deliver(clienttest::welcome(2));
    kyv::LobbyStateMessage message;
    message.missionPath = "missions/demo.mis";
    message.players = {clienttest::playerRecord(1, "Host"), clienttest::playerRecord(2, "Renamed")};
    message.players[1].team = 3;
    Message bytes = message.toBytes();
    // The bandwidth (ticks per frame) far beyond what the screens allow.
    bytes[4 + 4] = 0xFF;
    bytes[4 + 5] = 0xFF;
    deliver(bytes);
    ASSERT_EQ(client->players().size(), 2u);
    EXPECT_STREQ(client->ownPlayer().nameText(), "Mine");
    EXPECT_EQ(client->ownPlayer().team, 3);
    // The expected value comes from the same bytes read and clamped by GameOptions itself, so the
    // test need not know the bound. The check against 0xFFFF then proves that clamping changed
    // something.
    kyv::GameOptions clamped;
    clamped.fromBytes(bytes.data() + 4, 88);
    clamped.clampToBounds();
    EXPECT_EQ(client->gameOptions().bandwidth, clamped.bandwidth);
    EXPECT_NE(client->gameOptions().bandwidth, 0xFFFF);

    // A lobby cut short leaves the list empty.
    bytes.resize(bytes.size() - 1);
    // The two players taken from the whole lobby before it go as well: a failed read does not
    // leave the older list standing.
    deliver(bytes);
    EXPECT_TRUE(client->players().empty());
}

TEST_F(ClientMessageTest, AKickOrALostSessionLeavesTheSessionAndClosesTheClient)
{
    deliver(kyv::makeTypeMessage(kyv::kMessageKick));
    EXPECT_FALSE(client->isJoined());
    EXPECT_TRUE(client->isClientClosed());
    EXPECT_EQ(narrow(client->shownMessages().back()), "net_kicked");

    // The second client never joined; sessionLost is called directly to show that closing does not
    // depend on a kick message or on an open session.
    Client lost(nullptr);
    RecordingScreen* screen = new RecordingScreen(&lost);
    lost.sessionLost();
    EXPECT_EQ(narrow(lost.shownMessages().back()), "net_lostSession");
    EXPECT_TRUE(lost.isClientClosed()) << "without a game screen the client's window closes";
    EXPECT_EQ(lost.findClientWindow(), nullptr);
    (void)screen;
}

// The value 7 is cast in from outside the known modes. The flag is cleared first, so the 1 found
// afterwards must come from runMode.
TEST_F(ClientMessageTest, AnUnknownRunModeOnlySetsTheSessionFlag)
{
    kyv::World::current->sessionFlag = 0;
    client->runMode(static_cast<Client::Mode>(7));
    EXPECT_EQ(kyv::World::current->sessionFlag, 1);
    EXPECT_TRUE(client->isJoined()) << "nothing else happened";
}

// ---- Order of the game's messages

TEST_F(ClientMessageTest, SquadsAndAllLoadedCountOnlyAfterTheStartAndCommandsOnlyAfterAllLoaded)
{
    deliver(clienttest::welcome(1));
    deliver(clienttest::lobby({clienttest::playerRecord(1, "A")}, ""));
    // The same squad bytes are delivered before and after the start, so only their place in the
    // order can make the difference.
    kyv::SquadsMessage squads;
    squads.squads.resize(1);
    squads.squads[0].playerId = 1;
    deliver(squads.toBytes());
    EXPECT_TRUE(client->squads().empty()) << "204 before 203 is ignored";
    EXPECT_FALSE(client->spawned());
    deliver(kyv::makeTypeMessage(kyv::kMessageAllLoaded));
    EXPECT_FALSE(client->allLoaded()) << "206 before 203 is ignored";

    client->commandSimple(kyv::EntityHandle(3, 1), 1);
    EXPECT_TRUE(client->outgoingCommands().empty());

    RecordingScreen* screen = new RecordingScreen(client.get());
    deliver(clienttest::start(1234));
    EXPECT_EQ(screen->starts, 1);
    // The number carried by the start message ends up in the reserved field of the options.
    EXPECT_EQ(client->gameOptions().reserved, 1234);
    deliver(squads.toBytes());
    ASSERT_EQ(client->squads().size(), 1u);
    EXPECT_EQ(client->squads()[0].playerId, 1);
    EXPECT_TRUE(client->spawned());
    EXPECT_TRUE(client->awaitingView());

    // The view settles at the next frame: 205 goes out once.
    client->onUpdate();
    // The second update would send another 205 if the first did not end the wait for the view. The
    // host counts only what has been delivered, so pump comes before the check.
    client->onUpdate();
    pump();
    EXPECT_EQ(host.count(kyv::kMessageLoaded), 1u);

    client->commandSimple(kyv::EntityHandle(3, 1), 1);
    EXPECT_TRUE(client->outgoingCommands().empty()) << "dropped before 206";
    deliver(kyv::makeTypeMessage(kyv::kMessageAllLoaded));
    EXPECT_TRUE(client->allLoaded());
    client->commandSimple(kyv::EntityHandle(3, 1), 1);
    // The same command was given three times: before the start, after it, and after 206. Only the
    // last is queued, so early commands are dropped and not held back until the game is ready.
    ASSERT_EQ(client->outgoingCommands().size(), 1u);
    EXPECT_EQ(client->outgoingCommands()[0].actorIndex, 3);
}

TEST_F(ClientMessageTest, SquadBlocksAreReadWithinTheMessageAndCountsAreUnsigned)
{
    deliver(clienttest::start(1));
    // Two blocks: the first whole, the second claiming more bytes than remain.
    kyv::MessageWriter message(kyv::kMessageSquads);
    // Behind the count, each block is its length in bytes followed by its body. The first body is
    // 8 bytes: the player id 5 and a zero.
    message.u32(2);
    message.u32(8);
    message.u32(5);
    message.u32(0);
    // With type, count and the first block read, the position is 24. Adding this length in 32 bits
    // would wrap to 8 and seem to fit, so it has to be compared with the four bytes that remain.
    message.u32(0xFFFFFFF0u);
    message.u32(6);
    Message bytes = message.take();
    deliver(bytes);
    // The whole block before the bad one is kept; reading stops there without dropping it.
    ASSERT_EQ(client->squads().size(), 1u);
    EXPECT_EQ(client->squads()[0].playerId, 5);

    // A count with the top bit set is a huge unsigned count, refused by the bytes left.
    kyv::MessageWriter huge(kyv::kMessageSquads);
    huge.u32(0x80000001u);
    huge.u32(8);
    huge.u32(5);
    huge.u32(0);
    deliver(huge.take());
    // Here the block of player 5 is whole too, yet it is not taken, and the squad left by the
    // message before is gone: an impossible count refuses the entire list.
    EXPECT_TRUE(client->squads().empty());

    // A player id with the top bit set stays that id.
    kyv::MessageWriter high(kyv::kMessageSquads);
    high.u32(1);
    high.u32(8);
    high.u32(0x80000005u);
    high.u32(0);
    deliver(high.take());
    ASSERT_EQ(client->squads().size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(client->squads()[0].playerId), 0x80000005u);
}

// The clash lies in the lobby records, not in the squads: even a message without squads makes the
// world seat its players. The failure must stay inside the client, so delivering does not throw,
// and the text kept in gameError is the one shown last.
TEST_F(ClientMessageTest, ASquadTheWorldCannotPlaceEndsTheGameWithItsErrorShown)
{
    // A single-player world where two records both ask for seat 1.
    kyv::World& world = *kyv::World::current;
    world.resizePlayers(2);
    kyv::PlayerInfo first = clienttest::playerRecord(1, "A");
    kyv::PlayerInfo second = clienttest::playerRecord(2, "B");
    first.missionPlayer = 1;
    second.missionPlayer = 1;
    deliver(clienttest::lobby({first, second}, ""));
    deliver(clienttest::start(1));
    kyv::SquadsMessage squads;
    EXPECT_NO_THROW(deliver(squads.toBytes()));
    EXPECT_FALSE(client->spawned());
    EXPECT_FALSE(client->awaitingView());
    EXPECT_FALSE(client->gameError().isEmpty());
    ASSERT_FALSE(client->shownMessages().empty());
    EXPECT_EQ(narrow(client->shownMessages().back()), narrow(client->gameError()));
}

TEST_F(ClientMessageTest, AStartClearsTheFramesOfEarlierGamesAndKeepsTheLobby)
{
    deliver(clienttest::welcome(1));
    deliver(clienttest::lobby({clienttest::playerRecord(1, "A")}, ""));
    seatPlayers({clienttest::playerRecord(1, "A")});
    deliver(clienttest::start(1));
    // The flag is set directly in place of the 206 message, and the world is put at tick 1, where
    // the delivered frame is due, so that executeFrame carries it out and records it.
    client->setAllLoaded(true);
    deliver(clienttest::frameMessage(1, 2));
    kyv::World& world = *kyv::World::current;
    world.tickCount = 1;
    ASSERT_TRUE(client->executeFrame(world));
    ASSERT_EQ(client->recording().frames().size(), 1u);
    // This is a copy, so it still holds the old bytes when the recording is compared after the
    // second start. That start replaces the first start message and clears the frames, but leaves
    // the lobby.
    const Message lobbyKept = client->recording().lobbyMessage();

    deliver(clienttest::start(2));
    EXPECT_TRUE(client->recording().frames().empty());
    EXPECT_EQ(client->recording().lobbyMessage(), lobbyKept);
    EXPECT_EQ(client->recording().startMessage(), clienttest::start(2));
}

// ---- Chat and out of sync

TEST_F(ClientMessageTest, ChatIsShownAsTypedWhateverMarkupItHolds)
{
    deliver(clienttest::welcome(1));
    deliver(clienttest::lobby({clienttest::playerRecord(1, "A"), clienttest::playerRecord(2, "<col:9>~Eve")}, ""));
    RecordingScreen* screen = new RecordingScreen(client.get());
    deliver(clienttest::chat(kyv::kMessageChatAll, 2, 0, u"<col:-1>red<p-> ~x"));
    ASSERT_EQ(screen->chats.size(), 1u);
    // Each "<" and "~" is doubled so that the text layout takes it as a plain character, while ">"
    // stays single. The sender's name gets the same treatment in the line below.
    EXPECT_EQ(narrow(screen->chats[0].message), "<<col:-1>red<<p-> ~~x");
    const std::string line = narrow(screen->chats[0].line);
    EXPECT_NE(line.find("<<col:9>~~Eve:"), std::string::npos) << line;
    EXPECT_EQ(screen->chats[0].team, 0);
    EXPECT_EQ(narrow(client->chatLog()), line);

    // 301 is a team line; 300 shows only without a recipient.
    deliver(clienttest::chat(kyv::kMessageChatTeam, 2, 1, u"t"));
    deliver(clienttest::chat(kyv::kMessageChatPrivate, 2, 3, u"private"));
    deliver(clienttest::chat(kyv::kMessageChatPrivate, 2, 0, u"all"));
    // The three are the first line, "t" and "all"; the private line to player 3 is not among them.
    ASSERT_EQ(screen->chats.size(), 3u);
    EXPECT_EQ(screen->chats[1].team, 1);
    EXPECT_EQ(narrow(screen->chats[2].message), "all");

    // Laid out as the chat boxes lay it out, the line shows exactly the characters typed.
    const halcyx::RefPtr<windowtest::TestFont> font = halcyx::makeRef<windowtest::TestFont>();
    // The last text already holds doubled marks. Its 7 characters become the 11 of "a<<<<b~~~~c"
    // and must be laid out as 7 again. The wrap width is large so that no line break disturbs the
    // count.
    for (const char16_t* typed : {u"<b>", u"~", u"a<<b~~c"}) {
        deliver(clienttest::chat(kyv::kMessageChatAll, 2, 0, typed));
        halcyx::FormattedText shown;
        shown.setFont(font.get());
        shown.setWrapWidth(1000);
        shown.append(screen->chats.back().message);
        ASSERT_EQ(shown.lineCount(), 1u) << narrow(typed);
        EXPECT_EQ(shown.lines()[0].charCount, std::u16string(typed).size()) << narrow(typed);
    }
}

TEST_F(ClientMessageTest, AChatOfALiveUnitGoesToTheUnitAndAStaleOrHighIndexOneToTheLog)
{
    deliver(clienttest::lobby({clienttest::playerRecord(2, "B")}, ""));
    RecordingScreen* screen = new RecordingScreen(client.get());
    seatPlayers({clienttest::playerRecord(2, "B")});
    clienttest::CommandedEntity* unit = addUnit(1);
    deliver(clienttest::chat(kyv::kMessageChatAll, 2, 0, u"hi", unit->handle()));
    EXPECT_EQ(screen->units.size(), 1u);
    // Same index but the next serial: the slot holds a live unit, only not the one addressed, so
    // the serial must be compared as well. The handle after it has an index of 0xFFFF, which must
    // be checked against the table before any lookup.
    const kyv::EntityHandle stale(unit->handle().index(), static_cast<uint16_t>(unit->handle().serial() + 1));
    deliver(clienttest::chat(kyv::kMessageChatAll, 2, 0, u"a", stale));
    deliver(clienttest::chat(kyv::kMessageChatAll, 2, 0, u"b", kyv::EntityHandle(0xFFFF, 0xFFFF)));
    EXPECT_EQ(screen->units.size(), 1u);
    // Just the two lines without a live unit are here, so "hi" went to its unit alone and was not
    // logged too.
    EXPECT_EQ(screen->chats.size(), 2u);
}

// Reports are remembered by player: the repeated one for player 2 adds no box, the client's own
// gets a different text, and an id that is not in the lobby shows nothing. Five deliveries of
// reports and lobby data thus leave two boxes.
TEST_F(ClientMessageTest, OutOfSyncShowsOnceForEachPlayer)
{
    deliver(clienttest::welcome(1));
    deliver(clienttest::lobby({clienttest::playerRecord(1, "A"), clienttest::playerRecord(2, "B")}, ""));
    kyv::OutOfSyncMessage other;
    other.playerId = 2;
    deliver(other.toBytes());
    deliver(other.toBytes());
    ASSERT_EQ(client->shownMessages().size(), 1u);
    EXPECT_EQ(narrow(client->shownMessages()[0]), "out_of_sync");
    kyv::OutOfSyncMessage own;
    own.playerId = 1;
    deliver(own.toBytes());
    other.playerId = 9; // nobody
    deliver(other.toBytes());
    ASSERT_EQ(client->shownMessages().size(), 2u);
    EXPECT_EQ(narrow(client->shownMessages()[1]), "my_out_of_sync");
}

} // namespace
