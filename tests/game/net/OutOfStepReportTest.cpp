// A player's out-of-step report as the server passes it on: every player
// hears it, named by the id the server gave the reporter whatever the report
// said, and a game client that reads what an honest player received shows
// one box, about the reporter, however often the report comes.
#include <gtest/gtest.h>

#include "game/net/Client.h"
#include "game/net/OutOfSyncMessage.h"
#include "tests/game/net/NetTestBytes.h"
#include "tests/game/net/ServerFixture.h"

namespace nettest {
namespace {

class OutOfStepReport : public ServerFixture {};

TEST_F(OutOfStepReport, EveryPlayerHearsItUnderTheReportersIdAndAScreenShowsItOnce)
{
    startRunning(3);
    server->setHostPlayer(idOf(*peers[0]));
    ScriptedPeer& reporter = *peers[1];
    ScriptedPeer& honest = *peers[2];
    // A report naming another player, sent twice: the server names its sender.
    kyv::OutOfSyncMessage report;
    report.playerId = idOf(honest);
    reporter.sendBytes(report.toBytes());
    pump();
    reporter.sendBytes(report.toBytes());
    pump();
    for (size_t i = 0; i < peers.size(); ++i) {
        const auto heard = peers[i]->ofType(kyv::kMessageOutOfSync);
        ASSERT_FALSE(heard.empty()) << "peer " << i;
        for (const Message& m : heard)
            EXPECT_EQ(i32At(m, 4), idOf(reporter)) << "peer " << i;
    }
    EXPECT_EQ(server->findPlayer(reporter.peer())->outOfSync, 1);
    EXPECT_EQ(server->findPlayer(honest.peer())->outOfSync, 0);

    // The honest player's client reads what its side received: its welcome, the lobbies and the reports.
    kyv::Client client(nullptr);
    for (const Message& m : honest.received) {
        const int32_t type = kyv::netMessageType(m.data(), m.size());
        if (type == kyv::kMessageWelcome || type == kyv::kMessageLobbyState || type == kyv::kMessageOutOfSync)
            client.receive(m.data(), m.size(), halcyx::Network::noPeer);
    }
    ASSERT_EQ(client.playerId(), idOf(honest));
    ASSERT_EQ(client.shownMessages().size(), 1u) << "one box";
    EXPECT_EQ(client.shownMessages()[0].toUtf8(), "out_of_sync") << "about another player";
    for (const kyv::PlayerInfo& player : client.players())
        EXPECT_EQ(player.outOfSync, player.playerId == idOf(reporter) ? 1 : 0) << "player " << player.playerId;
}

} // namespace
} // namespace nettest
