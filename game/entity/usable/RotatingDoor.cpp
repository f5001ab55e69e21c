/*
 * Works out three boxes for a swinging leaf, one shut and two swung, and moves the door between
 * them on the map. computeBoxes derives them from the sprite's extents, box.minimum and
 * animationRotation, then ends in markOpen or markClosed so that the map agrees with doorOpen.
 * Placing the door, changing its properties and loading a record each run it again. canOpen and
 * markOpen pick the swung box by the same openOutwards flag, so the box searched is the box taken.
 */
#include "game/entity/usable/RotatingDoor.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/entity/EntityWorld.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/RecordExchange.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/sprite/Sprite.h"

namespace kyv {

using halcyx::IntegerBox;
using halcyx::WideString;

namespace {

// The box with every minimum below its maximum.
IntegerBox rotatingDoorOrdered(const IntegerBox& box)
{
    return IntegerBox{{std::min(box.minimum.x, box.maximum.x), std::min(box.minimum.y, box.maximum.y),
                       std::min(box.minimum.z, box.maximum.z)},
                      {std::max(box.minimum.x, box.maximum.x), std::max(box.minimum.y, box.maximum.y),
                       std::max(box.minimum.z, box.maximum.z)}};
}

} // namespace

const RotatingDoor::ClassType RotatingDoor::ClassTypeRotatingDoor;

Entity* RotatingDoor::ClassType::create(bool inWorld) const
{
    return createEntity<RotatingDoor>(inWorld);
}

WideString RotatingDoor::ClassType::name() const
{
    return WideString("RotatingDoor");
}

int32_t RotatingDoor::ClassType::kind() const
{
    return 1;
}

RotatingDoor::RotatingDoor()
{
    className_ = WideString("RotatingDoor");
}

void RotatingDoor::init()
{
    Door::init();
    closedBox = IntegerBox{};
    inwardBox = IntegerBox{};
    outwardBox = IntegerBox{};
    // Stays false until computeBoxes has found a sprite; takeBox checks it, which keeps the zeroed
    // boxes above off the map.
    boxesReady = false;
}

void RotatingDoor::onPlaced()
{
    computeBoxes();
}

void RotatingDoor::computeBoxes()
{
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return;
    halcyx::MapManager& map = world->entityMap();
    const uint16_t index = map.getSpriteIndex(spriteName_);
    // Index 0 counts as no sprite. Leaving here changes neither the boxes nor boxesReady.
    if (index == 0 || index >= map.spriteCount() || map.sprite(index) == nullptr)
        return;
    const std::array<uint8_t, 3>& extent = map.sprite(index)->boundingBox();
    int32_t w = extent[0];
    const int32_t h = extent[1];
    int32_t d = extent[2];
    // Half of each extent at a quarter scale, negated: w 8 and d 2 give (-1, 0, -0.25).
    offset = halcyx::Vector3(-static_cast<float>(w) * 0.25f * 0.5f, 0.0f, -static_cast<float>(d) * 0.25f * 0.5f);
    const int32_t r = animationRotation;
    const bool odd = (r & 1) != 0;
    // In odd directions the leaf lies along the other axis. The offset is swapped just for
    // updateMapPlacement and put back after it, while w and d stay swapped for the cases below.
    if (odd) {
        std::swap(offset.x, offset.z);
        std::swap(w, d);
    }
    box.maximum = halcyx::Integer3(box.minimum.x + w, box.minimum.y + h, box.minimum.z + d);
    updateMapPlacement();
    if (odd)
        std::swap(offset.x, offset.z);
    closedBox = box;
    inwardBox = closedBox;
    outwardBox = closedBox;
    const IntegerBox& c = closedBox;
    // A swung box keeps the hinge end of the shut one and reaches out by the leaf's length. With r
    // 0, w 8, d 2 and a minimum of x 10, z 20, the shut box is x 10 to 18, z 20 to 22; inwards
    // gives x 10 to 12, z 12 to 22, outwards x 10 to 12, z 20 to 30. For odd r the length is in d.
    switch (r) {
    case 0:
        inwardBox.minimum.z = c.minimum.z - w;
        inwardBox.maximum.x = c.minimum.x + d;
        outwardBox.maximum.x = c.minimum.x + d;
        outwardBox.maximum.z = c.maximum.z + w;
        break;
    case 1:
        inwardBox.minimum.x = c.minimum.x - d;
        inwardBox.minimum.z = c.maximum.z - w;
        outwardBox.minimum.z = c.maximum.z - w;
        outwardBox.maximum.x = c.maximum.x + d;
        break;
    case 2:
        inwardBox.maximum.z = c.maximum.z + w;
        inwardBox.minimum.x = c.maximum.x - d;
        outwardBox.minimum.x = c.maximum.x - d;
        outwardBox.minimum.z = c.minimum.z - w;
        break;
    case 3:
        inwardBox.maximum.x = c.maximum.x + d;
        inwardBox.maximum.z = c.minimum.z + w;
        outwardBox.maximum.z = c.minimum.z + w;
        outwardBox.minimum.x = c.minimum.x - d;
        break;
    default:
        break;
    }
    // Has to be set before the calls below, since takeBox does nothing without it.
    boxesReady = true;
    if (doorOpen)
        markOpen();
    else
        markClosed();
}

void RotatingDoor::takeBox(const IntegerBox& newBox)
{
    // Without boxes from a sprite the door keeps the box it has.
    if (!boxesReady)
        return;
    box = newBox;
    updateScreenBounds();
    // A destroyed door still takes the new box in its own fields but is not moved on the map.
    if (EntityWorld* world = EntityWorld::current(); world != nullptr && !isDestroyed())
        world->entityMap().moveObject(*this, box);
}

void RotatingDoor::markOpen()
{
    takeBox(openOutwards ? outwardBox : inwardBox);
    active = true;
    doorOpen = true;
}

void RotatingDoor::markClosed()
{
    takeBox(closedBox);
    doorOpen = false;
    active = false;
}

bool RotatingDoor::isSweepClear(const IntegerBox& sweep, EntityHandle acting)
{
    if (acting.isValid() && acting.get()->isAIControlled())
        return true;
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return true;
    const IntegerBox area = rotatingDoorOrdered(sweep);
    halcyx::ListCollision search(area.minimum, area.maximum, this);
    search.skipTiles = 1;
    world->entityMap().runSearch(search);
    std::vector<EntityHandle> found;
    for (halcyx::MapObjectCore* object : search.results)
        if (!object->isPlacedTile())
            found.push_back(entityOfMapObject(*object).handle());
    if (found.empty())
        return true;
    // Two or more finds block the leaf even when the acting unit is among them; a lone find passes
    // if it is the acting unit.
    if (found.size() >= 2)
        return false;
    return found.front() == acting;
}

bool RotatingDoor::canOpen(EntityHandle acting)
{
    return isSweepClear(openOutwards ? outwardBox : inwardBox, acting);
}

bool RotatingDoor::canClose(EntityHandle acting)
{
    return isSweepClear(closedBox, acting);
}

void RotatingDoor::describeProperties(EntityStream& s)
{
    s.section("RotatingDoor");
    s.group("RotatingDoor");
    Door::describeProperties(s);
    // These modes can change the values the boxes are derived from; the others leave the door's
    // place on the map alone.
    if (s.mode() == EntityStream::Apply || s.mode() == EntityStream::Read)
        computeBoxes();
}

void RotatingDoor::stream(StreamContext& context)
{
    RecordExchange io(context);
    if (!io.version(RecordVersion))
        return;
    Door::stream(context);
    // Waits for a complete record, because computeBoxes works from the fields Door::stream has
    // just read.
    if (io.reading() && io.good())
        computeBoxes();
}

const Entity::ClassType& RotatingDoor::getClassType()
{
    return ClassTypeRotatingDoor;
}

} // namespace kyv
