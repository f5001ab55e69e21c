/*
 * Lets tests drive kyv::BaseAI by setting plain fields and reading back what the brain did.
 * BrainTest fills the global AI table, makes a BrainTestWorld current, adds a body, a controller
 * and a brain to its entity table and links them by handle. TestBrain replaces the target, cover
 * and movement decisions, while the think itself stays that of BaseAI. Many orders are only noted
 * and have no effect on the fields, so a test must change the state itself between thinks. The
 * demeanours exist only after bind.
 */
#pragma once
// A small world for the brain tests: a map, an entity table, a world time
// and game clock the test sets, the brain's questions to the world answered
// from fields and recorded, an AI table the test fills, and a recording
// body, controller and brain.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/Attributes.h"
#include "game/core/GameData.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/BrainAdvice.h"
#include "game/entity/BrainBody.h"
#include "game/entity/ai/BrainWorld.h"
#include "game/entity/ai/GameEvent.h"
#include "game/entity/ai/GameEventReceiver.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Random.h"

namespace braintest {

using halcyx::Vector3;
using halcyx::WideString;
using kyv::EntityHandle;

// Serves both interfaces at once: the entity side (time, map, clock, sight) and the brain's
// questions (mode, players, turns). Time stands still unless a test moves it, so think times can
// be compared with time directly.
class BrainTestWorld : public kyv::EntityWorld, public kyv::BrainWorld {
public:
    BrainTestWorld()
    {
        map.reset();
        map.buildGrid(halcyx::IntegerBox{{-256, 0, -256}, {512, 256, 512}});
        // The world and its table are both made current here, before the fixture adds its first
        // entity.
        makeCurrentEntityWorld();
        table.makeCurrent();
        // A fixed seed gives the same draws on every run, such as the calm think rate.
        random.seed = 12345;
    }
    float entityWorldTime() const override { return time; }
    int32_t entityFrameNumber() const override { return 0; }
    halcyx::MapManager& entityMap() override { return map; }
    // Kept apart from time: the defaults agree (10 s and 10000 ms), but a test that moves one must
    // move the other too if they are to match.
    int64_t gameClockMs() const override { return clockMs; }

    // One flag answers for every pair, so a test cannot let one unit see and another not.
    bool recordsSight(EntityHandle /*viewer*/, EntityHandle /*target*/) override { return seeAll; }

    int32_t worldMode() override { return mode; }
    halcyx::Random& worldRandom() override { return random; }
    // With the default of -1, no player index from 0 upwards counts as human.
    bool isHumanPlayer(int32_t index) override { return index == humanPlayer; }
    // Only index 1, the one the fixture gives the body, has a first unit; other indexes get an
    // empty handle.
    EntityHandle firstUnitOf(int32_t index) override { return index == 1 ? firstUnit : EntityHandle(); }
    // Notes the unit and changes nothing else, so the same unit can end its turn again on the next
    // think and tests can count the ends.
    void endEntityTurn(EntityHandle unit) override { endedTurns.push_back(unit); }
    bool isOnExitGrid(EntityHandle /*unit*/) override { return onExitGrid; }
    void sayIdleSpeech(EntityHandle unit) override { idleSpeakers.push_back(unit); }
    bool isAIOff() override { return aiOff; }
    bool isSavedGameStreaming() override { return savedGame; }

