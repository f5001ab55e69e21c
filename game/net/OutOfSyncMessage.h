#pragma once
// Message 207: from a client, the sender's player id (the server goes by its
// own record of the sender); from the server, the id of the player out of sync.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/net/NetMessage.h"

namespace kyv {

class OutOfSyncMessage {
public:
    // Bytes of the message.
    static constexpr size_t size = 8;

    // The message's bytes.
    std::vector<uint8_t> toBytes() const;
    // Reads a 207; false (nothing changed) when it is another type or cut short.
    bool fromBytes(const void* data, size_t length);

    int32_t playerId = 0;
};

} // namespace kyv
