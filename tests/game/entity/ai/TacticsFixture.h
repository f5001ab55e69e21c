#pragma once
// A world for the fighting rules of the computer brains: a map with placed
// tiles the test lays, a computer player 1 with its controller, a human
// enemy player 2, sight the test decides (and counts), units whose answers
// are fields, weapons whose modes are written down, and a real brain whose
// moves are recorded.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Attributes.h"
#include "game/core/GameData.h"
#include "game/core/WeaponMode.h"
#include "game/entity/BrainBody.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityLinkService.h"
#include "game/entity/EntityTable.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/Controller.h"
#include "game/world/World.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv::tacticstest {

using halcyx::Integer3;
using halcyx::Vector3;
using halcyx::WideString;

// A world whose sight is everything but the pairs the test blocks; it counts the sight questions.
class TacticsWorld : public World {
public:
    bool recordsSight(EntityHandle viewer, EntityHandle target) override
    {
        ++sightQuestions;
        return blocked.count({viewer.value(), target.value()}) == 0;
    }
    std::set<std::pair<uint32_t, uint32_t>> blocked;
    int64_t sightQuestions = 0;
};

// A weapon (or ammunition) whose answers are fields and whose mode changes are written down.
class TestArm : public Entity {
public:
    bool isWeapon() override { return weapon; }
    bool isVehicleWeapon() override { return mounted; }
    float getRange(EntityHandle /*user*/) override { return range; }
    const WeaponMode* getWeaponMode() override { return &mode; }
    bool hasAmmoToFire() override { return loaded; }
    bool canFire() override { return loaded; }
    int32_t getLoadedAmmoCount() override { return rounds; }
    int32_t getQuantity() override { return quantity; }
    EntityHandle findAmmoIn(const std::vector<EntityHandle>& /*items*/) override { return ammo; }
    float getDamageRadius() override { return blast; }
    float getBlastRadius() override { return blast; }
    int32_t getAttackCost(EntityHandle /*user*/) override { return cost; }
    int32_t getAverageDamage() override { return averageDamage; }
    bool setAiming(bool on) override
    {
        aimed = on && aimable;
        return aimed || !on;
    }
    void setModeIndex(int32_t index) override { modes.push_back("set" + std::to_string(index)); }
    void cycleMode(bool /*backwards*/) override { modes.push_back("cycle"); }
    bool selectStrongestMode() override
    {
        modes.push_back("strongest");
        return areaMode;
    }
    bool selectEconomicalMode() override
    {
        modes.push_back("lightest");
        return true;
    }
    // The last mode change; "" when none.
    std::string lastMode() const { return modes.empty() ? std::string() : modes.back(); }

    bool weapon = true;
    bool mounted = false; // a vehicle's gun, standing on the map with its vehicle
    float range = 20.0f;
    WeaponMode mode;
    bool loaded = true;
    int32_t rounds = 10;
    int32_t quantity = 1;
    EntityHandle ammo;
    float blast = 0.0f;
    int32_t cost = 4;
    int32_t averageDamage = 5;
    bool aimable = true;
    bool aimed = false;
    bool areaMode = false;
    std::vector<std::string> modes;
};

// A unit (body or enemy) whose answers are fields and whose orders are written down.
class TestFighter : public Entity, public BrainBody {
public:
    using Entity::itemType_;
    bool isAlive() override { return alive; }
    bool isActor() override { return true; }
    bool isHidden() override { return hidden; }
    bool isIdle() override { return idle; }
    bool isIdleOrMoving() override { return true; }
    bool isMoving() override { return moving; }
    bool isStanding() override { return standing; }
    bool isCyborg() override { return cyborg; }
    bool holdsItemTagged(const WideString& tag) override { return !tag.isEmpty() && tag == carries; }
    const Attributes* getAttributes() override { return &attributes; }
    float getActionPoints() override { return actionPoints; }
    int32_t getHitPoints() override { return hitPoints; }
    WideString getPosture() override { return posture; }
    EntityHandle getActiveItem() override { return hands[activeHand]; }
    EntityHandle getItemInSlot(int32_t slot) override
    {
        return slot >= 0 && slot < 2 ? hands[static_cast<size_t>(slot)] : EntityHandle();
    }
    uint8_t getActiveHand() override { return static_cast<uint8_t>(activeHand); }
    void listItems(std::vector<EntityHandle>& items) override { items = carried; }
    UseResult unequipSlot(int32_t slot, EntityHandle& removed) override
    {
        calls.push_back("unequip" + std::to_string(slot));
        removed = hands[static_cast<size_t>(slot)];
        hands[static_cast<size_t>(slot)] = EntityHandle();
        return Reason();
    }
    UseResult equipItem(EntityHandle item, EntityHandle& replaced, int32_t slot, bool /*quiet*/) override
    {
        calls.push_back("equip" + std::to_string(slot));
        replaced = hands[static_cast<size_t>(slot)];
        hands[static_cast<size_t>(slot)] = item;
        return Reason();
    }
    UseResult pickUp(EntityHandle /*item*/, int32_t count) override
    {
        calls.push_back("pickUp" + std::to_string(count));
        return Reason();
    }
    bool rollStat(const WideString& /*statistic*/, int32_t /*minimum*/) override { return passesTest; }
    UseResult checkWeaponUse(EntityHandle /*item*/) override { return Reason(); }
    void stopMoving(bool /*immediately*/) override { calls.push_back("stopMoving"); }

