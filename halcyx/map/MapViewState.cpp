/*
 * Makes and frees the render records of the objects in view. `records_` owns them, while
 * `renderInfos` and `previousInfos` hold plain pointers to them, so freeing a record means
 * dropping it from those lists too.
 */
#include "halcyx/map/MapViewState.h"

#include <algorithm>

#include "halcyx/map/MapObjectCore.h"

namespace halcyx {

MapViewState::MapViewState() = default;

MapViewState::~MapViewState()
{
    freeAllRecords();
}

RenderInfo* MapViewState::createRecord(MapObjectCore& object)
{
    records_.push_back(std::make_unique<RenderInfo>());
    RenderInfo* info = records_.back().get();
    info->dirty = true;
    info->cornersDirty = true;
    info->alpha = -1.0f;
    info->link(object);
    return info;
}

void MapViewState::freeStaleRecords(int32_t currentFrame)
{
    const auto stale = [currentFrame](const RenderInfo* info) {
        return info->frame != currentFrame || info->object == nullptr;
    };
    // This list goes first because the test reads each record, which must still exist.
    std::erase_if(renderInfos, stale);
    std::erase_if(records_, [&](std::unique_ptr<RenderInfo>& info) {
        if (!stale(info.get()))
            return false;
        // Unlinking before the record is destroyed keeps its object from holding a dangling link.
        info->unlink();
        return true;
    });
    previousInfos.clear();
}

void MapViewState::freeAllRecords()
{
    for (std::unique_ptr<RenderInfo>& info : records_)
        info->unlink();
    records_.clear();
    renderInfos.clear();
    previousInfos.clear();
}

} // namespace halcyx
