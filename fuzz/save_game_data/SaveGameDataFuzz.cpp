// Feeds arbitrary bytes to the saved-game block reader with a hosting client,
// so the server record behind the block is read as well: every count is
// checked before the world's lists grow, and a malformed block answers
// false; it never crashes or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/FuzzWorlds.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/world/World.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"

using namespace kyv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        halcyx::setReportSink([](const char*) {});
        World::current = std::make_unique<World>();
        fuzzing::releaseWorldAtExit();
        return true;
    }();
    (void)ready;
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    file->write(data, static_cast<int32_t>(size));
    file->seek(0);
    halcyx::BIStream in(file.get(), true);
    Server server;
    SessionLink link(&server);
    World::current->reset();
    World::current->readSaveGameData(in, &link);
    // A turn order read from the bytes is walked as the tick would.
    for (const TurnGroup& group : World::current->turnGroups)
        for (EntityHandle member : group.members)
            (void)member.get();
    return 0;
}
