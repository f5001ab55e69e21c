// The combat effects: rounds in flight and their arrival (hits, misses,
// grenades, thrown weapons, flamers, bursts), the lights their weapon mode
// names, wounds, blood trails and pools, and the record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "game/core/CombatMessage.h"
#include "game/core/combat/AttackExecution.h"
#include "game/entity/EntityTemplate.h"
#include "game/entity/unusable/CombatFX.h"
#include "game/entity/unusable/Unusable.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/math/Matrix34.h"
#include "tests/game/entity/unusable/EffectsFixture.h"

namespace kyv::test {
namespace {

using halcyx::Matrix34;
using halcyx::Vector3;
using halcyx::WideString;

// Each path is both the key under which SetUp serves the sprite and the name the tests compare
// with spriteName(), so the weapon's sprite fields and the served files have to use these same
// constants.
const char* const boltSprite = "sprites/test/bolt.spr";
const char* const hitSprite = "sprites/test/hit.spr";
const char* const lightFolder = "entities/lights/weapons/";

// A target that bleeds (or not) and counts the damage it takes.
class EffectTarget : public TestFighter {
public:
    bool hasBlood() override { return bleeds; }
    // The base version is not called, so a strike costs the target nothing and adds exactly one to
    // the count whatever the message's damage is. That lets tests tell one resolution from two.
    void takeDamage(CombatMessage&) override { ++damaged; }
    // Writes the item type directly. The type matters to blood pools: the pool test changes it to
    // "Rat" to get the pool of a small body.
    void setType(const char* type) { itemType_ = WideString(type); }
    bool bleeds = true;
    int32_t damaged = 0;
};

// A weapon with the sprites, ammunition and blast the effects ask for.
class EffectWeapon : public TestWeapon {
public:
    WideString getProjectileSprite() override { return projectile; }
    WideString getAmmoType() override { return ammoType; }
    WideString getImpactFx() override { return impact; }
    float getDamageRadius() override { return blastRadius; }
    WideString getImpactSound() override { return impactSound; }
    WideString projectile{boltSprite};
    // The ammunition name steers what kind of effect a launch becomes. Tests replace "Cell" with
    // "Flamer Fuel" for a flamer and with "None" for grenades and thrown weapons.
    WideString ammoType{"Cell"};
    WideString impact{hitSprite};
    WideString impactSound{"grenadeExplode"};
};

class CombatFXTest : public EffectsFixture {
protected:
    void SetUp() override
    {
        // Has to run first, because it creates the file device that addSprite stores into.
        EffectsFixture::SetUp();
        addSprite(boltSprite, {{"default", 30, 1.0f}, {"Blast", 2, 0.0f}});
        // The sequence names matter here: a hit is expected to show "default", a miss "floor", and
        // a grenade's blast "default" or "Blast". With two frames of step 0 the impact is over
        // within a few ticks.
        addSprite(hitSprite, {{"default", 2, 0.0f}, {"floor", 2, 0.0f}, {"Blast", 2, 0.0f}});
        for (const char* blood : {"bloodspurting", "bloodspraying", "bloodgushing", "robotsparks"})
            addSprite(std::string("sprites/impactfx/") + blood + ".spr", {{"default", 2, 0.0f}});
        addSprite("sprites/impactfx/BloodTrails.spr", {{"default", 6, 0.0f}});
        // Ten frames are more than a small body's pool may use, so a pool that halts at frame 4
        // was halted by its limit and not by the end of the sequence.
        addSprite("sprites/impactfx/BloodPools.spr", {{"default", 10, 0.0f}});
        shooter = &add<EffectTarget>(Vector3(10.0f, 0.0f, 10.0f));
        target = &add<EffectTarget>(Vector3(10.0f, 0.0f, 20.0f));
        target->setType("KYV");
        weapon = &add<EffectWeapon>(Vector3(10.0f, 0.0f, 10.0f));
        // This is an effect name, not a file name. It leads to Plasma.ent for the flight and
        // PlasmaImpact.ent for the arrival.
        weapon->mode.lightFx = WideString("SinglePlasma");
        // The constructor of messages already did this, but before SetUp ran. Repeating it after
        // the base SetUp makes sure that posted lines reach this counter.
        messages.makeCurrentMessageWorld();
    }

