// The entity sprites as the generator wrote them into the core sprite
// archive: the selection circle and the unit, opened by name through the
// file manager the way the map's sprite table opens them, read with their
// pictures, and the unit's sequences played by an entity.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/sprite/SpriteAnimation.h"
#include "tests/support/TestPaths.h"

namespace {

using halcyx::RefPtr;
using halcyx::Sprite;
using halcyx::WideString;

// Opens sprites by name and checks their structure, then lets an entity step through the unit's
// sequences. The loader turns a failed open or read into a null pointer, which the tests assert on
// before touching the sprite. The playing test needs more: a small world that makes itself and its
// entity table current, so it must exist before the entity is added and given its sprite.
class UnitSpriteContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    }
    static RefPtr<Sprite> load(const char* name)
    {
        // The temporary pointer gives up its reference through detach, so the file is not released
        // at the end of this statement while the stream still needs it. A file that could not be
        // opened is caught by the good() check.
        halcyx::BIStream in(halcyx::fileManager.open(WideString(name), halcyx::openRead).detach(), false);
        if (!in.good())
            return nullptr;
        RefPtr<Sprite> sprite = halcyx::makeRef<Sprite>(WideString(name));
        if (!sprite->readWithImages(in))
            return nullptr;
        return sprite;
    }
};

// The least an entity needs around it: a map, a table and a clock. Time stays at 1.0 unless a test
// sets it and the frame number is always 0, so animation moves only by explicit steps.
class ContentWorld : public kyv::EntityWorld {
public:
    // The members are already built when this body runs, so the map can be reset and the table
    // made current here.
    ContentWorld()
    {
        map.reset();
        makeCurrentEntityWorld();
        table.makeCurrent();
    }
    float entityWorldTime() const override { return time; }
    int32_t entityFrameNumber() const override { return 0; }
    halcyx::MapManager& entityMap() override { return map; }
    float time = 1.0f;
    kyv::EntityTable table;
    halcyx::MapManager map;
};

// Remembers the frames it is shown and how often its sequence ended.
class Watcher : public kyv::Entity {
public:
    void onSequenceEnd() override { ++ends; }
    int ends = 0;
};

} // namespace

TEST_F(UnitSpriteContentTest, TheSelectionCircleIsOneFrameWithAPicture)
{
    RefPtr<Sprite> circle = load("sprites/misc/circle.spr");
    ASSERT_TRUE(circle);
    ASSERT_TRUE(circle->hasSequence(WideString("default")));
    ASSERT_EQ(circle->getAnimationCount(), 1);
    // The arguments are the frame and then the rotation, so this is the first frame in the first
    // direction.
    const halcyx::SpriteCell* cell = circle->getAnimation(0)->cell(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->layers[halcyx::SpriteLayerBase].picture);
}

TEST_F(UnitSpriteContentTest, TheUnitHasEightDirectionsAndEveryControlCode)
{
    RefPtr<Sprite> unit = load("sprites/units/soldier.spr");
    ASSERT_TRUE(unit);
    for (const char* name : {"default", "walk", "attack", "die"})
        EXPECT_TRUE(unit->hasSequence(WideString(name))) << name;
    for (int32_t a = 0; a < unit->getAnimationCount(); ++a) {
        const halcyx::SpriteAnimation* animation = unit->getAnimation(a);
        ASSERT_EQ(animation->rotationCount(), 8u) << a;
        for (uint32_t f = 0; f < animation->frameCount(); ++f)
            for (uint32_t r = 0; r < 8; ++r) {
                EXPECT_TRUE(animation->cell(f, r)->layers[halcyx::SpriteLayerBase].picture)
                    << a << "/" << f << "/" << r;
                EXPECT_TRUE(animation->cell(f, r)->layers[halcyx::SpriteLayerTcol].picture)
                    << a << "/" << f << "/" << r;
            }
    }
    // Negative entries in a sequence are control codes; entries from 0 up are passed over. The set
    // merges repeats across all sequences, so the comparison below fails for a missing code as
    // well as for an extra one: eleven are expected, -45 to -40 and -6 to -2.
    std::set<int16_t> codes;
    for (int32_t s = 0; s < unit->getSequenceCount(); ++s)
        for (int16_t entry : unit->getSequence(static_cast<uint16_t>(s)).frames)
            if (entry < 0)
                codes.insert(entry);
    EXPECT_EQ(codes, (std::set<int16_t>{-45, -44, -43, -42, -41, -40, -6, -5, -4, -3, -2}));
}

// Played by an entity, every sequence shows only frames its animation has
// and, stepped long enough, either ends or keeps showing frames.
TEST_F(UnitSpriteContentTest, AnEntityPlaysEverySequenceOfTheUnit)
{
    ContentWorld world;
    // The table takes the entity over, so the test must not delete it. The cast is valid because
    // the object added is the Watcher made on this line.
    auto& unit = *static_cast<Watcher*>(world.table.addEntity(std::make_unique<Watcher>()));
    ASSERT_TRUE(unit.setSprite(WideString("sprites/units/soldier.spr")));
    Sprite* sprite = unit.sprite();
    ASSERT_NE(sprite, nullptr);
    for (int32_t s = 0; s < sprite->getSequenceCount(); ++s) {
        SCOPED_TRACE(sprite->getSequenceName(s).c_str());
        ASSERT_TRUE(unit.setSequenceByIndex(s));
        // Asked for after the sequence is set, because the animation index belongs to the sequence
        // now chosen.
        const uint32_t frames = sprite->getAnimationLength(unit.animationIndex());
        for (int step = 0; step < 40; ++step) {
            unit.advanceSequence();
            // The frame must be below the animation's length after every single step, so a bad
            // entry anywhere in the first forty steps is caught, not just the final state.
            EXPECT_LT(unit.animationFrame, frames);
            EXPECT_LT(unit.animationRotation, 8);
        }
        EXPECT_TRUE(unit.isSequenceRunning());
    }
}
