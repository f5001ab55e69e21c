#pragma once
// The entity whose map part a map object is. Every object on the map that
// is not a placed tile (kind bit 0 clear) is the map part of an entity.
#include "game/entity/Entity.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/math/Vector3.h"

namespace kyv {

// The entity of a map object that is not a placed tile.
inline Entity& entityOfMapObject(halcyx::MapObjectCore& object)
{
    return static_cast<Entity&>(static_cast<halcyx::MapEntity&>(static_cast<halcyx::MapObject&>(object)));
}

// Where the entity of a map object stands, in world units: the reader of
// entity positions the sphere search is given (SphereSearch::setPositionReader).
inline halcyx::Vector3 entityPosition(const halcyx::MapObjectCore& object)
{
    return static_cast<const Entity&>(
               static_cast<const halcyx::MapEntity&>(static_cast<const halcyx::MapObject&>(object)))
        .position;
}

} // namespace kyv
