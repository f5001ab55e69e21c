// The client's and the server's ends of a session over the in-process networks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/net/NetworkClient.h"
#include "game/net/NetworkServer.h"
#include "halcyx/network/LoopbackNetwork.h"
#include "halcyx/network/NullNetwork.h"
#include "halcyx/network/TcpNetwork.h"
#include "halcyx/network/XNetwork.h"

using namespace kyv;
using halcyx::Network;
using halcyx::RefPtr;
using halcyx::WideString;

namespace {

// Runs the action and returns the text of the XNetwork it throws, or an empty string if it returns
// normally. Comparing the result with a message name therefore checks both that the call threw and
// why. An exception of another type is not caught here and fails the test.
std::string endpointError(const std::function<void()>& action)
{
    try {
        action();
    } catch (const halcyx::XNetwork& error) {
        return error.message().toUtf8();
    }
    return "";
}

// Keeps what poll hands on, in order of arrival. texts and senders grow together, so the same
// index in both belongs to one message.
class CountingServer : public NetworkServer {
public:
    void playerJoined(Network::Peer peer) override { joined.push_back(peer); }
    void receive(const void* data, size_t length, Network::Peer from) override
    {
        texts.emplace_back(static_cast<const char*>(data), length);
        senders.push_back(from);
    }
    std::vector<Network::Peer> joined;
    std::vector<std::string> texts;
    std::vector<Network::Peer> senders;
};

// The client's counterpart: it leaves the sender out, and counts lost sessions so that a doubled
// notice would show.
class CountingClient : public NetworkClient {
public:
    void receive(const void* data, size_t length, Network::Peer) override
    {
        texts.emplace_back(static_cast<const char*>(data), length);
    }
    void sessionLost() override { ++lost; }
    std::vector<std::string> texts;
    int lost = 0;
};

TEST(NetworkEndpoints, LocalClientAndServerTalkAndPollDrainsEverythingQueued)
{
    CountingServer server;
    server.addLocalNetwork();
    server.host(WideString("SinglePlayer"), 1, WideString());
    EXPECT_TRUE(server.isHosting());
    CountingClient client;
    client.connectLocal();
    client.join(WideString(), nullptr);
    EXPECT_TRUE(client.isJoined());
    for (const char* text : {"one!", "two!", "three"})
        EXPECT_TRUE(client.send(text, 4, true));
    server.poll(); // the join and all three messages in one call
    ASSERT_EQ(server.joined.size(), 1u);
    // The length passed to send rules, not the terminator: "three" goes out with length 4 and
    // arrives as "thre".
    EXPECT_EQ(server.texts, (std::vector<std::string>{"one!", "two!", "thre"}));
    EXPECT_EQ(server.senders, std::vector<Network::Peer>(3, server.joined[0]));

    EXPECT_TRUE(server.sendTo("you!", 4, server.joined[0], true));
    EXPECT_TRUE(server.broadcast("all!", 4, true));
    client.poll();
    EXPECT_EQ(client.texts, (std::vector<std::string>{"you!", "all!"}));

    // The client learns of the end through its own poll, so lost is checked only after that call.
    server.stopHosting();
    client.poll();
    EXPECT_EQ(client.lost, 1);
    client.disconnect();
    EXPECT_EQ(client.network(), nullptr);
}

TEST(NetworkEndpoints, RefusesMissingNetworks)
{
    NetworkClient client;
    std::vector<Network::Session*> sessions;
    // A null network is a bad parameter; asking a client without a network for sessions or a join
    // gives a different error.
    EXPECT_EQ(endpointError([&] { client.setNetwork(nullptr, WideString()); }), "gen_Cparams");
    EXPECT_EQ(endpointError([&] { client.getSessions(sessions); }), "net_CnoNetwork");
    EXPECT_EQ(endpointError([&] { client.join(WideString(), nullptr); }), "net_CnoNetwork");
    EXPECT_FALSE(client.isJoined());
    // send reports the missing network by its result instead of throwing, and poll simply returns.
    EXPECT_FALSE(client.send("abcd", 4, true));
    client.poll();

    NetworkServer server;
    EXPECT_EQ(endpointError([&] { server.addNetwork(nullptr); }), "gen_Cparams");
    EXPECT_TRUE(server.broadcast("abcd", 4, true)); // no networks: nothing refused
    // The peer number is arbitrary: with no network in the list, none can refuse it.
    EXPECT_TRUE(server.sendTo("abcd", 4, 5, true));
    server.poll();

    // A TCP/IP network that cannot open (a port past 65535): the client keeps none.
    RefPtr<Network> tcp = halcyx::createTcpNetwork();
    EXPECT_EQ(endpointError([&] { client.setNetwork(tcp.get(), WideString("127.0.0.1:99999")); }), "net_createAddress");
    EXPECT_EQ(client.network(), nullptr);
}

TEST(NetworkEndpoints, AddingWhileHostingHostsAtOnceOrLeavesTheListAlone)
{
    NetworkServer server;
    // Hosting starts with an empty list. The server has to remember these settings, since the
    // networks added below must host with them.
    server.host(WideString("Game"), 4, WideString("pw"));
    RefPtr<halcyx::LoopbackNetwork> loop = halcyx::createLoopbackNetwork();
    // Opened here under its own address, so that a second opening by addNetwork would show as a
    // changed address.
    loop->open(WideString("already"));
    server.addNetwork(loop.get());
    EXPECT_EQ(loop->address(), WideString("already")); // not opened again
    EXPECT_TRUE(loop->isHosting());
    EXPECT_EQ(loop->sessionName(), WideString("Game"));
    server.addLocalNetwork();
    ASSERT_EQ(server.networks().size(), 2u);

    // A second null network cannot host beside the first: closed, not added.
    RefPtr<halcyx::NullNetwork> extra = halcyx::createNullNetwork();
    EXPECT_EQ(endpointError([&] { server.addNetwork(extra.get()); }), "net_ChasLocalServer");
    EXPECT_FALSE(extra->isOpen());
    EXPECT_EQ(server.networks().size(), 2u);
    // Only the test's own pointer is left, so the failed addNetwork gave back any reference it
    // took.
    EXPECT_EQ(extra->refCount(), 1);

    // Set after hosting began, the data must still reach the network already hosting: the seeker
    // finds the last of the four bytes, 4, at index 3.
    server.setSessionData({1, 2, 3, 4});
    RefPtr<halcyx::LoopbackNetwork> seeker = halcyx::createLoopbackNetwork();
    seeker->open(WideString());
    std::vector<Network::Session*> sessions;
    seeker->getSessions(sessions);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0]->userData[3], 4);

    // Removal closes the network and drops the server's reference; the null network stays as the
    // one entry.
    server.removeNetwork(loop.get());
    EXPECT_FALSE(loop->isOpen());
    EXPECT_EQ(loop->refCount(), 1);
    EXPECT_EQ(server.networks().size(), 1u);
}

