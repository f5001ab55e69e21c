#pragma once
// The per-player match scores the match logic asks: the best score, a
// player's score and how many units of a side still stand. The scoring rules
// come with the mission's tables; until then every answer is 0.
#include <cstdint>

namespace kyv {

class ScoreTable {
public:
    // Brings the scores up to date with the world.
    void update() {}
    // The best score (0 when there is none).
    int32_t bestScore() const { return 0; }
    // The score of the player with the index.
    int32_t scoreOf(int32_t /*playerIndex*/) const { return 0; }
    // The number of standing units of a side.
    int32_t standingCount(int32_t /*side*/) const { return 0; }
};

} // namespace kyv
