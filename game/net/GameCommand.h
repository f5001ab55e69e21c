#pragma once
// The fixed-size order record that the client queues and the acting entity
// carries out at the tick of the command frame that holds it. On the wire it
// takes 27 bytes, written field by field by the protocol.
#include <array>
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"

namespace kyv {

struct GameCommand {
    // Bits of the parameter word below the value.
    static constexpr uint32_t kFlagRun = 1u << 0;
    static constexpr uint32_t kFlagCtrl = 1u << 1;
    static constexpr uint32_t kFlagAlt = 1u << 2;
    // The value of the parameter word starts at this bit.
    static constexpr uint32_t kValueShift = 3;

    // The parameter word's value (bits 3 and up).
    int32_t parameterValue() const { return static_cast<int32_t>(parameter) >> kValueShift; }

    uint8_t code = 0;
    // The acting entity's table index, stamped by Client::queueCommand.
    uint16_t actorIndex = 0;
    EntityHandle handleA;
    // A point, for the codes that carry one.
    std::array<int32_t, 3> values{};
    EntityHandle handleB;
    // Flags in bits 0 to 2, a value from bit 3 on.
    uint32_t parameter = 0;
};

} // namespace kyv
