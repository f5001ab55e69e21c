// The actor's answers that decide something: turret arming only on its turn
// and by a switch at any time, tipping over, the armour bonus of unspent
// points, the reward for killing it and its worth, its age, the trade flags,
// and taking it off the map and back.
#include <gtest/gtest.h>

#include <vector>

#include "game/campaign/GameTime.h"
#include "game/core/Experience.h"
#include "game/core/GameData.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {

namespace {

using halcyx::WideString;

// The using-declarations make inherited members public so that a test can set state directly. The
// overrides either record a call or answer from a plain field, which lets a test see what the
// actor's own code asked for.
class TurretActor : public ProbeActor {
public:
    using Actor::barterInScrip_;
    using Actor::canBarter_;
    using Actor::canGamble_;
    using Actor::currentAction_;
    using Actor::deathHandled_;
    using Actor::equipped_;
    using Actor::inventory_;
    using Actor::isQuarterMaster_;
    using Actor::isTippable_;
    using Actor::level_;
    using Actor::turretArmed_;
    using Actor::xpReward_;
    using Entity::itemType_;

    struct Fall {
        halcyx::Vector3 direction;
        int32_t damage;
        bool knockedOut;
        bool forced;
    };
    // Stores the arguments and returns a default Reason without calling Actor::knockDown, so the
    // actor does not really fall and the test reads the request from falls.
    Reason knockDown(const halcyx::Vector3& direction, int32_t damage, bool knockedOut, bool forced) override
    {
        falls.push_back(Fall{direction, damage, knockedOut, forced});
        return Reason();
    }
    // Answers from the field, so a test can put the actor to sleep without going through postures.
    bool isSleeping() override { return sleeping; }
    // Notes the first name and then runs the real setPosture, so the actor's posture still
    // changes. The second name is passed on but not recorded.
    void setPosture(const WideString& name, const WideString& second) override
    {
        postures.push_back(name);
        Actor::setPosture(name, second);
    }

