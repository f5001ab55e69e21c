// An entity's life: its think and game-think times, asking to go and being
// destroyed, what it owns, its light, what it sees and its random stream.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "tests/game/entity/RecordingEntityWorld.h"

namespace kyv {
namespace {

using halcyx::WideString;

// Records its thinks and counts the destructions that got past the guard.
class Thinker : public Entity {
public:
    // The think time goes into the record, so a test can tell whether it was cleared before the
    // call; a cleared time prints as 0.000000.
    void think() override
    {
        calls.push_back("think " + std::to_string(nextEngineThink()));
        // Destroying here leaves the running update with an entity that is already gone.
        if (destroyOnThink)
            destroy();
    }
    void gameThink() override
    {
        calls.push_back("gameThink");
        // Adds the step to the time just reached, so 5000 with a step of 100 gives 5100. This
        // needs the old time to be still in place during the call, unlike the engine think time. A
        // step of 0 unschedules.
        setNextGameThink(gameThinkStep > 0 ? nextGameThink() + gameThinkStep : 0);
    }
    void destroy() override
    {
        // Must be asked before the base call, which marks the entity destroyed; afterwards no
        // destruction would be recorded.
        if (!isDestroyed())
            calls.push_back("destroy");
        Entity::destroy();
    }

    std::vector<std::string> calls;
    int64_t gameThinkStep = 0;
    bool destroyOnThink = false;
};

class EntityLifeCycleTest : public ::testing::Test {
protected:
    void SetUp() override { table_.makeCurrent(); }

    // The table takes ownership and the test only borrows the pointer. It stays readable after
    // destroy(), which the tests rely on when they check calls, but not after a purge or
    // freeEntity.
    template <class T = Thinker> T* add() { return static_cast<T*>(table_.addEntity(std::make_unique<T>())); }

