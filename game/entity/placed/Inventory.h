#pragma once
// The invisible entity that holds the items of an actor, a vehicle or a
// container. It keeps only the items' handles: an added item joins a stack
// it can merge with or goes to the front of the list, a removal splits the
// units off, entries whose item is gone are dropped at the next walk that
// cleans the list, and the items travel inside the inventory's own records.
#include <cstdint>
#include <list>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/stream/ParamChoice.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Inventory : public Entity {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;
    // Reply codes of addItem and removeItem besides success (0) and Reason::BadItem.
    static constexpr int32_t BadCount = 0x001;

    // The factory: "Inventory", kind 2.
    class ClassType : public Entity::ClassType {
    public:
        // A new inventory; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeInventory;

    // A new inventory in the current entity table, initialised and spawned; null without a table.
    static Inventory* createInWorld();

    // An empty inventory, not in a table.
    Inventory();

    // Counts a change, then Entity's init.
    void init() override;
    // Entity's destroy (the items with it), then destroyAllItems.
    void destroy() override;
    // Does nothing: the items stay.
    void reset() override {}
    // Count times value of every held item, summed in 32 bits; the list is not cleaned.
    int32_t getValueBase() override;
    // Cleans the list, then the sum of the held items' carried weights.
    float getTotalWeight() override;
    // The units of the held items that may stack with the item; the list is not cleaned.
    int32_t countItemsLike(EntityHandle item) override;
    // Merges the units into a held stack or puts them at the front; code 4 for a bad item, 1 "badCount".
    UseResult addItem(EntityHandle item, EntityHandle& holder, int32_t count, bool force) override;
    // Splits the units off a held item (all of them for a count it does not have); holder of the units out.
    UseResult removeItem(EntityHandle item, EntityHandle& removed, int32_t count, int32_t reduceNLCount) override;
    // Cleans the list, then true when a held item has the tag name (false for an empty tag).
    bool holdsItemTagged(const halcyx::WideString& tag) override;
    // Cleans the list, then true when an entry holds the handle.
    bool holdsItem(EntityHandle item) override;
    // Cleans the list, then a copy of it in order.
    void listItems(std::vector<EntityHandle>& items) override;
    // The inventory's own handle: it stores its items itself.
    EntityHandle getInventory() override;
    // Destroys every held item in list order, then cleans the list.
    void destroyAllItems() override;
    // True when an entry holds the handle; the list is not cleaned.
    bool containsItem(EntityHandle item) override;
    // Entity's owned entities, then every held item that still exists.
    void collectOwnedEntities(std::vector<EntityHandle>& owned) override;
    // The item list: counted links in a property block, item records in the sheet.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, the number of entries, one entity record per entry.
    void stream(StreamContext& context) override;
    // The inventory's factory.
    const Entity::ClassType& getClassType() override;

    // Drops the entries whose item is gone; an item left without units is destroyed first.
    void cleanList();
    // Cleans the list, then the template path, Count and NLCount of each held item.
    std::vector<ParamChoice> itemRecords();
    // The entries in list order, stale ones included.
    const std::list<EntityHandle>& items() const { return items_; }

private:
    // The property-block passes and the sheet's passes of describeProperties.
    void writeItemLinks(EntityStream& stream);
    void readItemLinks(EntityStream& stream);
    void itemSheet(EntityStream& stream);
    // Adds an item read from a record or block; an item refused is destroyed when this read made it.
    void takeReadItem(EntityHandle item, int32_t count, bool madeByRead);

    std::list<EntityHandle> items_;
};

} // namespace kyv
