#pragma once
// The steal window: the right-hand panel of mode 5 beside the thief's
// equipment screen. It shows the victim's inventory (every category: the
// pull-down is hidden) and figure, and turns right clicks and drops onto the
// equipment screen into steal commands for the one selected thief; the
// thief's actor decides whether the theft works. It offers no Take All and
// closes the panels when the victim goes.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "game/gui/ingame/WItemSourcePanel.h"

namespace kyv {

class IIDragDropEvent;
class IIMouseEvent;

class WSteal : public WItemSourcePanel {
public:
    // The background "gui/back/rloot", the victim's grid and the victim's figure; no victim yet.
    WSteal(halcyx::WWindow* parent, Client* client, WGameWorld* view);
    ~WSteal() override;

    // Follows the victim; closes the panels when it is gone.
    void onUpdate() override;

    // The victim's cells: a right click steals the available count, a drop on the equipment screen asks it.
    void onVictimRowMouse(const IIMouseEvent& event);
    void onVictimRowDrop(const IIDragDropEvent& event);
    // Queues the theft for the thief: nothing without one, or for a count of 0.
    void steal(EntityHandle thief, EntityHandle item, int32_t count);

    EntityHandle victim() const { return victim_; }
    void setVictim(EntityHandle victim) { victim_ = victim; }

private:
    // The one selected living member, else null.
    EntityHandle thief() const;

    EntityHandle victim_;
};

} // namespace kyv
