#include "game/entity/Entity.h"

#include <memory>
#include <string>

#include "game/core/ActorStatus.h"
#include "game/core/Attributes.h"
#include "game/core/Stats.h"
#include "game/core/WeaponMode.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {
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
        destroyed_ = 1;
        displayName_ = halcyx::WideString("nullEntity");
        EntityHandle::setDetachedNullEntity(this);
    }
    ~DetachedNullEntity() override { EntityHandle::setDetachedNullEntity(nullptr); }
};
DetachedNullEntity detachedNullEntity;
} // namespace

const Entity::ClassType Entity::ClassTypeEntity;

Entity* Entity::ClassType::create(bool inWorld) const
{
    auto entity = std::make_unique<Entity>();
    if (!inWorld)
        return entity.release();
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
    if (registered)
        table->removeTagged(tagName_, ownHandle_);
    tagName_ = name;
    if (registered)
        table->addTagged(tagName_, ownHandle_);
}

void Entity::init()
{
    BaseEntity::init();
    ownHandle_.setEntity(this);
    playerIndex_ = 0;
    broken_ = 0;
    removalRequested_ = 0;
    nextEngineThink_ = 0.0f;
    pendingSoundCue_ = -1;
}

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
    if (!BaseEntity::setSequence(name))
        return false;
    // An unscheduled entity shows the first frame at its next update.
    if (nextEngineThink_ == 0.0f)
        nextEngineThink_ = currentWorldTime();
    advanceSequence();
    return true;
}

bool Entity::setSequenceFromParts(const halcyx::WideString& a, const halcyx::WideString& b, const halcyx::WideString& c,
                                  const halcyx::WideString& d)
{
    const halcyx::WideString ab = a + b;
    for (const halcyx::WideString& name : {ab + c + d, ab + c, ab + d, ab}) {
        if (setSequence(name))
            return true;
    }
    // The entity's debug message: class and display name in front of the text.
    const std::string text = "Sequence:" + a.toUtf8() + b.toUtf8() + c.toUtf8() + d.toUtf8() +
        " could not be set for entity:" + displayName_.toUtf8();
    printMessage(className_ + halcyx::WideString(": ") + displayName_ + halcyx::WideString(": ") +
                 halcyx::WideString::fromUtf8(text.c_str()));
    return false;
}

// Steps that a callback starts from inside another step (a sequence set at
// its end, which steps again) nest only this deep, so a sequence that ends
// at once and is set again from its own end cannot recurse without bound.
constexpr uint8_t maxNestedSequenceSteps = 8;

void Entity::advanceSequence()
{
    if (sequenceDepth_ >= maxNestedSequenceSteps)
        return;
    ++sequenceDepth_;
    stepSequence();
    --sequenceDepth_;
}

void Entity::stepSequence()
{
    if (pendingSoundCue_ != -1) {
        const int32_t cue = pendingSoundCue_;
        pendingSoundCue_ = -1;
        playSound(cue);
    }
    const uint32_t serial = sequenceSerial_;
    sequenceFrame = static_cast<uint16_t>(sequenceFrame + 1);
    if (sequenceFrame >= frameList_.size()) {
        onSequenceEnd();
        updateFacing();
        return;
    }
    int32_t codes = 0;
    while (frameList_[sequenceFrame] < 0) {
        // A list of codes that jump or loop back never reaches a frame: the step gives up.
        if (++codes > MaxCodesPerStep)
            return;
        const int16_t code = frameList_[sequenceFrame];
        const size_t first = static_cast<size_t>(sequenceFrame) + 1;
        const size_t operands = static_cast<size_t>(operandCount(code));
        // A code whose operands run past the end ends the sequence without acting.
        if (first + operands > frameList_.size()) {
            sequenceFrame = static_cast<uint16_t>(frameList_.size());
            onSequenceEnd();
            return;
        }
        int16_t operand[3] = {0, 0, 0};
        for (size_t i = 0; i < operands; ++i)
            operand[i] = frameList_[first + i];
        sequenceFrame = static_cast<uint16_t>(first + operands);
        switch (code) {
        case CodeSequenceHook:
            onSequenceHook();
            break;
        case CodeSoundA:
        case CodeSoundB:
        case CodeSoundC:
            if (sequenceRunning_ != 0)
                playSound(code);
            else
                pendingSoundCue_ = code;
            break;
        case CodeAttackAt:
            attack(halcyx::Integer3(operand[0], operand[1], operand[2]));
            break;
        case CodeAttack:
            attack(halcyx::Integer3());
            break;
        case CodeOverlay:
            playOverlay(spriteName_, sequenceName_, orientation);
            break;
        case CodeJump:
            sequenceFrame = static_cast<uint16_t>(operand[0]);
            break;
        case CodeLoop:
            sequenceFrame = 0;
            break;
        case CodeDelay:
            sequenceDelay = static_cast<uint16_t>(operand[0]);
            break;
        case CodePause:
            // The next step starts with the entry after the operand: the frame the pause postpones.
            sequenceFrame = static_cast<uint16_t>(sequenceFrame - 1);
            nextEngineThink_ = currentWorldTime() + static_cast<float>(operand[0]) * 0.001f;
            return;
        default:
            break;
        }
        // A callback that set another sequence has taken that sequence's first step already.
        if (sequenceSerial_ != serial)
            return;
        if (sequenceFrame >= frameList_.size()) {
            onSequenceEnd();
            return;
        }
    }
    animationFrame = static_cast<uint16_t>(frameList_[sequenceFrame]);
    sequenceRunning_ = 1;
    nextEngineThink_ = currentWorldTime() + static_cast<float>(sequenceDelay) * 0.001f;
    updateFacing();
}

