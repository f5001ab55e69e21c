// A peer's out-of-step claim: its own check found its world apart from the
// host's, so only its own screen says so. The host's checksums are the ones
// compared against and confirm no claim: the host's screen and every other
// player's stay as they were.
#include <gtest/gtest.h>

#include "game/net/OutOfSyncMessage.h"
#include "tests/game/net/NetTestBytes.h"
#include "tests/game/net/ServerFixture.h"

namespace nettest {
namespace {

using OutOfStepClaimTest = ServerFixture;

TEST_F(OutOfStepClaimTest, AClaimGoesBackToTheClaimerAloneUnderItsOwnId)
{
    startRunning(3);
    server->setHostPlayer(idOf(*peers[0]));
    kyv::OutOfSyncMessage message;
    message.playerId = idOf(*peers[2]); // the second claims to be the third
    peers[1]->sendBytes(message.toBytes());
    pump();
    const auto reports = peers[1]->ofType(kyv::kMessageOutOfSync);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(i32At(reports[0], 4), idOf(*peers[1]));
    EXPECT_TRUE(peers[0]->ofType(kyv::kMessageOutOfSync).empty()) << "the host's screen shows nothing";
    EXPECT_TRUE(peers[2]->ofType(kyv::kMessageOutOfSync).empty());
    EXPECT_EQ(server->findPlayer(peers[1]->peer())->outOfSync, 1);
    EXPECT_EQ(server->findPlayer(peers[2]->peer())->outOfSync, 0);
}

} // namespace
} // namespace nettest
