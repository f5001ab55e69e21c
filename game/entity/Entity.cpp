/*
 * Gives an entity its default behaviour and its stored form: frame stepping, drawing tints,
 * destruction, sight, alignment, properties and a binary record. Timing starts in update, which
 * runs due thinks and carries out a removal asked for earlier; stepSequence then walks the frame
 * list and schedules the next think. Reading goes through describeProperties or stream, which
 * store the plain values first and afterwards rebuild map placement and sprite from them. Tags
 * that were read reach the entity table through postLoad, so loading is complete after that call.
 * Ownership is answered by collectOwnedEntities, on which destruction, reachability and link
 * writing all rest. World and table are looked up at each use, and where either may be absent the
 * code falls back to a neutral answer.
 */
#include "game/entity/Entity.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/core/ActorStatus.h"
#include "game/core/Attributes.h"
#include "game/core/Stats.h"
#include "game/core/VectorFields.h"
#include "game/core/WeaponMode.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityLinkService.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/stream/EntityReadFlags.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Matrix34.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/text/TOStream.h"

namespace kyv {

namespace {
// The source the entity's own reports name.
constexpr const char* entitySource = "game/entity/entity";

// What entities without records of their own answer: one object of each,
// all values zero.
const Attributes sharedAttributes;
const ActorStatus sharedStatus;
const Stats sharedStats;
const WeaponMode sharedWeaponMode;

// The null entity handles answer while no entity table is current: never
// acts, never destroyed again.
class DetachedNullEntity : public Entity {
public:
    DetachedNullEntity()
    {
        // With this flag set, destroy and setTagName leave the table and the map alone for this
        // object.
        destroyed_ = 1;
        displayName_ = halcyx::WideString("nullEntity");
        EntityHandle::setDetachedNullEntity(this);
    }
    ~DetachedNullEntity() override { EntityHandle::setDetachedNullEntity(nullptr); }
};
// Defined after the shared records above, so it is constructed after them and destroyed before
// them.
DetachedNullEntity detachedNullEntity;

// The link properties answer through the entity layer from the start.
[[maybe_unused]] const bool linksInstalled = (EntityLinks::install(&EntityLinkService::standard()), true);

// The world entities live in; null when none, and then nothing is told,
// time stands at 0, the light is full and no one is related.
EntityWorld* world()
{
    return EntityWorld::current();
}

// A printf-style text as a wide string.
halcyx::WideString formatText(const char* format, va_list args)
{
    // Longer text is cut to 2047 bytes plus the terminator, because vsnprintf never writes past
    // the size it is given.
    char buffer[2048];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return halcyx::WideString::fromUtf8(buffer);
}
} // namespace

const Entity::ClassType Entity::ClassTypeEntity;

// A plain entity created in the world is initialised again once it has its
// slot, as every other class is, so that its own handle names that slot.
Entity* Entity::ClassType::create(bool inWorld) const
{
    return createEntity<Entity>(inWorld);
}

Entity* Entity::ClassType::addToCurrentTable(std::unique_ptr<Entity> entity)
{
    // The table takes over the entity. Without a table the unique pointer still holds it and
    // deletes it on return, so the caller gets null and must not use an earlier raw pointer.
    EntityTable* table = EntityTable::current();
    return table != nullptr ? table->addEntity(std::move(entity)) : nullptr;
}

halcyx::WideString Entity::ClassType::name() const
{
    return halcyx::WideString("Entity");
}

int32_t Entity::ClassType::kind() const
{
    return 0;
}

Entity::Entity() : className_("Entity")
{
    // The qualified call runs this class's own init. The part of a derived class does not exist
    // yet at this point, so its members cannot be set from here.
    Entity::init();
}

Entity::~Entity() = default;

UseResult Entity::defaultUseResult()
{
    return UseResult(Reason::DoesNothing);
}

AttackCheck Entity::defaultCombatReply()
{
    return AttackCheck(0, 0, 255);
}

void Entity::setTagName(const halcyx::WideString& name)
{
    EntityTable* table = EntityTable::current();
    // A destroyed entity (the null entity among them) never enters the registry.
    const bool registered = table != nullptr && !isDestroyed();
    // The old name is still needed to find the entry to remove, so removal comes before the
    // assignment and registration after it. Assigning first would leave the handle listed under
    // the old tag.
    if (registered)
        table->removeTagged(tagName_, ownHandle_);
    tagName_ = name;
    if (registered)
        table->addTagged(tagName_, ownHandle_);
}

// Sets the starting state of the runtime members. Tag, display name, trap and attachment are not
// reset here, so a caller that runs init again must not expect them to be cleared.
void Entity::init()
{
    BaseEntity::init();
    // The self handle is passed on to the table, the links and the world by the other methods, so
    // it has to be set before any of them is used.
    ownHandle_.setEntity(this);
    playerIndex_ = 0;
    broken_ = 0;
    removalRequested_ = 0;
    nextEngineThink_ = 0.0f;
    pendingSoundCue_ = -1;
    // Clears the two lowest flag bits and keeps the other six.
    entityFlags_ = static_cast<uint8_t>(entityFlags_ & ~0x03);
    // No tick is stamped -1 here, so the first getLightLevel call asks for a fresh value, even
    // without a world, where the tick counts as 0.
    lightStamp_ = -1;
    lightLevel_ = 1.0f;
    nextGameThink_ = 0;
    seed_ = 0;
    overlay_ = EntityHandle();
    vehicle_ = EntityHandle();
    gsid_ = 0;
    xpFlag_ = 0;
    templateReloaded_ = 0;
}

// Tells stepSequence how many list entries after a code belong to it. A new code with operands
// must be added here, or its operands would be taken for frames or codes of their own.
int32_t Entity::operandCount(int16_t code)
{
    switch (code) {
    case CodeAttackAt:
        return 3;
    case CodeJump:
    case CodeDelay:
    case CodePause:
        return 1;
    default:
        return 0;
    }
}

bool Entity::setSequence(const halcyx::WideString& name)
{
    // A refused name leaves the schedule alone and takes no step. After a success the first step
    // is taken at once, unless restoreSpriteAfterRead has asked for a quiet start.
    if (!BaseEntity::setSequence(name))
        return false;
    if (quietSequenceStart_ != 0)
        return true;
    // An unscheduled entity shows the first frame at its next update.
    if (nextEngineThink_ == 0.0f)
        nextEngineThink_ = currentWorldTime();
    advanceSequence();
    return true;
}

bool Entity::setSequenceFromParts(const halcyx::WideString& a, const halcyx::WideString& b, const halcyx::WideString& c,
                                  const halcyx::WideString& d)
{
    // The names are tried from the most to the least specific, and the first one that setSequence
    // accepts is already running when this returns. With the parts A, B, C and D the tries are
    // ABCD, ABC, ABD and AB; a and b are never dropped.
    const halcyx::WideString ab = a + b;
    for (const halcyx::WideString& name : {ab + c + d, ab + c, ab + d, ab}) {
        if (setSequence(name))
            return true;
    }
    debugMessage("Sequence:%s%s%s%s could not be set for entity:%s", a.toUtf8().c_str(), b.toUtf8().c_str(),
                 c.toUtf8().c_str(), d.toUtf8().c_str(), displayName_.toUtf8().c_str());
    return false;
}

// Steps that a callback starts from inside another step (a sequence set at
// its end, which steps again) nest only this deep, so a sequence that ends
// at once and is set again from its own end cannot recurse without bound.
// All steps under one outermost step share one budget of steps and codes, so
// callbacks that step again from every code cannot multiply the work.
constexpr uint8_t maxNestedSequenceSteps = 8;
// Both a step and a code cost one unit, so nested steps draw on the same sum as the codes that
// started them.
constexpr int32_t sequenceWorkBudget = 4 * Entity::MaxCodesPerStep;

void Entity::advanceSequence()
{
    if (sequenceDepth_ >= maxNestedSequenceSteps)
        return;
    // Refilled by the outermost step alone; a nested step goes on with what is left. Depths 0 to 7
    // run, and a call at depth 8 returns without a step.
    if (sequenceDepth_ == 0)
        sequenceBudget_ = sequenceWorkBudget;
    ++sequenceDepth_;
    stepSequence();
    --sequenceDepth_;
}

// Moves one entry on and carries out codes until a frame number is met. Entries below zero are
// codes, the others are frames. For the list delay code, 200, 7, 8 the first step sets the delay
// to 200, shows frame 7 and schedules the next think 0.2 seconds later; the second step shows
// frame 8.
void Entity::stepSequence()
{
    if (--sequenceBudget_ < 0)
        return;
    // A sound code met before the sequence had shown a frame was kept back and is played at this
    // later step. The cue is cleared before playing, so it sounds once even if playSound leads to
    // another step.
    if (pendingSoundCue_ != -1) {
        const int32_t cue = pendingSoundCue_;
        pendingSoundCue_ = -1;
        playSound(cue);
    }
    // Compared after each code to notice that a callback has replaced the sequence, and with it
    // the list and the position this loop works on.
    const uint32_t serial = sequenceSerial_;
    // The position moves before it is read, so a start must leave it one before the first entry.
    // The cast makes 65535 wrap to 0, which lets a 16-bit position stand before entry 0.
    sequenceFrame = static_cast<uint16_t>(sequenceFrame + 1);
    if (sequenceFrame >= frameList_.size()) {
        onSequenceEnd();
        updateFacing();
        return;
    }
    int32_t codes = 0;
    while (frameList_[sequenceFrame] < 0) {
        // A list of codes that jump or loop back never reaches a frame: the step gives up.
        if (++codes > MaxCodesPerStep || --sequenceBudget_ < 0)
            return;
        // Code and operands are copied out before anything acts, since a callback may replace the
        // frame list.
        const int16_t code = frameList_[sequenceFrame];
        const size_t first = static_cast<size_t>(sequenceFrame) + 1;
        const size_t operands = static_cast<size_t>(operandCount(code));
        // A code whose operands run past the end ends the sequence without acting.
        if (first + operands > frameList_.size()) {
            // Set to the list size so that the position reads as finished while onSequenceEnd
            // runs.
            sequenceFrame = static_cast<uint16_t>(frameList_.size());
            onSequenceEnd();
            return;
        }
        int16_t operand[3] = {0, 0, 0};
        for (size_t i = 0; i < operands; ++i)
            operand[i] = frameList_[first + i];
        // The position passes the operands before the code acts, so a jump or loop can overwrite
        // it and a callback sees the next entry. A code at entry 4 with three operands leaves it
        // at 8.
        sequenceFrame = static_cast<uint16_t>(first + operands);
        switch (code) {
        case CodeSequenceHook:
            onSequenceHook();
            break;
        case CodeSoundA:
        case CodeSoundB:
        case CodeSoundC:
            // While no frame of the sequence has been shown the sound waits in the single cue
            // slot. A second sound code before the next step replaces the first.
            if (sequenceRunning_ != 0)
                playSound(code);
            else
                pendingSoundCue_ = code;
            break;
        case CodeAttackAt:
            attack(halcyx::Integer3(operand[0], operand[1], operand[2]));
            break;
        case CodeAttack:
            // The form without operands attacks at offset 0, 0, 0.
            attack(halcyx::Integer3());
            break;
        case CodeOverlay:
            playOverlay(spriteName_, sequenceName_, orientation);
            break;
        case CodeJump:
            // The target is an absolute entry, read by the loop without the usual step forward. A
            // negative target turns into a large unsigned number: -1 becomes 65535 and, in a list
            // shorter than that, ends the sequence.
            sequenceFrame = static_cast<uint16_t>(operand[0]);
            break;
        case CodeLoop:
            // Entry 0 is read next within this same step, so a list that loops shows its first
            // frame again without an empty step between.
            sequenceFrame = 0;
            break;
        case CodeDelay:
            // Stays in force for the frames that follow until another delay code or a new sequence
            // changes it. The value is in milliseconds.
            sequenceDelay = static_cast<uint16_t>(operand[0]);
            break;
        case CodePause:
            // The next step starts with the entry after the operand: the frame the pause postpones.
            sequenceFrame = static_cast<uint16_t>(sequenceFrame - 1);
            // The operand is in milliseconds and the world time in seconds, so 250 waits a quarter
            // of a second. With the pause at entry 4 and its operand at 5, the position is left at
            // 5 and the next step begins at 6.
            nextEngineThink_ = currentWorldTime() + static_cast<float>(operand[0]) * 0.001f;
            return;
        default:
            break;
        }
        // A callback that set another sequence has taken that sequence's first step already.
        if (sequenceSerial_ != serial)
            return;
        // A jump, or a code that was the last entry, may have moved the position past the end.
        // Without this test the loop condition would read outside the list.
        if (sequenceFrame >= frameList_.size()) {
            onSequenceEnd();
            return;
        }
    }
    animationFrame = static_cast<uint16_t>(frameList_[sequenceFrame]);
    sequenceRunning_ = 1;
    // Scheduled from the current time and not from the time this step was due, so a late step
    // pushes the later frames back instead of making them catch up.
    nextEngineThink_ = currentWorldTime() + static_cast<float>(sequenceDelay) * 0.001f;
    updateFacing();
}

float Entity::pickCoverage(halcyx::Render& render, const halcyx::Point& point)
{
    // Scales the hit value to a fraction: 255 gives 1.0 and 51 gives 0.2.
    return static_cast<float>(hitTestSprite(render, point)) / 255.0f;
}

void Entity::drawSelectionMarker(halcyx::Render& render, const halcyx::EntityRenderInfo& info)
{
    // Drawn once, under the unit, before its own picture; never in the overlay pass.
    if (info.secondPass || info.highlight || !isAlive() || isVehicle())
        return;
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return;
    // The world decides whether a marker is shown and in which sprite and colour. Sprite number 0
    // counts as none, and a number past the map's sprite count is refused before the lookup.
    const EntityWorld::SelectionMarker marker = world->selectionMarkerOf(*this);
    halcyx::MapManager& map = world->entityMap();
    if (!marker.shown || marker.sprite == 0 || marker.sprite >= map.spriteCount())
        return;
    halcyx::Sprite* ring = map.sprite(marker.sprite);
    halcyx::SpriteAnimation* animation = ring != nullptr ? ring->getAnimation(0) : nullptr;
    const halcyx::SpriteCell* cell = animation != nullptr ? animation->cell(0, 0) : nullptr;
    if (cell == nullptr)
        return;
    // The record's corner is the entity's image rectangle around its projected position: the ring is placed
    // around the same point by its own origin.
    const int32_t footX = info.x - imageRect.left;
    // Takes the rectangle's offset back out to get the projected point. With info.y at 300 and a
    // top of -40 the foot lies at 340.
    const int32_t footY = info.y - imageRect.top;
    const halcyx::Point& origin = ring->footPosition();
    // Works on a copy, so colouring the marker leaves the entity's own tints as they are. The
    // frame below points at this copy, which therefore has to live until drawSprite returns.
    halcyx::SpriteTints ringTints = tints;
    ringTints.layers[0].colour = marker.colour;
    ringTints.layers[0].amount = 1.0f;
    ringTints.layers[0].desaturation = 0.0f;
    halcyx::SpriteRenderInfo frame;
    frame.sprite = marker.sprite;
    frame.tints = &ringTints;
    frame.x = footX + cell->extent.left - origin.x;
    frame.y = footY + cell->extent.top - origin.y;
    frame.lights = info.lights;
    frame.blendColour = info.blendColour;
    frame.blendAmount = info.blendAmount;
    // The marker is a quarter more transparent than the entity: an alpha of 0.8 draws it at 0.6.
    frame.opacity = info.alpha * 0.75f;
    render.drawSprite(frame);
}

void Entity::fillRenderInfo(halcyx::Render& render, halcyx::EntityRenderInfo& info)
{
    if (sprite() == nullptr)
        return;
    // Called before the entity's frame so that the picture covers the marker and not the other way
    // round.
    drawSelectionMarker(render, info);
    const bool fading = isFadingIn();
    const bool hidden = isHidden();
    halcyx::SpriteTints* own = info.highlight ? highlightTints() : &tints;
    // Neither look applies in the usual case, so the frame is drawn with the alpha it came with.
    // When both apply, fading in wins over hidden, as the code below shows.
    if (!fading && !hidden) {
        drawFrame(render, info, own);
        return;
    }
    // The ghost look: each tint 75 % of the way to white, both extra values 1.
    halcyx::SpriteTints ghost;
    for (int32_t layer = 0; layer < 4; ++layer) {
        const halcyx::ColorVector& colour = tints.layers[layer].colour;
        // Each channel keeps a quarter of its distance to white: 0.2 becomes 0.2 + 0.8 * 0.75 =
        // 0.8, and 1.0 stays 1.0.
        ghost.layers[layer].colour =
            halcyx::ColorVector(colour.r + (1.0f - colour.r) * 0.75f, colour.g + (1.0f - colour.g) * 0.75f,
                                colour.b + (1.0f - colour.b) * 0.75f);
        ghost.layers[layer].amount = 1.0f;
        ghost.layers[layer].desaturation = 1.0f;
    }
    halcyx::EntityRenderInfo drawn = info;
    if (!fading) {
        // A hidden entity is drawn at half its alpha. The highlight pass keeps the highlight
        // tints, so the ghost colours do not replace them.
        drawn.alpha = info.alpha * 0.5f;
        drawFrame(render, drawn, info.highlight ? own : &ghost);
        return;
    }
    // Fading in: from the ghost toward the own (or highlight) tints by the progress; drawn opaque.
    const float progress = info.alpha;
    halcyx::SpriteTints blended;
    for (int32_t layer = 0; layer < 4; ++layer) {
        const halcyx::SpriteTint& from = ghost.layers[layer];
        const halcyx::SpriteTint& to = own->layers[layer];
        // A plain linear mix: with a ghost red of 0.8 and an own red of 0.2, progress 0.5 gives
        // 0.5 and progress 1 gives the own 0.2.
        blended.layers[layer].colour = halcyx::ColorVector(from.colour.r + (to.colour.r - from.colour.r) * progress,
                                                           from.colour.g + (to.colour.g - from.colour.g) * progress,
                                                           from.colour.b + (to.colour.b - from.colour.b) * progress);
        blended.layers[layer].amount = from.amount + (to.amount - from.amount) * progress;
        blended.layers[layer].desaturation = from.desaturation + (to.desaturation - from.desaturation) * progress;
    }
    drawn.alpha = 1.0f;
    // At full progress the mix equals the target tints, so clearing the flag here lets the next
    // draw take the ordinary path without a visible jump.
    if (progress >= 1.0f)
        entityFlags_ = static_cast<uint8_t>(entityFlags_ & ~FlagFadeIn);
    drawFrame(render, drawn, &blended);
}

float Entity::currentWorldTime()
{
    EntityWorld* world = EntityWorld::current();
    return world != nullptr ? world->entityWorldTime() : 0.0f;
}

// Finishes a load once the values are in place: the read paths store the tag without registering
// it. The trap likewise learns of its owner here, since reading sets the link alone.
void Entity::postLoad()
{
    EntityTable* table = EntityTable::current();
    if (table != nullptr && !isDestroyed() && !tagName_.isEmpty())
        table->addTagged(tagName_, ownHandle_);
    if (trap_.isValid())
        trap_.get()->onAttached(EntityHandle(), ownHandle_, 0);
}

// Ends the entity and what it owns. A second call returns at the first test. What it owns goes
// first, while this entity still has its table slot and its place on the map.
void Entity::destroy()
{
    if (isDestroyed())
        return;
    // The handles are gathered in a local list, so the loop does not depend on the member links
    // while the owned entities are being destroyed.
    std::vector<EntityHandle> owned;
    collectOwnedEntities(owned);
    for (EntityHandle& handle : owned)
        handle.get()->destroy();
    EntityTable* table = EntityTable::current();
    if (table != nullptr)
        table->removeTagged(tagName_, ownHandle_);
    // A drawn map repaints the screen area the entity leaves.
    if (EntityWorld* current = world()) {
        // The repaint is requested while the object is still placed; once it is taken off the map,
        // the area to repaint could no longer be told from its placement.
        halcyx::MapManager& map = current->entityMap();
        if (map.render() != nullptr)
            map.invalidateObject(*this);
        map.removeObject(*this);
    }
    if (table != nullptr)
        table->destroyEntity(ownHandle_);
    // The trap is destroyed with its owner: a trap two entities share goes with the first of them.
    if (trap_.isValid())
        trap_.get()->destroy();
}

// In a multiplayer game at once; otherwise at the first tick at which the
// entity is not shown, so that nothing vanishes before the player's eyes.
void Entity::remove()
{
    EntityWorld* current = world();
    // Without a world the removal is deferred as well. The request is carried out by update, so an
    // entity that is never updated stays.
    if (current != nullptr && current->isMultiplayerGame())
        destroy();
    else
        removalRequested_ = 1;
}

// The reason is ignored here, so for a plain entity the call is an immediate destroy, without the
// wait that remove may take.
void Entity::removeWithReason(const halcyx::WideString&)
{
    destroy();
}

// Asks every entity whose map box touches this one's to go, with the reason
// "explode". The finds are taken as handles first: an entity that goes on the
// way is met again as the null entity.
void Entity::explode()
{
    if (isDestroyed())
        return;
    EntityWorld* current = world();
    if (current == nullptr)
        return;
    // The two corners of the box may be in either order on each axis, so they are sorted before
    // the search. Corners 5 and 2 give a low of 2 and a high of 5.
    const halcyx::Integer3 low{std::min(box.minimum.x, box.maximum.x), std::min(box.minimum.y, box.maximum.y),
                               std::min(box.minimum.z, box.maximum.z)};
    const halcyx::Integer3 high{std::max(box.minimum.x, box.maximum.x), std::max(box.minimum.y, box.maximum.y),
                                std::max(box.minimum.z, box.maximum.z)};
    halcyx::ListCollision search(low, high, this);
    current->entityMap().runSearch(search);
    std::vector<EntityHandle> found;
    // Placed tiles are found by the same search but are no entities, so they are left out before
    // the conversion to a handle.
    for (halcyx::MapObjectCore* object : search.results)
        if (!object->isPlacedTile())
            found.push_back(entityOfMapObject(*object).handle());
    for (EntityHandle handle : found)
        handle->removeWithReason(halcyx::WideString("explode"));
}

void Entity::reset()
{
    // A plain entity has no state to go back to, so a reset asks for its removal.
    remove();
}

void Entity::update()
{
    EntityWorld* current = world();
    const float worldTime = current != nullptr ? current->entityWorldTime() : 0.0f;
    const int64_t gameClock = current != nullptr ? current->gameClockMs() : 0;
    // A time of 0 means nothing is scheduled. It is cleared before think runs, so think can set a
    // new time without having it wiped afterwards, and an entity that sets none stays idle.
    if (nextEngineThink_ != 0.0f && !(nextEngineThink_ > worldTime)) {
        nextEngineThink_ = 0.0f;
        think();
    }
    // gameThink schedules its next run itself (or clears it).
    if (nextGameThink_ != 0 && nextGameThink_ <= gameClock)
        gameThink();
    // Comes last, so that neither think nor gameThink is run on an entity that this call has just
    // destroyed.
    if (removalRequested_ != 0 && (drawingFlags & DrawingShown) == 0)
        destroy();
}

void Entity::setAttached(EntityHandle attached)
{
    attached_ = attached;
}

void Entity::setCustomName(const halcyx::WideString& name)
{
    customName_ = name;
}

halcyx::WideString Entity::getCustomName()
{
    return customName_;
}

halcyx::WideString Entity::getDisplayName()
{
    return displayName_;
}

halcyx::WideString Entity::getName()
{
    return displayName_;
}

const Stats* Entity::getRequirements()
{
    // The shared record is zero throughout, so a class without requirements of its own asks for
    // nothing above 0.
    return &sharedStats;
}

// Compares the stats one by one; equal is enough. A requirement of 5 is met by 5 and missed by 4,
// and a single miss refuses the whole.
bool Entity::meetsRequirements(const Attributes& attributes)
{
    const Stats* required = getRequirements();
    for (int32_t index = 0; index < Stats::Count; ++index) {
        if (required->value(index) > attributes.stats.value(index))
            return false;
    }
    return true;
}

// Answers whether the state changed, not whether the entity is broken: the first call gives true
// and a repeat gives false.
bool Entity::markBroken()
{
    if (broken_ != 0)
        return false;
    broken_ = 1;
    return true;
}

bool Entity::isBroken()
{
    return broken_ != 0;
}

// The counterpart of markBroken, with the same meaning of the answer: false when there was nothing
// to clear.
bool Entity::clearBroken()
{
    if (broken_ == 0)
        return false;
    broken_ = 0;
    return true;
}

bool Entity::appliesSkill(const halcyx::WideString& skill)
{
    return skill == halcyx::WideString("None");
}

halcyx::Vector3 Entity::getPosition()
{
    return position;
}

bool Entity::hasItemTagged(const halcyx::WideString& tag)
{
    return actorReserved91(tag) || holdsItemTagged(tag);
}

bool Entity::hasItem(EntityHandle item)
{
    return actorReserved92(item) || holdsItem(item);
}

// Never null, so callers can read through it without a test. The zero values have effects
// elsewhere: with a Perception of 0, getVisibility senses nothing.
const Attributes* Entity::getAttributes()
{
    return &sharedAttributes;
}

const Attributes* Entity::getEffectiveAttributes()
{
    return &sharedAttributes;
}

const Attributes* Entity::getModifierAttributes()
{
    return &sharedAttributes;
}

const Attributes* Entity::getBaseAttributes()
{
    return &sharedAttributes;
}

const ActorStatus* Entity::getStatus()
{
    return &sharedStatus;
}

// Male is asked first, so an entity that answers yes to both tests is named Male; one that answers
// no to both is a Thing.
halcyx::WideString Entity::getSexName()
{
    if (isMale())
        return halcyx::WideString("Male");
    if (isFemale())
        return halcyx::WideString("Female");
    return halcyx::WideString("Thing");
}

// Only a class that holds an inventory can take a new one: anything else
// reports the request and destroys the inventory it was handed.
void Entity::setInventory(EntityHandle inventory)
{
    halcyx::reportErrorAt(halcyx::warningChannel, entitySource, __LINE__, "destroying inv");
    inventory.get()->destroy();
}

// Refuses the inventory in the same way as setInventory: the entity handed over is destroyed, so
// the caller must not go on using it.
void Entity::actorReserved112(EntityHandle inventory)
{
    halcyx::reportErrorAt(halcyx::warningChannel, entitySource, __LINE__, "destroying inv");
    inventory.get()->destroy();
}

UseResult Entity::checkWeaponUse(EntityHandle /*item*/)
{
    return Reason(0x040);
}

const WeaponMode* Entity::getWeaponMode()
{
    return &sharedWeaponMode;
}

bool Entity::hasTrap()
{
    if (isDestroyed())
        return false;
    return trap_.get()->isTrap();
}

// Replaces the link and nothing else. The trap held before is neither destroyed nor told, and the
// new one is not told of its owner, as postLoad does after a load.
void Entity::setTrap(EntityHandle trap)
{
    trap_ = trap;
}

// The overlay class is found by name: until it registers, no overlay is made
// and the link stays null.
void Entity::playOverlay(const halcyx::WideString& sprite, const halcyx::WideString& sequence,
                         const halcyx::Matrix3& orientation)
{
    // An entity has one overlay at a time, so the old one goes before a new one is made. The link
    // is cleared even if no new one follows.
    if (overlay_.isValid())
        overlay_.get()->destroy();
    overlay_ = EntityHandle();
    EntityClassRegistry& registry = EntityClassRegistry::global();
    // The two lookups are chained, and a name without a class ends in a null type, tested on the
    // next line.
    const Entity::ClassType* type = registry.classAt(registry.findClass(halcyx::WideString("Overlay")));
    Entity* created = type != nullptr ? type->create(true) : nullptr;
    if (created == nullptr)
        return;
    overlay_ = created->handle();
    created->setAttached(ownHandle_);
    // The class registered under this name needs its own playOverlay. This version would make yet
    // another overlay from the new one, and so on without end.
    created->playOverlay(sprite, sequence, orientation);
    // The overlay is marked as seen at once, except when its owner is a living actor.
    if (!(isAlive() && isActor()))
        created->drawingFlags |= DrawingSeen;
}

bool Entity::isOnMap()
{
    // Judged by the footprint: an entity with a zero footprint counts as off the map, whatever its
    // position says.
    return !footprint.isZero();
}

// The one place that defines ownership. A handle added here is destroyed together with this
// entity, marked reachable through it and kept in a deep record. The attached entity and the
// vehicle are left out because they belong to others.
void Entity::collectOwnedEntities(std::vector<EntityHandle>& owned)
{
    if (trap_.isValid())
        owned.push_back(trap_);
}

bool Entity::ownsEntity(EntityHandle handle)
{
    if (!handle.isValid())
        return false;
    // Looks at direct ownership alone: an item held by something this entity owns gives false.
    std::vector<EntityHandle> owned;
    collectOwnedEntities(owned);
    return std::find(owned.begin(), owned.end(), handle) != owned.end();
}

void Entity::markReachable()
{
    // Set before the walk, so two entities that own each other do not recurse for ever. Nothing
    // here takes the mark back, so a new pass needs it cleared beforehand.
    reached_ = 1;
    std::vector<EntityHandle> owned;
    collectOwnedEntities(owned);
    for (EntityHandle& handle : owned) {
        Entity* entity = handle.get();
        if (entity->reached_ == 0)
            entity->markReachable();
    }
}

float Entity::getLightLevel()
{
    EntityWorld* current = world();
    const int32_t tick = current != nullptr ? current->tickNumber() : 0;
    // The level is worked out at most once per tick and served from the member afterwards. A
    // change of light within a tick is therefore seen at the next one.
    if (lightStamp_ != tick) {
        lightLevel_ = current != nullptr ? current->getEntityLightLevel(*this) : 1.0f;
        lightStamp_ = tick;
    }
    return lightLevel_;
}

bool Entity::seesEntity(EntityHandle target)
{
    EntityWorld* current = world();
    // Without a world there is no record of sight, so nothing is seen.
    return current != nullptr && current->recordsSight(ownHandle_, target);
}

// Answers 0 for neither seen nor sensed, 1 for seen and 2 for sensed nearby without sight. A
// hidden target that is no friend gives 0 before any test, unless the caller ignores hiding.
int32_t Entity::getVisibility(EntityHandle target, bool perceive, bool ignoreHiding)
{
    Entity* other = target.get(); // a stale target becomes the null handle and entity
    if (other->isHidden() && !other->isFriendOf(ownHandle_) && !ignoreHiding)
        return 0;
    int32_t sensed = 0;
    if (perceive && !other->isDead()) {
        const int32_t perception = getAttributes()->stats.value(Stats::Perception);
        if (perception >= 1) {
            const halcyx::Vector3 d = other->getPosition() - getPosition();
            // The distance is compared in squares, which saves a root. Perception 5 reaches 6: a
            // target 3, 1 and 4 away has 9 + 1 + 16 = 26, below 36, and is sensed. The height
            // difference must also lie between -1 and 2.5, both excluded.
            const float reach = 1.2f * static_cast<float>(perception);
            if (d.y > -1.0f && d.y < 2.5f && reach * reach > d.x * d.x + d.y * d.y + d.z * d.z)
                sensed = 2;
        }
    }
    // Sight outranks sensing, so a target that is both seen and near gives 1.
    return seesEntity(target) ? 1 : sensed;
}

bool Entity::canSee(EntityHandle target)
{
    // Perception is switched off, so the answer rests on recorded sight, and a hidden target that
    // is no friend cannot be seen.
    return getVisibility(target, false, false) == 1;
}

// Every entity draws from one shared generator, set to the entity's own
// stream on each call. The stream is the entity's seed alone, so no clock
// reading ever reaches a draw.
halcyx::Random& Entity::random()
{
    // One generator serves all callers, so the returned reference must be used before another
    // entity asks for its own: that call sets a new seed in the same object.
    static halcyx::Random shared;
    // The seed moves on by the table index at each call. An entity at index 7 that starts from 0
    // gets 7, 14 and 21. The sum is made unsigned so that it wraps instead of overflowing a signed
    // number.
    seed_ = static_cast<int32_t>(static_cast<uint32_t>(seed_) + tableIndex());
    shared.seed = static_cast<uint32_t>(seed_);
    return shared;
}

// A vehicle of player 0 answers for its driver and is answered for by it;
// without a driver it has no side.
int32_t Entity::getFeelingTowards(EntityHandle target)
{
    // The handle and the pointer are changed together when a driver takes over. The handle serves
    // the validity test and the pointer gives the player index.
    Entity* self = this;
    EntityHandle selfHandle = ownHandle_;
    if (isVehicle() && playerIndex_ == 0) {
        EntityHandle driver = getDriver();
        if (driver.isValid()) {
            selfHandle = driver;
            self = driver.get();
        }
    }
    Entity* other = target.get();
    if (other->isVehicle() && other->playerIndex() == 0) {
        EntityHandle driver = other->getDriver();
        if (driver.isValid()) {
            target = driver;
            other = driver.get();
        }
    }
    // Tested after the drivers have been put in. An invalid side on either end gives 0, which
    // isNeutralTo reads as neutral and which makes neither a friend nor an enemy.
    if (!target.isValid() || !selfHandle.isValid())
        return 0;
    EntityWorld* current = world();
    return current != nullptr ? current->getPlayerAlignment(self->playerIndex(), other->playerIndex()) : 0;
}

// The sign of the alignment decides: below 0 enemy, above 0 friend, exactly 0 neutral, so just one
// of the three tests is true for a given alignment.
bool Entity::isEnemyOf(EntityHandle target)
{
    return getFeelingTowards(target) < 0;
}

bool Entity::isFriendOf(EntityHandle target)
{
    return getFeelingTowards(target) > 0;
}

bool Entity::isNeutralTo(EntityHandle target)
{
    return getFeelingTowards(target) == 0;
}

bool Entity::isPullTabs()
{
    // Recognised by the display name, which is an editable property: changing that name changes
    // the answer here and in isScrip.
    return getDisplayName() == halcyx::WideString("pullTabs");
}

bool Entity::isScrip()
{
    return getDisplayName() == halcyx::WideString("scripKYV");
}

void Entity::floatText(const halcyx::WideString& text, halcyx::Color32 colour)
{
    if (EntityWorld* current = world())
        current->showFloatText(ownHandle_, text, colour);
}

void Entity::postLogMessage(int32_t level, int32_t value1, int32_t value2, const halcyx::WideString& text)
{
    if (EntityWorld* current = world())
        current->addLogLine(ownHandle_, level, text, value1, value2);
}

// Takes printf arguments, so wide strings have to be turned into UTF-8 first and the types must
// match the format; the compiler's usual argument conversions do not repair a mismatch.
void Entity::debugMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const halcyx::WideString text = formatText(format, args);
    va_end(args);
    printMessage(className_ + halcyx::WideString(": ") + getDisplayName() + halcyx::WideString(": ") + text);
}

