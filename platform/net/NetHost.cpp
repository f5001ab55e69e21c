/*
 * Runs an ENet host and names its peers by ids. An id is kept twice, in peer->data and in peers_,
 * and the two must change together: find goes from id to peer, peerId the other way. connect and
 * service give ids out; a disconnect event, drop and refuseNow take them back. While service runs
 * ENet, interceptDatagram sees each datagram first and either gives it to the handler or lets
 * noteTooLarge queue its peer in tooLarge_, which service then reports as an event.
 */
#include "platform/net/NetHost.h"

#include <algorithm>
#include <cstddef>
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
        // ENet passes the datagram in pieces, and the observer expects one block.
        std::vector<uint8_t> bytes;
        bytes.reserve(total);
        for (size_t i = 0; i < count; ++i) {
            const auto* at = static_cast<const uint8_t*>(buffers[i].data);
            bytes.insert(bytes.end(), at, at + buffers[i].dataLength);
        }
        observer(bytes.data(), bytes.size());
    }
    // 0 tells ENet that nothing was compressed, so it sends the datagram as it stands.
    return 0;
}

size_t ENET_CALLBACK decompressNothing(void*, const enet_uint8*, size_t, enet_uint8*, size_t)
{
    // 0 makes ENet discard a datagram marked as compressed.
    return 0;
}

uint32_t peerId(const ENetPeer* peer)
{
    // A peer without an id has null data and so gives 0, the mark of an unknown peer.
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
    // Two channels, since send puts reliable packets on 0 and plain ones on 1. The closing zeros
    // leave the bandwidth unlimited.
    ENetHost* host = enet_host_create(&address, peerLimit == 0 ? 1 : peerLimit, 2, 0, 0);
    if (!host)
        return nullptr;
    host->maximumPacketSize = maxPacketBytes;
    host->maximumWaitingData = maxPacketBytes;
    std::unique_ptr<NetHost> made(new NetHost(host));
    // ENet copies this structure, so a local will do. Its context is how interceptDatagram finds
    // the object, and the null destroy callback keeps ENet from trying to free it.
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
    if (!self)
        return 0;
    // The handler is offered every datagram, the connection protocol's own included, so it must
    // answer false to those. 1 tells ENet the datagram is dealt with; 0 lets ENet parse it.
    if (self->datagrams_) {
        NetAddress from;
        from.host = host->receivedAddress.host;
        from.port = host->receivedAddress.port;
        if (self->datagrams_(from, host->receivedData, host->receivedDataLength))
            return 1;
    }
    self->noteTooLarge();
    return 0;
}

