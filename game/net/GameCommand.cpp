/*
 * Packs a command into 27 bytes and unpacks it again at fixed offsets, least significant byte
 * first, whatever the byte order or struct padding of the machine. The stream versions go through
 * the same byte versions, so the layout stands in one write and one read, which must change
 * together.
 */
#include "game/net/GameCommand.h"

#include <bit>

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

namespace {

void putU16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void putU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint16_t getU16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t getU32(const uint8_t* at)
{
    // Each byte is widened before its shift, as a promoted int could not hold a high byte of 128
    // or more shifted by 24.
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
        static_cast<uint32_t>(at[3]) << 24;
}

// A handle travels serial first, then the table index.
void putHandle(uint8_t* at, EntityHandle handle)
{
    putU16(at, handle.serial());
    putU16(at + 2, handle.index());
}

EntityHandle getHandle(const uint8_t* at)
{
    // The constructor takes the index first, the reverse of the wire order.
    return EntityHandle(getU16(at + 2), getU16(at));
}

} // namespace

void GameCommand::write(uint8_t* out) const
{
    out[0] = code;
    putU16(out + 1, actorIndex);
    putHandle(out + 3, handleA);
    // The float's bits are copied, not its value converted, so a coordinate comes back exactly as
    // it was sent.
    putU32(out + 7, std::bit_cast<uint32_t>(point.x));
    putU32(out + 11, std::bit_cast<uint32_t>(point.y));
    putU32(out + 15, std::bit_cast<uint32_t>(point.z));
    putHandle(out + 19, handleB);
    putU32(out + 23, parameter);
}

GameCommand::Bytes GameCommand::toBytes() const
{
    Bytes bytes{};
    write(bytes.data());
    return bytes;
}

GameCommand GameCommand::read(const uint8_t* in)
{
    GameCommand command;
    command.code = in[0];
    command.actorIndex = getU16(in + 1);
    command.handleA = getHandle(in + 3);
    command.point.x = std::bit_cast<float>(getU32(in + 7));
    command.point.y = std::bit_cast<float>(getU32(in + 11));
    command.point.z = std::bit_cast<float>(getU32(in + 15));
    command.handleB = getHandle(in + 19);
    command.parameter = getU32(in + 23);
    return command;
}

void GameCommand::write(halcyx::BOStream& out) const
{
    uint8_t bytes[kSize];
    write(bytes);
    out.write(bytes, static_cast<int32_t>(kSize));
}

GameCommand GameCommand::read(halcyx::BIStream& in)
{
    // Zeroed, so that a short read does not decode uninitialised bytes.
    uint8_t bytes[kSize] = {};
    in.read(bytes, static_cast<int32_t>(kSize));
    return read(bytes);
}

} // namespace kyv
