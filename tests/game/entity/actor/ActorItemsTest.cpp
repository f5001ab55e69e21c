// An actor's hands: touch and hand-over reach, the active hand, equipping,
// stowing, dropping and taking, refilling a used hand, booby traps, whether
// an item may be used, using things, picking up and the effect list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/core/OTraits.h"
#include "game/core/Perks.h"
#include "game/core/Stats.h"
#include "game/core/WeaponMode.h"
#include "game/entity/placed/Inventory.h"
#include "game/world/WorldHandler.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {

namespace {

using halcyx::WideString;

// What the items did, in order.
std::vector<std::string>* itemsLog = nullptr;

// Does nothing while no log is installed, so items created or destroyed outside a test's SetUp and
// TearDown span can still call it.
void noteItem(const std::string& line)
{
    if (itemsLog != nullptr)
        itemsLog->push_back(line);
}

// A world whose sight records answer as the test says.
class SightWorld : public World {
public:
    // Both handles are ignored: one flag answers for every pair of entities, so a test switches
    // sight on or off for the whole world at once.
    bool recordsSight(EntityHandle, EntityHandle) override { return seeing; }
    bool seeing = true;
};

// An item that stacks by kind name, splits units off into a new item, counts as one kind with its kind
// name, and logs its uses, wearing off and trap going off.
class HandItem : public Entity {
public:
    // All test items share this one type object and the kind number 3, so tests tell their kinds
    // apart by kindName, never by class type.
    class Type : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override { return createEntity<HandItem>(inWorld); }
        WideString name() const override { return WideString("ActorItemsTestItem"); }
        int32_t kind() const override { return 3; }
    };
    static inline const Type type;
    const Entity::ClassType& getClassType() override { return type; }
    using Entity::itemType_;
    using Entity::tagName_;

    bool isCollectable() override { return collectable; }
    bool isTakeable() override { return takeable; }
    bool isSpentOnUse() override { return spentOnUse; }
    bool isWeapon() override { return weapon; }
    // Needs both the weapon flag and the "unarmed" skill in the mode. A test that wants a real
    // fist or foot has to set the two together.
    bool isUnarmedWeapon() override { return weapon && mode.weaponSkill == WideString("unarmed"); }
    bool isTrap() override { return trap; }
    // A trap here may always be laid: its own laying check is the trap's tests' business.
    bool allowsInteraction(EntityHandle /*user*/, EntityHandle /*target*/) override { return trap; }
    // The weight is given for the whole item and is not multiplied by count.
    float getTotalWeight() override { return weight; }
    int32_t getQuantity() override { return count; }
    // Points into the item itself, so it is valid only while the item lives. It is returned for
    // non-weapons too; isWeapon alone tells them apart.
    const WeaponMode* getWeaponMode() override { return &mode; }
    const Stats* getRequirements() override { return &requirements; }
    void setBeenApplied(bool value) override { applied = value; }
    bool isSameKind(EntityHandle other) override
    {
        // The dynamic cast turns a null pointer or an entity of another class into null, so both
        // simply count as a different kind.
        auto* item = dynamic_cast<HandItem*>(other.get());
        return item != nullptr && item->kindName == kindName;
    }
    // Only this item's own collectable flag is asked; the other item's flag plays no part.
    bool canMergeWith(EntityHandle other) override { return collectable && isSameKind(other); }
    // Moves n units from the other stack into this one. With 2 here and 3 there, n = 3 leaves 5
    // here and destroys the emptied source, whose handle must not be used afterwards. The count is
    // not checked here, so n must not exceed what the other stack holds.
    bool mergeStack(EntityHandle other, int32_t n) override
    {
        // Merging a stack with itself would add and subtract the same n and report success with
        // nothing changed, so it is refused first.
        if (other == handle() || !canMergeWith(other))
            return false;
        // canMergeWith has already proved the class through isSameKind, so a static cast is
        // enough.
        auto* item = static_cast<HandItem*>(other.get());
        count += n;
        item->count -= n;
        if (item->count <= 0)
            item->destroy();
        return true;
    }
    // Asking for the whole stack or more gives back this same item, not a copy: 7 out of 1 returns
    // handle() with count still 1. Taking 2 out of 5 makes a new item of 2 and leaves 3 here.
    // Callers have to compare handles to know which happened.
    EntityHandle splitStack(int32_t n) override
    {
        if (n >= count)
            return handle();
        // Only the fields set below are carried over. The rest keep their defaults, so the new
        // unit weighs 0, is takeable and is no weapon, and its applied flag starts true whatever
        // the source had.
        auto* part = static_cast<HandItem*>(type.create(true));
        part->kindName = kindName;
        part->collectable = collectable;
        part->spentOnUse = spentOnUse;
        part->count = n;
        part->position = position;
        count -= n;
        return part->handle();
    }
    // Only logs and returns an empty result. The count is left alone, so using up a spentOnUse
    // item is the work of the actor code under test.
    UseResult use(EntityHandle, EntityHandle) override
    {
        noteItem("use " + kindName.toUtf8());
        return UseResult();
    }
    void wearOff(EntityHandle) override { noteItem("wear off " + kindName.toUtf8()); }
    // As a trap: spotted by a friend at once, else as `spots` says; a miss sets it off.
    bool detectTrap(EntityHandle user) override
    {
        if (isFriendOf(user))
            return true;
        // A miss sets the trap off right here, inside the detection. The caller must not detonate
        // it again, which is why tests expect a single "trap goes off" line.
        if (!spots)
            detonate();
        return spots;
    }
    // The trap stays alive after going off, so a test can still read where it was put.
    void detonate() override { noteItem("trap goes off"); }

