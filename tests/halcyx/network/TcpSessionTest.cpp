// TCP/IP sessions on 127.0.0.1: hosting, finding, joining with a password,
// leaving, kicking, a host that vanishes, and what a session refuses.
#include <gtest/gtest.h>

#include <chrono>

#include "halcyx/network/LoopbackNetwork.h"
#include "tests/halcyx/network/TcpTestKit.h"

using namespace tcpkit;

namespace {

// The fixture's members outlive the locals of a test body, so hostLog and sideLog stay valid as
// handlers until the networks held there are released. The seam is declared first and therefore
// restored last.
class TcpSession : public ::testing::Test {
protected:
    LocalSeam seam;
    TcpLog hostLog;
    TcpLog sideLog;
};

TEST_F(TcpSession, JoinsTalksLeavesAndRejoinsAsANewPeer)
{
    RefPtr<TcpNetwork> host = hostOnLoopback("Game", 8, "", &hostLog);
    RefPtr<TcpNetwork> side = tcpNetwork();
    const std::unique_ptr<Network::Session> session = findSession(*side, *host);
    ASSERT_TRUE(session);
    ASSERT_EQ(joinPolling(*side, "", session.get(), &sideLog, {host.get()}), "");
    // A finished join does not by itself show that the host's handler was told, so the host is
    // polled until it was. The assertion ends the test before joined[0] could index an empty
    // vector.
    ASSERT_TRUE(pollUntil({host.get()}, [&] { return hostLog.joined.size() == 1; }));
    const Network::Peer first = hostLog.joined[0];
    EXPECT_TRUE(side->isInSession());
    EXPECT_FALSE(side->isHosting());

    // With noPeer the joined side's message reaches the host, while the host's reaches the joined
    // side, which sees the host as peer 0. The host sends once with the last argument true and
    // once with false, and both must arrive.
    EXPECT_TRUE(side->send("hello", 5, Network::noPeer, true));
    EXPECT_TRUE(host->send("to one", 6, first, true));
    EXPECT_TRUE(host->send("to all", 6, Network::noPeer, false));
    // Both networks are polled because each handler hears its messages from the polls of its own
    // network. The three arrivals may come in any order.
    EXPECT_TRUE(pollUntil({host.get(), side.get()}, [&] {
        return hostLog.saw("recv " + std::to_string(first) + " hello") && sideLog.saw("recv 0 to one") &&
               sideLog.saw("recv 0 to all");
    }));

    side->leave();
    EXPECT_TRUE(pollUntil({host.get()}, [&] { return hostLog.saw("left " + std::to_string(first)); }));
    // The session found before the first join is used again: leaving does not make it stale while
    // the host goes on.
    ASSERT_EQ(joinPolling(*side, "", session.get(), &sideLog, {host.get()}), "");
    ASSERT_TRUE(pollUntil({host.get()}, [&] { return hostLog.joined.size() == 2; }));
    // Rejoining gives a new peer number, so one saved before the leave must not be used for the
    // same side afterwards.
    EXPECT_NE(hostLog.joined[1], first);
    // The count is the host and the one side now joined; the peer that left no longer counts.
    EXPECT_EQ(host->playerCount(), 2);
}

TEST_F(TcpSession, ADirectQueryAndASearchListTheSessionComparedByInstance)
{
    RefPtr<TcpNetwork> host = hostOnLoopback("Skirmish", 4, "secret", &hostLog);
    const int32_t values[4] = {1, -2, 3, 0x40000000};
    // hostOnLoopback passes no user values, so they are set here, before findSession clones the
    // published description. The negative value and the one with a high bit must come back
    // unchanged.
    host->setSessionInfo(WideString("Skirmish"), 4, WideString("secret"), values);
    RefPtr<TcpNetwork> side = tcpNetwork();
    const std::unique_ptr<Network::Session> found = findSession(*side, *host);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kind, TcpNetwork::kindTag);
    EXPECT_EQ(found->name.toUtf8(), "Skirmish");
    EXPECT_EQ(found->passwordRequired, 1);
    // The host counts as a player, so a session nobody has joined shows 1.
    EXPECT_EQ(found->currentPlayers, 1);
    EXPECT_EQ(found->maxPlayers, 4);
    EXPECT_EQ(found->userData, (std::array<int32_t, 4>{1, -2, 3, 0x40000000}));

