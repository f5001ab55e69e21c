#include "tools/kyvtool/HeadlessLink.h"

#include "game/net/Server.h"
#include "game/world/World.h"

namespace kyvtool {

void HeadlessLink::writeServerState(halcyx::BOStream& out)
{
    // A headless run saves the world it runs, the current one.
    if (kyv::World::current)
        server_.resumeClockAt(kyv::World::current->tickCount, kyv::World::current->tickLength);
    SessionLink::writeServerState(out);
}

} // namespace kyvtool