    WideString kindName;
    int32_t count = 1;
    bool collectable = true;
    bool takeable = true;
    bool spentOnUse = false;
    bool weapon = false;
    bool trap = false;
    bool spots = true;
    // Starts true so that a false value proves setBeenApplied(false) was really called.
    bool applied = true;
    float weight = 0.0f;
    WeaponMode mode;
    Stats requirements;
};

// A plain object that is used and may carry a trap; or a body that is dead.
class UseTarget : public Entity {
public:
    bool isDead() override { return dead; }
    // True even for a dead body, so a corpse reaches the loot screen because the actor checks for
    // death, not because the body cannot be used.
    bool isUsable() override { return true; }
    UseResult use(EntityHandle, EntityHandle) override
    {
        noteItem("target used");
        return UseResult();
    }
    bool dead = false;
};

// Opens the protected state of Actor to the tests and replaces the posture calls with log lines.
// No action plays out by itself, so a test sets currentAction_ by hand and calls the frame hooks
// directly.
class ItemsActor : public Actor {
public:
    using Actor::attributes_;
    using Actor::currentAction_;
    using Actor::currentHand_;
    using Actor::injured_;
    using Actor::inventory_;
    using Actor::itemType_;
    using Actor::lootSource_;
    using Actor::posture_;
    using Actor::status_;
    using Actor::trapLink_;
    using Actor::unarmedSlot1_;
    using Actor::unarmedSlot2_;

    // Only the name is logged; the second argument is dropped, and neither posture_ nor
    // currentAction_ is changed by this call.
    void setPosture(const WideString& name, const WideString&) override { noteItem("posture " + name.toUtf8()); }
    // Answers from its own flag and not from posture_, so a test can make the actor crouch without
    // a posture change.
    bool isStanding() override { return standing; }
    void finishAction() override { noteItem("rest"); }

    bool standing = true;
};

// A computer controller.
class ItemsBrain : public Entity {
public:
    bool isAI() override { return true; }
};

// Stands in for the game's screens by recording each request. It never answers one, so whatever
// waits for the player's reply goes no further.
class LootScreen : public WorldHandler {
public:
    void openLoot(EntityHandle unit, EntityHandle target) override { opened.push_back({unit, target}); }
    void askPickUpCount(EntityHandle, EntityHandle item) override { asked.push_back(item); }
    std::vector<std::pair<EntityHandle, EntityHandle>> opened;
    std::vector<EntityHandle> asked;
};

} // namespace

// Gives each test a fresh SightWorld and a log, and builds actors and items inside that world.
// Helpers return references to entities the world holds, so these are valid only until the entity
// is destroyed or the world goes.
class ActorItemsTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        // Destroys the old world before the new one is built. Assigning directly would construct
        // the second while the first still existed.
        World::current.reset();
        World::current = std::make_unique<SightWorld>();
        world().reset();
        // Installed last, so nothing the set-up itself does gets into the log that tests compare
        // line by line.
        itemsLog = &log;
    }
    // The order matters: footprints are cleared while the entities still exist, and the log is
    // taken away before the base class tears down, so entities destroyed there write nothing.
    void TearDown() override
    {
        // Entities the test marked as placed leave the map quietly.
        for (EntityHandle placed : placed_)
            if (placed.isValid())
                placed.get()->footprint = halcyx::MapObject::Footprint();
        // The handler is a local of the test body and is already gone by now, so the world must
        // let go of the pointer before teardown continues.
        world().setHandler(nullptr);
        itemsLog = nullptr;
        ActorTest::TearDown();
    }

    // The cast relies on SetUp having installed a SightWorld as the current world.
    SightWorld& sight() { return static_cast<SightWorld&>(world()); }

    // An actor at (10, 0, 10) with a 2 x 2 box, 20 hit points, points to spare and an inventory.
    ItemsActor& addItemsActor()
    {
        auto* actor = static_cast<ItemsActor*>(world().entities().addEntity(std::make_unique<ItemsActor>()));
        actor->init();
        actor->onSpawn();
        // These values are set after init and onSpawn, so they hold whatever spawning put there.
        actor->status_.hitPoints = 20;
        actor->status_.actionPoints = 10.0f;
        actor->attributes_.final.stats.values[Stats::Strength] = 5;
        actor->itemType_ = WideString("KYV");
        actor->posture_ = WideString("Stand");
        Inventory* inventory = Inventory::createInWorld();
        EXPECT_NE(inventory, nullptr);
        actor->inventory_ = inventory->handle();
        // The actor gets a position and a box but no footprint, so it does not count as placed and
        // TearDown has nothing to clear for it.
        place(*actor, halcyx::Vector3(10.0f, 0.0f, 10.0f), false);
        return *actor;
    }
    // The new item is neither carried nor placed; a test has to call carry, hold or place before
    // the actor can be said to have it or reach it.
    HandItem& addHandItem(const char* kind, int32_t count = 1)
    {
        auto* item = static_cast<HandItem*>(HandItem::type.create(true));
        item->kindName = WideString(kind);
        item->count = count;
        return *item;
    }
    // Puts the entity at the position with a 2 x 2 box; onMap: it counts as placed on the map.
    void place(Entity& entity, const halcyx::Vector3& position, bool onMap)
    {
        entity.position = position;
        entity.box.minimum = halcyx::Integer3(0, 0, 0);
        entity.box.maximum = halcyx::Integer3(2, 4, 2);
        if (onMap) {
            // The same footprint is used at every position, so it serves as a mark of being placed
            // rather than as true cells. An entity placed twice is listed twice, which only makes
            // TearDown clear it twice.
            entity.footprint = halcyx::MapObject::Footprint{1, 1, 2, 2};
            placed_.push_back(entity.handle());
        }
    }
    // Returns the stack the inventory reports, which need not be the item passed in. Tests go on
    // with the returned handle.
    static EntityHandle carry(ItemsActor& actor, HandItem& item)
    {
        EntityHandle stack;
        EXPECT_TRUE(actor.addItem(item.handle(), stack, item.count, true).isEmpty());
        return stack;
    }
    // Places 0 and 1 are the hands and 2 is where the tests put a vest. Whatever the item
    // displaces is not reported back, so tests that care about it call the equip methods
    // themselves.
    static void hold(ItemsActor& actor, Entity& item, int32_t place)
    {
        EntityHandle displaced;
        EXPECT_TRUE(actor.equipItem(item.handle(), displaced, place, true).isEmpty());
    }
    // Lists the pack only: an item held in a hand does not appear here until it is stowed.
    static std::vector<EntityHandle> carried(ItemsActor& actor)
    {
        std::vector<EntityHandle> items;
        actor.listItems(items);
        return items;
    }
    // The cast is unchecked, so the handle must refer to a live HandItem.
    static int32_t countOf(EntityHandle item) { return static_cast<HandItem*>(item.get())->count; }

    std::vector<std::string> log;

