#pragma once
// Where this process's network sockets bind and broadcast, and a way for
// tests to see every datagram the process sends. Tests point both addresses
// at 127.0.0.1 so that nothing reaches another machine.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct NetSeam {
    std::string bindAddress = "0.0.0.0";              // the address hosts and sockets bind to
    std::string broadcastAddress = "255.255.255.255"; // where a search for sessions goes
    uint16_t broadcastPort = 0;                       // its port (0: the caller's default)
    // Sees the bytes of every datagram sent (after ENet's own header); null: none watched.
    std::function<void(const uint8_t* data, size_t length)> sentObserver;
};

// The process's seam (changed only by tests and tools, before sockets open).
NetSeam& netSeam();
// Starts the network library once for the process.
void initialiseNetwork();

} // namespace platform
