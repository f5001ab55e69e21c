// The server among two honest peers and a hostile one, each on a TCP/IP
// network of its own over 127.0.0.1: the same rows as over loopback networks.
#include <gtest/gtest.h>

#include "tests/game/net/HostilePeerRows.h"

namespace nettest {
namespace {

class TcpHostilePeerTest : public HostilePeerTest {
public:
    TcpHostilePeerTest() { tcp = true; }
};

TEST_F(TcpHostilePeerTest, AttacksLeaveTheHonestPeersGameUnchanged)
{
    attacksLeaveTheHonestGameUnchanged();
}

TEST_F(TcpHostilePeerTest, AttacksWithTheirOwnOutcome)
{
    attacksWithTheirOwnOutcome();
}

} // namespace
} // namespace nettest
