// The loopback network: one host, several joined sides in one process, each
// a peer id on the host, delivered as the null network delivers; and kicks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "halcyx/network/LoopbackNetwork.h"
#include "halcyx/network/XNetwork.h"

using namespace halcyx;

namespace {

// Runs a host and three joined sides in one process and compares what their handlers hear, written
// down as text, with the expected lines. The fixture opens, hosts and joins; sends, leaves and
// kicks then queue up until the receiving side is polled, which is when its log grows. Tests
// therefore act first, drain the receiver next and look at its log last. The later tests also
// cover finding sessions by record and what releasing a network does to the others.
class LoopbackLog : public Network::Handler {
public:
    void playerJoined(Network::Peer peer) override { events.push_back("joined " + std::to_string(peer)); }
    void playerLeft(Network::Peer peer) override { events.push_back("left " + std::to_string(peer)); }
    void sessionLost() override { events.push_back("lost"); }
    void receive(const void* data, size_t length, Network::Peer from) override
    {
        events.push_back("recv " + std::to_string(from) + " " + std::string(static_cast<const char*>(data), length));
    }
    std::vector<std::string> events;
};

// Runs the action and returns the message key of the XNetwork it throws, or an empty string if it
// throws nothing. Any other exception passes through and fails the test.
std::string loopbackError(const std::function<void()>& action)
{
    try {
        action();
    } catch (const XNetwork& error) {
        return error.message().toUtf8();
    }
    return "";
}

// Polls until nothing is left and counts the polls that handled something. A message dropped as
// too short counts too, so the result can be larger than the number of logged events.
int drainLoopback(Network& network)
{
    int handled = 0;
    while (network.poll())
        ++handled;
    return handled;
}

class LoopbackNetworkTest : public ::testing::Test {
protected:
    static constexpr int kSides = 3;

    // A network must be opened before it hosts or joins, and a side's own peer id is read only
    // once it has joined. The host is not polled here, so every test starts with three join
    // notices waiting in its queue.
    void SetUp() override
    {
        host->open(WideString());
        host->host(WideString("Loop"), 8, WideString("pw"), &hostLog);
        for (int i = 0; i < kSides; ++i) {
            sides[i] = createLoopbackNetwork();
            sides[i]->open(WideString());
            sides[i]->join(WideString("pw"), nullptr, &sideLogs[i]);
            peers[i] = sides[i]->ownPeer();
        }
    }
    // The line hostLog writes when the given side's message arrives.
    std::string recv(int side, const char* text) const { return "recv " + std::to_string(peers[side]) + " " + text; }