    // Builds a shot along z from the shooter at 10 to the target at 20, one unit above the ground.
    // A hits value of 0 is a miss, 1 a single hit, and fireProjectile turns 3 into three rounds.
    CombatMessage shot(int32_t hits, int32_t damage = 10)
    {
        CombatMessage m;
        m.attacker = shooter->handle();
        m.target = target->handle();
        m.weapon = weapon->handle();
        m.origin = Vector3(10.0f, 1.0f, 10.0f);
        m.impact = Vector3(10.0f, 1.0f, 20.0f);
        m.hits = hits;
        m.damage = damage;
        return m;
    }
    // EXPECT_NE is used because gtest's ASSERT macros only work in functions that return void.
    // Tests keep reading the returned effect after it is destroyed, for its type, position and
    // isDestroyed(), so they rely on the entity's memory outlasting its destruction.
    CombatFX& launch(const CombatMessage& m, bool collide = false)
    {
        CombatFX* effect = CombatFX::createInWorld();
        EXPECT_NE(effect, nullptr);
        effect->launchProjectile(m, collide);
        return *effect;
    }
    // Runs ticks until an Unusable shows the sprite; it, or null after the ticks.
    Entity* runUntilShown(const char* sprite, int32_t ticks)
    {
        // Looks before it ticks, so a sprite that is already showing is returned with no time
        // passed, and an impact is caught on the first tick it appears. With 40 ticks, the states
        // after 0 to 39 ticks are examined, which is up to about 2.7 s of world time.
        for (int32_t tick = 0; tick < ticks; ++tick) {
            for (Entity* shown : live("Unusable"))
                if (shown->spriteName() == WideString(sprite))
                    return shown;
            runTicks(1);
        }
        return nullptr;
    }
    // Asks whether the file was requested, not whether it exists. EffectFiles records a name
    // before looking it up, so light choices can be checked without serving any light file.
    bool openedLight(const char* file) const { return files->wasOpened(std::string(lightFolder) + file); }
    bool openedAnyLight() const
    {
        // rfind with position 0 can match only at the start of the name, which makes this a prefix
        // test.
        for (const std::string& name : files->opened)
            if (name.rfind(lightFolder, 0) == 0)
                return true;
        return false;
    }

    EffectMessages messages;
    EffectTarget* shooter = nullptr;
    EffectTarget* target = nullptr;
    EffectWeapon* weapon = nullptr;
};

TEST_F(CombatFXTest, AHitFliesStrikesOnceAndShowsItsImpactWithTheModesLights)
{
    CombatFX& effect = launch(shot(1));
    EXPECT_EQ(effect.type, CombatFX::TypeProjectile);
    // The visible round is an Unusable of its own attached to the effect. The CombatFX stays the
    // same object throughout and changes its type from projectile to impact on arrival.
    const std::vector<Entity*> flying = live("Unusable");
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->attached(), effect.handle());
    EXPECT_EQ(flying[0]->spriteName(), WideString(boltSprite));
    EXPECT_TRUE(openedLight("Plasma.ent")) << "the projectile light";
    EXPECT_EQ(target->damaged, 0) << "nothing is struck before the round arrives";

    Entity* impact = runUntilShown(hitSprite, 40);
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(target->damaged, 1);
    EXPECT_EQ(effect.type, CombatFX::TypeImpact);
    EXPECT_EQ(impact->sequenceName(), WideString("default"));
    EXPECT_EQ(impact->attached(), effect.handle());
    EXPECT_TRUE(openedLight("PlasmaImpact.ent")) << "the impact light";
    EXPECT_EQ(messages.posts, 0) << "a hit's lines are the damage's, not the effect's";

