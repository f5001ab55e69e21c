#include "game/entity/handle/EntityHandle.h"

namespace kyv {

namespace {
// Answers for every handle while no entity table is current.
EntityTableSlot detachedSlot;
} // namespace

EntityTableSlot* EntityHandle::slots_ = &detachedSlot;
uint32_t EntityHandle::slotCount_ = 1;

void EntityHandle::setCurrentSlots(EntityTableSlot* slots, uint32_t count)
{
    if (slots == nullptr || count == 0) {
        clearCurrentSlots();
        return;
    }
    slots_ = slots;
    slotCount_ = count;
}

void EntityHandle::clearCurrentSlots()
{
    slots_ = &detachedSlot;
    slotCount_ = 1;
}

void EntityHandle::setDetachedNullEntity(Entity* entity)
{
    detachedSlot.entity = entity;
}

} // namespace kyv
