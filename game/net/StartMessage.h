#pragma once
// Message 203, server to each player in the game: the game's random seed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/net/NetMessage.h"

namespace kyv {

class StartMessage {
public:
    // Bytes of the message.
    static constexpr size_t size = 8;

    // The message's bytes.
    std::vector<uint8_t> toBytes() const;
    // Reads a 203; false (nothing changed) when it is another type or cut short.
    bool fromBytes(const void* data, size_t length);

    int32_t seed = 0; // 0-32767
};

} // namespace kyv