void Entity::reportProblem(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const halcyx::WideString text = formatText(format, args);
    va_end(args);
    printMessage(className_ + halcyx::WideString(": ") + getDisplayName() + halcyx::WideString(": ") + text);
    // Besides printing, the text is kept in the entity's own error log, one line for each problem
    // and without the class and name that the printed message carries.
    errorLog_ += text;
    errorLog_ += halcyx::WideString("\n");
}

halcyx::Color32 Entity::messageColour()
{
    return halcyx::Color32::rgb(0, 255, 255);
}

// ---- Properties

void Entity::describeProperties(EntityStream& s)
{
    // One description serves the different stream modes, so a property is named once for reading,
    // writing and editing. Values whose member has another type pass through a local and are
    // stored back afterwards.
    const bool reading = s.mode() == EntityStream::Read;
    const bool readsBack = reading || s.mode() == EntityStream::Apply;

    s.rectProperty("ImageRect", imageRect, halcyx::Rect{}, 0);
    int32_t motileFlags = flags;
    s.intProperty("motileflags", motileFlags, 0, 3, 0);
    flags = static_cast<uint16_t>(motileFlags);
    // Worked out from the present placement for writing. After a read it holds the stored answer
    // and decides below whether the entity goes onto the map.
    bool bound = isPlacedOnMap();
    s.boolProperty("bound", bound, false, 1, 0);
    halcyx::Matrix34 frame(orientation, position);
    s.frameProperty("frame", frame, halcyx::Matrix34(), 0);
    // A read instance stands where it stood; one of a saved game also faces the way it faced.
    const bool resumes = reading && !s.skipInstance() && EntityReadFlags::savedGame;
    // The frame is taken over in a read with instance data alone. Reading a template skips it, so
    // a placed unit stays where it stands, and editing the value does not move the entity.
    if (reading && !s.skipInstance()) {
        if (resumes)
            orientation = frame.rotation;
        placeAtReadPosition(frame.translation, bound);
    }

    s.group("Name");
    s.stringProperty("Display Name", displayName_, "Object", 4, {}, 0, 2);
    s.textProperty("customName", customName_, "", 2);
    s.textProperty("Item Type", itemType_, "None", 0);
    // Goes through a local so that the old name survives the call: setTagName needs it to find the
    // entry to remove.
    halcyx::WideString tag = tagName_;
    s.textProperty("Tag Name", tag, "", 3);
    // A read name is registered by postLoad; an edited one moves in the registry at once.
    if (tag.compare(tagName_) != 0) {
        if (reading)
            tagName_ = tag;
        else
            setTagName(tag);
    }
    bool broken = broken_ != 0;
    s.boolProperty("Broken", broken, false, 1, 3);
    broken_ = broken ? 1 : 0;
    s.intProperty("Player Index", playerIndex_, 0, 3, 3);

    s.group("Image");
    // Kept in a local and handed to restoreSpriteAfterRead, so that the new name takes effect
    // through setSprite and not by a bare assignment.
    halcyx::WideString spriteName = spriteName_;
    s.spriteProperty("Sprite", spriteName, "", 2);
    int32_t index = sequenceIndex;
    int32_t frameNumber = sequenceFrame;
    int32_t delay = sequenceDelay;
    int32_t shown = animationFrame;
    int32_t rotation = animationRotation;
    s.intProperty("sequenceIndex", index, 0, 3, 0);
    s.intProperty("sequenceFrame", frameNumber, 0, 3, 0);
    s.intProperty("sequenceDelay", delay, DefaultSequenceDelay, 3, 0);
    s.intProperty("animationFrame", shown, 0, 3, 0);
    s.intProperty("animationRotation", rotation, 0, 3, 3);
    // Stored back through narrowing casts: a value outside 16 bits keeps its low 16, so 65537
    // becomes 1.
    sequenceIndex = static_cast<uint16_t>(index);
    sequenceFrame = static_cast<uint16_t>(frameNumber);
    sequenceDelay = static_cast<uint16_t>(delay);
    animationFrame = static_cast<uint16_t>(shown);
    animationRotation = static_cast<int8_t>(rotation);
    const int32_t tintFlags = isCollectable() || isTrap() ? 2 : 3;
    const halcyx::SpriteTint white{halcyx::ColorVector(1.0f, 1.0f, 1.0f), 0.0f, 0.0f};
    s.tintProperty("Base", tints.layers[TintBase], white, tintFlags);
    s.tintProperty("Skin", tints.layers[TintSkin], white, tintFlags);
    s.tintProperty("Hair", tints.layers[TintHair], white, tintFlags);
    s.tintProperty("Team", tints.layers[TintTeam], white, tintFlags);
    s.intProperty("gsid", gsid_, 0, 3, 0);
    s.floatProperty("Next Engine Think", nextEngineThink_, 0.0f, 2, 0);
    s.int64Property("NextGameThink", nextGameThink_, 0);
    // The pending removal is part of the properties, so an entity waiting to go unseen is still
    // waiting after a read.
    bool fading = removalRequested_ != 0;
    s.boolProperty("doFadeDest", fading, false, 1, 0);
    removalRequested_ = fading ? 1 : 0;
    // A re-read template must not replace the path it was read from, unless a clone is made.
    if (!EntityReadFlags::templateReload || EntityReadFlags::cloning)
        s.textProperty("EntPath", entPath_, "", 0);

    // A mutual attachment stays mutual: the partner named after the read names this entity.
    Entity* partner = !ownHandle_.isNull() && attached_.isValid() ? attached_.get() : nullptr;
    // Settled before the attachment is read, because the next call may replace attached_ and the
    // old pairing could then no longer be seen.
    const bool mutual = partner != nullptr && partner->attached_ == ownHandle_;
    s.entityProperty("Attached", attached_, false);
    if (readsBack && mutual && attached_.isValid()) {
        Entity* now = attached_.get();
        if (!now->isDestroyed())
            now->attached_ = ownHandle_;
    }
    // Has to follow the sequence values and the think time: restoreSpriteAfterRead takes its
    // copies from the members filled in above.
    if (readsBack)
        restoreSpriteAfterRead(spriteName, resumes);

    s.entityFileProperty("Trap", trap_, 1);
    s.entityProperty("Vehicle", vehicle_, false);
    // The default is the table index, the same number by which random moves the seed on.
    s.intProperty("seed", seed_, tableIndex(), 3, 0);
    bool xp = xpFlag_ != 0;
    s.boolProperty("xpflag", xp, false, 1, 0);
    xpFlag_ = xp ? 1 : 0;
}

