// The class registry: order and kinds of the game's classes, look-up by
// name, the class-name table, and creating entities in and out of the world.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityTable.h"
#include "game/entity/classes/EntityClassList.h"

namespace kyv {
namespace {

using halcyx::WideString;

// Every entity class of the game in registry order, with its kind.
struct ListedClass {
    const char* name;
    int32_t kind;
};
// The order of the rows matters, since the test searches this list only forwards. A class listed
// here need not be registered, but a registered class must be listed, in its place.
const ListedClass listedOrder[] = {
    {"BaseAI", 6},         {"Controller", 6},
    {"Physics", 0},        {"SentryAI", 6},
    {"Actor", 1},          {"VehicleController", 0},
    {"Vehicle", 1},        {"Breakable", 1},
    {"CombatFX", 0},       {"Deathtrap", 1},
    {"EffectSpawn", 1},    {"Light", 1},
    {"Overlay", 2},        {"Radiation", 1},
    {"Scenary", 1},        {"ScenarySpawn", 1},
    {"ScenaryMove", 0},    {"Sneak", 2},
    {"SpawnPoint", 1},     {"StateBreakable", 1},
    {"StateScenary", 1},   {"Unusable", 0},
    {"WayPoint", 1},       {"Alarm", 1},
    {"Container", 1},      {"Door", 1},
    {"Inventory", 2},      {"PowerNode", 1},
    {"RotatingDoor", 1},   {"ScienceSwitch", 1},
    {"Switch", 1},         {"Usable", 0},
    {"Ammo", 1},           {"Armour", 1},
    {"Book", 1},           {"Collectable", 0},
    {"Consumable", 1},     {"Geiger", 1},
    {"GenericItem", 1},    {"Tapecard", 1},
    {"Keys", 1},           {"Lockpick", 1},
    {"RepairObject", 1},   {"SkillConsumable", 1},
    {"Trap", 1},           {"TrapTrigger", 1},
    {"VehicleWeapon", 1},  {"Weapon", 1},
    {"CaptureInvItem", 0}, {"CaptureItem", 1},
    {"Entity", 0},         {"LinkHack", 0},
};

TEST(EntityClassRegistry, GameClassesRegisterOnceInTheListedOrderWithTheirKinds)
{
    registerEntityClasses();
    registerEntityClasses(); // start-up code run twice registers nothing more
    EntityClassRegistry& registry = EntityClassRegistry::global();
    // Without at least one class the loop below would check nothing and pass.
    ASSERT_GE(registry.size(), 1);
    size_t listed = 0;
    for (int32_t i = 0; i < registry.size(); ++i) {
        const std::string name = registry.classAt(i)->name().toUtf8();
        // Skips listed classes that are not registered. With BaseAI and then Physics registered,
        // Controller is passed over; if Controller came after Physics, the search would run off
        // the end and the assertion below would fail.
        while (listed < std::size(listedOrder) && name != listedOrder[listed].name)
            ++listed;
        ASSERT_LT(listed, std::size(listedOrder)) << name << " at " << i << " is out of the listed order";
        EXPECT_EQ(registry.classAt(i)->kind(), listedOrder[listed].kind) << name;
        EXPECT_EQ(findEntityClass(WideString(name.c_str())), i) << name;
        // Moving past the match makes a second registration of the same name fail as well.
        ++listed;
    }
    EXPECT_GE(findEntityClass(WideString("Entity")), 0);
    // Names compare case-sensitively; unknown names have no index.
    EXPECT_EQ(findEntityClass(WideString("physics")), -1);
    EXPECT_EQ(findEntityClass(WideString("entity")), -1);
    EXPECT_EQ(findEntityClass(WideString("")), -1);
    // Both ends are checked: an index below 0 and one equal to the size give null instead of
    // reading outside the list.
    EXPECT_EQ(registry.classAt(-1), nullptr);
    EXPECT_EQ(registry.classAt(registry.size()), nullptr);

    buildClassNameTable();
    // A copy, so that it still holds the first result after the table is built again. The second
    // build has to replace the names; appending them would double the size.
    const std::vector<WideString> first = registry.classNameTable();
    buildClassNameTable();
    ASSERT_EQ(registry.classNameTable().size(), static_cast<size_t>(registry.size()));
    EXPECT_EQ(registry.classNameTable(), first);
    for (int32_t i = 0; i < registry.size(); ++i)
        EXPECT_EQ(first[static_cast<size_t>(i)], registry.classAt(i)->name());
}

// A factory that only names a class.
class NamedType : public Entity::ClassType {
public:
    explicit NamedType(const char* name) : name_(name) {}
    WideString name() const override { return WideString(name_); }

private:
    // Only the pointer is kept, so the text must outlive the object; the test passes string
    // literals.
    const char* name_;
};

TEST(EntityClassRegistry, LookUpFindsTheFirstOfEqualNamesAndClassesAddedLater)
{
    const NamedType physics("Physics");
    const NamedType again("Physics");
    const NamedType late("Late");
    // Declared after the three types so that it is destroyed before them, as it holds their
    // addresses and not copies.
    EntityClassRegistry registry;
    // The return value is the number of classes held, one more than the index of the class just
    // added. An equal name still takes a place of its own, and null adds nothing, so the count
    // stays at 2.
    EXPECT_EQ(registry.registerClass(&physics), 1);
    EXPECT_EQ(registry.registerClass(&again), 2);
    EXPECT_EQ(registry.registerClass(nullptr), 2);
    EXPECT_EQ(registry.findClass(WideString("Physics")), 0);
    EXPECT_EQ(registry.findClass(WideString("physics")), -1);
    EXPECT_EQ(registry.registerClass(&late), 3);
    // A look-up has already been made by now, so a class added after it must still be found.
    EXPECT_EQ(registry.findClass(WideString("Late")), 2);
    EXPECT_EQ(registry.classAt(2), &late);
}

// A class whose construction, init and spawn are recorded, as every game class is made.
std::vector<std::string> g_calls;

// Logs each step of its creation in g_calls, so the test can compare the order of construction,
// init and spawn as a list of texts. It supplies a factory and getClassType in the same way as a
// game class, and createEntity does the rest.
class Recorded : public Entity {
public:
    class ClassTypeRecorded : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override { return createEntity<Recorded>(inWorld); }
        WideString name() const override { return WideString("Recorded"); }
        int32_t kind() const override { return 1; }
    };
    static const ClassTypeRecorded ClassTypeRecordedInstance;

