/*
 * Replays one scripted three-peer game many times, each time with a different piece of
 * misbehaviour from the third peer, and compares what the other two received with a recording of
 * an undisturbed game. play() rebuilds the server, takes it from the lobby through start and
 * loading to three ticks, and calls the given function at one of three points on the way.
 * baseline() has to run first, because it fills the recordings that the later comparisons read.
 * Rows that need only the standard comparison sit in a table; rows where the server's answer must
 * be examined have a block of their own.
 */
#pragma once
// A server, two honest peers and one hostile peer in one process, over
// loopback networks or over TCP/IP on 127.0.0.1. Each row plays one attack
// into the same scripted game; unless the row checks an outcome of its own,
// the honest peers must receive exactly what they receive when nobody
// attacks: the same frames, squads, chat and final lobby.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "game/net/CharacterDeltaMessage.h"
#include "game/net/ChatMessage.h"
#include "game/net/LobbyStateMessage.h"
#include "game/net/OutOfSyncMessage.h"
#include "tests/game/net/NetTestBytes.h"
#include "tests/game/net/ServerFixture.h"

namespace nettest {

using kyv::GameCommand;

// The point where play() calls the attack. lobby comes after the three descriptions are delivered,
// started after the world is made but before the squads are sent, and running after the loaded
// messages and before the first tick.
enum class Phase { lobby, started, running };

class HostilePeerTest : public ServerFixture {
public:
    // Roles follow join order, so these need the three joins that play() makes. Fetch the peer
    // again after each play() instead of keeping the reference, since every play joins new peers.
    ScriptedPeer& honestA() { return *peers[0]; }
    ScriptedPeer& honestB() { return *peers[1]; }
    ScriptedPeer& hostile() { return *peers[2]; }

    // What an honest peer saw of the game.
    struct Seen {
        // Order is compared within each list but not between lists: a squads message that arrived
        // on the other side of a chat line would still compare equal.
        std::vector<Message> frames, squads, chat, allLoaded, outOfSync;
        Message lastLobby;
        bool operator==(const Seen&) const = default;
    };
    static Seen seenBy(const ScriptedPeer& p)
    {
        Seen s;
        s.frames = p.ofType(kyv::kMessageFrame);
        s.squads = p.ofType(kyv::kMessageSquads);
        // Chat is gathered type by type (private, team, all), so the order between lines of
        // different types is lost while the order within a type is kept.
        for (int32_t type : {kyv::kMessageChatPrivate, kyv::kMessageChatTeam, kyv::kMessageChatAll})
            for (const Message& m : p.ofType(type))
                s.chat.push_back(m);
        s.allLoaded = p.ofType(kyv::kMessageAllLoaded);
        s.outOfSync = p.ofType(kyv::kMessageOutOfSync);
        const auto lobbies = p.ofType(kyv::kMessageLobbyState);
        // Peer ids differ from play to play: the lobby is compared without them.
        kyv::LobbyStateMessage lobby;
        // With no lobby state, or one that can't be read, lastLobby stays empty. Two such views
        // count as equal in this field.
        if (!lobbies.empty() && lobby.fromBytes(lobbies.back().data(), lobbies.back().size())) {
            for (kyv::PlayerInfo& info : lobby.players)
                info.peer = 0;
            // Writing the parsed lobby out again, with the peer ids zeroed, turns the comparison
            // into a plain byte comparison of all the other fields.
            s.lastLobby = lobby.toBytes();
        }
        return s;
    }