void Entity::placeAtReadPosition(const halcyx::Vector3& readPosition, bool bound)
{
    position = readPosition;
    // An entity already on the map is placed anew at the read position whether or not the record
    // calls it bound. One off the map has its box moved and goes onto the map if bound is set.
    if (isPlacedOnMap())
        updateMapPlacement();
    else
        moveBoxToPosition();
    if (bound)
        updateMapPlacement();
}

void Entity::restoreSpriteAfterRead(const halcyx::WideString& name, bool resume)
{
    // Setting the sprite and the sequence below may overwrite these members, so the read values
    // are held here and put back afterwards.
    const uint16_t index = sequenceIndex;
    const uint16_t frameNumber = sequenceFrame;
    const uint16_t delay = sequenceDelay;
    const uint16_t shown = animationFrame;
    const int8_t rotation = animationRotation;
    const float engineThink = nextEngineThink_;
    const halcyx::Rect readRect = imageRect;
    // A resumed entity's sprite is set again without starting its default sequence: the read sequence goes on
    // where it stood, its next step due when the record says and at the pace it had.
    quietSequenceStart_ = resume ? 1 : 0;
    // The sprite comes first, since the index names a sequence of the sprite now set.
    setSprite(name);
    setSequenceByIndex(index);
    quietSequenceStart_ = 0;
    sequenceIndex = index;
    sequenceFrame = frameNumber;
    animationFrame = shown;
    animationRotation = rotation;
    if (resume) {
        // Put back for a resumed entity alone. In the other case the pace and the due time are
        // those left by the start of the sequence.
        sequenceDelay = delay;
        nextEngineThink_ = engineThink;
        // The read orientation, direction picture and picture rectangle stand as they were stored.
        imageRect = readRect;
        updateScreenBounds();
        stampRedraw();
        return;
    }
    // Without a sprite there are no directions to choose from, so the read rotation is corrected
    // and applied only when one is set.
    if (sprite() != nullptr)
        faceReadRotation();
    updateFacing();
}

