/*
 * Entities here answer the widgets' virtual queries straight from public fields, so a test changes
 * what a widget sees by assigning a field. The fixture loads the texts, makes a new current world,
 * adds an actor and a pack to its entity table and joins them by handle. carry() then adds an item
 * to the same table and lists it in the pack. The world owns the entities, so the raw pointers
 * held by tests last only as long as it does. Assigning a field moves no change counter; a test
 * that wants the change noticed that way calls touch() afterwards.
 */
#pragma once
// What the item screen widget tests share: items whose category, lootability,
// weight, kind and ammunition the test sets, a pack that lists them and moves
// its change counter on request, and an actor that carries the pack, with the
// text tables the screens read.
#include <memory>
#include <string>
#include <vector>

#include "game/core/Attributes.h"
#include "game/core/Stats.h"
#include "game/core/WeaponMode.h"
#include "tests/game/widgets/GameWidgetsKit.h"

namespace gamewidgetstest {

using kyv::EntityHandle;

// The kind flags are independent of the category text: an item of category "ammo" still answers
// false to isAmmo() until the test sets the flag.
class EquipItem : public TestEntity {
public:
    EquipItem(const char* displayName, const char* category) : TestEntity("Item", displayName, 0), category(category)
    {
        // TestEntity starts quantity at 0, which would leave the inventory window nothing to show
        // for the item.
        quantity = 1;
    }
    WideString getItemCategory() override { return category; }
    bool isLootable() override { return lootable; }
    float getTotalWeight() override { return weight; }
    bool isWeapon() override { return weapon; }
    bool isAmmo() override { return ammo; }
    bool isArmour() override { return armour; }
    bool isKey() override { return key; }
    bool isCollectable() override { return true; }
    // Points into the item itself, so later writes to the field show through the same pointer,
    // which must not outlive the item.
    const kyv::Stats* getRequirements() override { return &requirements; }
    WideString getAmmoType() override { return ammoType; }
    WideString getAmmoVariant() override { return ammoVariant; }
    int32_t getLoadedAmmoCount() override { return loaded; }
    int32_t getMagazineCapacity() override { return capacity; }
    const kyv::WeaponMode* getWeaponMode() override { return &mode; }
    // The handle is ignored here and in the next two methods: damage and range are the same for
    // whoever asks.
    int32_t getMinDamage(EntityHandle) override { return minDamage; }
    int32_t getMaxDamage(EntityHandle) override { return maxDamage; }
    float getRange(EntityHandle) override { return range; }

    WideString category;
    bool lootable = true;
    float weight = 0.0f;
    bool weapon = false;
    bool ammo = false;
    bool armour = false;
    bool key = false;
    kyv::Stats requirements;
    WideString ammoType;
    WideString ammoVariant;
    int32_t loaded = 0;
    int32_t capacity = 0;
    kyv::WeaponMode mode;
    int32_t minDamage = 0;
    int32_t maxDamage = 0;
    float range = 0.0f;
};

// A container: lists its items; touch() moves its change counter as an inventory does.
class EquipPack : public TestEntity {
public:
    EquipPack() : TestEntity("Inventory", "pack", 0) {}
    // Replaces whatever the caller had in the vector. The order is the order of carry() calls,
    // which the grid tests compare against.
    void listItems(std::vector<EntityHandle>& out) override { out = items; }
    void touch() { ++changeCount_; }

