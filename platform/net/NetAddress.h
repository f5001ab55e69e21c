#pragma once
// An IPv4 address and port, and the name lookup that makes one.
#include <cstdint>
#include <string>

namespace platform {

struct NetAddress {
    uint32_t host = 0; // the address in network byte order (0: any)
    uint16_t port = 0; // the port in host byte order

    bool operator==(const NetAddress& other) const { return host == other.host && port == other.port; }
    bool operator!=(const NetAddress& other) const { return !(*this == other); }
    // "a.b.c.d:port".
    std::string text() const;
};

// Resolves a host name or dotted address with the port; false when it cannot be resolved.
bool resolveNetAddress(const std::string& name, uint16_t port, NetAddress& out);

} // namespace platform
