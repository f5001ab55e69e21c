/*
 * Keeps entities in a growing array of slots and hands out handles made of a slot index and a
 * serial; a handle whose serial no longer matches its slot leads to the null entity. Slot 0 and
 * empty slots point at that null entity, and nextFree links the empty slots into a chain ended by
 * 0. Destroying happens in two steps: destroyEntity makes the handle stale and queues the entity,
 * purgeDestroyedEntities deletes it and frees the slot. The current table publishes its array to
 * EntityHandle. Restoring runs beginRestore, restoreSlot, placeRestored, finishRestore, in that
 * order.
 */
#include "game/entity/EntityTable.h"

#include <algorithm>
#include <string>

#include "game/entity/Entity.h"
#include "game/entity/EntityWorld.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

// Does not own the table; null until makeCurrent runs and again once the current table is
// destroyed.
EntityTable* EntityTable::current_ = nullptr;

namespace {

// The source the table's reports name: the world's entity unit.
constexpr const char* worldEntitiesSource = "game/world/world-entities";

// Entity operations reach the current table: a table that walks its entities
// and calls them is current for the walk.
class CurrentForWalk {
public:
    explicit CurrentForWalk(EntityTable& table) : previous_(EntityTable::current()), table_(table)
    {
        // previous_ was already read in the initializer list, before this call replaces the
        // current table.
        table_.makeCurrent();
    }
    ~CurrentForWalk()
    {
        // Nothing is put back when this table was current already or when no table was; in the
        // second case it stays current after the walk.
        if (previous_ != nullptr && previous_ != &table_)
            previous_->makeCurrent();
    }
    CurrentForWalk(const CurrentForWalk&) = delete;
    CurrentForWalk& operator=(const CurrentForWalk&) = delete;

private:
    EntityTable* previous_;
    EntityTable& table_;
};

} // namespace

EntityTable::EntityTable() : nullEntity_(std::make_unique<Entity>()), slots_(1)
{
    // Slot 0 is filled here, so even a table without entities has something to answer from lookup.
    resetNullEntity();
}

EntityTable::~EntityTable()
{
    // Handles are cut off before the entities are deleted, so they no longer read the array while
    // it is torn down.
    if (current_ == this) {
        current_ = nullptr;
        EntityHandle::clearCurrentSlots();
    }
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        // Slots own their entities through raw pointers, while the null entity that fills the
        // empty ones belongs to nullEntity_ and must not be deleted here. Entities still queued
        // for the sweep sit in their slots too, so this loop covers them.
        if (slots_[i].entity != nullEntity_.get())
            std::unique_ptr<Entity> owned(slots_[i].entity);
    }
}

EntityTable* EntityTable::current()
{
    return current_;
}

void EntityTable::makeCurrent()
{
    current_ = this;
    publishSlots();
}

// EntityHandle keeps a raw pointer and a count, so this has to run after each resize of slots_,
// which may move the array. For a table that is not current it does nothing.
void EntityTable::publishSlots()
{
    if (current_ == this)
        EntityHandle::setCurrentSlots(slots_.data(), slotCount());
}

// Doubles the table, to at least FirstSize and at most MaxSlots, and chains the new slots in
// rising order. Growing from 1024 to 2048 links 1024 to 1025 and so on up to 2047, whose nextFree
// is 0. Answers false when the table is already at its limit.
bool EntityTable::grow()
{
    const uint32_t oldSize = slotCount();
    if (oldSize >= MaxSlots || oldSize == 0)
        return false;
    const uint32_t newSize = std::min(std::max(2 * oldSize, FirstSize), MaxSlots);
    slots_.resize(newSize);
    for (uint32_t i = oldSize; i < newSize; ++i) {
        slots_[i].entity = nullEntity_.get();
        slots_[i].serial = 0;
        slots_[i].nextFree = i + 1 < newSize ? static_cast<uint16_t>(i + 1) : 0;
    }
    // This overwrites the head of the chain, so grow may run only when the chain is empty, as
    // addEntity checks.
    freeSlot_ = static_cast<uint16_t>(oldSize);
    publishSlots();
    return true;
}

