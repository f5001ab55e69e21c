/*
 * Turns clicks and drops on a source entity's inventory rows into take orders for the client.
 * onUpdate checks the source each time and leaves the panel when it is gone, closed or a vehicle
 * the equipped actor is not in. The row handlers pick an actor and a count and pass both to take,
 * which drops orders that can't be carried out. Nothing is moved here; the panel just sends
 * commands.
 */
#include "game/gui/ingame/WLoot.h"

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "game/entity/Entity.h"
#include "game/gui/IIDragDropEvent.h"
#include "game/gui/IIMouseEvent.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WSquadEquip.h"
#include "game/gui/ingame/WSquadMember.h"
#include "game/net/Client.h"
#include "game/widgets/WInvActor.h"
#include "game/widgets/WMoveStackInput.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/window/WWindowManager.h"
#include "halcyx/window/WindowWatch.h"

namespace kyv {

using halcyx::Point;
using halcyx::WideString;

WLoot::WLoot(halcyx::WWindow* parent, Client* client, WGameWorld* view) : WItemSourcePanel(parent, client, view)
{
    makeGrid(halcyx::EventCallback(this, &WLoot::onSourceRowMouse), halcyx::EventCallback(this, &WLoot::onSourceRowDrop));
    new WKYVButton(this, Point{42, 432}, halcyx::EventCallback(this, &WLoot::onTakeAll),
                   language.guiText().get(WideString("equipMenu_takeAll")), WKYVButton::Small);
}

WLoot::~WLoot() = default;

void WLoot::onUpdate()
{
    // On false the handle is invalid and follow has already left the panel mode, so source_ must
    // not be read below.
    if (!follow(source_))
        return;
    WGameMain* main = WGameMain::current;
    Entity* source = source_.get();
    if (source->getCurrentAction().compare(WideString("Closed")) == 0) {
        if (main != nullptr)
            main->setMode(WGameMain::ModeNone);
        return;
    }
    // For a vehicle that isn't dead, the actor on the equipment screen has to be in that same
    // vehicle. Otherwise the loot side goes and the equipment screen stays. A dead vehicle is
    // exempt and can be looted from outside.
    if (source->isVehicle() && main != nullptr && !source->isDead()) {
        if (WSquadEquip* equip = main->equipScreen()) {
            if (equip->actor().get()->vehicle() != source_) {
                main->setMode(WGameMain::ModeEquipment);
                return;
            }
        }
    }
    WPicture::onUpdate();
}

// A count of 0 ends here without a command, as when availableCount finds the whole stack held
// back.
void WLoot::take(EntityHandle actor, EntityHandle item, int32_t count)
{
    // Without an acting actor there is nobody to carry the order out.
    if (client_ == nullptr || !actor.isValid() || count <= 0)
        return;
    client_->commandTake(actor, source_, item, count);
}

void WLoot::onSourceRowMouse(const IIMouseEvent& event)
{
    EntityHandle item = event.item;
    // Only a single press of button 2 takes at once, and it takes the available part of the stack
    // without asking.
    if (!event.isLive() || !item.isValid() || !source_.isValid() || event.button != 2 || event.isDouble != 0)
        return;
    take(view_ != nullptr ? view_->selectedActor() : EntityHandle(), item, availableCount(item));
}

void WLoot::onSourceRowDrop(const IIDragDropEvent& event)
{
    EntityHandle item = event.item;
    if (!event.isLive() || !item.isValid() || !source_.isValid())
        return;
    halcyx::WWindow* target = event.target();
    // The count dialog's modal loop may close this panel: afterwards only copies are used.
    halcyx::WindowWatch self(this);
    WGameMain* main = WGameMain::current;
    WSquadEquip* equip = main != nullptr ? main->equipScreen() : nullptr;
    if (equip != nullptr && equip->containsWindow(target)) {
        // A drop on the equipment screen goes to the actor selected in the world view, while a
        // drop on a squad member goes to that member.
        const EntityHandle actor = view_ != nullptr ? view_->selectedActor() : EntityHandle();
        const int32_t count = WMoveStackInput::askCount(manager(), actor, item, 0);
        if (!self.alive())
            return;
        take(actor, item, count);
    }
    if (const auto* member = dynamic_cast<const WSquadMember*>(target)) {
        const EntityHandle actor = member->member();
        const int32_t count = WMoveStackInput::askCount(this, actor, item, 0);
        if (!self.alive())
            return;
        take(actor, item, count);
    }
}

// No item or count is chosen here; the client gets just the actor and the source.
void WLoot::onTakeAll(const halcyx::ButtonPressEvent&)
{
    const EntityHandle actor = view_ != nullptr ? view_->selectedActor() : EntityHandle();
    if (client_ == nullptr || !actor.isValid() || !source_.isValid())
        return;
    client_->commandTakeAll(actor, source_);
}

} // namespace kyv
