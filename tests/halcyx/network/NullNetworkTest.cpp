// The null network: one local server and one local client in a process,
// messages delivered one per poll, in order, never during send.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halcyx/network/LoopbackNetwork.h"
#include "halcyx/network/NullNetwork.h"
#include "halcyx/network/XNetwork.h"

using namespace halcyx;

namespace {

// Writes down every event as text: "joined 7", "left 7", "lost", "recv 7 abcd".
class EventLog : public Network::Handler {
public:
    void playerJoined(Network::Peer peer) override { events.push_back("joined " + std::to_string(peer)); }
    void playerLeft(Network::Peer peer) override { events.push_back("left " + std::to_string(peer)); }
    void sessionLost() override { events.push_back("lost"); }
    void receive(const void* data, size_t length, Network::Peer from) override
    {
        events.push_back("recv " + std::to_string(from) + " " + std::string(static_cast<const char*>(data), length));
        peers.push_back(from);
    }
    std::vector<std::string> events;
    std::vector<Network::Peer> peers;
};

// Returns the message key of the XNetwork the action throws, or an empty string when it succeeds,
// so one comparison can check either outcome. Other exceptions are not caught.
std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const XNetwork& error) {
        return error.message().toUtf8();
    }
    return "";
}

// A hosting server without a password and a client that is open but not yet joined; each test
// decides when and how the client joins. Only one null server may host in a process at a time, so
// the pair from one test has to be gone before the next SetUp calls host, or that call would
// throw.
class NullNetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server->open(WideString());
        client->open(WideString());
        server->host(WideString("SinglePlayer"), 4, WideString(), &serverLog);
    }
    // Polls the network until it has nothing left; the number of polls that handled something.
    static int drain(Network& network)
    {
        int handled = 0;
        while (network.poll())
            ++handled;
        return handled;
    }
    RefPtr<NullNetwork> server = createNullNetwork();
    RefPtr<NullNetwork> client = createNullNetwork();
    EventLog serverLog;
    EventLog clientLog;
};

TEST_F(NullNetworkTest, DeliversOneMessagePerPollInOrderAndNeverDuringSend)
{
    // Joining queues a notice at the server ahead of the two messages, so the server needs three
    // polls: one for the join and one for each message.
    client->join(WideString(), nullptr, &clientLog);
    EXPECT_TRUE(client->send("abcd", 4, Network::noPeer, true));
    EXPECT_TRUE(client->send("efgh", 4, Network::noPeer, false));
    EXPECT_TRUE(serverLog.events.empty()); // nothing arrives during send

    ASSERT_TRUE(server->poll());
    ASSERT_EQ(serverLog.events.size(), 1u);
    // Read after the join has been polled. The id is chosen by the network, so the expected lines
    // are built from it rather than from a fixed number.
    const Network::Peer peer = server->clientPeer();
    EXPECT_NE(peer, Network::noPeer);
    EXPECT_EQ(serverLog.events[0], "joined " + std::to_string(peer));
    ASSERT_TRUE(server->poll());
    EXPECT_EQ(serverLog.events.back(), "recv " + std::to_string(peer) + " abcd");
    ASSERT_TRUE(server->poll());
    EXPECT_EQ(serverLog.events.back(), "recv " + std::to_string(peer) + " efgh");
    EXPECT_FALSE(server->poll());

    // The host's replies reach the client with no sender, whether addressed to the peer or to all.
    EXPECT_TRUE(server->send("to-1", 4, peer, true));
    EXPECT_TRUE(server->send("to-2", 4, Network::noPeer, true));
    EXPECT_EQ(drain(*client), 2);
    EXPECT_EQ(clientLog.events, (std::vector<std::string>{"recv 0 to-1", "recv 0 to-2"}));
}

TEST_F(NullNetworkTest, MessagesOfFewerThanFourBytesAreConsumedUnseen)
{
    client->join(WideString(), nullptr, &clientLog);
    server->poll(); // the join
    // Sending succeeds at every length from 0 to 4, and each message takes up one poll. Only at
    // length 4 does the handler see anything; the shorter ones vanish at the receiving end.
    for (size_t length = 0; length <= 4; ++length) {
        SCOPED_TRACE(length);
        serverLog.events.clear();
        ASSERT_TRUE(client->send("wxyz", length, Network::noPeer, true));
        EXPECT_TRUE(server->poll()); // handled, even when dropped
        EXPECT_EQ(serverLog.events.size(), length < 4 ? 0u : 1u);
        EXPECT_FALSE(server->poll());
    }
}

