#pragma once
// Message 2, client to server: game commands, each as the 27 bytes of its
// wire form (the command record reads and writes them).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/net/NetMessage.h"

namespace kyv {

class CommandsMessage {
public:
    // Bytes of one command on the wire.
    static constexpr size_t commandBytes = 27;
    // Most commands one message can count (a u16).
    static constexpr size_t maxCommands = 0xFFFF;
    using CommandBytes = std::array<uint8_t, commandBytes>;

    // Bytes of a message with n commands: 6 + 27n.
    static constexpr size_t size(size_t n) { return 6 + commandBytes * n; }

    // The message's bytes (the first maxCommands commands).
    std::vector<uint8_t> toBytes() const;
    // Reads a 2; false (nothing changed) when it is another type or holds
    // fewer commands than its count says.
    bool fromBytes(const void* data, size_t length);

    std::vector<CommandBytes> commands;
};

} // namespace kyv