// Takes ownership: on success the slot owns the entity, and on failure the entity is deleted with
// the parameter and null is returned.
Entity* EntityTable::addEntity(std::unique_ptr<Entity> entity)
{
    if (!entity)
        return nullptr;
    if (freeSlot_ == 0)
        grow();
    // A full table (65536 slots) or a broken free chain: slot 0 is never handed out.
    if (freeSlot_ == 0 || freeSlot_ >= slotCount()) {
        halcyx::reportErrorAt(halcyx::warningChannel, worldEntitiesSource, __LINE__, "Invalid entity allocation index");
        return nullptr;
    }
    const uint16_t index = freeSlot_;
    EntityTableSlot& slot = slots_[index];
    freeSlot_ = slot.nextFree;
    slot.nextFree = 0;
    // The slot's serial stays: a reused slot hands out a serial above its last occupant's.
    Entity* added = entity.release();
    slot.entity = added;
    added->tileIndex = index;
    added->ownHandle_ = EntityHandle(index, slot.serial);
    return added;
}

// Ignores slot 0, an index out of range, a stale handle and an entity destroyed before, so an
// entity is queued once.
void EntityTable::destroyEntity(EntityHandle handle)
{
    const uint16_t index = handle.index();
    if (index == 0 || index >= slotCount() || slots_[index].serial != handle.serial())
        return;
    Entity* entity = slots_[index].entity;
    if (entity == nullEntity_.get() || entity->isDestroyed())
        return;
    destroyed_.push_back(entity);
    entity->destroyed_ = 1;
    // Handles given out before stop matching now, while the entity itself stays in its slot and
    // readable until the sweep.
    ++slots_[index].serial;
}

void EntityTable::purgeDestroyedEntities()
{
    // The entries of the map's object lists that name a swept entity are
    // pointed at the null entity by the world, which holds the map.
    while (!destroyed_.empty()) {
        Entity* entity = destroyed_.front();
        // Taken off the queue before it is freed; the loop tests the queue again each time, so
        // entities queued meanwhile are swept as well.
        destroyed_.pop_front();
        freeEntity(entity);
    }
}

// Deletes the entity at once, queued or not, and puts its slot at the head of the free chain, so
// the next addEntity reuses it. The serial rises here too: an entity with serial 0 that is
// destroyed and then swept leaves 2 for the next occupant, one freed directly leaves 1.
void EntityTable::freeEntity(Entity* entity)
{
    if (entity == nullptr || entity == nullEntity_.get() || entity->tableIndex() == 0)
        return;
    const uint16_t index = entity->tableIndex();
    if (index >= slotCount() || slots_[index].entity != entity)
        return; // not an entity of this table
    // An entity freed while it waits for the sweep must not be deleted twice.
    destroyed_.erase(std::remove(destroyed_.begin(), destroyed_.end(), entity), destroyed_.end());
    std::unique_ptr<Entity> owned(entity);
    owned.reset();
    // The reference is taken after the deletion, so it holds even if the entity's destructor made
    // the table grow.
    EntityTableSlot& slot = slots_[index];
    slot.entity = nullEntity_.get();
    ++slot.serial;
    slot.nextFree = freeSlot_;
    freeSlot_ = index;
}

// Resets the null entity in place, so pointers to it in other slots stay valid. Its name and
// identity are set after init, so nothing init writes to them remains.
void EntityTable::resetNullEntity()
{
    Entity& null = *nullEntity_;
    null.init();
    null.displayName_ = halcyx::WideString("nullEntity");
    null.tileIndex = 0;
    null.ownHandle_ = EntityHandle();
    null.destroyed_ = 1;
    slots_[0].entity = &null;
    slots_[0].nextFree = 0;
    slots_[0].serial = 0;
}