TEST_F(NullNetworkTest, RejoinGivesTheServerANewPeer)
{
    // All three steps happen before the server polls. They must not cancel out or merge: the
    // server hears a join, a leaving and another join, in that order.
    client->join(WideString(), nullptr, &clientLog);
    client->leave();
    client->join(WideString(), nullptr, &clientLog);
    EXPECT_EQ(drain(*server), 3);
    ASSERT_EQ(serverLog.events.size(), 3u);
    // The client is in the session for the second time by now, so this is the new id. The old one
    // survives only in the log.
    const Network::Peer second = server->clientPeer();
    // Skips the seven characters of "joined ", so "joined 7" gives "7".
    const std::string first = serverLog.events[0].substr(7);
    EXPECT_EQ(serverLog.events[1], "left " + first);
    EXPECT_EQ(serverLog.events[2], "joined " + std::to_string(second));
    EXPECT_NE(first, std::to_string(second));
    // The peer that left is not a way to the new client.
    EXPECT_FALSE(server->send("late", 4, static_cast<Network::Peer>(std::stoul(first)), true));
    // The refused message must not have been queued for the new client by mistake.
    EXPECT_EQ(client->queuedCount(), 0u);
}

TEST_F(NullNetworkTest, HostLeavingLosesTheClientsSession)
{
    // The client has nothing else waiting, so the one poll it handles is the loss of the session.
    client->join(WideString(), nullptr, &clientLog);
    server->leave();
    EXPECT_EQ(drain(*client), 1);
    EXPECT_EQ(clientLog.events, std::vector<std::string>{"lost"});
    EXPECT_FALSE(client->send("abcd", 4, Network::noPeer, true)); // no partner any more
}

TEST_F(NullNetworkTest, RefusesWhatTheLocalPairCannotDo)
{
    // The roles matter below: server is hosting, client is open but not joined, other is open and
    // idle, and closed was never opened. The loopback pair serves only to get a session record
    // that belongs to a different kind of network.
    RefPtr<NullNetwork> other = createNullNetwork();
    RefPtr<NullNetwork> closed = createNullNetwork();
    RefPtr<LoopbackNetwork> foreign = createLoopbackNetwork();
    foreign->open(WideString());
    foreign->host(WideString("elsewhere"), 4, WideString(), nullptr);
    RefPtr<LoopbackNetwork> lister = createLoopbackNetwork();
    lister->open(WideString());
    std::vector<Network::Session*> foreignSessions;
    lister->getSessions(foreignSessions);
    // Exactly one record: the fixture's null server is hosting as well, but does not appear in the
    // loopback list.
    ASSERT_EQ(foreignSessions.size(), 1u);
    other->open(WideString());

    EXPECT_EQ(errorOf([&] { closed->host(WideString("x"), 1, WideString(), nullptr); }), "net_CnotConnected");
    EXPECT_EQ(errorOf([&] { closed->join(WideString(), nullptr, nullptr); }), "net_CnotConnected");
    // Hosting is refused both to the network that already hosts and to any second one while the
    // first is up.
    EXPECT_EQ(errorOf([&] { server->host(WideString("again"), 1, WideString(), nullptr); }), "net_ChasLocalServer");
    EXPECT_EQ(errorOf([&] { other->host(WideString("second"), 1, WideString(), nullptr); }), "net_ChasLocalServer");
    EXPECT_EQ(errorOf([&] { server->join(WideString(), nullptr, nullptr); }), "net_CinvalidOpServer");
    // The record comes from the loopback network, so it is refused although a local server is
    // there to join.
    EXPECT_EQ(errorOf([&] { client->join(WideString(), foreignSessions[0], nullptr); }), "net_CinvalidSession");
    std::vector<Network::Session*> sessions;
    EXPECT_EQ(errorOf([&] { server->getSessions(sessions); }), "net_CinvalidOpServer");

    client->join(WideString(), nullptr, &clientLog);
    // The place for a client is taken too: a second one is refused while the first is joined.
    EXPECT_EQ(errorOf([&] { other->join(WideString(), nullptr, nullptr); }), "net_ChasLocalClient");
    // With the server gone, the same client that joined before now finds nothing to join, and
    // listing sessions fails instead of returning an empty list.
    server->leave();
    client->leave();
    EXPECT_EQ(errorOf([&] { client->join(WideString(), nullptr, nullptr); }), "net_CnoLocalServer");
    EXPECT_EQ(errorOf([&] { client->getSessions(sessions); }), "net_CinvalidOpServer");
    // Neither of the two refused calls added anything to the list.
    EXPECT_TRUE(sessions.empty());
}

