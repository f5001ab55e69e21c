// The actor's storage: equipment places with their failures and hand-backs,
// encumbrance messages only on transitions, counting and weight, the way
// back into a place when the inventory refuses, and taking over another
// actor's equipment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Derived.h"
#include "game/core/MessageWorld.h"
#include "game/entity/placed/Inventory.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {

namespace {

using halcyx::WideString;

// What the items and the actors under test did, in order.
std::vector<std::string>* storageLog = nullptr;

// Items and actors can call this while no test log is set, as during the base teardown. The line
// is then dropped.
void logLine(const std::string& line)
{
    if (storageLog != nullptr)
        storageLog->push_back(line);
}

// An item that stacks with items of its kind name, splits units off into a new item (and goes when none
// are left), weighs per unit and tells when it is held or let go.
class StorageItem : public Entity {
public:
    // The class type that the entity system asks for items of this kind. Its create is also how
    // splitStack and the fixture make new items.
    class Type : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override { return createEntity<StorageItem>(inWorld); }
        WideString name() const override { return WideString("ActorStorageTestItem"); }
        int32_t kind() const override { return 3; }
    };
    static inline const Type type;

    bool isCollectable() override { return collectable; }
    int32_t getQuantity() override { return count; }
    bool isUnique() override { return false; }
    // Weight is held per unit, so a stack of 4 at 0.5 weighs 2.0, and splitting or merging units
    // of equal weight leaves the total unchanged.
    float getTotalWeight() override { return weight * static_cast<float>(count); }
    bool canBeRemoved() override { return removable; }
    bool canMergeWith(EntityHandle item) override
    {
        // An entity of another class, or a null pointer, fails the cast and so cannot merge. An
        // item does match itself, which is why mergeStack tests for that separately.
        auto* other = dynamic_cast<StorageItem*>(item.get());
        return other != nullptr && other->kindName == kindName;
    }
    bool mergeStack(EntityHandle item, int32_t n) override
    {
        // Merging a stack into itself is refused before any count changes. The check also proves
        // the class, which makes the static_cast below valid.
        if (item == handle() || !canMergeWith(item))
            return false;
        auto* other = static_cast<StorageItem*>(item.get());
        count += n;
        other->count -= n;
        // A stack emptied by the merge destroys itself, so a caller must go on with the receiving
        // stack and not with the handle it passed in.
        if (other->count <= 0)
            other->destroy();
        return true;
    }
    EntityHandle splitStack(int32_t n) override
    {
        // Asking for more than there is yields what there is: 5 out of 3 makes a part of 3, and
        // the original, left with 0, is destroyed.
        if (n > count)
            n = count;
        auto* part = static_cast<StorageItem*>(type.create(true));
        // The part needs the kind name to merge again and the weight to keep totals right. The
        // removable and collectable flags start at their defaults.
        part->kindName = kindName;
        part->weight = weight;
        part->count = n;
        count -= n;
        // The new handle is taken before this item may destroy itself, so nothing of the item is
        // needed afterwards.
        const EntityHandle made = part->handle();
        if (count <= 0)
            destroy();
        return made;
    }
    void setHolder(EntityHandle holder, int32_t slot) override
    {
        // A null holder means that the item was let go. Typical lines are "knife held in 0" and
        // "knife let go", which the tests compare word for word.
        logLine(kindName.toUtf8() + (holder.isNull() ? " let go" : " held in " + std::to_string(slot)));
    }
    const Entity::ClassType& getClassType() override { return type; }

    WideString kindName;
    int32_t count = 1;
    float weight = 0.0f;
    bool removable = true;
    bool collectable = true;
};

// Opens the storage fields to the tests and replaces two calls: the posture change, which becomes
// a log line, and the check of whether an item may be used.
class StorageActor : public ProbeActor {
public:
    using Actor::currentAction_;
    using Actor::equipped_;
    using Actor::inventory_;

    void setPosture(const WideString& name, const WideString&) override { logLine("refresh " + name.toUtf8()); }
    // Only the one item a test names is refused, with the very result the test prepared. Until
    // then refusal is as empty as the normal answer.
    UseResult checkWeaponUse(EntityHandle item) override { return item == refusedArmour ? refusal : UseResult(); }

