// Sprite files: "<sprite>" with its "<spranim>" records and "<spranim_img>"
// picture blocks, written and read back whole or without pictures, and
// refused without reading out of bounds when damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "SpriteTestSupport.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/sprite/Sprite.h"

namespace halcyx {
namespace {

using namespace halcyx::test;

// The picture gets the palette owned by this animation for the same layer, the link expectSameGrid
// looks for after a read. The grid must already be sized to hold the frame and rotation: cell()
// answers nullptr outside it, and the result is used here without a check.
void placePicture(SpriteAnimation& animation, uint32_t frame, uint32_t rotation, int32_t layer, int32_t x, int32_t y,
                  int32_t width, int32_t height)
{
    SpriteCellLayer& target = animation.cell(frame, rotation)->layers[size_t(layer)];
    target.picture = makePicture(width, height);
    target.picture->setPalette(&animation.palette(layer));
    target.x = x;
    target.y = y;
}

// Two animations (one with pictures in several layers and cells, one without)
// and two sequences.
RefPtr<Sprite> makeSprite()
{
    // Material 7, header byte 42 and foot position (10, -20) differ from a new sprite's 0, 100 and
    // (0, 0), so a header field lost on the way to the file or back shows up as a mismatch.
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString("walker.spr"));
    sprite->setBoundingBox({3, 4, 5});
    sprite->setFootPosition(Point{10, -20});
    sprite->setMaterial(7);
    sprite->setHeaderByte(42);

    RefPtr<SpriteAnimation> walk = makeRef<SpriteAnimation>();
    walk->setName(String("walk"));
    walk->resize(2, 3);
    // The palettes differ in content on purpose of the comparison: three colours, one colour,
    // layer 2 left as constructed, and a full gray ramp. A reader that swaps layers or skips an
    // unset palette gives a different colour list somewhere.
    walk->palette(0).setColors({Color32::rgb(1, 2, 3), Color32::rgb(4, 5, 6), Color32::rgb(7, 8, 9)});
    walk->palette(1).setColors({Color32::rgb(90, 80, 70)});
    walk->palette(3).setGrayscale();
    // Each cell gets its own extent, so mixing up frames and rotations is noticed: cell (1, 2)
    // becomes {1, 2, 21, 32}. The extents must not be empty, because the writer would replace
    // empty ones with zeros.
    for (uint32_t f = 0; f < 2; ++f)
        for (uint32_t r = 0; r < 3; ++r)
            walk->cell(f, r)->extent = Rect{int32_t(f), int32_t(r), int32_t(f) + 20, int32_t(r) + 30};
    // Cell (0, 0) holds two layers, (1, 2) and (1, 1) one each, and the other three cells stay
    // bare, so present and absent pictures alternate in the picture block.
    placePicture(*walk, 0, 0, 0, 1, 2, 5, 4);
    placePicture(*walk, 0, 0, 1, 0, 0, 3, 3);
    placePicture(*walk, 1, 2, 0, 4, 1, 6, 2);
    placePicture(*walk, 1, 1, 3, 2, 2, 2, 7);
    // The sprite takes its own reference, so the animation outlives the local RefPtr. Order
    // matters: this one becomes animation 0, the index the sequence "Walk" is given below.
    sprite->addAnimation(walk.get());

    RefPtr<SpriteAnimation> idle = makeRef<SpriteAnimation>();
    idle->setName(String("idle"));
    idle->resize(1, 1);
    idle->cell(0, 0)->extent = Rect{-4, -5, 6, 7};
    sprite->addAnimation(idle.get());

