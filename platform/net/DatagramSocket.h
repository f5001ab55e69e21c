#pragma once
// A plain UDP socket that never blocks: the search for sessions sends its
// question from one and collects the answers on later calls.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/net/NetAddress.h"

namespace platform {

class DatagramSocket {
public:
    // A socket bound to the seam's bind address on a port the system picks,
    // allowed to broadcast; null when it cannot be made.
    static std::unique_ptr<DatagramSocket> create();
    ~DatagramSocket();
    DatagramSocket(const DatagramSocket&) = delete;
    DatagramSocket& operator=(const DatagramSocket&) = delete;

    // Sends one datagram; false when the system refused it.
    bool sendTo(const NetAddress& to, const void* data, size_t length);
    // The next datagram waiting (at most maxBytes of it) into out; false when none is waiting.
    bool receive(NetAddress& from, std::vector<uint8_t>& out, size_t maxBytes);
    // The port the socket is bound to.
    uint16_t port() const;
    // Sends one datagram from the system socket, shown to the seam's observer first; false when refused.
    static bool sendFrom(intptr_t socket, const NetAddress& to, const void* data, size_t length);

private:
    explicit DatagramSocket(intptr_t socket) : socket_(socket) {}
    intptr_t socket_;
};

} // namespace platform
