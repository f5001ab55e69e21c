/*
 * Keeps another entity's inventory grid and figure in step with a handle that the deriving window
 * supplies. That window has to call makeGrid before its first follow, because follow uses both
 * widgets without testing them for null.
 */
#include "game/gui/ingame/WItemSourcePanel.h"

#include <algorithm>

#include "game/entity/Entity.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/widgets/WEntityDisplay.h"
#include "game/widgets/WInvActor.h"

namespace kyv {

using halcyx::Point;
using halcyx::Rect;

WItemSourcePanel::WItemSourcePanel(halcyx::WWindow* parent, Client* client, WGameWorld* view)
    : WPicture(parent, Point{0, 0}, halcyx::WideString("gui/back/rloot")), view_(view), client_(client)
{
    if (image() == nullptr)
        setSize(Point{kWidth, kHeight});
}

WItemSourcePanel::~WItemSourcePanel() = default;

void WItemSourcePanel::makeGrid(const halcyx::EventCallback& rowMouse, const halcyx::EventCallback& rowDrop)
{
    inventoryPanel_ = new WInvActor(this, EntityHandle(), Rect{211, 14, 391, 458}, rowMouse, rowDrop, false);
    entityDisplay_ = new WEntityDisplay(this, Rect{32, 36, 170, 164}, true);
}

// The handle must refer to an existing entity. A stack of 10 with an NLCount of 3 gives 7; a stack
// of 2 with an NLCount of 5 gives 0, not -3.
int32_t WItemSourcePanel::availableCount(EntityHandle item)
{
    Entity* entity = item.get();
    return std::max(entity->getQuantity() - entity->getNLCount(), 0);
}

bool WItemSourcePanel::follow(EntityHandle entity)
{
    // An invalid handle is passed to the grid too, before the panel mode is left.
    inventoryPanel_->setActor(entity);
    if (!entity.isValid()) {
        if (WGameMain::current != nullptr)
            WGameMain::current->setMode(WGameMain::ModeNone);
        return false;
    }
    entityDisplay_->setEntity(inventoryPanel_->actor());
    return true;
}

} // namespace kyv
