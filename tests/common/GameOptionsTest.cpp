// The game-rules record: its 88-byte wire form, the single-player values and
// the limits applied to a record received from a peer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "common/GameOptions.h"

namespace kyv {
namespace {

// Reads four bytes, lowest first, at any offset, aligned or not; at + 3 must stay below byteSize.
// The top byte is made unsigned before the shift by 24, so a value of 0x80 or more is not shifted
// into the sign bit of an int.
int32_t i32At(const std::array<uint8_t, GameOptions::byteSize>& b, std::size_t at)
{
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// Copies the bit pattern instead of converting the number: the integer 0x3F800000 comes back as
// 1.0f.
float f32At(const std::array<uint8_t, GameOptions::byteSize>& b, std::size_t at)
{
    const auto u = static_cast<uint32_t>(i32At(b, at));
    float f = 0.0f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// The inverse of i32At. The shift works on the unsigned value, so negative numbers split cleanly:
// the smallest int32_t becomes 00 00 00 80.
void putI32(std::array<uint8_t, GameOptions::byteSize>& b, std::size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Goes through the bits, so infinities and NaN reach the record unchanged.
void putF32(std::array<uint8_t, GameOptions::byteSize>& b, std::size_t at, float v)
{
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    putI32(b, at, static_cast<int32_t>(u));
}

TEST(GameOptions, WireFormPutsEveryFieldAtItsOffset)
{
    GameOptions g;
    g.setDefaults();
    // Four different bytes make the byte order visible: read the other way round, this would be
    // 0x44332211.
    g.reserved = 0x11223344;
    g.spectateAlliesOnly = true;
    g.fastTurnBased = true;
    const auto b = g.toBytes();
    EXPECT_EQ(i32At(b, 0), 0x11223344);
    EXPECT_EQ(i32At(b, 4), 4);
    EXPECT_EQ(i32At(b, 8), 1);
    EXPECT_EQ(i32At(b, 16), 2);
    EXPECT_EQ(f32At(b, 20), 1.0f);
    EXPECT_EQ(f32At(b, 24), 0.25f);
    EXPECT_EQ(b[36], 1);
    EXPECT_EQ(b[37], 1);
    EXPECT_EQ(b[38], 0);
    // Three one-byte flags at 36 to 38 push this integer to an odd offset. The record has no
    // padding, which is why the helpers work byte by byte.
    EXPECT_EQ(i32At(b, 39), 20);
    EXPECT_EQ(i32At(b, 47), 6);
    EXPECT_EQ(b[51], 1);
    EXPECT_EQ(f32At(b, 52), 900.0f);
    EXPECT_EQ(i32At(b, 60), 120);
    EXPECT_EQ(i32At(b, 64), 2);
    EXPECT_EQ(i32At(b, 68), 500);
    EXPECT_EQ(i32At(b, 74), 1);
    EXPECT_EQ(i32At(b, 79), 60);
    EXPECT_EQ(i32At(b, 83), 3);
    EXPECT_EQ(b[87], 1);

    // Comparing the bytes again also covers the fields not checked one by one above.
    GameOptions back;
    ASSERT_TRUE(back.fromBytes(b.data(), b.size()));
    EXPECT_EQ(back.toBytes(), b);

    // A short record is refused and changes nothing.
    GameOptions untouched;
    // A marker value: a refused record must leave it alone, so the length has to be checked before
    // any field is written.
    untouched.numTeams = 9;
    EXPECT_FALSE(untouched.fromBytes(b.data(), b.size() - 1));
    EXPECT_FALSE(untouched.fromBytes(nullptr, 0));
    EXPECT_EQ(untouched.numTeams, 9);
}

TEST(GameOptions, SinglePlayerChangesOnlyItsFields)
{
    GameOptions g;
    g.setDefaults();
    // This and the flag below are set before the call so that the checks can show that both
    // survive it.
    g.difficulty = 3;
    g.turnTimeLimitOn = true;
    g.setSinglePlayer();
    EXPECT_EQ(g.bandwidth, 1);
    EXPECT_EQ(g.numTeams, 32);
    EXPECT_FALSE(g.allowTeamChanges);
    // The -1 set here and for gameTimeLimit lies outside the 5 to 120 and 60 to 1800 demanded of a
    // clamped record.
    EXPECT_EQ(g.turnTimeLimit, -1);
    EXPECT_EQ(g.gameTimeLimit, -1.0f);
    EXPECT_EQ(g.maxSquadMembers, 6);
    EXPECT_EQ(g.difficulty, 3);
    EXPECT_TRUE(g.turnTimeLimitOn);
    EXPECT_TRUE(g.gameTimeLimitOn);
}

// A record a host sends within the game's own bounds passes unchanged.
TEST(GameOptions, ReceivedRecordWithinBoundsIsKept)
{
    GameOptions g;
    g.setDefaults();
    g.reserved = -12345;
    // Kept at 16, while both extremes in the next test end at 4: a bad bandwidth falls back to a
    // fixed value, not to the nearest bound.
    g.bandwidth = 16;
    g.turnBasedMulti = 2;
    // Accepted although it lies below the 0 to 24 range; the clamp must let exactly this value
    // through.
    g.timeOfDay = -1.0f;
    g.gamePoints = 150000;
    // The top of the 30 to 600 range, so the bound itself is allowed.
    g.respawnDelay = 600;
    const auto before = g.toBytes();
    g.clampToBounds();
    EXPECT_EQ(g.toBytes(), before);
}

// A hostile record: every field at an extreme, flag bytes other than 0 or 1.
TEST(GameOptions, ReceivedRecordIsBroughtIntoBounds)
{
    const int32_t big = std::numeric_limits<int32_t>::max();
    const int32_t small = std::numeric_limits<int32_t>::min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "large" : "small");
        const int32_t v = variant == 0 ? big : small;
        std::array<uint8_t, GameOptions::byteSize> b{};
        // These 16 integers, the 4 floats and the 8 flags below fill the record: 64 + 16 + 8 = 88
        // bytes. A new field needs its offset in one of the lists.
        for (std::size_t at : {0u, 4u, 8u, 12u, 16u, 28u, 32u, 39u, 43u, 47u, 60u, 64u, 68u, 74u, 79u, 83u})
            putI32(b, at, v);
        // Over the two passes each float gets NaN once and an infinity once.
        putF32(b, 20, variant == 0 ? inf : nan);
        putF32(b, 24, variant == 0 ? nan : -inf);
        putF32(b, 52, variant == 0 ? nan : -inf);
        putF32(b, 56, variant == 0 ? inf : nan);
        for (std::size_t at : {36u, 37u, 38u, 51u, 72u, 73u, 78u, 87u})
            b[at] = variant == 0 ? 0xFF : 2;

        GameOptions g;
        ASSERT_TRUE(g.fromBytes(b.data(), b.size()));
        g.clampToBounds();
        EXPECT_EQ(g.reserved, v); // carried through
        EXPECT_EQ(g.bandwidth, 4);
        EXPECT_TRUE(g.difficulty >= 0 && g.difficulty <= 3);
        EXPECT_GE(g.opponentLevelOffset, 0);
        EXPECT_TRUE(g.numTeams >= 1 && g.numTeams <= 32);
        // A NaN fails both comparisons, so these range checks also prove that no NaN is left.
        EXPECT_TRUE(g.ctbSpeed >= 0.25f && g.ctbSpeed <= 2.0f);
        EXPECT_TRUE(g.friendlyFire >= 0.0f && g.friendlyFire <= 1.0f);
        EXPECT_TRUE(g.turnBasedSingle >= 0 && g.turnBasedSingle <= 2);
        EXPECT_TRUE(g.turnBasedMulti >= 0 && g.turnBasedMulti <= 2);
        EXPECT_TRUE(g.turnTimeLimit >= 5 && g.turnTimeLimit <= 120);
        EXPECT_TRUE(g.lineOfSightType >= 0 && g.lineOfSightType <= 2);
        EXPECT_TRUE(g.maxSquadMembers >= 1 && g.maxSquadMembers <= 6);
        EXPECT_TRUE(g.gameTimeLimit >= 60.0f && g.gameTimeLimit <= 1800.0f);
        EXPECT_TRUE(g.timeOfDay == -1.0f || (g.timeOfDay >= 0.0f && g.timeOfDay <= 24.0f));
        EXPECT_TRUE(g.squadSelectTime >= 60 && g.squadSelectTime <= 180);
        EXPECT_TRUE(g.violenceLevel >= 0 && g.violenceLevel <= 3);
        // Both extremes end at the same 500, so an unacceptable value is replaced, not moved to
        // the nearest limit.
        EXPECT_EQ(g.gamePoints, 500);
        EXPECT_TRUE(g.numGames >= 1 && g.numGames <= 100);
        EXPECT_TRUE(g.respawnDelay >= 30 && g.respawnDelay <= 600);
        EXPECT_TRUE(g.pointsLimit >= 1 && g.pointsLimit <= 100);
        // Any flag byte but 0 reads as true and is sent back as 1.
        EXPECT_TRUE(g.allowTeamChanges && g.spectateAlliesOnly && g.turnTimeLimitOn && g.gameTimeLimitOn && g.allowXP &&
                    g.customChars && g.respawning && g.fastTurnBased);
        EXPECT_EQ(g.toBytes()[87], 1);
    }
}

} // namespace
} // namespace kyv
