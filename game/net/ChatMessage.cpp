/*
 * Turns a chat line into bytes and back, the text going last as 16-bit units after their count;
 * the reader must take the fields in the order the writer puts them.
 */
#include "game/net/ChatMessage.h"

#include <algorithm>

#include "game/net/MessageReader.h"
#include "game/net/MessageWriter.h"

namespace kyv {

std::vector<uint8_t> ChatMessage::toBytes() const
{
    // The count travels as a u16, so a longer text is cut here to keep the count and the units
    // written in agreement.
    const uint32_t length = std::min(text.length(), maxLength);
    MessageWriter out(type);
    out.i32(sender);
    out.u16(target);
    out.u16(static_cast<uint16_t>(length));
    out.u32(speaker.value());
    for (uint32_t i = 0; i < length; ++i)
        out.u16(static_cast<uint16_t>(text[i]));
    return out.take();
}

bool ChatMessage::fromBytes(const void* data, size_t length)
{
    MessageReader in(data, length);
    const int32_t kind = in.i32();
    const int32_t from = in.i32();
    const uint16_t to = in.u16();
    const uint16_t characters = in.u16();
    const uint32_t unit = in.u32();
    const uint32_t count = in.checkedCount(characters, 2);
    if (!in.ok() || kind < kMessageChatPrivate || kind > kMessageChatAll)
        return false;
    // The count has already been checked at two bytes a unit, so the loop needs no check of its
    // own.
    std::vector<char16_t> chars(count);
    for (char16_t& c : chars)
        c = static_cast<char16_t>(in.u16());
    type = kind;
    sender = from;
    target = to;
    speaker = EntityHandle::fromValue(unit);
    text = count > 0 ? halcyx::WideString::fromChars(chars.data(), count) : halcyx::WideString();
    return true;
}

} // namespace kyv
