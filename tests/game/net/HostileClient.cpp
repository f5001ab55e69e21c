// A hostile third party for a network game on 127.0.0.1: it speaks the
// game's wire format through the project's own transport, but sends what no
// honest client would, and checks that the host answers with the safe form.
//   kyv_hostile_client PORT PASSWORD discovery
//   kyv_hostile_client PORT PASSWORD oversize
//   kyv_hostile_client PORT PASSWORD play STOCK-CHARACTER
// discovery: a question without room for the answer gets none; every answer
//   is no larger than its question, flood included.
// oversize: joins, sends a message past the cap; the host refuses it at once
//   and its place in the session is free again.
// play: joins and names itself; a chat line far past the chat box's limit is
//   never relayed; a flood of player descriptions brings back only a burst of
//   lobby states; prints "lobby attacks held"; then plays into the game with
//   one stock character, claims that another player is out of step, and
//   leaves once the host has answered the claim to it alone.
// Prints one line per finding ("FAULT: ..." for each safe form missing) and
// exits 0 when none was missing, 1 when one was, 2 on a usage or set-up
// error. Every loop is bounded in count and time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/net/ChatMessage.h"
#include "game/net/NetMessage.h"
#include "game/net/OutOfSyncMessage.h"
#include "game/net/PlayerInfoMessage.h"
#include "game/net/SquadMessage.h"
#include "halcyx/network/Network.h"
#include "halcyx/network/TcpProtocol.h"
#include "platform/net/DatagramSocket.h"
#include "platform/net/NetCrypto.h"
#include "platform/net/NetHost.h"
#include "platform/net/NetSeam.h"

