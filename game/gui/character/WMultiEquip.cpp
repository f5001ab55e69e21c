/*
 * Lets a player equip one character by clicking and dragging between a catalogue panel and a
 * character panel. The panels' row handlers receive the mouse and drop events and pass most moves
 * to the parent screen, which clones, equips or unequips on the character entity; discarding an
 * item is done in the handlers themselves. A drop is first turned into a zone number, and zones 2
 * to 4 into equipment slots 0 to 2. A handler that gets past its early checks ends by refreshing
 * the points on the portrait. The catalogue inventory is static and shared between screens, so it
 * is built only when its handle no longer leads to one.
 */
#include "game/gui/character/WMultiEquip.h"

#include <memory>
#include <vector>

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVMediumText.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVStatus.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/placed/Inventory.h"
#include "game/gui/IIDragDropEvent.h"
#include "game/gui/IIMouseEvent.h"
#include "game/gui/WSaveCharScreen.h"
#include "game/gui/character/WPortrait.h"
#include "game/widgets/WIIArmor.h"
#include "game/widgets/WInvActor.h"
#include "game/widgets/WItemDisplay.h"
#include "game/widgets/WMoveStackInput.h"
#include "game/world/SquadRules.h"
#include "halcyx/text/Dictionary.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

namespace {

// The slot a hand or armour zone stands for, or -1.
int32_t slotOfZone(int32_t zone)
{
    // Relies on the three slot zones being consecutive: ZoneArmour gives 4 - 2 = 2, while
    // ZoneCharacter (1) and ZoneCatalogue (5) fall outside the range and give -1.
    return zone >= WMultiEquip::ZoneHand1 && zone <= WMultiEquip::ZoneArmour ? zone - WMultiEquip::ZoneHand1 : -1;
}

// True when the item may go into the slot: armour only into slot 2, nothing else there.
bool fitsSlot(EntityHandle item, int32_t slot)
{
    // The slot test comes first, so a drop outside the slots is refused before the item is
    // touched. Armour on slot 0 compares true with false and is refused; a non-armour item on slot
    // 1 compares false with false and fits.
    return slot >= 0 && item.get()->isArmour() == (slot == 2);
}

} // namespace

// ---- WMultiEquipLoot

WMultiEquipLoot::WMultiEquipLoot(WMultiEquip* parent, EntityHandle catalogue, EntityHandle character)
    : WWindow(parent, Rect{400, 0, 800, 472}), screen_(parent), character_(character)
{
    itemPanel_ = new WInvActor(this, catalogue, Rect{211, 14, 391, 458},
                               halcyx::EventCallback(this, &WMultiEquipLoot::onStockRowMouse),
                               halcyx::EventCallback(this, &WMultiEquipLoot::onStockRowDrop), true);
    itemDisplay_ = new WItemDisplay(this, Rect{32, 36, 180, 270});
    std::vector<EntityHandle> items;
    catalogue.get()->listItems(items);
    // The display starts on the first catalogue item, or on the null handle when the catalogue is
    // empty.
    itemDisplay_->setItem(items.empty() ? EntityHandle() : items.front());
}

WMultiEquipLoot::~WMultiEquipLoot() = default;

void WMultiEquipLoot::onStockRowMouse(const IIMouseEvent& event)
{
    if (!event.isLive() || !event.item.isValid())
        return;
    // A left double click matches neither branch, so it changes nothing here; only the right
    // button hands out a copy.
    if (event.button == 1 && !event.isDouble)
        screen_->showItem(event.item);
    else if (event.button == 2)
        screen_->giveClone(event.item, 1);
    screen_->updatePoints();
}

void WMultiEquipLoot::onStockRowDrop(const IIDragDropEvent& event)
{
    EntityHandle item = event.item;
    if (!event.isLive() || !item.isValid())
        return;
    // The zone comes from the window under the release point, so the screen decides it and not
    // this panel, which knows only its own rows.
    const int32_t zone = screen_->dropZone(event.target());
    if (zone == WMultiEquip::ZoneCharacter) {
        // Dropping on the character always asks, even for a single item.
        const int32_t count = WMoveStackInput::askCount(screen_, character_, item, 1);
        // A count of zero gives nothing, so no clone is made for it.
        if (count > 0)
            screen_->giveClone(item, count);
    } else if (const int32_t slot = slotOfZone(zone); fitsSlot(item, slot)) {
        screen_->equipClone(item, slot);
    }
    screen_->updatePoints();
}