    // Plays the scripted game on a fresh server, the attack at its phase.
    void play(Phase phase, const std::function<void()>& attack)
    {
        // The fixture's own SetUp has already run when a test body starts, so it is torn down
        // first. Each play then begins with no players, frames or messages left from the play
        // before.
        TearDown();
        SetUp();
        for (int i = 0; i < 3; ++i)
            joinPeer();
        const char* names[] = {"A", "B", "H"};
        // The index gives each peer its own second argument, and the third becomes 1, 2, 1 for A,
        // B and H. Rows that want to repeat H's description therefore pass 2 and 1.
        for (int i = 0; i < 3; ++i)
            peers[static_cast<size_t>(i)]->sendBytes(playerInfo(names[i], i, static_cast<uint16_t>(i % 2 + 1)));
        pump();
        if (phase == Phase::lobby && attack) {
            attack();
            pump();
        }
        server->startGame(true);
        pump();
        // The world exists only from here on, so an attack in the lobby phase runs without one,
        // while the later phases can look up units.
        makeWorld();
        if (phase == Phase::started && attack) {
            attack();
            pump();
        }
        // An attack in the started phase may have got its sender kicked. A peer that is no longer
        // listed sends no squad, so the squads message then holds only the remaining players'
        // blocks.
        for (auto& p : peers)
            if (server->findPlayer(p->peer()))
                p->sendBytes(squadOf(idOf(*p)));
        pump();
        for (auto& p : peers)
            p->sendBytes(kyv::makeTypeMessage(kyv::kMessageLoaded));
        pump();
        if (phase == Phase::running && attack) {
            attack();
            pump();
        }
        // Each round queues three commands, one from A and two from B, then ticks once. The
        // parameter f differs per round, so a command that slips into another frame changes the
        // recorded bytes. What an attack in the running phase sends is pumped before round 0 and
        // so is ahead of all of this.
        for (int f = 0; f < 3; ++f) {
            honestA().sendBytes(commandsOf({moveOf(unitOf(idA), f)}));
            honestB().sendBytes(commandsOf({moveOf(unitOf(idB), f), moveOf(unitOf(idB, 1), f)}));
            kyv::ChatMessage line;
            line.text = halcyx::WideString("hello");
            honestA().sendBytes(line.toBytes());
            pump();
            server->tick(0.4f, 0);
            pump();
        }
    }

    // The honest peers' view of an unattacked game.
    void baseline()
    {
        // With no function to call, the phase makes no difference.
        play(Phase::running, nullptr);
        expectedA = seenBy(honestA());
        expectedB = seenBy(honestB());
        // These guard the recording itself: two views that were both empty would match each other
        // and let every later row pass without testing anything.
        ASSERT_EQ(expectedA.frames.size(), 3u);
        ASSERT_EQ(expectedA.squads.size(), 1u);
    }
    void expectUnchanged()
    {
        EXPECT_TRUE(seenBy(honestA()) == expectedA);
        EXPECT_TRUE(seenBy(honestB()) == expectedB);
        // Being ignored is the expected treatment here. A row whose message makes the server drop
        // the hostile peer fails, even if the honest peers noticed nothing.
        EXPECT_EQ(hostile().lost, 0);
    }

    // Sends every cut of the message below its full length.
    void sendCuts(const Message& full)
    {
        // Runs from the empty message up to one byte short, so a 4-byte message gives cuts of 0,
        // 1, 2 and 3 bytes. The full message is never sent, because it could be valid and change
        // the game.
        for (size_t n = 0; n < full.size(); ++n)
            hostile().sendBytes(Message(full.begin(), full.begin() + static_cast<ptrdiff_t>(n)));
    }
    int32_t hostileId() { return idOf(hostile()); }
    Message delta(uint16_t entity, size_t bytes)
    {
        // The contents are only filler. The rows using this depend on the length and on who owns
        // the entity.
        kyv::CharacterDeltaMessage message;
        message.entityIndex = entity;
        message.delta.assign(bytes, 0x5A);
        return message.toBytes();
    }
    Message chatLine(int32_t type, uint16_t target, const char* text)
    {
        kyv::ChatMessage message;
        message.type = type;
        message.target = target;
        message.text = halcyx::WideString(text);
        return message.toBytes();
    }

    // The rows that must leave the honest peers' game unchanged.
    void attacksLeaveTheHonestGameUnchanged();
    // The rows whose attack has an outcome of its own.
    void attacksWithTheirOwnOutcome();

