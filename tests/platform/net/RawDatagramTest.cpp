// A TCP/IP host and an honest joiner on 127.0.0.1 while a raw sender throws
// datagrams and half-made handshakes at the host, and forged answers at a
// searcher. Each is refused with one warning per sender and reason; the
// honest joiner's messages still pass; nothing crashes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "halcyx/memory/ErrorReport.h"
#include "halcyx/network/TcpProtocol.h"
#include "platform/net/DatagramSocket.h"
#include "platform/net/NetCrypto.h"
#include "platform/net/NetHost.h"
#include "tests/halcyx/network/TcpTestKit.h"

using namespace tcpkit;
using halcyx::TcpProtocol;

namespace {

std::vector<std::string>* rawWarnings = nullptr;

int32_t keepRawWarning(const char* line)
{
    if (rawWarnings)
        rawWarnings->push_back(line);
    return 0;
}

class RawDatagram : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = halcyx::warningChannel.handler;
        rawWarnings = &warnings;
        halcyx::warningChannel.setHandler(keepRawWarning);
        host = hostOnLoopback("Target", 8, "", &hostLog);
        side = tcpNetwork();
        const std::unique_ptr<Network::Session> session = findSession(*side, *host);
        ASSERT_TRUE(session);
        target.host = static_cast<const TcpNetwork::TcpSession&>(*session).where.host;
        target.port = host->hostedPort();
        ASSERT_EQ(joinPolling(*side, "", session.get(), &sideLog, {host.get()}), "");
        ASSERT_TRUE(pollUntil({host.get()}, [&] { return hostLog.joined.size() == 1; }));
        raw = platform::DatagramSocket::create();
        ASSERT_TRUE(raw);
    }
    void TearDown() override
    {
        side = nullptr;
        host = nullptr;
        halcyx::warningChannel.setHandler(previous_);
        rawWarnings = nullptr;
    }

    // The honest joiner and the host still talk both ways.
    void expectHonestTraffic(const std::string& word)
    {
        const size_t hostHad = hostLog.messages.size();
        const size_t sideHad = sideLog.messages.size();
        EXPECT_TRUE(side->send(word.data(), word.size(), Network::noPeer, true));
        EXPECT_TRUE(host->send(word.data(), word.size(), hostLog.joined[0], true));
        EXPECT_TRUE(pollUntil({host.get(), side.get()}, [&] {
            return hostLog.messages.size() == hostHad + 1 && sideLog.messages.size() == sideHad + 1;
        }));
        EXPECT_EQ(hostLog.events.back(), "recv " + std::to_string(hostLog.joined[0]) + " " + word);
        EXPECT_EQ(sideLog.events.back(), "recv 0 " + word);
    }
    // Warnings that name the reason.
    size_t warningsOf(const std::string& reason) const
    {
        size_t n = 0;
        for (const std::string& line : warnings)
            n += line.find(reason) != std::string::npos ? 1 : 0;
        return n;
    }
    void settle(int milliseconds = 50)
    {
        pollUntil({host.get(), side.get()}, [] { return false; }, milliseconds);
    }

    LocalSeam seam;
    std::vector<std::string> warnings;
    TcpLog hostLog;
    TcpLog sideLog;
    RefPtr<TcpNetwork> host;
    RefPtr<TcpNetwork> side;
    platform::NetAddress target;
    std::unique_ptr<platform::DatagramSocket> raw;

private:
    halcyx::ReportHandler previous_ = nullptr;
};