void EntityTable::reset()
{
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        if (slots_[i].entity != nullEntity_.get())
            std::unique_ptr<Entity> owned(slots_[i].entity);
    }
    // The queued entities were still in their slots and the loop above has deleted them, so the
    // pointers are just dropped.
    destroyed_.clear();
    // Serials start again at 0, so old handles could name new entities: the registry goes too.
    tagRegistry_.clear();
    freeSlot_ = 0;
    slots_.resize(1);
    resetNullEntity();
    publishSlots();
}

// Empties the table and sizes it for count slots, slot 0 included; a count of 0 becomes 1. The
// free chain stays empty until finishRestore sets its head.
void EntityTable::beginRestore(uint32_t count)
{
    reset();
    count = std::min(std::max(count, 1u), MaxSlots);
    slots_.resize(count);
    for (uint32_t i = 1; i < count; ++i) {
        slots_[i].entity = nullEntity_.get();
        slots_[i].nextFree = 0;
        slots_[i].serial = 0;
    }
    publishSlots();
}

// Must run before placeRestored for the same index, which builds the entity's handle from the
// serial stored here.
void EntityTable::restoreSlot(uint16_t index, uint16_t nextFree, uint16_t serial)
{
    if (index == 0 || index >= slotCount())
        return;
    slots_[index].nextFree = nextFree;
    slots_[index].serial = serial;
}

// Takes ownership of the entity. With an index of 0 or out of range the entity is deleted, and a
// different entity already in the slot is deleted before it is replaced.
void EntityTable::placeRestored(uint16_t index, Entity* entity)
{
    if (entity == nullptr || index == 0 || index >= slotCount()) {
        std::unique_ptr<Entity> owned(entity == nullEntity_.get() ? nullptr : entity);
        return;
    }
    if (slots_[index].entity != nullEntity_.get() && slots_[index].entity != entity)
        std::unique_ptr<Entity> old(slots_[index].entity);
    slots_[index].entity = entity;
    entity->tileIndex = index;
    entity->ownHandle_ = EntityHandle(index, slots_[index].serial);
}

// Accepts the stored free chain if it stays in range, visits no slot twice and meets only empty
// slots; otherwise it builds a new one and answers false. With 5 slots, an entity in slot 2 and a
// stored chain 3, 1, 3, the second 3 reveals the loop, and the new chain is 1, 3, 4.
bool EntityTable::finishRestore(uint16_t freeHead)
{
    const uint32_t count = slotCount();
    std::vector<uint8_t> seen(count, 0);
    bool sound = true;
    for (uint32_t at = freeHead; at != 0; at = slots_[at].nextFree) {
        // The range test comes first because the other two index arrays with at.
        if (at >= count || seen[at] || slots_[at].entity != nullEntity_.get()) {
            sound = false;
            break;
        }
        seen[at] = 1;
    }
    if (sound) {
        freeSlot_ = freeHead;
        return true;
    }
    // The stored chain cannot be trusted: every empty slot joins a new one, lowest first.
    freeSlot_ = 0;
    // Going downwards and adding at the head leaves the lowest empty slot first.
    for (uint32_t i = count - 1; i >= 1; --i) {
        if (slots_[i].entity != nullEntity_.get()) {
            slots_[i].nextFree = 0;
            continue;
        }
        slots_[i].nextFree = freeSlot_;
        freeSlot_ = static_cast<uint16_t>(i);
    }
    return false;
}

// Destroys and sweeps the entities on the map first; what still fills a slot afterwards is
// reported as a leak and destroyed as well.
void EntityTable::clearEntities()
{
    CurrentForWalk walk(*this);
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        Entity* entity = slots_[i].entity;
        if (entity != nullEntity_.get() && entity->isOnMap())
            entity->destroy();
    }
    purgeDestroyedEntities();
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        Entity* entity = slots_[i].entity;
        if (entity == nullEntity_.get())
            continue;
        // The message below can still read the entity, since destroyEntity only queues it and the
        // purge after the loop deletes it. A quantity below 1 is shown as 1.
        entity->destroy();
        // A leak is a game message of the world (its log line included).
        const std::string leak = "Leak: " + std::to_string(std::max(entity->getQuantity(), 1)) + " x <" +
            entity->className().toUtf8() + "> " + entity->getName().toUtf8();
        if (EntityWorld* world = EntityWorld::current())
            world->printGameMessage(halcyx::WideString::fromUtf8(leak.c_str()));
        else
            halcyx::reportErrorAt(halcyx::warningChannel, worldEntitiesSource, __LINE__, "%s", leak.c_str());
    }
    purgeDestroyedEntities();
    // Only slot 0 stays: it always holds the null entity, so a handle never reads outside
    // the table and the next allocation grows the table from slot 1 again. The table and
    // the registry then start over as after reset.
    reset();
}