    float time = 10.0f;
    int64_t clockMs = 10000;
    // 0 is real time, where endTurn has nothing to end; the think tests use 1 and 2 as turn modes.
    int32_t mode = 0;
    halcyx::Random random;
    int32_t humanPlayer = -1;
    EntityHandle firstUnit;
    std::vector<EntityHandle> endedTurns;
    std::vector<EntityHandle> idleSpeakers;
    bool onExitGrid = false;
    bool aiOff = false;
    bool savedGame = false;
    bool seeAll = false;
    // Owns the entities made by addEntity, so the raw pointers held by the fixtures are good only
    // as long as this world lives.
    kyv::EntityTable table;
    halcyx::MapManager map;
};

// An entity that keeps every event it is handed.
class EventSink : public kyv::Entity, public kyv::GameEventReceiver {
public:
    void onGameEvent(const kyv::GameEvent& event) override { events.push_back(event); }
    // Gives code that holds only a kyv::Entity the way to onGameEvent.
    kyv::GameEventReceiver* gameEventReceiver() override { return this; }
    std::vector<kyv::GameEvent> events;
};

// A body whose answers are fields and whose orders are written down.
class RecordingBody : public kyv::Entity, public kyv::BrainBody {
public:
    bool isAlive() override { return alive; }
    const kyv::Attributes* getAttributes() override { return &attributes; }
    // The user is ignored. A body with weapon set to true can stand in for an item, and then this
    // is that weapon's range.
    float getRange(EntityHandle /*user*/) override { return range; }
    bool isWeapon() override { return weapon; }
    bool isActive() override { return active; }
    bool isGunTurret() override { return gunTurret; }
    float getActionPoints() override { return actionPoints; }
    float getActionPointFraction() override { return actionPointFraction; }
    // Unlike most orders here, this one changes the state that isOverwatch reports, so a later
    // think sees it.
    void setOverwatch(bool flag) override { overwatch = flag; }
    bool isOverwatch() override { return overwatch; }
    bool isIdle() override { return idle; }
    bool isMoving() override { return moving; }
    bool isStanding() override { return standing; }
    bool isBurrowed() override { return burrowed; }
    bool isOnMap() override { return onMap; }
    // Only noted: moving keeps its value, and a test that wants the body to halt must clear it.
    void stopMoving(bool /*immediately*/) override { calls.push_back("stopMoving"); }
    void onSequenceEnd() override { calls.push_back("onSequenceEnd"); }
    EntityHandle getActiveItem() override { return activeItem; }
    kyv::AttackCheck requestAttack(EntityHandle target, int32_t /*location*/, bool /*flag*/) override
    {
        // No points are spent and the target is not harmed; the answer is whatever the test put in
        // attackResult.
        calls.push_back("attack");
        attacked = target;
        return attackResult;
    }

    bool canActNow() override { return actNow; }
    bool hasPath() override { return path; }
    bool isReadyToAct() override { return ready; }
    void noteTurnEnd() override { calls.push_back("noteTurnEnd"); }
    float getInjury() override { return injury; }
    // Changes the points but not actionPointFraction, which is a separate field.
    void addActionPoints(float amount) override { actionPoints += amount; }
    // Noted only, so the points stay as they were after a refill.
    void refillActionPoints(bool /*flag*/) override { calls.push_back("refill"); }
    float healSelf() override { return 0.0f; }
    // The direction is part of the entry, but the burrowed field does not follow, so isBurrowed
    // keeps its old answer.
    void setBurrowed(bool flag) override { calls.push_back(flag ? "burrowIn" : "burrowOut"); }
    bool isActiveWeaponLoaded() override { return loaded; }
    kyv::Reason reloadActiveWeapon() override { return kyv::Reason(); }
    int32_t getCurrentHand() override { return 0; }
    void switchHand() override {}
    // Shares the fits field with canProneFromStand, so the two cannot be made to disagree.
    bool fitsAt(const Vector3& /*position*/, bool /*flag*/) override { return fits; }
    bool canProneFromStand(const Vector3& /*position*/, bool /*flag*/) override { return fits; }
    void raisePosture(bool /*flag*/) override { calls.push_back("raisePosture"); }
    void lowerPosture(bool /*flag*/) override { calls.push_back("lowerPosture"); }
    void setPosture(const WideString& name, const WideString& /*following*/) override
    {
        // The name becomes part of the entry: an order for "Prone" is stored as "posture Prone".
        // The posture to follow is dropped.
        calls.push_back("posture " + name.toUtf8());
    }
    void takeItemsFrom(EntityHandle /*corpse*/) override { calls.push_back("takeItems"); }
    bool isWithinReach(EntityHandle /*entity*/) override { return withinReach; }
    kyv::Reason useEntity(EntityHandle /*item*/, EntityHandle /*target*/, bool /*flag*/) override
    {
        // Noted even when useResult reports a failure, so an entry means that the use was tried.
        calls.push_back("use");
        return useResult;
    }
    Vector3 getMoveDirection() override { return moveDirection; }
    void orderSkill(EntityHandle /*target*/, int32_t /*skill*/) override { calls.push_back("skill"); }
    bool mayFire() override { return true; }

