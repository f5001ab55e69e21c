#pragma once
// Message 4, client to server: the attribute changes of one character of
// the sender's, a "<cdelta>" record carried as bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/net/NetMessage.h"

namespace kyv {

class CharacterDeltaMessage {
public:
    // Largest record a receiver takes.
    static constexpr size_t maxDeltaBytes = 1000;
    // Bytes of a message with a record of n bytes: 10 + n.
    static constexpr size_t size(size_t n) { return 10 + n; }

    // The message's bytes.
    std::vector<uint8_t> toBytes() const;
    // Reads a 4; false (nothing changed) when it is another type, its record
    // runs past the message or is over maxDeltaBytes.
    bool fromBytes(const void* data, size_t length);

    uint16_t entityIndex = 0;   // entity-table index of the character
    std::vector<uint8_t> delta; // the "<cdelta>" record
};

} // namespace kyv
