#pragma once
// The least of a player that the world's set-up and match logic use: the
// seat (joined, team), the outcome, the name and control type, and the squad
// operations of a match. The players' own record replaces it.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"

namespace kyv {

// The seat description the lobby exchanges.
struct PlayerInfo {
    uint8_t joined = 0;
    uint16_t team = 0;
};

class Player {
public:
    virtual ~Player() = default;

    // Empties the name and the control type.
    void reset();
    // Stores a control type 0 to 3; other values and the current one change nothing.
    void setControlType(int32_t type);
    // The control type: 0 none, 1 computer, 2 human, 3 allowed.
    int32_t controlType() const { return controlType_; }
    // True for a human player.
    bool isHuman() const { return controlType_ == 2; }
    // True for a computer player.
    bool isComputer() const { return controlType_ == 1; }

    // Keeps the characters of the squad for restoring units (nothing yet).
    void captureCharacters() {}
    // Asks every member to keep a restart snapshot (nothing yet).
    void snapshotMembers() {}
    // True when a member is alive (none yet).
    bool hasLivingActor() const { return false; }
    // Brings the members back at a spawn point (nothing yet).
    void respawnMembers() {}
    // The i-th member (none yet).
    EntityHandle getMember(int32_t /*index*/) const { return EntityHandle(); }

    PlayerInfo info;
    int32_t playerIndex = 0;
    uint8_t hasWon = 0;
    int32_t roundsWon = 0;
    halcyx::WideString name;
    // Stored by the set-frequency command when it is carried out.
    int32_t lastFrequency = 0;

private:
    int32_t controlType_ = 0;
};

// The side a player fights for: its team when not 0, else its index + 9.
inline int32_t sideOf(int32_t playerIndex, int32_t team)
{
    return team != 0 ? team : playerIndex + 9;
}

} // namespace kyv