// ---- WMultiEquipInv

WMultiEquipInv::WMultiEquipInv(WMultiEquip* parent, EntityHandle character)
    : WWindow(parent, Rect{0, 0, 400, 472}), screen_(parent), character_(character)
{
    portrait_ = WPortrait::WPortraitWithRect(this, Point{63, 37});
    portrait_->setSelected(true);
    portrait_->setShowPoints(true);
    portrait_->loadCharacterPortrait(character);
    itemPanel_ = new WInvActor(this, character, Rect{216, 14, 396, 458},
                               halcyx::EventCallback(this, &WMultiEquipInv::onInventoryRowMouse),
                               halcyx::EventCallback(this, &WMultiEquipInv::onInventoryRowDrop), false);
    const Rect slotRects[3] = {{32, 181, 164, 236}, {32, 287, 164, 342}, {32, 385, 164, 440}};
    // The index in slots_ is the equipment slot number itself, which slotOf, onUpdate and the
    // screen's dropZone all depend on. The rectangles above must stay in the order hand 1, hand 2,
    // armour.
    for (int32_t slot = 0; slot < 3; ++slot)
        slots_[slot] = new WIIArmor(this, slotRects[slot], halcyx::EventCallback(this, &WMultiEquipInv::onSlotMouse),
                                    halcyx::EventCallback(this, &WMultiEquipInv::onSlotDrop));
    new WKYVMediumText(this, Rect{25, 150, 171, 172}, language.guiText().get(WideString("equipMenu_hand1")), 2);
    new WKYVMediumText(this, Rect{25, 252, 171, 274}, language.guiText().get(WideString("equipMenu_hand2")), 2);
    new WKYVMediumText(this, Rect{25, 356, 171, 378}, language.guiText().get(WideString("equipMenu_armor")), 2);
}

WMultiEquipInv::~WMultiEquipInv() = default;

void WMultiEquipInv::show()
{
    WWindow::show();
    itemPanel_->rebuild();
}

void WMultiEquipInv::onUpdate()
{
    WWindow::onUpdate();
    // The rows are read again from the character on every update, so the methods that equip,
    // unequip or destroy an item need not refresh them.
    for (int32_t slot = 0; slot < 3; ++slot)
        slots_[slot]->setItem(character_.get()->getItemInSlot(slot));
}

// Rows are matched by address, so a source that is not one of the three row objects yields -1 and
// the slot handlers return without acting.
int32_t WMultiEquipInv::slotOf(const void* row) const
{
    for (int32_t slot = 0; slot < 3; ++slot)
        if (slots_[slot] == row)
            return slot;
    return -1;
}

void WMultiEquipInv::onInventoryRowMouse(const IIMouseEvent& event)
{
    EntityHandle item = event.item;
    if (!event.isLive() || !item.isValid())
        return;
    if (event.button == 1 && event.isDouble) {
        // A double click picks the slot by kind: armour goes to 2, anything else to hand 1. Hand 2
        // is reached only by dragging.
        screen_->equipFromInventory(item, item.get()->isArmour() ? 2 : 0);
    } else if (event.button == 1) {
        screen_->showItem(item);
    } else if (event.button == 2) {
        // Destroys the whole entity, whatever its quantity, and without asking for a count.
        item.get()->destroy();
        screen_->noteInventoryChanged();
    }
    screen_->updatePoints();
}

void WMultiEquipInv::onInventoryRowDrop(const IIDragDropEvent& event)
{
    EntityHandle item = event.item;
    if (!event.isLive() || !item.isValid())
        return;
    const int32_t zone = screen_->dropZone(event.target());
    if (zone == WMultiEquip::ZoneCatalogue) {
        // Back to the catalogue: a single item goes without asking.
        const int32_t count = WMoveStackInput::askCount(screen_, character_, item, 0);
        // The pointer is fetched only after the count has been asked for, so none is held while
        // the question is open.
        Entity* entity = item.get();
        // From a stack of 5, a count of 2 leaves 3 and a count of 5 leaves 0, which destroys the
        // entity. A count of 0 writes the old quantity back and so changes nothing.
        const int32_t left = entity->getQuantity() - count;
        if (left <= 0)
            entity->destroy();
        else
            entity->setQuantity(left);
    } else if (const int32_t slot = slotOfZone(zone); fitsSlot(item, slot)) {
        screen_->equipFromInventory(item, slot);
    }
    // Runs for every zone, even when the drop moved nothing.
    screen_->noteInventoryChanged();
    screen_->updatePoints();
}