private:
    std::vector<EntityHandle> placed_;
};

TEST_F(ActorItemsTest, ReachAllowsForBothBodies)
{
    // Touch is canReach and handOver is checkReach. Less the half unit of the bodies, 1.5 leaves a
    // gap of 1.0 and 4.5 a gap of 4.0, the last distances that pass; 1.6 and 4.6 just fail. Touch
    // needs the target on the map but not in sight; handing over needs sight but no place on the
    // map, as the rows at distance 0 show.
    struct Case {
        float distance;
        bool onMap;
        bool seen;
        bool touch;
        bool handOver;
    };
    // Both bodies measure 2 + 2 cells in x plus z: 8 cells in all, half a world unit.
    const Case cases[] = {
        {0.0f, true, true, true, true},    {0.0f, false, true, false, true}, {1.5f, true, true, true, true},
        {1.6f, true, true, false, true},   {4.5f, true, true, false, true},  {4.6f, true, true, false, false},
        {3.0f, true, false, false, false}, {0.0f, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " onMap " << c.onMap << " seen " << c.seen);
        ItemsActor& actor = addItemsActor();
        HandItem& target = addHandItem("crate");
        place(target, halcyx::Vector3(10.0f + c.distance, 0.0f, 10.0f), c.onMap);
        sight().seeing = c.seen;
        EXPECT_EQ(actor.canReach(target.handle()), c.touch);
        const Reason reach = actor.checkReach(target.handle());
        if (c.handOver) {
            EXPECT_TRUE(reach.isEmpty());
        } else {
            EXPECT_EQ(reach.flags, 0x1);
            EXPECT_EQ(reach.key, WideString("outOfRange"));
        }
    }
}

TEST_F(ActorItemsTest, ActiveHandAndPlaces)
{
    ItemsActor& actor = addItemsActor();
    actor.currentAction_ = WideString("Breathe");
    // Only 0 and 1 are hands. Any change to 2 is ignored: the hand stays 0 and even the idle
    // action is not restarted.
    actor.setActiveHand(2);
    EXPECT_EQ(actor.getActiveHand(), 0);
    EXPECT_TRUE(log.empty());

    actor.currentAction_ = WideString("Attack");
    actor.setActiveHand(1);
    EXPECT_EQ(actor.getActiveHand(), 1);
    EXPECT_TRUE(log.empty()); // the attack is not restarted

    actor.currentAction_ = WideString("Breathe");
    actor.setActiveHand(0);
    // The method's name counts hands from one, while the stored index counts from zero, so hand 1
    // is index 0.
    EXPECT_TRUE(actor.isHand1Active());
    EXPECT_EQ(log, (std::vector<std::string>{"posture Breathe"}));
    // Toggling restarts only an idle action.
    actor.currentAction_ = WideString("Walk");
    actor.toggleActiveHand();
    EXPECT_EQ(actor.getActiveHand(), 1);
    actor.currentAction_ = WideString("Breathe");
    actor.toggleActiveHand();
    EXPECT_EQ(actor.getActiveHand(), 0);
    // One line comes from setActiveHand(0) and one from the toggle while breathing. The toggle
    // during "Walk" changed the hand but added none.
    EXPECT_EQ(log, (std::vector<std::string>{"posture Breathe", "posture Breathe"}));

    HandItem& knife = addHandItem("knife");
    HandItem& vest = addHandItem("vest");
    hold(actor, knife, 0);
    hold(actor, vest, 2);
    EXPECT_EQ(actor.getItemInSlot(0), knife.handle());
    EXPECT_EQ(actor.getItemInSlot(2), vest.handle());
    for (int32_t place : {-1, 3, 4, 100})
        EXPECT_TRUE(actor.getItemInSlot(place).isNull()) << place;
    EXPECT_TRUE(actor.isEquipped(knife.handle()));
    // Hand place 1 is empty here, so a bare comparison of handles would match the null one and
    // wrongly call it equipped.
    EXPECT_FALSE(actor.isEquipped(EntityHandle()));
}