float Entity::currentWorldTime()
{
    EntityWorld* world = EntityWorld::current();
    return world != nullptr ? world->entityWorldTime() : 0.0f;
}

void Entity::describeProperties(EntityStream&)
{
}

void Entity::postLoad()
{
    EntityTable* table = EntityTable::current();
    if (table != nullptr && !isDestroyed() && !tagName_.isEmpty())
        table->addTagged(tagName_, ownHandle_);
    if (trap_.isValid())
        trap_.get()->onAttached(EntityHandle(), ownHandle_, 0);
}

void Entity::destroy()
{
    if (isDestroyed())
        return;
    std::vector<EntityHandle> owned;
    collectOwnedEntities(owned);
    for (EntityHandle& handle : owned)
        handle.get()->destroy();
    // Leaving the map waits for the world's map manager.
    if (EntityTable* table = EntityTable::current()) {
        table->removeTagged(tagName_, ownHandle_);
        table->destroyEntity(ownHandle_);
    }
    if (trap_.isValid())
        trap_.get()->destroy();
}

// Always the single-player way until the world tells a multiplayer game apart:
// the entity goes at the first tick at which it is not shown.
void Entity::remove()
{
    removalRequested_ = 1;
}

void Entity::removeWithReason(const halcyx::WideString&)
{
    destroy();
}

void Entity::explode()
{
}

void Entity::reset()
{
    remove();
}

void Entity::update()
{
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
    return &sharedStats;
}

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

bool Entity::clearBroken()
{
    if (broken_ == 0)
        return false;
    broken_ = 0;
    return true;
}

halcyx::Vector3 Entity::controllerReserved16(EntityHandle entity)
{
    return entity.get()->orientation.row(2);
}

bool Entity::appliesSkill(const halcyx::WideString& skill)
{
    return skill == halcyx::WideString("None");
}

halcyx::Vector3 Entity::getPosition()
{
    return position;
}

bool Entity::containerReserved1(EntityHandle item)
{
    return actorReserved91(item) || actorReserved93(item);
}

bool Entity::entityReserved11(EntityHandle item)
{
    return actorReserved92(item) || actorReserved94(item);
}

const Attributes* Entity::getAttributes()
{
    return &sharedAttributes;
}

const Attributes* Entity::actorReserved97()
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
    HX_WARNING("destroying inv");
    inventory.get()->destroy();
}

void Entity::actorReserved112(EntityHandle inventory)
{
    HX_WARNING("destroying inv");
    inventory.get()->destroy();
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

void Entity::setTrap(EntityHandle trap)
{
    trap_ = trap;
}

void Entity::playOverlay(const halcyx::WideString&, const halcyx::WideString&, const halcyx::Matrix3&)
{
}

bool Entity::isOnMap()
{
    return !footprint.isZero();
}

void Entity::collectOwnedEntities(std::vector<EntityHandle>& owned)
{
    if (trap_.isValid())
        owned.push_back(trap_);
}

bool Entity::writePropertyBlock(halcyx::BOStream&)
{
    return true;
}

bool Entity::writeChecksumState(halcyx::BOStream&)
{
    return true;
}

bool Entity::stream(halcyx::Stream&)
{
    return true;
}

// Posting the text as a game message of this entity waits for the world's message queue.
void Entity::printMessage(const halcyx::WideString& text)
{
    HX_WARNING("%s", text.toUtf8().c_str());
}

const Entity::ClassType& Entity::getClassType()
{
    return ClassTypeEntity;
}

} // namespace kyv
