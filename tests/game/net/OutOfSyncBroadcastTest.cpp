// A player whose own check finds its world apart from the host's reports it
// once: the server tells every player, under the id it gave the reporter.
#include <gtest/gtest.h>

#include "game/net/OutOfSyncMessage.h"
#include "tests/game/net/NetTestBytes.h"
#include "tests/game/net/ServerFixture.h"

namespace nettest {
namespace {

class OutOfSyncBroadcast : public ServerFixture {};

TEST_F(OutOfSyncBroadcast, EveryPlayerHearsAReportOnceUnderTheReportersId)
{
    startRunning(3);
    server->setHostPlayer(idOf(*peers[0]));
    // What a client sends when its checksums differ from the host's.
    kyv::OutOfSyncMessage report;
    report.playerId = idOf(*peers[1]);
    peers[1]->sendBytes(report.toBytes());
    pump();
    peers[1]->sendBytes(report.toBytes());
    pump();
    for (size_t i = 0; i < peers.size(); ++i) {
        const auto heard = peers[i]->ofType(kyv::kMessageOutOfSync);
        ASSERT_EQ(heard.size(), 1u) << "peer " << i;
        EXPECT_EQ(i32At(heard[0], 4), idOf(*peers[1])) << "peer " << i;
    }
}

} // namespace
} // namespace nettest
