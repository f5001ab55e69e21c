/*
 * Decides the winner of a multiplayer game and reports it to the current TriggerWorld. The
 * counting actions share a base class that stores what to count and where, and asks the world for
 * one player's count at a time. Two of them reduce those counts to a single best side, while the
 * conditional one marks each player whose side reaches a limit. The named-team action skips
 * counting and compares team record names instead. Subclasses supply the stream key and the
 * sentence formats through virtual methods, so the shared code reads and describes them all.
 */
#include "game/script/ActionsOutcomes.h"

#include <map>

#include "game/entity/stream/EntityStream.h"
#include "game/script/Conditions.h"
#include "game/script/QuantityDescription.h"
#include "game/script/TriggerFieldKind.h"
#include "game/script/TriggerFields.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

using halcyx::WideString;
using namespace triggerfields;

namespace {

constexpr int32_t kTeamSides = 8;
// Must stay above kTeamSides so that teamless codes cannot collide with team numbers: player 0
// becomes side 9 and player 3 becomes side 12.
constexpr int32_t kTeamlessBase = 9;
// Records are indexed from 0, so the loop over them covers 0 to 8, unlike the team loop that runs
// from 1 to 8.
constexpr int32_t kTeamRecords = 9;

bool more(int32_t a, int32_t b)
{
    return a > b;
}

bool less(int32_t a, int32_t b)
{
    return a < b;
}

// Only the first half, the quantity type, is set. The second half, which countOf uses as the
// subject, keeps its default.
WideStringPair quantityPair(const char* type)
{
    WideStringPair pair;
    pair.first = WideString(type);
    return pair;
}

} // namespace

// ---- Counting

OutcomeCountAction::OutcomeCountAction() : quantity(quantityPair("Kills"))
{
}

void OutcomeCountAction::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    // This default differs on purpose of the data from the constructor's "Kills", so do not merge
    // the two: one applies to a new action, the other to a block lacking the key.
    stream.teamProperty(quantityKey(), quantity, quantityPair("Alive"), TriggerFieldKind::Shown);
    triggerfields::location(stream, "at", at);
    boolean(stream, "inLocation", inLocation, true);
}

WideString OutcomeCountAction::getDescription() const
{
    return describe(inLocation ? insideFormat() : outsideFormat(), formatQuantityParameter(quantity).c_str(),
                    at.c_str());
}

// Uses the world without testing it, so callers must have checked that one exists, as the start
// methods do.
int32_t OutcomeCountAction::countOf(int32_t player) const
{
    TriggerWorld* world = TriggerWorld::current();
    QuantityDescription asked;
    asked.type = quantity.first;
    asked.subject = quantity.second;
    TriggerLocation where;
    where.zone = at;
    where.inside = inLocation;
    return world->playerQuantity(player, asked, where);
}

// Needs a current world, like countOf. Suppose better is more and start is 0: teams totalling 5, 5
// and 7 make the winner 1, then 0 on the tie, then 3. A teamless player 2 with a count of 8 then
// takes over as side 11.
int32_t OutcomeCountAction::bestSide(int32_t start, bool (*better)(int32_t, int32_t)) const
{
    TriggerWorld* world = TriggerWorld::current();
    const int32_t players = world->triggerPlayerCount();
    int32_t best = start;
    int32_t winner = 0;
    for (int32_t team = 1; team <= kTeamSides; ++team) {
        int32_t total = 0;
        for (int32_t player = 0; player < players; ++player)
            if (world->triggerPlayerTeam(player) == team)
                total += countOf(player);
        if (better(total, best)) {
            best = total;
            winner = team;
        } else if (total == best) {
            // Only the winner is cleared. best keeps its value, so a later team must still beat
            // the tied total to win.
            winner = 0;
        }
    }
    for (int32_t player = 0; player < players; ++player) {
        if (world->triggerPlayerTeam(player) != 0)
            continue;
        const int32_t count = countOf(player);
        // An equal count changes nothing here, so a teamless player must strictly beat the best so
        // far, and among equal teamless players the lower index stays ahead.
        if (better(count, best)) {
            best = count;
            winner = kTeamlessBase + player;
        }
    }
    return winner;
}