    // Handles only, so removing one here takes the item out of the pack but leaves it in the
    // world.
    std::vector<EntityHandle> items;
};

class EquipActor : public TestEntity {
public:
    // Sets the inherited flag behind isActor(), not a pointer to an actor.
    EquipActor() : TestEntity("Actor", "Ann", 1) { actor = true; }
    EntityHandle getInventory() override { return pack; }
    const kyv::Attributes* getAttributes() override { return &attributes; }
    float getTotalWeight() override { return weight; }
    EntityHandle getActiveItem() override { return active; }
    // Only slot 2 can hold anything; every other slot gives an empty handle.
    EntityHandle getItemInSlot(int32_t slot) override { return slot == 2 ? armour : EntityHandle(); }
    uint8_t getActiveHand() override { return hand; }
    bool isAlive() override { return true; }
    kyv::UseResult checkRange(EntityHandle) override
    {
        kyv::Reason reason;
        // In reach the reason goes back as constructed; out of reach it carries a key.
        if (!inReach)
            reason.key = WideString("outOfRange");
        return reason;
    }
    bool canBarter() override { return trader; }
    bool canBarterNow() override { return trader; }
    void touch() { ++changeCount_; }
    // Leaves the change counter alone, unlike touch().
    void setSpriteIndexForTest(uint16_t index) { spriteIndex_ = index; }

    // Empty until a test or the fixture links a pack, so a second actor made with addOf() has
    // nothing to list.
    EntityHandle pack;
    kyv::Attributes attributes;
    float weight = 0.0f;
    EntityHandle active;
    EntityHandle armour;
    uint8_t hand = 1;
    bool inReach = true;
    bool trader = false;
};

// The texts the item screens read, in the tables the game keeps them in.
struct EquipTexts {
    std::string gui = "equipMenu_weight = {Weight}\r\nequipMenu_Ammo = {Ammo}\r\n";
    std::string rules = "cat_all = {All}\r\ncat_weapons = {Weapons}\r\nitemReqStr = {Needs <num> strength}\r\n"
                        "itemAmmo = {Takes <type>}\r\nitemDmgMult = {Damage <num>}\r\n"
                        "itemPenMult = {Armour <num>}\r\nitemWeight = {Weighs <num>}\r\n"
                        "ammo_average = {average}\r\nname_NoItem = {Bare hands}\r\n";
    std::string items = "desc_null = {Nothing is known of it.}\r\ndesc_rifle = {A <b>rifle</b> of old.}\r\n";
    // Has its own sentinel line because loadTexts() writes this table as it is, while loadTables()
    // puts one before the gui and item texts.
    std::string ammo = "sentinel = !\r\nname_5mm = {5 mm rounds}\r\nshort_AP = {AP}\r\n";
};

class EquipmentFixture : public GameWidgetsFixture {
protected:
    EquipmentFixture()
    {
        loadTexts(EquipTexts{});
        kyv::World::current = std::make_unique<kyv::World>();
        actor = addOf<EquipActor>();
        pack = addOf<EquipPack>();
        actor->pack = pack->handle();
        // This is the capacity in the expected weight lines, such as "Weight 57/150".
        actor->attributes.derived.values[kyv::Derived::MaxCarryWeight] = 150;
    }
    // Runs before the base fixtures' destructors, so the world and its entities go before the test
    // bed does.
    ~EquipmentFixture() override { kyv::World::current.reset(); }

    void loadTexts(const EquipTexts& texts)
    {
        loadTables(texts.gui, texts.rules, texts.items);
        // Has to follow loadTables(), which fills ammo.txt with the sentinel alone. The language
        // was already loaded there, so it is loaded once more to take in these texts.
        halcyx::test::writeBytes(folder_ / "locale/game/ammo.txt", texts.ammo);
        kyv::language.load(WideString("locale"));
    }
    template <class T, class... Args> T* addOf(Args&&... args)
    {
        // The cast down is sound because the object handed over was made as a T just here. The
        // world takes ownership and the result is only borrowed.
        return static_cast<T*>(
            kyv::World::current->entities().addEntity(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // An item in the pack.
    EquipItem* carry(const char* name, const char* category, int32_t count = 1)
    {
        EquipItem* item = addOf<EquipItem>(name, category);
        item->quantity = count;
        pack->items.push_back(item->handle());
        // Without this an open window would not learn of the new item, as the list itself is not
        // watched.
        pack->touch();
        return item;
    }

    EquipActor* actor = nullptr;
    EquipPack* pack = nullptr;
};

} // namespace gamewidgetstest
