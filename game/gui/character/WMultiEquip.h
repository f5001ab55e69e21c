#pragma once
// The equipment screen of a network game's character: the character panel
// on the left (portrait with the character's points, inventory, both hands
// and the armour slot) and the catalogue on the right, whose items are
// handed out as clones, free of charge, while the points follow every
// change. Save replays the character's changes with the checks on a scratch
// actor first and saves only a character that passes them. The front end's
// character flow runs it modally on a fresh actor: code 4 once saved,
// 16 for back.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Event;
}

namespace kyv {

class IIDragDropEvent;
class IIMouseEvent;
class WIIArmor;
class WInvActor;
class WItemDisplay;
class WKYVButton;
class WMultiEquip;
class WPortrait;

// The catalogue half: its items as a grid and the description of the item last clicked.
class WMultiEquipLoot : public halcyx::WWindow {
public:
    WMultiEquipLoot(WMultiEquip* parent, EntityHandle catalogue, EntityHandle character);
    ~WMultiEquipLoot() override;
    bool isTransparent() const override { return true; }
    // Left click shows the item; right click gives the character one copy.
    void onStockRowMouse(const IIMouseEvent& event);
    // A catalogue item dropped on the character, a hand or the armour slot.
    void onStockRowDrop(const IIDragDropEvent& event);

    WInvActor* itemPanel() const { return itemPanel_; }
    WItemDisplay* itemDisplay() const { return itemDisplay_; }

private:
    WMultiEquip* screen_ = nullptr;
    WInvActor* itemPanel_ = nullptr;
    EntityHandle character_;
    WItemDisplay* itemDisplay_ = nullptr;
};

// The character half: portrait, inventory and the three equipment slots.
class WMultiEquipInv : public halcyx::WWindow {
public:
    WMultiEquipInv(WMultiEquip* parent, EntityHandle character);
    ~WMultiEquipInv() override;
    bool isTransparent() const override { return true; }
    // Shows the window and rebuilds its grid.
    void show() override;
    // Each slot row shows the item in its equipment slot.
    void onUpdate() override;
    // The inventory rows' clicks and drops.
    void onInventoryRowMouse(const IIMouseEvent& event);
    void onInventoryRowDrop(const IIDragDropEvent& event);
    // The slot rows' clicks and drops (the slot found from the row).
    void onSlotMouse(const IIMouseEvent& event);
    void onSlotDrop(const IIDragDropEvent& event);

    WPortrait* portrait() const { return portrait_; }
    WInvActor* itemPanel() const { return itemPanel_; }
    // The row of equipment slot 0 (hand 1), 1 (hand 2) or 2 (armour).
    WIIArmor* slotRow(int32_t slot) const { return slots_[slot]; }

private:
    // The slot of a row, or -1.
    int32_t slotOf(const void* row) const;

    WMultiEquip* screen_ = nullptr;
    EntityHandle character_;
    WPortrait* portrait_ = nullptr;
    WInvActor* itemPanel_ = nullptr;
    WIIArmor* slots_[3] = {};
};

class WMultiEquip : public halcyx::WPicture {
public:
    // The drop zones: elsewhere, the character, hand 1, hand 2, armour, the catalogue.
    enum Zone : int32_t { ZoneNone = 0, ZoneCharacter = 1, ZoneHand1 = 2, ZoneHand2 = 3, ZoneArmour = 4, ZoneCatalogue = 5 };
    // The catalogue table and its key.
    static constexpr const char* kCatalogueFile = "tables/multiplayer items.txt";
    static constexpr const char* kCatalogueKey = "MultiplayerItems";

    // The screen on the character; builds the catalogue when its handle leads to no inventory.
    WMultiEquip(halcyx::WWindow* parent, EntityHandle character);
    ~WMultiEquip() override;

    // The shared catalogue: an inventory of one copy of each listed item (null until first built).
    static EntityHandle& catalogue();
    // Builds the catalogue anew from the table (the shipped one unless named), with a wait window over the
    // parent (null: none).
    static void buildCatalogue(halcyx::WWindow* progressParent, const char* table = kCatalogueFile);
    // The zone of the window a row was released on.
    int32_t dropZone(const halcyx::WWindow* target) const;
    // The catalogue's item display shows the item.
    void showItem(EntityHandle item);
    // The portrait shows the character's points.
    void updatePoints();
    // Replays the character's changes with the checks on a scratch actor; when they pass, the save screen.
    void onSave();
    // Closes with 16; the character stays as it is.
    void onBack();
    // The character's cost in points.
    int32_t points();

    // ---- Item moves (the row handlers' effects)
    // One clone of the catalogue item, of the count, into the character's inventory.
    void giveClone(EntityHandle item, int32_t count);
    // A clone of the catalogue item equipped in the slot; what the slot held goes to the inventory.
    void equipClone(EntityHandle item, int32_t slot);
    // The inventory item equipped in the slot.
    void equipFromInventory(EntityHandle item, int32_t slot);
    // The slot's item back into the inventory.
    void unequip(int32_t slot);
    // The character's inventory counter moves on.
    void noteInventoryChanged();

    EntityHandle character() const { return character_; }
    WMultiEquipLoot* cataloguePanel() const { return loot_; }
    WMultiEquipInv* characterPanel() const { return inv_; }
    WKYVButton* saveButton() const { return saveButton_; }
    WKYVButton* backButton() const { return backButton_; }

private:
    void onSaveButton(const halcyx::Event& event);
    void onBackButton(const halcyx::Event& event);

    WMultiEquipLoot* loot_ = nullptr;
    WMultiEquipInv* inv_ = nullptr;
    EntityHandle character_;
    WKYVButton* saveButton_ = nullptr;
    WKYVButton* backButton_ = nullptr;
};

} // namespace kyv
