/*
 * Seats the participants of a session by offering each one to the world in up to three passes with
 * loosening conditions. A participant's pass number doubles as its done mark, so later passes skip
 * it. The world does not report which seat it gave; the driver finds it by comparing the joined
 * seats before and after the connection.
 */
#include "game/world/SpawnDriver.h"

#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

// The exact-seat and defer-team flags of each pass.
struct SeatPass {
    bool exact;
    bool defer;
};
// The exact seat is given up after the first pass and deferral after the second, so deferred
// participants are placed once the others are seated.
constexpr SeatPass seatPasses[SpawnDriver::PassCount] = {{true, true}, {false, true}, {false, false}};

// The seats joined now, by index.
std::vector<uint8_t> joinedSeats(const World& world)
{
    std::vector<uint8_t> joined;
    for (const Player& player : world.players)
        joined.push_back(player.info.active);
    return joined;
}

// The first seat joined now that was not joined before; 0 when none.
int32_t newlyJoined(const World& world, const std::vector<uint8_t>& before)
{
    for (size_t i = 1; i < world.players.size(); ++i)
        if (world.players[i].info.active && (i >= before.size() || !before[i]))
            return static_cast<int32_t>(i);
    return 0;
}

} // namespace

int32_t SpawnDriver::seatAll(World& world, std::vector<SpawnParticipant>& participants)
{
    for (int32_t pass = 0; pass < PassCount; ++pass)
        for (SpawnParticipant& participant : participants) {
            // Entries must arrive with pass 0; one left over from an earlier run would be skipped
            // and not counted as refused.
            if (participant.pass != 0)
                continue;
            // Taken anew for each attempt, otherwise a seat filled by an earlier participant would
            // look new.
            const std::vector<uint8_t> before = joinedSeats(world);
            if (!world.connectPlayer(participant.record, participant.squad, seatPasses[pass].exact,
                                     seatPasses[pass].defer))
                continue;
            participant.pass = pass + 1;
            participant.seat = newlyJoined(world, before);
        }
    int32_t refused = 0;
    for (const SpawnParticipant& participant : participants)
        if (participant.pass == 0) {
            HX_WARNING("mission_spawnpl");
            ++refused;
        }
    return refused;
}

int32_t SpawnDriver::run(World& world, const GameOptions& lobbyOptions, bool multiplayer,
                         std::vector<SpawnParticipant>& participants)
{
    world.setGameOptions(lobbyOptions, multiplayer);
    for (const SpawnParticipant& participant : participants)
        world.acceptPlayer(participant.record);
    world.prepareSpawning();
    const int32_t refused = seatAll(world, participants);
    world.finishSpawning();
    return refused;
}

} // namespace kyv
