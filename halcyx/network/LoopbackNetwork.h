#pragma once
// Several peers in one process: any number of loopback networks may host,
// and any number may join one host. Delivery is that of the null network: a
// send copies the bytes into the receiver's queue, and each poll hands the
// oldest entry to the handler (messages of fewer than 4 bytes are dropped
// unseen). Every joined side is a peer id on its host, and the host can kick
// it. Tests and tools use it; the game itself never creates one.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "halcyx/network/Network.h"

namespace halcyx {

class LoopbackNetwork : public Network {
public:
    // The kind's tag ("LoopbackNetwork"); its sessions carry its address.
    static const char* const kindTag;

    // A hosted loopback session; the host is named by its serial, not its address.
    class LoopbackSession : public Session {
    public:
        LoopbackSession() : Session(kindTag) {}
        // A copy of the record.
        std::unique_ptr<Session> clone() const override;
        // True for a loopback record of the same host.
        bool equals(const Session& other) const override;

        uint32_t hostSerial = 0; // serial of the hosting network
    };

    // A closed network with an empty queue.
    LoopbackNetwork();
    LoopbackNetwork(const LoopbackNetwork&) = delete;
    LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;

    WideString className() const override;
    // False: no lobby on this kind.
    bool wasLobbyLaunched() override;
    // False: no lobby on this kind.
    bool lobbyConnect(Handler* handler) override;
    // Empty.
    WideString lobbyPlayerName() override;
    // Closes, then marks the network open with the address text.
    void open(const WideString& address) override;
    // Leaves, then marks the network closed.
    void close() override;
    // Hosts a session that other loopback networks may list and join.
    void host(const WideString& name, int32_t maxPlayers, const WideString& password, Handler* handler) override;
    // Joins the listed session (null: the earliest host of the process).
    void join(const WideString& password, const Session* session, Handler* handler) override;
    // A host drops every joined side (each hears sessionLost); a joined side's host hears playerLeft.
    void leave() override;
    // Lists every other hosting loopback network, earliest host first.
    void getSessions(std::vector<Session*>& out) override;
    // The host changes its published name, limit, password and user values.
    void setSessionInfo(const WideString& name, int32_t maxPlayers, const WideString& password,
                        const int32_t* userData) override;
    // Queues a copy of the bytes at the peer, every joined side, or the host.
    bool send(const void* data, size_t length, Peer to, bool guaranteed) override;
    // Handles the oldest queued message or notice.
    bool poll() override;
    // 0.
    int32_t latency() override;
    // Cuts the peer off: its messages not yet polled are dropped, the host
    // hears playerLeft and the peer's side sessionLost.
    void kickPlayer(Peer peer) override;

    // Messages and notices queued and not yet polled.
    size_t queuedCount() const { return queue_.size(); }
    // The joined sides' peers in the order they joined (hosting side).
    std::vector<Peer> peers() const;
    // The id by which the host knows this joined side (noPeer when not joined).
    Peer ownPeer() const { return ownPeer_; }

protected:
    ~LoopbackNetwork() override;

private:
    enum class Kind : uint16_t { data, playerJoined, playerLeft, sessionLost };
    struct Queued {
        Kind kind = Kind::data;
        Peer from = noPeer;
        std::vector<uint8_t> bytes;
    };
    struct Member {
        Peer peer = noPeer;
        LoopbackNetwork* side = nullptr; // not owned; it leaves before it dies
    };

    // Appends a message or notice to this network's queue.
    void enqueue(Kind kind, Peer from, const void* data, size_t length);
    // The host's record of the joined side (null when none).
    Member* findMember(Peer peer);
    // Drops a joined side from this host without telling it.
    void removeMember(Peer peer);

    const uint32_t serial_;
    std::deque<Queued> queue_;
    Handler* handler_ = nullptr;
    // Hosting side: the joined sides, in join order; published description.
    std::vector<Member> members_;
    int32_t maxPlayers_ = 0;
    std::array<int32_t, 4> userData_{};
    // Joined side: the host (null once it left or cut this side off) and this side's id there.
    LoopbackNetwork* host_ = nullptr;
    Peer ownPeer_ = noPeer;
    // The records of the last getSessions.
    std::vector<std::unique_ptr<LoopbackSession>> sessions_;
};

// A new closed loopback network; the holder has the one reference.
RefPtr<LoopbackNetwork> createLoopbackNetwork();

} // namespace halcyx
