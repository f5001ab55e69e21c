/*
 * Keeps an ENet socket handle as an intptr_t, so the header needs no ENet types. create hands out
 * an object only when the socket is bound, non-blocking and allowed to broadcast, and the
 * destructor closes it. Sending goes through the static sendFrom, which takes any handle, so a
 * host's own socket uses the same path and the seam's observer is told in one place.
 */
#include "platform/net/DatagramSocket.h"

#include <enet/enet.h>

#include "platform/net/NetSeam.h"

namespace platform {

std::unique_ptr<DatagramSocket> DatagramSocket::create()
{
    initialiseNetwork();
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL)
        return nullptr;
    // The zeroed address leaves port 0, which lets the system pick one at the bind.
    ENetAddress address{};
    if (enet_address_set_host(&address, netSeam().bindAddress.c_str()) != 0 || enet_socket_bind(socket, &address) != 0 ||
        enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1) != 0 ||
        enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1) != 0) {
        // No object owns the socket yet, so a failed step has to close it here.
        enet_socket_destroy(socket);
        return nullptr;
    }
    return std::unique_ptr<DatagramSocket>(new DatagramSocket(static_cast<intptr_t>(socket)));
}

DatagramSocket::~DatagramSocket()
{
    enet_socket_destroy(static_cast<ENetSocket>(socket_));
}

bool DatagramSocket::sendTo(const NetAddress& to, const void* data, size_t length)
{
    return sendFrom(socket_, to, data, length);
}

bool DatagramSocket::sendFrom(intptr_t socket, const NetAddress& to, const void* data, size_t length)
{
    // The observer is called before the send, so it also sees a datagram the system then refuses.
    if (netSeam().sentObserver)
        netSeam().sentObserver(static_cast<const uint8_t*>(data), length);
    ENetAddress address{};
    address.host = to.host;
    address.port = to.port;
    ENetBuffer buffer;
    buffer.data = const_cast<void*>(data);
    buffer.dataLength = length;
    return enet_socket_send(static_cast<ENetSocket>(socket), &address, &buffer, 1) >= 0;
}

bool DatagramSocket::receive(NetAddress& from, std::vector<uint8_t>& out, size_t maxBytes)
{
    out.resize(maxBytes);
    ENetAddress address{};
    ENetBuffer buffer;
    buffer.data = out.data();
    buffer.dataLength = out.size();
    // An empty datagram, one too long for the buffer, or an error the system
    // reports once is passed over; the socket is asked first whether anything
    // waits, since the receive answers 0 both for nothing and for an empty datagram.
    int got = 0;
    // One call passes over at most 64 datagrams, so a flood of empty ones cannot hold the caller;
    // after 64 in a row it answers false even if more wait.
    for (int tries = 0; tries < 64 && got <= 0; ++tries) {
        // The wait overwrites condition with what it found, so it is set afresh each round.
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        if (enet_socket_wait(static_cast<ENetSocket>(socket_), &condition, 0) != 0 ||
            (condition & ENET_SOCKET_WAIT_RECEIVE) == 0)
            break;
        buffer.data = out.data();
        buffer.dataLength = out.size();
        got = enet_socket_receive(static_cast<ENetSocket>(socket_), &address, &buffer, 1);
    }
    if (got <= 0) {
        out.clear();
        return false;
    }
    // Shrinks out to what arrived: with maxBytes 1400 and a datagram of 20 bytes it ends 20 long.
    out.resize(static_cast<size_t>(got));
    from.host = address.host;
    from.port = address.port;
    return true;
}

uint16_t DatagramSocket::port() const
{
    ENetAddress address{};
    enet_socket_get_address(static_cast<ENetSocket>(socket_), &address);
    // Stays 0 when the query fails, as the address starts zeroed.
    return address.port;
}

} // namespace platform
