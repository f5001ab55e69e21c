// Sneaking: the marker, burrowing, starting and stopping through the skill
// order, and the sneak check against the orders and the units around.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entity/classes/EntityClassList.h"
#include "game/core/Perks.h"
#include "game/core/Skills.h"
#include "game/core/Stats.h"
#include "game/core/WeaponMode.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/world/World.h"
#include "halcyx/map/MapManager.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {
namespace {

using halcyx::IntegerBox;
using halcyx::Vector3;
using halcyx::WideString;

// A world in which every entity sees every other, in a light the test sets.
class ClearSightWorld : public World {
public:
    // Sight never rules an observer out here, so range, alignment, facing and the observer's state
    // are left to decide the check.
    bool recordsSight(EntityHandle, EntityHandle) override { return true; }
    float getEntityLightLevel(Entity&) override { return light; }
    float light = 1.0f;
};

// A weapon of one range class.
class Weapon : public Entity {
public:
    // The mode lives inside the weapon, so the pointer from getWeaponMode is good only as long as
    // the weapon exists.
    explicit Weapon(const char* rangeClass) { mode.rangeClass = WideString(rangeClass); }
    const WeaponMode* getWeaponMode() override { return &mode; }
    WeaponMode mode;
};

// A computer brain that may be asleep and may target someone.
class Brain : public Entity {
public:
    // Both answers are plain fields, so a test can put the brain to sleep or give it a target
    // between two checks on the same units.
    bool isSleeping() override { return sleeping; }
    EntityHandle getTarget() override { return target; }
    bool sleeping = false;
    EntityHandle target;
};

// An actor whose answers come from fields the test sets, so that a check depends on the chosen
// numbers and not on equipment, brains or animation.
class SneakActor : public Actor {
public:
    using Actor::attributes_;
    using Actor::currentAction_;
    using Actor::enableScriptEvents_;
    using Actor::posture_;

    float maxActionPoints() override { return 100.0f; }
    EntityHandle getActiveItem() override { return activeItem; }
    bool isAIControlled() override { return computer; }
    // Does nothing, so an order cannot change the posture through this call and posture_ keeps
    // what the test wrote.
    void setPosture(const WideString&, const WideString&) override {}
    // Records the use as text, for example "sneak on itself" when the target is the actor's own
    // handle, so tests can compare the whole list.
    void noteSkillUse(EntityHandle target, const WideString& skill) override
    {
        skillUses.push_back(skill.toUtf8() + (target == handle() ? " on itself" : " on another"));
    }

    EntityHandle activeItem;
    bool computer = false;
    std::vector<std::string> skillUses;
};

class ActorSneakTest : public ActorTest {
protected:
    // These serve both as player indices and as positions in the world's player list, so the two
    // must agree.
    static constexpr int32_t Own = 1;
    static constexpr int32_t Other = 2;

