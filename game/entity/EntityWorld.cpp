#include "game/entity/EntityWorld.h"

namespace kyv {

EntityWorld* EntityWorld::current_ = nullptr;

EntityWorld::~EntityWorld()
{
    if (current_ == this)
        current_ = nullptr;
}

EntityWorld* EntityWorld::current()
{
    return current_;
}

void EntityWorld::makeCurrentEntityWorld()
{
    current_ = this;
}

} // namespace kyv
