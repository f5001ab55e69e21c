#pragma once
// "toolbar param changed": a row of the property bar was edited. It carries
// the row index, a copy of the row's record as it was at the edit and the
// bar's build number, so it stays valid however the bar changes before it
// is delivered (the bar drops it when its rows were rebuilt meanwhile).
#include <cstdint>
#include <memory>

#include "game/entity/stream/ToolBarParam.h"
#include "halcyx/event/Event.h"

namespace halcyx {
class WWindow;
}

namespace kyv {

class ToolBarParamChangedEvent : public halcyx::Event {
public:
    static const int32_t eventTypeId;

    // The control that changed, the row index, the row's record and the bar's build number.
    ToolBarParamChangedEvent(halcyx::WWindow* source, int32_t index, const ToolBarParam& param, uint32_t rebuild)
        : source(source), index(index), param(param), rebuild(rebuild)
    {
    }
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same fields (the record copied).
    std::unique_ptr<halcyx::Event> clone() const override;

    halcyx::WWindow* source; // compared, never followed: the control may be gone at delivery
    int32_t index;
    ToolBarParam param;
    uint32_t rebuild;
};

} // namespace kyv
