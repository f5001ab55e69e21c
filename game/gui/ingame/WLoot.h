#pragma once
// The loot window: the right-hand panel of mode 4 beside the equipment
// screen. It shows what the acting actor searches (a container, a body, a
// vehicle's load) with its figure, and turns right clicks, drops and Take All
// into take commands for the acting actor (or for the squad member a row is
// dropped on). It never moves items itself; it closes the panels when the
// source goes or is shut, and leaves the equipment screen alone when the
// actor left the vehicle it looted.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "game/gui/ingame/WItemSourcePanel.h"

namespace halcyx {
class ButtonPressEvent;
}

namespace kyv {

class IIDragDropEvent;
class IIMouseEvent;

class WLoot : public WItemSourcePanel {
public:
    // The background "gui/back/rloot", the source's grid, Take All and the source's figure; no source yet.
    WLoot(halcyx::WWindow* parent, Client* client, WGameWorld* view);
    ~WLoot() override;

    // Follows the source; closes the panels when it is gone or shut, or the looted vehicle was left.
    void onUpdate() override;

    // The source's cells: a right click takes the available count, a drop asks it.
    void onSourceRowMouse(const IIMouseEvent& event);
    void onSourceRowDrop(const IIDragDropEvent& event);
    // Takes everything lootable.
    void onTakeAll(const halcyx::ButtonPressEvent& event);
    // Queues the take for an acting actor: nothing without one, or for a count of 0.
    void take(EntityHandle actor, EntityHandle item, int32_t count);

    EntityHandle source() const { return source_; }
    void setSource(EntityHandle source) { source_ = source; }

private:
    EntityHandle source_;
};

} // namespace kyv
