#pragma once
// The types of the messages that server and clients exchange (every message
// begins with its type as an i32) and the messages that are their type alone.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kyv {

enum NetMessageType : int32_t {
    kMessageFrame = 1,          // server -> every client: a command frame
    kMessageCommands = 2,       // client -> server: game commands
    kMessageChecksums = 3,      // server -> every client: checksums of one tick
    kMessageCharacterDelta = 4, // client -> server: a character's attribute changes
    kMessagePlayerInfo = 100,   // client -> server: the sender's lobby entry
    kMessageWelcome = 200,      // server -> the joining client
    kMessageLobbyState = 201,   // server -> every client: options, mission and players
    kMessageKick = 202,         // server -> one client (type only)
    kMessageStart = 203,        // server -> each player in the game: the seed
    kMessageSquads = 204,       // client -> server: its squad; server -> every client: all squads
    kMessageLoaded = 205,       // client -> server (type only)
    kMessageAllLoaded = 206,    // server -> every client (type only)
    kMessageOutOfSync = 207,    // a player's checksums differ
    kMessageChatPrivate = 300,  // server -> recipients
    kMessageChatTeam = 301,     // client -> server -> team
    kMessageChatAll = 302       // client -> server -> everyone
};

// Version of the protocol that both sides must speak.
constexpr int32_t protocolVersion = 3;

// The type of a message (0 when it holds fewer than 4 bytes).
int32_t netMessageType(const void* data, size_t length);
// A message that is its type alone (4 bytes: kick, loaded, all loaded).
std::vector<uint8_t> makeTypeMessage(NetMessageType type);

} // namespace kyv