TEST_F(ActorItemsTest, AnEmptyHandFightsWithThePunchOrTheKick)
{
    ItemsActor& actor = addItemsActor();
    HandItem& punch = addHandItem("punch");
    HandItem& kick = addHandItem("kick");
    for (HandItem* natural : {&punch, &kick}) {
        natural->weapon = true;
        natural->mode.weaponSkill = WideString("unarmed");
    }
    actor.unarmedSlot1_ = punch.handle();
    actor.unarmedSlot2_ = kick.handle();

    // An empty hand place falls back to a natural weapon: 0 to unarmedSlot1_, 1 to unarmedSlot2_.
    // Places 2 and 3 have no such fallback and stay null.
    EXPECT_EQ(actor.getItemInSlot(0), punch.handle());
    EXPECT_EQ(actor.getItemInSlot(1), kick.handle());
    EXPECT_TRUE(actor.getItemInSlot(2).isNull());
    EXPECT_TRUE(actor.getItemInSlot(3).isNull());
    EXPECT_EQ(actor.getActiveItem(), punch.handle());
    EXPECT_EQ(actor.getOffHandItem(), kick.handle());
    // Set directly, not through setActiveHand, so that only the lookup is tested and no action
    // restarts.
    actor.currentHand_ = 1;
    EXPECT_EQ(actor.getActiveItem(), kick.handle());
    EXPECT_EQ(actor.getOffHandItem(), punch.handle());

    // A held item takes the hand's place; the other hand still kicks.
    HandItem& knife = addHandItem("knife");
    hold(actor, knife, 1);
    EXPECT_EQ(actor.getActiveItem(), knife.handle());
    EXPECT_EQ(actor.getItemInSlot(0), punch.handle());
    EntityHandle stowed;
    EXPECT_TRUE(actor.stowItem(knife.handle(), stowed).isEmpty());
    EXPECT_EQ(actor.getActiveItem(), kick.handle());

    // An empty hand fights unarmed: the hand-to-hand evasion counts.
    actor.attributes_.final.perks.ranks[Perks::indexOf(WideString("hthEvade"))] = 1;
    // The flags are worked out by this call and not on reading, so it has to follow the change of
    // perk. Hand 1 is active and empty, which makes the kick the active weapon.
    actor.updateSituationalFlags();
    EXPECT_NE(actor.situationalFlags() & Actor::SituationUnarmedEvade, 0u);
    // A kick is refused for the legs, not for an injured right arm.
    actor.injured_.fill(0);
    // Location 4 is the right arm, which would stop a weapon held in place 1. The kick answers for
    // that same place yet is still allowed.
    actor.injured_[4] = 1;
    EXPECT_TRUE(actor.checkWeaponUse(kick.handle()).isEmpty());
}

TEST_F(ActorItemsTest, TheNaturalWeaponsAreNeverHeldCarriedOrDropped)
{
    ItemsActor& actor = addItemsActor();
    HandItem& punch = addHandItem("punch");
    HandItem& kick = addHandItem("kick");
    // With weights of 3 and 4, counting either natural weapon would show up in the total, which
    // must stay 0.
    punch.weight = 3.0f;
    kick.weight = 4.0f;
    actor.unarmedSlot1_ = punch.handle();
    actor.unarmedSlot2_ = kick.handle();

    EXPECT_FALSE(actor.isEquipped(punch.handle()));
    EXPECT_FALSE(actor.hasItem(kick.handle()));
    EXPECT_EQ(actor.getTotalWeight(), 0.0f);
    EXPECT_EQ(actor.countItemsLike(punch.handle()), 0);
    EntityHandle moved;
    EXPECT_EQ(actor.dropItem(punch.handle(), moved, 1).flags, Reason::BadItem);
    EXPECT_EQ(actor.removeItemForTransfer(kick.handle(), moved, 1).flags, Reason::BadItem);
    // Stowing and dropping from a slot report no refusal although nothing moved, unlike dropItem
    // above. A caller has to look at the returned handle, which stays null, to know that.
    EXPECT_TRUE(actor.stowItem(punch.handle(), moved).isEmpty());
    EXPECT_TRUE(actor.dropFromSlot(0, moved).isEmpty());
    EXPECT_TRUE(moved.isNull());
    EXPECT_EQ(actor.refillSlot(1, moved).flags, Reason::BadItem);

    // Equipping an empty hand displaces nothing into the pack.
    HandItem& pistol = addHandItem("pistol");
    // getItemInSlot(0) gives the punch here, so equipping must look at the place itself. Otherwise
    // the punch would count as displaced and land in the pack.
    hold(actor, pistol, 0);
    EXPECT_TRUE(carried(actor).empty());

    // Death empties the hands into the pack: the pistol, never the fists or feet.
    actor.dropAllOnDeath();
    EXPECT_EQ(carried(actor), (std::vector<EntityHandle>{pistol.handle()}));
    for (HandItem* natural : {&punch, &kick}) {
        EXPECT_TRUE(natural->handle().isValid());
        EXPECT_FALSE(natural->isDestroyed());
        // The actor stands at x = 10, so an item laid down at its feet would no longer read 0.
        EXPECT_EQ(natural->position.x, 0.0f) << "not put on the map";
    }
    // The links to the natural weapons survive death; only the real places are emptied.
    EXPECT_EQ(actor.punchWeapon(), punch.handle());
    EXPECT_EQ(actor.kickWeapon(), kick.handle());
}

