/*
 * Keeps track of the current world and translates stream numbers into entities. A number is a
 * position in streamIndexMap_, so resetStreamNumbering starts a run and recordStreamIndex must
 * then be called in number order.
 */
#include "game/entity/EntityWorld.h"

#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

EntityWorld* EntityWorld::current_ = nullptr;
uint64_t EntityWorld::generation_ = 0;

EntityWorld::~EntityWorld()
{
    // Counted even when another world is current, so results cached against the generation are
    // dropped at any world's end.
    ++generation_;
    if (current_ == this)
        current_ = nullptr;
}

EntityWorld* EntityWorld::current()
{
    return current_;
}

void EntityWorld::makeCurrentEntityWorld()
{
    ++generation_;
    current_ = this;
}

void EntityWorld::printGameMessage(const halcyx::WideString& text)
{
    HX_WARNING("%s", text.toUtf8().c_str());
}

void EntityWorld::recordStreamIndex(EntityHandle handle)
{
    streamIndexMap_.push_back(handle.index());
}

EntityHandle EntityWorld::entityForStreamIndex(int32_t number)
{
    if (number <= 0 || static_cast<size_t>(number) >= streamIndexMap_.size())
        return EntityHandle();
    const int32_t index = streamIndexMap_[static_cast<size_t>(number)];
    EntityTable* table = EntityTable::current();
    if (index <= 0 || table == nullptr || static_cast<uint32_t>(index) >= table->slotCount())
        return EntityHandle();
    Entity* entity = table->slot(static_cast<uint32_t>(index)).entity;
    // The map keeps slot indexes without serials, so an emptied slot or a destroyed entity must be
    // ruled out here.
    if (entity == nullptr || entity == &table->nullEntity() || entity->isDestroyed())
        return EntityHandle();
    return entity->handle();
}

void EntityWorld::resetStreamNumbering()
{
    // The 0 fills position 0, so the first recorded entity gets number 1, matching the counter.
    streamIndexMap_.assign(1, 0);
    nextStreamNumber_ = 1;
}

} // namespace kyv
