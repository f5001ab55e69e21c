#include "game/world/Player.h"

namespace kyv {

void Player::reset()
{
    name = halcyx::WideString();
    controlType_ = 0;
}

void Player::setControlType(int32_t type)
{
    if (type == controlType_ || type < 0 || type > 3)
        return;
    controlType_ = type;
}

} // namespace kyv
