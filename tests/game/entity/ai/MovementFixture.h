#pragma once
// A world for the squad movement, route and action tests: a map of 256 x 256
// world units, a computer player 1 with a controller, a human player 2, and
// units that keep the move state their controller gives them and write
// down what their brain orders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entity/BrainBody.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityLinkService.h"
#include "game/entity/EntityTable.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/Controller.h"
#include "game/entity/placed/WayPoint.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Random.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv::tacticstest {

using halcyx::Vector3;
using halcyx::WideString;

// A unit that keeps its node and goal and records its brain's orders.
class SquadUnit : public Entity, public BrainBody {
public:
    bool isActor() override { return true; }
    bool isAlive() override { return alive; }
    bool isIdle() override { return idle; }
    bool isMoving() override { return moving; }
    bool isStanding() override { return posture == 0; }
    bool isCrouching() override { return posture == 1; }
    bool isProne() override { return posture == 2; }
    bool isHidden() override { return hidden; }
    bool isGunTurret() override { return gunTurret; }
    bool isKnockedDown() override { return false; }
    float getActionPointFraction() override { return actionPointFraction; }
    EntityHandle getActiveItem() override { return weapon; }
    int32_t getNextWaypoint() override { return node; }
    void setNextWaypoint(int32_t index) override { node = index; }
    void moveTo(const Vector3& destination, bool /*run*/, float /*stop*/, float /*tolerance*/, bool /*flag*/) override
    {
        moves.push_back(destination);
    }
    bool setSequence(const WideString& name) override
    {
        calls.push_back("sequence " + name.toUtf8());
        return true;
    }
    void printMessage(const WideString& text) override { messages.push_back(text.toUtf8()); }

    bool canActNow() override { return true; }
    bool hasPath() override { return path; }
    bool isReadyToAct() override { return true; }
    void noteTurnEnd() override {}
    float getInjury() override { return 0.0f; }
    void addActionPoints(float /*amount*/) override {}
    void refillActionPoints(bool /*flag*/) override {}
    float healSelf() override { return 0.0f; }
    void setBurrowed(bool flag) override { calls.push_back(flag ? "burrowIn" : "burrowOut"); }
    bool isActiveWeaponLoaded() override { return true; }
    Reason reloadActiveWeapon() override { return Reason(); }
    int32_t getCurrentHand() override { return 0; }
    void switchHand() override {}
    bool fitsAt(const Vector3& /*position*/, bool /*flag*/) override { return true; }
    bool canProneFromStand(const Vector3& /*position*/, bool /*flag*/) override { return room; }
    bool canProneFromCrouch(const Vector3& /*position*/, bool /*flag*/) override { return room; }
    void raisePosture(bool /*flag*/) override { calls.push_back("raisePosture"); }
    void lowerPosture(bool /*flag*/) override { calls.push_back("lowerPosture"); }
    void setPosture(const WideString& name, const WideString& /*following*/) override
    {
        calls.push_back("posture " + name.toUtf8());
    }
    void takeItemsFrom(EntityHandle /*corpse*/) override {}
    bool isWithinReach(EntityHandle /*entity*/) override { return true; }
    Reason useEntity(EntityHandle /*item*/, EntityHandle target, bool /*flag*/) override
    {
        used.push_back(target);
        return Reason();
    }
    Vector3 getMoveDirection() override { return Vector3(); }
    void orderSkill(EntityHandle /*target*/, int32_t /*skill*/) override
    {
        calls.push_back("skill");
        hidden = hideOnSneak;
    }
    bool mayFire() override { return true; }
    Vector3 getMoveGoal() override { return goal; }
    void setMoveGoal(const Vector3& value) override { goal = value; }
    bool isActivated() override { return activated; }
    void activate() override { activated = true; }
    void deactivate() override { activated = false; }
    void clearAttack() override { calls.push_back("clearAttack"); }
    WideString getBodySizeClass() override { return sizeClass; }

    // Names the unit's sprite set ("Yakhorn", "RobotScurry" ...).
    void setType(const char* type) { itemType_ = WideString(type); }

    bool alive = true;
    bool idle = true;
    bool moving = false;
    bool path = false;
    int32_t posture = 0; // 0 stand, 1 crouch, 2 prone
    bool hidden = false;
    bool hideOnSneak = true;
    bool gunTurret = false;
    bool room = true;
    bool activated = true;
    float actionPointFraction = 1.0f;
    EntityHandle weapon;
    int32_t node = -1;
    Vector3 goal;
    WideString sizeClass = WideString("normal");
    std::vector<Vector3> moves;
    std::vector<EntityHandle> used;
    std::vector<std::string> calls;
    std::vector<std::string> messages;

    bool called(const std::string& name) const
    {
        for (const std::string& call : calls)
            if (call == name)
                return true;
        return false;
    }
};