TEST_F(NullNetworkTest, WrongPasswordLeavesTheClientFreeToTryAgain)
{
    // The server was hosted without a password; setting one afterwards applies to later joins. The
    // comparison respects case, so "secret" does not match "Secret".
    server->setSessionInfo(WideString("SinglePlayer"), 4, WideString("Secret"), nullptr);
    EXPECT_EQ(errorOf([&] { client->join(WideString("secret"), nullptr, &clientLog); }), "net_incorrectPassword");
    EXPECT_FALSE(client->isInSession());
    EXPECT_EQ(errorOf([&] { client->join(WideString("Secret"), nullptr, &clientLog); }), "");
    EXPECT_TRUE(client->isInSession());
    // Only the successful join reached the server's queue; the failed attempt left no trace there.
    EXPECT_EQ(drain(*server), 1);
    EXPECT_EQ(serverLog.events.size(), 1u);
}

TEST_F(NullNetworkTest, SendOutsideASessionIsDroppedAndForeignPeersRefused)
{
    EXPECT_TRUE(client->send("abcd", 4, Network::noPeer, true)); // not joined: accepted, dropped
    EXPECT_EQ(server->queuedCount(), 0u);
    client->join(WideString(), nullptr, &clientLog);
    server->poll();
    // The only valid peer is the client's current id, so any other number is refused.
    EXPECT_FALSE(server->send("abcd", 4, server->clientPeer() + 1000, true));
    EXPECT_FALSE(client->send("abcd", 4, server->clientPeer(), true)); // a client names no peer
    EXPECT_EQ(client->queuedCount(), 0u);
    EXPECT_EQ(server->queuedCount(), 0u);
}

TEST_F(NullNetworkTest, TheClientsSessionRecordFollowsTheServersName)
{
    std::vector<Network::Session*> first;
    client->getSessions(first);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->name, WideString("SinglePlayer"));
    server->setSessionInfo(WideString("Renamed"), 2, WideString(), nullptr);
    std::vector<Network::Session*> second;
    client->getSessions(second);
    ASSERT_EQ(second.size(), 1u);
    // The same record object is handed out again with its name brought up to date, so a pointer
    // from an earlier listing shows the new name too.
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[0]->name, WideString("Renamed"));
    const std::unique_ptr<Network::Session> copy = second[0]->clone();
    EXPECT_TRUE(copy->equals(*first[0]));
    // The clone is a different object from the listed record, and the join accepts it all the
    // same.
    client->join(WideString(), copy.get(), &clientLog);
    EXPECT_TRUE(client->isInSession());
}

// A handler that leaves, or drops the last reference of its network, while
// poll hands it a message must not pull the message from under the poll.
class LeavesOnReceive : public Network::Handler {
public:
    // Leaves while the handler still holds its reference, then drops it. From there on, only the
    // poll that is running keeps the network alive.
    void receive(const void*, size_t, Network::Peer) override
    {
        ++received;
        network->leave();
        held.reset();
    }
    // A plain pointer used for the call, beside the counted reference in held that keeps the
    // network alive until the handler lets go.
    Network* network = nullptr;
    RefPtr<Network> held;
    int received = 0;
};

TEST_F(NullNetworkTest, AHandlerMayLeaveOrReleaseDuringPoll)
{
    LeavesOnReceive handler;
    NullNetwork* raw = client.get();
    handler.network = raw;
    handler.held = client;
    client.reset(); // the handler holds the only reference now
    raw->join(WideString(), nullptr, &handler);
    // Takes the join notice, so that the server's log starts with it and ends with the leaving.
    server->poll();
    server->send("abcd", 4, Network::noPeer, true);
    // A second message is waiting when the handler leaves on the first; the poll must not go on to
    // deliver it.
    server->send("efgh", 4, Network::noPeer, true);
    EXPECT_TRUE(raw->poll()); // the network dies when this returns
    EXPECT_EQ(handler.received, 1);
    drain(*server); // the client's leave, and the close's leave, which the server ignores
    // The join and one leaving. Destroying the network after it has left must not report the
    // client a second time.
    ASSERT_EQ(serverLog.events.size(), 2u);
    EXPECT_EQ(serverLog.events.back().substr(0, 5), "left ");
}

// Here a kick does not cut the client off as it does on the loopback network: the client stays in
// the session and nothing is queued for it.
TEST_F(NullNetworkTest, KickingOnlyReports)
{
    client->join(WideString(), nullptr, &clientLog);
    server->poll();
    server->kickPlayer(server->clientPeer());
    EXPECT_TRUE(client->isInSession());
    EXPECT_EQ(client->queuedCount(), 0u);
    // Fixed answers of a local pair: no delay, no lobby launch, and a lobby connection that
    // succeeds even with a null argument.
    EXPECT_EQ(server->latency(), 0);
    EXPECT_FALSE(server->wasLobbyLaunched());
    EXPECT_TRUE(server->lobbyConnect(nullptr));
}

} // namespace
