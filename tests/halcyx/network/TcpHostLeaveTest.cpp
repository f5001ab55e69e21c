// A host that ends its TCP/IP session on 127.0.0.1: its handler hears every
// joined player leave, once each, and the joiners lose the session.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/halcyx/network/TcpTestKit.h"

using namespace tcpkit;

namespace {

// The host's handler, which answers each leaving as a game server does: it tells the others.
class AnsweringLog : public TcpLog {
public:
    void playerLeft(Network::Peer peer) override
    {
        TcpLog::playerLeft(peer);
        if (network)
            answered.push_back(network->send("gone", 4, Network::noPeer, true));
    }
    Network* network = nullptr;
    std::vector<bool> answered;
};

TEST(TcpHostLeave, TheHandlerHearsEveryJoinedPlayerLeaveOnce)
{
    LocalSeam seam;
    AnsweringLog hostLog;
    TcpLog firstLog;
    TcpLog secondLog;
    TcpLog thirdLog;
    RefPtr<TcpNetwork> host = hostOnLoopback("Game", 8, "", &hostLog);
    hostLog.network = host.get();
    RefPtr<TcpNetwork> first = tcpNetwork();
    RefPtr<TcpNetwork> second = tcpNetwork();
    RefPtr<TcpNetwork> third = tcpNetwork();
    const std::unique_ptr<Network::Session> session = findSession(*first, *host);
    ASSERT_TRUE(session);
    second->open(WideString("127.0.0.1"));
    third->open(WideString("127.0.0.1"));
    ASSERT_EQ(joinPolling(*first, "", session.get(), &firstLog, {host.get()}), "");
    ASSERT_EQ(joinPolling(*second, "", session.get(), &secondLog, {host.get()}), "");
    ASSERT_EQ(joinPolling(*third, "", session.get(), &thirdLog, {host.get()}), "");
    ASSERT_TRUE(pollUntil({host.get()}, [&] { return hostLog.joined.size() == 3; }));
    // The third is kicked, and the host ends the session before a poll has told its handler.
    host->kickPlayer(hostLog.joined[2]);

    host->leave();
    for (const Network::Peer peer : hostLog.joined)
        EXPECT_EQ(std::count(hostLog.events.begin(), hostLog.events.end(), "left " + std::to_string(peer)), 1)
            << "peer " << peer;
    EXPECT_EQ(hostLog.answered, std::vector<bool>(3, true)) << "what the handler sends meanwhile is dropped";
    EXPECT_FALSE(host->isInSession());
    EXPECT_FALSE(host->poll());
    EXPECT_EQ(hostLog.events.size(), 6u) << "nothing more after the session ended";
    EXPECT_TRUE(pollUntil({first.get(), second.get()}, [&] { return firstLog.saw("lost") && secondLog.saw("lost"); }));
    EXPECT_FALSE(firstLog.saw("recv 0 gone"));
}

} // namespace
