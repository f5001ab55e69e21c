/*
 * Turns clicks and drops on one actor's items into client commands, and keeps the grid, armour
 * slot and right-hand display in step with that actor. Each update asks currentActor whom to show;
 * selectedItem_ is what the player picked and shownItem_ what the display was last told, so the
 * display switches only when they differ. The mouse handlers first pass through eventParties,
 * which yields the actor and item behind an event. Several drops ask for a count in a modal dialog
 * during which the screen can vanish, so handles are copied beforehand and the members left alone
 * afterwards.
 */
#include "game/gui/ingame/WSquadEquip.h"

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVMediumText.h"
#include "game/core/Reason.h"
#include "game/entity/Entity.h"
#include "game/gui/IIDragDropEvent.h"
#include "game/gui/IIMouseEvent.h"
#include "game/gui/ingame/BarterTable.h"
#include "game/gui/ingame/WBarter.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WLoot.h"
#include "game/gui/ingame/WSquadMember.h"
#include "game/gui/ingame/WSteal.h"
#include "game/net/Client.h"
#include "game/widgets/BarterState.h"
#include "game/widgets/WEntityStatDisplay.h"
#include "game/widgets/WIIArmor.h"
#include "game/widgets/WInvActor.h"
#include "game/widgets/WItemDisplay.h"
#include "game/widgets/WMoveStackInput.h"
#include "game/world/Player.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/image/Image.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindowManager.h"
#include "halcyx/window/WindowWatch.h"