    // True when the call was recorded.
    bool called(const std::string& name) const
    {
        // Compares whole entries, so "posture" alone does not find "posture Prone". The list grows
        // until a test clears it, and older calls still count.
        for (const std::string& call : calls)
            if (call == name)
                return true;
        return false;
    }

    bool alive = true;
    kyv::Attributes attributes;
    float range = 0.0f; // as an item: the weapon's range
    bool weapon = false;
    bool active = true;
    bool gunTurret = false;
    // Independent of the fraction below: the stall checks are tested through the points, overwatch
    // through the fraction.
    float actionPoints = 10.0f;
    float actionPointFraction = 1.0f;
    bool overwatch = false;
    bool idle = true;
    bool moving = false;
    bool standing = true;
    bool burrowed = false;
    bool onMap = true;
    // By default it is the body's turn; the overwatch tests set this to false.
    bool actNow = true;
    bool path = false;
    bool ready = true;
    float injury = 0.0f;
    bool loaded = true;
    bool fits = true;
    bool withinReach = false;
    kyv::Reason useResult;
    Vector3 moveDirection;
    EntityHandle activeItem;
    kyv::AttackCheck attackResult;
    EntityHandle attacked;
    std::vector<std::string> calls;
};

// A controller whose answers are fields.
class RecordingController : public kyv::Entity, public kyv::BrainAdvice, public kyv::GameEventReceiver {
public:
    int32_t getMoveTypePriority() override { return priority; }
    bool isRandomMove() override { return randomMove; }
    WideString getMoveType() override { return moveType; }
    int32_t getAggression() override { return aggression; }

    bool aggressionHolds() override { return holds; }
    EntityHandle findNearestCorpse(EntityHandle /*unit*/, const WideString& /*tag*/) override { return corpse; }
    int64_t timeSinceDamaged(EntityHandle /*unit*/) override { return sinceDamaged; }
    float fleeDestination(EntityHandle /*unit*/, Vector3& destination) override
    {
        // Written even when fleeValue is 0, unlike in chooseDestination below.
        destination = fleeTo;
        return fleeValue;
    }
    bool canMoveTo(EntityHandle /*unit*/, const Vector3& /*destination*/, bool /*fleeing*/) override { return mayMove; }
    float chooseDestination(EntityHandle /*unit*/, Vector3& destination) override
    {
        // With urgency 0 the caller's destination stays as it was; any other value, negative ones
        // included, overwrites it with goTo.
        if (urgency != 0.0f)
            destination = goTo;
        return urgency;
    }
    float getMemberPauseTime(EntityHandle /*unit*/) override { return pause; }
    // Leaves the point alone, so destinations come through exactly as the test set them.
    void snapToFloor(EntityHandle /*unit*/, Vector3& /*point*/) override {}
    void taunt(EntityHandle /*unit*/, int32_t kind) override { taunts.push_back(kind); }
    void onGameEvent(const kyv::GameEvent& event) override { events.push_back(event); }
    kyv::GameEventReceiver* gameEventReceiver() override { return this; }

