// Feeds arbitrary bytes to the attack record's block reader. A record read
// is written again and must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzStreams.h"
#include "game/core/CombatMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::ByteInput input(data, size);
    kyv::CombatMessage message;
    if (!message.readBinary(input.stream()))
        return 0;
    fuzzing::ByteOutput output;
    message.writeBinary(output.stream());
    auto written =
        halcyx::makeRef<halcyx::StringFile>(static_cast<halcyx::StringFile*>(output.stream().file())->text());
    halcyx::BIStream back(written.get(), true);
    kyv::CombatMessage again;
    if (!again.readBinary(back) || again.values != message.values || again.damage != message.damage ||
        again.attacker != message.attacker || again.effects.extra != message.effects.extra)
        std::abort();
    return 0;
}
