#pragma once
// A placed entity that holds items: a safe, a chest, a locker, a heap of
// junk. Its items live in an inventory entity it creates when it spawns and
// owns; it forwards the item operations there and adds a weight limit on the
// way in. A character opens and closes it with a use; when the opening
// sequence ends the in-game screen shows the loot panel for the opener. It
// can be locked (a key with its tag name unlocks it in the same use that
// opens it; the lockpick skill picks or relocks it). An always-open container
// skips the sequence and the lock and shows its contents at once.
#include <cstdint>
#include <vector>

#include "game/entity/usable/Usable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Container : public Usable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "Container", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        // A new container; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeContainer;

    // A container as constructed, not in a table.
    Container();

    // Usable's init, the default values, seen on the map.
    void init() override;
    // Creates the inventory in the world and keeps its handle.
    void onSpawn() override;
    // Entity's destroy (the inventory with it).
    void destroy() override;
    // Shut, showing "Closed", no opener.
    void reset() override;
    // Finishes an opening (the loot panel for the opener) or a closing.
    void onSequenceEnd() override;
    // The animation step.
    void think() override;
    // Rummage (0), lock rattle (1), unlocked (2), picked (3), electronic pick (4), the state cue (-44).
    void playSound(int32_t event) override;
    // The rustle material of the rustling sound types ("Wood", "Pot", "Tool", "Locker"); empty otherwise.
    halcyx::WideString getRustleSound() override;
    // True.
    bool isContainer() override { return true; }
    // Opens or closes for the user within reach; a key with the tag name unlocks it on the way.
    UseResult use(EntityHandle user, EntityHandle second) override;
    // The state name: "Closed", "Opening", "Opened" or "Closing".
    halcyx::WideString getCurrentAction() override { return stateName; }
    // Lockpicking: unlocks a locked container, relocks an unlocked one.
    UseResult applySkill(const halcyx::WideString& skill, EntityHandle user, EntityHandle tool) override;
    // True for "lockpick".
    bool getApplicableSkill(halcyx::WideString& skill) override;
    // Puts the units into the inventory; refused "tooHeavy" over the weight limit unless forced.
    UseResult addItem(EntityHandle item, EntityHandle& holder, int32_t count, bool force) override;
    // Takes the units out of the inventory.
    UseResult removeItem(EntityHandle item, EntityHandle& removed, int32_t count, int32_t reduceNLCount) override;
    // The inventory's answer.
    bool holdsItemTagged(const halcyx::WideString& tag) override;
    // The inventory's answer.
    bool holdsItem(EntityHandle item) override;
    // The inventory's items.
    void listItems(std::vector<EntityHandle>& items) override;
    // The inventory entity.
    EntityHandle getInventory() override;
    // True when the inventory holds the item.
    bool containsItem(EntityHandle item) override;
    // Entity's owned entities, then the inventory.
    void collectOwnedEntities(std::vector<EntityHandle>& owned) override;
    // Opens (true) or closes (false) without a user; locks are not consulted and no loot panel opens.
    void setActive(bool on) override;
    // Open.
    bool isActive() override { return active; }
    // The container's properties, then Usable's.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Usable's record, the stored values, the inventory.
    void stream(StreamContext& context) override;
    // The container's factory.
    const Entity::ClassType& getClassType() override;

    // Sets the state and its sequence; names outside the four states change nothing.
    virtual void setContainerState(const halcyx::WideString& name);
    // Takes units of a held item out; "badItem" (code 4) for an item it does not hold.
    UseResult removeHeldItem(EntityHandle item, EntityHandle& removed, int32_t count);
    // Destroys every item held.
    void discardContents();

    int32_t maximumWeight = 0;              // "Maximum Weight"
    EntityHandle inventory;                 // "Inventory": the owned inventory entity
    EntityHandle opener;                    // the character whose use is opening it
    halcyx::WideString stateName{"Closed"}; // "Action"
    bool active = false;                    // open; not stored
    bool containerOpen = false;             // "Is Open"
    bool alwaysOpen = false;                // "Is Always Open"
    bool locked = false;                    // "Is Locked"
    bool lockable = false;                  // "Is Lockable"
    int32_t chanceToUnlock = 0;             // "Chance to Unlock"
    halcyx::WideString soundType{"Safe"};   // "Type of sounds"

private:
    // The inventory entity; the null entity when there is none.
    Entity& store();
    // Opens the loot panel of the unit on the container, and tells the unit it has it open.
    void showContents(EntityHandle unit);
    // The state and activity from "Is Open", then its sequence.
    void settleState();
};

} // namespace kyv