TEST_F(ActorItemsTest, EquipTakesOneUnitAndPutsTheDisplacedItemAside)
{
    ItemsActor& actor = addItemsActor();
    EntityHandle grenades = carry(actor, addHandItem("grenade", 3));
    // A rifle the inventory refuses (not collectable) sits in hand 1.
    HandItem& rifle = addHandItem("rifle");
    rifle.collectable = false;
    hold(actor, rifle, 0);

    EntityHandle moved;
    // The stack of 3 is split: one grenade goes to the hand as a new item, returned in moved, and
    // the pack keeps 2 under the old handle.
    EXPECT_TRUE(actor.equipFromInventory(grenades, moved, 0).isEmpty());
    EXPECT_EQ(actor.getItemInSlot(0), moved);
    EXPECT_EQ(countOf(moved), 1);
    EXPECT_EQ(countOf(grenades), 2);
    // The rifle is neither destroyed nor kept in a place: it lies on the map at the actor.
    ASSERT_TRUE(rifle.handle().isValid());
    EXPECT_FALSE(rifle.isDestroyed());
    EXPECT_FALSE(actor.isEquipped(rifle.handle()));
    EXPECT_EQ(rifle.position.x, 10.0f);
    EXPECT_EQ(rifle.position.z, 10.0f);

    // A capture item is not taken into a place, and nothing is said.
    HandItem& flag = addHandItem("flag");
    flag.takeable = false;
    EntityHandle flagStack = carry(actor, flag);
    EntityHandle none;
    // An empty reason does not mean the item was equipped. Here only the null handle tells that
    // the flag stayed in the pack.
    EXPECT_TRUE(actor.equipFromInventory(flagStack, none, 1).isEmpty());
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(actor.carriesItem(flagStack));
}

TEST_F(ActorItemsTest, StowDropAndTransfer)
{
    ItemsActor& actor = addItemsActor();
    HandItem& pistol = addHandItem("pistol");
    hold(actor, pistol, 1);
    EntityHandle moved;
    EXPECT_TRUE(actor.stowItem(pistol.handle(), moved).isEmpty());
    EXPECT_TRUE(actor.getItemInSlot(1).isNull());
    EXPECT_TRUE(actor.carriesItem(moved));

    EntityHandle bullets = carry(actor, addHandItem("bullets", 5));
    EntityHandle dropped;
    // Splitting 2 off 5 leaves 3 under the old handle, and the new item of 2 is laid at the
    // actor's position.
    EXPECT_TRUE(actor.dropItem(bullets, dropped, 2).isEmpty());
    EXPECT_EQ(countOf(dropped), 2);
    EXPECT_EQ(countOf(bullets), 3);
    EXPECT_EQ(dropped.get()->position.x, 10.0f);

    HandItem& stranger = addHandItem("stranger");
    EntityHandle out;
    // The item exists in the world but is neither carried nor equipped by this actor, which is
    // what BadItem reports.
    EXPECT_EQ(actor.dropItem(stranger.handle(), out, 1).flags, Reason::BadItem);
    EXPECT_EQ(actor.dropEquippedItem(EntityHandle(), out).flags, Reason::BadItem);
    EXPECT_EQ(actor.removeItemForTransfer(stranger.handle(), out, 1).flags, Reason::BadItem);

    // An equipped item goes whole, whatever the count.
    HandItem& vest = addHandItem("vest");
    hold(actor, vest, 2);
    EntityHandle given;
    // The 7 is far above the single vest. The item itself comes out, under its own handle, and its
    // place is emptied.
    EXPECT_TRUE(actor.removeItemForTransfer(vest.handle(), given, 7).isEmpty());
    EXPECT_EQ(given, vest.handle());
    EXPECT_TRUE(actor.getItemInSlot(2).isNull());
}

TEST_F(ActorItemsTest, TakeFromMapNeedsReachUnlessSkipped)
{
    ItemsActor& actor = addItemsActor();
    HandItem& shells = addHandItem("shells", 6);
    place(shells, halcyx::Vector3(20.0f, 0.0f, 10.0f), true);
    EntityHandle moved;
    // At 10 units the shells are beyond the 4.5 limit. The refusal comes before any splitting, so
    // all 6 are still there.
    EXPECT_EQ(actor.takeFromMap(shells.handle(), moved, 4, false).flags, Reason::BadReachRange);
    EXPECT_EQ(shells.count, 6);

    // The last argument skips the reach check only; the count still applies, so 4 go to the pack
    // and 2 stay on the map.
    EXPECT_TRUE(actor.takeFromMap(shells.handle(), moved, 4, true).isEmpty());
    EXPECT_TRUE(actor.carriesItem(moved));
    EXPECT_EQ(countOf(moved), 4);
    EXPECT_EQ(shells.count, 2);
}

TEST_F(ActorItemsTest, EquipFromMapTakesOneUnitIntoThePlace)
{
    ItemsActor& actor = addItemsActor();
    HandItem& flares = addHandItem("flare", 3);
    place(flares, halcyx::Vector3(11.0f, 0.0f, 10.0f), true);
    EntityHandle moved;
    EXPECT_EQ(actor.equipFromMap(flares.handle(), moved, 0, false).flags, 0);
    EXPECT_EQ(actor.getItemInSlot(0), moved);
    EXPECT_EQ(countOf(moved), 1);
    EXPECT_EQ(flares.count, 2);

    place(flares, halcyx::Vector3(30.0f, 0.0f, 10.0f), true);
    EntityHandle none;
    EXPECT_EQ(actor.equipFromMap(flares.handle(), none, 1, false).flags, Reason::BadReachRange);
    EXPECT_TRUE(actor.getItemInSlot(1).isNull());
    // A place that does not exist: the unit goes back onto the map where it lay.
    EntityHandle back;
    // The unit is split off before the place is refused. The returned handle is filled in all the
    // same, so the caller can still find it, at x = 30 and not at the actor's 10.
    EXPECT_EQ(actor.equipFromMap(flares.handle(), back, 5, true).key, WideString("invalidSlot"));
    EXPECT_EQ(back.get()->position.x, 30.0f);
    EXPECT_FALSE(actor.carriesItem(back));
}

