#pragma once
// The match scores: one entry per human player who had joined when the table
// was built, kept sorted by team and then by score. The match logic asks it
// for the best tally, a player's tally and how many units of a side stand;
// the score screens show the entries.
#include <cstdint>
#include <utility>
#include <vector>

#include "halcyx/string/WideString.h"

namespace kyv {

class World;

struct ScoreEntry {
    halcyx::WideString name;     // the seat's name
    halcyx::WideString teamName; // empty without a team
    int32_t score = 0;           // counted events, credits for foes, penalties for friends
    int32_t alive = 0;           // actor members alive or knocked out
    int32_t dead = 0;            // other actor members
    int32_t tally = 0;           // the player's tally, or its side's total where the game type says so
    int32_t scratch = 0;         // the player's kept record value
    int32_t playerIndex = 0;     // index in the world's players
    int32_t team = 0;            // the team, or NoTeam
};

class ScoreTable {
public:
    // The team number of an entry whose player plays without a team: after every team.
    static constexpr int32_t NoTeam = 666;

    // One entry per joined human player of the world, in player order; then update.
    explicit ScoreTable(World& world);

    // Recomputes every entry from the world, then sorts.
    void update();
    // The player's tally and its entry's position; (0, entry count) without an entry.
    std::pair<int32_t, uint32_t> playerTally(int32_t playerIndex) const;
    // Sum of the scores of the side's entries.
    int32_t sideScore(int32_t side) const;
    // Sum of the standing units of the side's entries.
    int32_t sideAlive(int32_t side) const;
    // The largest tally, at least 0.
    int32_t bestTally() const;
    // The entries in table order.
    const std::vector<ScoreEntry>& entries() const { return entries_; }

private:
    World& world_;
    std::vector<ScoreEntry> entries_;
};

} // namespace kyv