// Brings a stored direction into the range of the present sprite. With 8 directions, 10 becomes 2,
// while 17 becomes 9, is still too large and falls back to 0, as does -1. With no directions at
// all the result is 0 too.
void Entity::faceReadRotation()
{
    const int32_t rotations = rotationCount();
    int32_t rotation = animationRotation;
    if (rotation >= rotations)
        rotation -= rotations;
    if (rotation >= rotations || rotation < 0)
        rotation = 0;
    animationRotation = static_cast<int8_t>(rotation);
    faceRotation(rotations);
}

// Sets one property from the list and returns the value it had, which the caller can keep. An
// index outside the list changes nothing and gives an empty value.
ToolBarParam Entity::applyPropertyValues(const std::vector<ToolBarParam>& params, int32_t index, bool editorSet)
{
    ToolBarParam oldValue;
    if (index < 0 || static_cast<std::size_t>(index) >= params.size())
        return oldValue;
    EntityStream stream;
    stream.setOwner(ownHandle_);
    stream.applyValue(*this, index, 0, params[static_cast<std::size_t>(index)], oldValue, editorSet);
    return oldValue;
}

void Entity::getPropertyValues(std::vector<ToolBarParam>& params, bool editorSet)
{
    EntityStream stream;
    stream.setOwner(ownHandle_);
    stream.collectValues(*this, params, 0, editorSet);
}

