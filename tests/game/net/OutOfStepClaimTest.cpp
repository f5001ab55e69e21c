// A peer's out-of-step claim reaches every player, named by the id the
// server gave the claimer, whatever id the message carried: a player can
// report only itself.
#include <gtest/gtest.h>

#include "game/net/OutOfSyncMessage.h"
#include "tests/game/net/NetTestBytes.h"
#include "tests/game/net/ServerFixture.h"

namespace nettest {
namespace {

using OutOfStepClaimTest = ServerFixture;

TEST_F(OutOfStepClaimTest, AClaimReachesEveryoneUnderTheClaimersOwnId)
{
    startRunning(3);
    server->setHostPlayer(idOf(*peers[0]));
    kyv::OutOfSyncMessage message;
    message.playerId = idOf(*peers[2]); // the second claims to be the third
    peers[1]->sendBytes(message.toBytes());
    pump();
    for (size_t i = 0; i < peers.size(); ++i) {
        const auto reports = peers[i]->ofType(kyv::kMessageOutOfSync);
        ASSERT_EQ(reports.size(), 1u) << "peer " << i;
        EXPECT_EQ(i32At(reports[0], 4), idOf(*peers[1])) << "peer " << i;
    }
    EXPECT_EQ(server->findPlayer(peers[1]->peer())->outOfSync, 1);
    EXPECT_EQ(server->findPlayer(peers[2]->peer())->outOfSync, 0);
}

} // namespace
} // namespace nettest