    // Filled by baseline() and only read afterwards. The outcome rows also use their sizes to tell
    // how many lines belong to the script.
    Seen expectedA, expectedB;
    // Player ids by join order (the same in every play).
    const int32_t idA = 1, idB = 2, idH = 3;
};

// One table row. The function receives the fixture instead of capturing it, so units and peers are
// looked up while the play is under way and belong to the current world and server.
struct Attack {
    const char* name;
    Phase phase;
    std::function<void(HostilePeerTest&)> act;
};

// Defined in the header, so it has to be inline to let more than one source file include it.
inline void HostilePeerTest::attacksLeaveTheHonestGameUnchanged()
{
    baseline();
    const std::vector<Attack> attacks = {
        // Malformed.
        {"every type cut short", Phase::running,
         [](HostilePeerTest& t) {
             // Uses the peer's own unit, so ownership gives no reason to refuse the cuts. Two
             // commands are sent so that some cuts still hold one complete command while the count
             // says two.
             const uint16_t own = t.unitOf(t.idH);
             t.sendCuts(commandsOf({moveOf(own, 1), moveOf(own, 2)}));
             t.sendCuts(t.delta(own, 8));
             // Name and numbers differ from what the peer sent on joining, so a cut that was taken
             // would show in the final lobby.
             t.sendCuts(playerInfo("Changed", 7, 2));
             t.sendCuts(squadOf(t.idH));
             t.sendCuts(kyv::makeTypeMessage(kyv::kMessageLoaded));
             t.sendCuts(kyv::OutOfSyncMessage{}.toBytes());
             for (int32_t type : {kyv::kMessageChatPrivate, kyv::kMessageChatTeam, kyv::kMessageChatAll})
                 t.sendCuts(t.chatLine(type, 0, "cut"));
         }},
        {"a description cut short in the lobby", Phase::lobby,
         [](HostilePeerTest& t) { t.sendCuts(playerInfo("Changed", 7, 2)); }},
        {"a squad cut short after the start", Phase::started, [](HostilePeerTest& t) { t.sendCuts(squadOf(t.idH)); }},
        {"a 2 whose count exceeds its commands", Phase::running,
         [](HostilePeerTest& t) {
             // The count is the 16-bit field at offset 4. It now says 2 while the bytes of one
             // command follow, and the parameter 9 is used nowhere in the script.
             Message m = commandsOf({moveOf(t.unitOf(t.idH), 9)});
             setU16(m, 4, 2);
             t.hostile().sendBytes(m);
         }},
        {"a 204 whose payload length runs past the end", Phase::started,
         [](HostilePeerTest& t) {
             // A 204 holds its type at 0, the player id at 4, the payload count at 8 and the first
             // payload's length at 12. After this message is refused, the script still sends the
             // peer's proper squad, which must be accepted as usual.
             Message m = squadOf(t.idH);
             setI32(m, 12, i32At(m, 12) + 1000); // the first payload's length
             t.hostile().sendBytes(m);
         }},
        {"a chat whose length runs past the end", Phase::running,
         [](HostilePeerTest& t) {
             Message m = t.chatLine(kyv::kMessageChatAll, 0, "ab");
             // The length field at offset 10 counts characters, so the message claims 100 where
             // two are present.
             setU16(m, 10, 100);
             t.hostile().sendBytes(m);
         }},
        {"a 100 whose name has no terminator", Phase::lobby,
         [](HostilePeerTest& t) {
             Message m = playerInfo("H", 2, 1);
             // The entry starts after the 4-byte type and its name 9 bytes further in, so bytes 13
             // to 44 are filled and no zero is left. The other arguments repeat what H already
             // sent, leaving the name as the intended difference.
             for (size_t i = 0; i < 32; ++i)
                 m[4 + 9 + i] = 'Z';
             t.hostile().sendBytes(m);
         }},
        // Oversize.
        {"a message over the size cap", Phase::running,
         [](HostilePeerTest& t) {
             Message m = commandsOf({moveOf(t.unitOf(t.idH), 1)});
             // One byte over the cap. The front is still a command for the peer's own unit, so if
             // the size were ignored an extra move could appear in the first frame.
             m.resize(kyv::Server::maxMessageBytes + 1);
             t.hostile().sendBytes(m);
         }},
        {"a 2 with count 65535", Phase::running,
         [](HostilePeerTest& t) {
             // Ten real commands follow the claim of 65535. Neither those ten nor anything read
             // beyond them may reach a frame.
             Message m = commandsOf(std::vector<GameCommand>(10, moveOf(t.unitOf(t.idH), 1)));
             setU16(m, 4, 65535);
             t.hostile().sendBytes(m);
         }},
        {"a 4 over 1000 bytes", Phase::running,
         [](HostilePeerTest& t) { t.hostile().sendBytes(t.delta(t.unitOf(t.idH), 1001)); }},
        {"a 4 whose length runs past the message", Phase::running,
         [](HostilePeerTest& t) {
             Message m = t.delta(t.unitOf(t.idH), 10);
             // The delta's length is the 32-bit field at offset 6; it says 20 where 10 bytes
             // follow.
             setI32(m, 6, 20);
             t.hostile().sendBytes(m);
         }},
        // Out of turn.
        {"a 204 and a 205 before the start", Phase::lobby,
         [](HostilePeerTest& t) {
             // The script sends both messages again at their proper time. Had the early ones been
             // remembered, the squad or the loaded state would be counted before its turn and the
             // honest peers' view would differ.
             t.hostile().sendBytes(squadOf(t.idH));
             t.hostile().sendBytes(kyv::makeTypeMessage(kyv::kMessageLoaded));
         }},
        {"a second 204", Phase::running, [](HostilePeerTest& t) { t.hostile().sendBytes(squadOf(t.idH)); }},
        {"commands with no world", Phase::lobby,
         [](HostilePeerTest& t) {
             // No world has been made in this phase, so the row uses fixed indices 0 to 7 instead
             // of asking for a unit. Commands must be dropped here rather than queued, or they
             // would turn up in the first frame.
             std::vector<GameCommand> all;
             for (uint16_t i = 0; i < 8; ++i)
                 all.push_back(moveOf(i, 3));
             t.hostile().sendBytes(commandsOf(all));
             t.hostile().sendBytes(t.delta(5, 8));
         }},
        {"a 100 after the start changing team and seat", Phase::running,
         [](HostilePeerTest& t) {
             // Colour 2 repeats the value from joining; team 2 and the mission player are the
             // attempted changes. The final lobby must not show them.
             kyv::PlayerInfoMessage m;
             m.info.setName("H");
             m.info.colour = 2;
             m.info.team = 2;
             m.info.missionPlayer = 1;
             m.info.ready = 1;
             t.hostile().sendBytes(m.toBytes());
         }},
        {"anything from a peer never listed", Phase::running,
         [](HostilePeerTest& t) {
             const Message m = commandsOf({moveOf(t.unitOf(t.idA), 1)});
             // Handed straight to the server, because no connection carries this id. Both a
             // command and a chat line are tried, since they take different ways to the honest
             // peers.
             t.server->receive(m.data(), m.size(), 987654);
             const Message line = t.chatLine(kyv::kMessageChatAll, 0, "ghost");
             t.server->receive(line.data(), line.size(), 987654);
         }},
        // Spoofed sender.
        {"commands for another player's unit", Phase::running,
         [](HostilePeerTest& t) {
             t.hostile().sendBytes(commandsOf({moveOf(t.unitOf(t.idA), 1), moveOf(t.unitOf(t.idB, 1), 2)}));
         }},
        {"a code 36 from a client", Phase::running,
         [](HostilePeerTest& t) {
             // The command names the peer's own unit, so an ownership check alone would let it
             // through. Its parameter names A, and if it were relayed the honest peers would be
             // told that A had left.
             GameCommand leave = moveOf(t.unitOf(t.idH));
             leave.code = GameCommand::PlayerLeft;
             leave.parameter = GameCommand::parameterWord(static_cast<uint32_t>(t.idA), 0);
             t.hostile().sendBytes(commandsOf({leave}));
         }},
        {"a 100 setting server fields", Phase::running,
         [](HostilePeerTest& t) {
             // Name, colour and team repeat the known values. The remaining fields try to take
             // over A's peer and player id and to alter the peer's standing in the game; the entry
             // check after each row catches a changed id.
             kyv::PlayerInfoMessage m;
             m.info.setName("H");
             m.info.colour = 2;
             m.info.team = 1;
             m.info.ready = 1;
             m.info.peer = t.honestA().peer();
             m.info.playerId = t.idA;
             m.info.active = 0;
             m.info.inGame = 0;
             m.info.networked = 0;
             m.info.observer = 1;
             m.info.loaded = 0;
             t.hostile().sendBytes(m.toBytes());
         }},
        {"a 4 for another player's unit", Phase::running,
         [](HostilePeerTest& t) { t.hostile().sendBytes(t.delta(t.unitOf(t.idA), 8)); }},
    };
    for (const Attack& attack : attacks) {
        SCOPED_TRACE(attack.name);
        // The wrapper may capture by reference because play() calls it before returning.
        play(attack.phase, [&] { attack.act(*this); });
        expectUnchanged();
        // The lobby comparison blanks the peer ids, so this separately confirms that the hostile
        // connection is still listed under its own player id.
        const kyv::PlayerInfo* entry = server->findPlayer(hostile().peer());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->playerId, idH);
    }
}