void NetHost::noteTooLarge()
{
    // ENet drops a fragment of a packet past the limit and waits for it again,
    // so the peer's reliable stream stalls until it times out, holding its
    // slot. The datagram is read here as ENet will read it (same peer, same
    // address, same session) to name such a peer at once.
    const uint8_t* data = host_->receivedData;
    const size_t length = host_->receivedDataLength;
    // Numbers arrive with the high byte first: bytes 0x12 0x34 give 0x1234.
    const auto u16At = [&](size_t at) { return static_cast<uint16_t>(data[at] << 8 | data[at + 1]); };
    const auto u32At = [&](size_t at) { return static_cast<uint32_t>(u16At(at)) << 16 | u16At(at + 2); };
    if (length < 2)
        return;
    // The first word holds flags in its top two bits, the session in the next two and the peer's
    // slot in the low twelve: 0x9003 is the sent-time flag, session 1, slot 3.
    const uint16_t word = u16At(0);
    const uint16_t flags = word & ENET_PROTOCOL_HEADER_FLAG_MASK;
    const uint8_t session = static_cast<uint8_t>((word & ENET_PROTOCOL_HEADER_SESSION_MASK) >>
                                                 ENET_PROTOCOL_HEADER_SESSION_SHIFT);
    const uint16_t index = word & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if ((flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0 || index >= host_->peerCount)
        return;
    const ENetPeer* peer = &host_->peers[index];
    // The slot number alone proves nothing: without the address and session checks, a stray
    // datagram or one from an earlier connection could get the slot's present peer reported.
    if (peer->state != ENET_PEER_STATE_CONNECTED || peer->data == nullptr ||
        peer->address.host != host_->receivedAddress.host || peer->address.port != host_->receivedAddress.port ||
        (peer->outgoingPeerID < ENET_PROTOCOL_MAXIMUM_PEER_ID && session != peer->incomingSessionID))
        return;
    // The time field is there only when flagged, so the commands start at byte 4 with it and at
    // byte 2 without.
    size_t at = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader)
                                                                   : offsetof(ENetProtocolHeader, sentTime);
    // Walks the commands one by one. at never passes length, so length - at cannot wrap. A
    // reliable send of 10 bytes at 4 has a 6-byte command, so the next one starts at 20.
    while (at + sizeof(ENetProtocolCommandHeader) <= length) {
        const uint8_t command = data[at] & ENET_PROTOCOL_COMMAND_MASK;
        const size_t size = enet_protocol_command_size(data[at]);
        // Size 0 is a command ENet does not know; past it the next start cannot be found.
        if (size == 0 || size > length - at)
            return;
        size_t payload = 0;
        switch (command) {
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
            if (u32At(at + offsetof(ENetProtocolSendFragment, totalLength)) > host_->maximumPacketSize) {
                const uint32_t id = peerId(peer);
                // Each fragment carries the packet's total length, so many can trip the limit; the
                // peer is queued once.
                if (std::find(tooLarge_.begin(), tooLarge_.end(), id) == tooLarge_.end())
                    tooLarge_.push_back(id);
                return;
            }
            payload = u16At(at + offsetof(ENetProtocolSendFragment, dataLength));
            break;
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            payload = u16At(at + offsetof(ENetProtocolSendReliable, dataLength));
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            payload = u16At(at + offsetof(ENetProtocolSendUnreliable, dataLength));
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            payload = u16At(at + offsetof(ENetProtocolSendUnsequenced, dataLength));
            break;
        default:
            break;
        }
        at += size;
        if (payload > length - at)
            return;
        at += payload;
    }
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
    // Skips 0 when the counter wraps, since 0 stands for no peer.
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
        // ENet takes over the packet only when the send succeeds; otherwise it is still ours to
        // free.
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void NetHost::disconnect(uint32_t peer, uint32_t reason, bool afterQueued)
{
    ENetPeer* target = find(peer);
    // The id stays in peers_ here; service removes it when the disconnect event comes.
    if (target && afterQueued)
        enet_peer_disconnect_later(target, reason);
    else if (target)
        enet_peer_disconnect(target, reason);
}

void NetHost::drop(uint32_t peer)
{
    if (ENetPeer* target = find(peer)) {
        peers_.erase(peer);
        // ENet's reset leaves data alone. Were it not cleared, the next peer to connect in this
        // slot would pass for one that already has an id.
        target->data = nullptr;
        enet_peer_reset(target);
    }
}

void NetHost::refuseNow(uint32_t peer, uint32_t reason)
{
    if (ENetPeer* target = find(peer)) {
        peers_.erase(peer);
        target->data = nullptr;
        // ENet sends the notice once, waits for no answer and resets the peer.
        enet_peer_disconnect_now(target, reason);
    }
    std::erase(tooLarge_, peer);
}

void NetHost::flush()
{
    enet_host_flush(host_);
}

bool NetHost::service(NetEvent& out, uint32_t waitMs)
{
    out = NetEvent();
    ENetEvent event{};
    const auto reportTooLarge = [&] {
        while (!tooLarge_.empty()) {
            out.peer = tooLarge_.front();
            tooLarge_.erase(tooLarge_.begin());
            // A peer dropped or disconnected since it was noted is passed over.
            if (find(out.peer)) {
                out.kind = NetEvent::Kind::tooLarge;
                return true;
            }
        }
        return false;
    };
    if (reportTooLarge())
        return true;
    // ENet ends its receiving at an empty datagram as if nothing more waited:
    // while the socket still holds datagrams it is serviced again, so that a
    // flood of empty datagrams cannot hold back the peers' packets.
    for (int rounds = 0;; ++rounds) {
        // Only the first round may wait; later ones poll, so waitMs is not spent again.
        const int result = enet_host_service(host_, &event, rounds == 0 ? waitMs : 0);
        if (result <= 0) {
            // The receiving just done may have noted new peers through the intercept hook.
            if (reportTooLarge())
                return true;
            enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
            // The cap on rounds lets the call end even if datagrams keep coming.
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
            // The id must be read before data is cleared. An id of 0 means the caller knows no
            // such peer, so the event is passed over.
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
            // The bytes are copied because the packet is destroyed next.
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

bool NetHost::settled() const
{
    if (!host_)
        return true;
    // Peers with events or packets not yet handed out wait in this queue.
    if (!enet_list_empty(&host_->dispatchQueue))
        return false;
    for (size_t i = 0; i < host_->peerCount; ++i) {
        const ENetPeer& peer = host_->peers[i];
        if (peer.state == ENET_PEER_STATE_DISCONNECTED)
            continue;
        // A reliable packet stays in sentReliableCommands until it is acknowledged;
        // acknowledgements holds those still owed to the peer, dispatchedCommands the packets that
        // came but were not taken.
        if (!enet_list_empty(&peer.outgoingCommands) || !enet_list_empty(&peer.sentReliableCommands) ||
            !enet_list_empty(&peer.acknowledgements) || !enet_list_empty(&peer.dispatchedCommands))
            return false;
    }
    return true;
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
    // Minimum and maximum are both timeoutMs, so the limit does not stretch with the round-trip
    // time. With 0 ENet falls back to its own defaults.
    if (ENetPeer* target = find(peer))
        enet_peer_timeout(target, ENET_PEER_TIMEOUT_LIMIT, timeoutMs, timeoutMs);
}

void NetHost::setDatagramHandler(DatagramHandler handler)
{
    datagrams_ = std::move(handler);
}

bool NetHost::sendDatagram(const NetAddress& to, const void* data, size_t length)
{
    // Leaves from the host's own port, so an answer comes back to this socket and reaches the
    // datagram handler.
    return DatagramSocket::sendFrom(static_cast<intptr_t>(host_->socket), to, data, length);
}

} // namespace platform
