#include "platform/net/NetHost.h"

#include <cstring>
#include <string>

#include <enet/enet.h>

#include "platform/net/DatagramSocket.h"
#include "platform/net/NetSeam.h"

namespace platform {

namespace {

// Shows the seam's observer every datagram ENet sends; compresses nothing. The
// compressor's context is the host's object, which the intercept hook needs.
size_t ENET_CALLBACK observeSent(void*, const ENetBuffer* buffers, size_t count, size_t total, enet_uint8*, size_t)
{
    const auto& observer = netSeam().sentObserver;
    if (observer) {
        std::vector<uint8_t> bytes;
        bytes.reserve(total);
        for (size_t i = 0; i < count; ++i) {
            const auto* at = static_cast<const uint8_t*>(buffers[i].data);
            bytes.insert(bytes.end(), at, at + buffers[i].dataLength);
        }
        observer(bytes.data(), bytes.size());
    }
    return 0;
}

size_t ENET_CALLBACK decompressNothing(void*, const enet_uint8*, size_t, enet_uint8*, size_t)
{
    return 0;
}

uint32_t peerId(const ENetPeer* peer)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(peer->data));
}

} // namespace

std::unique_ptr<NetHost> NetHost::create(const NetAddress& bind, size_t peerLimit, size_t maxPacketBytes)
{
    if (netSeam().hostMaker)
        return netSeam().hostMaker(bind, peerLimit, maxPacketBytes);
    initialiseNetwork();
    ENetAddress address{};
    if (bind.host != 0) {
        address.host = bind.host;
    } else if (enet_address_set_host(&address, netSeam().bindAddress.c_str()) != 0) {
        return nullptr;
    }
    address.port = bind.port;
    ENetHost* host = enet_host_create(&address, peerLimit == 0 ? 1 : peerLimit, 2, 0, 0);
    if (!host)
        return nullptr;
    host->maximumPacketSize = maxPacketBytes;
    host->maximumWaitingData = maxPacketBytes;
    std::unique_ptr<NetHost> made(new NetHost(host));
    ENetCompressor watcher{made.get(), observeSent, decompressNothing, nullptr};
    enet_host_compress(host, &watcher);
    host->intercept = interceptDatagram;
    return made;
}

NetHost::NetHost(_ENetHost* host) : host_(host)
{
}

NetHost::~NetHost()
{
    if (host_)
        enet_host_destroy(host_);
}

int interceptDatagram(_ENetHost* host, _ENetEvent*)
{
    auto* self = static_cast<NetHost*>(host->compressor.context);
    if (!self || !self->datagrams_)
        return 0;
    NetAddress from;
    from.host = host->receivedAddress.host;
    from.port = host->receivedAddress.port;
    return self->datagrams_(from, host->receivedData, host->receivedDataLength) ? 1 : 0;
}

NetAddress NetHost::address() const
{
    ENetAddress bound = host_->address;
    // A host bound to port 0 learns its port from the socket.
    if (bound.port == 0)
        enet_socket_get_address(host_->socket, &bound);
    NetAddress out;
    out.host = bound.host;
    out.port = bound.port;
    return out;
}

uint32_t NetHost::connect(const NetAddress& to)
{
    ENetAddress address{};
    address.host = to.host;
    address.port = to.port;
    ENetPeer* peer = enet_host_connect(host_, &address, 2, 0);
    if (!peer)
        return 0;
    if (++lastPeer_ == 0)
        ++lastPeer_;
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(lastPeer_));
    peers_[lastPeer_] = peer;
    return lastPeer_;
}

ENetPeer* NetHost::find(uint32_t peer) const
{
    const auto it = peers_.find(peer);
    return it == peers_.end() ? nullptr : it->second;
}

bool NetHost::send(uint32_t peer, const void* data, size_t length, bool reliable)
{
    ENetPeer* target = find(peer);
    if (!target || target->state != ENET_PEER_STATE_CONNECTED || length > host_->maximumPacketSize)
        return false;
    ENetPacket* packet = enet_packet_create(data, length, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet)
        return false;
    if (enet_peer_send(target, reliable ? 0 : 1, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void NetHost::disconnect(uint32_t peer, uint32_t reason, bool afterQueued)
{
    ENetPeer* target = find(peer);
    if (target && afterQueued)
        enet_peer_disconnect_later(target, reason);
    else if (target)
        enet_peer_disconnect(target, reason);
}

void NetHost::drop(uint32_t peer)
{
    if (ENetPeer* target = find(peer)) {
        peers_.erase(peer);
        target->data = nullptr;
        enet_peer_reset(target);
    }
}

void NetHost::flush()
{
    enet_host_flush(host_);
}

bool NetHost::service(NetEvent& out, uint32_t waitMs)
{
    out = NetEvent();
    ENetEvent event{};
    // ENet ends its receiving at an empty datagram as if nothing more waited:
    // while the socket still holds datagrams it is serviced again, so that a
    // flood of empty datagrams cannot hold back the peers' packets.
    for (int rounds = 0;; ++rounds) {
        const int result = enet_host_service(host_, &event, rounds == 0 ? waitMs : 0);
        if (result <= 0) {
            enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
            if (rounds < 4096 && enet_socket_wait(host_->socket, &condition, 0) == 0 &&
                (condition & ENET_SOCKET_WAIT_RECEIVE) != 0)
                continue;
            return false;
        }
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // A peer that connected to us gets its id here; one we connected to has it already.
            if (!event.peer->data) {
                if (++lastPeer_ == 0)
                    ++lastPeer_;
                event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(lastPeer_));
                peers_[lastPeer_] = event.peer;
            }
            out.kind = NetEvent::Kind::connected;
            out.peer = peerId(event.peer);
            return true;
        case ENET_EVENT_TYPE_DISCONNECT:
            out.kind = NetEvent::Kind::disconnected;
            out.peer = peerId(event.peer);
            out.data = event.data;
            peers_.erase(out.peer);
            event.peer->data = nullptr;
            if (out.peer == 0)
                continue;
            return true;
        case ENET_EVENT_TYPE_RECEIVE:
            out.kind = NetEvent::Kind::received;
            out.peer = peerId(event.peer);
            out.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
            if (out.peer == 0)
                continue;
            return true;
        default:
            return false;
        }
    }
}

uint32_t NetHost::roundTripMs(uint32_t peer) const
{
    const ENetPeer* target = find(peer);
    return target ? target->roundTripTime : 0;
}

NetAddress NetHost::peerAddress(uint32_t peer) const
{
    NetAddress out;
    if (const ENetPeer* target = find(peer)) {
        out.host = target->address.host;
        out.port = target->address.port;
    }
    return out;
}

void NetHost::setTimeout(uint32_t peer, uint32_t timeoutMs)
{
    if (ENetPeer* target = find(peer))
        enet_peer_timeout(target, ENET_PEER_TIMEOUT_LIMIT, timeoutMs, timeoutMs);
}

void NetHost::setDatagramHandler(DatagramHandler handler)
{
    datagrams_ = std::move(handler);
}

bool NetHost::sendDatagram(const NetAddress& to, const void* data, size_t length)
{
    return DatagramSocket::sendFrom(static_cast<intptr_t>(host_->socket), to, data, length);
}

} // namespace platform