KYV_TRIGGER_PROPERTY_NAME(ActionTheMost, "MP - Team with The Most Wins")
const char* ActionTheMost::quantityKey() const
{
    return "Team with the Most";
}
const char* ActionTheMost::insideFormat() const
{
    return "Team with the Most %s at %s wins";
}
const char* ActionTheMost::outsideFormat() const
{
    return "Team with the Most %s not at %s wins";
}
void ActionTheMost::start()
{
    // Starting from 0 means a side needs a total of at least 1 to lead; if all totals are 0, the
    // result is 0.
    if (TriggerWorld* world = TriggerWorld::current())
        world->announceTriggerOutcome(bestSide(0, more));
}

KYV_TRIGGER_PROPERTY_NAME(ActionTheLeast, "MP - Team with The Least Wins")
const char* ActionTheLeast::quantityKey() const
{
    return "Team with the Least";
}
const char* ActionTheLeast::insideFormat() const
{
    return "Team with the Least %s at %s wins";
}
const char* ActionTheLeast::outsideFormat() const
{
    return "Team with the Least %s not at %s wins";
}
void ActionTheLeast::start()
{
    if (TriggerWorld* world = TriggerWorld::current())
        world->announceTriggerOutcome(bestSide(999999, less));
}

KYV_TRIGGER_PROPERTY_NAME(ActionConditional, "MP - Team Meeting Condition Wins")
const char* ActionConditional::quantityKey() const
{
    return "Team has point limit of";
}
const char* ActionConditional::insideFormat() const
{
    return "Team with %s at %s wins";
}
const char* ActionConditional::outsideFormat() const
{
    return "Team with %s not at %s wins";
}
void ActionConditional::start()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr)
        return;
    const int32_t players = world->triggerPlayerCount();
    // One total per side code, ordered by the code.
    std::map<int32_t, int32_t> totals;
    // Holds each player's side code at the player's own index, so the second loop can find the
    // total without asking for the team again.
    std::vector<int32_t> sides;
    for (int32_t player = 0; player < players; ++player) {
        const int32_t team = world->triggerPlayerTeam(player);
        const int32_t side = team != 0 ? team : kTeamlessBase + player;
        sides.push_back(side);
        const int32_t count = countOf(player);
        // The world receives the player's own count, not the side's total.
        world->keepPlayerConditionCount(player, count);
        // operator[] creates a missing entry with the value 0, so the first player of a side needs
        // no special case.
        totals[side] += count;
    }
    const int32_t limit = world->outcomePointsLimit();
    bool anyWinner = false;
    // A second pass is needed because a side's total is complete only after all players are
    // counted. With a limit of 10, two team members with 4 and 6 both win, while a teamless player
    // with 9 does not.
    for (int32_t player = 0; player < players; ++player) {
        const bool winner = totals[sides[static_cast<size_t>(player)]] >= limit;
        world->markPlayerWinner(player, winner);
        anyWinner = anyWinner || winner;
    }
    // Several sides can win at once, so the result lies in the marks on the players and -1 is
    // passed in place of a side code. With no winner nothing is announced.
    if (anyWinner)
        world->announceTriggerOutcome(-1);
}

// ---- A named team

KYV_TRIGGER_PROPERTY_NAME(ActionMultiplayerTeamVictory, "MP - Team Victory")
void ActionMultiplayerTeamVictory::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    std::vector<WideString> names;
    TriggerWorld* world = TriggerWorld::current();
    // The names are only needed for the editor's choice list; on other passes the list stays
    // empty.
    if (world != nullptr && editorPass(stream))
        world->collectTeamNames(names);
    stream.choiceProperty("Winning Team", team, "", names, listHeight(names), TriggerFieldKind::Shown);
}
WideString ActionMultiplayerTeamVictory::getDescription() const
{
    return describe("Team %s wins", team.c_str());
}
void ActionMultiplayerTeamVictory::start()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr || !world->isMultiplayerSession())
        return;
    int32_t winner = -1;
    // Every record is marked, won or not, so no record is left unset by this action. If two
    // records carry the same name both are marked and the later index is announced; with no match,
    // -1 is announced.
    for (int32_t record = 0; record < kTeamRecords; ++record) {
        const bool won = world->teamRecordName(record) == team;
        world->markTeamWon(record, won);
        if (won)
            winner = record;
    }
    world->announceTriggerOutcome(winner);
}

} // namespace kyv