inline void HostilePeerTest::attacksWithTheirOwnOutcome()
{
    baseline();
    {
        SCOPED_TRACE("a chat line spoken by another player's unit goes out with no speaker");
        play(Phase::running, [&] {
            kyv::ChatMessage line;
            line.text = halcyx::WideString("I am A's unit");
            // Looked up inside the attack, since play() makes a new world and a handle taken
            // earlier would belong to the previous one.
            line.speaker = kyv::World::current->findPlayerById(static_cast<uint32_t>(idA))->members.at(0);
            hostile().sendBytes(line.toBytes());
            kyv::ChatMessage own = line;
            own.text = halcyx::WideString("mine");
            own.speaker = kyv::World::current->findPlayerById(static_cast<uint32_t>(idH))->members.at(0);
            hostile().sendBytes(own.toBytes());
        });
        const auto lines = honestB().ofType(kyv::kMessageChatAll);
        // The two lines sent in the running phase arrive before the scripted ones, so they are
        // entries 0 and 1 and the rest is the script's own chat. Only the false speaker is
        // cleared; the line itself is still delivered.
        ASSERT_EQ(lines.size(), expectedB.chat.size() + 2);
        kyv::ChatMessage forged, own;
        ASSERT_TRUE(forged.fromBytes(lines[0].data(), lines[0].size()));
        ASSERT_TRUE(own.fromBytes(lines[1].data(), lines[1].size()));
        EXPECT_TRUE(forged.speaker.isNull());
        EXPECT_EQ(own.speaker, kyv::World::current->findPlayerById(static_cast<uint32_t>(idH))->members.at(0));
        EXPECT_TRUE(seenBy(honestB()).frames == expectedB.frames);
    }
    {
        SCOPED_TRACE("a chat with a forged sender goes out under the hostile id");
        play(Phase::running, [&] {
            Message m = chatLine(kyv::kMessageChatAll, 0, "I am A");
            // Offset 4 holds the sender's player id. The server has to write over it, as the check
            // for idH on the delivered line shows.
            setI32(m, 4, idA);
            hostile().sendBytes(m);
        });
        const auto lines = honestB().ofType(kyv::kMessageChatAll);
        ASSERT_EQ(lines.size(), expectedB.chat.size() + 1);
        EXPECT_EQ(i32At(lines[0], 4), idH);
        EXPECT_TRUE(seenBy(honestB()).frames == expectedB.frames);
    }
    {
        SCOPED_TRACE("a chat line longer than the chat boxes take reaches no one; one at their limit does");
        play(Phase::running, [&] {
            kyv::ChatMessage line;
            // The loop includes its upper bound and so builds one character more than the limit.
            // The same text cut to exactly the limit follows, which pins the boundary from both
            // sides.
            for (uint32_t i = 0; i <= kyv::ChatMessage::maxLineLength; ++i)
                line.text += halcyx::WideString("A");
            hostile().sendBytes(line.toBytes());
            line.text = line.text.substr(0, kyv::ChatMessage::maxLineLength);
            hostile().sendBytes(line.toBytes());
        });
        const auto lines = honestB().ofType(kyv::kMessageChatAll);
        EXPECT_EQ(lines.size(), expectedB.chat.size() + 1);
        // Visits only the lines ahead of the script's own. The size check above doesn't stop the
        // test, so the condition adds instead of subtracting: an unsigned difference would wrap if
        // too few lines had arrived.
        for (size_t i = 0; i + expectedB.chat.size() < lines.size(); ++i) {
            kyv::ChatMessage passed;
            EXPECT_TRUE(passed.fromBytes(lines[i].data(), lines[i].size()));
            EXPECT_EQ(passed.text.length(), kyv::ChatMessage::maxLineLength);
        }
    }
    {
        SCOPED_TRACE("a flood of player descriptions costs at most a burst of lobby states");
        play(Phase::lobby, nullptr);
        // The number of lobby states a quiet game produces, taken from a play of its own because
        // the flood is measured against it.
        const size_t quiet = honestA().ofType(kyv::kMessageLobbyState).size();
        // The allowance refills with real time: on a busy machine the flood
        // takes longer to go through and earns a description more for every
        // refill period it lasts.
        const auto floodStart = std::chrono::steady_clock::now();
        play(Phase::lobby, [&] {
            for (int i = 0; i < 2000; ++i)
                hostile().sendBytes(playerInfo(i % 2 ? "Mallory" : "Mallet", i % 16));
        });
        const auto floodMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - floodStart)
                                 .count();
        // The time covers the whole play, not just the flood, so it can only raise the allowance.
        // The division rounds down: with a period of 100 ms, 450 ms would earn 4 more.
        const size_t earned = static_cast<size_t>(floodMs) / kyv::Server::playerInfoEveryMs;
        const size_t flooded = honestA().ofType(kyv::kMessageLobbyState).size();
        EXPECT_LE(flooded, quiet + static_cast<size_t>(kyv::Server::playerInfoBurst) + earned + 2);
        EXPECT_TRUE(seenBy(honestA()).frames == expectedA.frames);
    }
    {
        SCOPED_TRACE("a 204 naming another id is kept under the sender's own, once");
        // The false id travels in the hostile peer's first squad. The script then sends that
        // peer's regular squad, which comes second and must not add a block.
        play(Phase::started, [&] { hostile().sendBytes(squadOf(idA)); });
        const auto squads = honestA().ofType(kyv::kMessageSquads);
        ASSERT_EQ(squads.size(), 1u);
        ASSERT_EQ(i32At(squads[0], 4), 3);
        std::vector<int32_t> ids;
        // Walks the blocks from offset 8. Each is a 32-bit length followed by that many bytes,
        // which begin with the player id, so the id is at +4 and the next block at 4 plus the
        // length.
        size_t at = 8;
        for (int i = 0; i < 3; ++i) {
            ids.push_back(i32At(squads[0], at + 4));
            at += 4 + static_cast<size_t>(i32At(squads[0], at));
        }
        // Blocks stand in order of arrival. The hostile squad came in during the attack, before
        // the script sent those of A and B, so idH is first.
        EXPECT_EQ(ids, (std::vector<int32_t>{idH, idA, idB}));
        EXPECT_TRUE(seenBy(honestA()).frames == expectedA.frames);
    }
    {
        SCOPED_TRACE("a 207 naming another id reaches everyone, under the hostile peer's own id");
        play(Phase::running, [&] {
            kyv::OutOfSyncMessage m;
            m.playerId = idA;
            hostile().sendBytes(m.toBytes());
        });
        // The report goes to its sender too, exactly once each, with the id at offset 4 replaced
        // by the sender's own.
        for (const ScriptedPeer* peer : {&honestA(), &honestB(), &hostile()}) {
            const auto reports = peer->ofType(kyv::kMessageOutOfSync);
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(i32At(reports[0], 4), idH);
        }
    }
    {
        SCOPED_TRACE("an inline character with custom characters off gets the sender kicked");
        play(Phase::started, [&] {
            kyv::SquadMessage m;
            m.playerId = idH;
            m.payloads.push_back({0, 3, 0, 0, 0, 'a', 'b', 'c'});
            hostile().sendBytes(m.toBytes());
        });
        // The peer sees one kick message and one lost connection, and the server keeps two
        // players. play() then skips the kicked peer's squad, which is why the squads message
        // counts two blocks.
        EXPECT_EQ(hostile().lost, 1);
        EXPECT_EQ(hostile().count(kyv::kMessageKick), 1u);
        EXPECT_EQ(server->players().size(), 2u);
        const auto squads = honestA().ofType(kyv::kMessageSquads);
        ASSERT_EQ(squads.size(), 1u);
        EXPECT_EQ(i32At(squads[0], 4), 2); // only the honest blocks
        EXPECT_TRUE(seenBy(honestA()).frames == expectedA.frames);
    }
    {
        SCOPED_TRACE("a kicked peer's later commands are dropped; its leave is one code 36");
        play(Phase::running, [&] {
            // The id is saved before the kick, and the command goes directly to the server, as if
            // it had still been on its way when the peer was removed.
            const halcyx::Network::Peer gone = hostile().peer();
            server->kickPlayer(gone);
            const Message m = commandsOf({moveOf(unitOf(idH), 1)});
            server->receive(m.data(), m.size(), gone);
        });
        const auto frames = framesOf(honestA());
        ASSERT_EQ(frames.size(), 3u);
        // The kick happens before the first round's commands are sent, so the leave heads frame 0,
        // ahead of the honest moves.
        ASSERT_GE(frames[0].count(), 1);
        EXPECT_EQ(frames[0].command(0).code, GameCommand::PlayerLeft);
        EXPECT_EQ(frames[0].command(0).parameterValue(), idH);
        int leaves = 0;
        for (const auto& frame : frames)
            for (int32_t i = 0; i < frame.count(); ++i) {
                EXPECT_NE(frame.command(i).actorIndex, unitOf(idH));
                leaves += frame.command(i).code == GameCommand::PlayerLeft ? 1 : 0;
            }
        EXPECT_EQ(leaves, 1);
    }
    {
        SCOPED_TRACE("commands beyond 1000 in one frame's time wait for the next frames");
        play(Phase::running, [&] {
            // Three batches of 500 make 1500. Frame 0 takes 1000 and leaves 500, so the three
            // honest commands of round 0 wait behind them and go out in frame 1 with those of
            // round 1.
            const std::vector<GameCommand> many(500, moveOf(unitOf(idH), 7));
            for (int i = 0; i < 3; ++i)
                hostile().sendBytes(commandsOf(many));
        });
        const auto frames = framesOf(honestA());
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[0].count(), 1000);
        // The rest, then the honest commands of both frames' time, in arrival order.
        EXPECT_EQ(frames[1].count(), 500 + 3 + 3);
        // Indices 0 to 499 are the leftover commands, so 499 is the last of them and 500 is A's
        // move from round 0, with parameter 0.
        EXPECT_EQ(frames[1].command(499), moveOf(unitOf(idH), 7));
        EXPECT_EQ(frames[1].command(500), moveOf(unitOf(idA), 0));
        EXPECT_EQ(frames[2].count(), 3);
    }
    if (!tcp) { // over TCP/IP a flood arrives over many polls
        SCOPED_TRACE("a flood in one poll: the honest peer's line still passes in that poll");
        play(Phase::running, [&] {
            for (int i = 0; i < 3000; ++i)
                hostile().sendBytes(chatLine(kyv::kMessageChatAll, 0, "spam"));
            // Sent after the whole flood, so it gets through only if the server limits how much it
            // takes from one peer and goes on to the next.
            honestA().sendBytes(chatLine(kyv::kMessageChatAll, 0, "honest"));
            pump();
            // Checked inside the attack, after a single pump. Once play() continues, further pumps
            // and scripted lines would hide whether this line passed in time. The upper bound is
            // the hostile peer's share plus this one line.
            const auto lines = honestB().ofType(kyv::kMessageChatAll);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(i32At(lines.back(), 4), idA);
            EXPECT_LE(lines.size(), static_cast<size_t>(kyv::Server::maxMessagesPerPeer) + 1);
        });
    }
}

} // namespace nettest
