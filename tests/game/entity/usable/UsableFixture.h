#pragma once
// What the tests of doors, switches, alarms and containers share: the
// combat tests' world with real actors, a sink that records the fixtures'
// sounds instead of playing them, an in-game screen that records the loot
// panels it is asked to open, and small stand-ins for keys and brains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/entity/FixtureSound.h"
#include "game/world/WorldHandler.h"
#include "tests/game/core/combat/RulesFixture.h"

namespace kyv::test {

// Where the tests put a user, a fixture within its reach, and something out of reach.
inline const halcyx::Vector3 kUserAt(10.0f, 0.0f, 10.0f);
inline const halcyx::Vector3 kNearAt(11.5f, 0.0f, 10.0f);
inline const halcyx::Vector3 kFarAt(30.0f, 0.0f, 10.0f);

// Records every sound a fixture plays: the file and its owner.
class RecordingSounds : public FixtureSound::Sink {
public:
    struct Played {
        std::string file;
        int32_t owner = 0;
    };
    void play(int32_t owner, const halcyx::WideString& file, const halcyx::Vector3&) override
    {
        played.push_back(Played{file.toUtf8(), owner});
    }
    // The stems of the files played, in order ("sound/game/X.wav" gives "X").
    std::vector<std::string> stems() const
    {
        std::vector<std::string> all;
        for (const Played& p : played)
            all.push_back(p.file.substr(11, p.file.size() - 15));
        return all;
    }
    std::vector<Played> played;
};

// Records the loot panels opened: the unit and the container.
class LootRecorder : public WorldHandler {
public:
    void openLoot(EntityHandle unit, EntityHandle target) override { opened.emplace_back(unit, target); }
    std::vector<std::pair<EntityHandle, EntityHandle>> opened;
};

// A key: an item that carries a tag name and answers isKey.
class TestKey : public Entity {
public:
    class Type : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override { return createEntity<TestKey>(inWorld); }
        halcyx::WideString name() const override { return halcyx::WideString("UsableTestKey"); }
        int32_t kind() const override { return 3; }
    };
    static inline const Type type;
    bool isKey() override { return true; }
    bool isCollectable() override { return true; }
    bool isUnique() override { return true; }
    int32_t getQuantity() override { return 1; }
    EntityHandle splitStack(int32_t) override { return handle(); }
    float getTotalWeight() override { return weight; }
    const Entity::ClassType& getClassType() override { return type; }
    float weight = 1.0f;
};

// A brain that counts the times it was woken.
class CountingBrain : public Entity {
public:
    void setSleeping(bool sleeping) override
    {
        if (!sleeping)
            ++wakes;
    }
    int32_t wakes = 0;
};

// An actor that answers isAIControlled as the test sets it.
class FixtureActor : public CombatActor {
public:
    bool isAIControlled() override { return aiControlled; }
    bool aiControlled = false;
};

class UsableTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        FixtureSound::setSink(&sounds);
        world().setHandler(&screen);
    }
    void TearDown() override
    {
        world().setHandler(nullptr);
        FixtureSound::setSink(nullptr);
        CombatTest::TearDown();
    }

    // A human soldier of player 1 at the position, placed on the map.
    FixtureActor& addUser(const halcyx::Vector3& at)
    {
        FixtureActor& actor = add<FixtureActor>();
        actor.itemType_ = halcyx::WideString("KYV");
        actor.attributes_.final.derived.values[Derived::MaxHitPoints] = 30;
        actor.attributes_.final.derived.values[Derived::MaxCarryWeight] = 100;
        actor.status_.hitPoints = 30;
        actor.posture_ = halcyx::WideString("Stand");
        actor.orientation.setDirection(halcyx::Vector3(0.0f, 0.0f, 1.0f));
        actor.setPlayerIndex(1);
        place(actor, at);
        return actor;
    }
    // A fixture of class T placed on the map with the box extent, tagged, its state settled as after a load.
    template <class T>
    T& addFixture(const halcyx::Vector3& at, const char* tag = "", const halcyx::Integer3& extent = {4, 8, 4})
    {
        T& fixture = add<T>();
        place(fixture, at, extent);
        fixture.setTagName(halcyx::WideString(tag));
        fixture.postLoad();
        return fixture;
    }
    // A key of the tag carried by the actor.
    TestKey& giveKey(Actor& actor, const char* tag)
    {
        TestKey& key = looseKey(tag);
        EntityHandle stack;
        EXPECT_EQ(actor.addItem(key.handle(), stack, 1, true).flags, 0);
        return key;
    }
    // A key of the tag lying in the world, held by nobody.
    TestKey& looseKey(const char* tag)
    {
        auto* key = static_cast<TestKey*>(TestKey::type.create(true));
        key->setTagName(halcyx::WideString(tag));
        return *key;
    }
    static std::string keyOf(const Reason& reply) { return reply.key.toUtf8(); }

    RecordingSounds sounds;
    LootRecorder screen;
};

} // namespace kyv::test
