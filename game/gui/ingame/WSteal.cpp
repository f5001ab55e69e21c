/*
 * Turns clicks and drops on the victim's rows into theft orders. Both handlers first check that
 * the event is live and that item and victim are valid, then settle a count and meet in steal(),
 * which hands the order to the client. The thief is not stored here but read from the world view's
 * selection whenever an order is made, so orders follow the current selection.
 */
#include "game/gui/ingame/WSteal.h"

#include "common/WKYVPullDownList.h"
#include "game/entity/Entity.h"
#include "game/gui/IIDragDropEvent.h"
#include "game/gui/IIMouseEvent.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WSquadEquip.h"
#include "game/net/Client.h"
#include "game/widgets/WInvActor.h"
#include "game/widgets/WMoveStackInput.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/window/WWindowManager.h"
#include "halcyx/window/WindowWatch.h"

namespace kyv {

WSteal::WSteal(halcyx::WWindow* parent, Client* client, WGameWorld* view) : WItemSourcePanel(parent, client, view)
{
    makeGrid(halcyx::EventCallback(this, &WSteal::onVictimRowMouse),
             halcyx::EventCallback(this, &WSteal::onVictimRowDrop));
    inventoryPanel_->categoryList()->hide();
}

WSteal::~WSteal() = default;

EntityHandle WSteal::thief() const
{
    return view_ != nullptr ? view_->singleSelectedActor() : EntityHandle();
}

void WSteal::onUpdate()
{
    // The base update runs only while follow() reports true; otherwise the rest of the frame's
    // work is skipped.
    if (follow(victim_))
        WPicture::onUpdate();
}

void WSteal::steal(EntityHandle thief, EntityHandle item, int32_t count)
{
    // Without a single thief there is nobody to carry the order out.
    if (client_ == nullptr || !thief.isValid() || count <= 0)
        return;
    client_->commandSteal(thief, victim_, item, count);
}

void WSteal::onVictimRowMouse(const IIMouseEvent& event)
{
    EntityHandle item = event.item;
    // Button 2 alone counts, and presses marked as double are ignored.
    if (!event.isLive() || !item.isValid() || !victim_.isValid() || event.button != 2 || event.isDouble != 0)
        return;
    steal(thief(), item, availableCount(item));
}

void WSteal::onVictimRowDrop(const IIDragDropEvent& event)
{
    EntityHandle item = event.item;
    if (!event.isLive() || !item.isValid() || !victim_.isValid())
        return;
    WGameMain* main = WGameMain::current;
    WSquadEquip* equip = main != nullptr ? main->equipScreen() : nullptr;
    if (equip == nullptr || !equip->containsWindow(event.target()))
        return;
    // The question for the count may outlast this window, so the watch is asked before any member
    // is used again.
    halcyx::WindowWatch self(this);
    const int32_t count = WMoveStackInput::askCount(manager(), thief(), item, 0);
    if (!self.alive())
        return;
    // The thief is asked again: the selection may have changed while the count was asked.
    steal(thief(), item, count);
}

} // namespace kyv
