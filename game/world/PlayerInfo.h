#pragma once
// The 55-byte description of one seat: what the lobby exchanges for each
// participant and what opens every player record of the world. The lobby
// sends it as raw bytes; the mission file stores part of it as "<PInfoH>".
#include <cstdint>

namespace halcyx {
class BIStream;
class BOStream;
class ByteReader;
} // namespace halcyx

namespace kyv {

class PlayerInfo {
public:
    // Bytes of the lobby form.
    static constexpr int32_t Size = 55;
    // Bytes of the name field, its terminating 0 included.
    static constexpr int32_t NameBytes = 32;
    // Highest team number (teams are 0, "no team", to 8).
    static constexpr uint16_t MaxTeam = 8;
    // Version of the "<PInfoH>" record written.
    static constexpr int32_t RecordVersion = 1;

    // Every byte 0.
    PlayerInfo() = default;

    // Copies a name, cut to 31 characters, and clears the rest of the field.
    void setName(const char* text);
    // The name: always terminated within its 32 bytes.
    const char* nameText() const { return name; }

    // Writes the 55 lobby bytes.
    void toBytes(uint8_t* out) const;
    // Reads the 55 lobby bytes; false (nothing changed) when they are not all
    // there or the team is above 8. The name ends within its field.
    bool fromBytes(halcyx::ByteReader& in);

    // Writes the "<PInfoH>" record; false when the stream failed.
    bool write(halcyx::BOStream& out) const;
    // Reads a "<PInfoH>" record; false (nothing changed) on another tag, a stream
    // error or a team above 8. Clears `active`: a load never keeps a seat joined.
    bool read(halcyx::BIStream& in);

    uint8_t active = 0;        // a connected participant holds the seat
    uint8_t ready = 0;         // the participant pressed ready
    uint8_t squadReceived = 0; // the server holds the participant's squad (not stored)
    uint8_t loaded = 0;        // the participant has loaded the mission
    uint8_t observer = 0;      // watches without units; cleared by the next round
    uint8_t inGame = 0;        // takes part in the running game (not stored)
    uint8_t outOfSync = 0;     // reported a checksum mismatch (not stored)
    uint8_t networked = 0;     // a network peer or a human stands behind the seat: placing the squad centres the view
    uint8_t missionPlayer = 0; // index of the seat in the world's player records
    char name[NameBytes] = {}; // 8-bit text, terminated within the field
    uint32_t peer = 0;         // the server's peer id; cleared when the participant leaves (not stored)
    int32_t playerId = 0;      // id given by the server; the world's player search compares it
    int32_t colour = 0;        // colour index (lobby slot)
    uint16_t team = 0;         // index into the world's nine teams; 0 no team
};

} // namespace kyv