// Appends to out without clearing it. Entities waiting for the sweep are included, with the serial
// their slot got when they were destroyed.
void EntityTable::collectEntityHandles(std::vector<EntityHandle>& out) const
{
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        if (slots_[i].entity != nullEntity_.get())
            out.push_back(EntityHandle(static_cast<uint16_t>(i), slots_[i].serial));
    }
}

int32_t EntityTable::countEntities() const
{
    int32_t count = 0;
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        if (slots_[i].entity != nullEntity_.get())
            ++count;
    }
    return count;
}

// Never answers a null pointer: an index out of range, a stale serial or an empty slot gives the
// null entity, so callers can use the result without a test.
Entity* EntityTable::lookup(EntityHandle handle) const
{
    const uint16_t index = handle.index();
    if (index < slotCount() && slots_[index].serial == handle.serial())
        return slots_[index].entity;
    return nullEntity_.get();
}

// Searches the slots after the handle, then wraps round to the start. With a class in slots 3 and
// 7, 3 leads to 7 and 7 back to 3; an entity that is alone in its class gets its own handle back.
EntityHandle EntityTable::findNextOfClass(EntityHandle handle) const
{
    const Entity* entity = lookup(handle);
    // A stale handle is the null handle: the search starts at slot 1.
    const uint32_t start = entity == nullEntity_.get() ? 1 : handle.index() + 1u;
    const halcyx::WideString& name = entity->className();
    auto matches = [&](uint32_t i) {
        return slots_[i].entity != nullEntity_.get() && slots_[i].entity->className() == name;
    };
    for (uint32_t i = start; i < slotCount(); ++i) {
        if (matches(i))
            return EntityHandle(static_cast<uint16_t>(i), slots_[i].serial);
    }
    for (uint32_t i = 0; i < slotCount(); ++i) {
        if (matches(i))
            return EntityHandle(static_cast<uint16_t>(i), slots_[i].serial);
    }
    return EntityHandle();
}

void EntityTable::addTagged(const halcyx::WideString& name, EntityHandle handle)
{
    if (!name.isEmpty())
        tagRegistry_.emplace(name, handle); // after the entries of the same name
}

// Removes each entry with this name and handle, so a pair registered twice goes in one call.
void EntityTable::removeTagged(const halcyx::WideString& name, EntityHandle handle)
{
    if (name.isEmpty())
        return;
    auto [it, end] = tagRegistry_.equal_range(name);
    while (it != end)
        it = it->second == handle ? tagRegistry_.erase(it) : std::next(it);
}

// Replaces the contents of out. The handles come as registered, so one may be stale by now and
// should go through lookup.
void EntityTable::findTaggedEntities(const halcyx::WideString& name, std::vector<EntityHandle>& out) const
{
    out.clear();
    if (name.isEmpty())
        return;
    auto [it, end] = tagRegistry_.equal_range(name);
    for (; it != end; ++it)
        out.push_back(it->second);
}

// The index must name an existing slot. Three destroyed items in slot 12 give the class name after
// "12.", empty brackets for the player, then "x 3 - *destroyed* " and the name.
void EntityTable::printEntityLine(uint32_t index) const
{
    Entity* entity = slots_[index].entity;
    std::string text;
    const int32_t quantity = entity->getQuantity();
    if (quantity > 1)
        text += "x " + std::to_string(quantity) + " ";
    if (entity->isDestroyed())
        text += "- *destroyed* ";
    text += entity->getName().toUtf8();
    // A controller names the player it serves.
    std::string player;
    if (entity->isController())
        if (EntityWorld* world = EntityWorld::current())
            player = world->playerNameOf(entity->playerIndex()).toUtf8();
    halcyx::reportErrorAt(halcyx::warningChannel, worldEntitiesSource, __LINE__, "%u. %s (%s) %s", index,
                          entity->className().toUtf8().c_str(), player.c_str(), text.c_str());
}

