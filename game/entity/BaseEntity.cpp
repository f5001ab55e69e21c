/*
 * Keeps an entity's picture, facing and place on the map in step with one another. A sprite name
 * leads to a sprite, the sprite to a sequence, and the sequence to an animation and a frame list;
 * the animation, frame and rotation then pick the cell that gives the image rectangle. On the map
 * side, position plus offset places the box, which is handed to the map manager. Changes of facing
 * or place end by stamping the entity for redrawing. Sprites are looked up by index in the current
 * world's map at each use, so most operations must cope with there being none.
 */
#include "game/entity/BaseEntity.h"

#include <algorithm>
#include <limits>

#include "game/entity/EntityWorld.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/StrictMath.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/render/Render.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/sprite/SpriteAnimation.h"

namespace kyv {

namespace {

constexpr float baseTwoPi = 6.28318530717958647693f;
constexpr float baseHalfPi = 1.57079632679489661923f;
constexpr float baseWorldUnitsPerMapUnit = 0.25f;

// A map coordinate from a world coordinate, truncated toward zero.
int32_t toMapUnits(float worldValue)
{
    return halcyx::toIntChecked(worldValue * BaseEntity::MapUnitsPerWorldUnit);
}

} // namespace

BaseEntity::~BaseEntity() = default;

void BaseEntity::init()
{
    orientation = halcyx::Matrix3();
    position = halcyx::Vector3();
    offset = halcyx::Vector3();
    // The map part starts over; tileIndex holds the entity's table index and stays.
    clearRenderLink();
    flags = 0;
    box = halcyx::IntegerBox();
    imageRect = halcyx::Rect();
    stamp = 0;
    footprint = Footprint();
    updateScreenBounds();
    // White with both amounts at 0 is the neutral tint for each layer.
    for (halcyx::SpriteTint& tint : tints.layers)
        tint = halcyx::SpriteTint{halcyx::ColorVector(1.0f, 1.0f, 1.0f), 0.0f, 0.0f};
    spriteIndex_ = 0;
    spriteName_ = halcyx::WideString();
    sequenceName_ = halcyx::WideString();
    sequenceIndex = 0;
    sequenceFrame = 0;
    sequenceDelay = DefaultSequenceDelay;
    animationFrame = 0;
    animationRotation = 0;
    redrawStamp_ = 0;
    sequenceRunning_ = 0;
    destroyed_ = 0;
}

// Works out the span once and remembers it through spanKnown_, so the text must not change
// afterwards without that flag being cleared.
void ChecksumName::findSpan()
{
    // Written by the stream itself: the record is the one the checksum would sum.
    auto sums = halcyx::makeRef<halcyx::ChecksumFile>(0u);
    {
        // The inner scope destroys the stream before the span is read, so nothing it does on
        // closing can come too late.
        halcyx::BOStream out(sums.get(), true);
        out.writeWideString(text_);
    }
    span_ = sums->span();
    spanKnown_ = true;
}

halcyx::Sprite* BaseEntity::sprite() const
{
    EntityWorld* world = EntityWorld::current();
    // Index 0 means no sprite. The test against the map's count below keeps a stale index from
    // reaching past its sprites.
    if (world == nullptr || spriteIndex_ == 0)
        return nullptr;
    halcyx::MapManager& map = world->entityMap();
    if (spriteIndex_ >= map.spriteCount())
        return nullptr;
    return map.sprite(spriteIndex_);
}

halcyx::SpriteAnimation* BaseEntity::animation() const
{
    halcyx::Sprite* current = sprite();
    return current != nullptr ? current->getAnimation(animationIndex_) : nullptr;
}

// The name is kept even when no sprite is found for it. False can also mean that the sprite was
// taken but has no default sequence, so it does not show that nothing changed.
bool BaseEntity::setSprite(const halcyx::WideString& name)
{
    spriteName_ = name;
    EntityWorld* world = EntityWorld::current();
    spriteIndex_ = world != nullptr ? world->entityMap().getSpriteIndex(name) : 0;
    halcyx::Sprite* current = sprite();
    if (current == nullptr)
        return false;

    const std::array<uint8_t, 3>& extent = current->boundingBox();
    // Centres the box on the position in x and z and leaves its bottom at the position's height.
    // An extent of 4 map units gives -4 x 0.25 / 2 = -0.5 world units.
    offset = halcyx::Vector3(-static_cast<float>(extent[0]) * baseWorldUnitsPerMapUnit / 2.0f, 0.0f,
                             -static_cast<float>(extent[2]) * baseWorldUnitsPerMapUnit / 2.0f);
    // The box is resized from its low corner first, because the placement below keeps whatever
    // size it finds. An entity with a zero footprint is resized without being moved on the map.
    box.maximum = halcyx::Integer3(box.minimum.x + extent[0], box.minimum.y + extent[1], box.minimum.z + extent[2]);
    if (!footprint.isZero())
        updateMapPlacement();

    // The old index belongs to the previous sprite's sequences, so it is dropped first and cannot
    // survive if the new sprite has no default.
    sequenceIndex = NoSequence;
    return setSequence(halcyx::WideString("default"));
}

// On an unknown name the current sequence and frame list stay as they are, but the delay has
// already gone back to its default. A missing default sequence is the one failure that is
// reported.
bool BaseEntity::setSequence(const halcyx::WideString& name)
{
    sequenceDelay = DefaultSequenceDelay;
    halcyx::Sprite* current = sprite();
    if (current == nullptr)
        return false;
    const int32_t index = current->findSequence(name);
    if (index < 0) {
        if (name == halcyx::WideString("default"))
            halcyx::reportErrorAt(halcyx::warningChannel, "game/entity/base_entity", 114,
                                  "No default sequence for sprite: Entity:%s", spriteName().toUtf8().c_str());
        return false;
    }
    return takeSequence(index, name);
}

bool BaseEntity::setSequenceByIndex(int32_t index)
{
    sequenceDelay = DefaultSequenceDelay;
    halcyx::Sprite* current = sprite();
    // The range is tested before the index is narrowed to 16 bits, where a larger value would wrap
    // onto another sequence.
    if (current == nullptr || index < 0 || index >= current->getSequenceCount())
        return false;
    return takeSequence(index, current->getSequence(static_cast<uint16_t>(index)).name.toWide());
}

// Needs a sprite and an index within its sequences; both callers test this first, and nothing here
// does. The requested name and the record's own name are stored separately.
bool BaseEntity::takeSequence(int32_t index, const halcyx::WideString& name)
{
    const halcyx::SpriteSequence& record = sprite()->getSequence(static_cast<uint16_t>(index));
    sequenceName_ = name;
    sequenceIndex = static_cast<uint16_t>(index);
    sequenceRunning_ = 0;
    sequenceRecordName_ = record.name.toWide();
    animationIndex_ = record.animation;
    takeFrameList(record.frames, record.values);
    return true;
}

// Replaces just the frames and their values: the sequence name, its index and the animation stay
// those of the last sequence taken.
void BaseEntity::setFrameList(const std::vector<int16_t>& frames, const std::vector<float>& values)
{
    sequenceRunning_ = 0;
    sequenceDelay = DefaultSequenceDelay;
    takeFrameList(frames, values);
}

void BaseEntity::takeFrameList(const std::vector<int16_t>& frames, const std::vector<float>& values)
{
    // Frames beyond the limit are dropped without notice.
    const size_t length = frames.size() < MaxFrameListLength ? frames.size() : MaxFrameListLength;
    frameList_.assign(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(length));
    frameValues_ = values;
    // Playback stands before the first entry, so the first step lands on it. The serial changes
    // with every list taken, even an identical one, so a changed number shows that the list was
    // replaced.
    sequenceFrame = BeforeFirstFrame;
    ++sequenceSerial_;
}

// With no sprite, animation or cell, the previous rectangle stays in force.
void BaseEntity::refreshImageRect()
{
    halcyx::Sprite* current = sprite();
    halcyx::SpriteAnimation* shown = animation();
    if (current == nullptr || shown == nullptr || animationRotation < 0)
        return;
    const halcyx::SpriteCell* cell =
        shown->cell(animationFrame, static_cast<uint32_t>(static_cast<uint8_t>(animationRotation)));
    if (cell == nullptr)
        return;
    const halcyx::Point& origin = current->footPosition();
    // Shifts the cell so that the foot position becomes the origin: with the foot at x 40, a left
    // edge at 10 becomes -30.
    imageRect = halcyx::Rect{cell->extent.left - origin.x, cell->extent.top - origin.y, cell->extent.right - origin.x,
                             cell->extent.bottom - origin.y};
    updateScreenBounds();
}

void BaseEntity::stampRedraw()
{
    EntityWorld* world = EntityWorld::current();
    // A stamp made in frame 7 is 8, so redrawnThisFrame is true while the world's frame number is
    // 8.
    redrawStamp_ = world != nullptr ? world->entityFrameNumber() + 1 : 1;
}

bool BaseEntity::redrawnThisFrame() const
{
    // Stamps are a frame number plus 1: 0 is an entity never stamped.
    EntityWorld* world = EntityWorld::current();
    return world != nullptr && redrawStamp_ != 0 && redrawStamp_ == world->entityFrameNumber();
}

// Chooses the picture nearest to the orientation and leaves the orientation itself unrounded;
// faceRotation goes the other way.
void BaseEntity::updateFacing()
{
    halcyx::Sprite* current = sprite();
    if (current == nullptr) {
        imageRect = halcyx::Rect();
        updateScreenBounds();
        stampRedraw();
        return;
    }
    const halcyx::Vector3 forward = orientation.row(2);
    float angle = 0.0f;
    // The arc tangent gives angles from minus to plus half a turn, so negative ones are moved up
    // by a full turn. With z at 0 the quarter turns are set directly, and a forward vector with
    // neither x nor z counts as angle 0.
    if (forward.z != 0.0f) {
        angle = halcyx::strictAtan2(forward.x, forward.z);
        if (angle < 0.0f)
            angle += baseTwoPi;
    } else if (forward.x > 0.0f) {
        angle = baseHalfPi;
    } else if (forward.x < 0.0f) {
        angle = 3.0f * baseHalfPi;
    }
    const int32_t rotations = rotationCount();
    // Adding 0.5 rounds to the nearest picture. With 8 pictures, 350 degrees gives 7.78 + 0.5 =
    // 8.28, cut to 8, which wraps to picture 0.
    int32_t rotation = halcyx::toIntChecked(angle * static_cast<float>(rotations) / baseTwoPi + 0.5f);
    if (rotation >= rotations)
        rotation -= rotations;
    if (rotation >= rotations || rotation < 0)
        rotation = 0;
    animationRotation = static_cast<int8_t>(rotation);
    refreshImageRect();
    stampRedraw();
}

// The direction pictures of the current animation (at most what the rotation byte holds); 1 without one.
int32_t BaseEntity::rotationCount() const
{
    halcyx::SpriteAnimation* shown = animation();
    // Callers divide by this count, so it must not be 0.
    if (shown == nullptr || shown->rotationCount() == 0)
        return 1;
    return shown->rotationCount() > 127 ? 127 : static_cast<int32_t>(shown->rotationCount());
}

// Builds the orientation from animationRotation, which must be set beforehand: picture 2 of 8 is a
// quarter turn about the y axis. The old orientation is replaced whole, including any tilt.
void BaseEntity::faceRotation(int32_t rotations)
{
    halcyx::Matrix3 turned;
    turned.setAxisAngle(halcyx::Vector3(0.0f, 1.0f, 0.0f),
                        static_cast<float>(animationRotation) * baseTwoPi / static_cast<float>(rotations));
    orientation = turned;
    refreshImageRect();
    stampRedraw();
}

void BaseEntity::stepRotation(bool forward)
{
    if (sprite() == nullptr) {
        imageRect = halcyx::Rect();
        updateScreenBounds();
        stampRedraw();
        return;
    }
    const int32_t rotations = rotationCount();
    int32_t rotation = animationRotation + (forward ? 1 : -1);
    // Wraps at both ends: of 8 pictures, 7 steps forward to 0 and 0 steps back to 7. A rotation
    // left over from an animation with more pictures is brought into range here too.
    if (rotation < 0 || rotation >= rotations)
        rotation = forward ? 0 : rotations - 1;
    animationRotation = static_cast<int8_t>(rotation);
    faceRotation(rotations);
}

void BaseEntity::stepRotationBack()
{
    stepRotation(false);
}

void BaseEntity::stepRotationForward()
{
    stepRotation(true);
}

void BaseEntity::moveBoxToPosition()
{
    const halcyx::Vector3 corner = position + offset;
    const halcyx::Integer3 near(toMapUnits(corner.x), toMapUnits(corner.y), toMapUnits(corner.z));
    // The box keeps its size; sums are taken wide and held to the 32-bit
    // range, so a position read from a file at the edge of the range cannot
    // overflow them.
    const auto moved = [](int32_t nearValue, int32_t minimum, int32_t maximum) {
        const int64_t far = int64_t{nearValue} + (int64_t{maximum} - int64_t{minimum});
        return static_cast<int32_t>(
            std::clamp<int64_t>(far, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    };
    // The far corner has to be worked out first, because the size comes from the old minimum that
    // the next statement overwrites.
    box.maximum =
        halcyx::Integer3(moved(near.x, box.minimum.x, box.maximum.x), moved(near.y, box.minimum.y, box.maximum.y),
                         moved(near.z, box.minimum.z, box.maximum.z));
    box.minimum = near;
    updateScreenBounds();
}

// A destroyed entity is neither moved nor stamped. For any other, the box must be brought to the
// position before the map is given it; without a world just the box and the stamp change.
void BaseEntity::updateMapPlacement()
{
    if (isDestroyed())
        return;
    moveBoxToPosition();
    if (EntityWorld* world = EntityWorld::current())
        world->entityMap().moveObject(*this, box);
    stampRedraw();
}

int32_t BaseEntity::getFloorMaterial()
{
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return -1;
    halcyx::MapManager& map = world->entityMap();
    // The searched slab covers the box's width and depth but is one map unit high, directly under
    // its bottom.
    const halcyx::Integer3 below(box.minimum.x, box.minimum.y - 1, box.minimum.z);
    const halcyx::Integer3 level(box.maximum.x, box.minimum.y, box.maximum.z);
    halcyx::ListCollision search(below, level, this);
    map.runSearch(search);
    for (halcyx::MapObjectCore* found : search.results) {
        // Other objects under the entity are passed over, and the first placed tile in the results
        // decides, even if it has no record.
        if (!found->isPlacedTile())
            continue;
        // A tile index outside the world's tile set has no record to read: no material.
        const halcyx::Tile* tile = map.tile(found->tileIndex);
        return tile != nullptr ? tile->material : -1;
    }
    return -1;
}

void BaseEntity::drawFrame(halcyx::Render& render, const halcyx::EntityRenderInfo& info, halcyx::SpriteTints* drawTints)
{
    halcyx::SpriteRenderInfo frame;
    frame.sprite = spriteIndex_;
    frame.animation = animationIndex_;
    frame.frame = animationFrame;
    frame.direction = static_cast<uint16_t>(static_cast<int16_t>(animationRotation));
    frame.tints = drawTints;
    frame.x = info.x;
    frame.y = info.y;
    frame.lights = info.lights;
    frame.blendColour = info.blendColour;
    frame.blendAmount = info.blendAmount;
    frame.opacity = info.alpha;
    render.drawSprite(frame);
}

halcyx::SpriteTints* BaseEntity::highlightTints()
{
    // One shared set: a single drawing at a time.
    static halcyx::SpriteTints shared;
    // The layers are filled again on each call, so a change made to the shared set during one
    // drawing does not carry over to the next.
    for (halcyx::SpriteTint& layer : shared.layers) {
        layer.colour = halcyx::ColorVector(0.3f, 0.4f, 0.3f);
        layer.amount = 1.0f;
        layer.desaturation = 1.0f;
    }
    return &shared;
}

// A highlighted record is drawn in the highlight tints, any other in the entity's own.
void BaseEntity::fillRenderInfo(halcyx::Render& render, halcyx::EntityRenderInfo& info)
{
    if (sprite() == nullptr)
        return;
    drawFrame(render, info, info.highlight ? highlightTints() : &tints);
}

// Tests the same sprite, animation, frame and direction that drawFrame would draw, so the answer
// fits what is on screen. A hit test result of 0.5 becomes 127.
int32_t BaseEntity::spriteHitValue(halcyx::Render& render, const halcyx::Point& point)
{
    if (sprite() == nullptr)
        return 0;
    halcyx::SpriteRenderInfo frame;
    frame.sprite = spriteIndex_;
    frame.animation = animationIndex_;
    frame.frame = animationFrame;
    frame.direction = static_cast<uint16_t>(static_cast<int16_t>(animationRotation));
    return halcyx::toIntChecked(render.spriteHitTest(frame, point) * 255.0f, 0, 255, 0);
}

} // namespace kyv