void WMultiEquipInv::onSlotMouse(const IIMouseEvent& event)
{
    const int32_t slot = slotOf(event.source());
    if (!event.isLive() || slot < 0)
        return;
    // Right click and left double click both empty the slot; the double click must be tested
    // before the plain left click, which would otherwise catch it.
    if (event.button == 2 || (event.button == 1 && event.isDouble))
        screen_->unequip(slot);
    else if (event.button == 1)
        screen_->showItem(event.item);
    screen_->noteInventoryChanged();
    screen_->updatePoints();
}

void WMultiEquipInv::onSlotDrop(const IIDragDropEvent& event)
{
    const int32_t slot = slotOf(event.source());
    if (!event.isLive() || slot < 0)
        return;
    const int32_t zone = screen_->dropZone(event.target());
    // Only the character and catalogue zones act. Dragging one slot onto another, such as hand 1
    // onto hand 2, moves nothing.
    if (zone == WMultiEquip::ZoneCharacter) {
        screen_->unequip(slot);
    } else if (zone == WMultiEquip::ZoneCatalogue) {
        // The item is read from the character's slot and not from the event, and an empty slot
        // gives an invalid handle that must not be followed.
        EntityHandle item = character_.get()->getItemInSlot(slot);
        if (item.isValid())
            item.get()->destroy();
    }
    screen_->noteInventoryChanged();
    screen_->updatePoints();
}

// ---- WMultiEquip

EntityHandle& WMultiEquip::catalogue()
{
    // Created null on the first call and kept for the rest of the program. It is returned by
    // reference so that buildCatalogue can replace it for later screens.
    static EntityHandle handle;
    return handle;
}

void WMultiEquip::buildCatalogue(halcyx::WWindow* progressParent, const char* tablePath)
{
    // The shared handle is replaced before any loading, so a failed creation leaves it null and
    // not pointing at the earlier catalogue.
    Inventory* stock = Inventory::createInWorld();
    catalogue() = stock != nullptr ? stock->handle() : EntityHandle();
    if (stock == nullptr)
        return;
    halcyx::Dictionary table;
    table.load(WideString(tablePath));
    std::vector<WideString> paths;
    // A single table entry holds all the item paths, which are split into one path per token.
    halcyx::tokenize(table.get(WideString(kCatalogueKey)), paths);
    // The wait window is the caller's to delete: closing it only takes it off the screen.
    auto wait = progressParent != nullptr && progressParent->manager() ? std::make_unique<WKYVStatus>(progressParent)
                                                                       : nullptr;
    for (size_t i = 0; i < paths.size(); ++i) {
        // The fraction counts items already handled: with 4 paths it shows 0, 0.25, 0.5 and 0.75.
        // An empty list never enters the loop, so there is no division by zero.
        if (wait != nullptr)
            wait->setFraction(static_cast<float>(i) / static_cast<float>(paths.size()));
        EntityHandle item = loadEntityFile(paths[i], -1);
        // A path that names no entity file gives the null handle, which the add refuses.
        if (!item.isValid())
            continue;
        item.get()->setQuantity(1);
        EntityHandle holder;
        stock->addItem(item, holder, 1, true);
    }
    wait.reset();
}

WMultiEquip::WMultiEquip(halcyx::WWindow* parent, EntityHandle character)
    : WPicture(parent, Point{0, 0}, WideString("gui/back/equip")), character_(character)
{
    // Without its art the screen still takes the whole 800 x 600.
    if (image() == nullptr)
        setSize(Point{800, 600});
    EntityHandle stock = catalogue();
    // The handle outlives any one screen, so validity alone is not enough: it must also lead to an
    // entity of the Inventory class before it is reused.
    if (!stock.isValid() || stock.get()->className() != WideString("Inventory"))
        buildCatalogue(parent);
    loot_ = new WMultiEquipLoot(this, catalogue(), character);
    inv_ = new WMultiEquipInv(this, character);
    // Has to follow the creation of inv_, since the points are written to that panel's portrait.
    updatePoints();
    saveButton_ = new WKYVButton(this, Point{470, 500}, halcyx::EventCallback(this, &WMultiEquip::onSaveButton),
                   language.guiText().get(WideString("genericGui_save")), WKYVButton::Small);
    backButton_ = new WKYVButton(this, Point{470, 540}, halcyx::EventCallback(this, &WMultiEquip::onBackButton),
                   language.guiText().get(WideString("genericGui_back")), WKYVButton::Small);
}