    EntityHandle refusedArmour;
    UseResult refusal;
};

// Shows every Reason key posted for any entity as a debug line "No localised message set for KEY".
class KeyWorld : public MessageWorld {
public:
    // Makes itself the current message world on construction, so a test must create it before the
    // action whose messages it wants to see.
    KeyWorld() { makeCurrentMessageWorld(); }
    bool isValid(EntityHandle) override { return true; }
    bool hasHumanPlayer(EntityHandle) override { return true; }
    void debugMessage(EntityHandle, const WideString& text) override
    {
        const std::string line = text.toUtf8();
        const std::string prefix = "No localised message set for ";
        // rfind with start 0 matches the prefix only at the beginning of the line. "No localised
        // message set for encumbered" is kept as "encumbered", and other text is kept whole.
        keys.push_back(line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line);
    }
    std::vector<std::string> keys;
};

class ActorInventoryTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        storageLog = &log;
    }
    void TearDown() override
    {
        // The log is detached before the base teardown takes the world down, so whatever items
        // report then does not reach it.
        storageLog = nullptr;
        ActorTest::TearDown();
    }

    // A storage actor with an inventory of its own and the given maximum carry weight.
    StorageActor& addStorageActor(int32_t maxCarry = 1000)
    {
        auto* actor = static_cast<StorageActor*>(world().entities().addEntity(std::make_unique<StorageActor>()));
        actor->init();
        actor->onSpawn();
        actor->status_.hitPoints = 20;
        // The default of 1000 lies far above the weights used in most tests, so encumbrance plays
        // a part only where a test passes a lower limit.
        actor->attributes_.final.derived.values[Derived::MaxCarryWeight] = maxCarry;
        Inventory* inventory = Inventory::createInWorld();
        EXPECT_NE(inventory, nullptr);
        // The actor refers to its inventory by handle. Without this the tests that stow or list
        // items would have nothing to work on.
        actor->inventory_ = inventory->handle();
        return *actor;
    }
    StorageItem& addItem(const char* kind, int32_t count = 1, float weight = 0.0f)
    {
        auto* item = static_cast<StorageItem*>(StorageItem::type.create(true));
        item->kindName = WideString(kind);
        item->count = count;
        item->weight = weight;
        return *item;
    }
    // Adds all units of the item to the actor's inventory; the stack that holds them.
    static EntityHandle stow(StorageActor& actor, StorageItem& item)
    {
        // The units may end up in a stack other than the item passed in, so tests must use the
        // returned handle from here on.
        EntityHandle stack;
        EXPECT_TRUE(actor.addItem(item.handle(), stack, item.count, true).isEmpty());
        return stack;
    }
    static void equip(StorageActor& actor, StorageItem& item, int32_t place)
    {
        EntityHandle displaced;
        EXPECT_TRUE(actor.equipItem(item.handle(), displaced, place, true).isEmpty());
    }
    static std::vector<EntityHandle> held(StorageActor& actor)
    {
        std::vector<EntityHandle> items;
        actor.inventory_.get()->listItems(items);
        return items;
    }
    static std::string kindOf(EntityHandle item)
    {
        // Anything that is not a StorageItem reads as "?", so a wrong handle fails the comparison
        // in the test and does not crash it.
        auto* stack = dynamic_cast<StorageItem*>(item.get());
        return stack != nullptr ? stack->kindName.toUtf8() : "?";
    }
    // Validity is tested first, because get() may be followed only for a valid handle. An entity
    // marked destroyed counts as gone too.
    static bool gone(EntityHandle item) { return !item.isValid() || item.get()->isDestroyed(); }

    std::vector<std::string> log;
};