// Like the wrappers around it, makes a fresh stream with this entity as owner, so no state carries
// over between calls. With skipInstance the stored position is not taken over, which is how a
// template is read into a placed entity.
bool Entity::readProperties(halcyx::BIStream& in, bool deep, bool skipInstance)
{
    EntityStream stream;
    stream.setOwner(ownHandle_);
    return stream.readBlock(*this, in, deep, skipInstance);
}

bool Entity::writeProperties(halcyx::BOStream& out, bool deep)
{
    EntityStream stream;
    stream.setOwner(ownHandle_);
    return stream.writeBlock(*this, out, deep);
}

bool Entity::writeChecksumProperties(halcyx::BOStream& out)
{
    EntityStream stream;
    stream.setOwner(ownHandle_);
    return stream.writeChecksum(*this, out);
}

bool Entity::printProperties(halcyx::TOStream& text, bool headerRow, std::vector<uint8_t>& columnFlags)
{
    EntityStream stream;
    stream.setOwner(ownHandle_);
    return stream.dumpRow(*this, columnFlags, text, 0, headerRow);
}

void Entity::toggleColumnFlag(std::vector<uint8_t>& columnFlags, int32_t index)
{
    EntityStream stream;
    stream.setOwner(ownHandle_);
    stream.toggleColumn(*this, columnFlags, index, 0);
}

