// Feeds arbitrary bytes to the trigger-file loader over a list of one
// trigger: a refused file must leave that trigger in place, a loaded one
// replaces the list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/FuzzStreams.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/memory/RefCount.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerManager.h"
#include "game/script/TriggerFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    halcyx::warningChannel.setHandler(fuzzing::quietWarning);
    std::vector<uint8_t> bytes(data, data + size);
    auto file = halcyx::makeRef<halcyx::RamFile>();
    file->open(bytes.data(), static_cast<int32_t>(bytes.size()));
    kyv::TriggerManager manager;
    auto kept = std::make_unique<kyv::Trigger>();
    kyv::Trigger* original = kept.get();
    manager.add(std::move(kept));
    if (!kyv::readTriggerFile(manager, *file)) {
        const std::vector<kyv::Trigger*> list = manager.triggerList();
        if (list.size() != 1 || list[0] != original)
            std::abort();
    }
    return 0;
}
