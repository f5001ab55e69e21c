// The order record on the wire and the client's builders: 27 bytes per
// builder with every unused byte 0, the move's modifier bits, counts that
// build nothing, and the queueing step that waits for play to begin.
#include "game/net/GameCommand.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/net/Client.h"

namespace {

using kyv::Client;
using kyv::EntityHandle;
using kyv::GameCommand;
using Bytes = std::vector<uint8_t>;

// Handles whose words differ in both bytes, so a swapped or misplaced field shows.
const EntityHandle kUnit(0x0A0B, 0x0C0D);   // index, serial
// No two bytes in the three handles are equal, so a mix-up between unit, target and item changes
// the compared bytes too.
const EntityHandle kTarget(0x1112, 0x1314); // handle A
const EntityHandle kItem(0x2122, 0x2324);   // handle B
// The three coordinates are exact in binary and differ from each other, and the negative one also
// checks that the sign bit gets through.
const halcyx::Vector3 kPoint(1.5f, -2.0f, 1024.25f);

// Writes the low byte first: 0x0A0B at offset 1 puts 0B in byte 1 and 0A in byte 2. There is no
// range check, so the caller must leave two bytes from the offset.
void put16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// Same order for four bytes. The shift runs on an unsigned value, so float bit patterns with the
// sign bit set come out unchanged.
void put32(Bytes& b, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The expected record laid out by hand from the field table.
struct Golden {
    // The cases below fill these fields by position, as in {35, false, false, true, word(1)}, so
    // reordering them would silently change what the cases mean. Trailing fields left out keep
    // their defaults, which is why {1} is enough for a command with nothing but a code.
    uint8_t code = 0;
    bool target = false;
    bool point = false;
    bool item = false;
    // Already packed, value and flags together. bytes() writes it as it stands, so a case with a
    // value must go through word().
    uint32_t word = 0;

    Bytes bytes() const
    {
        // Starts all zero, and fields that are switched off are skipped, so a builder that writes
        // into a field it does not use fails the comparison.
        Bytes b(27, 0);
        b[0] = code;
        // Only the index of the acting unit is in the record; its serial is not sent.
        put16(b, 1, kUnit.index());
        if (target) {
            // The serial goes before the index, the reverse of the constructor's argument order:
            // kTarget becomes 14 13 12 11.
            put16(b, 3, kTarget.serial());
            put16(b, 5, kTarget.index());
        }
        if (point) {
            // The float's bit pattern is stored, not a converted number: 1.5 is 0x3FC00000 and
            // becomes 00 00 c0 3f.
            put32(b, 7, std::bit_cast<uint32_t>(kPoint.x));
            put32(b, 11, std::bit_cast<uint32_t>(kPoint.y));
            put32(b, 15, std::bit_cast<uint32_t>(kPoint.z));
        }
        if (item) {
            put16(b, 19, kItem.serial());
            put16(b, 21, kItem.index());
        }
        // Covers bytes 23 to 26, the end of the 27-byte record.
        put32(b, 23, word);
        return b;
    }
};

// Comparing text makes a failed check print both records byte by byte. Each byte leaves a space
// behind it, so an expected string written by hand must end in a space as well.
std::string hex(const Bytes& bytes)
{
    std::string text;
    // Two digits, the space and the terminating null.
    char digits[4];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x ", byte);
        text += digits;
    }
    return text;
}

// The bytes of every command the builder queued.
std::vector<Bytes> build(const std::function<void(Client&)>& builder)
{
    Client client(nullptr);
    // Must come before the builder runs: until everyone has loaded, commands are dropped and the
    // result would be empty.
    client.setAllLoaded(true);
    builder(client);
    std::vector<Bytes> out;
    for (const GameCommand& command : client.outgoingCommands()) {
        const GameCommand::Bytes bytes = command.toBytes();
        out.emplace_back(bytes.begin(), bytes.end());
        // EXPECT rather than ASSERT, because gtest's fatal checks need a function that returns
        // void.
        EXPECT_EQ(GameCommand::read(bytes.data()), command) << "read gives back what was written";
    }
    return out;
}

// Packs the parameter word: the value sits above the low three bits, which hold the flags. word(5,
// 1) is 5 * 8 + 1 = 41. Flags must stay below 8 or they would run into the value.
constexpr uint32_t word(uint32_t value, uint32_t flags = 0)
{
    return value << 3 | flags;
}

TEST(GameCommandTest, TheFieldsLieAtTheirOffsetsLittleEndian)
{
    GameCommand command;
    command.code = 4;
    command.actorIndex = 0x0201;
    // The arguments are index then serial, so the expected bytes 03 04 05 06 show the serial
    // first.
    command.handleA = EntityHandle(0x0605, 0x0403);
    command.point = halcyx::Vector3(1.0f, -1.0f, 0.5f);
    command.handleB = EntityHandle(0x1615, 0x1413);
    // The raw word, set without any shift, so it appears as dd cc bb aa.
    command.parameter = 0xAABBCCDD;
    const GameCommand::Bytes bytes = command.toBytes();
    EXPECT_EQ(hex(Bytes(bytes.begin(), bytes.end())),
              "04 01 02 03 04 05 06 00 00 80 3f 00 00 80 bf 00 00 00 3f "
              "13 14 15 16 dd cc bb aa ");
}

TEST(GameCommandTest, EachBuilderWritesItsFieldsAndZeroElsewhere)
{
    struct Case {
        const char* name;
        std::function<void(Client&)> builder;
        Golden expected;
    };
    // The timer and frequency builders take the item before the unit, yet the unit still lands in
    // the actor field and the item in handle B. A bare 1 as the last value is a flag with value 0.
    // The largest count, 2^29 - 1, shifted by three gives 0xFFFFFFF8: all 29 value bits set and
    // the flags clear.
    const Case cases[] = {
        {"simple stop", [](Client& c) { c.commandSimple(kUnit, 1); }, {1}},
        {"simple end combat", [](Client& c) { c.commandSimple(kUnit, 30); }, {30}},
        {"with item rotate",
         [](Client& c) { c.commandWithItem(kUnit, kItem, 1, 35); },
         {35, false, false, true, word(1)}},
        {"drop", [](Client& c) { c.commandDrop(kUnit, kItem, 12); }, {5, false, false, true, word(12)}},
        {"equip", [](Client& c) { c.commandEquip(kUnit, kItem, 2); }, {6, false, false, true, word(2)}},
        {"unequip", [](Client& c) { c.commandUnequip(kUnit, kItem); }, {7, false, false, true, 0}},
        {"item action", [](Client& c) { c.commandItemAction(kUnit, kItem); }, {18, false, false, true, 0}},
        {"move", [](Client& c) { c.commandMove(kUnit, kPoint, 0); }, {0, false, true, false, 0}},
        {"attack",
         [](Client& c) { c.commandAttack(kUnit, kTarget, true, 5, false); },
         {2, true, false, false, word(5, 1)}},
        {"aimed attack",
         [](Client& c) { c.commandAttack(kUnit, kTarget, false, 3, true); },
         {2, true, false, false, word(3, 2)}},
        {"pick up", [](Client& c) { c.commandPickUp(kUnit, kItem, 7, true); }, {3, false, false, true, word(7, 1)}},
        {"use", [](Client& c) { c.commandUse(kUnit, kItem, kTarget, true); }, {4, true, false, true, 1}},
        {"cycle mode", [](Client& c) { c.commandCycleMode(kUnit, kItem, true); }, {12, false, false, true, 1}},
        {"cycle forwards", [](Client& c) { c.commandCycleMode(kUnit, kItem, false); }, {12, false, false, true, 0}},
        {"weapon mode low 8 bits",
         [](Client& c) { c.commandWeaponMode(kUnit, kItem, 0x1FF); },
         {29, false, false, true, word(0xFF)}},
        {"attack point", [](Client& c) { c.commandAttackPoint(kUnit, kPoint, true); }, {17, false, true, false, 1}},
        {"skill", [](Client& c) { c.commandSkill(kUnit, kTarget, 9, true); }, {22, true, false, false, word(9, 1)}},
        {"interact", [](Client& c) { c.commandInteract(kUnit, kTarget, true); }, {23, true, false, false, 1}},
        {"transfer", [](Client& c) { c.commandTransfer(kUnit, kTarget, kItem, 4); }, {19, true, false, true, word(4)}},
        {"take", [](Client& c) { c.commandTake(kUnit, kTarget, kItem, 5); }, {20, true, false, true, word(5)}},
        {"steal", [](Client& c) { c.commandSteal(kUnit, kTarget, kItem, 6); }, {24, true, false, true, word(6)}},
        {"plant", [](Client& c) { c.commandPlant(kUnit, kTarget, kItem, 7); }, {25, true, false, true, word(7)}},
        {"set timer", [](Client& c) { c.commandSetTimer(kItem, kUnit, 159); }, {26, false, false, true, word(159)}},
        {"set frequency",
         [](Client& c) { c.commandSetFrequency(kItem, kUnit, 345); },
         {27, false, false, true, word(345)}},
        {"overwatch", [](Client& c) { c.commandOverwatch(kUnit); }, {32}},
        {"sentry mode", [](Client& c) { c.commandSentryMode(kUnit, 2); }, {14, false, false, false, word(2)}},
        {"sentry accuracy", [](Client& c) { c.commandSentryAccuracy(kUnit, 3); }, {15, false, false, false, word(3)}},
        {"sentry location", [](Client& c) { c.commandSentryLocation(kUnit, 4); }, {16, false, false, false, word(4)}},
        {"select hand", [](Client& c) { c.commandSelectHand(kUnit, 1); }, {11, false, false, false, word(1)}},
        {"disembark", [](Client& c) { c.commandDisembark(kUnit, kPoint); }, {37, false, true, false, 0}},
        {"largest count",
         [](Client& c) { c.commandDrop(kUnit, kItem, (1 << 29) - 1); },
         {5, false, false, true, 0xFFFFFFF8u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Bytes> built = build(c.builder);
        // Fatal, since built[0] does not exist when the builder queued nothing.
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(hex(built[0]), hex(c.expected.bytes()));
    }
}

TEST(GameCommandTest, TheMoveTakesItsFlagsFromModifierBits11And3And6)
{
    struct Case {
        uint32_t modifiers;
        uint32_t flags;
    };
    // Bit 11 gives flag 1, bit 3 flag 2 and bit 6 flag 4. The fifth case is 0xF7B7, and the last
    // sets bits 27, 19 and 22, each 16 above a real one.
    const Case cases[] = {
        {1u << 11, 1},
        {1u << 3, 2},
        {1u << 6, 4},
        {1u << 11 | 1u << 3 | 1u << 6, 7},
        {0xFFFFu & ~(1u << 11 | 1u << 3 | 1u << 6), 0}, // every other bit of the word
        {1u << 27 | 1u << 19 | 1u << 22, 0},            // the same bits above the low 16
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        const std::vector<Bytes> built = build([&](Client& client) { client.commandMove(kUnit, kPoint, c.modifiers); });
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(hex(built[0]), hex(Golden{0, false, true, false, c.flags}.bytes()));
        const GameCommand command = GameCommand::read(built[0].data());
        // The flags stay out of the value: even with all three set, the word is 7 and the value
        // reads as 0.
        EXPECT_EQ(command.parameterValue(), 0);
    }
}

TEST(GameCommandTest, CountsThatAreZeroOrDoNotFitTwentyNineBitsBuildNothing)
{
    // These are the edges of the 29-bit value. 1 << 29 shifted by three would wrap to 0, and -1
    // would give 0xFFFFFFF8, the same word as the largest valid count.
    const int32_t counts[] = {0, -1, 1 << 29, INT32_MAX};
    for (int32_t count : counts) {
        SCOPED_TRACE(count);
        // All five builders share one client, so the queue is empty only if each of them refused
        // the count.
        EXPECT_TRUE(build([&](Client& c) {
                        c.commandDrop(kUnit, kItem, count);
                        c.commandTransfer(kUnit, kTarget, kItem, count);
                        c.commandTake(kUnit, kTarget, kItem, count);
                        c.commandSteal(kUnit, kTarget, kItem, count);
                        c.commandPlant(kUnit, kTarget, kItem, count);
                    }).empty());
    }
}

TEST(GameCommandTest, CommandsBeforeEveryoneHasLoadedAreDropped)
{
    // Made directly, because build() marks everyone as loaded before it runs anything.
    Client client(nullptr);
    client.commandSimple(kUnit, 1);
    client.commandDrop(kUnit, kItem, 3);
    EXPECT_TRUE(client.outgoingCommands().empty());
    client.setAllLoaded(true);
    client.commandSimple(kUnit, 10);
    // One command, not three: the earlier two were discarded, not held back until loading
    // finished. Code 10 was not used before, so it identifies the survivor.
    ASSERT_EQ(client.outgoingCommands().size(), 1u);
    EXPECT_EQ(client.outgoingCommands()[0].code, 10);
    EXPECT_EQ(client.outgoingCommands()[0].actorIndex, kUnit.index());
}

} // namespace