WMultiEquip::~WMultiEquip() = default;

int32_t WMultiEquip::dropZone(const halcyx::WWindow* target) const
{
    if (target == nullptr)
        return ZoneNone;
    if (loot_->containsWindow(target))
        return ZoneCatalogue;
    // The slot rows are children of the character panel, so they are tested before it; the other
    // way round, a drop on a slot would count as ZoneCharacter. A hit on the hand 2 row gives 2 +
    // 1 = 3.
    for (int32_t slot = 0; slot < 3; ++slot)
        if (inv_->slotRow(slot)->containsWindow(target))
            return ZoneHand1 + slot;
    if (inv_->containsWindow(target))
        return ZoneCharacter;
    return ZoneNone;
}

void WMultiEquip::showItem(EntityHandle item)
{
    loot_->itemDisplay()->setItem(item);
}

int32_t WMultiEquip::points()
{
    EntityHandle character = character_;
    // Worked out afresh on each call, with no stored total that could fall behind the equipment.
    return squad::characterCost(*character.get());
}

void WMultiEquip::updatePoints()
{
    inv_->portrait()->setPoints(points());
}

void WMultiEquip::noteInventoryChanged()
{
    EntityHandle inventory = character_.get()->getInventory();
    inventory.get()->markChanged();
}

void WMultiEquip::giveClone(EntityHandle item, int32_t count)
{
    EntityHandle copy = item.get()->clone();
    if (!copy.isValid())
        return;
    // The count is set on the clone, so a request for 3 adds one entity of quantity 3 and the
    // catalogue's item keeps its own quantity.
    copy.get()->setQuantity(count);
    EntityHandle holder;
    character_.get()->addItem(copy, holder, count, true);
}

void WMultiEquip::equipClone(EntityHandle item, int32_t slot)
{
    EntityHandle copy = item.get()->clone();
    if (!copy.isValid())
        return;
    copy.get()->setQuantity(1);
    EntityHandle displaced;
    character_.get()->equipItem(copy, displaced, slot, false);
    // The slot's former item comes back through displaced and would be left without a holder if it
    // were not added to the inventory. The comparison keeps the new copy from being added there
    // should the call hand that same item back.
    if (displaced.isValid() && displaced != copy) {
        EntityHandle holder;
        character_.get()->addItem(displaced, holder, displaced.get()->getQuantity(), true);
    }
}

void WMultiEquip::equipFromInventory(EntityHandle item, int32_t slot)
{
    // Equipping from the inventory is called on Actor, so a character of another class makes this
    // do nothing.
    auto* actor = dynamic_cast<Actor*>(character_.get());
    EntityHandle moved;
    if (actor != nullptr)
        actor->equipFromInventory(item, moved, slot);
}

void WMultiEquip::unequip(int32_t slot)
{
    EntityHandle removed;
    // The call itself does the whole move; the handle it fills is not read here.
    character_.get()->unequipSlot(slot, removed);
}

void WMultiEquip::onSave()
{
    Actor* scratch = Actor::createInWorld();
    Entity* character = character_.get();
    const AttributeChanges* changes = character->getAttributeChanges();
    // The order matters: both pointers are tested before the changes are replayed. The replay goes
    // to the scratch actor, so a failed check leaves the character untouched.
    const bool valid = scratch != nullptr && changes != nullptr && scratch->applyAttributeChanges(*changes, true);
    if (!valid) {
        // A missing scratch actor also ends up here, so it is tested again before being destroyed.
        if (scratch != nullptr)
            scratch->destroy();
        WKYVMessageBox::showError(this, language.text(WideString("char_invalid")));
        return;
    }
    auto* saveScreen = new WSaveCharScreen(this, character_, true);
    // Any other exit code keeps this screen open with the character intact, so editing can go on.
    if (saveScreen->runModal() == halcyx::kExitOk) {
        close(halcyx::kExitOk);
        // The entity is destroyed only after a successful save, once the screen has been told to
        // close.
        character_.get()->destroy();
    }
    // Reached whether or not the save went through, so the scratch actor does not stay in the
    // world.
    scratch->destroy();
}

void WMultiEquip::onSaveButton(const halcyx::Event& /*event*/)
{
    onSave();
}

void WMultiEquip::onBack()
{
    close(halcyx::kExitCancel);
}

void WMultiEquip::onBackButton(const halcyx::Event& /*event*/)
{
    onBack();
}

} // namespace kyv