void Entity::listColumns(std::vector<uint8_t>& columnFlags, std::vector<ToolBarParam>& params)
{
    EntityStream stream;
    stream.setOwner(ownHandle_);
    stream.listColumns(*this, columnFlags, params, 0);
}

bool Entity::writePropertyBlock(halcyx::BOStream& out)
{
    writeProperties(out, false);
    return true;
}

// Fills exactly 12 bytes: two 2-byte numbers at 0 and 2, then two 4-byte ones at 4 and 8. The low
// byte comes first on any machine, so a player index of 258 gives 2, 1, 0, 0. Both checksum
// methods use it to keep their layouts alike.
void Entity::putChecksumTail(uint8_t bytes[12])
{
    // Spelt out byte by byte: the compiler joins them into plain stores.
    const auto putLittleEndian = [bytes](int at, uint32_t value, int size) {
        bytes[at] = static_cast<uint8_t>(value);
        bytes[at + 1] = static_cast<uint8_t>(value >> 8);
        if (size == 4) {
            bytes[at + 2] = static_cast<uint8_t>(value >> 16);
            bytes[at + 3] = static_cast<uint8_t>(value >> 24);
        }
    };
    putLittleEndian(0, sequenceIndex, 2);
    putLittleEndian(2, sequenceFrame, 2);
    putLittleEndian(4, static_cast<uint32_t>(playerIndex_), 4);
    putLittleEndian(8, static_cast<uint32_t>(getStatus()->bandageLevel), 4);
}

