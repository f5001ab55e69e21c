// Sprite sequences and animations in memory: look-ups by name, editing
// operations, the references between sequences and animations, and queries
// outside the lists.
#include <gtest/gtest.h>

#include "halcyx/sprite/Sprite.h"

namespace halcyx {
namespace {

// Callers may pass get() of the returned temporary straight to addAnimation: the temporary lives
// until the end of that statement, and by then the sprite holds its own reference.
RefPtr<SpriteAnimation> namedAnimation(const char* name, uint32_t frames = 1, uint32_t rotations = 1)
{
    RefPtr<SpriteAnimation> animation = makeRef<SpriteAnimation>();
    animation->setName(String(name));
    animation->resize(frames, rotations);
    return animation;
}

TEST(SpriteTest, NewSpriteHasDefaults)
{
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString("units/walker.spr"));
    EXPECT_TRUE(sprite->getName() == WideString("units/walker.spr"));
    EXPECT_EQ(sprite->headerByte(), 100);
    EXPECT_EQ(sprite->material(), 0);
    EXPECT_EQ(sprite->footPosition(), (Point{0, 0}));
    EXPECT_EQ(sprite->getSequenceCount(), 0);
    EXPECT_EQ(sprite->getAnimationCount(), 0);
    // An animation that was not read from a file reports this fixed size; reading replaces it with
    // the length of the record.
    EXPECT_EQ(makeRef<SpriteAnimation>()->memorySize(), 548u);
}

TEST(SpriteTest, LayerIndexIgnoresCase)
{
    // The whole name has to match, so "bases" is refused although it starts with "base". Unknown
    // and blank names give -1.
    const struct {
        const char* name;
        int32_t index;
    } cases[] = {{"base", 0}, {"SKIN", 1}, {"Hair", 2}, {"tCoL", 3}, {"arms", -1}, {"", -1}, {"bases", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sprite::layerIndex(String(c.name)), c.index);
    }
}

TEST(SpriteTest, SequencesAreFoundIgnoringCaseAndBlankNamesReadAsEmpty)
{
    RefPtr<Sprite> sprite = makeRef<Sprite>();
    sprite->setSequenceFrame(0, 3, 0, WideString("Walk"));
    // A blank name still creates a second sequence, as index 1 exists below, yet looking for the
    // blank name finds nothing. Such a sequence can be reached by index only.
    sprite->setSequenceFrame(0, 1, 0, WideString(""));
    EXPECT_EQ(sprite->findSequence(WideString("WALK")), 0);
    EXPECT_TRUE(sprite->hasSequence(WideString("walk")));
    EXPECT_EQ(sprite->findSequence(WideString("")), -1);
    EXPECT_EQ(sprite->findSequence(WideString("run")), -1);
    EXPECT_STREQ(sprite->getSequenceName(1).c_str(), "empty");
    // A negative index is not treated like one past the end: it reads the first sequence.
    EXPECT_STREQ(sprite->getSequenceName(-5).c_str(), "Walk");
}

TEST(SpriteTest, SetSequenceFrameSetsOrAppends)
{
    RefPtr<Sprite> sprite = makeRef<Sprite>();
    // No sequence has this name yet, so the call creates it and the animation index 2 is taken.
    // Later calls find it ignoring case, and their index 5 has no effect.
    sprite->setSequenceFrame(0, 7, 2, WideString("Idle"));
    sprite->setFrameValue(0, 0, 1.5f);
    sprite->setSequenceFrame(0, 8, 5, WideString("idle"));  // found: sets, the animation index stays
    sprite->setSequenceFrame(1, 9, 5, WideString("IDLE"));  // position == frame count: appends
    sprite->setSequenceFrame(7, -2, 5, WideString("Idle")); // far past the end: appends too
    ASSERT_EQ(sprite->getSequenceCount(), 1);
    EXPECT_EQ(sprite->getSequenceAnimation(0), 2);
    EXPECT_EQ(sprite->getFrameCount(0), 3);
    EXPECT_EQ(sprite->getFrame(0, 0), 8);
    // Overwriting frame 7 with 8 leaves the value beside it alone, while an appended frame starts
    // with value 0.
    EXPECT_EQ(sprite->getFrameValue(0, 0), 1.5f);
    EXPECT_EQ(sprite->getFrame(0, 1), 9);
    EXPECT_EQ(sprite->getFrameValue(0, 1), 0.0f);
    // Position 7 did not create a gap: the frame went to index 2, directly after the last one.
    EXPECT_EQ(sprite->getFrame(0, 2), -2);

    // Frames and values are parallel lists and must keep the same length. Inserting at 1 pushes 9
    // and -2 back and adds a 0 at the same place in the values; the removal below takes both the 8
    // and its 1.5.
    sprite->insertSequenceFrame(0, 1, 4);
    EXPECT_EQ(sprite->getSequence(0).frames, (std::vector<int16_t>{8, 4, 9, -2}));
    EXPECT_EQ(sprite->getSequence(0).values, (std::vector<float>{1.5f, 0, 0, 0}));
    sprite->removeSequenceFrame(0, 0);
    sprite->setSequenceValues(0, 0.25f);
    EXPECT_EQ(sprite->getSequence(0).frames, (std::vector<int16_t>{4, 9, -2}));
    EXPECT_EQ(sprite->getSequence(0).values, (std::vector<float>{0.25f, 0.25f, 0.25f}));
}

TEST(SpriteTest, RenamingAndSorting)
{
    RefPtr<Sprite> sprite = makeRef<Sprite>();
    for (const char* name : {"walk", "Attack", "idle"})
        sprite->setSequenceFrame(0, 0, 0, WideString(name));
    sprite->renameSequence(WideString("idle"), WideString("WALK")); // the new name is taken: nothing happens
    EXPECT_STREQ(sprite->getSequenceName(2).c_str(), "idle");
    // The old name is found ignoring case, and the new one is stored as written.
    sprite->renameSequence(WideString("IDLE"), WideString("Rest"));
    sprite->renameSequenceAt(9, WideString("nowhere"));
    // Sorting changes indices: "Rest" moves from 2 to 1, so an index remembered from before now
    // names another sequence. The removal below relies on the new place.
    sprite->sortSequences();
    EXPECT_STREQ(sprite->getSequenceName(0).c_str(), "Attack");
    EXPECT_STREQ(sprite->getSequenceName(1).c_str(), "Rest");
    EXPECT_STREQ(sprite->getSequenceName(2).c_str(), "walk");
    sprite->removeSequence(1);
    EXPECT_EQ(sprite->getSequenceCount(), 2);
    EXPECT_FALSE(sprite->hasSequence(WideString("rest")));
}

TEST(SpriteTest, RemovingAnAnimationRemovesAndRenumbersItsSequences)
{
    RefPtr<Sprite> sprite = makeRef<Sprite>();
    RefPtr<SpriteAnimation> animations[] = {namedAnimation("a"), namedAnimation("b"), namedAnimation("c")};
    for (auto& animation : animations)
        sprite->addAnimation(animation.get());
    sprite->setSequenceFrame(0, 0, 0, WideString("plays a"));
    sprite->setSequenceFrame(0, 0, 1, WideString("plays b"));
    sprite->setSequenceFrame(0, 0, 2, WideString("plays c"));
    sprite->setSequenceFrame(0, 0, 1, WideString("plays b too"));
    // Taken while both the local array and the sprite hold a reference, so the drop by one
    // afterwards is the sprite letting go.
    const int32_t before = animations[1]->refCount();

    // Both sequences that play "b" go with it, though they are not adjacent. "c" moves from index
    // 2 to 1, and its sequence must follow, or it would point past the end of the list. The checks
    // look sequences up by name because their positions shift as well.
    sprite->removeAnimation(1);
    EXPECT_EQ(animations[1]->refCount(), before - 1);
    ASSERT_EQ(sprite->getAnimationCount(), 2);
    EXPECT_STREQ(sprite->getAnimationName(1).c_str(), "c");
    ASSERT_EQ(sprite->getSequenceCount(), 2);
    EXPECT_EQ(sprite->getSequenceAnimation(sprite->findSequence(WideString("plays a"))), 0);
    EXPECT_EQ(sprite->getSequenceAnimation(sprite->findSequence(WideString("plays c"))), 1);

    sprite->removeAnimation(7); // beyond the list: nothing
    EXPECT_EQ(sprite->getAnimationCount(), 2);
}

TEST(SpriteTest, RemoveUnusedAnimationsKeepsTheReferencedOnes)
{
    RefPtr<Sprite> sprite = makeRef<Sprite>();
    for (const char* name : {"unused0", "used", "unused2", "used too"})
        sprite->addAnimation(namedAnimation(name).get());
    sprite->setSequenceFrame(0, 0, 1, WideString("s1"));
    sprite->setSequenceFrame(0, 0, 3, WideString("s3"));
    // Animations 1 and 3 are in use and close up to 0 and 1. The sequence "s3" therefore changes
    // from 3 to 1, even though its own animation was not touched.
    sprite->removeUnusedAnimations();
    ASSERT_EQ(sprite->getAnimationCount(), 2);
    EXPECT_EQ(sprite->findAnimation(WideString("USED")), 0);
    EXPECT_EQ(sprite->findAnimation(WideString("used too")), 1);
    EXPECT_EQ(sprite->getSequenceAnimation(sprite->findSequence(WideString("s3"))), 1);
}

TEST(SpriteTest, AnimationSlotsAndNames)
{
    RefPtr<Sprite> sprite = makeRef<Sprite>();
    sprite->addAnimation(namedAnimation("", 4, 8).get());
    EXPECT_STREQ(sprite->getAnimationName(0).c_str(), "empty");
    // Beware of the names: for a grid of 4 frames and 8 rotations, getAnimationLength gives the
    // frames and getAnimationFrameCount the rotations.
    EXPECT_EQ(sprite->getAnimationLength(0), 4);
    EXPECT_EQ(sprite->getAnimationFrameCount(0), 8);

    RefPtr<SpriteAnimation> replacement = namedAnimation("Run", 2, 1);
    // A null animation is ignored and does not clear the slot; the length of 4 below shows the old
    // one is still there.
    sprite->setAnimation(nullptr, 0);
    sprite->setAnimation(replacement.get(), 3); // beyond the list: nothing
    EXPECT_EQ(sprite->getAnimationLength(0), 4);
    sprite->setAnimation(replacement.get(), 0);
    EXPECT_EQ(sprite->getAnimation(0), replacement.get());
    // One reference is the local RefPtr, the other the sprite's. clear() gives back the second,
    // which leaves 1.
    EXPECT_EQ(replacement->refCount(), 2);

    sprite->renameAnimation(WideString("run"), WideString("Sprint"));
    EXPECT_TRUE(sprite->hasAnimation(WideString("SPRINT")));
    sprite->clear();
    EXPECT_EQ(replacement->refCount(), 1);
    EXPECT_EQ(sprite->getAnimationCount(), 0);
}

// Indices and positions outside the lists read as empty and change nothing.
TEST(SpriteTest, QueriesOutsideTheListsAreSafe)
{
    RefPtr<Sprite> sprite = makeRef<Sprite>();
    EXPECT_EQ(sprite->getSequenceAnimation(0), -1);
    EXPECT_EQ(sprite->getFrameCount(0), -1);
    EXPECT_EQ(sprite->getFrame(0, 0), -1);
    EXPECT_STREQ(sprite->getSequenceName(0).c_str(), "empty");
    EXPECT_TRUE(sprite->getSequence(40000).frames.empty());
    EXPECT_EQ(sprite->getAnimationLength(-1), 0);
    // This query falls back to 1 where the length falls back to 0, both for a missing animation
    // and for one with an empty grid, as tested further down.
    EXPECT_EQ(sprite->getAnimationFrameCount(3), 1);
    EXPECT_STREQ(sprite->getAnimationName(2).c_str(), "empty");

    sprite->setSequenceFrame(0, 5, 0, WideString("one"));
    sprite->addAnimation(namedAnimation("no frames", 0, 0).get());
    EXPECT_EQ(sprite->getAnimationFrameCount(0), 1);
    // The positions are just below the list, exactly at the frame count of 1, and far beyond it.
    const int32_t positions[] = {-1, 1, 1000};
    for (int32_t position : positions) {
        SCOPED_TRACE(position);
        EXPECT_EQ(sprite->getFrame(0, position), -1);
        EXPECT_EQ(sprite->getFrameValue(0, position), 0.0f);
        EXPECT_EQ(sprite->getFrame(1, 0), -1);
        sprite->setFrameValue(0, position, 9.0f);
        sprite->removeSequenceFrame(0, position);
        // Inserting at the frame count is allowed and appends, so position 1 is replaced by 2, the
        // first one that must be refused.
        sprite->insertSequenceFrame(0, position == 1 ? 2 : position, 2);
        sprite->insertSequenceFrame(3, 0, 2);
        sprite->setSequenceValues(-1, 1.0f);
        sprite->removeSequence(5);
    }
    // After three rounds of refused edits the single frame and its value are unchanged.
    EXPECT_EQ(sprite->getSequence(0).frames, (std::vector<int16_t>{5}));
    EXPECT_EQ(sprite->getSequence(0).values, (std::vector<float>{0}));
    sprite->insertSequenceFrame(0, 1, 6); // at the frame count: appends
    EXPECT_EQ(sprite->getSequence(0).frames, (std::vector<int16_t>{5, 6}));
    EXPECT_EQ(sprite->getSequence(0).values, (std::vector<float>{0, 0}));
}

TEST(SpriteTest, CloneCopiesTheGridWithoutPictures)
{
    RefPtr<SpriteAnimation> animation = namedAnimation("walk", 2, 3);
    // The number is arbitrary and does not fit the grid, which shows that clone() copies the
    // stored size and does not work it out again.
    animation->setMemorySize(4242);
    animation->setImageOffset(99);
    animation->cell(1, 2)->extent = Rect{1, 2, 30, 40};
    animation->cell(1, 2)->layers[0].picture = ImageZAR::constructEmpty();
    animation->palette(0).setGrayscale();
    RefPtr<SpriteAnimation> copy = animation->clone();
    EXPECT_EQ(copy->memorySize(), 4242u);
    EXPECT_EQ(copy->frameCount(), 2u);
    EXPECT_EQ(copy->rotationCount(), 3u);
    EXPECT_EQ(copy->cell(1, 2)->extent, (Rect{1, 2, 30, 40}));
    // The clone takes the grid, the extents and the memory size. Pictures, palette colours, name
    // and image offset start afresh, so whoever fills in the pictures later needs the original for
    // the offset.
    EXPECT_FALSE(copy->cell(1, 2)->layers[0].picture);
    EXPECT_EQ(copy->palette(0).size(), 0u);
    EXPECT_EQ(copy->imageOffset(), 0u);
    EXPECT_TRUE(copy->name().isEmpty());
    // Frames run from 0 to 1 here, so frame 2 gives a null pointer that callers have to expect.
    EXPECT_EQ(copy->cell(2, 0), nullptr);
}

} // namespace
} // namespace halcyx