    // The first call creates the sequence; positions 1 and 2 equal the frame count at that moment
    // and append. "Walk" ends with frames {0, 1, -3} and values {0, 0, 2.5}, the negative frame
    // checking that the sign survives the file.
    sprite->setSequenceFrame(0, 0, 0, WideString("Walk"));
    sprite->setSequenceFrame(1, 1, 0, WideString("Walk"));
    sprite->setSequenceFrame(2, -3, 0, WideString("Walk"));
    sprite->setFrameValue(0, 2, 2.5f);
    sprite->setSequenceFrame(0, 0, 1, WideString("Idle"));
    return sprite;
}

// The sprite is taken by non-const reference because writing changes it: the animations' image
// offsets are filled in, and empty extents are zeroed. Tests later compare those offsets with the
// ones read back. The check is an EXPECT because ASSERT cannot be used in a function that returns
// a value.
Bytes writeSprite(Sprite& sprite)
{
    MemoryOutput out;
    EXPECT_TRUE(sprite.write(out.stream()));
    return out.bytes();
}

// Compares the grid cell by cell, with the sizes asserted first because the loops use the expected
// size to index the actual grid. A failing ASSERT leaves only this helper; the calling test
// carries on.
void expectSameGrid(const SpriteAnimation& expected, const SpriteAnimation& actual, bool withPictures)
{
    ASSERT_EQ(actual.frameCount(), expected.frameCount());
    ASSERT_EQ(actual.rotationCount(), expected.rotationCount());
    for (uint32_t f = 0; f < expected.frameCount(); ++f) {
        for (uint32_t r = 0; r < expected.rotationCount(); ++r) {
            SCOPED_TRACE(testing::Message() << "frame " << f << " rotation " << r);
            const SpriteCell& want = *expected.cell(f, r);
            const SpriteCell& got = *actual.cell(f, r);
            EXPECT_EQ(got.extent, want.extent);
            // With withPictures false the condition fails at once, so only the extents are
            // compared, which suits a sprite read without its pictures.
            for (int32_t layer = 0; layer < SpriteLayerCount && withPictures; ++layer) {
                const SpriteCellLayer& a = want.layers[size_t(layer)];
                const SpriteCellLayer& b = got.layers[size_t(layer)];
                // Presence has to match before anything else: past this point b.picture is
                // dereferenced on the strength of a.picture being set.
                ASSERT_EQ(bool(a.picture), bool(b.picture)) << "layer " << layer;
                if (!a.picture)
                    continue;
                EXPECT_EQ(b.x, a.x);
                EXPECT_EQ(b.y, a.y);
                EXPECT_EQ(b.picture->size(), a.picture->size());
                EXPECT_EQ(b.picture->runData(), a.picture->runData());
                // The picture must point at the palette of the animation it was read into. Equal
                // colours in some other Palette object would not be enough, since later changes to
                // the animation's palette would then miss the picture.
                EXPECT_EQ(b.picture->palette(), &actual.palette(layer));
            }
        }
    }
    // Palettes are compared for every layer, including those without a picture in the grid, as
    // layer 2 of "walk".
    for (int32_t layer = 0; layer < SpriteLayerCount && withPictures; ++layer)
        EXPECT_EQ(actual.palette(layer).colors(), expected.palette(layer).colors()) << "layer " << layer;
}

TEST(SpriteFileTest, WrittenSpriteReadsBackWithPictures)
{
    RefPtr<Sprite> sprite = makeSprite();
    const Bytes bytes = writeSprite(*sprite);

    RefPtr<Sprite> copy = makeRef<Sprite>();
    MemoryInput in(bytes);
    ASSERT_TRUE(copy->readWithImages(in.stream()));
    EXPECT_EQ(copy->boundingBox(), (std::array<uint8_t, 3>{3, 4, 5}));
    EXPECT_EQ(copy->footPosition(), (Point{10, -20}));
    EXPECT_EQ(copy->material(), 7);
    EXPECT_EQ(copy->headerByte(), 42);
    // The counts are asserted rather than expected because the loops below index both sprites up
    // to 2.
    ASSERT_EQ(copy->getSequenceCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_STREQ(copy->getSequenceName(i).c_str(), sprite->getSequenceName(i).c_str());
        EXPECT_EQ(copy->getSequence(uint16_t(i)).frames, sprite->getSequence(uint16_t(i)).frames);
        EXPECT_EQ(copy->getSequence(uint16_t(i)).values, sprite->getSequence(uint16_t(i)).values);
        EXPECT_EQ(copy->getSequenceAnimation(i), sprite->getSequenceAnimation(i));
    }
    ASSERT_EQ(copy->getAnimationCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(copy->getAnimationName(i).c_str(), sprite->getAnimationName(i).c_str());
        expectSameGrid(*sprite->getAnimation(i), *copy->getAnimation(i), true);
        // The records carry the offsets of the picture blocks.
        const uint32_t offset = copy->getAnimation(i)->imageOffset();
        // The source sprite learned its offsets while writing, the copy while reading, so equality
        // shows that the number stored in the record is the one the writer settled on.
        EXPECT_EQ(offset, sprite->getAnimation(i)->imageOffset());
        // The tag has 13 characters and is stored with its terminating zero, hence 14 bytes. The
        // bound is checked first so that a wrong offset fails the test instead of reading past the
        // buffer. "idle" goes through this too: an animation without pictures still gets a block.
        ASSERT_LT(offset + 14, bytes.size());
        EXPECT_EQ(std::memcmp(&bytes[offset], "<spranim_img>", 14), 0);
    }
    // Nothing follows the last picture block.
    EXPECT_EQ(in.stream().tell(), int32_t(bytes.size()));
}

// The game reads sprites without pictures; a render cache later reads an
// animation's pictures into a clone from the recorded offset.
TEST(SpriteFileTest, PicturesLoadLaterFromTheRecordedOffset)
{
    RefPtr<Sprite> sprite = makeSprite();
    const Bytes bytes = writeSprite(*sprite);

    RefPtr<Sprite> copy = makeRef<Sprite>();
    MemoryInput in(bytes);
    ASSERT_TRUE(copy->read(in.stream()));
    ASSERT_EQ(copy->getAnimationCount(), 2);
    SpriteAnimation& walk = *copy->getAnimation(0);
    // Only the extents can be compared here. The picture slots are still empty, as the next check
    // confirms.
    expectSameGrid(*sprite->getAnimation(0), walk, false);
    EXPECT_FALSE(walk.cell(0, 0)->layers[0].picture);
    // The record: tag and version (12), offset, name (4 + 4), frame and cell count, 6 extents.
    EXPECT_EQ(walk.memorySize(), 12u + 4 + 8 + 4 + 4 + 6 * 16);

    // The clone has the sized grid that readImages fills, but its own image offset is 0, so the
    // position has to come from the animation that was read. The stream is also moved explicitly,
    // because read() left it wherever the records ended.
    RefPtr<SpriteAnimation> pictures = walk.clone();
    in.stream().seek(int32_t(walk.imageOffset()));
    ASSERT_TRUE(pictures->readImages(in.stream()));
    expectSameGrid(*sprite->getAnimation(0), *pictures, true);
}

TEST(SpriteFileTest, OtherVersionSetsFailAndLeavesTheSpriteEmpty)
{
    // The handmade file has version 3 where the accepted one is 4. The 40 zero bytes after it keep
    // a short file from being the cause of the failure.
    MemoryOutput out;
    writeTaggedHeader(TaggedHeader{String("<sprite>"), 3}, out.stream());
    for (int i = 0; i < 40; ++i)
        out.stream().writeByte(0);
    // Starting from a filled sprite gives the zero counts below their meaning: the old sequences
    // and animations must be dropped even though the read fails. This failure is silent, unlike
    // the damaged counts in the next test.
    RefPtr<Sprite> sprite = makeSprite();
    MemoryInput in(out.bytes());
    WarningCapture warnings;
    EXPECT_FALSE(sprite->read(in.stream()));
    EXPECT_TRUE(in.stream().failed());
    EXPECT_EQ(sprite->getSequenceCount(), 0);
    EXPECT_EQ(sprite->getAnimationCount(), 0);
    EXPECT_TRUE(warnings.lines().empty());
}

// Handmade files whose counts go beyond what the file holds, or whose
// sequences play animations beyond the list.
TEST(SpriteFileTest, DamagedCountsAreRefusedWithAWarning)
{
    // Writes a valid start of a file: the tag header, then 14 zero bytes for the fixed fields that
    // come before the sequence count. Each case goes on from there.
    auto header = [](BOStream& out) {
        writeTaggedHeader(TaggedHeader{String("<sprite>"), 4}, out);
        for (int i = 0; i < 3 + 8 + 2 + 1; ++i)
            out.writeByte(0);
    };
    // A sequence stores its frames and values as two separate runs, followed by the name and the
    // animation index. Two frames take 4 bytes of count, 4 of frames and 8 of values before the
    // name starts.
    auto sequence = [](BOStream& out, uint32_t frames, uint16_t animation) {
        out.writeUInt(frames);
        for (uint32_t i = 0; i < frames; ++i)
            out.writeShort(int16_t(i));
        for (uint32_t i = 0; i < frames; ++i)
            out.writeFloat(0);
        out.writeString(String("seq"));
        out.writeUShort(animation);
    };
    // The cell count is present only when there are frames. The number of extents is a separate
    // argument so that a record can promise more than it holds.
    auto record = [](BOStream& out, uint32_t frames, uint32_t cells, int extentsWritten) {
        writeTaggedHeader(TaggedHeader{String("<spranim>"), 1}, out);
        out.writeUInt(0);
        out.writeString(String("anim"));
        out.writeUInt(frames);
        if (frames > 0)
            out.writeUInt(cells);
        for (int i = 0; i < extentsWritten * 4; ++i)
            out.writeInt(0);
    };
    const struct {
        const char* name;
        std::function<void(BOStream&)> build;
        const char* warning;
    } cases[] = {
        {"sequence count",
         [&](BOStream& o) {
             header(o);
             // 16,777,215 is under the limit that the next case exceeds, so here it is the size of
             // the file that rules it out: four bytes are left for all those sequences.
             o.writeUInt(0xFFFFFF);
             o.writeUInt(0);
         },
         "sequences do not fit"},
        {"sequence count above the limit",
         [&](BOStream& o) {
             header(o);
             o.writeUInt(0x1000001);
         },
         "sequences do not fit"},
        {"sequence frames",
         [&](BOStream& o) {
             header(o);
             o.writeUInt(1);
             // 1,048,576 frames would need 2 + 4 bytes each, about 6 MB, while eight bytes follow.
             o.writeUInt(0x100000);
             o.writeUInt(0);
             o.writeUInt(0);
         },
         "Sprite sequence refused"},
        {"animation count",
         [&](BOStream& o) {
             header(o);
             o.writeUInt(0);
             o.writeUInt(5000);
         },
         "animations do not fit"},
        {"frames of an animation",
         [&](BOStream& o) {
             header(o);
             o.writeUInt(0);
             o.writeUInt(1);
             // Three extents, 48 bytes, stand behind a count of 1000 frames.
             record(o, 1000, 1000, 3);
         },
         "do not fit the file"},
        {"frames without cells",
         [&](BOStream& o) {
             header(o);
             o.writeUInt(0);
             o.writeUInt(1);
             // Without cells the frames need no extent bytes at all, so a check that only
             // multiplies the counts by the extent size would let 16,777,215 frames through. The
             // frame count has to be refused on its own.
             record(o, 0xFFFFFF, 0, 0);
         },
         "do not fit the file"},
        {"sequence beyond the animations",
         [&](BOStream& o) {
             header(o);
             o.writeUInt(1);
             // Sequences come before the animations in the file, so their index can be judged only
             // once the animation list is known. With one animation, 0 is the only valid index and
             // 1 is the first wrong one.
             sequence(o, 2, 1);
             o.writeUInt(1);
             record(o, 1, 1, 1);
         },
         "plays animation 1 of 1"},
        {"sequence without animations",
         [&](BOStream& o) {
             header(o);
             o.writeUInt(1);
             sequence(o, 1, 0);
             o.writeUInt(0);
         },
         "plays animation 0 of 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryOutput out;
        c.build(out.stream());
        MemoryInput in(out.bytes());
        RefPtr<Sprite> sprite = makeRef<Sprite>();
        WarningCapture warnings;
        // A refusal has three visible parts that must agree: the false result, the failed stream
        // and the warning that tells which check caught it.
        EXPECT_FALSE(sprite->read(in.stream()));
        EXPECT_TRUE(in.stream().failed());
        EXPECT_TRUE(warnings.saw(c.warning));
    }
}

// Every shortened copy of a file, and every copy with one byte changed, is
// read without reading outside the file (the sanitizers watch). A shortened
// one is refused, unless only the checksum that ends the last compressed
// block is missing: the pictures are then complete.
TEST(SpriteFileTest, DamagedFilesNeverReadOutOfBounds)
{
    RefPtr<Sprite> sprite = makeSprite();
    const Bytes bytes = writeSprite(*sprite);
    WarningCapture warnings;
    for (size_t length = 0; length < bytes.size(); ++length) {
        MemoryInput in(Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(length)));
        RefPtr<Sprite> copy = makeRef<Sprite>();
        const bool read = copy->readWithImages(in.stream());
        // The last four bytes are the checksum. For a file of 100 bytes the lengths 0 to 95 must
        // be refused; for 96 to 99 either answer is accepted, and only the reading itself is
        // exercised.
        if (length + 4 < bytes.size()) {
            EXPECT_FALSE(read) << "cut at " << length;
        }
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        Bytes damaged = bytes;
        // XOR with a nonzero value is sure to change the byte: 0x00 becomes 0xA5, and 0x5A becomes
        // 0xFF.
        damaged[at] ^= 0xA5;
        MemoryInput in(damaged);
        RefPtr<Sprite> copy = makeRef<Sprite>();
        // Some damage goes unnoticed, such as a different digit in an extent, so success is
        // allowed. What must still hold is that sequences point into the animation list.
        if (copy->readWithImages(in.stream())) {
            for (int32_t s = 0; s < copy->getSequenceCount(); ++s)
                EXPECT_LT(copy->getSequenceAnimation(s), copy->getAnimationCount()) << "byte " << at;
        }
    }
}

TEST(SpriteFileTest, BadExtentsWarnAndReadingGoesOn)
{
    MemoryOutput out;
    writeTaggedHeader(TaggedHeader{String("<spranim>"), 1}, out.stream());
    out.stream().writeUInt(77);
    out.stream().writeString(String("bad"));
    out.stream().writeUInt(1);
    out.stream().writeUInt(2);
    // Two cells of one frame: the first runs from 5 back to 1 horizontally, the second is in
    // order. This gives one warning, and the bad extent is kept exactly as read; it is the writer
    // that replaces such extents with zeros.
    for (int32_t v : {5, 5, 1, 9, 0, 0, 3, 3})
        out.stream().writeInt(v);
    RefPtr<SpriteAnimation> animation = makeRef<SpriteAnimation>();
    MemoryInput in(out.bytes());
    WarningCapture warnings;
    EXPECT_TRUE(animation->read(in.stream()));
    EXPECT_TRUE(warnings.saw("Sprite with bad screen extents"));
    EXPECT_EQ(warnings.lines().size(), 1u);
    EXPECT_EQ(animation->imageOffset(), 77u);
    EXPECT_EQ(animation->cell(0, 0)->extent, (Rect{5, 5, 1, 9}));
    EXPECT_EQ(animation->cell(0, 1)->extent, (Rect{0, 0, 3, 3}));
}

TEST(SpriteFileTest, WriterTurnsEmptyExtentsIntoZeros)
{
    RefPtr<SpriteAnimation> animation = makeRef<SpriteAnimation>();
    animation->resize(1, 3);
    // Two ways of being empty: the first has equal left and right edges, the second ends at 2
    // vertically although it starts at 8.
    animation->cell(0, 0)->extent = Rect{5, 5, 5, 9};
    animation->cell(0, 1)->extent = Rect{3, 8, 9, 2};
    animation->cell(0, 2)->extent = Rect{1, 2, 3, 4};
    MemoryOutput out;
    ASSERT_TRUE(animation->write(out.stream()));
    // The zeros appear in the animation that was written, not just in the file, so write() leaves
    // the object equal to what a reader will get.
    EXPECT_EQ(animation->cell(0, 0)->extent, Rect{});
    EXPECT_EQ(animation->cell(0, 1)->extent, Rect{});
    RefPtr<SpriteAnimation> copy = makeRef<SpriteAnimation>();
    MemoryInput in(out.bytes());
    ASSERT_TRUE(copy->read(in.stream()));
    EXPECT_EQ(copy->cell(0, 0)->extent, Rect{});
    EXPECT_EQ(copy->cell(0, 2)->extent, (Rect{1, 2, 3, 4}));
}

// A sprite that could not be read back is not written at all.
TEST(SpriteFileTest, WriterRefusesWhatTheReaderWouldRefuse)
{
    // The first case leaves three cells in frame 0 and two in frame 1, which a single cell count
    // cannot describe. The second adds a new sequence for animation 2 when only 0 and 1 exist;
    // setSequenceFrame accepts that, and the writer is the one to object.
    const struct {
        const char* name;
        std::function<void(Sprite&)> damage;
        const char* warning;
    } cases[] = {
        {"frames with different rotation counts", [](Sprite& s) { s.getAnimation(0)->frames()[1].cells.pop_back(); },
         "differ in rotation count"},
        {"sequence beyond the animations", [](Sprite& s) { s.setSequenceFrame(0, 0, 2, WideString("lost")); },
         "plays animation 2 of 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Sprite> sprite = makeSprite();
        c.damage(*sprite);
        MemoryOutput out;
        WarningCapture warnings;
        EXPECT_FALSE(sprite->write(out.stream()));
        EXPECT_TRUE(out.stream().failed());
        // No bytes at all may come out, so the whole sprite has to be checked before the tag
        // header is written.
        EXPECT_TRUE(out.bytes().empty());
        EXPECT_TRUE(warnings.saw(c.warning));
    }
}

TEST(SpriteFileTest, WrongBlockTagsSetFail)
{
    RefPtr<Sprite> sprite = makeSprite();
    const Bytes bytes = writeSprite(*sprite);
    for (const char* tag : {"<spranim>", "<spranim_img>"}) {
        SCOPED_TRACE(tag);
        Bytes damaged = bytes;
        // The search includes the terminating zero, so it finds the complete stored tag. Only the
        // first occurrence is changed, into "<Xpranim>" for example, which leaves the rest of the
        // file valid.
        auto at = std::search(damaged.begin(), damaged.end(), tag, tag + std::strlen(tag) + 1);
        ASSERT_NE(at, damaged.end());
        at[1] = 'X';
        MemoryInput in(damaged);
        RefPtr<Sprite> copy = makeRef<Sprite>();
        EXPECT_FALSE(copy->readWithImages(in.stream()));
        EXPECT_TRUE(in.stream().failed());
    }
}

// Version 1 picture blocks are not compressed and run frame by frame, cell
// by cell, layer by layer.
TEST(SpriteFileTest, ReadsVersionOnePictureBlocks)
{
    RefPtr<ImageZAR> first = makePicture(4, 3);
    RefPtr<ImageZAR> second = makePicture(2, 5);
    // Clearing the palettes makes sure that the one found after reading was attached by
    // readImages.
    first->setPalette(nullptr);
    second->setPalette(nullptr);
    MemoryOutput out;
    BOStream& o = out.stream();
    writeTaggedHeader(TaggedHeader{String("<spranim_img>"), 1}, o);
    // The four palettes precede the pictures and have 1, 2, 3 and 4 colours, so their sizes alone
    // tell whether they landed in the right layer.
    for (int32_t layer = 0; layer < 4; ++layer) {
        RefPtr<Palette> palette = makeRef<Palette>();
        palette->setColors(std::vector<Color32>(size_t(layer + 1), Color32::rgb(uint8_t(layer), 0, 0)));
        palette->writeColors(o);
    }
    // Frames 0..1, rotations 0..1, layers 0..3: (0, 1, base) and (1, 0, hair) present.
    for (uint32_t f = 0; f < 2; ++f) {
        for (uint32_t r = 0; r < 2; ++r) {
            for (int32_t layer = 0; layer < 4; ++layer) {
                ImageZAR* picture = f == 0 && r == 1 && layer == 0 ? first.get()
                    : f == 1 && r == 0 && layer == 2               ? second.get()
                                                                   : nullptr;
                // Every one of the 16 slots has a presence byte; position and picture follow only
                // after a 1. Missing one byte would shift everything behind it. The second picture
                // gets x = 1 * 10 + 0 = 10 and y = 2, the point checked below.
                o.writeByte(picture ? 1 : 0);
                if (picture) {
                    o.writeInt(int32_t(f * 10 + r));
                    o.writeInt(layer);
                    picture->write(o);
                }
            }
        }
    }
    RefPtr<SpriteAnimation> animation = makeRef<SpriteAnimation>();
    // The block carries no frame or rotation count, so the grid must have its size before
    // readImages can tell how many slots to read.
    animation->resize(2, 2);
    MemoryInput in(out.bytes());
    ASSERT_TRUE(animation->readImages(in.stream()));
    EXPECT_EQ(animation->palette(3).size(), 4u);
    const SpriteCellLayer& a = animation->cell(0, 1)->layers[0];
    const SpriteCellLayer& b = animation->cell(1, 0)->layers[2];
    ASSERT_TRUE(a.picture && b.picture);
    EXPECT_EQ(a.picture->runData(), first->runData());
    EXPECT_EQ(b.picture->runData(), second->runData());
    EXPECT_EQ((Point{b.x, b.y}), (Point{10, 2}));
    EXPECT_EQ(b.picture->palette(), &animation->palette(2));
    EXPECT_FALSE(animation->cell(0, 0)->layers[0].picture);
    EXPECT_FALSE(animation->cell(1, 1)->layers[2].picture);
}

} // namespace
} // namespace halcyx
