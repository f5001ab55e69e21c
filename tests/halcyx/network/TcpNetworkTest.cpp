// The TCP/IP network outside a session: no lobby, nothing to send or poll.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "halcyx/network/TcpNetwork.h"
#include "halcyx/network/XNetwork.h"

using namespace halcyx;

namespace {

// Turns the XNetwork an action throws into its message text, so a refusal can be compared with its
// key. An action that returns normally gives an empty string, and an exception of another type
// passes through to the test.
std::string tcpError(const std::function<void()>& action)
{
    try {
        action();
    } catch (const XNetwork& error) {
        return error.message().toUtf8();
    }
    return "";
}

TEST(TcpNetwork, AnswersNoLobbyAndRefusesToConnect)
{
    RefPtr<Network> network = createTcpNetwork();
    ASSERT_TRUE(network);
    EXPECT_FALSE(network->wasLobbyLaunched());
    EXPECT_FALSE(network->lobbyConnect(nullptr));
    EXPECT_TRUE(network->lobbyPlayerName().isEmpty());
    std::vector<Network::Session*> sessions;
    EXPECT_EQ(tcpError([&] { network->getSessions(sessions); }), "net_CnotConnected");
    EXPECT_FALSE(network->isOpen());
    EXPECT_FALSE(network->isInSession());
    // Outside a session send still answers true, so its result cannot tell a caller whether a
    // session exists.
    EXPECT_TRUE(network->send("abcd", 4, Network::noPeer, true));
    EXPECT_FALSE(network->poll());
}

} // namespace