TEST_F(ActorInventoryTest, InvalidPlacesAndFixedItemsChangeNothing)
{
    StorageActor& actor = addStorageActor();
    StorageItem& fixed = addItem("fixed");
    StorageItem& other = addItem("other");
    equip(actor, fixed, 0);
    // The item is fixed only after it has been equipped, and the log is then emptied, so the later
    // check for an empty log covers the refused calls alone.
    fixed.removable = false;
    log.clear();

    // The places are 0 to 2, so 3 is the first one past the end. Equipping and unequipping must
    // both refuse it and leave the out handle null.
    for (int32_t place : {3, -1}) {
        EntityHandle out;
        const UseResult put = actor.equipItem(other.handle(), out, place, true);
        EXPECT_EQ(put.flags, 0x001);
        EXPECT_EQ(put.key, WideString("invalidSlot"));
        const UseResult taken = actor.unequipSlot(place, out);
        EXPECT_EQ(taken.key, WideString("invalidSlot"));
        EXPECT_TRUE(out.isNull());
    }
    EntityHandle out;
    const UseResult removal = actor.unequipSlot(0, out);
    EXPECT_EQ(removal.flags, 0x001);
    EXPECT_EQ(removal.key, WideString("cannotRemove"));
    // Putting an item into an occupied place first has to remove the old one, so a fixed item
    // blocks it with the same key, and the new item is never told that it is held.
    EXPECT_EQ(actor.equipItem(other.handle(), out, 0, true).key, WideString("cannotRemove"));
    EXPECT_TRUE(out.isNull());
    EXPECT_EQ(actor.getItemInSlot(0), fixed.handle());
    EXPECT_TRUE(actor.getItemInSlot(1).isNull());
    EXPECT_TRUE(actor.getItemInSlot(2).isNull());
    EXPECT_TRUE(log.empty());

    // An item that is gone leaves its place empty when the place is read.
    fixed.destroy();
    EXPECT_TRUE(actor.getItemInSlot(0).isNull());
    // The read above clears the stored handle itself, so this check must come after it.
    EXPECT_TRUE(actor.equipped_[0].isNull());
}

TEST_F(ActorInventoryTest, EquippingIntoAnOccupiedHandHandsThePreviousItemBackFirst)
{
    StorageActor& actor = addStorageActor();
    StorageItem& knife = addItem("knife");
    StorageItem& pistol = addItem("pistol");
    // The refresh repeats the current action, so this name must turn up in the log lines below.
    actor.currentAction_ = WideString("Breathe");

    // An empty hand: the displaced handle stays as it was and the sprite is not refreshed.
    const EntityHandle untouched(77, 7);
    EntityHandle displaced = untouched;
    EXPECT_TRUE(actor.equipItem(knife.handle(), displaced, 0, false).isEmpty());
    EXPECT_EQ(displaced, untouched);
    EXPECT_EQ(log, (std::vector<std::string>{"knife held in 0"}));

    log.clear();
    displaced = EntityHandle();
    EXPECT_TRUE(actor.equipItem(pistol.handle(), displaced, 0, false).isEmpty());
    EXPECT_EQ(displaced, knife.handle());
    EXPECT_EQ(actor.getItemInSlot(0), pistol.handle());
    // The swap is a full removal followed by a full placement. The old item is let go before the
    // new one is held, and each half refreshes the sprite once.
    EXPECT_EQ(log,
              (std::vector<std::string>{"knife let go", "refresh Breathe", "pistol held in 0", "refresh Breathe"}));

    // During an attack the animation is not restarted.
    log.clear();
    actor.currentAction_ = WideString("Attack");
    EXPECT_TRUE(actor.equipItem(knife.handle(), displaced, 0, false).isEmpty());
    EXPECT_EQ(displaced, pistol.handle());
    // The same swap gives only two lines now: the items change hands as before, but both refreshes
    // are left out.
    EXPECT_EQ(log, (std::vector<std::string>{"pistol let go", "knife held in 0"}));
}

