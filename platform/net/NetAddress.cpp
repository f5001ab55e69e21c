/*
 * Writes an address as text and resolves a name to an address through ENet.
 */
#include "platform/net/NetAddress.h"

#include <enet/enet.h>

#include "platform/net/NetSeam.h"

namespace platform {

std::string NetAddress::text() const
{
    // The host is in network byte order, so its bytes in memory are the dotted parts from left to
    // right on any machine.
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&host);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
           std::to_string(b[3]) + ":" + std::to_string(port);
}

bool resolveNetAddress(const std::string& name, uint16_t port, NetAddress& out)
{
    initialiseNetwork();
    ENetAddress address{};
    // On failure out is left untouched.
    if (name.empty() || enet_address_set_host(&address, name.c_str()) != 0)
        return false;
    out.host = address.host;
    out.port = port;
    return true;
}

} // namespace platform
