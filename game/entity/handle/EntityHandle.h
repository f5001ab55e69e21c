#pragma once
// A reference to an entity that survives the entity: the index of its slot
// in the current entity table and the serial number the slot had when the
// handle was made. Once the entity is destroyed the slot's serial moves on,
// and the handle dereferences to the null entity of slot 0.
#include <cstdint>

#include "game/entity/handle/EntityTableSlot.h"

namespace kyv {

class Entity;

class EntityHandle {
public:
    // The null handle (index 0, serial 0).
    constexpr EntityHandle() = default;
    // The handle of a slot index and serial.
    constexpr EntityHandle(uint16_t index, uint16_t serial) : serial_(serial), index_(index) {}
    // The handle of the 32-bit form (index in the high 16 bits, serial in the low 16 bits).
    static constexpr EntityHandle fromValue(uint32_t value)
    {
        return EntityHandle(static_cast<uint16_t>(value >> 16), static_cast<uint16_t>(value & 0xFFFFu));
    }

    // Copies both words of another handle.
    void assign(EntityHandle other) { *this = other; }
    // The handle of an entity: its table index and that slot's current serial; null for null.
    // (A template because the entity's class is complete only in the libraries above this one.)
    template <class EntityType> void setEntity(const EntityType* entity)
    {
        if (entity == nullptr) {
            *this = EntityHandle();
            return;
        }
        index_ = entity->tableIndex();
        serial_ = index_ < slotCount_ ? slots_[index_].serial : 0;
    }

    // The entity; a stale handle (or one past the table) becomes null and answers the null entity.
    Entity* get()
    {
        if (index_ < slotCount_ && slots_[index_].serial == serial_)
            return slots_[index_].entity;
        *this = EntityHandle();
        return slots_[0].entity;
    }
    // Shorthand for get().
    Entity* operator->() { return get(); }
    // True when the index is not 0 and the serial equals the slot's (false past the table).
    bool isValid() const { return index_ != 0 && index_ < slotCount_ && slots_[index_].serial == serial_; }
    // True for the null handle.
    constexpr bool isNull() const { return index_ == 0 && serial_ == 0; }
    // The index word.
    constexpr uint16_t index() const { return index_; }
    // The serial word.
    constexpr uint16_t serial() const { return serial_; }
    // The 32-bit form: index x 65536 + serial.
    constexpr uint32_t value() const { return (static_cast<uint32_t>(index_) << 16) | serial_; }

    // Both words equal.
    friend constexpr bool operator==(EntityHandle a, EntityHandle b)
    {
        return a.index_ == b.index_ && a.serial_ == b.serial_;
    }
    friend constexpr bool operator!=(EntityHandle a, EntityHandle b) { return !(a == b); }

    // Makes handles resolve through a table's slots (at least one: slot 0 holds the null
    // entity). The entity table calls this when it becomes current and whenever it moves.
    static void setCurrentSlots(EntityTableSlot* slots, uint32_t count);
    // Makes handles resolve through the stand-in slot again, whose entity is a null
    // entity outside every table (installed by the entity library).
    static void clearCurrentSlots();
    // The slots handles resolve through now.
    static const EntityTableSlot* currentSlots() { return slots_; }
    // Installs the null entity that answers while no table is current.
    static void setDetachedNullEntity(Entity* entity);

private:
    uint16_t serial_ = 0;
    uint16_t index_ = 0;

    static EntityTableSlot* slots_;
    static uint32_t slotCount_;
};

static_assert(sizeof(EntityHandle) == 4, "an entity handle is two 16-bit words");

} // namespace kyv