    runTicks(5);
    EXPECT_TRUE(effect.isDestroyed()) << "the effect ends with its impact";
    EXPECT_TRUE(live("Unusable").empty());
    EXPECT_EQ(target->damaged, 1);
    EXPECT_FALSE(weapon->isDestroyed());
}

TEST_F(CombatFXTest, TheProjectileAndImpactLightsFollowTheirFlightsAndGoWithThem)
{
    // Other tests leave these files unserved, so they see only the request. Here real templates
    // are written, so that Light entities come into being and can be followed.
    for (const char* file : {"Plasma.ent", "PlasmaImpact.ent"}) {
        std::string bytes;
        std::string error;
        const std::string path = std::string(lightFolder) + file;
        ASSERT_TRUE(
            EntityTemplate::writeFile("Light; Radius (meters) = 3; Intensity string (a-z) = ab", path, bytes, error))
            << error;
        halcyx::String stored;
        // The size is taken from the byte count and the data copied raw, so a zero byte inside the
        // template does not cut it short.
        stored.resize(static_cast<uint32_t>(bytes.size()));
        std::memcpy(stored.writableChars(), bytes.data(), bytes.size());
        files->files[path] = stored;
    }
    launch(shot(1));
    const std::vector<Entity*> flying = live("Unusable");
    ASSERT_EQ(flying.size(), 1u);
    std::vector<Entity*> lights = live("Light");
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->attached(), flying[0]->handle());
    EXPECT_EQ(lights[0]->entPath(), WideString("entities/lights/weapons/Plasma.ent"));
    runTicks(3);
    // The flight starts at z = 10, so after three ticks (0.21 s) the light must have moved more
    // than one unit along with it.
    EXPECT_GT(lights[0]->position.z, 11.0f) << "the glow travels with the flight";

    Entity* impact = runUntilShown(hitSprite, 40);
    ASSERT_NE(impact, nullptr);
    // Must be checked before lights is refilled below: live() leaves out destroyed entities, so
    // this vector holds the last pointer to the flight's light.
    EXPECT_TRUE(lights[0]->isDestroyed()) << "the glow goes with its flight";
    lights = live("Light");
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->attached(), impact->handle());
    EXPECT_EQ(lights[0]->entPath(), WideString("entities/lights/weapons/PlasmaImpact.ent"));
    runTicks(10);
    EXPECT_TRUE(live("Light").empty()) << "the flash goes with its impact";
    EXPECT_TRUE(live("CombatFX").empty());
}

TEST_F(CombatFXTest, ALightEffectNameNotInTheTableGivesNoLight)
{
    weapon->mode.lightFx = WideString("Plasma"); // a file name, not an effect name
    launch(shot(1));
    // Waiting for the impact covers both moments at which a light could be requested, the launch
    // and the arrival.
    ASSERT_NE(runUntilShown(hitSprite, 40), nullptr);
    EXPECT_FALSE(openedAnyLight());
}

TEST_F(CombatFXTest, AMissThatArrivesPostsOnceAndShowsTheFloor)
{
    CombatFX& effect = launch(shot(0));
    Entity* impact = runUntilShown(hitSprite, 40);
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(impact->sequenceName(), WideString("floor"));
    EXPECT_EQ(messages.posts, 1);
    EXPECT_EQ(effect.message.hits, 0);
    runTicks(10);
    EXPECT_EQ(messages.posts, 1);
    EXPECT_EQ(target->damaged, 0);
    EXPECT_TRUE(effect.isDestroyed());
}