TEST_F(ActorInventoryTest, ArmourTheActorMayNotWearIsRefusedWithTheCheckReason)
{
    StorageActor& actor = addStorageActor();
    StorageItem& armour = addItem("armour");
    // The actor is told to refuse this one item with a flag and a key of the test's choosing, and
    // equipItem must pass both on unchanged.
    actor.refusedArmour = armour.handle();
    actor.refusal = UseResult(Reason::CannotDoThat);
    actor.refusal.key = WideString("wrongRace");

    EntityHandle displaced;
    const UseResult result = actor.equipItem(armour.handle(), displaced, Actor::PlaceArmour, true);
    EXPECT_EQ(result.flags, Reason::CannotDoThat);
    EXPECT_EQ(result.key, WideString("wrongRace"));
    EXPECT_TRUE(actor.getItemInSlot(Actor::PlaceArmour).isNull());
    // The check is for the armour place only.
    equip(actor, armour, 1);
}

TEST_F(ActorInventoryTest, EncumbranceIsPostedOnlyWhenItBeginsAndEnds)
{
    KeyWorld keys;
    StorageActor& actor = addStorageActor(150);
    // The weight is cut to an integer before the comparison: 150.9 counts as 150.
    stow(actor, addItem("rock", 1, 150.9f));
    EXPECT_FALSE(actor.isEncumbered()); // 150 is not above 150
    EXPECT_TRUE(keys.keys.empty());

    // Now 150.9 + 1.0 = 151.9 counts as 151 and passes the limit. The second brick brings 152, but
    // the actor is already encumbered, so nothing more is posted.
    const EntityHandle first = stow(actor, addItem("brick", 1, 1.0f));
    EXPECT_TRUE(actor.isEncumbered());
    stow(actor, addItem("brick", 1, 1.0f));
    EXPECT_EQ(keys.keys, (std::vector<std::string>{"encumbered"}));

    EntityHandle out;
    // Both bricks lie in one stack, which is why the same handle serves twice. The first removal
    // leaves 151, still too much, and the second leaves 150, which ends the encumbrance.
    EXPECT_TRUE(actor.removeItem(first, out, 1, 0).isEmpty());
    EXPECT_EQ(keys.keys, (std::vector<std::string>{"encumbered"}));
    EXPECT_TRUE(actor.removeItem(first, out, 1, 0).isEmpty());
    EXPECT_FALSE(actor.isEncumbered());
    EXPECT_EQ(keys.keys, (std::vector<std::string>{"encumbered", "encumberedNot"}));

    // A failed removal posts nothing and tells the item nothing.
    log.clear();
    // The stack was used up by the two removals, so its handle no longer leads to anything that
    // could be removed.
    EXPECT_NE(actor.removeItem(first, out, 1, 0).flags, 0);
    EXPECT_EQ(keys.keys.size(), 2u);
    EXPECT_TRUE(log.empty());
}

TEST_F(ActorInventoryTest, CountAndWeightTakeThePlacesAndTheInventory)
{
    StorageActor& actor = addStorageActor();
    StorageItem& inHand = addItem("ammo", 1, 0.5f);
    equip(actor, inHand, 0);
    equip(actor, addItem("rifle", 1, 4.0f), 1);
    equip(actor, addItem("armour", 1, 10.0f), 2);
    stow(actor, addItem("ammo", 4, 0.5f));
    stow(actor, addItem("medkit", 2, 1.0f));

    // The argument only shows which kind to look for and is not counted itself: 1 in the hand and
    // 4 in the inventory make 5.
    EXPECT_EQ(actor.countItemsLike(addItem("ammo").handle()), 5);
    EXPECT_EQ(actor.countItemsLike(addItem("grenade").handle()), 0);
    // The stacks add 4 * 0.5 = 2.0 and 2 * 1.0 = 2.0 to the 14.5 in the three places, 18.5 in all.
    EXPECT_FLOAT_EQ(actor.getTotalWeight(), 0.5f + 4.0f + 10.0f + 2.0f + 2.0f);
}

