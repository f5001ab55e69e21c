#pragma once
// Message 100, client to server: the sender's lobby entry (55 bytes).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/net/NetMessage.h"
#include "game/world/PlayerInfo.h"

namespace kyv {

class PlayerInfoMessage {
public:
    // Bytes of the message.
    static constexpr size_t size = 4 + PlayerInfo::Size;

    // The message's bytes.
    std::vector<uint8_t> toBytes() const;
    // Reads a 100; false (nothing changed) when it is another type, cut short
    // or the entry is refused (team above 8). The name ends within its field.
    bool fromBytes(const void* data, size_t length);

    PlayerInfo info;
};

} // namespace kyv