TEST_F(CombatFXTest, AGrenadeIsGoneWithItsEffectAndAThrownWeaponLandsAndStays)
{
    weapon->ammoType = WideString("None");
    weapon->mode.destroyOnUse = 1;
    weapon->blastRadius = 2.0f;
    CombatFX& grenade = launch(shot(1));
    EXPECT_EQ(grenade.type, CombatFX::TypeProjectile);
    Entity* blast = runUntilShown(hitSprite, 40);
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(blast->sequenceName() == WideString("default") || blast->sequenceName() == WideString("Blast"))
        << "a sequence of the flight's own sprite";
    // The weapon outlives the arrival and is removed only once the impact has finished playing, so
    // this has to be checked before the next ticks.
    EXPECT_FALSE(weapon->isDestroyed());
    runTicks(10);
    EXPECT_TRUE(grenade.isDestroyed());
    EXPECT_TRUE(weapon->isDestroyed()) << "used up with its effect";

    // A second weapon is needed because the first is now destroyed. With no impact sprite and no
    // ammunition it flies as TypeThrown, and the message must be pointed at it since shot() fills
    // in the fixture's weapon.
    EffectWeapon& knife = add<EffectWeapon>(Vector3(10.0f, 0.0f, 10.0f));
    knife.ammoType = WideString("None");
    knife.impact = WideString();
    CombatMessage throwing = shot(1);
    throwing.weapon = knife.handle();
    CombatFX& thrown = launch(throwing);
    EXPECT_EQ(thrown.type, CombatFX::TypeThrown);
    runTicks(40);
    EXPECT_TRUE(thrown.isDestroyed());
    EXPECT_FALSE(knife.isDestroyed());
    EXPECT_EQ(knife.position.x, thrown.position.x) << "it lands where the flight ended";
    EXPECT_EQ(knife.position.z, thrown.position.z) << "it lands where the flight ended";
    // The throw runs from z = 10 towards 20, so passing 15 shows that the knife was really moved
    // and did not stay where it was added.
    EXPECT_GT(knife.position.z, 15.0f);
    const std::vector<Entity*> physics = live("Physics");
    ASSERT_EQ(physics.size(), 1u);
    EXPECT_EQ(physics[0]->attached(), knife.handle());
}

TEST_F(CombatFXTest, AFlamerResolvesAtLaunchOnlyAndShowsFiveFlames)
{
    weapon->ammoType = WideString("Flamer Fuel");
    weapon->mode.lightFx = WideString("Flamer");
    CombatFX& flamer = launch(shot(1));
    EXPECT_EQ(flamer.type, CombatFX::TypeFlamer);
    // The count is recorded and not checked against a fixed number; what matters is that it is
    // unchanged once the flames have ended.
    const int32_t struckAtLaunch = target->damaged;
    EXPECT_EQ(messages.posts, 1) << "the cone's line";
    runTicks(5);
    EXPECT_EQ(live("Unusable").size(), 5u);
    EXPECT_EQ(flamer.numFlames, CombatFX::ExtraFlames);
    EXPECT_TRUE(openedLight("Flame.ent"));
    runTicks(60);
    EXPECT_TRUE(flamer.isDestroyed());
    EXPECT_TRUE(live("Unusable").empty()) << "every flame ends alone";
    EXPECT_EQ(target->damaged, struckAtLaunch) << "no second resolution on arrival";
    EXPECT_EQ(messages.posts, 1);
}

TEST_F(CombatFXTest, EveryRoundOfABurstFliesAsAnEffectOfItsOwn)
{
    CombatMessage burst = shot(3);
    fireProjectile(burst);
    EXPECT_EQ(live("CombatFX").size(), 3u);
    EXPECT_EQ(live("Unusable").size(), 3u);
    runTicks(60);
    EXPECT_TRUE(live("CombatFX").empty());
    // The split between hits and misses is left open. Two strikes and one posted miss give 3, as
    // do three strikes; a round resolved twice or not at all would normally upset the sum.
    EXPECT_EQ(target->damaged + messages.posts, 3) << "each round hits or posts its miss once";
}

TEST_F(CombatFXTest, WoundsShowBloodByTheAmountAndSparksOnMachines)
{
    // The cases sit on both sides of each limit: up to 14 spurts, 15 to 30 sprays, 31 and above
    // gushes. The last repeats 31 on a target without blood, where sparks replace the gush.
    const struct {
        int32_t damage;
        bool bleeds;
        const char* sprite;
    } cases[] = {
        {14, true, "sprites/impactfx/bloodspurting.spr"}, {15, true, "sprites/impactfx/bloodspraying.spr"},
        {30, true, "sprites/impactfx/bloodspraying.spr"}, {31, true, "sprites/impactfx/bloodgushing.spr"},
        {31, false, "sprites/impactfx/robotsparks.spr"},
    };
    for (const auto& c : cases) {
        target->bleeds = c.bleeds;
        CombatFX* wound = CombatFX::createInWorld();
        ASSERT_NE(wound, nullptr);
        wound->showWound(shot(1, c.damage));
        EXPECT_EQ(wound->type, CombatFX::TypeImpact);
        Entity* spray = nullptr;
        for (Entity* shown : live("Unusable"))
            if (shown->attached() == wound->handle())
                spray = shown;
        ASSERT_NE(spray, nullptr) << c.damage;
        EXPECT_EQ(spray->spriteName(), WideString(c.sprite)) << c.damage;
        EXPECT_EQ(spray->tints.layers[0].amount, c.bleeds ? 1.0f : 0.0f) << "only blood is tinted";
        runTicks(5);
        EXPECT_TRUE(wound->isDestroyed()) << c.damage;
    }
}