    void SetUp() override
    {
        ActorTest::SetUp();
        // Sneaking makes its sneak test by class name.
        registerEntityClasses();
        // The old world is destroyed before the new one is built, so the two never exist side by
        // side. Whatever the base set-up put into the old one is gone, which is why the players
        // are added after this.
        World::current.reset();
        World::current = std::make_unique<ClearSightWorld>();
        world().reset();
        // The grid has to exist before unitAt places anyone on the map. It covers the positions
        // used here, which run from x = 20 to x = 70.
        world().map().buildGrid(IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
        addPlayerRecords();
        world().players[Own].info.team = 1;
        Player other;
        other.playerIndex = Other;
        other.info.team = 2;
        // The record must land at position Other, so addPlayerRecords has to leave exactly two
        // records before it.
        world().players.push_back(other);
        feel(0);
    }

    // How the two players feel about each other.
    void feel(int8_t alignment)
    {
        // An alignment is stored for one direction only, so both are set to keep the feeling
        // mutual.
        world().setPlayerAlignment(alignment, Own, Other);
        world().setPlayerAlignment(alignment, Other, Own);
    }

    // A living actor of the player on the map at the position, perception 6, sneak skill as given.
    SneakActor& unitAt(int32_t player, const Vector3& at, int32_t sneak)
    {
        auto* actor = static_cast<SneakActor*>(world().entities().addEntity(std::make_unique<SneakActor>()));
        actor->init();
        actor->onSpawn();
        actor->box = IntegerBox{{0, 0, 0}, {4, 14, 4}};
        actor->position = at;
        // Needs the box and the position set above, since it places the actor on the map by them.
        actor->updateMapPlacement();
        ActorStatus status;
        status.hitPoints = 20;
        status.actionPoints = 50.0f;
        actor->setStatus(status);
        // The final attributes are written after init and onSpawn, so nothing those calls set can
        // replace them. Perception 6 is the 6 in the range formula further down.
        actor->attributes_.final.stats.values[Stats::Perception] = 6;
        actor->attributes_.final.skills.values[Skills::Sneak] = sneak;
        actor->setPlayerIndex(player);
        world().players[static_cast<size_t>(player)].members.push_back(actor->handle());
        return *actor;
    }
    SneakActor& sneaker() { return unitAt(Own, Vector3(20.0f, 0.0f, 20.0f), 100); }
    // An observer of the other player, the given distance east of the sneaker.
    SneakActor& observerAt(float distance, int32_t sneak = 0)
    {
        // East is the positive x axis: a distance of 10 puts the observer at x = 30.
        return unitAt(Other, Vector3(20.0f + distance, 0.0f, 20.0f), sneak);
    }
    static GameCommand order(GameCommand::Code code, uint32_t flags = 0, uint32_t value = 0)
    {
        GameCommand command;
        command.code = code;
        // The helper takes the flags first and the value second, while parameterWord takes them
        // the other way round.
        command.parameter = GameCommand::parameterWord(value, flags);
        return command;
    }
    static std::string outcome(const Reason& result)
    {
        // Joins flags and key with a space, so flags 1 with the key failedSneak gives "1
        // failedSneak". An empty key leaves the space at the end, hence the expected "0 ".
        return std::to_string(result.flags) + " " + result.key.toUtf8();
    }
};

// With nobody around, only the order decides.
TEST_F(ActorSneakTest, TheOrderAloneDecidesWithNobodyAround)
{
    struct Case {
        const char* name;
        int32_t skill;
        const char* posture;
        GameCommand command;
        const char* weapon;
        bool silentRunning;
        const char* expected;
    };
    // Skill 0 fails with cannotSneak whatever the order. Otherwise the order counts: flag 1 on
    // Move makes it a run, which fails unless the silentRunning perk is there, and a shot fails
    // where a melee or bare-handed attack passes. Crouching passes with the key sneak from prone
    // but with no key from standing.
    const Case cases[] = {
        {"skill 0 going prone", 0, "Stand", order(GameCommand::Prone), "", false, "1 cannotSneak"},
        {"skill 0 walking", 0, "Stand", order(GameCommand::Move), "", false, "1 cannotSneak"},
        {"going prone", 50, "Prone", order(GameCommand::Prone), "", false, "0 "},
        {"crouching from standing", 50, "Stand", order(GameCommand::Crouch), "", false, "0 "},
        {"crouching from prone", 50, "Prone", order(GameCommand::Crouch), "", false, "0 sneak"},
        {"walking", 50, "Stand", order(GameCommand::Move), "", false, "0 "},
        {"running", 50, "Stand", order(GameCommand::Move, 1), "", false, "1 failedSneak"},
        {"running silently", 50, "Stand", order(GameCommand::Move, 1), "", true, "0 "},
        {"firing a rifle", 50, "Stand", order(GameCommand::Attack), "Long", false, "1 failedSneak"},
        {"firing at a point with a pistol", 50, "Stand", order(GameCommand::AttackPoint), "Short", false,
         "1 failedSneak"},
        {"stabbing with a knife", 50, "Stand", order(GameCommand::Attack), "Melee", false, "0 sneak"},
        {"a punch", 50, "Stand", order(GameCommand::Attack), "Hand2Hand", false, "0 sneak"},
        {"using something", 50, "Crouch", order(GameCommand::Use), "", false, "0 sneak"},
    };
    for (const Case& c : cases) {
        // The sneakers of earlier rows stay in the squad at the same spot, so the table also
        // relies on a player's own units not noticing one another.
        SneakActor& actor = sneaker();
        actor.attributes_.final.skills.values[Skills::Sneak] = c.skill;
        actor.posture_ = WideString(c.posture);
        actor.attributes_.final.perks.ranks[Perks::indexOf(WideString("silentRunning"))] = c.silentRunning ? 1 : 0;
        // Every row gets a weapon entity, with an empty range class where the order needs none, so
        // the active item is always valid.
        auto* weapon = static_cast<Weapon*>(world().entities().addEntity(std::make_unique<Weapon>(c.weapon)));
        actor.activeItem = weapon->handle();
        EXPECT_EQ(outcome(actor.sneakCheck(c.command)), c.expected) << c.name;
    }
}

// R = (6 + 4) x 3 x D x L x A x M with D = 80 / (100 + 100) = 0.4, L = 1 (full light), A = M = 1
// for a stop order: 12 units, measured to the near side of the sneaker's box (0.5 nearer).
TEST_F(ActorSneakTest, ObserversNoticeWithinTheirRangeAndEnemiesNearbyKeepTheActorFromHiding)
{
    struct Case {
        const char* name;
        int8_t alignment;
        float distance;
        bool multiplayer;
        const char* expected;
    };
    // With a range of 12, a neutral unit at 10 is 9.5 away and notices, while one at 20 is 19.5
    // away and does so only with the doubled 24. An enemy at 30 is 29.5 away, outside 24 but
    // inside 4 x 12 = 48, so the actor cannot hide. At 50 it is 49.5 away and outside 48. A friend
    // is within range and still ignored.
    const Case cases[] = {
        {"a neutral unit close by", 0, 10.0f, false, "1 failedSneak"},
        {"a neutral unit beyond its range", 0, 20.0f, false, "0 sneak"},
        {"the same in multiplayer, where the range doubles", 0, 20.0f, true, "1 failedSneak"},
        {"an enemy within four times its range", -5, 30.0f, false, "1 cannotSneak"},
        {"the same in multiplayer: the near range does not double", -5, 30.0f, true, "1 cannotSneak"},
        {"an enemy beyond four times its range", -5, 50.0f, false, "0 sneak"},
        {"a friend close by", 5, 10.0f, false, "0 sneak"},
    };
    for (const Case& c : cases) {
        feel(c.alignment);
        world().multiplayer = c.multiplayer ? 1 : 0;
        SneakActor& actor = sneaker();
        SneakActor& observer = observerAt(c.distance);
        EXPECT_EQ(outcome(actor.sneakCheck(order(GameCommand::Stop))), c.expected) << c.name;
        // Both go before the next row. A neutral observer left at 10 would notice the next sneaker
        // and turn the expected "0 sneak" into a failure.
        observer.destroy();
        actor.destroy();
    }
}

// In light 0.3 the light factor is (0.3 + 0.5) x 2 / 3: R = 30 x 0.4 x 0.533 = 6.4; a ghost's
// skill of 120 makes it 30 x 80 / 220 x 0.533 = 5.8. The observer stands 6.1 from the box's near side.
TEST_F(ActorSneakTest, DarknessHidesAndAGhostMore)
{
    struct Case {
        const char* name;
        float light;
        bool ghost;
        const char* expected;
    };
    // At 6.1 away the first row is noticed within 6.4 and the second is not within 5.8. In full
    // light the ghost's range is 30 x 80 / 220 = 10.9, so the perk alone does not hide it.
    const Case cases[] = {
        {"in the dark", 0.3f, false, "1 failedSneak"},
        {"a ghost in the dark", 0.3f, true, "0 sneak"},
        {"a ghost in the light", 1.0f, true, "1 failedSneak"},
    };
    for (const Case& c : cases) {
        // The cast holds because SetUp installed a ClearSightWorld. The light stays in the world,
        // so each row has to set it, full light included.
        static_cast<ClearSightWorld&>(world()).light = c.light;
        SneakActor& actor = sneaker();
        actor.attributes_.final.perks.ranks[Perks::indexOf(WideString("ghost"))] = c.ghost ? 1 : 0;
        SneakActor& observer = observerAt(6.6f);
        EXPECT_EQ(outcome(actor.sneakCheck(order(GameCommand::Stop))), c.expected) << c.name;
        observer.destroy();
        actor.destroy();
    }
}

TEST_F(ActorSneakTest, AComputerUnitLookingAwaySeesNothingButStillEndsItWhenItTargetsTheActor)
{
    SneakActor& actor = sneaker();
    SneakActor& observer = observerAt(5.0f);
    // Makes the facing count. At 5 the observer is 4.5 away, well inside its range of 12, so
    // distance does not explain any of the results below.
    observer.computer = true;
    auto* brain = static_cast<Brain*>(world().entities().addEntity(std::make_unique<Brain>()));
    observer.setAttached(brain->handle());

    // The actor stands to the west of the observer, so negative x looks at it and positive x looks
    // away.
    observer.orientation.setDirection(Vector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(outcome(actor.sneakCheck(order(GameCommand::Stop))), "1 failedSneak") << "facing the actor";
    observer.orientation.setDirection(Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(outcome(actor.sneakCheck(order(GameCommand::Stop))), "0 sneak") << "facing away: 180 degrees";
    // The observer still faces away here, so the target of its brain is the only thing that can
    // end the sneaking.
    brain->target = actor.handle();
    EXPECT_EQ(outcome(actor.sneakCheck(order(GameCommand::Stop))), "1 failedSneak") << "its brain targets the actor";
    // The target is cleared and the observer turned back to the actor, so that sleep alone
    // accounts for the last result.
    brain->target = EntityHandle();
    brain->sleeping = true;
    observer.orientation.setDirection(Vector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(outcome(actor.sneakCheck(order(GameCommand::Stop))), "0 sneak") << "asleep";
}

TEST_F(ActorSneakTest, ABurrowedUnitNoticesOnlyWithinTen)
{
    SneakActor& actor = sneaker();
    // 11 less the 0.5 of the box is 10.5, inside the normal range of 12 but outside the 10 of a
    // burrowed unit, so only the change of action can alter the result.
    SneakActor& observer = observerAt(11.0f);
    EXPECT_EQ(outcome(actor.sneakCheck(order(GameCommand::Stop))), "1 failedSneak");
    observer.currentAction_ = actorname::Burrowed;
    EXPECT_EQ(outcome(actor.sneakCheck(order(GameCommand::Stop))), "0 sneak") << "10.5 away and burrowed";
    observer.position = Vector3(29.0f, 0.0f, 20.0f);
    EXPECT_EQ(outcome(actor.sneakCheck(order(GameCommand::Stop))), "1 failedSneak") << "8.5 away";
}

TEST_F(ActorSneakTest, AnObserverFarBetterAtSneakingStillNotices)
{
    // 10 - 0.5 x 1000 + 100 is below 0: the check's divisor stays a small positive number.
    SneakActor& actor = sneaker();
    // The divisor is the sneaker's skill less half the observer's plus 100, here 10 - 500 + 100 =
    // -390. Used as it is, it would give a negative range in which nobody notices anything.
    actor.attributes_.final.skills.values[Skills::Sneak] = 10;
    observerAt(10.0f, 1000);
    EXPECT_EQ(outcome(actor.sneakCheck(order(GameCommand::Stop))), "1 failedSneak");
    // Exactly 0 as well.
    actor.attributes_.final.skills.values[Skills::Sneak] = 100;
    // Takes the first observer out of the check. With its skill of 1000 it would notice this
    // sneaker too, as 100 - 500 + 100 is also below 0, and hide what the second one does.
    world().players[Other].members.clear();
    // Half of 400 is 200, so the divisor is 100 - 200 + 100 = 0, the case that would divide by
    // zero.
    observerAt(10.0f, 400);
    EXPECT_EQ(outcome(actor.sneakCheck(order(GameCommand::Stop))), "1 failedSneak");
}

TEST_F(ActorSneakTest, TheSneakSkillSwitchesAMarkerOnAndOff)
{
    SneakActor& actor = sneaker();
    // The value part of the parameter names the skill to use, and the flags stay 0.
    GameCommand skill = order(GameCommand::Skill, 0, Skills::Sneak);
    Order start;
    start.command = skill;
    // The redraw stamp is expected one past the current frame, so frame 41 gives 42.
    world().frameNumber = 41;
    EXPECT_EQ(outcome(actor.useSkillOn(start)), "0 sneak");
    ASSERT_TRUE(actor.isSneaking());
    EXPECT_EQ(actor.redrawStamp(), 42) << "windows redraw the sneaking actor";
    // Taken while the actor sneaks, because the handle is needed after the stop to show that the
    // marker entity itself was destroyed and not just unlinked.
    EntityHandle marker = actor.sneakLink();
    EXPECT_EQ(marker.get()->attached(), actor.handle());
    EXPECT_TRUE(actor.isHidden());

    // Stopping makes no sneak check and reports an empty reason, unlike the start, which returns
    // the result of the check.
    EXPECT_TRUE(actor.useSkillOn(start).isEmpty()) << "used again, the skill stops sneaking";
    EXPECT_FALSE(actor.isSneaking());
    EXPECT_FALSE(marker.isValid()) << "the marker is gone";
    EXPECT_TRUE(actor.isFadingIn());

    // A neutral unit 4.5 away is inside the range of 12, so the next start has to fail.
    observerAt(5.0f);
    EXPECT_EQ(outcome(actor.useSkillOn(start)), "1 failedSneak");
    EXPECT_FALSE(actor.isSneaking()) << "a failed check does not start sneaking";
    // Script events are still off, so neither the successful start nor the stop nor the failed
    // start has been noted.
    EXPECT_TRUE(actor.skillUses.empty());

    actor.enableScriptEvents_ = 1;
    // The observer is still there, so the check fails as before. The use is noted all the same: it
    // is the attempt that counts, not the success.
    actor.useSkillOn(start);
    EXPECT_EQ(actor.skillUses, (std::vector<std::string>{"sneak on itself"})) << "the triggers hear of it";
}

// Burrowing is read from the current action alone. Code that finds isSneaking true must therefore
// not assume that sneakLink leads to an entity, as it is the empty handle here.
TEST_F(ActorSneakTest, ABurrowedActorCountsAsSneakingWithoutAMarker)
{
    SneakActor& actor = sneaker();
    actor.currentAction_ = actorname::Burrowed;
    EXPECT_TRUE(actor.isBurrowed());
    EXPECT_TRUE(actor.isSneaking());
    EXPECT_EQ(actor.sneakLink(), EntityHandle());
}

} // namespace
} // namespace kyv::test