    // Below both limits the think tests probe: 6 counts as combat for a calm brain, and 7 keeps a
    // calm unit from giving up its turn.
    int32_t priority = 5;
    bool randomMove = false;
    WideString moveType;
    int32_t aggression = 5;
    bool holds = true;
    EntityHandle corpse;
    int64_t sinceDamaged = -1;
    Vector3 fleeTo;
    float fleeValue = 0.0f;
    bool mayMove = true;
    Vector3 goTo;
    float urgency = 0.0f;
    float pause = 0.0f;
    std::vector<int32_t> taunts;
    std::vector<kyv::GameEvent> events;
};

// A brain whose decisions of the target, cover and action rules are fields, and whose moves are written down.
class TestBrain : public kyv::BaseAI {
public:
    // Counts the call and finds nothing, so a think that gets this far shows up in scans without
    // changing the target.
    void scanForTargets() override { ++scans; }
    bool chooseTarget() override
    {
        // Overwrites currentTarget on every call, with an empty handle too. A test that wants a
        // target to outlast a think must therefore set target, not currentTarget alone.
        currentTarget = target;
        return target.isValid();
    }
    kyv::AttackCheck hitChance(EntityHandle /*target*/) override { return chance; }
    float positionForAttack(int32_t mode) override
    {
        // Noted before the preset result goes back, so the modes appear in the order the brain
        // tried them.
        positionModes.push_back(mode);
        return positionResult;
    }
    // The brain's own body answers from one field and every other entity from the other, so
    // several targets cannot differ in cover.
    bool isInCover(EntityHandle entity) override { return entity == attached() ? bodyInCover : targetInCover; }
    void evasiveMove() override { ++evasions; }
    bool shouldFlee() override { return flee; }
    float reactToFire(const kyv::AttackCheck& /*result*/) override { return fireReaction; }
    bool considerGoProne() override { return goProne; }
    EntityHandle findNearbyAlarm() override { return alarm; }
    Vector3 findCoverPoint(const Vector3& /*low*/, const Vector3& /*high*/, int32_t /*kind*/) override
    {
        return coverPoint;
    }
    float rateTarget(EntityHandle /*target*/) override { return rating; }
    void performWaypointAction(bool arrival) override { waypointActions.push_back(arrival); }
    bool moveWithGuard(const Vector3& destination, bool run, float stopDistance, float tolerance) override
    {
        // Noted even when moveGiven is false, so an entry means a move was asked for, not that it
        // was granted. The empty braces give the last member of MoveOrder its default value, and
        // the body itself does not move.
        moves.push_back({destination, run, stopDistance, tolerance, {}});
        return moveGiven;
    }

