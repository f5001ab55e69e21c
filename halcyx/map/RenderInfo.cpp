/*
 * Ties a record and its map object together through a pointer on each side, so that either can be
 * found from the other and a link taken over by another record is left alone.
 */
#include "halcyx/map/RenderInfo.h"

#include <type_traits>

#include "halcyx/map/MapObjectCore.h"

namespace halcyx {

static_assert(std::is_standard_layout_v<RenderInfo>, "the render link points at the record's first member");

RenderInfo* RenderInfo::of(const MapObjectCore& object)
{
    MapObjectCore** link = object.renderLink;
    if (link == nullptr || *link != &object)
        return nullptr;
    return reinterpret_cast<RenderInfo*>(link);
}

void RenderInfo::link(MapObjectCore& target)
{
    unlink();
    object = &target;
    target.setRenderLink(&object);
}

void RenderInfo::unlink()
{
    // Another record may have linked the object since; its link must survive.
    if (object != nullptr && object->renderLink == &object)
        object->renderLink = nullptr;
    object = nullptr;
}

ColorVector& RenderInfo::vertexColour(int32_t i)
{
    // The index wraps: 5 gives corner 1.
    switch (i & 3) {
    case 0:
        return vertexColours.topLeft;
    case 1:
        return vertexColours.topRight;
    case 2:
        return vertexColours.bottomRight;
    default:
        return vertexColours.bottomLeft;
    }
}

} // namespace halcyx