TEST_F(ActorItemsTest, UsedConsumableInTheActiveHandIsRefilledFromThePack)
{
    ItemsActor& actor = addItemsActor();
    HandItem& stim = addHandItem("stim");
    stim.spentOnUse = true;
    hold(actor, stim, 1);
    // The used item has to be in the active hand, so hand 1 is made active to match the place of
    // the stim.
    actor.currentHand_ = 1;
    HandItem& spare = addHandItem("stim", 2);
    spare.spentOnUse = true;
    EntityHandle pack = carry(actor, spare);
    UseTarget& patient = *static_cast<UseTarget*>(world().entities().addEntity(std::make_unique<UseTarget>()));

    EXPECT_TRUE(actor.applyUse(stim.handle(), patient.handle()).isEmpty());
    // (the refill restarts the action with the new item in hand)
    EXPECT_EQ(std::count(log.begin(), log.end(), "use stim"), 1);
    // The refill also logs a restarted posture, so the test counts the use lines and checks the
    // last one instead of comparing the whole log.
    EXPECT_EQ(log.back(), "use stim");
    // The used unit left the hand; a fresh copy, not yet applied, took its place; the pack lost one.
    EntityHandle refill = actor.getItemInSlot(1);
    ASSERT_TRUE(refill.isValid());
    // The refill is split from the spare stack of 2, so it has a new handle and leaves 1 behind.
    // Its applied flag would be true without an explicit call to clear it.
    EXPECT_NE(refill, stim.handle());
    EXPECT_FALSE(static_cast<HandItem*>(refill.get())->applied);
    EXPECT_EQ(countOf(pack), 1);

    // A hand without an item has nothing to refill.
    EntityHandle removed;
    EXPECT_EQ(actor.refillSlot(0, removed).flags, Reason::BadItem);
}

TEST_F(ActorItemsTest, BoobyTrapIsFoundThenSprungOrSprungAtOnce)
{
    addPlayerRecords();
    ItemsActor& actor = addItemsActor();
    // Makes a chest with its own trap. The player index decides whether the trap is friendly to
    // the actor, and spots decides the outcome for a trap that is not.
    auto trappedChest = [&](bool spots, int32_t trapPlayer) -> UseTarget& {
        auto& chest = *static_cast<UseTarget*>(world().entities().addEntity(std::make_unique<UseTarget>()));
        HandItem& trap = addHandItem("trap");
        trap.trap = true;
        trap.spots = spots;
        trap.setPlayerIndex(trapPlayer);
        chest.setTrap(trap.handle());
        return chest;
    };

    UseTarget& spotted = trappedChest(true, 0);
    Reason first = actor.checkBoobyTrap(spotted.handle());
    EXPECT_EQ(first.key, WideString("trapFound"));
    EXPECT_EQ(first.thing, spotted.trap());
    // The actor remembers the chest whose trap it has found. That memory turns the next check of
    // the same chest from a warning into setting the trap off.
    EXPECT_EQ(actor.trapLink_, spotted.handle());
    EXPECT_TRUE(log.empty());
    // Moved so that the trap's position can show where it goes off: at the actor's place at that
    // moment, (12, 11).
    actor.position = halcyx::Vector3(12.0f, 0.0f, 11.0f);
    EXPECT_EQ(actor.checkBoobyTrap(spotted.handle()).key, WideString("trapBooby"));
    EXPECT_EQ(log, (std::vector<std::string>{"trap goes off"}));
    EXPECT_EQ(spotted.trap().get()->position.x, 12.0f);
    EXPECT_EQ(spotted.trap().get()->position.z, 11.0f);

    log.clear();
    UseTarget& missed = trappedChest(false, 0);
    EXPECT_EQ(actor.checkBoobyTrap(missed.handle()).key, WideString("trapBooby"));
    EXPECT_EQ(log, (std::vector<std::string>{"trap goes off"}));
    // A missed trap leaves the memory alone, so it still names the chest found before.
    EXPECT_EQ(actor.trapLink_, spotted.handle());

    // A trap of the actor's own side is always spotted.
    log.clear();
    actor.setPlayerIndex(1);
    UseTarget& friendly = trappedChest(false, 1);
    EXPECT_EQ(actor.checkBoobyTrap(friendly.handle()).key, WideString("trapFound"));
    EXPECT_TRUE(log.empty());

    // A trapped item on the map is not taken.
    HandItem& loot = addHandItem("loot");
    HandItem& wire = addHandItem("wire");
    wire.trap = true;
    loot.setTrap(wire.handle());
    EntityHandle moved;
    // Skipping the reach check does not skip the trap check. The wire's spots flag is true by
    // default, so it is found and the loot stays where it is.
    EXPECT_EQ(actor.takeFromMap(loot.handle(), moved, 1, true).key, WideString("trapFound"));
    EXPECT_FALSE(actor.carriesItem(loot.handle()));
    EXPECT_TRUE(actor.checkBoobyTrap(EntityHandle()).isEmpty());
}