    bool canActNow() override { return true; }
    bool hasPath() override { return false; }
    bool isReadyToAct() override { return true; }
    void noteTurnEnd() override {}
    float getInjury() override { return injury; }
    void addActionPoints(float amount) override { actionPoints += amount; }
    void refillActionPoints(bool /*flag*/) override { calls.push_back("refill"); }
    float healSelf() override { return 0.0f; }
    void setBurrowed(bool /*burrowed*/) override {}
    bool isActiveWeaponLoaded() override { return true; }
    Reason reloadActiveWeapon() override { return Reason(); }
    int32_t getCurrentHand() override { return activeHand; }
    void switchHand() override
    {
        calls.push_back("switchHand");
        activeHand = 1 - activeHand;
    }
    bool fitsAt(const Vector3& /*position*/, bool /*flag*/) override { return true; }
    bool canProneFromStand(const Vector3& /*position*/, bool /*flag*/) override { return true; }
    void raisePosture(bool /*flag*/) override { calls.push_back("raisePosture"); }
    void lowerPosture(bool /*flag*/) override { calls.push_back("lowerPosture"); }
    void setPosture(const WideString& /*name*/, const WideString& /*following*/) override {}
    void takeItemsFrom(EntityHandle /*corpse*/) override {}
    bool isWithinReach(EntityHandle /*entity*/) override { return false; }
    Reason useEntity(EntityHandle /*item*/, EntityHandle /*target*/, bool /*flag*/) override { return Reason(); }
    Vector3 getMoveDirection() override { return Vector3(); }
    void orderSkill(EntityHandle /*target*/, int32_t /*skill*/) override {}
    bool mayFire() override { return true; }

    // True when the call was written down.
    bool called(const std::string& name) const
    {
        for (const std::string& call : calls)
            if (call == name)
                return true;
        return false;
    }

    bool alive = true;
    bool hidden = false;
    bool idle = true;
    bool moving = false;
    bool standing = true;
    bool cyborg = false;
    bool passesTest = false;
    WideString carries;
    Attributes attributes;
    float actionPoints = 10.0f;
    int32_t hitPoints = 30;
    WideString posture = WideString("Stand");
    EntityHandle hands[2];
    int32_t activeHand = 0;
    std::vector<EntityHandle> carried;
    float injury = 0.0f;
    std::vector<std::string> calls;
};

// The brain as built, its move orders written down (and given as the test says).
class TacticsBrain : public BaseAI {
public:
    bool moveWithGuard(const Vector3& destination, bool run, float stopDistance, float tolerance) override
    {
        moves.push_back({destination, run, stopDistance, tolerance, Vector3()});
        return moveGiven;
    }
    EntityHandle findNearbyFriend(const Vector3& /*point*/) override { return friendNear; }
    std::vector<MoveOrder> moves;
    bool moveGiven = true;
    EntityHandle friendNear;
};

class TacticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        halcyx::setReportSink(&TacticsTest::quiet);
        previousLinks_ = EntityLinks::install(&EntityLinkService::standard());
        World::current = std::make_unique<TacticsWorld>();
        world().reset();
        world().map().buildGrid(halcyx::IntegerBox{{-512, -256, -512}, {1024, 256, 1024}});
        // The map's extent in world units (the "Anywhere" zone the squad's moves must stay in).
        float* bounds = world().map().lighting.cameraBounds;
        bounds[0] = -128.0f;
        bounds[1] = -128.0f;
        bounds[2] = 256.0f;
        bounds[3] = 256.0f;
        world().players.resize(3);
        for (int32_t i = 0; i < 3; ++i)
            world().players[static_cast<size_t>(i)].playerIndex = i;
        controller = Controller::createInWorld();
        world().players[1].controller = controller->handle();
        world().players[1].setComputer();
        world().players[2].setHuman();
        world().gameTimeMs = 200000;
        gameData.events.clear();
        for (const char* name : {"seeTarget", "seeCorpse", "tookDamage", "hearCombat"})
            gameData.events.emplace_back(name);
        for (const char* name : {"Attack", "MoveFlee"})
            gameData.demeanours.emplace_back(name);

        body = &fighter(1, Vector3(0.0f, 0.0f, 0.0f));
        brain = static_cast<TacticsBrain*>(table().addEntity(std::make_unique<TacticsBrain>()));
        brain->init();
        brain->setAttached(body->handle());
        body->setAttached(brain->handle());
        brain->setController(controller->handle());
        brain->highestDesire = 0.2f;
        brain->moveFinished = 0;
    }
    void TearDown() override
    {
        clearTiles();
        gameData.release();
        World::current.reset();
        EntityLinks::install(previousLinks_);
        halcyx::setReportSink(nullptr);
    }

    TacticsWorld& world() { return static_cast<TacticsWorld&>(*World::current); }
    EntityTable& table() { return world().entities(); }

    // A unit of the player standing at the position on the map (a box 3 x 8 x 3 map units), facing +z;
    // player 1's units are members of the squad.
    TestFighter& fighter(int32_t player, const Vector3& at)
    {
        auto* unit = static_cast<TestFighter*>(table().addEntity(std::make_unique<TestFighter>()));
        unit->setPlayerIndex(player);
        unit->attributes.stats.values[Stats::Perception] = 6; // sight radius 17
        unit->attributes.stats.values[Stats::Intelligence] = 6;
        unit->orientation.setDirection(Vector3(0.0f, 0.0f, 1.0f));
        unit->box = halcyx::IntegerBox{{0, 0, 0}, {3, 8, 3}};
        unit->offset = Vector3(-0.375f, 0.0f, -0.375f);
        unit->position = at;
        unit->updateMapPlacement();
        world().players[static_cast<size_t>(player)].members.push_back(unit->handle());
        return *unit;
    }
    // A weapon of the range, not on the map.
    TestArm& arm(float range)
    {
        auto* weapon = static_cast<TestArm*>(table().addEntity(std::make_unique<TestArm>()));
        weapon->range = range;
        return *weapon;
    }
    // A placed tile with the box (map units).
    halcyx::MapObjectCore& tile(const Integer3& minimum, const Integer3& maximum, uint16_t flags = 0)
    {
        halcyx::MapObjectCore& t = tiles_.emplace_back();
        t.kind = halcyx::MapObjectCore::KindPlacedTile;
        t.flags = flags;
        t.box = halcyx::IntegerBox{minimum, maximum};
        world().map().linkToCells(t);
        return t;
    }
    // Takes every placed tile off the map.
    void clearTiles()
    {
        for (halcyx::MapObjectCore& t : tiles_)
            world().map().unlinkFromCells(t);
        tiles_.clear();
    }
    // Blocks (or unblocks) the body's sight of the unit.
    void hide(Entity& unit, bool hidden = true)
    {
        const std::pair<uint32_t, uint32_t> pair{body->handle().value(), unit.handle().value()};
        if (hidden)
            world().blocked.insert(pair);
        else
            world().blocked.erase(pair);
    }
    // The events of the name the controller stored.
    int32_t storedEvents(const char* name)
    {
        int32_t count = 0;
        for (const GameEvent& event : controller->events())
            if (event.name == WideString(name))
                ++count;
        return count;
    }

    Controller* controller = nullptr;
    TestFighter* body = nullptr;
    TacticsBrain* brain = nullptr;

private:
    static void quiet(const char* /*line*/) {}
    std::deque<halcyx::MapObjectCore> tiles_;
    EntityLinks* previousLinks_ = nullptr;
};

} // namespace kyv::tacticstest