TEST_F(CombatFXTest, AnEffectSpriteWithoutSequencesIsPlayedWithoutADraw)
{
    // Replaces the bytes stored by SetUp before anything has requested the sprite. Damage 5 falls
    // in the spurting range, so this is the file the wound asks for.
    addSprite("sprites/impactfx/bloodspurting.spr", {});
    CombatFX* wound = CombatFX::createInWorld();
    ASSERT_NE(wound, nullptr);
    wound->showWound(shot(1, 5));
    EXPECT_FALSE(wound->isDestroyed()) << "the sprite exists";
    runTicks(5);
    EXPECT_TRUE(wound->isDestroyed()) << "the empty effect still ends";
    EXPECT_TRUE(live("Unusable").empty());
}

TEST_F(CombatFXTest, ABloodPoolLiesOnlyUnderTheDeadAndGrowsToItsSize)
{
    CombatFX* underLiving = CombatFX::createInWorld();
    ASSERT_NE(underLiving, nullptr);
    underLiving->showBloodPool(target->handle());
    EXPECT_TRUE(underLiving->isDestroyed());

    target->alive = false;
    target->setType("Rat");
    CombatFX* pool = CombatFX::createInWorld();
    ASSERT_NE(pool, nullptr);
    pool->showBloodPool(target->handle());
    EXPECT_EQ(pool->type, CombatFX::TypePool);
    EXPECT_EQ(pool->lastFrame, 3);
    EXPECT_EQ(pool->position, target->position);
    EXPECT_EQ(pool->attached(), target->handle());
    runTicks(30);
    EXPECT_FALSE(pool->isDestroyed()) << "a pool stays";
    // The frame rests at 4, one past lastFrame, although 30 ticks would have been enough to play
    // all ten.
    EXPECT_EQ(pool->sequenceFrame, 4) << "a small body's pool stops growing after frame 3";
    // These callbacks are called by hand to show that a pool ignores the end of its animation,
    // which would finish other kinds of effect.
    pool->onEffectFinished();
    pool->onSequenceEnd();
    EXPECT_FALSE(pool->isDestroyed());
}

TEST_F(CombatFXTest, ABloodTrailWaitsOnTheWorldClockAndEndsWithItsSequence)
{
    // The two clocks are set far apart so that the think time reveals which one was used. A wait
    // of 10 to 20 on the world clock gives 60 to 70, while one based on the game time would fall
    // well below.
    world().worldTime = 50.0f;
    world().gameTimeMs = 1;
    CombatFX* trail = CombatFX::createInWorld();
    ASSERT_NE(trail, nullptr);
    trail->showBloodTrail(shot(1, 25), true);
    EXPECT_EQ(trail->type, CombatFX::TypeTrail);
    EXPECT_EQ(trail->position, target->position);
    EXPECT_LE(trail->sequenceFrame, 2) << "a heavy wound of a normal body";
    EXPECT_GE(trail->nextEngineThink(), 60.0f);
    EXPECT_LT(trail->nextEngineThink(), 70.0f);

    CombatFX* behind = CombatFX::createInWorld();
    ASSERT_NE(behind, nullptr);
    behind->showBloodTrail(shot(1, 5), false);
    EXPECT_GT(behind->position.z, 21.0f) << "thrown on behind the target, away from the shooter";

    // Each step of 20 s is longer than the wait checked above, so a pending think comes due every
    // time. Six steps are enough for the six frames of the trail sprite.
    for (int32_t step = 0; step < 6; ++step) {
        world().worldTime += 20.0f;
        runTicks(1);
    }
    EXPECT_TRUE(trail->isDestroyed());
}