    Recorded() { g_calls.push_back("construct"); }
    void init() override
    {
        Entity::init();
        // The index is part of the entry to show that the entity already has its table slot when
        // init runs.
        g_calls.push_back("init " + std::to_string(tableIndex()));
    }
    void onSpawn() override { g_calls.push_back("spawn"); }
    const ClassType& getClassType() override { return ClassTypeRecordedInstance; }
};
const Recorded::ClassTypeRecorded Recorded::ClassTypeRecordedInstance;

TEST(EntityClassRegistry, CreateOutOfTheWorldOnlyConstructsInTheWorldAddsInitsAndSpawns)
{
    const Entity::ClassType& type = Recorded::ClassTypeRecordedInstance;
    // The first create needs a process without a current table, so no earlier test may leave one
    // behind.
    ASSERT_EQ(EntityTable::current(), nullptr);
    g_calls.clear();
    EXPECT_EQ(type.create(true), nullptr) << "no world to add it to";
    // The constructor runs before the missing world is noticed, so its side effects happen even
    // though the caller gets null.
    EXPECT_EQ(g_calls, std::vector<std::string>({"construct"}));

    EntityTable table;
    table.makeCurrent();
    g_calls.clear();
    // Out of the world no table holds the entity, so the caller has to delete it.
    std::unique_ptr<Entity> loose(type.create(false));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(g_calls, std::vector<std::string>({"construct"}));
    EXPECT_EQ(table.countEntities(), 0);

    g_calls.clear();
    Entity* placed = type.create(true);
    ASSERT_NE(placed, nullptr);
    // The index is 1 because slot 0 belongs to the table's null entity; the plain entity made next
    // gets slot 2.
    EXPECT_EQ(g_calls, std::vector<std::string>({"construct", "init 1", "spawn"}));
    EXPECT_EQ(table.lookup(placed->handle()), placed);
    EXPECT_EQ(&placed->getClassType(), &type);

    // The plain entity's factory: its handle names the slot it was given.
    Entity* plain = Entity::ClassTypeEntity.create(true);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->handle(), EntityHandle(2, 0));
    EXPECT_EQ(plain->handle().get(), plain);
}

} // namespace
} // namespace kyv
