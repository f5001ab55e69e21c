// The sprite preview box: playback through the key-frame codes, looping and
// holding the last entry with the ground moving by the step sizes, the
// facings, the release point, direct choice of rows, malformed sequences
// that must end inside their entries, and the isometric box's corners.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "halcyx/image/Image32.h"
#include "halcyx/math/Region.h"
#include "halcyx/math/Size.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/render/IsoProjection.h"
#include "sprite/WSpriteBox.h"

namespace {

using namespace halcyx;
using kyv::WSpriteBox;

// A sprite with one animation of `frames` frames and 8 rotations, and one
// sequence "walk" with the entries and step sizes given.
RefPtr<Sprite> makeSprite(const std::vector<int16_t>& entries, const std::vector<float>& steps = {},
                          uint32_t frames = 10)
{
    // Rows are added first and step sizes second, since a step size is set on a row that is
    // already there. With no entries, no "walk" sequence is made at all. A shorter list of steps
    // leaves the later rows as they were added.
    auto sprite = makeRef<Sprite>(WideString("test.spr"));
    auto animation = makeRef<SpriteAnimation>();
    animation->resize(frames, 8);
    sprite->addAnimation(animation.get());
    for (size_t i = 0; i < entries.size(); ++i)
        sprite->setSequenceFrame(static_cast<int32_t>(i), entries[i], 0, WideString("walk"));
    for (size_t i = 0; i < steps.size(); ++i)
        sprite->setFrameValue(0, static_cast<int32_t>(i), steps[i]);
    return sprite;
}

std::unique_ptr<WSpriteBox> makeBox(Sprite* sprite)
{
    auto box = std::make_unique<WSpriteBox>(nullptr, Rect{0, 0, 200, 200}, false);
    box->setSprite(sprite);
    box->setSequence(0);
    // Starts on the first frame number rather than on row 0: entries {-43, 0, 0, 0, 1} start at
    // position 4. A sequence without a reachable frame number starts at 0.
    box->setFrame(box->firstFramePosition(0));
    return box;
}

// Positions and frames after each playback step.
std::vector<std::pair<int32_t, int32_t>> play(WSpriteBox& box, int32_t steps)
{
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (int32_t i = 0; i < steps; ++i) {
        // Advances before noting, so the starting position is not in the result.
        box.advanceFrame();
        seen.emplace_back(box.position(), box.frame());
    }
    return seen;
}

using Steps = std::vector<std::pair<int32_t, int32_t>>;

TEST(SpriteBoxTest, PlaybackFollowsTheKeyFrameCodes)
{
    // 0: frame 1; 1: release x y z; 5: frame 2; 6: rate 120; 8: frame 3; 9: goto 11; 11: frame 4; 12: repeat
    auto sprite = makeSprite({1, -43, 7, 8, 9, 2, -3, 120, 3, -5, 11, 3, 4, -4});
    auto box = makeBox(sprite.get());
    EXPECT_EQ(box->position(), 0);
    EXPECT_EQ(box->frame(), 1);
    // The release is known while the box still stands at position 0, so playback need not have
    // passed the code in row 1.
    EXPECT_TRUE(box->releaseFound());
    EXPECT_EQ(box->releasePoint(), (std::array<int32_t, 3>{7, 8, 9}));
    EXPECT_EQ(play(*box, 1), (Steps{{5, 2}})) << "-43 skips itself and its three values";
    EXPECT_EQ(play(*box, 1), (Steps{{8, 3}})) << "-3 sets the interval and skips 2";
    EXPECT_EQ(box->frameInterval(), 120);
    EXPECT_EQ(play(*box, 1), (Steps{{11, 3}})) << "-5 jumps to its target";
    EXPECT_EQ(play(*box, 1), (Steps{{12, 4}}));
    EXPECT_EQ(play(*box, 1), (Steps{{0, 1}})) << "-4 starts over";
}

TEST(SpriteBoxTest, LoopWrapsAndWithoutLoopTheHeldEntryKeepsSteppingTheGround)
{
    auto sprite = makeSprite({0, 1, 2}, {1.0f, 2.0f, 4.0f});
    auto box = makeBox(sprite.get());
    box->rotation = 2; // facing +x
    box->loop = true;
    EXPECT_EQ(play(*box, 3), (Steps{{1, 1}, {2, 2}, {0, 0}}));
    // The ground moves against the facing by the step size of the row arrived at: rows 1, 2 and 0
    // give 2 + 4 + 1, so x is -7.
    EXPECT_FLOAT_EQ(box->groundOffset().x, -(2.0f + 4.0f + 1.0f)) << "the wrap does not reset the ground";
    box->loop = false;
    // The offset adds up across calls, so the -7 has to go before the next sum. The position is
    // already back at 0 after the loop.
    box->resetGroundOffset();
    EXPECT_EQ(play(*box, 4), (Steps{{1, 1}, {2, 2}, {2, 2}, {2, 2}}));
    EXPECT_FLOAT_EQ(box->groundOffset().x, -(2.0f + 4.0f + 4.0f + 4.0f));
    // No rate code stands in this sequence, so the interval is still the default.
    EXPECT_EQ(box->frameInterval(), WSpriteBox::defaultInterval);
}

TEST(SpriteBoxTest, FacingsAreNormalisedAndRotationEightAndUpMoveNothing)
{
    // Facings go round in eighths of a turn. Facing 1 lies between +x and +z, and normalising it
    // keeps a diagonal step as long as a straight one.
    const Vector3 diagonal = WSpriteBox::directionOf(1);
    EXPECT_NEAR(diagonal.x, 0.70710678f, 1e-6f);
    EXPECT_NEAR(diagonal.z, 0.70710678f, 1e-6f);
    EXPECT_EQ(WSpriteBox::directionOf(6), Vector3(-1, 0, 0));
    auto sprite = makeSprite({0, 1, 2}, {3.0f, 3.0f, 3.0f});
    // Values on both sides of the eight facings, tried through both ways of getting the offset:
    // adding up during playback and recomputing for a chosen row.
    for (int32_t rotation : {8, 9, 100, -1}) {
        auto box = makeBox(sprite.get());
        box->rotation = rotation;
        play(*box, 3);
        EXPECT_EQ(box->groundOffset(), Vector3()) << rotation;
        box->setFrame(2);
        box->recomputeGroundOffset();
        EXPECT_EQ(box->groundOffset(), Vector3()) << rotation;
    }
    auto box = makeBox(sprite.get());
    box->rotation = 4; // facing -z
    box->setFrame(2);
    // Recomputing sums the rows before the current one, here rows 0 and 1 with 3 each, while
    // playback adds the row it arrives at. Facing -z, the ground goes to +6.
    box->recomputeGroundOffset();
    EXPECT_FLOAT_EQ(box->groundOffset().z, 6.0f) << "minus the two step sizes before the row";
}

TEST(SpriteBoxTest, AReleaseAtZeroSitsAtTheBoxCentre)
{
    auto sprite = makeSprite({-43, 0, 0, 0, 1});
    auto box = makeBox(sprite.get());
    EXPECT_EQ(box->position(), 4) << "the sequence starts at its first frame number";
    box->setFootPosition(3, 4);
    box->setBoundingBox(32, 10, 48);
    // A release of zero leaves nothing for the rotation to turn, so both facings must give the
    // same point.
    for (int32_t rotation : {0, 3}) {
        box->rotation = rotation;
        const Point centre = IsoProjection().project(Vector3(2.0f, 0.0f, 3.0f));
        EXPECT_EQ(box->releaseScreenPoint(), (Point{centre.x + 53, centre.y + 104})) << rotation;
    }
    auto none = makeBox(makeSprite({0, 1}).get());
    EXPECT_FALSE(none->releaseFound());
    EXPECT_EQ(none->releasePoint(), (std::array<int32_t, 3>{0, 0, 0}));
}

TEST(SpriteBoxTest, ACodeRowOrAFramePastTheAnimationShowsNoFigure)
{
    auto sprite = makeSprite({0, -2, 5, 12}, {}, 10);
    auto box = makeBox(sprite.get());
    EXPECT_TRUE(box->showsFigure());
    box->setFrame(1);
    EXPECT_EQ(box->frame(), -2) << "the raw entry";
    EXPECT_FALSE(box->showsFigure());
    // Row 3 holds frame 12, but the animation has ten frames, 0 to 9. The raw number is still
    // reported, only the figure is withheld.
    box->setFrame(3);
    EXPECT_EQ(box->frame(), 12);
    EXPECT_FALSE(box->showsFigure());
    box->setFrame(0);
    box->rotation = 8;
    EXPECT_FALSE(box->showsFigure()) << "a rotation past the animation's";
}

TEST(SpriteBoxTest, MalformedSequencesEndInsideTheirEntries)
{
    // "goto loop" runs from row 0 to 2 and back without meeting a frame, so the scan has to notice
    // that and give up with -1. "goto to a frame" jumps from 0 to 3, past the repeat code in row
    // 2, and finds frame 2 there.
    const struct {
        const char* what;
        std::vector<int16_t> entries;
        int32_t first; // first frame position, -1 for none
    } cases[] = {
        {"goto loop", {-5, 2, -5, 0}, -1},
        {"goto onto itself", {-5, 0}, -1},
        {"only Anim Repeat", {-4}, -1},
        {"only codes", {-4, -4, -2, -9, -5, 0}, -1},
        {"repeat after codes", {-2, 7, -4}, -1},
        {"goto past the end", {-5, 40, 1}, -1},
        {"goto below zero", {-5, -3, 1}, -1},
        {"goto without target", {-5}, -1},
        {"release cut off", {-43, 1, 2}, -1},
        {"rate without value", {-3}, -1},
        {"delay cut off", {-2}, -1},
        {"unknown code then frame", {-9, 6}, 1},
        {"goto to a frame", {-5, 3, -4, 2}, 3},
        {"empty", {}, -1},
    };
    for (const auto& c : cases) {
        SpriteSequence sequence;
        sequence.frames = c.entries;
        // The step sizes run parallel to the entries, so both lists are given the same length.
        sequence.values.assign(c.entries.size(), 0.0f);
        EXPECT_EQ(WSpriteBox::scanFirstFrame(sequence), c.first) << c.what;
        // Without entries there is no sequence 0 to put in a box; only the scan is checked.
        if (c.entries.empty())
            continue;
        auto sprite = makeSprite(c.entries);
        auto box = makeBox(sprite.get());
        // The scan's -1 becomes 0 here, so the box has a row inside the sequence even when no
        // frame number can be reached.
        EXPECT_EQ(box->firstFramePosition(0), std::max(0, c.first)) << c.what;
        for (bool loop : {false, true}) {
            // The looping run carries on from wherever the run without looping stopped.
            box->loop = loop;
            for (const auto& [position, frame] : play(*box, 6)) {
                ASSERT_GE(position, 0) << c.what;
                ASSERT_LT(position, static_cast<int32_t>(c.entries.size())) << c.what;
                // Either no figure, or the frame number standing at the position.
                if (frame != -1) {
                    EXPECT_EQ(frame, c.entries[static_cast<size_t>(position)]) << c.what;
                }
            }
        }
    }
}

TEST(SpriteBoxTest, TheIsoBoxDrawsItsFarEdgesLighter)
{
    auto target = makeRef<Image32>(Size{100, 100});
    Region region;
    region.addRect(Rect{0, 0, 100, 100});
    DrawContext context(target.get(), region, Point{0, 0});
    WSpriteBox::drawIsoBox(context, Point{50, 80}, 4, 2, 2);
    // (0,0,0) at the origin; (4,0,0) at (74, 68); (0,2,0) at (50, 65); (4,0,2) at (62, 62).
    EXPECT_EQ(context.getPixel(Point{62, 74}), Color32::rgb(0, 0, 255)) << "bottom front edge";
    EXPECT_EQ(context.getPixel(Point{50, 72}), Color32::rgb(0, 0, 255)) << "vertical edge at the origin";
    // The three edges into the far corner are the only cyan pixels, and they run into (62, 62).
    int32_t cyan = 0;
    int32_t nearFarCorner = 0;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            const Color32 p = context.getPixel(Point{x, y});
            // Needing both green and blue without red leaves out the pure blue edges.
            if (p.g != 0 && p.b != 0 && p.r == 0) {
                ++cyan;
                // One pixel of slack either way allows for rounding in the line drawing.
                if (std::abs(x - 62) <= 1 && std::abs(y - 62) <= 1)
                    ++nearFarCorner;
            }
        }
    EXPECT_GT(cyan, 10);
    EXPECT_GT(nearFarCorner, 0);
}

} // namespace
