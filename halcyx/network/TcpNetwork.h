#pragma once
// The TCP/IP kind of network: sessions between machines over UDP, with
// reliable-ordered delivery for guaranteed messages and plain datagrams for
// the rest (TcpProtocol.h describes the datagrams and the join handshake).
// Creating one opens nothing. No lobby ever launches the game on this
// system, so the lobby operations answer no. Every packet is serviced only
// inside poll and inside join's bounded wait, on the caller's thread.
//
// What a hostile peer can do is bounded: a message longer than
// Network::maxMessageBytes is refused before it is assembled and its sender
// disconnected at once, freeing its place, the number of
// peers is capped, a joiner that sends anything but its proof before the
// welcome, or a malformed proof, or none in time, is disconnected, and every
// refusal writes one warning per peer and reason.
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "halcyx/network/Network.h"
#include "halcyx/network/TcpProtocol.h"
#include "platform/net/NetAddress.h"

namespace platform {
class NetHost;
class DatagramSocket;
struct NetEvent;
} // namespace platform

namespace halcyx {

class TcpNetwork : public Network {
public:
    // The kind's tag ("TcpNetwork").
    static const char* const kindTag;
    // Most players a session takes, whatever the host asks for.
    static constexpr int32_t maxPlayersCap = 32;

    // A session that a search found: compared by the host's instance id.
    class TcpSession : public Session {
    public:
        TcpSession() : Session(kindTag) {}
        // A copy of the record.
        std::unique_ptr<Session> clone() const override;
        // True for a TCP/IP record of the same hosted session.
        bool equals(const Session& other) const override;

        uint64_t instance = 0;       // the host's random id of the session
        platform::NetAddress where;  // where it accepts connections
        uint32_t lastSeenMs = 0;     // when its answer last came
    };

    // A closed network.
    TcpNetwork();
    TcpNetwork(const TcpNetwork&) = delete;
    TcpNetwork& operator=(const TcpNetwork&) = delete;

    WideString className() const override;
    // False: no lobby launches a game here.
    bool wasLobbyLaunched() override;
    // False.
    bool lobbyConnect(Handler* handler) override;
    // Empty.
    WideString lobbyPlayerName() override;
    // Readies the network for "" (search the local network) or "host[:port]";
    // "net_createAddress" when the host cannot be resolved.
    void open(const WideString& address) override;
    // Leaves, drops the search, marks the network closed.
    void close() override;
    // Hosts on the opened address's port (the default when none was given;
    // 0: one the system picks) and answers searches; "net_initDPlay" when no
    // host can be bound.
    void host(const WideString& name, int32_t maxPlayers, const WideString& password, Handler* handler) override;
    // Connects to the listed session and proves the password within the wait;
    // "net_noConnection", "net_incorrectPassword", "net_noNewPlayers" or "net_connectFail".
    void join(const WideString& password, const Session* session, Handler* handler) override;
    // Leaves or ends the session, telling the other side.
    void leave() override;
    // Sends a search and lists the sessions whose answers came so far (never waits).
    void getSessions(std::vector<Session*>& out) override;
    // The host changes what its answers publish.
    void setSessionInfo(const WideString& name, int32_t maxPlayers, const WideString& password,
                        const int32_t* userData) override;
    // Queues the message: reliable and ordered when guaranteed, else plain.
    bool send(const void* data, size_t length, Peer to, bool guaranteed) override;
    // Handles at most one message or notice.
    bool poll() override;
    // max(10, the round-trip estimate) in a session, else 1.
    int32_t latency() override;
    // Disconnects the player; the host hears playerLeft on a later poll.
    void kickPlayer(Peer peer) override;

    // How long join waits for the host, and a host for a joiner's proof (milliseconds).
    void setJoinWaitMs(uint32_t ms) { joinWaitMs_ = ms; }
    // How long an unanswered connection lasts before it counts as lost (milliseconds).
    void setTimeoutMs(uint32_t ms) { timeoutMs_ = ms; }
    // The port a hosting network accepts connections on (0 when not hosting).
    uint16_t hostedPort() const;
    // True when nothing is on its way: every guaranteed message sent was
    // acknowledged, nothing waits to be sent, and every message and notice
    // that came was handed out. A network in no session, or whose session
    // was lost, has nothing coming.
    bool settled() const;
    // The players in the session, hosting side (the host included).
    int32_t playerCount() const { return static_cast<int32_t>(members_.size()) + 1; }

protected:
    ~TcpNetwork() override;

private:
    struct Member {
        uint32_t link = 0;  // the platform host's id of the connection
        Peer peer = noPeer; // the game's id, given at the welcome
    };
    struct Pending {
        uint32_t link = 0;
        uint32_t sinceMs = 0;
        TcpProtocol::Block nonce{};
    };

    // Hosting side: one platform event; true when the handler heard something.
    bool hostEvent(platform::NetEvent& event);
    // Joined side: one platform event; true when the handler heard something.
    bool joinedEvent(platform::NetEvent& event);
    // Hosting side: checks the proof of a pending joiner; true when it joined.
    bool admit(const Pending& pending, const std::vector<uint8_t>& bytes);
    // Hosting side: answers a search; true when the datagram was ours.
    bool answerDatagram(const platform::NetAddress& from, const uint8_t* data, size_t length);
    // Disconnects a pending or joined link with the reason, warning once.
    void refuse(uint32_t link, TcpProtocol::Refusal reason, const char* why);
    // Writes the warning once per link and reason.
    void warnOnce(uint32_t link, const char* why);
    // Disconnects joiners whose proof did not come in time.
    void expirePending();
    Member* findMember(Peer peer);
    Member* findLink(uint32_t link);
    // Forgets a link that went: a pending one is dropped, a joined member
    // leaves (the handler hears it). True when a member left.
    bool forgetLink(uint32_t link);
    // The description the host publishes.
    TcpProtocol::Description description() const;

    std::unique_ptr<platform::NetHost> net_;
    std::unique_ptr<platform::DatagramSocket> search_;
    platform::NetAddress opened_;  // the address open resolved (host 0 when a search)
    bool openedPort_ = false;      // the text named a port
    Handler* handler_ = nullptr;
    uint32_t joinWaitMs_ = 5000;
    uint32_t timeoutMs_ = 10000;
    // Hosting side.
    std::vector<Member> members_;
    std::vector<Pending> pending_;
    std::deque<Peer> leftNotices_;
    std::set<std::pair<uint32_t, const char*>> warned_;
    int32_t maxPlayers_ = 0;
    std::array<int32_t, 4> userData_{};
    uint64_t instance_ = 0;
    // Joined side.
    uint32_t hostLink_ = 0;
    bool lost_ = false;
    // Search.
    std::vector<std::unique_ptr<TcpSession>> found_;
    std::vector<std::unique_ptr<TcpSession>> listed_;
    uint32_t lastQueryMs_ = 0;
    bool queried_ = false;
};

// A new closed TCP/IP network; the holder has the one reference.
RefPtr<Network> createTcpNetwork();

} // namespace halcyx
