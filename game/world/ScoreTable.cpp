/*
 * Builds one row per joined human player and fills the rows from the world on every update. Names,
 * teams and player indices are fixed when the table is built; scores, unit counts and tallies are
 * recomputed. Side totals read the rows' own scores, so they come after the per-player loop, and
 * sorting comes last. Positions in the table hold only until the next update.
 */
#include "game/world/ScoreTable.h"

#include <algorithm>

#include "game/entity/Entity.h"
#include "game/world/World.h"

namespace kyv {

namespace {

int32_t entrySide(const ScoreEntry& entry)
{
    return sideOf(entry.playerIndex, entry.team);
}

} // namespace

ScoreTable::ScoreTable(World& world) : world_(world)
{
    for (size_t i = 0; i < world_.players.size(); ++i) {
        const Player& player = world_.players[i];
        if (!player.info.active || !player.isHuman())
            continue;
        ScoreEntry entry;
        // Who plays the seat; the seat's own name only when nobody gave one.
        entry.name = player.getName();
        if (entry.name.isEmpty())
            entry.name = player.name;
        entry.playerIndex = static_cast<int32_t>(i);
        // A seat outside the running game gets NoTeam even if it has a team number; 666 sorts it
        // behind teams 0 to 8.
        if (player.info.inGame) {
            entry.team = player.info.team;
            if (player.info.team < world_.teams.size())
                entry.teamName = world_.teams[player.info.team].name;
        } else {
            entry.team = NoTeam;
        }
        entries_.push_back(entry);
    }
    update();
}

void ScoreTable::update()
{
    for (ScoreEntry& entry : entries_) {
        Player* player = world_.playerAt(entry.playerIndex);
        // When the player cannot be found, only the standing count is cleared, and the other
        // values stay from the last update.
        if (!player) {
            entry.alive = 0;
            continue;
        }
        entry.score = entry.alive = entry.dead = entry.tally = entry.scratch = 0;
        if (!player->info.active)
            continue;
        entry.scratch = player->extra;
        entry.tally = player->tally;
        // Counters come from files: the sum wraps rather than overflows.
        uint32_t score = 0;
        // Counter j holds events against player j. An alignment below 1 adds them and a higher one
        // subtracts: 3 at alignment 0 and 5 at alignment 1 give 3 - 5, which wraps and converts
        // back to -2.
        for (size_t j = 0; j < player->counters.size(); ++j) {
            if (world_.getPlayerAlignment(entry.playerIndex, static_cast<int32_t>(j)) < 1)
                score += player->counters[j];
            else
                score -= player->counters[j];
        }
        entry.score = static_cast<int32_t>(score);
        for (EntityHandle member : player->members) {
            Entity* unit = member.get();
            if (!unit->isActor())
                continue;
            if (unit->isAlive() || unit->isKnockedOut())
                ++entry.alive;
            else
                ++entry.dead;
        }
    }

    // In a skirmish, players of one side share its summed score: rows of 4 and -1 both get a tally
    // of 3. In teams-only games the team's round counter replaces the tally, and NoTeam rows fail
    // the range test and keep their own.
    if (world_.header.gameType == MissionHeader::GameSkirmish) {
        for (ScoreEntry& entry : entries_)
            entry.tally = sideScore(entrySide(entry));
    } else if (world_.header.isTeamsOnly()) {
        for (ScoreEntry& entry : entries_)
            if (entry.team >= 0 && entry.team < TeamRecord::Count)
                entry.tally = world_.teams[static_cast<size_t>(entry.team)].roundCounter;
    }

    // Equal team and score keep player order, so every peer sorts alike.
    std::sort(entries_.begin(), entries_.end(), [](const ScoreEntry& a, const ScoreEntry& b) {
        if (a.team != b.team)
            return a.team < b.team;
        if (a.score != b.score)
            return a.score > b.score;
        return a.playerIndex < b.playerIndex;
    });
}

std::pair<int32_t, uint32_t> ScoreTable::playerTally(int32_t playerIndex) const
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].playerIndex == playerIndex)
            return {entries_[i].tally, static_cast<uint32_t>(i)};
    return {0, static_cast<uint32_t>(entries_.size())};
}

int32_t ScoreTable::sideScore(int32_t side) const
{
    // Summed unsigned for the same wrapping as the single scores.
    uint32_t sum = 0;
    for (const ScoreEntry& entry : entries_)
        if (entrySide(entry) == side)
            sum += static_cast<uint32_t>(entry.score);
    return static_cast<int32_t>(sum);
}

int32_t ScoreTable::sideAlive(int32_t side) const
{
    int32_t sum = 0;
    for (const ScoreEntry& entry : entries_)
        if (entrySide(entry) == side)
            sum += entry.alive;
    return sum;
}

int32_t ScoreTable::bestTally() const
{
    int32_t best = 0;
    for (const ScoreEntry& entry : entries_)
        best = std::max(best, entry.tally);
    return best;
}

} // namespace kyv