// Writes position, sprite name and tail in this order. A value added here has to be added to
// sumChecksumState at the same place, or the two would no longer describe the same state.
bool Entity::writeChecksumState(halcyx::BOStream& out)
{
    writeVector(out, position);
    out.writeWideString(spriteName_);
    uint8_t tail[12];
    putChecksumTail(tail);
    out.write(tail, 12);
    return true;
}

void Entity::sumChecksumState(halcyx::ChecksumFile& sums)
{
    // The record of writeChecksumState with the name's span for its bytes:
    // this runs for every entity at every tick.
    uint8_t bytes[12];
    // The one buffer is used twice: first for the position as three floats, then for the tail,
    // after the position has been passed on.
    putVector(bytes, position);
    sums.write(bytes, 12);
    sums.writeSpan(spriteName_.span());
    putChecksumTail(bytes);
    sums.write(bytes, 12);
}

// ---- The binary record

bool Entity::readStreamRecord(halcyx::BIStream& in)
{
    // No owner is set for reading; it is needed when links are written, where ownership decides
    // what goes into the record.
    StreamContext context;
    context.input = &in;
    context.deep = true;
    stream(context);
    return !in.failed();
}

bool Entity::writeStreamRecord(halcyx::BOStream& out, bool deep)
{
    StreamContext context;
    context.output = &out;
    context.deep = deep;
    // writeRecordLink asks this owner which links it owns. Without it a deep record would hold
    // null links alone.
    context.owner = ownHandle_;
    stream(context);
    return out.good();
}

// Reads or writes the record as a plain run of fields without names or lengths of its own, so both
// halves must keep the same order and widths. A field added to one half needs its match in the
// other and a new version number, since the reader accepts 1 alone.
void Entity::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (in.readInt() != 1) {
            halcyx::reportErrorAt(halcyx::warningChannel, "game/entity/estream", 328, "incorrect version");
            // Nothing after the version can be placed: the caller must not read on.
            in.addState(halcyx::Stream::Fail);
            return;
        }
        // The fields are read into locals and assigned after the failure test, so a short record
        // leaves the entity as it was.
        halcyx::Rect rect;
        rect.left = in.readInt();
        rect.top = in.readInt();
        rect.right = in.readInt();
        rect.bottom = in.readInt();
        const auto motileFlags = static_cast<uint16_t>(in.readShort());
        const bool bound = in.readByte() != 0;
        halcyx::Matrix34 frame;
        for (float& m : frame.rotation.m)
            m = in.readFloat();
        frame.translation.x = in.readFloat();
        frame.translation.y = in.readFloat();
        frame.translation.z = in.readFloat();
        halcyx::WideString display, custom, item, tag, spriteName, path;
        in.readWideString(display).readWideString(custom).readWideString(item).readWideString(tag);
        const uint8_t broken = in.readByte();
        const int32_t player = in.readInt();
        in.readWideString(spriteName);
        const auto index = static_cast<uint16_t>(in.readShort());
        const auto frameNumber = static_cast<uint16_t>(in.readShort());
        const auto delay = static_cast<uint16_t>(in.readShort());
        const auto shown = static_cast<uint16_t>(in.readShort());
        const auto rotation = static_cast<int8_t>(in.readByte());
        halcyx::SpriteTints readTints;
        for (halcyx::SpriteTint& tint : readTints.layers) {
            tint.colour.r = in.readFloat();
            tint.colour.g = in.readFloat();
            tint.colour.b = in.readFloat();
            tint.amount = in.readFloat();
            tint.desaturation = in.readFloat();
        }
        const float engineThink = in.readFloat();
        const int64_t gameThink = in.readInt64();
        in.readWideString(path);
        // A record cut short changes nothing.
        if (in.failed())
            return;
        imageRect = rect;
        flags = motileFlags;
        displayName_ = display;
        customName_ = custom;
        itemType_ = item;
        // Assigned without registering; the table learns of the tag in postLoad.
        tagName_ = tag;
        broken_ = broken;
        playerIndex_ = player;
        sequenceIndex = index;
        sequenceFrame = frameNumber;
        sequenceDelay = delay;
        animationFrame = shown;
        animationRotation = rotation;
        tints = readTints;
        nextEngineThink_ = engineThink;
        nextGameThink_ = gameThink;
        entPath_ = path;
        // Follows the assignment of the plain fields, because placing works on the entity itself
        // and should find the new values there.
        placeAtReadPosition(frame.translation, bound);

        // The links come after the failure test and are read straight into the members, so a
        // record that breaks off among them has already changed the entity.
        readRecordLink(in, attached_);
        // The read sequence's record and direction first; setting the sprite then restarts "default".
        EntityWorld* current = world();
        // The index is set directly so that sprite() gives the read sprite for the lookup below,
        // before setSprite is called. Without a world it is 0.
        spriteIndex_ = current != nullptr ? current->entityMap().getSpriteIndex(spriteName) : 0;
        // The stored index may not fit the sprite, which can have fewer sequences than when the
        // record was written, so it is checked before use.
        if (sprite() != nullptr && sequenceIndex < sprite()->getSequenceCount()) {
            takeSequence(sequenceIndex, sprite()->getSequence(sequenceIndex).name.toWide());
            sequenceFrame = frameNumber;
            faceReadRotation();
        }
        setSprite(spriteName);
        readRecordLink(in, trap_);
        readRecordLink(in, vehicle_);
        return;
    }
    // A context with neither input nor output does nothing.
    if (context.output == nullptr)
        return;
    halcyx::BOStream& out = *context.output;
    out.writeInt(1);
    out.writeInt(imageRect.left);
    out.writeInt(imageRect.top);
    out.writeInt(imageRect.right);
    out.writeInt(imageRect.bottom);
    out.writeShort(static_cast<int16_t>(flags));
    // Written as the state of the placement, which the reader hands to placeAtReadPosition.
    out.writeByte(isPlacedOnMap() ? 1 : 0);
    for (float m : orientation.m)
        out.writeFloat(m);
    writeVector(out, position);
    out.writeWideString(displayName_);
    out.writeWideString(customName_);
    out.writeWideString(itemType_);
    out.writeWideString(tagName_);
    out.writeByte(broken_);
    out.writeInt(playerIndex_);
    out.writeWideString(spriteName_);
    out.writeShort(static_cast<int16_t>(sequenceIndex));
    out.writeShort(static_cast<int16_t>(sequenceFrame));
    out.writeShort(static_cast<int16_t>(sequenceDelay));
    out.writeShort(static_cast<int16_t>(animationFrame));
    out.writeByte(static_cast<uint8_t>(animationRotation));
    for (const halcyx::SpriteTint& tint : tints.layers) {
        out.writeFloat(tint.colour.r);
        out.writeFloat(tint.colour.g);
        out.writeFloat(tint.colour.b);
        out.writeFloat(tint.amount);
        out.writeFloat(tint.desaturation);
    }
    out.writeFloat(nextEngineThink_);
    out.writeInt64(nextGameThink_);
    out.writeWideString(entPath_);
    // The links are written in the order in which the reader takes them: attachment, trap,
    // vehicle. The sprite work between the reads takes nothing from the stream.
    writeRecordLink(out, attached_, context);
    writeRecordLink(out, trap_, context);
    writeRecordLink(out, vehicle_, context);
}