    // A search of the local network (the seam's broadcast address at the host's port) finds the same session.
    platform::netSeam().broadcastPort = host->hostedPort();
    RefPtr<TcpNetwork> searcher = tcpNetwork();
    // An empty address asks for the search, where findSession opens with an explicit address and
    // port.
    searcher->open(WideString());
    std::unique_ptr<Network::Session> searched;
    ASSERT_TRUE(pollUntil({host.get()}, [&] {
        std::vector<Network::Session*> sessions;
        // The test does not delete the listed pointers; it clones the first to have a session of
        // its own that outlasts this vector.
        searcher->getSessions(sessions);
        if (!sessions.empty())
            searched = sessions.front()->clone();
        return searched != nullptr;
    }));
    EXPECT_TRUE(searched->equals(*found));

    // Another host with the same name and description is another session.
    TcpLog otherLog;
    RefPtr<TcpNetwork> other = hostOnLoopback("Skirmish", 4, "secret", &otherLog);
    const std::unique_ptr<Network::Session> otherFound = findSession(*side, *other);
    ASSERT_TRUE(otherFound);
    // Name, player limit and password are the same for both hosts, so equality cannot rest on
    // them. The result also shows that opening side on the second host's port does not leave the
    // first host's session at the front of its list.
    EXPECT_FALSE(otherFound->equals(*found));
    LoopbackNetwork::LoopbackSession loop;
    EXPECT_FALSE(found->equals(loop));
}

TEST_F(TcpSession, AWrongPasswordIsRefusedAndNoPasswordTravels)
{
    RefPtr<TcpNetwork> host = hostOnLoopback("Locked", 8, "sesame-31", &hostLog);
    RefPtr<TcpNetwork> side = tcpNetwork();
    const std::unique_ptr<Network::Session> session = findSession(*side, *host);
    ASSERT_TRUE(session);
    EXPECT_EQ(joinPolling(*side, "guess-77", session.get(), &sideLog, {host.get()}), "net_incorrectPassword");
    EXPECT_FALSE(side->isInSession());
    // The refused attempt never reaches the host's handler, and the same network and session can
    // be used for the next try.
    EXPECT_TRUE(hostLog.joined.empty());
    EXPECT_EQ(joinPolling(*side, "sesame-31", session.get(), &sideLog, {host.get()}), "");
    EXPECT_TRUE(pollUntil({host.get()}, [&] { return hostLog.joined.size() == 1; }));
    // Makes sure datagrams were recorded at all; with none kept, the two searches below would pass
    // without checking anything.
    EXPECT_GT(seam.sentCount(), 4u);
    EXPECT_FALSE(seam.anySentHolds("sesame-31"));
    EXPECT_FALSE(seam.anySentHolds("guess-77"));
}

TEST_F(TcpSession, AFullSessionRefusesTheNextJoiner)
{
    // The limit of 2 includes the host, so the first joiner takes the last place.
    RefPtr<TcpNetwork> host = hostOnLoopback("Pair", 2, "", &hostLog);
    RefPtr<TcpNetwork> first = tcpNetwork();
    RefPtr<TcpNetwork> second = tcpNetwork();
    const std::unique_ptr<Network::Session> session = findSession(*first, *host);
    ASSERT_TRUE(session);
    // The second network is opened but makes no query: it joins with the session that the first
    // one listed.
    second->open(WideString("127.0.0.1"));
    ASSERT_EQ(joinPolling(*first, "", session.get(), &sideLog, {host.get()}), "");
    TcpLog secondLog;
    EXPECT_EQ(joinPolling(*second, "", session.get(), &secondLog, {host.get()}), "net_noNewPlayers");
    EXPECT_EQ(hostLog.joined.size(), 1u);
}

