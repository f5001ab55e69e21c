#pragma once
// The in-process network: it links the one local client with the one local
// server of the process. A send copies the bytes into the partner's queue;
// the partner's handler gets them when that network is polled, one message
// per poll, in order. It has no lobby and cannot kick.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "halcyx/network/Network.h"

namespace halcyx {

class NullNetwork : public Network {
public:
    // The kind's tag ("NullNetwork"); its sessions carry its address.
    static const char* const kindTag;

    // The one local session: every null session is the same.
    class NullSession : public Session {
    public:
        NullSession() : Session(kindTag) {}
        // A copy of the record.
        std::unique_ptr<Session> clone() const override;
        // True for any record of the null kind.
        bool equals(const Session& other) const override;

        NullNetwork* hostingNetwork = nullptr; // the local server when listed; not owned
    };

    // A closed network with an empty queue.
    NullNetwork() = default;
    NullNetwork(const NullNetwork&) = delete;
    NullNetwork& operator=(const NullNetwork&) = delete;

    WideString className() const override;
    // False: no lobby on this kind.
    bool wasLobbyLaunched() override;
    // True, and nothing else.
    bool lobbyConnect(Handler* handler) override;
    // Empty.
    WideString lobbyPlayerName() override;
    // Closes, then marks the network open; the address is ignored.
    void open(const WideString& address) override;
    // Leaves, then marks the network closed.
    void close() override;
    // Becomes the local server; one per process.
    void host(const WideString& name, int32_t maxPlayers, const WideString& password, Handler* handler) override;
    // Becomes the local client of the local server (a null session joins whatever server exists).
    void join(const WideString& password, const Session* session, Handler* handler) override;
    // Tells the partner (session lost or player left) and drops the own queue.
    void leave() override;
    // Lists the one shared local session (a joining side only).
    void getSessions(std::vector<Session*>& out) override;
    // The host stores the name and password.
    void setSessionInfo(const WideString& name, int32_t maxPlayers, const WideString& password,
                        const int32_t* userData) override;
    // Queues a copy of the bytes at the partner.
    bool send(const void* data, size_t length, Peer to, bool guaranteed) override;
    // Handles the oldest queued message or notice.
    bool poll() override;
    // 0.
    int32_t latency() override;
    // Reports that kicking is not possible here.
    void kickPlayer(Peer peer) override;

    // Messages and notices queued and not yet polled.
    size_t queuedCount() const { return queue_.size(); }
    // The peer that stands for the joined local client (hosting side; noPeer when none).
    Peer clientPeer() const { return clientPeer_; }

protected:
    ~NullNetwork() override;

private:
    enum class Kind : uint16_t { data = 0, playerJoined = 1, playerLeft = 2, sessionLost = 3 };
    struct Queued {
        Kind kind = Kind::data;
        std::vector<uint8_t> bytes;
    };

    // Appends a message or notice to this network's queue.
    void enqueue(Kind kind, const void* data, size_t length);

    std::deque<Queued> queue_;
    Handler* handler_ = nullptr;
    Peer clientPeer_ = noPeer;
};

// A new closed null network; the holder has the one reference.
RefPtr<NullNetwork> createNullNetwork();

} // namespace halcyx
