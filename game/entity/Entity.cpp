#include "game/entity/Entity.h"

#include <memory>

#include "game/core/ActorStatus.h"
#include "game/core/Attributes.h"
#include "game/core/Stats.h"
#include "game/core/WeaponMode.h"
#include "game/entity/EntityTable.h"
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