namespace {

using Clock = std::chrono::steady_clock;
using halcyx::TcpProtocol;
using Bytes = std::vector<uint8_t>;

int faults = 0;

void fault(const std::string& what)
{
    std::printf("FAULT: %s\n", what.c_str());
    std::fflush(stdout);
    ++faults;
}

void note(const std::string& what)
{
    std::printf("%s\n", what.c_str());
    std::fflush(stdout);
}

int32_t i32At(const Bytes& bytes, size_t at)
{
    if (bytes.size() < at + 4)
        return 0;
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// The host's published description, asked for with a well-formed question; false when none came in time.
bool describe(const platform::NetAddress& host, TcpProtocol::Description& out, size_t* answerBytes = nullptr)
{
    std::unique_ptr<platform::DatagramSocket> socket = platform::DatagramSocket::create();
    if (!socket)
        return false;
    const Bytes query = TcpProtocol::queryBytes();
    const Clock::time_point end = Clock::now() + std::chrono::seconds(3);
    for (int tries = 0; Clock::now() < end && tries < 30; ++tries) {
        socket->sendTo(host, query.data(), query.size());
        const Clock::time_point wait = Clock::now() + std::chrono::milliseconds(100);
        while (Clock::now() < wait) {
            platform::NetAddress from;
            Bytes answer;
            if (socket->receive(from, answer, 4096)) {
                if (answerBytes)
                    *answerBytes = answer.size();
                return TcpProtocol::readAnswer(answer.data(), answer.size(), out);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    return false;
}

int discovery(const platform::NetAddress& host)
{
    std::unique_ptr<platform::DatagramSocket> socket = platform::DatagramSocket::create();
    if (!socket)
        return 2;
    const Bytes query = TcpProtocol::queryBytes();
    const Bytes bare(query.begin(), query.begin() + 20);
    // The bare opening: no answer may come, however long one waits.
    for (int i = 0; i < 5; ++i)
        socket->sendTo(host, bare.data(), bare.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    platform::NetAddress from;
    Bytes answer;
    size_t bareAnswers = 0;
    while (socket->receive(from, answer, 4096))
        ++bareAnswers;
    if (bareAnswers != 0)
        fault("a " + std::to_string(bare.size()) + "-byte question was answered with " +
              std::to_string(answer.size()) + " bytes");
    // A bounded flood of well-formed questions: never more bytes back than sent.
    size_t sent = 0, received = 0, answers = 0;
    for (int i = 0; i < 500; ++i) {
        socket->sendTo(host, query.data(), query.size());
        sent += query.size();
        while (socket->receive(from, answer, 4096)) {
            received += answer.size();
            ++answers;
            if (answer.size() > query.size())
                fault("an answer of " + std::to_string(answer.size()) + " bytes to a question of " +
                      std::to_string(query.size()));
        }
    }
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(500);
    while (Clock::now() < end) {
        if (socket->receive(from, answer, 4096)) {
            received += answer.size();
            ++answers;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    if (answers == 0)
        fault("no well-formed question was answered");
    if (received > sent)
        fault(std::to_string(sent) + " bytes of questions brought " + std::to_string(received) + " bytes back");
    note("discovery: " + std::to_string(answers) + " answers, " + std::to_string(received) + " bytes for " +
         std::to_string(sent));
    return faults == 0 ? 0 : 1;
}

// One connection to the host, joined through the handshake.
class HostileLink {
public:
    explicit HostileLink(const platform::NetAddress& host)
        : net_(platform::NetHost::create(platform::NetAddress(), 1, 1 << 20)), host_(host)
    {
    }

    // Connects and proves the password; false when no welcome came within the seconds.
    bool join(const std::string& password, int seconds)
    {
        if (!net_ || (link_ = net_->connect(host_)) == 0)
            return false;
        const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
        bool welcomed = false;
        while (!welcomed && !closed_ && Clock::now() < end) {
            platform::NetEvent event;
            if (!net_->service(event, 10))
                continue;
            if (event.kind == platform::NetEvent::Kind::disconnected) {
                closed_ = true;
                reason_ = event.data;
            } else if (event.kind == platform::NetEvent::Kind::received) {
                TcpProtocol::Block nonce{};
                if (TcpProtocol::readChallenge(event.bytes.data(), event.bytes.size(), nonce)) {
                    const platform::Digest digest =
                        platform::hmacSha256(password.data(), password.size(), nonce.data(), nonce.size());
                    TcpProtocol::Block proof{};
                    std::copy(digest.begin(), digest.end(), proof.begin());
                    send(TcpProtocol::proofBytes(proof));
                } else if (TcpProtocol::readWelcome(event.bytes.data(), event.bytes.size())) {
                    welcomed = true;
                }
            }
        }
        // The game's welcome names this player.
        return welcomed && until([&] { return playerId_ != 0; }, seconds);
    }

    void send(const Bytes& bytes)
    {
        if (!closed_ && !net_->send(link_, bytes.data(), bytes.size(), true))
            note("a send of " + std::to_string(bytes.size()) + " bytes was refused here");
        net_->flush();
    }

    // Services for the milliseconds, keeping what arrives.
    void pump(int milliseconds)
    {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
        do {
            platform::NetEvent event;
            while (!closed_ && net_->service(event, 1)) {
                if (event.kind == platform::NetEvent::Kind::disconnected) {
                    closed_ = true;
                    reason_ = event.data;
                } else if (event.kind == platform::NetEvent::Kind::received) {
                    keep(event.bytes);
                }
            }
        } while (!closed_ && Clock::now() < end);
    }

    // Pumps until the condition holds, the link closes or the seconds pass; the condition's last answer.
    template <typename Condition>
    bool until(Condition condition, int seconds)
    {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
        while (!condition() && !closed_ && Clock::now() < end)
            pump(20);
        return condition();
    }

    // Asks to leave and waits a moment for the host to hear it.
    void leave()
    {
        if (!closed_) {
            net_->disconnect(link_, TcpProtocol::left, false);
            pump(300);
        }
    }

    size_t count(int32_t type) const
    {
        size_t n = 0;
        for (const Bytes& m : received_)
            n += i32At(m, 0) == type ? 1 : 0;
        return n;
    }
    const std::vector<Bytes>& received() const { return received_; }
    int32_t playerId() const { return playerId_; }
    bool closed() const { return closed_; }
    uint32_t reason() const { return reason_; }

private:
    void keep(const Bytes& bytes)
    {
        if (i32At(bytes, 0) == kyv::kMessageWelcome && playerId_ == 0)
            playerId_ = i32At(bytes, 4);
        // Frames and checksums are many and say nothing here.
        if (i32At(bytes, 0) != kyv::kMessageFrame && i32At(bytes, 0) != kyv::kMessageChecksums &&
            received_.size() < 100000)
            received_.push_back(bytes);
    }

    std::unique_ptr<platform::NetHost> net_;
    platform::NetAddress host_;
    uint32_t link_ = 0;
    int32_t playerId_ = 0;
    bool closed_ = false;
    uint32_t reason_ = 0;
    std::vector<Bytes> received_;
};

int oversize(const platform::NetAddress& host, const std::string& password)
{
    TcpProtocol::Description before;
    if (!describe(host, before))
        return 2;
    HostileLink link(host);
    if (!link.join(password, 10)) {
        note("oversize: could not join");
        return 2;
    }
    link.send(Bytes(halcyx::Network::maxMessageBytes + 4096, 0x41));
    // Refused within a moment, not when the stalled stream would time out.
    if (!link.until([&] { return link.closed(); }, 3))
        fault("a message past the cap left its sender connected for 3 s");
    else if (link.reason() != TcpProtocol::protocol)
        fault("a message past the cap was refused with reason " + std::to_string(link.reason()));
    TcpProtocol::Description after;
    if (!describe(host, after))
        fault("the host stopped answering after the message past the cap");
    else if (after.currentPlayers != before.currentPlayers)
        fault("the refused sender still holds a place: " + std::to_string(after.currentPlayers) + " players, " +
              std::to_string(before.currentPlayers) + " before it joined");
    note("oversize: refused with reason " + std::to_string(link.reason()));
    return faults == 0 ? 0 : 1;
}

bool chatBack(const HostileLink& link, const char* text, size_t* longest)
{
    bool found = false;
    for (const Bytes& m : link.received()) {
        kyv::ChatMessage chat;
        if (i32At(m, 0) < kyv::kMessageChatPrivate || i32At(m, 0) > kyv::kMessageChatAll ||
            !chat.fromBytes(m.data(), m.size()))
            continue;
        *longest = std::max<size_t>(*longest, chat.text.length());
        found = found || chat.text == halcyx::WideString(text);
    }
    return found;
}

Bytes describeAs(const char* name, int32_t colour)
{
    kyv::PlayerInfoMessage message;
    message.info.setName(name);
    message.info.colour = colour;
    message.info.ready = 1;
    return message.toBytes();
}

int play(const platform::NetAddress& host, const std::string& password, const std::string& stock)
{
    HostileLink link(host);
    if (!link.join(password, 20)) {
        note("play: could not join");
        return 2;
    }
    link.send(describeAs("Mallory", 5));
    link.pump(300);
    note("play: player id " + std::to_string(link.playerId()));

    // A chat line of 65,535 characters, then an ordinary one.
    kyv::ChatMessage big;
    for (int i = 0; i < 65535; ++i)
        big.text += static_cast<char16_t>(u'A' + i % 26);
    link.send(big.toBytes());
    kyv::ChatMessage after;
    after.text = halcyx::WideString("after the long line");
    link.send(after.toBytes());
    size_t longest = 0;
    if (!link.until([&] { return chatBack(link, "after the long line", &longest); }, 10))
        fault("the ordinary line after the long one never came back");
    if (longest > kyv::ChatMessage::maxLineLength)
        fault("a chat line of " + std::to_string(longest) + " characters was relayed");

    // A flood of player descriptions: only a burst of lobby states may come of it.
    const size_t lobbiesBefore = link.count(kyv::kMessageLobbyState);
    for (int i = 0; i < 5000; ++i) {
        link.send(describeAs(i % 2 ? "Mallory" : "Mallet", i % 16));
        if (i % 250 == 0)
            link.pump(1);
    }
    link.pump(1500);
    const size_t lobbies = link.count(kyv::kMessageLobbyState) - lobbiesBefore;
    if (lobbies > 64)
        fault("5000 player descriptions brought " + std::to_string(lobbies) + " lobby states");
    note("play: the flood brought " + std::to_string(lobbies) + " lobby states");
    if (link.closed()) {
        fault("the host dropped this peer in the lobby");
        return 1;
    }
    note("lobby attacks held");

    // Into the game: a squad of one stock character at the start, loaded once the squads came,
    // then a claim that the first player is out of step.
    bool squadSent = false, loadedSent = false, claimed = false;
    const bool answered = link.until(
        [&] {
            if (!squadSent && link.count(kyv::kMessageStart) > 0) {
                kyv::SquadMessage squad;
                squad.playerId = link.playerId();
                Bytes payload{1};
                const uint32_t length = static_cast<uint32_t>(stock.size());
                for (int b = 0; b < 4; ++b)
                    payload.push_back(static_cast<uint8_t>(length >> (8 * b)));
                payload.insert(payload.end(), stock.begin(), stock.end());
                squad.payloads.push_back(payload);
                link.send(squad.toBytes());
                squadSent = true;
            }
            if (squadSent && !loadedSent && link.count(kyv::kMessageSquads) > 0) {
                link.send(kyv::makeTypeMessage(kyv::kMessageLoaded));
                loadedSent = true;
            }
            if (loadedSent && !claimed && link.count(kyv::kMessageAllLoaded) > 0) {
                kyv::OutOfSyncMessage claim;
                claim.playerId = 1;
                link.send(claim.toBytes());
                claimed = true;
            }
            return claimed && link.count(kyv::kMessageOutOfSync) > 0;
        },
        120);
    if (!answered) {
        fault(std::string("the game did not come to the claim (start ") + (squadSent ? "yes" : "no") +
              ", squads " + (loadedSent ? "yes" : "no") + ", all loaded " + (claimed ? "yes" : "no") + ")");
    } else {
        for (const Bytes& m : link.received())
            if (i32At(m, 0) == kyv::kMessageOutOfSync && i32At(m, 4) != link.playerId())
                fault("the claim came back naming player " + std::to_string(i32At(m, 4)));
        note("play: the out-of-step claim came back under this peer's own id");
    }
    link.leave();
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: kyv_hostile_client PORT PASSWORD discovery|oversize|play [STOCK-CHARACTER]\n");
        return 2;
    }
    // Everything stays on this machine.
    platform::netSeam().bindAddress = "127.0.0.1";
    platform::netSeam().broadcastAddress = "127.0.0.1";
    platform::initialiseNetwork();
    platform::NetAddress host;
    const long port = std::strtol(argv[1], nullptr, 10);
    if (port <= 0 || port > 65535 || !platform::resolveNetAddress("127.0.0.1", static_cast<uint16_t>(port), host))
        return 2;
    const std::string password = argv[2];
    const std::string scenario = argv[3];
    if (scenario == "discovery")
        return discovery(host);
    if (scenario == "oversize")
        return oversize(host, password);
    if (scenario == "play" && argc > 4)
        return play(host, password, argv[4]);
    std::fprintf(stderr, "kyv_hostile_client: unknown scenario %s\n", scenario.c_str());
    return 2;
}
