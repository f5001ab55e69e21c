#include "game/net/SessionLink.h"

#include "game/net/Server.h"

namespace kyv {

void SessionLink::writeServerState(halcyx::BOStream& out)
{
    if (hosted_)
        hosted_->writeState(out);
}

int32_t SessionLink::readServerState(halcyx::BIStream& in)
{
    keptFrameTick_ = hosted_ ? hosted_->readState(in) : 0;
    return keptFrameTick_;
}

} // namespace kyv