TEST_F(RawDatagram, JunkTruncatedAndOversizeDatagramsAreDropped)
{
    const std::vector<uint8_t> query = TcpProtocol::queryBytes();
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Row> rows = {
        {"empty", {}},
        {"one byte", {0x7f}},
        {"junk", std::vector<uint8_t>(64, 0xA5)},
        {"a query cut to the game id", std::vector<uint8_t>(query.begin(), query.begin() + 16)},
        {"a query cut by one", std::vector<uint8_t>(query.begin(), query.end() - 1)},
        {"a query with a byte more", query},
        {"a query of another version", query},
        {"an answer sent to the host", TcpProtocol::answerBytes(TcpProtocol::Description{})},
        {"an oversize datagram", std::vector<uint8_t>(9000, 0x33)},
    };
    // The bare opening (a question with no room for the answer) is not answered either.
    rows.push_back({"a query without its padding", std::vector<uint8_t>(query.begin(), query.begin() + 20)});
    rows[5].bytes.push_back(0);
    rows[6].bytes[16] = 99;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int i = 0; i < 5; ++i)
            raw->sendTo(target, row.bytes.data(), row.bytes.size());
    }
    settle();
    // None was answered as a search.
    platform::NetAddress from;
    std::vector<uint8_t> got;
    EXPECT_FALSE(raw->receive(from, got, 1024));
    // Ours but malformed: one warning for the sender however often it tries.
    EXPECT_EQ(warningsOf("a malformed search datagram"), 1u);
    expectHonestTraffic("still here");

    // A flood of empty datagrams does not hold back an honest message queued behind it: one poll drains it.
    for (int i = 0; i < 100; ++i)
        raw->sendTo(target, "", 0);
    const size_t had = hostLog.messages.size();
    EXPECT_TRUE(side->send("behind", 6, Network::noPeer, true));
    while (host->poll()) {
    }
    EXPECT_EQ(hostLog.messages.size(), had + 1);

    // A well-formed query from the same socket is answered.
    raw->sendTo(target, query.data(), query.size());
    EXPECT_TRUE(pollUntil({host.get()}, [&] { return raw->receive(from, got, 1024); }));
    TcpProtocol::Description answer;
    EXPECT_TRUE(TcpProtocol::readAnswer(got.data(), got.size(), answer));
    EXPECT_EQ(answer.port, target.port);
    EXPECT_LE(got.size(), query.size());
    // Even the longest name's answer is no larger than the question.
    TcpProtocol::Description longest;
    longest.name = WideString(std::string(200, 'N').c_str());
    EXPECT_LE(TcpProtocol::answerBytes(longest).size(), query.size());
}

TEST_F(RawDatagram, ForgedAnswersAreNotListed)
{
    RefPtr<TcpNetwork> searcher = tcpNetwork();
    const std::unique_ptr<Network::Session> real = findSession(*searcher, *host);
    ASSERT_TRUE(real);
    // The searcher's socket: the raw sender learns it from the query it receives.
    std::unique_ptr<platform::DatagramSocket> listener = platform::DatagramSocket::create();
    ASSERT_TRUE(listener);
    platform::NetAddress at;
    at.host = target.host;
    at.port = listener->port();
    searcher->open(WideString(("127.0.0.1:" + std::to_string(at.port)).c_str()));
    std::vector<Network::Session*> sessions;
    searcher->getSessions(sessions); // sends its query to the listener
    platform::NetAddress searcherAt;
    std::vector<uint8_t> query;
    ASSERT_TRUE(pollUntil({}, [&] { return listener->receive(searcherAt, query, 1024); }));
    ASSERT_TRUE(TcpProtocol::readQuery(query.data(), query.size()));

    TcpProtocol::Description forged;
    forged.instance = 77;
    forged.port = 4000;
    forged.name = WideString("Forged");
    const std::vector<uint8_t> whole = TcpProtocol::answerBytes(forged);
    std::vector<std::vector<uint8_t>> bad;
    for (size_t n = 0; n < whole.size(); n += 7)
        bad.emplace_back(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(n)); // cut short
    std::vector<uint8_t> longer = whole;
    longer.push_back(0);
    bad.push_back(longer);
    std::vector<uint8_t> nameTooLong = whole;
    nameTooLong[whole.size() - 2 * 6 - 2] = 200; // the name's length, past the cap and the datagram
    bad.push_back(nameTooLong);
    TcpProtocol::Description noPort = forged;
    noPort.port = 0;
    bad.push_back(TcpProtocol::answerBytes(noPort));
    bad.push_back(std::vector<uint8_t>(2000, 0x11));
    for (const std::vector<uint8_t>& datagram : bad)
        listener->sendTo(searcherAt, datagram.data(), datagram.size());
    settle();
    searcher->getSessions(sessions);
    EXPECT_TRUE(sessions.empty());
    EXPECT_EQ(warningsOf("a malformed session answer"), 1u);
}

