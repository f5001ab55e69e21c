// The TCP/IP network of this build: no lobby, and no connection to be had.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "halcyx/network/TcpNetwork.h"
#include "halcyx/network/XNetwork.h"

using namespace halcyx;

namespace {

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
    EXPECT_EQ(tcpError([&] { network->open(WideString("127.0.0.1")); }), "net_noConnection");
    EXPECT_EQ(tcpError([&] { network->host(WideString("x"), 4, WideString(), nullptr); }), "net_noConnection");
    EXPECT_EQ(tcpError([&] { network->join(WideString(), nullptr, nullptr); }), "net_noConnection");
    std::vector<Network::Session*> sessions;
    EXPECT_EQ(tcpError([&] { network->getSessions(sessions); }), "net_CnotConnected");
    EXPECT_FALSE(network->isOpen());
    EXPECT_FALSE(network->isInSession());
    EXPECT_TRUE(network->send("abcd", 4, Network::noPeer, true));
    EXPECT_FALSE(network->poll());
}

} // namespace