    RefPtr<LoopbackNetwork> host = createLoopbackNetwork();
    RefPtr<LoopbackNetwork> sides[kSides];
    Network::Peer peers[kSides] = {};
    LoopbackLog hostLog;
    LoopbackLog sideLogs[kSides];
};

TEST_F(LoopbackNetworkTest, SeveralSidesReachTheHostAsDistinctPeersInOrder)
{
    // The host lists its peers as soon as they join, before a poll has told its handler about
    // them.
    EXPECT_EQ(host->peers(), (std::vector<Network::Peer>{peers[0], peers[1], peers[2]}));
    EXPECT_NE(peers[0], peers[1]);
    EXPECT_TRUE(sides[1]->send("s1-a", 4, Network::noPeer, true));
    EXPECT_TRUE(sides[0]->send("s0-a", 4, Network::noPeer, true));
    EXPECT_TRUE(sides[1]->send("xyz", 3, Network::noPeer, true)); // too short: never seen
    EXPECT_TRUE(sides[1]->send("s1-b", 4, Network::noPeer, true));
    // Three joins and four messages make seven handled polls, but the three-byte message leaves no
    // event, so six lines are expected.
    EXPECT_EQ(drainLoopback(*host), 7);
    const std::vector<std::string> expected = {"joined " + std::to_string(peers[0]),
                                               "joined " + std::to_string(peers[1]),
                                               "joined " + std::to_string(peers[2]),
                                               recv(1, "s1-a"),
                                               recv(0, "s0-a"),
                                               recv(1, "s1-b")};
    EXPECT_EQ(hostLog.events, expected);

    // To all, then to one: every side gets the first, only side 2 the second.
    EXPECT_TRUE(host->send("all!", 4, Network::noPeer, true));
    EXPECT_TRUE(host->send("two!", 4, peers[2], true));
    for (int i = 0; i < kSides; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(sides[i]->poll());
        EXPECT_EQ(sideLogs[i].events, std::vector<std::string>{"recv 0 all!"});
        // The first poll took the message to all. Only side 2 has a second one waiting, so only
        // its poll returns true.
        EXPECT_EQ(sides[i]->poll(), i == 2);
    }
    EXPECT_EQ(sideLogs[2].events.back(), "recv 0 two!");
}

TEST_F(LoopbackNetworkTest, KickCutsThePeerOffAndDropsWhatItSent)
{
    // Takes the three join notices out of the way, so that the log holds only what this test
    // causes.
    drainLoopback(*host);
    hostLog.events.clear();
    sides[1]->send("evil", 4, Network::noPeer, true);
    sides[0]->send("good", 4, Network::noPeer, true);
    // Both messages are still queued at this point. The kick removes the one from side 1, keeps
    // the one from side 0 and queues the notice of leaving behind it, so "fine" comes last.
    host->kickPlayer(peers[1]);
    EXPECT_FALSE(sides[1]->send("more", 4, Network::noPeer, true)); // its host link is gone
    sides[2]->send("fine", 4, Network::noPeer, true);

    drainLoopback(*host);
    EXPECT_EQ(hostLog.events,
              (std::vector<std::string>{recv(0, "good"), "left " + std::to_string(peers[1]), recv(2, "fine")}));
    EXPECT_EQ(host->peers(), (std::vector<Network::Peer>{peers[0], peers[2]}));
    EXPECT_FALSE(host->send("gone", 4, peers[1], true));
    // Sending to all still succeeds with a peer gone. Side 1 hears only that the session is lost,
    // while side 0 gets the message.
    EXPECT_TRUE(host->send("rest", 4, Network::noPeer, true));
    drainLoopback(*sides[1]);
    EXPECT_EQ(sideLogs[1].events, std::vector<std::string>{"lost"});
    drainLoopback(*sides[0]);
    EXPECT_EQ(sideLogs[0].events, std::vector<std::string>{"recv 0 rest"});

    // The kicked side leaving afterwards tells nobody again.
    sides[1]->leave();
    EXPECT_EQ(drainLoopback(*host), 0);
}

TEST_F(LoopbackNetworkTest, LeavesAreToldToTheOtherSide)
{
    drainLoopback(*host);
    hostLog.events.clear();
    // Unlike a kick, leaving keeps what was already sent: the host hears the message first and the
    // leaving after it.
    sides[0]->send("last", 4, Network::noPeer, true);
    sides[0]->leave();
    drainLoopback(*host);
    EXPECT_EQ(hostLog.events, (std::vector<std::string>{recv(0, "last"), "left " + std::to_string(peers[0])}));

    host->leave();
    // Starts at 1 because side 0 has already left and has no session to lose.
    for (int i = 1; i < kSides; ++i) {
        drainLoopback(*sides[i]);
        EXPECT_EQ(sideLogs[i].events, std::vector<std::string>{"lost"});
        EXPECT_FALSE(sides[i]->send("late", 4, Network::noPeer, true));
    }
}

TEST_F(LoopbackNetworkTest, SessionsAreListedAndJoinedByRecord)
{
    RefPtr<LoopbackNetwork> second = createLoopbackNetwork();
    second->open(WideString());
    second->host(WideString("Second"), 2, WideString(), nullptr);
    const int32_t state[4] = {1, 0, 0, 0};
    second->setSessionInfo(WideString("Second"), 2, WideString(), state);

    RefPtr<LoopbackNetwork> seeker = createLoopbackNetwork();
    seeker->open(WideString());
    std::vector<Network::Session*> sessions;
    seeker->getSessions(sessions);
    // Sessions of every loopback host in the process are listed, here in the order they were
    // hosted: the fixture's first, then the second.
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0]->name, WideString("Loop"));
    EXPECT_EQ(sessions[0]->passwordRequired, 1);
    // The host counts as a player beside its three sides, so this is 4.
    EXPECT_EQ(sessions[0]->currentPlayers, 1 + kSides);
    EXPECT_EQ(sessions[1]->userData[0], 1);
    EXPECT_FALSE(sessions[0]->equals(*sessions[1]));

    // The refused join leaves the seeker free to join the other session just below.
    EXPECT_EQ(loopbackError([&] { seeker->join(WideString("nope"), sessions[0], nullptr); }), "net_incorrectPassword");
    LoopbackLog log;
    seeker->join(WideString(), sessions[1], &log);
    EXPECT_EQ(second->peers(), std::vector<Network::Peer>{seeker->ownPeer()});
    // The record decided which host was joined: the fixture's host still has just its three sides.
    EXPECT_EQ(host->peers().size(), static_cast<size_t>(kSides));

    // The copy belongs to the test and outlives the session it describes, so a join with an
    // outdated record can be tried.
    const std::unique_ptr<Network::Session> kept = sessions[1]->clone();
    second->leave();
    RefPtr<LoopbackNetwork> late = createLoopbackNetwork();
    late->open(WideString());
    EXPECT_EQ(loopbackError([&] { late->join(WideString(), kept.get(), nullptr); }), "net_noConnection");
    RefPtr<LoopbackNetwork> closed = createLoopbackNetwork();
    // This network was never opened, which is refused even though the fixture's host is still
    // there to join.
    EXPECT_EQ(loopbackError([&] { closed->join(WideString(), nullptr, nullptr); }), "net_CnotConnected");
}

TEST_F(LoopbackNetworkTest, ReleasingAJoinedSideLeavesFirst)
{
    drainLoopback(*host);
    hostLog.events.clear();
    sides[2].reset(); // the last reference: closing leaves the session
    drainLoopback(*host);
    EXPECT_EQ(hostLog.events, std::vector<std::string>{"left " + std::to_string(peers[2])});
    host.reset(); // the sides hear of it and keep no link to the dead host
    drainLoopback(*sides[0]);
    EXPECT_EQ(sideLogs[0].events, std::vector<std::string>{"lost"});
    // With the host gone, sending reports failure rather than reaching for it.
    EXPECT_FALSE(sides[0]->send("none", 4, Network::noPeer, true));
}

} // namespace
