#pragma once
// Messages 300 (private), 301 (team) and 302 (everyone): a line of chat.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "game/net/NetMessage.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class ChatMessage {
public:
    // Most characters one message can count (a u16).
    static constexpr uint32_t maxLength = 0xFFFF;
    // Most characters of a line a player sends: what the chat boxes take.
    static constexpr uint32_t maxLineLength = 256;
    // Bytes of a message with n characters: 16 + 2n.
    static constexpr size_t size(size_t n) { return 16 + 2 * n; }

    // The message's bytes (the first maxLength characters of the text).
    std::vector<uint8_t> toBytes() const;
    // Reads a 300, 301 or 302; false (nothing changed) when it is another
    // type or holds fewer characters than its length says.
    bool fromBytes(const void* data, size_t length);

    int32_t type = kMessageChatAll;
    int32_t sender = 0;   // the sender's player id (the server fills it in)
    uint16_t target = 0;  // 301: the team; 300: one recipient, 0 everyone; 302: 0
    EntityHandle speaker; // the unit that says the text (null when none)
    halcyx::WideString text;
};

} // namespace kyv
