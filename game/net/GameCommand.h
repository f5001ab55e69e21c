#pragma once
// The fixed-size order record that the client queues and the acting entity
// carries out at the tick of the command frame that holds it. On the wire it
// takes 27 bytes, little-endian, written and read field by field; every byte
// that a command's code does not use is 0.
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Vector3.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

struct GameCommand {
    // Bytes of a command on the wire.
    static constexpr std::size_t kSize = 27;
    using Bytes = std::array<uint8_t, kSize>;

    // The command codes; 28 is never issued and 36 is made by the server only.
    enum Code : uint8_t {
        Move = 0,
        Stop = 1,
        Attack = 2,
        PickUp = 3,
        Use = 4,
        Drop = 5,
        Equip = 6,
        Unequip = 7,
        Prone = 8,
        Crouch = 9,
        Stand = 10,
        SelectHand = 11,
        CycleMode = 12,
        EndTurn = 13,
        SentryMode = 14,
        SentryAccuracy = 15,
        SentryLocation = 16,
        AttackPoint = 17,
        ItemAction = 18,
        Transfer = 19,
        Take = 20,
        TakeAll = 21,
        Skill = 22,
        Interact = 23,
        Steal = 24,
        Plant = 25,
        SetTimer = 26,
        SetFrequency = 27,
        WeaponMode = 29,
        EndCombat = 30,
        StartCombat = 31,
        Overwatch = 32,
        LootClosed = 33,
        EndSquadTurn = 34,
        Rotate = 35,
        PlayerLeft = 36,
        Disembark = 37,
    };

    // The three order flags in bits 0 to 2 of the parameter word.
    static constexpr uint32_t kFlag0 = 1u << 0;
    static constexpr uint32_t kFlag1 = 1u << 1;
    static constexpr uint32_t kFlag2 = 1u << 2;
    // The value of the parameter word starts at this bit and is 29 bits wide.
    static constexpr uint32_t kValueShift = 3;
    static constexpr uint32_t kValueMask = (1u << 29) - 1;

    // The parameter word of a value (its low 29 bits) and flag bits.
    static uint32_t parameterWord(uint32_t value, uint32_t flags)
    {
        return ((value & kValueMask) << kValueShift) | (flags & 7u);
    }
    // True when a count fits the parameter's value (1 to 2^29 - 1).
    static bool countFits(int64_t count) { return count > 0 && count <= kValueMask; }
    // The parameter word's value (bits 3 and up).
    int32_t parameterValue() const { return static_cast<int32_t>(parameter >> kValueShift); }
    // True when order flag 0, 1 or 2 is set.
    bool flag(int index) const { return ((parameter >> index) & 1u) != 0; }

    // Writes the 27 bytes at `out`.
    void write(uint8_t* out) const;
    // The 27 bytes of the command.
    Bytes toBytes() const;
    // The command of the 27 bytes at `in`.
    static GameCommand read(const uint8_t* in);
    // Writes the 27 bytes to a stream.
    void write(halcyx::BOStream& out) const;
    // The command of the next 27 bytes of a stream (a short read fails the stream).
    static GameCommand read(halcyx::BIStream& in);
    bool operator==(const GameCommand&) const = default;

    uint8_t code = 0;
    // The acting entity's table index, stamped by Client::queueCommand.
    uint16_t actorIndex = 0;
    // Handle A: the target.
    EntityHandle handleA;
    // A map position, for the codes that carry one.
    halcyx::Vector3 point;
    // Handle B: the item.
    EntityHandle handleB;
    // Flags in bits 0 to 2, a value from bit 3 on.
    uint32_t parameter = 0;
};

} // namespace kyv
