#pragma once
// Message 200, server to the joining client: its player id and the protocol version.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/net/NetMessage.h"

namespace kyv {

class WelcomeMessage {
public:
    // Bytes of the message.
    static constexpr size_t size = 16;

    // The message's bytes.
    std::vector<uint8_t> toBytes() const;
    // Reads a 200; false (nothing changed) when it is another type or cut short.
    bool fromBytes(const void* data, size_t length);

    int32_t playerId = 0;              // the client's player id
    int32_t version = protocolVersion; // the server's protocol version
    int32_t reserved = 1;              // always 1
};

} // namespace kyv
