// Zones: their record, containment and the "Anywhere" fallback; and the
// world's cached line-of-sight test.
#include <gtest/gtest.h>

#include <memory>

#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "game/world/WorldZone.h"
#include "halcyx/format/BIStream.h"
#include "tests/game/world/MissionFiles.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv {
namespace {

using halcyx::BIStream;
using halcyx::Vector3;
using halcyx::WideString;
using test::readerOf;
using test::Written;

// The record is put together by hand in the order read() has to take it, so these tests do not
// depend on WorldZone::write. The corners go out just as given, which lets a caller pass them
// unsorted.
void writeZone(halcyx::BOStream& out, int32_t version, const Vector3& low, const Vector3& high)
{
    // The same number goes into the tag and decides whether the sound byte follows, so the record
    // always matches the version it states.
    test::writeTag(out, "<world_zone>", version);
    for (float f : {0.5f, 0.25f, 1.0f})
        out.writeFloat(f);
    out.writeWideString(WideString("Yard"));
    for (float f : {low.x, low.y, low.z, high.x, high.y, high.z})
        out.writeFloat(f);
    // A version 1 record ends with the corners. A reader that took a sound byte here would eat the
    // first byte of whatever follows in the stream.
    if (version >= 2)
        out.writeByte(1);
}

class Zones : public test::WorldFixture {
protected:
    // An entity whose map box spans the world-unit corners (times 4).
    Entity* entityAt(const Vector3& low, const Vector3& high)
    {
        Entity* entity = world().entities().addEntity(std::make_unique<Entity>());
        // The box is held in whole quarter units and the cast cuts off the rest: 9.75 becomes 39
        // exactly, while 100.01 gives 400.04 and is stored as 400. Differences smaller than a
        // quarter survive only in the position.
        entity->box.minimum = halcyx::Integer3(static_cast<int32_t>(low.x * 4), static_cast<int32_t>(low.y * 4),
                                               static_cast<int32_t>(low.z * 4));
        entity->box.maximum = halcyx::Integer3(static_cast<int32_t>(high.x * 4), static_cast<int32_t>(high.y * 4),
                                               static_cast<int32_t>(high.z * 4));
        entity->position = low;
        return entity;
    }
};

TEST_F(Zones, AReadZoneHasItsCornersOrderedAndVersionOneKeepsTheSoundByte)
{
    // Both records lie in one stream and are read into the same zone, so the second read also
    // shows that the first stopped at its exact end. The corners (5,0,5) and (1,2,1) are sorted
    // axis by axis, giving (1,0,1) and (5,2,5).
    Written w;
    writeZone(w.out, 2, Vector3(5, 0, 5), Vector3(1, 2, 1));
    writeZone(w.out, 1, Vector3(0, 0, 0), Vector3(1, 1, 1));
    BIStream in = readerOf(w.bytes());
    WorldZone zone;
    ASSERT_TRUE(zone.read(in));
    EXPECT_EQ(zone.minimum, Vector3(1, 0, 1));
    EXPECT_EQ(zone.maximum, Vector3(5, 2, 5));
    EXPECT_EQ(zone.name.toUtf8(), "Yard");
    EXPECT_EQ(zone.soundZone, 1);
    EXPECT_FLOAT_EQ(zone.colour.g, 0.25f);
    // 7 is a value neither record holds, so finding it after the version 1 read proves that the
    // read left the field alone.
    zone.soundZone = 7;
    ASSERT_TRUE(zone.read(in));
    EXPECT_EQ(zone.soundZone, 7);

    Written back;
    // The 7 can only reach the second zone if write() puts out a version that carries the sound
    // byte, even though the zone was last read from a version 1 record.
    ASSERT_TRUE(zone.write(back.out));
    WorldZone again;
    BIStream backIn = readerOf(back.bytes());
    ASSERT_TRUE(again.read(backIn));
    EXPECT_EQ(again.soundZone, 7);
    EXPECT_EQ(again.maximum, zone.maximum);
}

TEST_F(Zones, AWrongTagChangesNothing)
{
    Written w;
    // The stream holds nothing but the foreign tag, so the read has to give up there. The name and
    // the one-unit box checked below are what a new zone starts with.
    test::writeTag(w.out, "<mnob>", 2);
    BIStream in = readerOf(w.bytes());
    WorldZone zone;
    EXPECT_FALSE(zone.read(in));
    EXPECT_EQ(zone.name.toUtf8(), "New Zone");
    EXPECT_EQ(zone.maximum, zone.minimum + Vector3(1, 1, 1));
}

TEST_F(Zones, TouchingAFaceIsNotInside)
{
    WorldZone zone;
    zone.minimum = Vector3(0, 0, 0);
    zone.maximum = Vector3(10, 10, 10);
    // Both boxes lie within the zone's y and z range, so x alone decides. In quarter units the
    // zone ends at 40: the first box starts at 40 and only touches, the second starts at 39 and
    // reaches in.
    Entity* touching = entityAt(Vector3(10, 0, 2), Vector3(12, 2, 4));
    Entity* overlapping = entityAt(Vector3(9.75f, 0, 2), Vector3(12, 2, 4));
    EXPECT_FALSE(zone.containsEntity(touching->handle()));
    EXPECT_TRUE(zone.containsEntity(overlapping->handle()));
    // With inside at 0 the zone's answer is turned round, so an entity that merely touches the
    // face now counts as contained.
    zone.inside = 0;
    EXPECT_TRUE(zone.containsEntity(touching->handle()));
    EXPECT_FALSE(zone.containsEntity(overlapping->handle()));
}

TEST_F(Zones, AnUnknownNameOrAnywhereCoversTheCameraBounds)
{
    // The four bounds are the lowest x, lowest z, highest x and highest z, as the corners expected
    // below show. The height from 0 to 64 does not come from them.
    float* bounds = world().map().lighting.cameraBounds;
    bounds[0] = -5;
    bounds[1] = -6;
    bounds[2] = 50;
    bounds[3] = 60;
    WorldZone yard;
    yard.name = WideString("Yard");
    world().zones.push_back(yard);
    EXPECT_EQ(world().findZone(WideString("Yard")).name.toUtf8(), "Yard");
    // A name that matches no zone gives the same result as asking for "Anywhere", so a misspelt
    // zone name covers the whole camera area instead of failing.
    for (const char* name : {"Anywhere", "nowhere"}) {
        const WorldZone zone = world().findZone(WideString(name));
        EXPECT_EQ(zone.name.toUtf8(), "Anywhere");
        EXPECT_EQ(zone.minimum, Vector3(-5, 0, -6));
        EXPECT_EQ(zone.maximum, Vector3(50, 64, 60));
    }
    // A zone carrying the name itself does not take "Anywhere"'s place.
    yard.name = WideString("Anywhere");
    // Put at the front, this zone would be the first match for a plain search through the list; it
    // still has its small starting box, so the corner tells the two apart.
    world().zones.push_front(yard);
    EXPECT_EQ(world().findZone(WideString("Anywhere")).maximum, Vector3(50, 64, 60));
}

TEST_F(Zones, SightReachesExactlyAHundredUnits)
{
    Entity* a = entityAt(Vector3(0, 0, 0), Vector3(1, 2, 1));
    Entity* atRange = entityAt(Vector3(100, 0, 0), Vector3(101, 2, 1));
    // Its box is the same as the one at range, since 400.04 is cut to 400; only the position puts
    // this entity past the limit. Exactly 100 still counts as in reach.
    Entity* beyond = entityAt(Vector3(100.01f, 0, 0), Vector3(101, 2, 1));
    EXPECT_TRUE(world().canSee(a, atRange));
    EXPECT_FALSE(world().canSee(a, beyond));
    EXPECT_EQ(world().sightCache.size(), 1u) << "beyond range nothing is searched or kept";
}

TEST_F(Zones, TheCacheServesBothOrdersAndTheTickRecomputesWhatWasAskedOutsideIt)
{
    Entity* a = entityAt(Vector3(0, 0, 0), Vector3(1, 2, 1));
    Entity* b = entityAt(Vector3(10, 0, 0), Vector3(11, 2, 1));
    ASSERT_TRUE(world().canSee(a, b));
    ASSERT_EQ(world().sightCache.size(), 1u);
    // The stored answer is changed through this reference to contradict the open view, so each
    // later result shows whether it was remembered or worked out.
    World::SightEntry& entry = world().sightCache.begin()->second;
    // The key packs a's table index into the upper 16 bits and b's into the lower: indices 3 and 5
    // would give 0x00030005. Asking in the order b, a must still find this entry.
    EXPECT_EQ(world().sightCache.begin()->first, (uint32_t(a->tableIndex()) << 16) | b->tableIndex());
    EXPECT_EQ(entry.inTick, 0);
    entry.visible = 0; // a remembered answer is given without a search
    EXPECT_FALSE(world().canSee(b, a));
    world().beginFrame();
    EXPECT_TRUE(world().canSee(b, a)) << "asked inside the tick, an answer from outside is worked out again";
    EXPECT_EQ(world().sightCache.begin()->second.inTick, 1);
    world().endFrame();
    world().clearBlockCache();
    EXPECT_TRUE(world().sightCache.empty());
    // The cache was emptied just before, so the refusal comes from the destroyed entity and not
    // from a remembered answer.
    a->destroy();
    EXPECT_FALSE(world().canSee(a, b));
}

TEST_F(Zones, AnEntitysSightIsTheWorldsLineOfSight)
{
    Entity* a = entityAt(Vector3(0, 0, 0), Vector3(1, 2, 1));
    Entity* near = entityAt(Vector3(10, 0, 0), Vector3(11, 2, 1));
    Entity* far = entityAt(Vector3(150, 0, 0), Vector3(151, 2, 1));
    EXPECT_TRUE(a->canSee(near->handle()));
    EXPECT_TRUE(a->seesEntity(near->handle()));
    EXPECT_FALSE(a->canSee(far->handle()));
    // The handle is taken while the entity still lives, so the check is about a handle that was
    // valid once and has gone stale.
    const EntityHandle gone = near->handle();
    near->destroy();
    EXPECT_FALSE(a->canSee(gone));
}

} // namespace
} // namespace kyv
