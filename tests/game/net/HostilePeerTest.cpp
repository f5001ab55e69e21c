// The server among two honest peers and a hostile one, over loopback networks.
#include <gtest/gtest.h>

#include "tests/game/net/HostilePeerRows.h"

namespace nettest {
namespace {

TEST_F(HostilePeerTest, AttacksLeaveTheHonestPeersGameUnchanged)
{
    attacksLeaveTheHonestGameUnchanged();
}

TEST_F(HostilePeerTest, AttacksWithTheirOwnOutcome)
{
    attacksWithTheirOwnOutcome();
}

} // namespace
} // namespace nettest