namespace kyv {

using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

namespace {

// True when the window is the other one or lies inside it.
bool inside(const halcyx::WWindow* window, const halcyx::WWindow* area)
{
    // Null on either side means not inside, so a drop without a target, or a panel that is not
    // open, needs no test by the caller.
    return window != nullptr && area != nullptr && area->containsWindow(window);
}

} // namespace

WSquadEquip::WSquadEquip(halcyx::WWindow* parent, Client* client, WGameWorld* view)
    : WPicture(parent, Point{0, 0}, WideString("gui/back/lequip")), client_(client), view_(view)
{
    if (image() == nullptr)
        setSize(Point{kWidth, kHeight});
    // Must come before the children, since the grid is built on this actor.
    actor_ = currentActor();
    inventoryPanel_ = new WInvActor(this, actor_, Rect{7, 14, 187, 458}, halcyx::EventCallback(this, &WSquadEquip::onRowMouse),
                                    halcyx::EventCallback(this, &WSquadEquip::onRowDrop), false);
    new WKYVButton(this, Point{220, 432}, halcyx::EventCallback(this, &WSquadEquip::onDone),
                   language.guiText().get(WideString("genericGui_done")), WKYVButton::Small);
    armourSlot_ = new WIIArmor(this, Rect{225, 340, 357, 395}, halcyx::EventCallback(this, &WSquadEquip::onArmourMouse),
                               halcyx::EventCallback(this, &WSquadEquip::onArmourDrop));
    new WKYVMediumText(this, Rect{220, 306, 366, 328}, language.guiText().get(WideString("equipMenu_armor")),
                       halcyx::Style::AlignCenter);
    // The statistics and the item description share one rectangle. The statistics show first
    // because no item is selected yet, and onUpdate then swaps the two.
    statDisplay_ = new WEntityStatDisplay(this, Rect{217, 34, 365, 268});
    itemDisplay_ = new WItemDisplay(this, Rect{217, 34, 365, 268});
    itemDisplay_->hide();
}

WSquadEquip::~WSquadEquip() = default;

EntityHandle WSquadEquip::currentActor() const
{
    WGameMain* main = WGameMain::current;
    // In these two modes the customer stands, whatever is selected in the world view meanwhile.
    if (main != nullptr && (main->mode() == WGameMain::ModeBarter || main->mode() == WGameMain::ModeGamble))
        return BarterState::customer;
    return view_ != nullptr ? view_->selectedActor() : EntityHandle();
}

void WSquadEquip::onUpdate()
{
    const EntityHandle actor = currentActor();
    // A change of actor also drops the selected item, which belonged to the inventory shown
    // before.
    if (actor != actor_) {
        actor_ = actor;
        selectedItem_ = EntityHandle();
    }
    // Compared by handle, so the panels are switched and the item set once per change and not on
    // each update.
    if (selectedItem_ != shownItem_) {
        shownItem_ = selectedItem_;
        if (selectedItem_.isValid()) {
            itemDisplay_->show();
            statDisplay_->hide();
            itemDisplay_->setItem(selectedItem_);
        } else {
            itemDisplay_->hide();
            statDisplay_->show();
        }
    }
    inventoryPanel_->setActor(actor_);
    if (!actor_.isValid() && WGameMain::current != nullptr) {
        // Every panel closes, this one with them.
        WGameMain::current->setMode(WGameMain::ModeNone);
        // Leaves before the armour slot is filled, as that step reads through the actor's handle.
        return;
    }
    statDisplay_->setEntity(actor_);
    armourSlot_->setItem(actor_.get()->getItemInSlot(WIIArmor::Armour));
    WPicture::onUpdate();
}

void WSquadEquip::show()
{
    WPicture::show();
    inventoryPanel_->rebuild();
}

uint8_t WSquadEquip::onMousePress(const Point&, uint8_t, halcyx::KeyModifiers)
{
    selectedItem_ = EntityHandle();
    return 1;
}

void WSquadEquip::onDone(const halcyx::ButtonPressEvent&)
{
    if (WGameMain::current != nullptr)
        WGameMain::current->setMode(WGameMain::ModeNone);
}

// The actor comes from the grid and not from actor_, so a command concerns the inventory the
// player actually clicked. The two pointers are written only on success, and callers must not use
// them after false.
bool WSquadEquip::eventParties(EntityHandle item, Entity*& actor, Entity*& entity) const
{
    EntityHandle shown = inventoryPanel_->actor();
    if (!shown.isValid() || !item.isValid())
        return false;
    actor = shown.get();
    entity = item.get();
    return true;
}

int32_t WSquadEquip::askCount(EntityHandle counted, EntityHandle item) const
{
    // The first handle is the receiver for a transfer or plant and the actor itself for a drop on
    // the ground. Callers send no command on 0.
    return WMoveStackInput::askCount(manager(), counted, item, 0);
}

// A single left click selects, a double one equips or uses, and a single right click moves the
// stack to the open loot, steal or barter panel. A double right click does nothing.
void WSquadEquip::onRowMouse(const IIMouseEvent& event)
{
    Entity* actor = nullptr;
    Entity* item = nullptr;
    if (!event.isLive() || !eventParties(event.item, actor, item) || client_ == nullptr)
        return;
    const EntityHandle a = actor->handle();
    const EntityHandle i = event.item;
    if (event.button == 1 && event.isDouble == 0) {
        selectedItem_ = i;
    } else if (event.button == 1) {
        selectedItem_ = EntityHandle();
        // Weapons, ammunition and keys go to the hand in use, of whose number the low byte is
        // passed; armour goes to its own slot. Anything else is used by the actor on itself.
        if (item->isWeapon() || item->isAmmo() || item->isKey())
            client_->commandEquip(a, i, actor->getActiveHand() & 0xFF);
        else if (item->isArmour())
            client_->commandEquip(a, i, WIIArmor::Armour);
        else
            client_->commandUse(a, i, a, false);
    } else if (event.button == 2 && event.isDouble == 0) {
        selectedItem_ = EntityHandle();
        WGameMain* main = WGameMain::current;
        if (main == nullptr)
            return;
        // The whole stack, held-back units included.
        const int32_t count = item->getQuantity();
        // The three panels are tested separately and not as alternatives, so a command goes out
        // for each one that is open. No count is asked here, unlike for a drop.
        if (WLoot* loot = main->lootPanel())
            client_->commandTransfer(a, loot->source(), i, count);
        if (WSteal* steal = main->stealPanel())
            client_->commandPlant(a, steal->victim(), i, count);
        if (WBarter* barter = main->barterWindow())
            putOnBarterTable(manager(), barter->isGamble(), BarterState::tableCustomer, i, count);
    }
}

// Tries the possible targets in turn: armour slot, hand, world view, squad portrait, loot, steal
// and barter table. The tests are not exclusive, and the early returns serve the case that the
// screen or the main window is gone.
void WSquadEquip::onRowDrop(const IIDragDropEvent& event)
{
    Entity* actor = nullptr;
    Entity* item = nullptr;
    if (!event.isLive() || !eventParties(event.item, actor, item) || client_ == nullptr)
        return;
    // A dragged item is no longer the selected one, so the statistics return at the next update.
    selectedItem_ = EntityHandle();
    const EntityHandle a = actor->handle();
    const EntityHandle i = event.item;
    Client* client = client_;
    halcyx::WWindow* target = event.target();
    // A count dialog runs a modal loop in which this screen may close: after one, only
    // the values copied here are used, and only while the screen still exists.
    halcyx::WindowWatch self(this);

    // Other items dropped on the slot are not equipped there.
    if (inside(target, armourSlot_) && item->isArmour())
        client->commandEquip(a, i, WIIArmor::Armour);
    // A negative value means that the drop did not land on a hand; 0 and above go to the command
    // as they are.
    if (event.targetHand >= 0)
        client->commandEquip(a, i, event.targetHand);
    // dropOnWorld reads view_ without testing it, so this test is its precondition. It may also
    // ask a count, hence the check that follows.
    if (view_ != nullptr && inside(target, view_)) {
        dropOnWorld(i);
        if (!self.alive())
            return;
    }
    // Matches only when the target itself is a portrait, not a window within one; a null target
    // gives null.
    if (const auto* member = dynamic_cast<const WSquadMember*>(target)) {
        const EntityHandle m = member->member();
        // Range is tested before the count is asked, so the player is not asked for an amount that
        // cannot be handed over. The refusal is posted for the actor instead.
        Reason reason = actor->checkRange(m);
        if (reason.isEmpty()) {
            // The command is sent before the alive check: the player has confirmed the amount, and
            // only local copies are needed. The actor's handle is tested again because the actor
            // may have gone during the dialog.
            const int32_t count = askCount(m, i);
            if (count != 0 && a.isValid())
                client->commandTransfer(a, m, i, count);
            if (!self.alive())
                return;
        } else {
            reason.post(a);
        }
    }
    WGameMain* main = WGameMain::current;
    if (main == nullptr)
        return;
    if (WLoot* loot = main->lootPanel(); loot != nullptr && inside(target, loot)) {
        // Read before the dialog, because the loot panel may close while it is open.
        const EntityHandle source = loot->source();
        const int32_t count = askCount(source, i);
        if (count != 0)
            client->commandTransfer(a, source, i, count);
        if (!self.alive())
            return;
    }
    // Read afresh, as the main window too may have gone during a dialog.
    if (WGameMain::current == nullptr)
        return;
    if (WSteal* steal = WGameMain::current->stealPanel(); steal != nullptr && inside(target, steal)) {
        const EntityHandle victim = steal->victim();
        const int32_t count = askCount(victim, i);
        if (count != 0)
            client->commandPlant(a, victim, i, count);
        if (!self.alive() || WGameMain::current == nullptr)
            return;
    }
    // Last in line and without a dialog of its own, so nothing has to be checked afterwards.
    // Reaching it means that this screen still exists, which manager() needs.
    if (WBarterTable* table = WGameMain::current->barterTable(); table != nullptr && inside(target, table))
        putOnBarterTable(manager(), table->isGamble(), BarterState::tableCustomer, i, -1);
}

// Decides by what lies under the cursor: a transfer to something the player may fill, an offer to
// barter with another owner, or a drop on the ground. Needs view_ and a valid actor in the grid,
// both of which onRowDrop has tested.
void WSquadEquip::dropOnWorld(EntityHandle i)
{
    Entity* actor = inventoryPanel_->actor().get();
    const EntityHandle a = actor->handle();
    Client* client = client_;
    EntityHandle e = view_->entityUnderCursor();
    Entity* under = e.get();
    const Player* local = view_->localPlayer();
    const bool present = e.isValid();
    // Entities with index 0 or the local player's own take the item directly. For a local index of
    // 2, entities of 0 and 2 get a transfer, while one of 3 goes on to the barter test below.
    if (present && (under->playerIndex() == 0 || (local != nullptr && under->playerIndex() == local->playerIndex))) {
        Reason reason = actor->checkRange(e);
        if (reason.isEmpty()) {
            const int32_t count = askCount(e, i);
            if (count != 0)
                client->commandTransfer(a, e, i, count);
        } else {
            reason.post(a);
        }
        // Returns even when out of range or cancelled, so a failed transfer does not turn into a
        // drop on the ground.
        return;
    }
    // In a network game, or over something without an inventory, this is skipped and the item
    // falls to the ground.
    if (!WGameMain::isNetworkGame() && present && under->getInventory().isValid()) {
        // Enemies and those who do not barter now get the "noBarter" refusal, and the item stays
        // with the actor.
        if (under->canBarterNow() && !actor->isEnemyOf(e)) {
            Reason reason = actor->checkRange(e);
            if (reason.isEmpty() && WGameMain::current != nullptr) {
                // The table puts the dropped item on itself once it exists.
                BarterState::customer = a;
                BarterState::trader = e;
                BarterState::pendingItem = i;
                WGameMain::current->openBarter(a, e);
            }
            else
                reason.post(a);
        } else {
            Reason refusal(1);
            refusal.key = WideString("noBarter");
            refusal.post(a);
        }
        return;
    }
    // The actor itself is the counted party here, as nobody receives the item.
    const int32_t count = askCount(a, i);
    if (count != 0)
        client->commandDrop(a, i, count);
}

void WSquadEquip::onArmourMouse(const IIMouseEvent& event)
{
    Entity* actor = nullptr;
    Entity* armour = nullptr;
    if (!event.isLive() || !eventParties(event.item, actor, armour) || event.button != 1)
        return;
    // Selecting works without a client, since it only changes the display; taking the armour off
    // needs one.
    if (event.isDouble == 0) {
        selectedItem_ = event.item;
    } else {
        selectedItem_ = EntityHandle();
        if (client_ != nullptr)
            client_->commandUnequip(actor->handle(), event.item);
    }
}

// The armour can go to the grid, which takes it off, or to a squad portrait, which transfers it. A
// release elsewhere on this screen has no effect.
void WSquadEquip::onArmourDrop(const IIDragDropEvent& event)
{
    Entity* actor = nullptr;
    Entity* armour = nullptr;
    if (!event.isLive() || !eventParties(event.item, actor, armour) || client_ == nullptr)
        return;
    selectedItem_ = EntityHandle();
    halcyx::WWindow* target = event.target();
    const EntityHandle a = actor->handle();
    if (inside(target, this)) {
        // The release point on the screen, tested against the grid's screen rectangle.
        const Point from = event.source()->getScreenPosition();
        // The event's coordinates are relative to the window the drag came from. With that window
        // at 225, 340 and an event at -100, 10 the point is 125, 350, which lies in a grid at 7,
        // 14 of 180 by 444. The right and bottom edges are exclusive, so x 187 is already outside.
        const Point at{from.x + event.x, from.y + event.y};
        const Point origin = inventoryPanel_->getScreenPosition();
        if (at.x >= origin.x && at.y >= origin.y && at.x < origin.x + inventoryPanel_->width() &&
            at.y < origin.y + inventoryPanel_->height())
            client_->commandUnequip(a, event.item);
    }
    if (const auto* member = dynamic_cast<const WSquadMember*>(target)) {
        // Client, actor and member are held in locals, so nothing of this screen is read once the
        // count dialog has run.
        Client* client = client_;
        const EntityHandle m = member->member();
        const int32_t count = askCount(m, event.item);
        if (count != 0)
            client->commandTransfer(a, m, event.item, count);
    }
}

} // namespace kyv