TEST_F(TcpSession, AKickClosesThePeerAndAVanishedHostIsLostInTime)
{
    RefPtr<TcpNetwork> host = hostOnLoopback("Game", 8, "", &hostLog);
    RefPtr<TcpNetwork> kicked = tcpNetwork();
    RefPtr<TcpNetwork> stays = tcpNetwork();
    const std::unique_ptr<Network::Session> session = findSession(*kicked, *host);
    ASSERT_TRUE(session);
    stays->open(WideString("127.0.0.1"));
    // Set before joining and far below the 3000 ms allowed at the end, so that the loss is noticed
    // in time.
    stays->setTimeoutMs(600);
    TcpLog kickedLog;
    ASSERT_EQ(joinPolling(*kicked, "", session.get(), &kickedLog, {host.get()}), "");
    ASSERT_EQ(joinPolling(*stays, "", session.get(), &sideLog, {host.get()}), "");
    // The joins ran one after the other, so joined[0] is the side to be kicked and joined[1] the
    // one that stays.
    ASSERT_TRUE(pollUntil({host.get()}, [&] { return hostLog.joined.size() == 2; }));

    host->kickPlayer(hostLog.joined[0]);
    EXPECT_TRUE(pollUntil({host.get(), kicked.get()}, [&] {
        return hostLog.saw("left " + std::to_string(hostLog.joined[0])) && kickedLog.saw("lost");
    }));
    EXPECT_TRUE(kicked->send("after", 5, Network::noPeer, true)); // dropped: the session is gone

    // The host stops answering: the joined side hears sessionLost once its timeout has passed.
    const auto start = std::chrono::steady_clock::now();
    // Only the staying side is polled, which is what makes the host fall silent. The wait of 5000
    // ms is longer than the limit checked next, so a late loss fails there with its time.
    EXPECT_TRUE(pollUntil({stays.get()}, [&] { return sideLog.saw("lost"); }, 5000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
}

TEST_F(TcpSession, LatencySendsAndShortMessages)
{
    RefPtr<TcpNetwork> outside = tcpNetwork();
    EXPECT_TRUE(outside->send("abcd", 4, Network::noPeer, true));
    // Outside a session the latency is 1; within one, both sides report at least 10, as checked
    // further down.
    EXPECT_EQ(outside->latency(), 1);
    EXPECT_EQ(errorOf([&] { outside->host(WideString("x"), 2, WideString(), &hostLog); }), "net_CnotConnected");
    // Port 70000 does not fit the 16 bits of a port, whose highest value is 65535. The next
    // address fails at name lookup, since names under "invalid" are reserved never to resolve.
    EXPECT_EQ(errorOf([&] { outside->open(WideString("127.0.0.1:70000")); }), "net_createAddress");
    EXPECT_EQ(errorOf([&] { outside->open(WideString("no-such-host.invalid")); }), "net_createAddress");

    RefPtr<TcpNetwork> host = hostOnLoopback("Game", 8, "", &hostLog);
    RefPtr<TcpNetwork> side = tcpNetwork();
    const std::unique_ptr<Network::Session> session = findSession(*side, *host);
    ASSERT_TRUE(session);
    ASSERT_EQ(joinPolling(*side, "", session.get(), &sideLog, {host.get()}), "");
    ASSERT_TRUE(pollUntil({host.get()}, [&] { return hostLog.joined.size() == 1; }));
    EXPECT_GE(host->latency(), 10);
    EXPECT_GE(side->latency(), 10);

    // Another kind's peer, a peer of this side, and a message past the cap are refused.
    RefPtr<halcyx::LoopbackNetwork> loop = halcyx::createLoopbackNetwork();
    // This loopback session exists only to supply a peer number that belongs to another kind of
    // network.
    loop->open(WideString());
    loop->host(WideString("l"), 2, WideString(), nullptr);
    RefPtr<halcyx::LoopbackNetwork> loopSide = halcyx::createLoopbackNetwork();
    loopSide->open(WideString());
    loopSide->join(WideString(), nullptr, nullptr);
    EXPECT_FALSE(host->send("abcd", 4, loopSide->ownPeer(), true));
    // joined[0] is the number the host gave this very side, so the side would be sending to
    // itself.
    EXPECT_FALSE(side->send("abcd", 4, hostLog.joined[0], true));
    // One byte more than the limit, to test the refusal right at its edge.
    const std::vector<uint8_t> tooLong(Network::maxMessageBytes + 1, 7);
    EXPECT_FALSE(side->send(tooLong.data(), tooLong.size(), Network::noPeer, true));

    // Messages of 0 to 3 bytes never reach the handler.
    for (size_t length = 0; length <= 3; ++length)
        EXPECT_TRUE(side->send("xyz", length, Network::noPeer, true));
    // Four bytes is the shortest length delivered. Sent after the short ones, it marks the point
    // where they would have shown up, so a count of 1 means none was handed over.
    EXPECT_TRUE(side->send("done", 4, Network::noPeer, true));
    ASSERT_TRUE(pollUntil({host.get()}, [&] { return !hostLog.messages.empty(); }));
    EXPECT_EQ(hostLog.messages.size(), 1u);
    EXPECT_EQ(std::string(hostLog.messages[0].begin(), hostLog.messages[0].end()), "done");
}

TEST_F(TcpSession, NoAnswerInTimeIsNoConnection)
{
    RefPtr<TcpNetwork> host = hostOnLoopback("Gone", 8, "", &hostLog);
    RefPtr<TcpNetwork> side = tcpNetwork();
    const std::unique_ptr<Network::Session> session = findSession(*side, *host);
    ASSERT_TRUE(session);
    // Closing after the search leaves side with a valid session that nobody answers for.
    host->close();
    side->setJoinWaitMs(400);
    // The join runs on this thread without polling, as no host is left to answer; it gives up
    // after the 400 ms set above.
    EXPECT_EQ(errorOf([&] { side->join(WideString(), session.get(), &sideLog); }), "net_noConnection");
    EXPECT_FALSE(side->isInSession());
}

} // namespace
