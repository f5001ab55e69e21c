#pragma once
// Message 204 from the server: every player's squad, one block per player
// (the player's own 204 without its type), each behind its byte length.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/net/NetMessage.h"
#include "game/net/SquadMessage.h"

namespace kyv {

class SquadsMessage {
public:
    // The message's bytes.
    std::vector<uint8_t> toBytes() const;
    // Reads the server's 204; false (nothing changed) when it is another
    // type, holds fewer blocks than its count says, or a block's length runs
    // past the end or disagrees with the block inside it.
    bool fromBytes(const void* data, size_t length);

    std::vector<SquadMessage> squads;
};

} // namespace kyv
