#include "game/entity/EntityWorld.h"

namespace kyv {

EntityWorld* EntityWorld::current_ = nullptr;

EntityWorld::~EntityWorld()
{
    if (current_ == this)
        current_ = nullptr;
}

} // namespace kyv
