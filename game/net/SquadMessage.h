#pragma once
// Message 204 from a client: the sender's player id and the character
// payloads of its squad members, each carried as bytes. The server's 204
// (SquadsMessage) holds one such block per player.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/net/NetMessage.h"

namespace kyv {

class MessageReader;
class MessageWriter;

class SquadMessage {
public:
    // The message's bytes.
    std::vector<uint8_t> toBytes() const;
    // Reads a client's 204; false (nothing changed) when it is another type,
    // holds fewer payloads than its count says or a payload runs past the end.
    bool fromBytes(const void* data, size_t length);

    // Appends the block after the type: player id, member count, payloads.
    void writeBody(MessageWriter& out) const;
    // Reads the block after the type (the reader fails on a count or length past its end).
    void readBody(MessageReader& in);
    // Bytes of the block after the type.
    size_t bodySize() const;

    int32_t playerId = 0;
    std::vector<std::vector<uint8_t>> payloads; // one character payload per member
};

} // namespace kyv