    EntityHandle target;
    kyv::AttackCheck chance;
    std::vector<int32_t> positionModes;
    float positionResult = 1.0f;
    bool bodyInCover = false;
    bool targetInCover = false;
    int32_t evasions = 0;
    bool flee = false;
    float fireReaction = 1.0f;
    bool goProne = false;
    EntityHandle alarm;
    Vector3 coverPoint;
    float rating = 0.0f;
    std::vector<bool> waypointActions;
    std::vector<MoveOrder> moves;
    bool moveGiven = true;
    int32_t scans = 0;
};

// Fills the AI table (and empties it again at the end): natures "Default",
// "RepairBot" and "Looter", the ten demeanours, a starting row and both
// matrices; events "seeTarget", "tookDamage", "hearCombat", "caughtThief".
class AiTableScope {
public:
    // The order of the names is what ties the table together: a demeanour's position is its column
    // in the starting row and in both matrices, and the position of a nature or an event is its
    // row. Adding a name means widening or adding the matching rows.
    AiTableScope()
    {
        kyv::GameData& data = kyv::gameData;
        // The table is global, so whatever an earlier user left is emptied before the names are
        // appended; otherwise the positions would shift.
        data.release();
        for (const char* name : {"Default", "RepairBot", "Looter"})
            data.natures.emplace_back(name);
        for (const char* name : {"Attack", "MoveFlee", "MoveCover", "MoveWander", "MiscAssistHeal", "MiscEatCorpse",
                                 "MiscLayTrap", "MiscDisarmTrap", "MiscTriggerAlarm", "MiscInvestigate"})
            data.demeanours.emplace_back(name);
        for (const char* name : {"seeTarget", "tookDamage", "hearCombat", "caughtThief"})
            data.events.emplace_back(name);
        // One value per demeanour, in tenths: MoveWander, at position 3, holds 3 and starts with a
        // desire of 0.3.
        data.startingDemeanours = {2, 1, 1, 3, 0, 0, 0, 0, 0, 1};
        // One row per nature. RepairBot has its 10 at position 4, MiscAssistHeal, and Looter has
        // its 10 at position 5, MiscEatCorpse.
        data.demeanoursVersusNatures = {
            {10, 5, 5, 5, 0, 2, 0, 0, 3, 5}, {0, 5, 0, 5, 10, 0, 0, 0, 0, 0}, {5, 8, 5, 5, 0, 10, 0, 0, 0, 5}};
        // seeTarget lifts Attack to the top at once; tookDamage raises Attack and MoveFlee; hearCombat nothing.
        data.demeanoursVersusEvents = {{10, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                       {5, 5, 0, 0, 0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0, 0, 0, 3, 0}};
    }
    // For tests that need only event names: after the release, no natures, demeanours or matrices
    // are filled in. The given order sets the events' positions.
    explicit AiTableScope(std::vector<const char*> eventNames)
    {
        kyv::gameData.release();
        for (const char* name : eventNames)
            kyv::gameData.events.emplace_back(name);
    }
    // Leaves the global table empty for the next test, so two scopes must not overlap: the end of
    // one would empty the table under the other.
    ~AiTableScope() { kyv::gameData.release(); }
    // The destructor of a copy would release the table while the first scope still needs it.
    AiTableScope(const AiTableScope&) = delete;
    AiTableScope& operator=(const AiTableScope&) = delete;
};

// Adds an entity of class T to the world's table, initialised; the table owns it.
template <class T> T* addEntity(BrainTestWorld& world)
{
    // The table hands back a base pointer; the cast down is valid because the object was made as a
    // T on this same line.
    auto* entity = static_cast<T*>(world.table.addEntity(std::make_unique<T>()));
    // Runs only after the table has taken the entity, not from its constructor.
    entity->init();
    return entity;
}

// A world with a brain tied to a recording body and controller.
class BrainTest : public ::testing::Test {
protected:
    // Adds all three entities before linking them, because the links are made from handles. The
    // demeanours are not bound here; tests that need them call bind or letWin first.
    BrainTest()
    {
        body = addEntity<RecordingBody>(world);
        squad = addEntity<RecordingController>(world);
        brain = addEntity<TestBrain>(world);
        // The link has to be made on both sides: the brain finds its body through one call and the
        // body its brain through the other.
        brain->setAttached(body->handle());
        body->setAttached(brain->handle());
        brain->setController(squad->handle());
        // The index for which firstUnitOf has an answer, and the one the takeover test names as
        // human.
        body->setPlayerIndex(1);
    }
    // Binds the brain's demeanours (expects success).
    void bind() { ASSERT_TRUE(brain->bindDemeanours()); }
    // The brain's record of the named demeanour.
    kyv::Demeanour& demeanour(const char* name)
    {
        for (const auto& record : brain->demeanours)
            if (record->name == WideString(name))
                return *record;
        // Marks the test as failed but does not stop it. A reference must still be returned, so
        // the first record stands in, which needs a brain that has been bound.
        ADD_FAILURE() << "no demeanour " << name;
        return *brain->demeanours.front();
    }

    // Declared before world, so it is filled before any entity exists and emptied only after the
    // world and its entities are gone.
    AiTableScope table;
    BrainTestWorld world;
    // The three pointers do not own anything; the entities belong to the world's table. Once a
    // test destroys one of them, its pointer is no longer a live entity.
    RecordingBody* body = nullptr;
    RecordingController* squad = nullptr;
    TestBrain* brain = nullptr;
};

} // namespace braintest
