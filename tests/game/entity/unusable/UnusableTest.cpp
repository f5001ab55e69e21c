// The moving effect: a projectile's straight flight, its end at or past the
// destination, its stop one step short of what it hits, counted and looped
// effects, the owner's notices and the record.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/entity/unusable/Unusable.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/math/Matrix34.h"
#include "tests/game/entity/unusable/EffectsFixture.h"

namespace kyv::test {
namespace {

using halcyx::Matrix34;
using halcyx::Vector3;
using halcyx::WideString;

// Launches effects from small test sprites, advances the world by ticks, and reads the outcome
// from the effect and from its owner. startFlight makes a projectile, whose steps and end reach
// the owner as moves and arrivals; playEffect makes a counted or looped effect, whose end raises
// the owner's finished count. The owner must be attached before either call. Since one owner
// serves several effects within a test, its lists are cleared between flights that are counted
// separately.
const char* const shotSprite = "sprites/test/shot.spr";
const char* const stillSprite = "sprites/test/still.spr";
const char* const burstSprite = "sprites/test/burst.spr";

class UnusableTest : public EffectsFixture {
protected:
    void SetUp() override
    {
        EffectsFixture::SetUp();
        // The shot advances one unit per step over 12 frames, while the still sprite has a step of
        // zero. These numbers set the tick counts and positions expected below.
        addSprite(shotSprite, {{"default", 12, 1.0f}});
        addSprite(stillSprite, {{"default", 8, 0.0f}});
        addSprite(burstSprite, {{"default", 1, 0.0f}, {"Burst", 2, 0.0f}});
        // Placed far from the flights, which run near z 10 from x 10 to little more than x 20, so
        // the owner is not in their path.
        owner = &add<EffectOwner>(Vector3(100.0f, 0.0f, 100.0f));
    }

    // A projectile of the owner flying from the start to the goal.
    Unusable& fly(const char* sprite, const Vector3& start, const Vector3& goal, bool collide, bool endAtGoal)
    {
        Unusable* flight = Unusable::createInWorld();
        EXPECT_NE(flight, nullptr);
        flight->setAttached(owner->handle());
        flight->startFlight(Matrix34(start), WideString(sprite), goal, collide, 1.0f, endAtGoal);
        return *flight;
    }

