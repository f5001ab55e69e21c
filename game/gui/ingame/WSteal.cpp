#include "game/gui/ingame/WSteal.h"

#include <algorithm>

#include "common/WKYVPullDownList.h"
#include "game/entity/Entity.h"
#include "game/gui/IIDragDropEvent.h"
#include "game/gui/IIMouseEvent.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WSquadEquip.h"
#include "game/net/Client.h"
#include "game/widgets/WEntityDisplay.h"
#include "game/widgets/WInvActor.h"
#include "game/widgets/WMoveStackInput.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/window/WWindowManager.h"
#include "halcyx/window/WindowWatch.h"

namespace kyv {

using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

WSteal::WSteal(halcyx::WWindow* parent, Client* client, WGameWorld* view)
    : WPicture(parent, Point{0, 0}, WideString("gui/back/rloot")), view_(view), client_(client)
{
    if (image() == nullptr)
        setSize(Point{kWidth, kHeight});
    inventoryPanel_ = new WInvActor(this, EntityHandle(), Rect{211, 14, 391, 458},
                                    halcyx::EventCallback(this, &WSteal::onVictimRowMouse),
                                    halcyx::EventCallback(this, &WSteal::onVictimRowDrop), false);
    inventoryPanel_->categoryList()->hide();
    entityDisplay_ = new WEntityDisplay(this, Rect{32, 36, 170, 164}, true);
}

WSteal::~WSteal() = default;

EntityHandle WSteal::thief() const
{
    return view_ != nullptr ? view_->singleSelectedActor() : EntityHandle();
}

void WSteal::onUpdate()
{
    inventoryPanel_->setActor(victim_);
    if (!victim_.isValid()) {
        if (WGameMain::current != nullptr)
            WGameMain::current->setMode(WGameMain::ModeNone);
        return;
    }
    entityDisplay_->setEntity(inventoryPanel_->actor());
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
    if (!event.isLive() || !item.isValid() || !victim_.isValid() || event.button != 2 || event.isDouble != 0)
        return;
    Entity* entity = item.get();
    steal(thief(), item, std::max(entity->getQuantity() - entity->getNLCount(), 0));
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
    halcyx::WindowWatch self(this);
    const int32_t count = WMoveStackInput::askCount(manager(), thief(), item, 0);
    if (!self.alive())
        return;
    // The thief is asked again: the selection may have changed while the count was asked.
    steal(thief(), item, count);
}

} // namespace kyv
