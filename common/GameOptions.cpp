/*
 * Sets, bounds and serialises the rules of a game. Writing and reading each go through the fields
 * in one fixed order, which is the wire format itself, since the bytes hold no tags or padding.
 * Decoding checks only the length, not the values, so a record from outside has to pass through
 * clampToBounds after fromBytes before its numbers are used.
 */
#include "common/GameOptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "halcyx/file/ByteReader.h"

namespace kyv {

namespace {

// Bounds the game's own screens keep these fields in.
constexpr int32_t respawnDelayMin = 30;
constexpr int32_t respawnDelayMax = 600;

// Needs low <= high, as std::clamp is undefined otherwise.
int32_t limit(int32_t value, int32_t low, int32_t high)
{
    return std::clamp(value, low, high);
}

// A received float: not a number becomes the fallback, the rest is limited.
float limit(float value, float low, float high, float fallback)
{
    // Comparisons with a NaN are false, so std::clamp alone would hand it back unchanged.
    if (std::isnan(value))
        return fallback;
    return std::clamp(value, low, high);
}

// Appends values to the record at a running position. Nothing checks that position against the
// end, so the writes in toBytes must add up to byteSize exactly.
class ByteWriter {
public:
    explicit ByteWriter(std::array<uint8_t, GameOptions::byteSize>& out) : out_(out) {}
    void u8(uint8_t v) { out_[at_++] = v; }
    void i32(int32_t v)
    {
        // Shifting the unsigned copy puts the low byte first whatever the machine's own byte
        // order: 500 (0x1F4) becomes F4 01 00 00.
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            out_[at_++] = static_cast<uint8_t>(u >> (8 * i));
    }
    void f32(float v)
    {
        // The float's bits are copied, not converted: 1.0f is 0x3F800000 and goes out as 00 00 80
        // 3F.
        uint32_t u = 0;
        std::memcpy(&u, &v, sizeof u);
        i32(static_cast<int32_t>(u));
    }
    void flag(bool v) { u8(v ? 1 : 0); }

private:
    std::array<uint8_t, GameOptions::byteSize>& out_;
    std::size_t at_ = 0;
};

int32_t readI32(halcyx::ByteReader& in)
{
    return static_cast<int32_t>(in.u32());
}

float readF32(halcyx::ByteReader& in)
{
    const uint32_t u = in.u32();
    float v = 0.0f;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

bool readFlag(halcyx::ByteReader& in)
{
    // A null pointer here reads as false; fromBytes finds out about a failed read from the
    // reader's state at the end.
    const uint8_t* b = in.bytes(1);
    return b && *b != 0;
}

} // namespace

bool isGamePointsValue(int32_t value)
{
    return std::find(GameOptions::gamePointsTable.begin(), GameOptions::gamePointsTable.end(), value) !=
        GameOptions::gamePointsTable.end();
}

void GameOptions::setDefaults()
{
    bandwidth = 4;
    difficulty = 1;
    opponentLevelOffset = 0;
    numTeams = 2;
    ctbSpeed = 1.0f;
    friendlyFire = 0.25f;
    turnBasedSingle = 0;
    turnBasedMulti = 0;
    allowTeamChanges = true;
    spectateAlliesOnly = false;
    // Switch and value are separate fields, so the 20 seconds are kept ready while the limit is
    // off.
    turnTimeLimitOn = false;
    turnTimeLimit = 20;
    lineOfSightType = 0;
    maxSquadMembers = 6;
    gameTimeLimitOn = true;
    gameTimeLimit = 900.0f;
    timeOfDay = 0.0f;
    squadSelectTime = 120;
    violenceLevel = 2;
    gamePoints = 500;
    allowXP = false;
    customChars = false;
    numGames = 1;
    respawning = false;
    // Gives 60 seconds, inside the range that clampToBounds allows.
    respawnDelay = respawnDelayMin + 30;
    pointsLimit = 3;
    fastTurnBased = false;
}

// Overwrites only the fields named here; the rest keep what they held. Several values lie outside
// the ranges of clampToBounds, so clamping afterwards would undo them: bandwidth 1 becomes 4,
// turnTimeLimit -1 becomes 5 and gameTimeLimit -1 becomes 60.
void GameOptions::setSinglePlayer()
{
    bandwidth = 1;
    numTeams = 32;
    ctbSpeed = 1.0f;
    friendlyFire = 0.25f;
    allowTeamChanges = false;
    turnTimeLimit = -1;
    lineOfSightType = 0;
    maxSquadMembers = 6;
    gameTimeLimit = -1.0f;
}

// The settings file and a peer's record are taken only within the bounds
// that the options screens enforce, so that no field can index past a table
// or stall a loop. Fields that no screen bounds keep the bounds the game
// itself uses (numTeams at most the 32 teams of a single-player game).
void GameOptions::clampToBounds()
{
    // Only these four steps are valid, so a range would not do: 3 lies between two of them and
    // falls back to 4.
    if (bandwidth != 2 && bandwidth != 4 && bandwidth != 8 && bandwidth != 16)
        bandwidth = 4;
    difficulty = limit(difficulty, 0, 3);
    // Bounded below only; a large offset passes unchanged.
    opponentLevelOffset = std::max(opponentLevelOffset, 0);
    numTeams = limit(numTeams, 1, 32);
    ctbSpeed = limit(ctbSpeed, 0.25f, 2.0f, 1.0f);
    friendlyFire = limit(friendlyFire, 0.0f, 1.0f, 0.25f);
    turnBasedSingle = limit(turnBasedSingle, 0, 2);
    turnBasedMulti = limit(turnBasedMulti, 0, 2);
    turnTimeLimit = limit(turnTimeLimit, 5, 120);
    lineOfSightType = limit(lineOfSightType, 0, 2);
    maxSquadMembers = limit(maxSquadMembers, 1, 6);
    gameTimeLimit = limit(gameTimeLimit, 60.0f, 1800.0f, 900.0f);
    // A negative hour asks for a random one.
    if (std::isnan(timeOfDay))
        timeOfDay = 0.0f;
    else if (timeOfDay < 0.0f)
        timeOfDay = -1.0f;
    else
        timeOfDay = std::min(timeOfDay, 24.0f);
    squadSelectTime = limit(squadSelectTime, 60, 180);
    violenceLevel = limit(violenceLevel, 0, 3);
    // An amount missing from the table is not rounded to a neighbour: 300 becomes 500, not 250.
    if (!isGamePointsValue(gamePoints))
        gamePoints = 500;
    numGames = limit(numGames, 1, 100);
    respawnDelay = limit(respawnDelay, respawnDelayMin, respawnDelayMax);
    pointsLimit = limit(pointsLimit, 1, 100);
}

// Twenty four-byte fields and eight one-byte flags make the 88 bytes. Adding, removing or moving a
// field means changing fromBytes and byteSize in step, and records already stored or sent by
// another build would no longer match.
std::array<uint8_t, GameOptions::byteSize> GameOptions::toBytes() const
{
    std::array<uint8_t, byteSize> bytes{};
    ByteWriter out(bytes);
    out.i32(reserved);
    out.i32(bandwidth);
    out.i32(difficulty);
    out.i32(opponentLevelOffset);
    out.i32(numTeams);
    out.f32(ctbSpeed);
    out.f32(friendlyFire);
    out.i32(turnBasedSingle);
    out.i32(turnBasedMulti);
    out.flag(allowTeamChanges);
    out.flag(spectateAlliesOnly);
    out.flag(turnTimeLimitOn);
    out.i32(turnTimeLimit);
    out.i32(lineOfSightType);
    out.i32(maxSquadMembers);
    out.flag(gameTimeLimitOn);
    out.f32(gameTimeLimit);
    out.f32(timeOfDay);
    out.i32(squadSelectTime);
    out.i32(violenceLevel);
    out.i32(gamePoints);
    out.flag(allowXP);
    out.flag(customChars);
    out.i32(numGames);
    out.flag(respawning);
    out.i32(respawnDelay);
    out.i32(pointsLimit);
    out.flag(fastTurnBased);
    return bytes;
}

bool GameOptions::fromBytes(const uint8_t* data, std::size_t size)
{
    if (!data || size < byteSize)
        return false;
    // The reader is given 88 bytes even when more arrive, so a surplus is ignored.
    halcyx::ByteReader in(data, byteSize);
    // Decoding fills a local record, and the object is assigned only after the last check.
    GameOptions r;
    r.reserved = readI32(in);
    r.bandwidth = readI32(in);
    r.difficulty = readI32(in);
    r.opponentLevelOffset = readI32(in);
    r.numTeams = readI32(in);
    r.ctbSpeed = readF32(in);
    r.friendlyFire = readF32(in);
    r.turnBasedSingle = readI32(in);
    r.turnBasedMulti = readI32(in);
    r.allowTeamChanges = readFlag(in);
    r.spectateAlliesOnly = readFlag(in);
    r.turnTimeLimitOn = readFlag(in);
    r.turnTimeLimit = readI32(in);
    r.lineOfSightType = readI32(in);
    r.maxSquadMembers = readI32(in);
    r.gameTimeLimitOn = readFlag(in);
    r.gameTimeLimit = readF32(in);
    r.timeOfDay = readF32(in);
    r.squadSelectTime = readI32(in);
    r.violenceLevel = readI32(in);
    r.gamePoints = readI32(in);
    r.allowXP = readFlag(in);
    r.customChars = readFlag(in);
    r.numGames = readI32(in);
    r.respawning = readFlag(in);
    r.respawnDelay = readI32(in);
    r.pointsLimit = readI32(in);
    r.fastTurnBased = readFlag(in);
    // The position test also catches a read list that no longer adds up to byteSize.
    if (!in.ok() || in.position() != byteSize)
        return false;
    *this = r;
    return true;
}

} // namespace kyv
