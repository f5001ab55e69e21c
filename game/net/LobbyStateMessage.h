#pragma once
// Message 201, server to every client: the game's options, the mission and
// the lobby entries of the active players, in the server's order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/GameOptions.h"
#include "game/net/NetMessage.h"
#include "game/world/PlayerInfo.h"

namespace kyv {

class LobbyStateMessage {
public:
    // Bytes of the mission path field, its terminator included.
    static constexpr size_t pathBytes = 260;
    // Bytes of a message with n players: 358 + 55n.
    static constexpr size_t size(size_t n) { return 358 + PlayerInfo::Size * n; }

    // The message's bytes (a path over 259 characters is cut).
    std::vector<uint8_t> toBytes() const;
    // Reads a 201; false (nothing changed) when it is another type, holds
    // fewer entries than its count says, or an entry is refused. The path
    // ends within its field and the options are brought into their bounds.
    bool fromBytes(const void* data, size_t length);

    GameOptions options;
    std::string missionPath; // 8-bit text
    uint8_t readyReset = 0;  // the server has just reset the ready flags
    uint8_t started = 0;     // the host has started the game
    std::vector<PlayerInfo> players;
};

} // namespace kyv