TEST_F(ActorItemsTest, StrengthBonusesForWeaponRequirements)
{
    // Bracing adds 2 while standing with big guns or energy weapons, so 5 meets 7. Weapon handling
    // adds 3 for any weapon, so 5 meets 8 but not 9. Together they give 5 + 2 + 3 = 10. A
    // non-weapon gets neither, so a need of 6 fails despite both perks.
    struct Case {
        const char* label;
        bool weapon;
        bool standing;
        int32_t bracing;
        int32_t handling;
        const char* skill;
        int32_t required;
        bool allowed;
    };
    // The actor has strength 5.
    const Case cases[] = {
        {"bracing big gun standing", true, true, 1, 0, "bigGuns", 7, true},
        {"bracing energy weapon standing", true, true, 1, 0, "energyWeapons", 7, true},
        {"bracing big gun crouched", true, false, 1, 0, "bigGuns", 7, false},
        {"bracing small gun", true, true, 1, 0, "smallGuns", 7, false},
        {"handling any weapon", true, false, 0, 1, "smallGuns", 8, true},
        {"handling short by one", true, false, 0, 1, "smallGuns", 9, false},
        {"both", true, true, 1, 1, "bigGuns", 10, true},
        {"non-weapon without bonus", false, true, 1, 1, "bigGuns", 6, false},
        {"non-weapon in reach", false, true, 0, 0, "", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ItemsActor& actor = addItemsActor();
        actor.standing = c.standing;
        Perks& perks = actor.attributes_.final.perks;
        perks.ranks[Perks::indexOf(WideString("bracing"))] = c.bracing;
        perks.ranks[Perks::indexOf(WideString("weaponHandling"))] = c.handling;
        HandItem& gun = addHandItem("gun");
        gun.weapon = c.weapon;
        gun.mode.weaponSkill = WideString(c.skill);
        gun.requirements.values[Stats::Strength] = c.required;
        const UseResult result = actor.checkWeaponUse(gun.handle());
        EXPECT_EQ(result.key, WideString(c.allowed ? "" : "badRequirements"));
        // The bonuses count only inside the check; the actor's own strength must still be 5
        // afterwards.
        EXPECT_EQ(actor.attributes_.final.stats.value(Stats::Strength), 5);
    }
}

TEST_F(ActorItemsTest, UseRefusalsForRaceBrokenItemsAndInjuredLimbs)
{
    ItemsActor& actor = addItemsActor();
    HandItem& pistol = addHandItem("pistol");
    pistol.itemType_ = WideString("Pistol");
    actor.itemType_ = WideString("Hulker");
    EXPECT_EQ(actor.checkWeaponUse(pistol.handle()).key, WideString("itemNotAllowed"));
    // Put back so that the refusal below can only come from the item being broken and not from the
    // actor's type.
    actor.itemType_ = WideString("KYV");
    pistol.markBroken();
    const UseResult broken = actor.checkWeaponUse(pistol.handle());
    EXPECT_EQ(broken.key, WideString("brokenItem"));
    EXPECT_EQ(broken.thing, pistol.handle());
    EXPECT_EQ(broken.user, actor.handle());

    HandItem& sword = addHandItem("sword");
    HandItem& axe = addHandItem("axe");
    HandItem& punch = addHandItem("punch");
    HandItem& kick = addHandItem("kick");
    hold(actor, sword, 0);
    hold(actor, axe, 1);
    // The punch and kick are known by these links and are not held. None of the four items has its
    // weapon flag set, so the limb follows from the place or the link alone.
    actor.unarmedSlot1_ = punch.handle();
    actor.unarmedSlot2_ = kick.handle();
    // Place 0 goes with the left arm (5) and place 1 with the right arm (4). The punch needs only
    // the left arm, and the kick is stopped by either leg location, 7 or 8. An empty key means the
    // use is allowed.
    struct Case {
        int32_t location; // body location injured
        Entity* item;
        const char* key;
    };
    const Case cases[] = {
        {5, &sword, "leftArmBroken"},
        {4, &axe, "rightArmBroken"},
        {5, &punch, "leftArmBroken"},
        {4, &punch, ""},
        {7, &kick, "legBroken"},
        {8, &kick, "legBroken"},
        {5, &kick, ""},
    };
    // The second round repeats every row with the Rabid trait, which lifts all of these limb
    // refusals.
    for (bool rabid : {false, true}) {
        actor.attributes_.final.otraits.flags[OTraits::Rabid] = rabid ? 1 : 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "location " << c.location << " rabid " << rabid);
            // Cleared for every row so that exactly one location is injured and the key can be
            // traced to it.
            actor.injured_.fill(0);
            actor.injured_[static_cast<size_t>(c.location)] = 1;
            EXPECT_EQ(actor.checkWeaponUse(c.item->handle()).key, WideString(rabid ? "" : c.key));
        }
    }
}

TEST_F(ActorItemsTest, UsingThings)
{
    addPlayerRecords();
    LootScreen screen;
    world().setHandler(&screen);
    ItemsActor& actor = addItemsActor();
    // At 10.5 the target is half a unit from the actor, well within reach, so refusals below come
    // from sight or from the item.
    auto addTarget = [&](bool dead) -> UseTarget& {
        auto& target = *static_cast<UseTarget*>(world().entities().addEntity(std::make_unique<UseTarget>()));
        target.dead = dead;
        place(target, halcyx::Vector3(10.5f, 0.0f, 10.0f), true);
        return target;
    };

    // Nothing used on a corpse: the loot screen and the loot source.
    UseTarget& corpse = addTarget(true);
    EXPECT_TRUE(actor.applyUse(EntityHandle(), corpse.handle()).isEmpty());
    ASSERT_EQ(screen.opened.size(), 1u);
    EXPECT_EQ(screen.opened[0].second, corpse.handle());
    EXPECT_EQ(actor.lootSource_, corpse.handle());
    // Nothing used on a door: the door's own use.
    UseTarget& door = addTarget(false);
    EXPECT_TRUE(actor.applyUse(EntityHandle(), door.handle()).isEmpty());
    // The corpse is usable as well, so a single line proves that looting it did not also call its
    // own use.
    EXPECT_EQ(log, (std::vector<std::string>{"target used"}));
    // Out of sight: out of reach.
    sight().seeing = false;
    EXPECT_EQ(actor.applyUse(EntityHandle(), door.handle()).flags, Reason::BadReachRange);
    sight().seeing = true;

    log.clear();
    HandItem& medkit = addHandItem("medkit");
    EntityHandle kit = carry(actor, medkit);
    // A medkit allows no interaction, because allowsInteraction follows the trap flag. It is
    // refused without a log line, while the mine below passes.
    EXPECT_EQ(actor.applyUse(kit, corpse.handle()).flags, Reason::DoesNothing);
    HandItem& mine = addHandItem("mine");
    mine.trap = true;
    EntityHandle mineHandle = carry(actor, mine);
    EXPECT_TRUE(actor.applyUse(mineHandle, corpse.handle()).isEmpty());
    HandItem& elsewhere = addHandItem("elsewhere");
    // The door is in reach and in sight; the refusal comes from the item not being carried by the
    // actor.
    EXPECT_EQ(actor.applyUse(elsewhere.handle(), door.handle()).flags, Reason::CannotDoThat);
    EXPECT_EQ(log, (std::vector<std::string>{"use mine"}));
}