    std::vector<Fall> falls;
    std::vector<WideString> postures;
    bool sleeping = false;
};

// A switch, or an entity worth a fixed number of points.
class ProbeThing : public Entity {
public:
    // Both answers come from public fields, so one class can stand for a switch, an ordinary
    // object or an item with a price.
    bool isSwitch() override { return isSwitchThing; }
    int32_t getValueBase() override { return worth; }
    bool isSwitchThing = false;
    int32_t worth = 0;
};

class ActorAccessorsTest : public ActorTest {
protected:
    // The entity table takes ownership through the unique_ptr and hands back a base pointer, hence
    // the cast. The race goes into itemType_, which is what setActive and use are tested against;
    // ten hit points keep the actor alive.
    TurretActor& addTurret(const char* race)
    {
        auto* actor = static_cast<TurretActor*>(world().entities().addEntity(std::make_unique<TurretActor>()));
        actor->init();
        actor->itemType_ = WideString(race);
        actor->status_.hitPoints = 10;
        return *actor;
    }
    ProbeThing& addThing()
    {
        return *static_cast<ProbeThing*>(world().entities().addEntity(std::make_unique<ProbeThing>()));
    }
};

// Covers the two conditions together: the race must be a gun turret, and in turn-based play (mode
// 1) the turret must be having its turn. In real time (mode 0) havingTurn does not matter.
TEST_F(ActorAccessorsTest, OnlyAGunTurretOnItsTurnIsArmedOrDisarmed)
{
    struct Case {
        const char* race;
        uint8_t armed;
        bool on;
        int32_t mode;
        bool havingTurn;
        uint8_t armedAfter;
    };
    // The second case disarms in turn-based play because the turret has its turn. The last one has
    // the same mode but no turn, so it stays at 0. The third asks an armed turret to arm, which
    // changes nothing.
    for (const Case& c : {Case{"GunTurret01", 0, true, 0, false, 1}, Case{"GunTurret02", 1, false, 1, true, 0},
                          Case{"GunTurret01", 1, true, 0, false, 1}, Case{"KYV", 0, true, 0, false, 0},
                          Case{"GunTurret01", 0, true, 1, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.race << " armed " << int(c.armed) << " mode " << c.mode);
        world().mode = c.mode;
        TurretActor& actor = addTurret(c.race);
        actor.turretArmed_ = c.armed;
        actor.setHavingTurn(c.havingTurn);
        // No turn groups and no player record: in turn-based play the acting player and the actor's are both none.
        actor.setPlayerIndex(-1);
        actor.setActive(c.on);
        EXPECT_EQ(actor.turretArmed_, c.armedAfter);
        EXPECT_EQ(actor.isActive(), c.armedAfter != 0);
        // The actor is new in each round, so postures starts empty and its size is the number of
        // animations this one call started.
        EXPECT_EQ(actor.postures.size(), c.armed != c.armedAfter ? 1u : 0u) << "the animation plays on a change only";
    }
}

// One actor takes both values in a row: 7.9 points give 7, then 0.5 gives 0. The second call must
// therefore replace the first bonus; adding to it would still read 7.
TEST_F(ActorAccessorsTest, UnspentActionPointsBecomeTheArmourBonusTruncated)
{
    TurretActor& actor = addTurret("KYV");
    for (const auto& [points, bonus] : {std::pair{7.9f, 7}, std::pair{0.5f, 0}}) {
        actor.status_.actionPoints = points;
        actor.applyTurnArmourBonus();
        EXPECT_EQ(actor.attributes_.modifiers.traits.value(Traits::BonusAC), bonus) << points;
    }
    actor.clearTurnArmourBonus();
    EXPECT_EQ(actor.attributes_.modifiers.traits.value(Traits::BonusAC), 0);
}

// The reward grows by a float just below the fourth root of two: level 5 is not quite double.
TEST_F(ActorAccessorsTest, TheKillRewardGrowsWithTheLevelAndIsTruncated)
{
    struct Case {
        int32_t xpReward;
        int32_t level;
        int32_t reward;
    };
    // A reward property of 0 still pays 1. With 100, four levels up should double the reward but
    // fall just short, so truncation gives 199, and eight levels up gives 399 where rounding would
    // give 400.
    for (const Case& c : {Case{0, 1, 1}, Case{100, 1, 100}, Case{100, 5, 199}, Case{100, 9, 399}}) {
        SCOPED_TRACE(testing::Message() << c.xpReward << " at level " << c.level);
        TurretActor& actor = addTurret("KYV");
        actor.xpReward_ = c.xpReward;
        // The level is not stored here: getLevel derives it from the experience in the final
        // block. The assertion below makes sure the experience chosen really gives the level of
        // the case.
        actor.attributes_.final.traits.values[Traits::Experience] = experienceForLevel(c.level);
        ASSERT_EQ(actor.getLevel(), c.level);
        EXPECT_EQ(actor.killReward(), c.reward);
    }
}

// Walks one actor through the three sources of a kill reward by changing world flags: the level
// from experience, the Level property in the editor, and a share of the actor's worth in a network
// game.
TEST_F(ActorAccessorsTest, InANetworkGameTheRewardIsAQuarterOfTheWorthAndTheEditorUsesTheLevelProperty)
{
    TurretActor& actor = addTurret("KYV");
    actor.xpReward_ = 100;
    actor.attributes_.final.traits.values[Traits::Experience] = experienceForLevel(1);
    // Set to differ from the level 1 of the experience, so that the two sources give different
    // rewards: 100 from the experience and 199 from this property.
    actor.level_ = 5;
    ProbeThing& gun = addThing();
    gun.worth = 30;
    ProbeThing& pack = addThing();
    pack.worth = 7;
    // Equipment and inventory hold handles, not pointers. The worth is found by following them: 30
    // for the gun and 7 for the pack make the 37 expected below.
    actor.equipped_[Actor::PlaceHand2] = gun.handle();
    actor.inventory_ = pack.handle();
    const int32_t points = actor.attributes_.final.pointValue();
    EXPECT_EQ(actor.getValueBase(), points + 37);
    EXPECT_EQ(actor.getQuantity(), 1);

    EXPECT_EQ(actor.killReward(), 100) << "a game: the level of the experience";
    world().editorFlag = 1;
    EXPECT_EQ(actor.killReward(), 199) << "the editor: the Level property";
    // The editor flag is cleared before the network flag is set, so the next expectation sees the
    // network rule alone.
    world().editorFlag = 0;
    world().multiplayer = 1;
    // This is an integer division, so the remainder is dropped, and neither xpReward_ nor the
    // level enters into it.
    EXPECT_EQ(actor.killReward(), (points + 37) / 4);
    // A stale equipment link is worth nothing.
    world().entities().destroyEntity(gun.handle());
    // The purge completes the removal, while equipped_ still holds the old handle. getValueBase
    // has to cope with a link that leads nowhere: the 30 drops out and the 7 of the pack stays.
    world().entities().purgeDestroyedEntities();
    EXPECT_EQ(actor.getValueBase(), points + 7);
}

TEST_F(ActorAccessorsTest, UsingATippableActorKnocksItDownTowardTheUser)
{
    TurretActor& user = addTurret("KYV");
    user.position = halcyx::Vector3(3.0f, 0.5f, -2.0f);
    for (const bool tippable : {true, false}) {
        SCOPED_TRACE(tippable);
        TurretActor& yakhorn = addTurret("Yakhorn");
        yakhorn.isTippable_ = tippable ? 1 : 0;
        EXPECT_EQ(yakhorn.canBeTipped(), tippable);
        // The first handle is the user and the second the item used, here none. The answer is the
        // same whether the actor falls or not: no flags, and the actor itself as the thing.
        const Reason result = yakhorn.use(user.handle(), EntityHandle());
        EXPECT_EQ(result.flags, 0);
        EXPECT_EQ(result.thing, yakhorn.handle());
        // A fatal assertion, because falls[0] is read below and must exist.
        ASSERT_EQ(yakhorn.falls.size(), tippable ? 1u : 0u);
        if (tippable) {
            // The direction must match the user's position component for component, so the values
            // (3, 0.5, -2) were chosen to differ on every axis.
            EXPECT_EQ(yakhorn.falls[0].direction, user.position);
            EXPECT_EQ(yakhorn.falls[0].damage, 10);
            EXPECT_TRUE(yakhorn.falls[0].knockedOut);
            EXPECT_TRUE(yakhorn.falls[0].forced);
        }
    }
}

// Unlike setActive, a switch does not wait for the turret's turn.
TEST_F(ActorAccessorsTest, ASwitchTogglesAGunTurretAtAnyTimeAndNothingElse)
{
    ProbeThing& lever = addThing();
    lever.isSwitchThing = true;
    ProbeThing& crate = addThing();
    world().mode = 1; // turn-based, and the turret is not having its turn
    TurretActor& turret = addTurret("GunTurret02");
    turret.setPlayerIndex(-1);
    // The switch is passed as the item and there is no user at all, so toggling must not depend on
    // one. The first call arms the turret and the second disarms it.
    turret.use(EntityHandle(), lever.handle());
    EXPECT_EQ(turret.turretArmed_, 1);
    turret.use(EntityHandle(), lever.handle());
    EXPECT_EQ(turret.turretArmed_, 0);
    turret.use(EntityHandle(), crate.handle());
    EXPECT_EQ(turret.turretArmed_, 0) << "not a switch";
    // One posture per toggle and none for the crate: the list proves both the order of the
    // animations and that the refused use started nothing.
    EXPECT_EQ(turret.postures, (std::vector<WideString>{WideString("Arming"), WideString("Unarming")}));

    // The same lever used on an actor of another race must neither arm it nor play an animation.
    TurretActor& soldier = addTurret("KYV");
    soldier.use(EntityHandle(), lever.handle());
    EXPECT_EQ(soldier.turretArmed_, 0);
    EXPECT_TRUE(soldier.postures.empty());
}

TEST_F(ActorAccessorsTest, TradeFlagsAnswerOnlyWhileAwake)
{
    struct Case {
        uint8_t barter;
        uint8_t quarterMaster;
        uint8_t gamble;
        bool sleeping;
        bool canBarter;
        bool canGamble;
    };
    // Either the barter flag or the quartermaster flag is enough to barter, while gambling needs
    // its own flag. Sleep refuses both, as the third and fourth cases show with flags set.
    for (const Case& c :
         {Case{1, 0, 1, false, true, true}, Case{0, 1, 0, false, true, false}, Case{0, 1, 1, true, false, false},
          Case{1, 0, 0, true, false, false}, Case{0, 0, 0, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.barter) << int(c.quarterMaster) << int(c.gamble) << c.sleeping);
        TurretActor& trader = addTurret("KYV");
        trader.canBarter_ = c.barter;
        trader.isQuarterMaster_ = c.quarterMaster;
        trader.canGamble_ = c.gamble;
        trader.sleeping = c.sleeping;
        EXPECT_EQ(trader.canBarter(), c.canBarter);
        EXPECT_EQ(trader.canGamble(), c.canGamble);
        // Unlike the two answers above, this one ignores sleep: the third case is asleep and a
        // quartermaster, and still trades in scrip.
        EXPECT_EQ(trader.bartersInScrip(), c.quarterMaster != 0) << "the quartermaster trades in scrip";
        // The actor's own flag is enough by itself, even in the last case, where the other flags
        // are all zero.
        trader.barterInScrip_ = 1;
        EXPECT_TRUE(trader.bartersInScrip());
    }
}

TEST_F(ActorAccessorsTest, TheAgeGrowsWithTheCalendarYear)
{
    TurretActor& actor = addTurret("KYV");
    // getAge adds the elapsed years to the age in the block it is given, so the test can pass a
    // block of its own and leave the actor's alone.
    Traits traits;
    traits.values[Traits::Age] = 30;
    EXPECT_EQ(actor.getAge(traits), 30);
    // The calendar runs three times as fast as the game clock.
    world().gameTimeMs = 365LL * 24 * 3600 * 1000 / 3;
    // A third of a year on the game clock is one full calendar year, so 30 becomes 31. The LL in
    // the line above keeps the product in 64 bits; 31,536,000,000 milliseconds would overflow 32.
    EXPECT_EQ(actor.getAge(traits), 31);
}

TEST_F(ActorAccessorsTest, OrganicByRaceCorpseOnceItsDeathIsHandled)
{
    for (const auto& [race, organic] : {std::pair{"KYV", true}, std::pair{"GunTurret01", false}}) {
        TurretActor& actor = addTurret(race);
        // isOrganic is decided by the race index in the final traits, so the index is looked up by
        // name and written there.
        actor.attributes_.final.traits.values[Traits::Race] = gameData.raceIndexOf(WideString(race));
        EXPECT_EQ(actor.isOrganic(), organic) << race;
    }
    // Being a corpse takes two things: no hit points left and a death that has been handled. The
    // steps below add them one at a time.
    TurretActor& body = addTurret("KYV");
    EXPECT_FALSE(body.isCorpse());
    body.status_.hitPoints = 0;
    EXPECT_FALSE(body.isCorpse()) << "dead, its death not yet handled";
    body.deathHandled_ = 1;
    EXPECT_TRUE(body.isCorpse());
}

// Three answers are told apart. isPlacedOnMap follows placing and removing, isOnMap is true even
// before the first placing, and isMapEntity turns true at the first placing and then stays so.
TEST_F(ActorAccessorsTest, AnActorTakenOffTheMapIsNoLongerListedButStaysAMapEntity)
{
    TurretActor& actor = addTurret("KYV");
    EXPECT_TRUE(actor.isOnMap()) << "an actor is on the map until taken off";
    EXPECT_FALSE(actor.isMapEntity());
    actor.position = halcyx::Vector3(5.0f, 0.0f, 6.0f);
    actor.placeOnMap();
    ASSERT_TRUE(actor.isPlacedOnMap());
    EXPECT_TRUE(actor.isMapEntity());

    actor.removeFromMap();
    EXPECT_FALSE(actor.isPlacedOnMap());
    EXPECT_FALSE(actor.isOnMap());
    EXPECT_TRUE(actor.isMapEntity());

    // Placing again must undo the removal completely, including the isOnMap answer that
    // removeFromMap turned off.
    actor.placeOnMap();
    EXPECT_TRUE(actor.isPlacedOnMap());
    EXPECT_TRUE(actor.isOnMap());
}

TEST_F(ActorAccessorsTest, TheChecksumStateEndsWithTheHitPoints)
{
    TurretActor& actor = addTurret("KYV");
    // The two low bytes differ, so the byte order shows in the output: low byte first gives 34 12
    // 00 00.
    actor.status_.hitPoints = 0x1234;
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    auto plain = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        // The inner block ends the life of both streams before the text of the files is read.
        halcyx::BOStream out(file.get(), true);
        EXPECT_TRUE(actor.writeChecksumState(out));
        halcyx::BOStream entityOnly(plain.get(), true);
        // The qualified name bypasses the override and writes the base part alone. That gives the
        // prefix to compare with, so the test need not know what Entity writes.
        actor.Entity::writeChecksumState(entityOnly);
    }
    // The length is passed explicitly because the data holds zero bytes; a string built from the
    // pointer alone would end at the first of them.
    const std::string bytes(file->text().c_str(), file->text().length());
    const std::string entityBytes(plain->text().c_str(), plain->text().length());
    ASSERT_EQ(bytes.size(), entityBytes.size() + 4);
    EXPECT_EQ(bytes.substr(0, entityBytes.size()), entityBytes);
    EXPECT_EQ(bytes.substr(entityBytes.size()), std::string("\x34\x12\0\0", 4));
}

} // namespace

} // namespace kyv::test
