/*
 * Packs one character's attribute changes into bytes and unpacks them; both directions must keep
 * the same order: type, entity index, record size, record.
 */
#include "game/net/CharacterDeltaMessage.h"

#include "game/net/MessageReader.h"
#include "game/net/MessageWriter.h"

namespace kyv {

std::vector<uint8_t> CharacterDeltaMessage::toBytes() const
{
    MessageWriter out(kMessageCharacterDelta);
    out.u16(entityIndex);
    out.i32(static_cast<int32_t>(delta.size()));
    out.bytes(delta.data(), delta.size());
    return out.take();
}

bool CharacterDeltaMessage::fromBytes(const void* data, size_t length)
{
    MessageReader in(data, length);
    const int32_t type = in.i32();
    const uint16_t index = in.u16();
    const uint32_t size = in.checkedCount(in.i32(), 1);
    // Failing the reader lets the single check below refuse an oversized record along with a
    // truncated one: 1000 bytes pass, 1001 do not.
    if (size > maxDeltaBytes)
        in.fail();
    const uint8_t* record = in.bytes(size);
    if (!in.ok() || type != kMessageCharacterDelta)
        return false;
    entityIndex = index;
    delta.assign(record, record + size);
    return true;
}

} // namespace kyv
