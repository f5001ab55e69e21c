// What a plain entity answers, by the kinds of its defaults, and the null
// entity that a stale handle reaches.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/ActorStatus.h"
#include "game/core/Attributes.h"
#include "game/core/Stats.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"

namespace kyv {
namespace {

using halcyx::WideString;

// Turns every kind of answer an entity gives into text, so that one table can hold queries of
// different return types and compare them all as strings. Each row of kDefaults pairs a query with
// its expected text, and a single loop asks a plain entity all of them. The later tests check what
// the table cannot show: shared record addresses, stored values, the factory, and the null entity
// behind a stale handle. Those that need a world make their own table current first.
std::string text(bool value)
{
    return value ? "true" : "false";
}
std::string text(int32_t value)
{
    return std::to_string(value);
}
// The L keeps the types apart: a 64-bit zero gives "0L" and a 32-bit zero "0", so a query whose
// return type changed would no longer match.
std::string text(int64_t value)
{
    return std::to_string(value) + "L";
}
// Six decimals are printed, so 1.0 becomes "1.000000f" and differences smaller than that are lost.
std::string text(float value)
{
    return std::to_string(value) + "f";
}
// The quotes make an empty text visible as a pair of quotes. Pass a WideString, not a char
// pointer: a pointer would convert to bool and print "true".
std::string text(const WideString& value)
{
    return "\"" + value.toUtf8() + "\"";
}
std::string text(EntityHandle value)
{
    return "handle " + std::to_string(value.value());
}
// A negative zero prints as "-0.000000" and so does not match a positive one.
std::string text(const halcyx::Vector3& v)
{
    return "(" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + ")";
}
// The fields come out in the order flags, thing, amount, location, key, user, experience; kUse has
// to follow the same order.
std::string text(const UseResult& r)
{
    return "use " + std::to_string(r.flags) + " " + text(r.thing) + " " + std::to_string(r.amount) + " " +
        std::to_string(r.location) + " " + text(r.key) + " " + text(r.user) + " " + std::to_string(r.experience);
}
std::string text(const AttackCheck& c)
{
    return "attack " + std::to_string(c.chance) + " " + std::to_string(c.rawChance) + " " +
        std::to_string(c.failureFlags);
}

struct DefaultCase {
    const char* operation;
    // Takes a non-const entity because some of the operations are setters or actions. Where a row
    // joins calls with "or", the answer "false" means that each of them returned false, since the
    // chain stops early only at a true.
    std::function<std::string(Entity&)> ask;
    std::string expected;
};

// The neutral use reply: flags 64, null thing, amount and location -1, empty key, null user,
// experience 0. Both texts must stay above kDefaults, which copies them while it is initialised;
// objects in one file are initialised in the order they are written.
const std::string kUse = "use 64 handle 0 -1 -1 \"\" handle 0 0";
const std::string kAttack = "attack 0 0 255";

// One or more operations of each kind of default; a class that forgets to
// override answers these.
const std::vector<DefaultCase> kDefaults = {
    // type tests: false, but for the one that answers true
    {"isActor", [](Entity& e) { return text(e.isActor()); }, "false"},
    {"isCollectable", [](Entity& e) { return text(e.isCollectable()); }, "false"},
    {"isTrap", [](Entity& e) { return text(e.isTrap()); }, "false"},
    {"isDoor", [](Entity& e) { return text(e.isDoor()); }, "false"},
    {"isPopupTurret", [](Entity& e) { return text(e.isPopupTurret()); }, "false"},
    {"canBeTransferred", [](Entity& e) { return text(e.canBeTransferred()); }, "true"},
    // other yes/no queries
    {"canBeRemoved", [](Entity& e) { return text(e.canBeRemoved()); }, "true"},
    {"aiming", [](Entity& e) { return text(e.setAiming(true) || e.canAim() || e.isAimedShot(EntityHandle())); },
     "false"},
    {"mode choice", [](Entity& e) { return text(e.selectStrongestMode() || e.selectEconomicalMode()); }, "false"},
    {"isAlive", [](Entity& e) { return text(e.isAlive()); }, "false"},
    {"isActive", [](Entity& e) { return text(e.isActive()); }, "false"},
    {"appliesSkill None", [](Entity& e) { return text(e.appliesSkill(WideString("None"))); }, "true"},
    {"appliesSkill lockpick", [](Entity& e) { return text(e.appliesSkill(WideString("lockpick"))); }, "false"},
    {"hasItemTagged", [](Entity& e) { return text(e.hasItemTagged(WideString("key"))); }, "false"},
    {"hasItem", [](Entity& e) { return text(e.hasItem(EntityHandle(3, 1))); }, "false"},
    {"hasTrap", [](Entity& e) { return text(e.hasTrap()); }, "false"},
    // numbers: 0 for most, the few others of their own
    {"getQuantity", [](Entity& e) { return text(e.getQuantity()); }, "0"},
    {"getHitPoints", [](Entity& e) { return text(e.getHitPoints()); }, "0"},
    {"getArmourClass", [](Entity& e) { return text(e.getArmourClass()); }, "15"},
    {"getNextWaypoint", [](Entity& e) { return text(e.getNextWaypoint()); }, "-1"},
    {"getLevelFromExperience", [](Entity& e) { return text(e.getLevelFromExperience()); }, "-1"},
    {"getStartIndex", [](Entity& e) { return text(e.getStartIndex()); }, "-1"},
    {"getTimer", [](Entity& e) { return text(e.getTimer()); }, text(-1.0f)},
    {"getTotalWeight", [](Entity& e) { return text(e.getTotalWeight()); }, text(0.0f)},
    {"actor fraction", [](Entity& e) { return text(e.actorReserved29()); }, text(1.0f)},
    {"onTookDamage", [](Entity& e) { return text(e.onTookDamage(EntityHandle())); }, text(int64_t{0})},
    // texts: empty, but for the few named ones
    {"getItemCategory", [](Entity& e) { return text(e.getItemCategory()); }, "\"other\""},
    {"getTaunts", [](Entity& e) { return text(e.getTaunts()); }, "\"None\""},
    {"getRaceType", [](Entity& e) { return text(e.getRaceType()); }, "\"None\""},
    {"getSexName", [](Entity& e) { return text(e.getSexName()); }, "\"Thing\""},
    {"getRustleSound", [](Entity& e) { return text(e.getRustleSound()); }, "\"\""},
    {"getMoveType", [](Entity& e) { return text(e.getMoveType()); }, "\"\""},
    // handles: the null handle
    {"splitStack", [](Entity& e) { return text(e.splitStack(2)); }, "handle 0"},
    {"getActiveItem", [](Entity& e) { return text(e.getActiveItem()); }, "handle 0"},
    {"getInventory", [](Entity& e) { return text(e.getInventory()); }, "handle 0"},
    {"controller handle query", [](Entity& e) { return text(e.controllerReserved10(1, WideString("x"))); }, "handle 0"},
    // vectors and lists
    {"getAttackDirection", [](Entity& e) { return text(e.getAttackDirection()); }, text(halcyx::Vector3())},
    {"listItems",
     [](Entity& e) {
         // Starts with one handle in the list, so the expected 0 shows that listItems empties it
         // and does not merely leave it alone.
         std::vector<EntityHandle> items{EntityHandle(2, 1)};
         e.listItems(items);
         return text(static_cast<int32_t>(items.size()));
     },
     "0"},
    // the neutral replies
    {"use", [](Entity& e) { return text(e.use(EntityHandle(), EntityHandle())); }, kUse},
    {"applySkill", [](Entity& e) { return text(e.applySkill(WideString("traps"), EntityHandle(), EntityHandle())); },
     kUse},
    {"addItem",
     [](Entity& e) {
         // Only the reply is compared; the handle is here because addItem needs a variable to
         // write to.
         EntityHandle out;
         return text(e.addItem(EntityHandle(), out, 1, false));
     },
     kUse},
    {"requestAttack", [](Entity& e) { return text(e.requestAttack(EntityHandle(), 0, false)); }, kAttack},
    {"attack query", [](Entity& e) { return text(e.actorReserved58(0)); }, kAttack},
};

TEST(EntityDefaults, PlainEntityAnswersTheNeutralValueOfEachKind)
{
    // One entity answers all rows in turn, so no default action may change what a later row is
    // told.
    Entity entity;
    for (const DefaultCase& c : kDefaults)
        EXPECT_EQ(c.ask(entity), c.expected) << c.operation;
}

TEST(EntityDefaults, RecordsAreOneSharedAllZeroObject)
{
    Entity a;
    Entity b;
    // These compare addresses, not contents. Two entities hand out the same object, so writing
    // through one entity's record would change what all plain entities report.
    ASSERT_EQ(a.getAttributes(), b.getAttributes());
    EXPECT_EQ(a.getAttributes(), a.getBaseAttributes());
    EXPECT_EQ(a.getAttributes(), a.getModifierAttributes());
    for (int32_t i = 0; i < Stats::Count; ++i) {
        EXPECT_EQ(a.getAttributes()->stats.value(i), 0) << i;
        EXPECT_EQ(a.getRequirements()->value(i), 0) << i;
    }
    EXPECT_EQ(a.getStatus(), b.getStatus());
    EXPECT_EQ(a.getStatus()->hitPoints, 0);
    EXPECT_EQ(a.getStatus()->goneUpLevel, 0);
    EXPECT_EQ(a.getWeaponMode(), b.getWeaponMode());
}

TEST(EntityDefaults, StoredValuesComeBack)
{
    Entity entity;
    // The result tells whether the state changed: the first mark gives true and the second false,
    // and clearing behaves the same way.
    EXPECT_TRUE(entity.markBroken());
    EXPECT_FALSE(entity.markBroken());
    EXPECT_TRUE(entity.isBroken());
    EXPECT_TRUE(entity.clearBroken());
    EXPECT_FALSE(entity.clearBroken());

    entity.setCustomName(WideString("Sarge"));
    EXPECT_EQ(entity.getCustomName(), WideString("Sarge"));
    // The custom name is stored on its own and does not show up as the display name.
    EXPECT_TRUE(entity.getDisplayName().isEmpty());

    entity.position = halcyx::Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(text(entity.getPosition()), text(halcyx::Vector3(1.0f, 2.0f, 3.0f)));
}

TEST(EntityDefaults, ClassTypeMakesPlainEntities)
{
    Entity entity;
    const Entity::ClassType& type = entity.getClassType();
    // The address is compared because there is one shared factory object for the class, not one
    // for each entity.
    EXPECT_EQ(&type, &Entity::ClassTypeEntity);
    EXPECT_EQ(type.name(), WideString("Entity"));
    EXPECT_EQ(type.kind(), 0);
    EXPECT_EQ(entity.className(), WideString("Entity"));

    std::unique_ptr<Entity> loose(type.create(false));
    ASSERT_NE(loose, nullptr);
    // Index 0 means that the entity is in no table; a placed one starts at 1.
    EXPECT_EQ(loose->tableIndex(), 0);

    EntityTable table;
    // create(true) adds to the current table, so this has to come first or the result would be
    // null.
    table.makeCurrent();
    Entity* placed = type.create(true);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->tableIndex(), 1);
    EXPECT_EQ(placed->handle().get(), placed);
}

TEST(EntityDefaults, StaleHandleReachesTheNullEntityWhichDoesNothing)
{
    EntityTable table;
    table.makeCurrent();
    Entity* entity = table.addEntity(std::make_unique<Entity>());
    ASSERT_NE(entity, nullptr);
    entity->setTrap(EntityHandle());
    EntityHandle stale = entity->handle();
    // destroy only marks the entity, which can still be asked on the next line. The purge takes it
    // out of its slot, and from there on the test uses the handle alone.
    entity->destroy();
    EXPECT_TRUE(entity->isDestroyed());
    table.purgeDestroyedEntities();

    // A stale handle gives the table's null entity and not a null pointer, so code holding an old
    // handle can call methods on the result without testing it first.
    Entity* null = stale.get();
    ASSERT_EQ(null, &table.nullEntity());
    EXPECT_TRUE(null->isDestroyed());
    EXPECT_EQ(null->getDisplayName(), WideString("nullEntity"));
    EXPECT_FALSE(null->isActor());
    EXPECT_EQ(text(null->use(EntityHandle(), EntityHandle())), kUse);
    EXPECT_FALSE(null->hasTrap());
    null->destroy(); // never destroyed twice, never queued
    // The null entity is shared by all stale handles, so a tag set through one of them must not
    // make it turn up in searches.
    null->setTagName(WideString("ghost"));
    std::vector<EntityHandle> found;
    table.findTaggedEntities(WideString("ghost"), found);
    EXPECT_TRUE(found.empty());
    table.purgeDestroyedEntities();
    // After the attempted destroy and a second purge the null entity still fills slot 0, and the
    // count leaves it out.
    EXPECT_EQ(table.slot(0).entity, null);
    EXPECT_EQ(table.countEntities(), 0);
}

TEST(EntityDefaults, ForwardAxisOfTheEntityAHandleNames)
{
    EntityTable table;
    table.makeCurrent();
    Entity* entity = table.addEntity(std::make_unique<Entity>());
    // Row 2 is the axis the query returns. It is turned to -1 because an untouched entity has 0,
    // 0, 1, and the test could not otherwise tell whose axis came back.
    entity->orientation.setRow(2, halcyx::Vector3(0.0f, 0.0f, -1.0f));
    // The asker stays outside the table with its own orientation untouched; the answer must depend
    // on the handle and not on the entity asked.
    Entity asker;
    EXPECT_EQ(text(asker.controllerReserved16(entity->handle())), text(halcyx::Vector3(0.0f, 0.0f, -1.0f)));
    // A stale handle gives the null entity's axis.
    EXPECT_EQ(text(asker.controllerReserved16(EntityHandle(1, 7))), text(halcyx::Vector3(0.0f, 0.0f, 1.0f)));
}

} // namespace
} // namespace kyv
