// The sneak test: the detection distance of an observer, what reveals a
// sneaker at once, and who hears of it when it is noticed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/core/Perks.h"
#include "game/core/Skills.h"
#include "game/core/Stats.h"
#include "game/entity/ai/GameEvent.h"
#include "game/entity/ai/GameEventReceiver.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/unusable/Sneak.h"
#include "tests/game/entity/actor/MovementFixture.h"

namespace kyv::test {

namespace {

using halcyx::Vector3;
using halcyx::WideString;

// Puts a sneaker of player 1 and an observer of player 2 six units apart, hangs a Sneak object on
// the sneaker, and questions it at three depths: detectionDistance for the number, isStillHidden
// for the verdict, gameThink for the verdict and its consequences. The observer leads by handle to
// a brain, the brain to a controller, and the controller stores what it hears. SetUp links that
// chain before a test body runs; the tests then alter the observer, the sneaker or the world and
// ask again.
class HearingController : public Entity, public GameEventReceiver {
public:
    void onGameEvent(const GameEvent& event) override { heard.push_back(event); }
    GameEventReceiver* gameEventReceiver() override { return this; }
    std::vector<GameEvent> heard;
};

// A brain whose answers are plain fields, so a test decides what it is after. It starts neither
// alert nor with a target, which leaves the verdict to the detection distance.
class WatchBrain : public Entity {
public:
    EntityHandle getController() override { return controller; }
    bool isAlert() override { return alert; }
    EntityHandle getTarget() override { return target; }
    void onSneakRevealed() override { ++revealed; }
    EntityHandle controller;
    EntityHandle target;
    bool alert = false;
    int32_t revealed = 0;
};

class SneakTest : public MovementTest {
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        registerEntityClasses();
        world().resizePlayers(3);
        // The alignment is entered once per direction, so both players hold the same value for
        // each other.
        world().setPlayerAlignment(-5, 1, 2);
        world().setPlayerAlignment(-5, 2, 1);
        sneaker = &walker(Vector3(20.0f, 0.0f, 20.0f));
        sneaker->setPlayerIndex(1);
        sneaker->attributes_.final.skills.values[Skills::Sneak] = 60;
        observer = &walker(Vector3(26.0f, 0.0f, 20.0f));
        observer->setPlayerIndex(2);
        observer->computer = true;
        observer->attributes_.final.stats.values[Stats::Perception] = 6;
        // From x 26 the sneaker at x 20 lies towards minus x, so the observer looks straight at
        // it. Tests that need it to look away turn it to plus x.
        observer->orientation.setDirection(Vector3(-1.0f, 0.0f, 0.0f));
        world().players[1].addMember(sneaker->handle());
        world().players[2].addMember(observer->handle());
        controller = add<HearingController>();
        brain = add<WatchBrain>();
        brain->controller = controller->handle();
        observer->setAttached(brain->handle());
        test = static_cast<Sneak*>(Sneak::ClassTypeSneak.create(true));
        test->setAttached(sneaker->handle());
    }
    // The world's entity store takes ownership; the returned pointer only borrows. init() runs
    // after the entity has been added.
    template <class T> T* add()
    {
        auto* e = static_cast<T*>(world().entities().addEntity(std::make_unique<T>()));
        e->init();
        return e;
    }
    // Light 0 to 1 is mapped to a factor of 1/3 to 1: full light gives 1.5 * 2 / 3 = 1, darkness
    // 0.5 * 2 / 3 = 1/3.
    float distance(float posture, float light)
    {
        return test->detectionDistance(*observer, *sneaker, 60.0f, posture, (light + 0.5f) * 2.0f / 3.0f, 1.0f);
    }

    WalkingActor* sneaker = nullptr;
    WalkingActor* observer = nullptr;
    HearingController* controller = nullptr;
    WatchBrain* brain = nullptr;
    Sneak* test = nullptr;
};

} // namespace

TEST_F(SneakTest, TheWorkedExample)
{
    EXPECT_FLOAT_EQ(distance(1.0f, 1.0f), 15.0f);
    // Posture and light multiply the standing distance: 15 * 0.6 * 1/3 = 3. A third is not exact
    // in binary, hence the tolerance.
    EXPECT_NEAR(distance(0.6f, 0.0f), 3.0f, 1e-5f) << "prone in full darkness";
    world().multiplayer = 1;
    EXPECT_FLOAT_EQ(distance(1.0f, 1.0f), 30.0f) << "doubled in a multiplayer game";
    world().multiplayer = 0;
    observer->orientation.setDirection(Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(distance(1.0f, 1.0f), 0.0f) << "looking straight away";
}

TEST_F(SneakTest, AFarBetterObserverNeverTurnsTheSkillFactorRound)
{
    observer->attributes_.final.skills.values[Skills::Sneak] = 400;
    EXPECT_GT(distance(1.0f, 1.0f), 0.0f);
}

TEST_F(SneakTest, NoSkillOrRunningRevealsAtOnce)
{
    // The position is written directly, so the map placement has to be refreshed by hand before
    // the sneak test is asked.
    observer->position = Vector3(200.0f, 0.0f, 200.0f);
    observer->updateMapPlacement();
    EXPECT_TRUE(test->isStillHidden()) << "nobody near";
    sneaker->currentAction_ = WideString("Run");
    EXPECT_FALSE(test->isStillHidden());
    // Back to standing, so that the missing skill is the one reason left for being revealed.
    sneaker->currentAction_ = WideString("Stand");
    sneaker->attributes_.final.skills.values[Skills::Sneak] = 0;
    EXPECT_FALSE(test->isStillHidden());
}

TEST_F(SneakTest, ANoticedSneakerIsHeardByTheObserversControllerAndTheTestGoes)
{
    // Taken before gameThink, because the test object may be gone afterwards and its pointer must
    // not be used to find out.
    const EntityHandle self = test->handle();
    world().gameTimeMs = 100;
    test->gameThink();
    EXPECT_FALSE(self.isValid()) << "revealed: the test removes itself";
    ASSERT_EQ(controller->heard.size(), 1u);
    EXPECT_EQ(controller->heard[0].name, WideString("hearCombat"));
    EXPECT_EQ(controller->heard[0].origin, observer->handle());
    EXPECT_EQ(controller->heard[0].subject, sneaker->handle());
}

TEST_F(SneakTest, AnObserverLookingAwayStillRevealsWhenItsBrainIsAfterTheSneaker)
{
    observer->orientation.setDirection(Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(test->isStillHidden());
    brain->alert = true;
    brain->target = sneaker->handle();
    EXPECT_FALSE(test->isStillHidden());
    // isStillHidden gives the verdict without sending an event, even when the answer is no; the
    // event in the gameThink test comes with the thinking step.
    EXPECT_TRUE(controller->heard.empty());
}

TEST_F(SneakTest, TheSneakingActorMakesASneakTest)
{
    sneaker->setSneaking(true);
    ASSERT_TRUE(sneaker->isSneaking());
    std::vector<EntityHandle> all;
    EntityHandle made;
    for (uint32_t i = 0; i < world().entities().slotCount(); ++i) {
        Entity* e = world().entities().slot(i).entity;
        if (e != nullptr && e->className() == WideString("Sneak") && e->attached() == sneaker->handle())
            made = e->handle();
    }
    EXPECT_TRUE(made.isValid());
}

} // namespace kyv::test
