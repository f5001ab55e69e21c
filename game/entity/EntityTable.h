#pragma once
// The table that owns every entity of a mission. Entities are named by
// handles (slot index and the slot's serial); destroying an entity bumps its
// slot's serial, so every handle to it turns stale at once, and the sweep
// deletes it later, so an entity may destroy itself or others while the
// table is walked. Slot 0 holds the null entity that stale handles answer.
// Also the registry of tag names by which triggers find entities, and the
// diagnostic dumps. Handles resolve through the current table.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "game/entity/handle/EntityTableSlot.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Entity;

class EntityTable {
public:
    // Slot indexes are 16-bit: the table never grows past this many slots.
    static constexpr uint32_t MaxSlots = 65536;
    // The first growth gives this many slots.
    static constexpr uint32_t FirstSize = 1000;

    // One slot: the null entity.
    EntityTable();
    EntityTable(const EntityTable&) = delete;
    EntityTable& operator=(const EntityTable&) = delete;
    // Deletes every entity still held; handles stop resolving through it.
    ~EntityTable();

    // The table handles resolve through (null when none).
    static EntityTable* current();
    // Makes handles resolve through this table.
    void makeCurrent();

    // Puts an entity into a free slot, growing the table when the free chain is empty;
    // answers the entity, or null (the entity deleted) for null or when no slot is left.
    Entity* addEntity(std::unique_ptr<Entity> entity);
    // Marks the entity destroyed and makes every handle to it stale; nothing for a
    // stale or null handle, or an entity already destroyed.
    void destroyEntity(EntityHandle handle);
    // Deletes the destroyed entities in the order of their destruction (the sweep).
    void purgeDestroyedEntities();
    // Deletes one entity of this table and frees its slot for the next allocation.
    void freeEntity(Entity* entity);
    // Re-initialises the null entity and slot 0.
    void resetNullEntity();
    // Deletes every entity and shrinks the table to slot 0.
    void reset();
    // Destroys and deletes every entity, reporting those neither on the map nor top-level (leaks).
    void clearEntities();

    // ---- Restoring a stored slot layout
    // Empties the table to the given number of slots (at least 1, at most MaxSlots), each
    // holding the null entity with serial 0 and no link, and makes the slots visible to handles.
    void beginRestore(uint32_t count);
    // Sets a stored slot's free-chain link and serial (before its entity is read).
    void restoreSlot(uint16_t index, uint16_t nextFree, uint16_t serial);
    // Puts an entity read for a slot into it and takes it over; a null entity leaves the null entity there.
    void placeRestored(uint16_t index, Entity* entity);
    // Takes the stored free-chain head when the chain it starts is sound (every link names an
    // empty slot inside the table, no slot twice); otherwise chains the empty slots in index
    // order. Answers whether the stored chain was kept.
    bool finishRestore(uint16_t freeHead);

    // Appends the handle of every occupied slot but slot 0, in index order.
    void collectEntityHandles(std::vector<EntityHandle>& out) const;
    // The number of slots that hold an entity other than the null entity.
    int32_t countEntities() const;
    // The next entity of the same class after the given one, wrapping round; null when none.
    EntityHandle findNextOfClass(EntityHandle handle) const;
    // The entity a handle names in this table; the null entity when stale or past the end.
    Entity* lookup(EntityHandle handle) const;

    // Registers a handle under a tag name; nothing for an empty name.
    void addTagged(const halcyx::WideString& name, EntityHandle handle);
    // Removes every entry of that name and handle; nothing for an empty name.
    void removeTagged(const halcyx::WideString& name, EntityHandle handle);
    // Replaces the list by the handles registered under a name, in registration order.
    void findTaggedEntities(const halcyx::WideString& name, std::vector<EntityHandle>& out) const;

    // Reports every entity, one line each.
    void printEntities() const;
    // Reports every entity that nothing on the map reaches.
    void printLeakedEntities();
    // Reports and destroys every entity that nothing on the map reaches, and every combat effect.
    void deleteLeakedEntities();

    // The null entity of slot 0.
    Entity& nullEntity() { return *nullEntity_; }
    // The number of slots.
    uint32_t slotCount() const { return static_cast<uint32_t>(slots_.size()); }
    // A slot (index below slotCount).
    const EntityTableSlot& slot(uint32_t index) const { return slots_[index]; }
    // The head of the free chain (0: none).
    uint16_t freeSlot() const { return freeSlot_; }

private:
    // Hands the slots to the handles again after they moved.
    void publishSlots();
    // Grows the table by doubling (at least to FirstSize, at most to MaxSlots); false when full.
    bool grow();
    // Sets the reach mark of every entity the map holds and of all they own.
    void markReachable();
    // Reports one entity's dump line.
    void printEntityLine(uint32_t index) const;

    std::unique_ptr<Entity> nullEntity_;
    std::vector<EntityTableSlot> slots_;
    uint16_t freeSlot_ = 0;
    std::deque<Entity*> destroyed_; // waiting for the sweep, in the order of destruction
    std::multimap<halcyx::WideString, EntityHandle> tagRegistry_;

    static EntityTable* current_;
};

} // namespace kyv