    EffectOwner* owner = nullptr;
};

TEST_F(UnusableTest, AProjectileWithoutDirectionEndsAtOnceOrWhenItsSequenceEnds)
{
    // The moving sprite is checked for life right after launch, with no tick run. The still one
    // has 8 frames, so it must survive 5 ticks and be gone after 5 + 12 = 17.
    const struct {
        const char* sprite;
        int32_t ticksAlive; // ticks after which it still flies
    } cases[] = {{shotSprite, 0}, {stillSprite, 5}};
    for (const auto& c : cases) {
        owner->arrivals.clear();
        const Vector3 start(10.0f, 0.0f, 10.0f);
        Unusable& flight = fly(c.sprite, start, start, false, true);
        // Start and goal coincide, so there is no line to normalise and the direction stays the
        // zero vector instead of becoming an invalid number.
        EXPECT_EQ(flight.direction, Vector3()) << c.sprite;
        EXPECT_EQ(flight.kind, Unusable::KindProjectile);
        runTicks(c.ticksAlive);
        EXPECT_FALSE(flight.isDestroyed()) << c.sprite;
        runTicks(12);
        EXPECT_TRUE(flight.isDestroyed()) << c.sprite;
        ASSERT_EQ(owner->arrivals.size(), 1u) << c.sprite;
        EXPECT_EQ(owner->arrivals[0], start) << c.sprite << ": it never moved";
    }
}

TEST_F(UnusableTest, AProjectileEndsWithinAStepOfItsGoalOrFliesPastItAlongItsLine)
{
    const Vector3 start(10.0f, 0.5f, 10.0f);
    const Vector3 goal(13.5f, 0.5f, 10.0f);
    Unusable& stops = fly(shotSprite, start, goal, false, true);
    EXPECT_EQ(stops.direction, Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(stops.position, Vector3(11.0f, 0.5f, 10.0f)) << "the flight starts one unit along its line";
    runTicks(20);
    ASSERT_EQ(owner->arrivals.size(), 1u);
    // From 11 the flight reaches 12 and 13. There the goal at 13.5 is 0.5 away, less than a step
    // of 1, so it ends at 13 and is not snapped onto the goal.
    EXPECT_EQ(owner->arrivals[0], Vector3(13.0f, 0.5f, 10.0f));
    EXPECT_EQ(owner->moves.size(), 3u) << "one notice per step";

    owner->arrivals.clear();
    // With endAtGoal off the goal gives just the direction. The sequence of 12 one-unit frames,
    // begun at x 11, carries the flight well beyond 13.5, and 30 ticks are enough to play it out.
    Unusable& passes = fly(shotSprite, start, goal, false, false);
    runTicks(30);
    EXPECT_TRUE(passes.isDestroyed());
    ASSERT_EQ(owner->arrivals.size(), 1u) << "it ends with its sequence";
    EXPECT_GT(owner->arrivals[0].x, 18.0f);
    EXPECT_EQ(owner->arrivals[0].y, 0.5f);
    EXPECT_EQ(owner->arrivals[0].z, 10.0f);
}

TEST_F(UnusableTest, ACollidingProjectileStopsOneStepShortOfWhatBlocksIt)
{
    // A wall across x 13..14 world units; a marker that blocks nothing and a crate that does, at x 15.
    enum Obstacle { Wall, Marker, Crate };
    // The second row shows that the wall is ignored without collide, the third that collide alone
    // does not make an ethereal entity block.
    const struct {
        Obstacle obstacle;
        bool collide;
        bool stopsShort;
    } cases[] = {{Wall, true, true}, {Wall, false, false}, {Marker, true, false}, {Crate, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "obstacle " << c.obstacle << " collide " << c.collide);
        Entity* placed = nullptr;
        if (c.obstacle == Wall) {
            // Tile bounds are in map cells, four to a world unit: 52 / 4 = 13 and 56 / 4 = 14 in
            // x. In z it spans 8 to 12 and in y -1 to 3, so the line at y 0.5, z 10 runs into it.
            tile({52, -4, 32}, {56, 12, 48});
        } else {
            placed = &add<Entity>(Vector3(15.0f, 0.0f, 10.0f), {4, 8, 4});
            if (c.obstacle == Marker)
                placed->flags |= halcyx::MapSearch::FlagEthereal;
        }
        owner->arrivals.clear();
        owner->moves.clear();
        // The near face of the obstacle: the wall begins at 13, and the crate, 4 cells or one unit
        // wide around x 15, begins at 14.5.
        const float obstacleX = c.obstacle == Wall ? 13.0f : 14.5f;
        fly(shotSprite, Vector3(10.0f, 0.5f, 10.0f), Vector3(20.0f, 0.5f, 10.0f), c.collide, true);
        runTicks(30);
        ASSERT_EQ(owner->arrivals.size(), 1u);
        if (c.stopsShort) {
            // Guards the back() below, which is undefined on an empty vector.
            ASSERT_FALSE(owner->moves.empty());
            EXPECT_EQ(owner->arrivals[0].x, owner->moves.back().x - 1.0f) << "one step back from where it stood";
            EXPECT_LT(owner->arrivals[0].x, obstacleX);
        } else {
            // Unblocked, the flight needs 9 steps from 11 to 20, fewer than its 12 frames, so it
            // ends by reaching the goal, within one step of it.
            EXPECT_GE(owner->arrivals[0].x, 19.0f);
        }
        // The tiles are unlinked while they still exist; clearing the list first would destroy
        // them with the map still holding them. The next case needs a world without this wall.
        for (halcyx::MapObjectCore& laid : tiles)
            world().map().unlinkFromCells(laid);
        tiles.clear();
        if (placed != nullptr)
            placed->destroy();
    }
}

TEST_F(UnusableTest, ACountedEffectPlaysItsTimesThenTellsItsOwnerAndALoopedOneGoesOn)
{
    Unusable* counted = Unusable::createInWorld();
    ASSERT_NE(counted, nullptr);
    counted->setAttached(owner->handle());
    counted->playEffect(Matrix34(Vector3(5.0f, 0.0f, 5.0f)), WideString(burstSprite), WideString("Burst"), 3);
    EXPECT_EQ(counted->kind, Unusable::KindCounted);
    // Counts the plays still due after the current one: 3 asked, 1 running, 2 left.
    EXPECT_EQ(counted->repeatCount, 2);
    EXPECT_EQ(counted->sequenceName(), WideString("Burst"));
    runTicks(5); // three plays of two frames: the first frame shows at once
    EXPECT_EQ(owner->finished, 0);
    EXPECT_FALSE(counted->isDestroyed());
    // Three plays of two frames make 6, so the sixth tick is the one that ends the effect and
    // tells the owner.
    runTicks(1);
    EXPECT_EQ(owner->finished, 1);
    EXPECT_TRUE(counted->isDestroyed());
    EXPECT_TRUE(owner->arrivals.empty());

    Unusable* looped = Unusable::createInWorld();
    ASSERT_NE(looped, nullptr);
    looped->setAttached(owner->handle());
    // A count of 0 means without end. Forty ticks would be twenty plays of the two frames, and the
    // owner's count stays at the 1 left by the counted effect.
    looped->playEffect(Matrix34(), WideString(burstSprite), WideString("Burst"), 0);
    EXPECT_EQ(looped->kind, Unusable::KindLooped);
    runTicks(40);
    EXPECT_FALSE(looped->isDestroyed());
    EXPECT_EQ(owner->finished, 1);

    // An effect whose owner went first ends alone.
    Unusable* orphan = Unusable::createInWorld();
    ASSERT_NE(orphan, nullptr);
    orphan->setAttached(owner->handle());
    orphan->playEffect(Matrix34(), WideString(burstSprite), WideString("Burst"), 1);
    // The owner goes while the effect is still playing, so at its end there is nobody to tell. It
    // must still end, and its attachment then reads as the empty handle.
    owner->destroy();
    runTicks(3);
    EXPECT_TRUE(orphan->isDestroyed());
    EXPECT_EQ(orphan->attached(), EntityHandle());
}

TEST_F(UnusableTest, TheRecordAndTheBlockCarryTheFlight)
{
    Unusable& flight = fly(shotSprite, Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, 9.0f), true, false);
    // Both values are changed after launch, so reading them back shows that the current state is
    // stored and not just the arguments of startFlight.
    flight.stepScale = 2.5f;
    flight.repeatCount = 4;

    auto record = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        // The inner scope closes the writer before the same file is read back.
        halcyx::BOStream out(record.get(), true);
        ASSERT_TRUE(flight.writeStreamRecord(out, false));
    }
    auto block = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(block.get(), true);
        ASSERT_TRUE(flight.writeProperties(out, false));
    }
    const auto expectFlight = [&](const Unusable& read) {
        EXPECT_EQ(read.kind, Unusable::KindProjectile);
        EXPECT_EQ(read.destination, Vector3(1.0f, 2.0f, 9.0f));
        // The goal lies 6 units along z from the start, (0, 0, 6), which normalises to (0, 0, 1).
        EXPECT_EQ(read.direction, Vector3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(read.repeatCount, 4);
        EXPECT_EQ(read.collide, 1);
        EXPECT_EQ(read.stepScale, 2.5f);
        EXPECT_EQ(read.endAnimAtDest, 0);
        EXPECT_NE(read.flags & halcyx::MapSearch::FlagEthereal, 0);
    };
    Unusable fromRecord;
    fromRecord.init();
    // Cleared so that the ethereal flag checked afterwards can come only from reading the record.
    fromRecord.flags = 0;
    halcyx::BIStream recordIn(record.get(), true);
    recordIn.seek(0);
    ASSERT_TRUE(fromRecord.readStreamRecord(recordIn));
    expectFlight(fromRecord);

    Unusable fromBlock;
    fromBlock.init();
    halcyx::BIStream blockIn(block.get(), true);
    blockIn.seek(0);
    ASSERT_TRUE(fromBlock.readProperties(blockIn, false, false));
    expectFlight(fromBlock);

    // Another version is refused and changes nothing.
    auto wrong = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(wrong.get(), true);
        // The version is the first integer of the record, and 2 is not the one the reader accepts.
        out.writeInt(2);
    }
    Unusable fromWrong;
    fromWrong.init();
    halcyx::BIStream wrongIn(wrong.get(), true);
    wrongIn.seek(0);
    EXPECT_FALSE(fromWrong.readStreamRecord(wrongIn));
    // The kind is still that of a fresh effect, so the refusal came before the fields were
    // touched.
    EXPECT_EQ(fromWrong.kind, Unusable::KindCounted);
}

} // namespace
} // namespace kyv::test