void EntityTable::printEntities() const
{
    halcyx::reportErrorAt(halcyx::warningChannel, worldEntitiesSource, __LINE__, "=== printing entities ===");
    for (uint32_t i = 1; i < slotCount(); ++i) {
        if (slots_[i].entity != nullEntity_.get())
            printEntityLine(i);
    }
    halcyx::reportErrorAt(halcyx::warningChannel, worldEntitiesSource, __LINE__, "=========================");
}

// Sets reached_ on the entities on the map and on whatever they own, directly or through others. A
// unit on the map in slot 5 with a bag in slot 9 that holds an item in slot 2 marks all three,
// although the loop has already passed slot 2.
void EntityTable::markReachable()
{
    for (EntityTableSlot& slot : slots_)
        slot.entity->reached_ = 0;
    // Also keeps empty slots from being taken as starting points, since they point at the null
    // entity.
    nullEntity_->reached_ = 1; // stale links end here
    std::vector<Entity*> pending;
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        Entity* entity = slots_[i].entity;
        if (entity->reached_ == 0 && entity->isOnMap()) {
            entity->reached_ = 1;
            pending.push_back(entity);
        }
        while (!pending.empty()) {
            Entity* owner = pending.back();
            pending.pop_back();
            std::vector<EntityHandle> owned;
            owner->collectOwnedEntities(owned);
            for (EntityHandle handle : owned) {
                Entity* next = lookup(handle);
                if (next->reached_ == 0) {
                    // Marked when pushed, not when popped, so an entity enters the list once and
                    // owners that name each other cannot loop.
                    next->reached_ = 1;
                    pending.push_back(next);
                }
            }
        }
    }
}

void EntityTable::printLeakedEntities()
{
    // The flags hold the state of the last marking, so they are computed afresh before they are
    // read.
    markReachable();
    halcyx::reportErrorAt(halcyx::warningChannel, worldEntitiesSource, __LINE__, "=== printing leaked entities ===");
    for (uint32_t i = 1; i < slotCount(); ++i) {
        const Entity* entity = slots_[i].entity;
        if (entity != nullEntity_.get() && entity->reached_ == 0 && !entity->isDestroyed())
            printEntityLine(i);
    }
    halcyx::reportErrorAt(halcyx::warningChannel, worldEntitiesSource, __LINE__, "=========================");
}

void EntityTable::deleteLeakedEntities()
{
    CurrentForWalk walk(*this);
    // Marked once, before anything is destroyed: what a CombatFX deleted below owns still counts
    // as reached in this run.
    markReachable();
    halcyx::reportErrorAt(halcyx::warningChannel, worldEntitiesSource, __LINE__, "=== deleting leaked entities ===");
    const halcyx::WideString combatEffect("CombatFX");
    for (uint32_t i = 1; i < slotCount(); ++i) {
        Entity* entity = slots_[i].entity;
        // An entity may have been destroyed along with an earlier one in this loop, as it keeps
        // its slot until the next purge.
        if (entity == nullEntity_.get() || entity->isDestroyed())
            continue;
        if (entity->reached_ == 0) {
            // Printed before destroy, so the line shows the entity as it was found.
            printEntityLine(i);
            entity->destroy();
        } else if (entity->className() == combatEffect) {
            halcyx::reportErrorAt(halcyx::warningChannel, worldEntitiesSource, __LINE__, "deleting CombatFX aswell");
            entity->destroy();
        }
    }
    halcyx::reportErrorAt(halcyx::warningChannel, worldEntitiesSource, __LINE__, "=========================");
}

} // namespace kyv
