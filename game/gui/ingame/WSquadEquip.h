#pragma once
// The equipment screen: the left-hand panel of the equipment, loot, steal,
// barter and gamble modes. It shows one actor of the player (the barter
// customer while barter is open, else the first selected living member): its
// inventory grid, its armour slot, and its statistics or the description of
// the selected item. Double clicks, right clicks and drops become game
// commands for that actor; counts of stacks are asked with the count dialog.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/gui/WPicture.h"

namespace halcyx {
class ButtonPressEvent;
}

namespace kyv {

class Client;
class Entity;
class IIDragDropEvent;
class IIMouseEvent;
class WEntityStatDisplay;
class WGameWorld;
class WIIArmor;
class WInvActor;
class WItemDisplay;

class WSquadEquip : public halcyx::WPicture {
public:
    // The size when the background art is missing.
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kHeight = 472;

    // The background "gui/back/lequip" and its children, on the actor the screen shows now.
    WSquadEquip(halcyx::WWindow* parent, Client* client, WGameWorld* view);
    ~WSquadEquip() override;

    // Follows the actor, the selected item, the grid, the sheet and the armour slot.
    void onUpdate() override;
    // Shows the screen and rebuilds the grid at once.
    void show() override;
    // A press on the background clears the selected item; consumed.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    // The actor the screen shows now: the barter customer while barter is open, else the selected member.
    EntityHandle currentActor() const;
    // The inventory cells' clicks and drops.
    void onRowMouse(const IIMouseEvent& event);
    void onRowDrop(const IIDragDropEvent& event);
    // The armour slot's clicks and drops.
    void onArmourMouse(const IIMouseEvent& event);
    void onArmourDrop(const IIDragDropEvent& event);
    // Done: back to mode 0.
    void onDone(const halcyx::ButtonPressEvent& event);

    EntityHandle actor() const { return actor_; }
    EntityHandle selectedItem() const { return selectedItem_; }
    void setSelectedItem(EntityHandle item) { selectedItem_ = item; }
    EntityHandle shownItem() const { return shownItem_; }
    WInvActor* inventoryPanel() const { return inventoryPanel_; }
    WIIArmor* armourSlot() const { return armourSlot_; }
    WItemDisplay* itemDisplay() const { return itemDisplay_; }
    WEntityStatDisplay* statDisplay() const { return statDisplay_; }

private:
    // The actor shown and the handle of the event's item, when both are valid and not null.
    bool eventParties(EntityHandle item, Entity*& actor, Entity*& entity) const;
    // Asks the count of the item's stack (a single item is taken without asking); 0 when cancelled.
    int32_t askCount(EntityHandle counted, EntityHandle item) const;
    // The drop of an inventory item on the world view.
    void dropOnWorld(EntityHandle item);

    Client* client_ = nullptr;
    EntityHandle actor_;
    EntityHandle selectedItem_;
    EntityHandle shownItem_;
    WInvActor* inventoryPanel_ = nullptr;
    WIIArmor* armourSlot_ = nullptr;
    WGameWorld* view_ = nullptr;
    WItemDisplay* itemDisplay_ = nullptr;
    WEntityStatDisplay* statDisplay_ = nullptr;
};

} // namespace kyv
