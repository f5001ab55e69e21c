#pragma once
// One end of the game's connections over UDP: a host bound to an address and
// port that connects to other hosts or accepts their connections, with
// reliable-ordered and plain sends of byte packets to peers named by u32 ids
// (never 0, never reused within the host). Nothing happens behind the
// caller's back: packets move and events arrive only inside service, on the
// caller's thread. Datagrams that are not the connection protocol's (a search
// for sessions, its answer) go to a datagram handler, which may answer them
// on the host's own socket. A test may stand a host of its own in through
// the seam's host maker (see NetSeam.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/net/NetAddress.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace platform {

// ENet's hook for received datagrams: hands foreign ones to their host's handler.
int interceptDatagram(_ENetHost* host, _ENetEvent* event);

// What service hands out.
struct NetEvent {
    // tooLarge: the peer began a packet longer than the host takes; it is
    // never assembled, and the peer's reliable stream cannot go on past it.
    enum class Kind { none, connected, disconnected, received, tooLarge };
    Kind kind = Kind::none;
    uint32_t peer = 0;          // the peer it concerns
    uint32_t data = 0;          // disconnected: the reason the other side gave (0 when it timed out)
    std::vector<uint8_t> bytes; // received: the packet
};

class NetHost {
public:
    // A datagram not of the connection protocol: true when the handler took it.
    using DatagramHandler = std::function<bool(const NetAddress& from, const uint8_t* data, size_t length)>;

    // A host bound to the address (host 0: the seam's bind address; port 0:
    // one the system picks) taking at most peerLimit connections and packets
    // of at most maxPacketBytes; null when it cannot be created.
    static std::unique_ptr<NetHost> create(const NetAddress& bind, size_t peerLimit, size_t maxPacketBytes);
    virtual ~NetHost();
    NetHost(const NetHost&) = delete;
    NetHost& operator=(const NetHost&) = delete;

    // The address and port the host is bound to.
    virtual NetAddress address() const;
    // Starts a connection; the peer's id, 0 when no slot is free.
    virtual uint32_t connect(const NetAddress& to);
    // Queues a packet for the peer (reliable and ordered, or plain); false when refused.
    virtual bool send(uint32_t peer, const void* data, size_t length, bool reliable);
    // Asks the peer to disconnect, telling it the reason, at once or once
    // every packet queued for it has arrived; a disconnected event follows.
    virtual void disconnect(uint32_t peer, uint32_t reason, bool afterQueued);
    // Drops the peer at once, without telling it and without an event.
    virtual void drop(uint32_t peer);
    // Tells the peer the reason and frees its slot at once, without an event.
    virtual void refuseNow(uint32_t peer, uint32_t reason);
    // Sends what is queued now.
    virtual void flush();
    // The next event, waiting up to waitMs for one; false when none came.
    virtual bool service(NetEvent& out, uint32_t waitMs);
    // The peer's round-trip estimate in milliseconds (0 for an unknown peer).
    virtual uint32_t roundTripMs(uint32_t peer) const;
    // True when nothing is on its way to or from the host's peers: every
    // reliable packet it sent was acknowledged, nothing waits to be sent or
    // acknowledged, and every packet and event that came was handed out.
    virtual bool settled() const;
    // The peer's address (zero for an unknown peer).
    virtual NetAddress peerAddress(uint32_t peer) const;
    // A peer whose reliable packets go unanswered for timeoutMs is disconnected.
    virtual void setTimeout(uint32_t peer, uint32_t timeoutMs);
    // Installs the handler of foreign datagrams (null: all go to the connection protocol).
    virtual void setDatagramHandler(DatagramHandler handler);
    // Sends one datagram from the host's socket; false when the system refused it.
    virtual bool sendDatagram(const NetAddress& to, const void* data, size_t length);

protected:
    // A host of a test's own making: it overrides every operation.
    NetHost() : host_(nullptr) {}
    DatagramHandler datagrams_;

private:
    explicit NetHost(_ENetHost* host);
    _ENetPeer* find(uint32_t peer) const;
    friend // ENet's hook for received datagrams: hands foreign ones to their host's handler.
int interceptDatagram(_ENetHost* host, _ENetEvent* event);

    // Notes a connected peer whose datagram begins a packet past the host's limit.
    void noteTooLarge();

    _ENetHost* host_;
    uint32_t lastPeer_ = 0;
    std::vector<uint32_t> tooLarge_; // peers to report, in the order they were seen
    std::map<uint32_t, _ENetPeer*> peers_;
};

} // namespace platform
