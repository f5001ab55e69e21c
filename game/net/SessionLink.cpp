#include "game/net/SessionLink.h"

#include <utility>

#include "game/net/Client.h"
#include "game/net/ClientQueues.h"
#include "game/net/Server.h"

namespace kyv {

void SessionLink::writeServerState(halcyx::BOStream& out)
{
    if (!hosted_)
        return;
    // The client's queues are taken first: taking in what the local network holds fills the server's frame.
    const ClientQueues queues = client_ ? client_->saveQueues() : ClientQueues();
    hosted_->writeState(out);
    if (client_)
        queues.write(out);
}

int32_t SessionLink::readServerState(halcyx::BIStream& in, int32_t worldTick, float tickLength)
{
    restoredQueues_ = false;
    keptFrameTick_ = hosted_ ? hosted_->readState(in) : 0;
    if (hosted_ && !in.failed()) {
        ClientQueues queues;
        if (queues.read(in) && client_) {
            client_->restoreQueues(std::move(queues));
            restoredQueues_ = true;
        }
    }
    // A host's world never runs past the next frame its server will send; a record behind the world was
    // written by a run that ticked the world without the server (older headless saves).
    if (keptFrameTick_ > 0 && keptFrameTick_ < worldTick) {
        hosted_->resumeClockAt(worldTick, tickLength);
        keptFrameTick_ = hosted_->nextFrameTick();
    }
    return keptFrameTick_;
}

} // namespace kyv