// Only an entity this one owns goes for the one read: the entity it is
// attached to and the vehicle it rides in belong to others.
void Entity::readRecordLink(halcyx::BIStream& in, EntityHandle& link)
{
    // After a failure the link keeps its old value and nothing is destroyed for an entity that
    // could not be read.
    if (in.failed())
        return;
    if (link.isValid() && ownsEntity(link))
        link.get()->destroy();
    link = readLinkedEntity(in);
}

EntityHandle Entity::readLinkedEntity(halcyx::BIStream& in)
{
    EntityLinks* links = EntityLinks::current();
    // Without a link layer nothing is taken from the stream. writeRecordLink writes nothing in
    // that case either, so both sides still agree on the layout.
    if (links == nullptr || in.failed())
        return EntityHandle();
    return links->cleanReadEntity(in);
}

void Entity::writeRecordLink(halcyx::BOStream& out, EntityHandle link, const StreamContext& context)
{
    EntityLinks* links = EntityLinks::current();
    if (links == nullptr)
        return;
    EntityHandle owner = context.owner;
    // Ownership is asked of the entity whose record is being written. A deep record keeps what it
    // owns and replaces other links with null, so copying a unit does not pull in its vehicle. A
    // shallow one keeps the handle as it is.
    const bool owned = owner.isValid() && owner.get()->ownsEntity(link);
    if (context.deep && !owned)
        link = EntityHandle();
    links->cleanWriteEntity(out, link, context.deep);
}

// ---- Templates and clones

bool Entity::stripCorePrefix(halcyx::WideString& path)
{
    // Removes a slash, one drive character and the core folder, 13 characters in all. From
    // /c:/kyv/core/entities/a the part from position 2 is compared and entities/a remains. Case is
    // ignored in the comparison, done on a copy, and kept in the result.
    if (path.length() < 13 || path[0] != u'/')
        return false;
    halcyx::WideString middle = path.substr(2, 11);
    middle.toLower();
    if (middle.compare(halcyx::WideString(":/kyv/core/")) != 0)
        return false;
    path = path.substr(13, path.length() - 13);
    return true;
}

void Entity::reloadEntPath()
{
    reloadTemplate(nullptr);
}

void Entity::reloadEntPath(const halcyx::String& fileBytes)
{
    reloadTemplate(&fileBytes);
}

void Entity::reloadTemplate(const halcyx::String* fileBytes)
{
    if (entPath_.isEmpty())
        return;
    // In force until this method returns by any path. While it is set, describeProperties leaves
    // out EntPath, so the template cannot replace the path it was found by.
    EntityReadFlags::Scoped reload(EntityReadFlags::templateReload, true);
    templateReloaded_ = 1;
    // A template saved from the editor may carry its drive and core folder.
    const halcyx::WideString stored = entPath_;
    if (stripCorePrefix(entPath_))
        debugMessage("entPath being stripped: %s", stored.toUtf8().c_str());
    // Paths from data stay inside the content folders.
    if (!halcyx::isContentPath(halcyx::normalisePath(entPath_))) {
        reportProblem("Refused entity path outside the content folders: %s", entPath_.toUtf8().c_str());
        return;
    }
    halcyx::WideString folder;
    halcyx::splitPath(entPath_, &folder, nullptr, nullptr);
    // A path outside the entities folder is merely reported; the reload goes on with it.
    if (folder.substr(0, 8).compare(halcyx::WideString("entities")) != 0)
        debugMessage("Invalid entity path: %s", entPath_.toUtf8().c_str());
    halcyx::RefPtr<halcyx::File> file;
    if (fileBytes != nullptr) {
        auto memory = halcyx::makeRef<halcyx::RamFile>();
        // An empty text is opened as a null buffer of length 0, and the header test below then
        // decides about it.
        memory->open(fileBytes->length() > 0 ? const_cast<char*>(fileBytes->c_str()) : nullptr,
                     static_cast<int32_t>(fileBytes->length()));
        file = memory;
    } else {
        file = halcyx::fileManager.open(entPath_, halcyx::openRead);
    }
    if (!file) {
        reportProblem("File does not exist: %s", entPath_.toUtf8().c_str());
        return;
    }
    halcyx::BIStream in(file.get(), true);
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    // The reading is tested before the tag and version, since their values mean nothing after a
    // failed read. Versions 1 and 2 are accepted.
    if (in.failed() || std::strcmp(header.tag.c_str(), "<entity>") != 0 ||
        (header.version != 1 && header.version != 2)) {
        reportProblem("Invalid file format: %s", entPath_.toUtf8().c_str());
        return;
    }
    halcyx::WideString name;
    in.readWideString(name);
    EntityClassRegistry& registry = EntityClassRegistry::global();
    const Entity::ClassType* type = in.failed() ? nullptr : registry.classAt(registry.findClass(name));
    // The template has to be of this entity's exact class, compared by the address of the class
    // object, because an existing entity cannot change its class. An unknown name gives null and
    // is reported below, with the entity unchanged.
    if (type != nullptr && type == &getClassType()) {
        // A name given to this one entity (a placed unit's) is not taken away by a template that has none;
        // a template's own name still reaches every instance.
        const halcyx::WideString ownName = customName_;
        readProperties(in, true, true);
        if (customName_.isEmpty())
            customName_ = ownName;
        return;
    }
    halcyx::reportErrorAt(halcyx::warningChannel, entitySource, 1063, "entity '%s' should be type %s, exiting override",
                          getDisplayName().toUtf8().c_str(), name.toUtf8().c_str());
}

// Copies the entity by writing its properties to memory and reading them into a new one of the
// same class. On failure it returns the null handle, and a copy already made is destroyed first.
EntityHandle Entity::clone()
{
    if (isDestroyed())
        return EntityHandle();
    EntityReadFlags::Scoped cloning(EntityReadFlags::cloning, true);
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    bool written = false;
    {
        // The writer lives in a block of its own, so it is finished before a reader is opened on
        // the same file.
        halcyx::BOStream out(file.get(), true);
        written = writeProperties(out, true);
    }
    if (!written)
        return EntityHandle();
    halcyx::BIStream in(file.get(), true);
    in.seek(0);
    Entity* copy = getClassType().create(true);
    if (copy == nullptr)
        return EntityHandle();
    // Instance data is read as well, so the copy stands at the position of the original, unlike an
    // entity that reads a template.
    if (!copy->readProperties(in, true, false)) {
        copy->destroy();
        return EntityHandle();
    }
    // The copy gets a serial of its own, so the two can be told apart.
    copy->serial = halcyx::MapObjectCore::newSerial();
    copy->templateReloaded_ = templateReloaded_;
    EntityTable* table = EntityTable::current();
    // Reading stored the tag in the copy without registering it, and postLoad is not called here,
    // so the new handle is entered directly.
    if (table != nullptr && !tagName_.isEmpty())
        table->addTagged(tagName_, copy->handle());
    return copy->handle();
}

void Entity::printMessage(const halcyx::WideString& text)
{
    // The text is passed as an argument and not as the format, so a percent sign in a name is
    // printed and not interpreted.
    halcyx::reportErrorAt(halcyx::warningChannel, entitySource, 1313, "%s", text.toUtf8().c_str());
    if (EntityWorld* current = world())
        current->postEntityMessage(ownHandle_, messageColour(), text);
}

const Entity::ClassType& Entity::getClassType()
{
    // A derived class has to answer with its own class object: clone creates the copy from it and
    // reloadTemplate compares the template's class with it.
    return ClassTypeEntity;
}

} // namespace kyv
