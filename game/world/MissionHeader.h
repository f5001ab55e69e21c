#pragma once
// What a mission says about itself without being loaded: its game type, the
// teams and human seats it offers, the player limit, the text keys of its
// name, author and description, its speech file, its picture and three
// multiplayer switches. Stored as the "<mph>" record in front of the map.
#include <cstdint>
#include <vector>

#include "halcyx/image/ImageZAR.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class MissionHeader {
public:
    // Version of the "<mph>" record written.
    static constexpr int32_t RecordVersion = 8;
    // Game types.
    static constexpr int32_t GameNormal = 0;
    static constexpr int32_t GameSkirmish = 1;
    static constexpr int32_t GameAssault = 2;
    static constexpr int32_t GameCaptureFlag = 3;
    static constexpr int32_t GameScavengerHunt = 4;

    // The reset header.
    MissionHeader();

    // Not valid, type 0, lists empty, 2 players, no speech file, switches 0/1/1,
    // no picture; the three text keys stay.
    void reset();
    // Resets, then reads one "<mph>" record; false on another tag or a stream error.
    bool read(halcyx::BIStream& in);
    // Writes the record at the newest version; false when the stream failed.
    bool write(halcyx::BOStream& out) const;
    // Type 2: false; other non-zero types: true; type 0: hasPointsLimit.
    bool isTeamGame() const;
    // Types 2 and 3: true; otherwise teamsOnly.
    bool isTeamsOnly() const;

    uint8_t valid = 0;                           // 1 after a successful read
    int32_t gameType = 0;                        // 0 to 4
    std::vector<halcyx::WideString> teamNames;   // the teams offered
    std::vector<int32_t> teamIndices;            // their indices, 1 to 8
    std::vector<halcyx::WideString> playerNames; // the human seats
    std::vector<int32_t> playerIndices;          // each seat's index in the world's players
    std::vector<int32_t> playerTeams;            // each seat's team
    std::vector<int32_t> playerSlots;            // each seat's lobby slot
    halcyx::WideString nameKey;                  // text key of the mission's name
    halcyx::WideString authorKey;                // text key of its author
    halcyx::WideString descriptionKey;           // text key of its description
    int32_t maxPlayers = 2;                      // multiplayer player limit
    halcyx::WideString speechFile;               // the speech and briefing text file
    uint8_t teamsOnly = 0;                       // "Teams Only Game"
    uint8_t allowChooseSquad = 1;                // "Allow Choose Squad"
    uint8_t hasPointsLimit = 1;                  // "Has Points Limit"
    halcyx::RefPtr<halcyx::ImageZAR> picture;    // shown by the load screen; may be null
};

// The localised name of a game type ("name_" + its key; the type clamped to 0..4).
halcyx::WideString gameTypeDisplayName(int32_t gameType);
// The localised description of a game type ("desc_" + its key; the type clamped to 0..4).
halcyx::WideString gameTypeDescription(int32_t gameType);

} // namespace kyv
