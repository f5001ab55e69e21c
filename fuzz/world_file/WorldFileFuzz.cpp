// Feeds arbitrary bytes to the mission reader as a whole file: framing,
// compressed body, every section and the after-load pass. A malformed file
// answers false or raises the mission error; it never crashes or reads out
// of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "game/world/XMission.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"

using namespace kyv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        halcyx::setReportSink([](const char*) {});
        registerEntityClasses();
        World::current = std::make_unique<World>();
        return true;
    }();
    (void)ready;
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    file->write(data, static_cast<int32_t>(size));
    file->seek(0);
    World::savedGameMode = 0;
    World::missionPath = halcyx::WideString("fuzz.mis");
    try {
        World::current->loadMission(file.get(), true, nullptr);
    } catch (const XMissionRead&) {
    }
    World::current->reset();
    return 0;
}