TEST(NetworkEndpoints, APeerBelongsToOneNetworkSoSendToOverTwoReportsARefusal)
{
    CountingServer server;
    server.addLocalNetwork();
    RefPtr<halcyx::LoopbackNetwork> loop = halcyx::createLoopbackNetwork();
    server.addNetwork(loop.get());
    server.host(WideString("Game"), 4, WideString());
    CountingClient remote;
    RefPtr<halcyx::LoopbackNetwork> remoteNet = halcyx::createLoopbackNetwork();
    remote.setNetwork(remoteNet.get(), WideString());
    remote.join(WideString(), nullptr);
    server.poll();
    ASSERT_EQ(server.joined.size(), 1u);
    // The result is true only if no network refuses, so false here doesn't mean that the message
    // was lost.
    EXPECT_FALSE(server.sendTo("only", 4, server.joined[0], true)); // the null network refused it
    remote.poll();
    EXPECT_EQ(remote.texts, std::vector<std::string>{"only"}); // yet it arrived
}

// One poll hands on at most maxPollPasses messages of a network, so a flood
// cannot hold the frame; the rest comes with the next poll, in order.
TEST(NetworkEndpoints, AFloodIsSpreadOverPolls)
{
    CountingServer server;
    RefPtr<halcyx::LoopbackNetwork> loop = halcyx::createLoopbackNetwork();
    server.addNetwork(loop.get());
    server.host(WideString("Game"), 4, WideString());
    NetworkClient side;
    RefPtr<halcyx::LoopbackNetwork> sideNet = halcyx::createLoopbackNetwork();
    side.setNetwork(sideNet.get(), WideString());
    side.join(WideString(), nullptr);
    // With "last" there are flood + 1 messages, and with the join maxPollPasses + 101 items are
    // queued.
    const size_t flood = NetworkServer::maxPollPasses + 99; // and the join notice makes 100 more
    for (size_t i = 0; i < flood; ++i)
        side.send("many", 4, true);
    side.send("last", 4, true);
    server.poll();
    // The join takes one of the passes, which leaves maxPollPasses - 1 for messages.
    EXPECT_EQ(server.texts.size(), static_cast<size_t>(NetworkServer::maxPollPasses - 1));
    server.poll();
    // The second poll brings the remaining 101 messages, and "last" at the end shows that the
    // order held.
    ASSERT_EQ(server.texts.size(), flood + 1);
    EXPECT_EQ(server.texts.back(), "last");
}

} // namespace