TEST_F(CombatFXTest, ConsecutiveExplosionsAlternateTheirSounds)
{
    CombatFX* effect = CombatFX::createInWorld();
    ASSERT_NE(effect, nullptr);
    effect->message = shot(1);
    // The last sound is static and carries over from earlier effects, so the test compares with
    // whatever value it finds. Since each result must differ from the one before and be 1 or 2,
    // the four plays alternate.
    int32_t last = CombatFX::lastImpactSound();
    for (int32_t i = 0; i < 4; ++i) {
        effect->playSound(-44);
        EXPECT_NE(CombatFX::lastImpactSound(), last);
        EXPECT_TRUE(CombatFX::lastImpactSound() == 1 || CombatFX::lastImpactSound() == 2);
        last = CombatFX::lastImpactSound();
    }
    effect->playSound(-41);
    EXPECT_EQ(CombatFX::lastImpactSound(), last) << "other cues play nothing";
}

TEST_F(CombatFXTest, TheRecordAndTheExtraBlockCarryTheEffect)
{
    CombatFX& effect = launch(shot(2, 17));
    effect.numFlames = 3;
    effect.lastFrame = 6;

    auto record = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(record.get(), true);
        ASSERT_TRUE(effect.writeStreamRecord(out, false));
    }
    CombatFX fromRecord;
    fromRecord.init();
    // Cleared so that the ethereal flag checked below can only have been set by reading the
    // record.
    fromRecord.flags = 0;
    halcyx::BIStream recordIn(record.get(), true);
    // Writer and reader share one in-memory file, so the reader goes back to the start before
    // reading. The inner scope has already ended the writer by then.
    recordIn.seek(0);
    ASSERT_TRUE(fromRecord.readStreamRecord(recordIn));
    EXPECT_EQ(fromRecord.type, CombatFX::TypeProjectile);
    EXPECT_EQ(fromRecord.targetPoint, Vector3(10.0f, 1.0f, 20.0f));
    EXPECT_EQ(fromRecord.message.damage, 17);
    EXPECT_EQ(fromRecord.message.hits, 2);
    EXPECT_EQ(fromRecord.message.target, target->handle());
    EXPECT_EQ(fromRecord.numFlames, 3);
    EXPECT_EQ(fromRecord.lastFrame, 6);
    EXPECT_NE(fromRecord.flags & halcyx::MapSearch::FlagEthereal, 0);

    auto extra = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(extra.get(), true);
        effect.writeExtra(out);
    }
    CombatFX fromExtra;
    fromExtra.init();
    halcyx::BIStream extraIn(extra.get(), true);
    extraIn.seek(0);
    fromExtra.readExtra(extraIn);
    EXPECT_EQ(fromExtra.message.damage, 17);

    // A record of another version is refused and changes nothing.
    auto wrong = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(wrong.get(), true);
        out.writeInt(3);
    }
    CombatFX fromWrong;
    fromWrong.init();
    halcyx::BIStream wrongIn(wrong.get(), true);
    wrongIn.seek(0);
    EXPECT_FALSE(fromWrong.readStreamRecord(wrongIn));
    // The refused record leaves the type as init() set it.
    EXPECT_EQ(fromWrong.type, CombatFX::TypeImpact);
}

// A world whose editor is open.
class EditorWorld : public World {
public:
    bool hasWorldEditor() const override { return true; }
};

TEST_F(CombatFXTest, WhileTheWorldEditorIsOpenANewEffectRemovesItself)
{
    // Assigning a new world discards the fixture's one, so shooter, target and weapon must not be
    // used from here on.
    World::current = std::make_unique<EditorWorld>();
    world().reset();
    // The two ways of making an effect report the refusal differently: create() returns an entity
    // that is already destroyed, while createInWorld() returns null, which is why callers check
    // its result.
    Entity* made = CombatFX::ClassTypeCombatFX.create(true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isDestroyed());
    EXPECT_EQ(CombatFX::createInWorld(), nullptr);
}

} // namespace
} // namespace kyv::test