    // Declared before the table, so it is destroyed after it: the table and whatever it still
    // holds go while the world exists.
    RecordingEntityWorld world_;
    EntityTable table_;
};

TEST_F(EntityLifeCycleTest, ThinkRunsWhenItsTimeIsReachedAndIsUnscheduledFirst)
{
    struct Case {
        float due;
        float now;
        bool runs;
    };
    // A due time of 0 means unscheduled, so nothing runs even at 5. An equal time counts as
    // reached, and a late one still runs.
    const Case cases[] = {{0.0f, 5.0f, false}, {2.1f, 2.1f, true}, {2.1f, 2.0f, false}, {2.1f, 9.0f, true}};
    for (const Case& c : cases) {
        Thinker* entity = add();
        entity->setNextEngineThink(c.due);
        world_.worldTime = c.now;
        entity->update();
        // think sees itself unscheduled: it schedules the next step itself.
        const std::vector<std::string> expected =
            c.runs ? std::vector<std::string>{"think 0.000000"} : std::vector<std::string>{};
        EXPECT_EQ(entity->calls, expected) << c.due << " at " << c.now;
        // A think that ran leaves the time at 0 because this class does not set a new one; one
        // that did not run keeps its time.
        EXPECT_EQ(entity->nextEngineThink(), c.runs ? 0.0f : c.due);
    }
}

TEST_F(EntityLifeCycleTest, GameThinkRunsAtItsClockAndNotAgainWhileTheClockStands)
{
    Thinker* entity = add();
    entity->gameThinkStep = 100;
    entity->setNextGameThink(5000);
    world_.gameClock = 4999;
    entity->update();
    EXPECT_TRUE(entity->calls.empty());
    world_.gameClock = 5000; // equal: due
    entity->update();
    entity->update(); // turn-based play: the clock stands still
    EXPECT_EQ(entity->calls, std::vector<std::string>({"gameThink"}));
    // The first update at 5000 moved the time to 5100, so the second found it still ahead of the
    // clock and did nothing.
    EXPECT_EQ(entity->nextGameThink(), 5100);
    world_.gameClock = 5100;
    entity->update();
    EXPECT_EQ(entity->calls.size(), 2u);
}

TEST_F(EntityLifeCycleTest, AskingToGoWaitsUntilNotShownInSinglePlayerAndIsAtOnceInMultiplayer)
{
    Thinker* shown = add();
    world_.map.moveObject(*shown, halcyx::IntegerBox{{0, 0, 0}, {4, 4, 4}});
    ASSERT_TRUE(shown->isOnMap());
    // This flag alone holds the removal back: the update below leaves the request pending, and
    // clearing the flag lets it go through.
    shown->drawingFlags = Entity::DrawingShown;
    const EntityHandle handle = shown->handle();
    shown->remove();
    shown->update();
    EXPECT_TRUE(handle.isValid()) << "removed before the player's eyes";
    EXPECT_TRUE(shown->isRemovalRequested());
    // The first tick it is not shown: it thinks, game-thinks, then goes.
    shown->drawingFlags = 0;
    // Both thinks are made due in the same update as the pending removal, so the order of the
    // three shows in the calls.
    shown->setNextEngineThink(1.0f);
    shown->setNextGameThink(1);
    world_.worldTime = 1.0f;
    world_.gameClock = 1;
    shown->update();
    EXPECT_EQ(shown->calls, std::vector<std::string>({"think 0.000000", "gameThink", "destroy"}));
    EXPECT_FALSE(handle.isValid());
    EXPECT_FALSE(shown->isOnMap());

    world_.multiplayer = true;
    Thinker* other = add();
    other->drawingFlags = Entity::DrawingShown;
    const EntityHandle otherHandle = other->handle();
    // No update is needed here: the entity goes inside the call although it is shown, and no
    // request is left pending.
    other->remove();
    EXPECT_FALSE(otherHandle.isValid());
    EXPECT_FALSE(other->isRemovalRequested());
    // Frees both destroyed entities, so neither pointer may be used from here on.
    table_.purgeDestroyedEntities();
    EXPECT_EQ(table_.countEntities(), 0);
}

TEST_F(EntityLifeCycleTest, AnEntityDestroyedByItsThinkIsNotDestroyedAgain)
{
    Thinker* entity = add();
    world_.map.moveObject(*entity, halcyx::IntegerBox{{8, 0, 8}, {12, 4, 12}});
    entity->destroyOnThink = true;
    // With a removal pending and a think that destroys, a single update has two grounds to destroy
    // the entity.
    entity->remove();
    entity->setNextEngineThink(1.0f);
    world_.worldTime = 1.0f;
    entity->update();
    EXPECT_EQ(entity->calls, std::vector<std::string>({"think 0.000000", "destroy"}));
    EXPECT_FALSE(entity->isOnMap());
}

// Records the reasons it is asked to go with.
class Bystander : public Entity {
public:
    void removeWithReason(const WideString& reason) override
    {
        // Recorded before the base call, which may destroy the entity at once.
        reasons.push_back(reason.toUtf8());
        Entity::removeWithReason(reason);
    }
    std::vector<std::string> reasons;
};

TEST_F(EntityLifeCycleTest, ExplodingAsksEveryEntityTouchingItsBoxToGoButNotItself)
{
    // Sets the entity's own box as well as its place on the map; the swap further down changes
    // only the former.
    auto place = [this](Entity& entity, const halcyx::IntegerBox& box) {
        entity.box = box;
        world_.map.moveObject(entity, box);
    };
    Bystander* bomb = add<Bystander>();
    Bystander* near = add<Bystander>();
    Bystander* far = add<Bystander>();
    place(*bomb, {{0, 0, 0}, {8, 4, 8}});
    // Overlaps the bomb from 6 to 8 on x and z, while the far box starts at 40, well clear of
    // both.
    place(*near, {{6, 0, 6}, {10, 4, 10}});
    place(*far, {{40, 0, 40}, {44, 4, 44}});
    // The box's corners may be given either way round.
    std::swap(bomb->box.minimum.x, bomb->box.maximum.x);
    // Taken beforehand, because near is destroyed within the explosion, without an update.
    const EntityHandle nearHandle = near->handle();
    bomb->explode();
    EXPECT_EQ(near->reasons, std::vector<std::string>({"explode"}));
    EXPECT_FALSE(nearHandle.isValid());
    EXPECT_TRUE(far->reasons.empty());
    EXPECT_TRUE(bomb->reasons.empty());

    // A destroyed entity explodes no more.
    Bystander* second = add<Bystander>();
    // Lies within far's box, so only being destroyed keeps this one from asking far to go.
    place(*second, {{40, 0, 40}, {42, 4, 42}});
    second->destroy();
    second->explode();
    EXPECT_TRUE(far->reasons.empty());
}

TEST_F(EntityLifeCycleTest, ASharedTrapIsDestroyedOnceWithTheFirstOwner)
{
    Thinker* first = add();
    Thinker* second = add();
    Thinker* trap = add();
    first->setTrap(trap->handle());
    second->setTrap(trap->handle());
    EXPECT_TRUE(first->ownsEntity(trap->handle()));
    first->destroy();
    EXPECT_EQ(trap->calls, std::vector<std::string>({"destroy"}));
    EXPECT_FALSE(second->ownsEntity(trap->handle())) << "a stale handle is owned by no one";
    // The trap link is stale by now, so there is nothing left to destroy with this owner.
    second->destroy();
    EXPECT_EQ(trap->calls, std::vector<std::string>({"destroy"}));
    EXPECT_TRUE(second->isDestroyed());
}

// Ownership is the trap link only: an AI brain or any companion attached to a
// unit lives and dies alone.
TEST_F(EntityLifeCycleTest, AnAttachedBrainAndItsUnitAreDestroyedAlone)
{
    Thinker* unit = add();
    Thinker* brain = add();
    // The two are attached to each other, so following that link on destruction would take both.
    brain->setAttached(unit->handle());
    unit->setAttached(brain->handle());
    EXPECT_FALSE(unit->ownsEntity(brain->handle()));
    EXPECT_FALSE(brain->ownsEntity(unit->handle()));

    brain->destroy();
    EXPECT_TRUE(brain->isDestroyed());
    EXPECT_FALSE(unit->isDestroyed());

    Thinker* companion = add();
    companion->setAttached(unit->handle());
    unit->destroy();
    EXPECT_FALSE(companion->isDestroyed());
    EXPECT_TRUE(companion->calls.empty());
}

TEST_F(EntityLifeCycleTest, OwnershipQueriesAndReachMarksFollowTheTrapChain)
{
    Thinker* owner = add();
    Thinker* trap = add();
    Thinker* inner = add();
    Thinker* attached = add();
    owner->setTrap(trap->handle());
    trap->setTrap(inner->handle());
    owner->setAttached(attached->handle());
    EXPECT_TRUE(owner->ownsEntity(trap->handle()));
    EXPECT_FALSE(owner->ownsEntity(inner->handle())) << "only directly owned";
    EXPECT_FALSE(owner->ownsEntity(EntityHandle()));
    // The index is the trap's own, but a handle must match in serial too.
    EXPECT_FALSE(owner->ownsEntity(EntityHandle(trap->tableIndex(), 9))) << "another serial";

    inner->setTrap(owner->handle()); // a loop ends at the marked entities
    owner->markReachable();
    EXPECT_TRUE(owner->isMarkedReachable());
    EXPECT_TRUE(trap->isMarkedReachable());
    EXPECT_TRUE(inner->isMarkedReachable());
    // Attachment is no ownership, so marking does not pass along it.
    EXPECT_FALSE(attached->isMarkedReachable());
}

TEST_F(EntityLifeCycleTest, LightIsAskedOfTheWorldOncePerTick)
{
    Thinker* entity = add();
    world_.tick = 4;
    EXPECT_EQ(entity->getLightLevel(), 0.5f);
    world_.light = 0.25f;
    // The tick has not changed, so the kept 0.5 is answered and the new light goes unnoticed until
    // tick 5.
    EXPECT_EQ(entity->getLightLevel(), 0.5f);
    EXPECT_EQ(world_.lightQueries, 1);
    world_.tick = 5;
    EXPECT_EQ(entity->getLightLevel(), 0.25f);
    EXPECT_EQ(world_.lightQueries, 2);
}

// A viewer with a perception, a target that may hide or be dead.
class Viewer : public Entity {
public:
    // Gives the visibility check a perception to read; the pointer is into the viewer and lives no
    // longer than it.
    const Attributes* getAttributes() override { return &attributes; }
    Attributes attributes;
};
class Target : public Entity {
public:
    bool isHidden() override { return hidden; }
    bool isDead() override { return dead; }
    bool hidden = false;
    bool dead = false;
};

TEST_F(EntityLifeCycleTest, VisibilityOfSeenSensedHiddenAndDeadTargets)
{
    struct Case {
        const char* what;
        int32_t perception;
        halcyx::Vector3 offset;
        bool seen;
        bool hidden;
        bool dead;
        bool perceive;
        bool ignoreHiding;
        // 0 is not visible, 1 is seen through a sighting, and 2 is sensed by closeness alone. A
        // sighting comes first: the target both seen and close by gives 1.
        int32_t expected;
    };
    // With perception 5, a target 5.9 away is sensed and one 6.1 away is not. Height has narrower
    // limits: 0.99 below still counts, 1 below and 2.5 above do not. Perception 0 senses nothing,
    // even at 0.5.
    const Case cases[] = {
        {"close by", 5, {1.0f, 0.0f, 1.0f}, false, false, false, true, false, 2},
        {"without perceiving", 5, {1.0f, 0.0f, 1.0f}, false, false, false, false, false, 0},
        {"just above the lower bound", 5, {0.0f, -0.99f, 0.0f}, false, false, false, true, false, 2},
        {"one unit below", 5, {0.0f, -1.0f, 0.0f}, false, false, false, true, false, 0},
        {"2.5 above", 5, {0.0f, 2.5f, 0.0f}, false, false, false, true, false, 0},
        {"beyond the range", 5, {6.1f, 0.0f, 0.0f}, false, false, false, true, false, 0},
        {"inside the range", 5, {5.9f, 0.0f, 0.0f}, false, false, false, true, false, 2},
        {"no perception", 0, {0.5f, 0.0f, 0.0f}, false, false, false, true, false, 0},
        {"dead", 5, {0.5f, 0.0f, 0.0f}, false, false, true, true, false, 0},
        {"seen far away", 5, {90.0f, 0.0f, 0.0f}, true, false, false, true, false, 1},
        {"seen and close by", 5, {0.5f, 0.0f, 0.0f}, true, false, false, true, false, 1},
        {"hidden", 5, {0.5f, 0.0f, 0.0f}, true, true, false, true, false, 0},
        {"hidden, hiding ignored", 5, {0.5f, 0.0f, 0.0f}, true, true, false, true, true, 1},
    };
    for (const Case& c : cases) {
        Viewer* viewer = add<Viewer>();
        Target* target = add<Target>();
        viewer->attributes.stats.values[Stats::Perception] = c.perception;
        // At height 1 an offset of -1 puts the target at exactly 0, so the lower bound is tested
        // without rounding.
        viewer->position = halcyx::Vector3(10.0f, 1.0f, 10.0f);
        target->position = viewer->position + c.offset;
        target->hidden = c.hidden;
        target->dead = c.dead;
        // Sightings name pairs of handles; clearing them leaves at most this case's pair.
        world_.sightings.clear();
        if (c.seen)
            world_.sightings.push_back({viewer->handle(), target->handle()});
        EXPECT_EQ(viewer->getVisibility(target->handle(), c.perceive, c.ignoreHiding), c.expected) << c.what;
        // canSee counts sightings only and has no way to ignore hiding. The close target that
        // gives 2 above is not seen, nor is the hidden one that gives 1.
        EXPECT_EQ(viewer->canSee(target->handle()), c.seen && !c.hidden) << c.what;
    }
}

TEST_F(EntityLifeCycleTest, AHiddenFriendStaysVisible)
{
    Viewer* viewer = add<Viewer>();
    Target* target = add<Target>();
    viewer->setPlayerIndex(1);
    // Sharing a player index makes the two friends, and hiding does not work against a friend.
    target->setPlayerIndex(1);
    target->hidden = true;
    world_.sightings.push_back({viewer->handle(), target->handle()});
    EXPECT_TRUE(viewer->canSee(target->handle()));
    // Seen through a stale handle: nothing.
    EXPECT_EQ(viewer->getVisibility(EntityHandle(target->tableIndex(), 5), true, true), 0);
}

TEST_F(EntityLifeCycleTest, RandomStreamFollowsTheSeedAndTheTableIndexOnly)
{
    // Takes table index 1, so that the entity under test gets index 2.
    add();
    Thinker* entity = add(); // table index 2
    const float first = entity->random().unit();
    EXPECT_EQ(entity->random().seed, 4u);
    // Another entity at the same index with the same history draws the same.
    table_.freeEntity(entity);
    // Takes over the freed index 2. The old pointer is dead by now, which is why the first draw
    // was kept in a local.
    Thinker* again = add();
    ASSERT_EQ(again->tableIndex(), 2);
    EXPECT_EQ(again->random().unit(), first);
}

TEST_F(EntityLifeCycleTest, PlayOverlayWithoutItsSequenceLeavesNoLiveOverlay)
{
    Thinker* entity = add();
    // Whether no overlay is made or one is made and goes at once, its handle is not valid
    // afterwards, so one check covers both.
    entity->playOverlay(WideString("sprites/fx/smoke.spr"), WideString("default"), halcyx::Matrix3());
    // Without the class nothing is made; with it the overlay finds no "defaultOverlay" and goes at once.
    EXPECT_FALSE(entity->overlay().isValid());
}

} // namespace
} // namespace kyv