TEST_F(ActorItemsTest, OrderedUseWaitsForItsTurnUnlessAComputerControlsTheActor)
{
    ItemsActor& human = addItemsActor();
    human.setAttached(EntityHandle()); // no brain, whatever the spawn attached
    auto& door = *static_cast<UseTarget*>(world().entities().addEntity(std::make_unique<UseTarget>()));
    place(door, halcyx::Vector3(10.5f, 0.0f, 10.0f), true);
    // The order is only queued: target in handleA, item in handleB and the last argument in flag
    // 0. Nothing is logged until its turn comes.
    EXPECT_TRUE(human.orderUseOn(EntityHandle(), door.handle(), true).isEmpty());
    ASSERT_EQ(human.orders().size(), 1u);
    const GameCommand& command = human.orders().front().command;
    EXPECT_EQ(command.code, GameCommand::Use);
    EXPECT_EQ(command.handleA, door.handle());
    EXPECT_TRUE(command.handleB.isNull());
    EXPECT_TRUE(command.flag(0));
    EXPECT_TRUE(log.empty());

    ItemsActor& raider = addItemsActor();
    auto& brain = *static_cast<ItemsBrain*>(world().entities().addEntity(std::make_unique<ItemsBrain>()));
    raider.setAttached(brain.handle());
    EXPECT_TRUE(raider.orderUseOn(EntityHandle(), door.handle(), false).isEmpty());
    EXPECT_TRUE(raider.orders().empty());
    // With a computer controller the order skips the queue and the action starts at once. The
    // door's own use has not run yet, since only the posture is logged.
    EXPECT_EQ(log, (std::vector<std::string>{"posture Magic"}));
}

TEST_F(ActorItemsTest, PickUpCountZero)
{
    ItemsActor& actor = addItemsActor();
    HandItem& single = addHandItem("canteen");
    place(single, halcyx::Vector3(11.0f, 0.0f, 10.0f), true);
    HandItem& stack = addHandItem("caps", 40);
    place(stack, halcyx::Vector3(10.0f, 0.0f, 11.0f), true);

    // One unit: picked up at once.
    EXPECT_TRUE(actor.pickUp(single.handle(), 0).isEmpty());
    EXPECT_EQ(actor.pickupItem(), single.handle());
    EXPECT_EQ(actor.pickupCount(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"posture Pickup"}));

    // A stack without an in-game screen to ask the quantity: refused.
    log.clear();
    // Points are topped up so that a shortage after the first pick-up cannot be the cause of the
    // refusal.
    actor.status_.actionPoints = 10.0f;
    EXPECT_EQ(actor.pickUp(stack.handle(), 0).flags, Reason::CannotDoThat);
    EXPECT_TRUE(log.empty());
    // With the screen: it asks, and nothing else happens.
    LootScreen screen;
    world().setHandler(&screen);
    actor.status_.actionPoints = 10.0f;
    EXPECT_TRUE(actor.pickUp(stack.handle(), 0).isEmpty());
    EXPECT_EQ(screen.asked, (std::vector<EntityHandle>{stack.handle()}));
    EXPECT_TRUE(log.empty());
    // Asking for a quantity must not replace the pending pick-up, so the canteen is still the one
    // to be taken.
    EXPECT_EQ(actor.pickupItem(), single.handle());

    // The hook frame takes the pending unit.
    actor.onPickupFrame();
    EXPECT_TRUE(actor.carriesItem(single.handle()));

    // Out of reach: back to rest, nothing said.
    log.clear();
    HandItem& far = addHandItem("far");
    place(far, halcyx::Vector3(30.0f, 0.0f, 10.0f), true);
    // The empty reason looks like success; only the "rest" line shows that the pick-up was given
    // up.
    EXPECT_TRUE(actor.pickUp(far.handle(), 1).isEmpty());
    EXPECT_EQ(log, (std::vector<std::string>{"rest"}));
}

TEST_F(ActorItemsTest, RemoveEffectsByTagKeepsTheOthersInOrder)
{
    ItemsActor& actor = addItemsActor();
    std::vector<EntityHandle> made;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        HandItem& effect = addHandItem(name);
        effect.tagName_ = WideString(std::string(name) == "b" || std::string(name) == "d" ? "buffout" : "other");
        actor.addEffect(effect.handle());
        made.push_back(effect.handle());
    }
    // A null effect is not added, so no empty entry may appear in the list checked below.
    actor.addEffect(EntityHandle());
    actor.removeEffectsByTag(WideString("buffout"));
    // Only the tagged effects wear off, in list order. They are also destroyed, so their handles
    // turn invalid, while a, c and e keep their order.
    EXPECT_EQ(log, (std::vector<std::string>{"wear off b", "wear off d"}));
    EXPECT_EQ(actor.effects(), (std::vector<EntityHandle>{made[0], made[2], made[4]}));
    EXPECT_FALSE(made[1].isValid());
    actor.removeEffect(made[2]);
    EXPECT_EQ(actor.effects(), (std::vector<EntityHandle>{made[0], made[4]}));
}

} // namespace kyv::test
