#include "game/net/SessionLink.h"

#include "game/net/Server.h"

namespace kyv {

void SessionLink::writeServerState(halcyx::BOStream& out)
{
    if (hosted_)
        hosted_->writeState(out);
}

int32_t SessionLink::readServerState(halcyx::BIStream& in, int32_t worldTick, float tickLength)
{
    keptFrameTick_ = hosted_ ? hosted_->readState(in) : 0;
    // A host's world never runs past the next frame its server will send; a record behind the world was
    // written by a run that ticked the world without the server (older headless saves).
    if (keptFrameTick_ > 0 && keptFrameTick_ < worldTick) {
        hosted_->resumeClockAt(worldTick, tickLength);
        keptFrameTick_ = hosted_->nextFrameTick();
    }
    return keptFrameTick_;
}

} // namespace kyv
