#pragma once
// The rules of one game: an 88-byte record that the settings keep, the world
// copies when a game starts and the multiplayer lobby sends to its clients.
// Its wire form is little-endian, the fields back to back; it is read and
// written field by field, never as a block.
#include <array>
#include <cstddef>
#include <cstdint>

namespace kyv {

class GameOptions {
public:
    // Size of the record in bytes.
    static constexpr std::size_t byteSize = 88;
    // The values net.gamePoints may take.
    static constexpr std::array<int32_t, 10> gamePointsTable = {50,   100,  250,   500,   1000,
                                                                2000, 5000, 10000, 50000, 150000};

    // Every field 0 or false; a settings object fills it through setDefaults.
    GameOptions() = default;

    // Every field but the first at its default.
    void setDefaults();
    // The values of a single-player game (one team on its own, no time limits).
    void setSinglePlayer();
    // Brings every field into the range the game's own screens allow; the
    // first field is kept as it is. Applied to the rules read from the
    // settings file and to a record received from a peer alike.
    void clampToBounds();

    // The 88 bytes of the record.
    std::array<uint8_t, byteSize> toBytes() const;
    // Reads the record from the first 88 bytes; false (nothing changed) when
    // fewer are given. A flag byte other than 0 reads as true.
    bool fromBytes(const uint8_t* data, std::size_t size);

    // Fields in record order (offsets in the wire form).
    int32_t reserved = 0;            //  0: no key; carried through unchanged (a session's seed)
    int32_t bandwidth = 0;           //  4: net.bandwidth, ticks per command frame
    int32_t difficulty = 0;          //  8: game.difficulty
    int32_t opponentLevelOffset = 0; // 12: game.opponentLevelOffset
    int32_t numTeams = 0;            // 16: net.numTeams
    float ctbSpeed = 0.0f;           // 20: game.ctbSpeed
    float friendlyFire = 0.0f;       // 24: game.friendlyFire
    int32_t turnBasedSingle = 0;     // 28: game.turnBasedSingle
    int32_t turnBasedMulti = 0;      // 32: game.turnBasedMulti
    bool allowTeamChanges = false;   // 36: net.allowTeamChanges
    bool spectateAlliesOnly = false; // 37: net.spectateAlliesOnly
    bool turnTimeLimitOn = false;    // 38: net.turnTimeLimitOn
    int32_t turnTimeLimit = 0;       // 39: net.turnTimeLimit, seconds
    int32_t lineOfSightType = 0;     // 43: net.lineOfSightType
    int32_t maxSquadMembers = 0;     // 47: net.maxSquadMembers
    bool gameTimeLimitOn = false;    // 51: net.gameTimeLimitOn
    float gameTimeLimit = 0.0f;      // 52: net.gameTimeLimit, seconds
    float timeOfDay = 0.0f;          // 56: net.timeOfDay, hour (negative: random)
    int32_t squadSelectTime = 0;     // 60: net.squadSelectTime, seconds
    int32_t violenceLevel = 0;       // 64: game.violenceLevel
    int32_t gamePoints = 0;          // 68: net.gamePoints
    bool allowXP = false;            // 72: net.allowXP
    bool customChars = false;        // 73: net.customChars
    int32_t numGames = 0;            // 74: net.numGames
    bool respawning = false;         // 78: net.respawning
    int32_t respawnDelay = 0;        // 79: no key; seconds
    int32_t pointsLimit = 0;         // 83: net.pointsLimit
    bool fastTurnBased = false;      // 87: game.fastTurnBased
};

// True when the value is one of the game-points table.
bool isGamePointsValue(int32_t value);

} // namespace kyv
