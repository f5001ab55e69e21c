#include "game/entity/BaseEntity.h"

namespace kyv {

BaseEntity::~BaseEntity() = default;

void BaseEntity::init()
{
    orientation = halcyx::Matrix3();
    position = halcyx::Vector3();
    // The map part starts over; tileIndex holds the entity's table index and stays.
    clearRenderLink();
    flags = 0;
    box = halcyx::IntegerBox();
    imageRect = halcyx::Rect();
    stamp = 0;
    footprint = Footprint();
    updateScreenBounds();
    destroyed_ = 0;
}

bool BaseEntity::setSequence(const halcyx::WideString&)
{
    return false;
}

bool BaseEntity::setSprite(const halcyx::WideString&)
{
    return false;
}

} // namespace kyv
