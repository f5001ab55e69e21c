#pragma once
// Where this process's network sockets bind and broadcast, and a way for
// tests to see every datagram the process sends. Tests point both addresses
// at 127.0.0.1 so that nothing reaches another machine; a fuzz target stands
// in hosts of its own that open no socket.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/NetAddress.h"

namespace platform {

class NetHost;

struct NetSeam {
    std::string bindAddress = "0.0.0.0";              // the address hosts and sockets bind to
    std::string broadcastAddress = "255.255.255.255"; // where a search for sessions goes
    uint16_t broadcastPort = 0;                       // its port (0: the caller's default)
    // Sees the bytes of every datagram sent (after ENet's own header); null: none watched.
    std::function<void(const uint8_t* data, size_t length)> sentObserver;
    // Makes every host in place of one on a socket (bind, peer limit, packet cap); null: real hosts.
    std::function<std::unique_ptr<NetHost>(const NetAddress&, size_t, size_t)> hostMaker;
};

// The process's seam (changed only by tests and tools, before sockets open).
NetSeam& netSeam();
// Starts the network library once for the process.
void initialiseNetwork();

} // namespace platform
