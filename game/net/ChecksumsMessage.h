#pragma once
// Message 3, server to every client: the checksum values of one tick.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/net/NetMessage.h"

namespace kyv {

class ChecksumsMessage {
public:
    // Bytes of a message with n values: 12 + 4n.
    static constexpr size_t size(size_t n) { return 12 + 4 * n; }

    // The message's bytes.
    std::vector<uint8_t> toBytes() const;
    // Reads a 3; false (nothing changed) when it is another type or holds
    // fewer values than its count says.
    bool fromBytes(const void* data, size_t length);

    int32_t frame = 0; // the tick the values belong to
    std::vector<int32_t> values;
};

} // namespace kyv