// A raw connection to the host: the host's challenge, then what the row sends.
class RawJoiner {
public:
    explicit RawJoiner(const platform::NetAddress& target)
        : net_(platform::NetHost::create(platform::NetAddress(), 1, 1 << 20))
    {
        link_ = net_ ? net_->connect(target) : 0;
    }
    // Services until the event kind comes or the time is up (polling the networks meanwhile).
    bool await(platform::NetEvent::Kind kind, platform::NetEvent& out, const std::vector<Network*>& polled)
    {
        return pollUntil(polled, [&] {
            platform::NetEvent event;
            while (net_->service(event, 0))
                if (event.kind == kind) {
                    out = event;
                    return true;
                }
            return false;
        });
    }
    void send(const std::vector<uint8_t>& bytes)
    {
        net_->send(link_, bytes.data(), bytes.size(), true);
        net_->flush();
    }

private:
    std::unique_ptr<platform::NetHost> net_;
    uint32_t link_ = 0;
};

TEST_F(RawDatagram, HandshakesCutShortOrAnsweredWronglyAreDisconnected)
{
    RefPtr<TcpNetwork> locked = hostOnLoopback("Locked", 8, "sesame", &hostLog);
    platform::NetAddress lockedAt = target;
    lockedAt.port = locked->hostedPort();
    const std::vector<Network*> polled = {locked.get(), host.get(), side.get()};

    const TcpProtocol::Block zero{};
    struct Row {
        const char* name;
        std::function<std::vector<uint8_t>(const TcpProtocol::Block& nonce)> reply; // none: says nothing
        uint32_t reason;
        const char* warning;
    };
    const std::vector<Row> rows = {
        {"a wrong proof", [&](const TcpProtocol::Block&) { return TcpProtocol::proofBytes(zero); },
         TcpProtocol::wrongPassword, "a wrong password"},
        {"the proof under another password",
         [&](const TcpProtocol::Block& nonce) {
             const platform::Digest d = platform::hmacSha256("sesamE", 6, nonce.data(), nonce.size());
             TcpProtocol::Block proof{};
             std::copy(d.begin(), d.end(), proof.begin());
             return TcpProtocol::proofBytes(proof);
         },
         TcpProtocol::wrongPassword, "a wrong password"},
        {"a proof cut short",
         [&](const TcpProtocol::Block&) {
             std::vector<uint8_t> cut = TcpProtocol::proofBytes(zero);
             cut.resize(cut.size() - 1);
             return cut;
         },
         TcpProtocol::protocol, "a malformed handshake"},
        {"a game message before the handshake",
         [&](const TcpProtocol::Block&) { return std::vector<uint8_t>{2, 0, 0, 0, 1, 0, 9, 9}; }, TcpProtocol::protocol,
         "a message before the handshake ended"},
        {"the challenge sent back", [&](const TcpProtocol::Block& nonce) { return TcpProtocol::challengeBytes(nonce); },
         TcpProtocol::protocol, "a malformed handshake"},
        {"nothing at all", nullptr, TcpProtocol::protocol, "no handshake in time"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A joiner that answers is judged by its answer however long a busy
        // machine takes to deliver it; one that says nothing waits out a short wait.
        locked->setJoinWaitMs(row.reply ? 600000 : 300);
        RawJoiner joiner(lockedAt);
        platform::NetEvent challenge;
        ASSERT_TRUE(joiner.await(platform::NetEvent::Kind::received, challenge, polled));
        TcpProtocol::Block nonce{};
        ASSERT_TRUE(TcpProtocol::readChallenge(challenge.bytes.data(), challenge.bytes.size(), nonce));
        if (row.reply)
            joiner.send(row.reply(nonce));
        platform::NetEvent closed;
        ASSERT_TRUE(joiner.await(platform::NetEvent::Kind::disconnected, closed, polled));
        EXPECT_EQ(closed.data, row.reason);
        EXPECT_GE(warningsOf(row.warning), 1u);
    }
    EXPECT_EQ(locked->playerCount(), 1);
    expectHonestTraffic("unchanged");
}

TEST_F(RawDatagram, AMessagePastTheCapIsNeverAssembled)
{
    RawJoiner joiner(target);
    const std::vector<Network*> polled = {host.get(), side.get()};
    platform::NetEvent challenge;
    ASSERT_TRUE(joiner.await(platform::NetEvent::Kind::received, challenge, polled));
    joiner.send(TcpProtocol::proofBytes(TcpProtocol::Block{})); // no password: any proof
    platform::NetEvent welcome;
    ASSERT_TRUE(joiner.await(platform::NetEvent::Kind::received, welcome, polled));
    ASSERT_TRUE(TcpProtocol::readWelcome(welcome.bytes.data(), welcome.bytes.size()));
    ASSERT_TRUE(pollUntil(polled, [&] { return hostLog.joined.size() == 2; }));
    joiner.send(std::vector<uint8_t>(Network::maxMessageBytes + 1, 0x42));
    joiner.send(std::vector<uint8_t>(Network::maxMessageBytes + 4096, 0x43));
    // The sender is refused at once (not when its stalled stream times out) and its place is free again.
    platform::NetEvent closed;
    ASSERT_TRUE(joiner.await(platform::NetEvent::Kind::disconnected, closed, polled));
    EXPECT_EQ(closed.data, TcpProtocol::protocol);
    EXPECT_TRUE(hostLog.saw("left " + std::to_string(hostLog.joined[1])));
    EXPECT_EQ(host->playerCount(), 2);
    EXPECT_EQ(warningsOf("a message over the size limit"), 1u);
    for (const std::vector<uint8_t>& message : hostLog.messages)
        EXPECT_LE(message.size(), Network::maxMessageBytes);
    expectHonestTraffic("after the flood");
}

TEST_F(RawDatagram, AnOversizeMessageFreesItsPlaceForTheNextJoiner)
{
    // A session of two (the host and the honest joiner) and one more: the
    // hostile joiner takes the last place, sends past the cap, and an honest
    // joiner right after it gets in.
    TcpLog smallLog;
    RefPtr<TcpNetwork> small = hostOnLoopback("Small", 2, "", &smallLog);
    platform::NetAddress smallAt = target;
    smallAt.port = small->hostedPort();
    const std::vector<Network*> polled = {small.get(), host.get(), side.get()};
    RawJoiner joiner(smallAt);
    platform::NetEvent challenge;
    ASSERT_TRUE(joiner.await(platform::NetEvent::Kind::received, challenge, polled));
    joiner.send(TcpProtocol::proofBytes(TcpProtocol::Block{}));
    ASSERT_TRUE(pollUntil(polled, [&] { return smallLog.joined.size() == 1; }));
    joiner.send(std::vector<uint8_t>(Network::maxMessageBytes + 1, 0x42));
    ASSERT_TRUE(pollUntil(polled, [&] { return small->playerCount() == 1; }, 2000));
    RefPtr<TcpNetwork> next = tcpNetwork();
    const std::unique_ptr<Network::Session> session = findSession(*next, *small);
    ASSERT_TRUE(session);
    TcpLog nextLog;
    EXPECT_EQ(joinPolling(*next, "", session.get(), &nextLog, polled), "");
}

} // namespace