TEST_F(ActorInventoryTest, RemovingAnEquippedItemFindsItsPlace)
{
    StorageActor& actor = addStorageActor();
    StorageItem& rifle = addItem("rifle");
    equip(actor, rifle, 1);
    const EntityHandle stowed = stow(actor, addItem("medkit"));

    const EntityHandle untouched(77, 7);
    EntityHandle removed = untouched;
    // An item that is only in the inventory is in no place. The call succeeds without doing
    // anything: the handle is not written and the item stays where it was.
    EXPECT_TRUE(actor.removeEquippedItem(stowed, removed).isEmpty());
    EXPECT_EQ(removed, untouched);
    EXPECT_EQ(held(actor), (std::vector<EntityHandle>{stowed}));

    // A null handle is an error, unlike a real item that is merely not equipped.
    EXPECT_EQ(actor.removeEquippedItem(EntityHandle(), removed).flags, Reason::BadItem);
    EXPECT_TRUE(actor.removeEquippedItem(rifle.handle(), removed).isEmpty());
    EXPECT_EQ(removed, rifle.handle());
    EXPECT_TRUE(actor.getItemInSlot(1).isNull());

    EntityHandle stack;
    EXPECT_EQ(actor.addItem(EntityHandle(), stack, 1, true).flags, Reason::BadItem);
}

TEST_F(ActorInventoryTest, UnequippingToTheInventoryNeverLosesAnItem)
{
    StorageActor& actor = addStorageActor();
    StorageItem& pistol = addItem("pistol");
    equip(actor, pistol, 0);
    EntityHandle out;
    // On success the out handle names the stack that now holds the item, so the test finds it by
    // that handle in the inventory.
    EXPECT_TRUE(actor.unequipToInventory(0, out).isEmpty());
    EXPECT_TRUE(actor.getItemInSlot(0).isNull());
    EXPECT_EQ(held(actor), (std::vector<EntityHandle>{out}));
    EXPECT_EQ(kindOf(out), "pistol");

    // The inventory refuses a relic: it goes back into its place with the inventory's Reason.
    StorageItem& relic = addItem("relic");
    // An item that is not collectable can be worn but not stowed, so the refusal comes only after
    // it has already left its place.
    relic.collectable = false;
    equip(actor, relic, 2);
    const UseResult refused = actor.unequipToInventory(2, out);
    EXPECT_EQ(refused.flags, Reason::BadItem);
    EXPECT_EQ(actor.getItemInSlot(2), relic.handle());
    EXPECT_FALSE(gone(relic.handle()));

    // An empty place and a place out of range.
    EXPECT_TRUE(actor.unequipToInventory(1, out).isEmpty());
    EXPECT_EQ(actor.unequipToInventory(3, out).key, WideString("invalidSlot"));
}

TEST_F(ActorInventoryTest, CopyingEquipmentReplacesTheOwnAndEmptiesTheSourcesPlaces)
{
    StorageActor& target = addStorageActor();
    StorageActor& source = addStorageActor();
    StorageItem& oldKnife = addItem("knife");
    // The target gets something in a place and something in its inventory, because both must be
    // destroyed before it takes over the new equipment.
    equip(target, oldKnife, 0);
    const EntityHandle oldKit = stow(target, addItem("medkit", 3));

    StorageItem& rifle = addItem("rifle");
    StorageItem& armour = addItem("armour");
    equip(source, rifle, 0);
    equip(source, armour, 2);
    // The target may not wear the armour it is about to receive, which forces the way round
    // through its inventory.
    target.refusedArmour = armour.handle();
    target.refusal = UseResult(Reason::CannotDoThat);

    target.copyEquipmentFrom(source.handle());
    EXPECT_TRUE(gone(oldKnife.handle()));
    EXPECT_TRUE(gone(oldKit));
    // What the target may hold keeps its place: the rifle moves from place 0 to place 0 as the
    // same entity.
    EXPECT_EQ(target.getItemInSlot(0), rifle.handle());
    EXPECT_TRUE(target.getItemInSlot(2).isNull());
    const std::vector<EntityHandle> stowed = held(target);
    ASSERT_EQ(stowed.size(), 1u);
    // The stowed armour is known by its kind name, since the inventory may hold it in a stack with
    // another handle.
    EXPECT_EQ(kindOf(stowed[0]), "armour");
    // The source must lose the armour as well, although the target could not wear it. Otherwise
    // both actors would refer to one item.
    for (int32_t place = 0; place < Actor::PlaceCount; ++place)
        EXPECT_TRUE(source.getItemInSlot(place).isNull());
}

} // namespace

} // namespace kyv::test