// A screen that keeps the floating texts.
class FloatScreen : public WorldHandler {
public:
    void floatText(EntityHandle /*unit*/, const WideString& text, halcyx::Color32 /*colour*/) override
    {
        floated.push_back(text.toUtf8());
    }
    std::vector<std::string> floated;
};

// A door whose state the test sets and whose uses are counted.
class TestDoor : public Entity {
public:
    bool isDoor() override { return true; }
    bool isOpen() override { return open; }
    bool isClosed() override { return !open; }
    bool isLocked() override { return locked; }
    bool open = false;
    bool locked = false;
};

// An alarm that may or may not be raised by a unit.
class TestAlarm : public Entity {
public:
    bool isAlarm() override { return true; }
    bool mayBeRaisedBy(EntityHandle /*unit*/) override { return usable; }
    bool usable = true;
};

// A world in which every unit sees every other unless the test says otherwise.
class SightWorld : public World {
public:
    bool recordsSight(EntityHandle /*viewer*/, EntityHandle /*target*/) override { return seeAll; }
    bool seeAll = true;
};

class TacticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reports().clear();
        halcyx::setReportSink(&TacticsTest::keepReport);
        previousLinks_ = EntityLinks::install(&EntityLinkService::standard());
        World::current = std::make_unique<SightWorld>();
        world().reset();
        world().map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
        float* bounds = world().map().lighting.cameraBounds;
        bounds[0] = 0.0f;
        bounds[1] = 0.0f;
        bounds[2] = 256.0f;
        bounds[3] = 256.0f;
        world().players.resize(3);
        for (int32_t i = 0; i < 3; ++i)
            world().players[static_cast<size_t>(i)].playerIndex = i;
        controller = Controller::createInWorld();
        world().players[1].controller = controller->handle();
        world().players[1].setComputer();
        world().players[2].setHuman();
        world().worldTime = 100.0f;
        world().rng().seed = 777;
    }
    void TearDown() override
    {
        world().setHandler(nullptr);
        World::current.reset();
        EntityLinks::install(previousLinks_);
        halcyx::setReportSink(nullptr);
    }

    SightWorld& world() { return static_cast<SightWorld&>(*World::current); }
    EntityTable& table() { return world().entities(); }

    // A squad unit of player 1 at a position with a real brain, joined to the squad.
    SquadUnit* addMember(const Vector3& at, const Vector3& facing = Vector3(0.0f, 0.0f, 1.0f))
    {
        auto* unit = static_cast<SquadUnit*>(table().addEntity(std::make_unique<SquadUnit>()));
        unit->setPlayerIndex(1);
        unit->position = at;
        unit->orientation.setDirection(facing);
        unit->box = halcyx::IntegerBox{{0, 0, 0}, {2, 4, 2}};
        auto* brain = static_cast<BaseAI*>(table().addEntity(std::make_unique<BaseAI>()));
        brain->init();
        unit->setAttached(brain->handle());
        brain->setAttached(unit->handle());
        brain->setController(controller->handle());
        world().players[1].members.push_back(unit->handle());
        return unit;
    }
    static BaseAI& brainOf(Entity* unit) { return *static_cast<BaseAI*>(unit->attached().get()); }

    // A WayPoint of the tag on the map.
    WayPoint* addPoint(const char* tag, int32_t index, const Vector3& at, const char* next = "")
    {
        auto* point = static_cast<WayPoint*>(table().addEntity(std::make_unique<WayPoint>()));
        point->init();
        point->setWaypointIndex(index);
        point->setNextWaypointList(WideString(next));
        point->setTagName(WideString(tag));
        point->position = at;
        point->box = halcyx::IntegerBox{{0, 0, 0}, {1, 1, 1}};
        point->updateMapPlacement();
        return point;
    }
    // An entity of a class on the map at the position.
    template <class T> T* addPlaced(const Vector3& at)
    {
        auto* entity = static_cast<T*>(table().addEntity(std::make_unique<T>()));
        entity->position = at;
        entity->box = halcyx::IntegerBox{{0, 0, 0}, {2, 4, 2}};
        entity->updateMapPlacement();
        return entity;
    }
    // A working zone of the box; inside 1 keeps members in it.
    void setZone(const Vector3& low, const Vector3& high, uint8_t inside = 1)
    {
        WorldZone zone;
        zone.name = WideString("Yard");
        zone.minimum = low;
        zone.maximum = high;
        zone.inside = inside;
        controller->setWorkingZone(zone);
    }

    static std::string& reports()
    {
        static std::string text;
        return text;
    }
    static void keepReport(const char* line)
    {
        reports() += line;
        reports() += "\n";
    }

    Controller* controller = nullptr;

private:
    EntityLinks* previousLinks_ = nullptr;
};

} // namespace kyv::tacticstest
