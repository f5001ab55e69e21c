// The "<zar>" stream form with its versions, the memory form, and the
// checks that refuse damaged run data before anything reads it.
#include <gtest/gtest.h>

#include <vector>

#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "tests/halcyx/image/ZarTestSupport.h"

using namespace halcyx;
using namespace halcyx::test;

namespace {

RefPtr<ImageZAR> encodedSample()
{
    // Translucent shadow, opaque, transparent; then a second line.
    auto source = indexedImage(3, 2, {2, 1, 1, 1, 1, 3});
    auto alpha = grayImage(3, 2, {100, 255, 0, 255, 255, 128});
    return ImageZAR::constructFromImageWithPalette(source.get(), alpha.get(), 0);
}

} // namespace

TEST(ZarStream, WriteLaysOutTheVersion4Form)
{
    auto zar = encodedSample();
    // 0x07 is a shadow run of 1, so only an alpha follows and the colour comes from the shadow
    // index. 0x09 is an opaque run of 2 with two indices, and 0x06 a translucent run of 1 with an
    // index and an alpha.
    const std::vector<uint8_t> runs = {0x02, 0x07, 100, 0x05, 1, 0x04, 0x09, 1, 1, 0x06, 3, 128};
    ASSERT_EQ(zar->runData(), runs);
    ASSERT_EQ(zar->shadowIndex(), 2);
    const std::vector<Color32> palette = testPalette();
    EXPECT_EQ(writtenBytes(*zar), streamForm(4, 3, 2, &palette, 2, runs));
}

TEST(ZarStream, ReadsVersions2To4)
{
    const std::vector<Color32> palette = testPalette();
    // One shadow pixel: its colour is the palette entry of the shadow index,
    // which versions 2 and 3 do not store (entry 0 then).
    const std::vector<uint8_t> runs = {0x02, 0x07, 77};
    struct Case {
        int version;
        Color32 colour;
    };
    for (const Case& c : {Case{2, kShadowColour}, Case{3, kShadowColour}, Case{4, kColour}}) {
        SCOPED_TRACE(c.version);
        auto zar = ImageZAR::constructEmpty();
        StreamRead r = readStream(*zar, streamForm(c.version, 1, 1, &palette, 1, runs));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.state, 0u);
        EXPECT_EQ(zar->size(), (Size{1, 1}));
        EXPECT_EQ(zar->runData(), runs);
        // The stream form carries no line table. This has to be checked before getPixel below,
        // because the first pixel lookup builds the table.
        EXPECT_TRUE(zar->lineOffsets().empty());
        EXPECT_EQ(zar->format().name, WideString("zar"));
        EXPECT_EQ(zar->pixels(), zar->runData().data());
        Color32 want = c.colour;
        want.a = 77;
        EXPECT_EQ(zar->getPixel(Point{0, 0}), want);
    }
}

TEST(ZarStream, WithoutPaletteReadsEmptyPaletteAndWritesOne)
{
    auto zar = ImageZAR::constructEmpty();
    ASSERT_TRUE(readStream(*zar, streamForm(4, 1, 1, nullptr, 0, {0x05, 9})).ok);
    ASSERT_NE(zar->palette(), nullptr);
    EXPECT_EQ(zar->palette()->size(), 0u);
    const std::vector<Color32> none;
    // The form written is not the one read: the palette flag turns from 0 to 1 and is followed by
    // a count of 0 and a shadow byte, five bytes more.
    EXPECT_EQ(writtenBytes(*zar), streamForm(4, 1, 1, &none, 0, {0x05, 9}));
    // Drawing with no colours to look up draws nothing.
    auto target = makeRef<Image32>(Size{1, 1});
    // White shows whether the opaque pixel was drawn. A palette with no entries stops the drawing,
    // while one that is merely too short draws black.
    target->setPixel(Point{0, 0}, Color32::white);
    zar->copyTo(target.get(), Point{0, 0}, nullptr, nullptr);
    EXPECT_EQ(target->getPixel(Point{0, 0}), Color32::white);
}

TEST(ZarStream, UnknownTagOrVersionLeavesImageUnchanged)
{
    const std::vector<Color32> palette = testPalette();
    std::vector<uint8_t> wrongTag = streamForm(4, 1, 1, &palette, 0, {0x05, 1});
    wrongTag[1] = 'Z';
    // Versions 5 and 1 lie just outside the accepted range of 2 to 4. The rest of each form is
    // well made, so the header alone causes the refusal.
    for (const auto& bytes :
         {streamForm(5, 1, 1, &palette, 0, {0x05, 1}), streamForm(1, 1, 1, &palette, 0, {0x05, 1}), wrongTag}) {
        WarningCapture warnings;
        // Starts from a filled image, because a refusal at the header must keep the old size, runs
        // and palette. By contrast, readFromMemory empties the image when its data is damaged.
        auto zar = encodedSample();
        const std::vector<uint8_t> before = zar->runData();
        StreamRead r = readStream(*zar, bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.state & Stream::Fail, 0u);
        EXPECT_TRUE(warnings.saw("halcyx/image/image_zar(168): warning: Unknown zar file type"));
        EXPECT_EQ(zar->size(), (Size{3, 2}));
        EXPECT_EQ(zar->runData(), before);
        EXPECT_EQ(zar->palette()->size(), 256u);
    }
}

TEST(ZarStream, ListOfImages)
{
    auto file = makeRef<StringFile>(String());
    BOStream out(file.get(), true);
    std::vector<RefPtr<ImageZAR>> images = {encodedSample(), zarFromRuns(1, 1, {0x05, 1})};
    ASSERT_TRUE(ImageZAR::writeList(images, out));

    String text = file->text();
    std::vector<uint8_t> bytes(text.begin(), text.end());
    auto in = makeRef<RamFile>();
    in->open(bytes.data(), static_cast<int32_t>(bytes.size()));
    BIStream stream(in.get(), true);
    std::vector<RefPtr<ImageZAR>> back;
    ASSERT_TRUE(ImageZAR::readList(stream, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->runData(), images[0]->runData());
    EXPECT_EQ(back[1]->getPixel(Point{0, 0}), kColour);
}

TEST(ZarMemory, RoundTripKeepsRunsAndLineOffsets)
{
    auto zar = encodedSample();
    ASSERT_EQ(zar->lineOffsets(), (std::vector<int32_t>{0, 6}));
    // Two images one after the other, each advancing the offset.
    std::vector<uint8_t> buffer(2 * zar->memoryFormSize());
    // One form takes 1066 bytes: 9 for size and palette flag, 1028 for the palette, 1 for the
    // shadow index, 16 for the runs and 12 for the offsets, each with its count. Two of them fill
    // the buffer exactly.
    size_t offset = 0;
    ASSERT_TRUE(zar->writeToMemory(buffer, offset));
    ASSERT_TRUE(zar->writeToMemory(buffer, offset));
    EXPECT_EQ(offset, buffer.size());
    // The offset now stands at the end of the buffer, so a third write has no room and must fail.
    EXPECT_FALSE(zar->writeToMemory(buffer, offset));

    const std::vector<Color32> palette = testPalette();
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + zar->memoryFormSize()),
              memoryForm(3, 2, &palette, 2, zar->runData(), {0, 6}));

    offset = 0;
    for (int i = 0; i < 2; ++i) {
        auto back = ImageZAR::constructEmpty();
        ASSERT_TRUE(back->readFromMemory(buffer, offset));
        EXPECT_EQ(back->runData(), zar->runData());
        EXPECT_EQ(back->lineOffsets(), zar->lineOffsets());
        EXPECT_EQ(back->shadowIndex(), 2);
        EXPECT_EQ(back->palette()->colors(), zar->palette()->colors());
        EXPECT_EQ(back->getPixel(Point{2, 1}), zar->getPixel(Point{2, 1}));
    }
    EXPECT_EQ(offset, buffer.size());

    // An empty table is rebuilt on first use, with one entry for the end.
    auto rebuilt = zarFromRuns(3, 2, zar->runData(), 2);
    // Must come before getPixel, which fills the table. The rebuilt table has three entries, the
    // last being the 12 bytes of run data, while the encoder's has two.
    EXPECT_TRUE(rebuilt->lineOffsets().empty());
    EXPECT_EQ(rebuilt->getPixel(Point{2, 1}), zar->getPixel(Point{2, 1}));
    EXPECT_EQ(rebuilt->lineOffsets(), (std::vector<int32_t>{0, 6, 12}));
}

// Run data from outside is checked once, when it is read: runs that do not
// cover each line exactly, offsets that are not the line starts and
// impossible sizes are refused with a warning and leave an empty image.
TEST(ZarMemory, DamagedDataIsRefused)
{
    const std::vector<Color32> palette = testPalette();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncated = memoryForm(2, 1, &palette, 0, {0x09, 1, 1});
    // The form ends with three run bytes and a four-byte offset count. Dropping six bytes removes
    // that count and two run bytes, so the stored run length of 3 has one byte behind it.
    truncated.resize(truncated.size() - 6);
    std::vector<uint8_t> longRuns = memoryForm(2, 1, &palette, 0, {0x09, 1, 1});
    // The index skips size and flag (9), colour count (4), colours (1024) and shadow index (1) and
    // hits the low byte of the run length. It turns 3 into 200 with 7 bytes left in the block.
    longRuns[9 + 4 + 1024 + 1] = 200; // run length far beyond the block
    // 0x0D is an opaque run of 3 on a width of 2, and a second line of 0x05 covers 1 pixel of 2.
    // For the runs 09 01 01 08 the true line starts are 0 and 3, so 90 is out of range and 2 is
    // the second index of the first run. The last entry announces 65535 colours and then ends.
    const Case cases[] = {
        {"run past the edge", memoryForm(2, 1, &palette, 0, {0x0D, 1, 1, 1})},
        {"line short of the width", memoryForm(2, 2, &palette, 0, {0x09, 1, 1, 0x05, 1})},
        {"payload past the data", memoryForm(2, 1, &palette, 0, {0x09, 1})},
        {"offset outside the data", memoryForm(2, 2, &palette, 0, {0x09, 1, 1, 0x08}, {0, 90})},
        {"offset inside a payload", memoryForm(2, 2, &palette, 0, {0x09, 1, 1, 0x08}, {0, 2})},
        {"offset table of the wrong length", memoryForm(2, 2, &palette, 0, {0x09, 1, 1, 0x08}, {0})},
        {"negative width", memoryForm(-2, 1, &palette, 0, {0x09, 1, 1})},
        {"no pixels but a height past the limit", memoryForm(0, 0x34000000, &palette, 0, {})},
        {"block cut short", truncated},
        {"run length past the block", longRuns},
        {"palette count past the block", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0xFF, 0xFF, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WarningCapture warnings;
        // A filled image, so that the empty size and runs expected below prove that a failed read
        // clears what was there.
        auto zar = encodedSample();
        size_t offset = 0;
        EXPECT_FALSE(zar->readFromMemory(c.bytes, offset));
        EXPECT_EQ(offset, 0u);
        EXPECT_FALSE(warnings.all().empty());
        EXPECT_EQ(zar->size(), (Size{0, 0}));
        EXPECT_TRUE(zar->runData().empty());
        auto target = makeRef<Image32>(Size{2, 2});
        zar->copyTo(target.get(), Point{0, 0}, nullptr, nullptr);
        EXPECT_EQ(zar->getPixel(Point{0, 0}), Color32{});
    }
    // Both complete table lengths are accepted.
    for (const std::vector<int32_t>& table : {std::vector<int32_t>{0, 3}, std::vector<int32_t>{0, 3, 4}}) {
        std::vector<uint8_t> bytes = memoryForm(2, 2, &palette, 0, {0x09, 1, 1, 0x08}, table);
        size_t offset = 0;
        EXPECT_TRUE(ImageZAR::constructEmpty()->readFromMemory(bytes, offset));
    }
}

TEST(ZarStream, DamagedDataIsRefused)
{
    const std::vector<Color32> palette = testPalette();
    std::vector<uint8_t> cut = streamForm(4, 2, 1, &palette, 0, {0x09, 1, 1});
    cut.pop_back();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"run past the edge", streamForm(4, 2, 1, &palette, 0, {0x0D, 1, 1, 1})},
        {"runs end inside a line", streamForm(4, 3, 2, &palette, 0, {0x0D, 1, 1, 1})},
        {"file ends inside the runs", cut},
        {"negative height", streamForm(4, 2, -1, &palette, 0, {0x09, 1, 1})},
        {"no data for a tall image", streamForm(4, 1, 0x7FFFFFFF, &palette, 0, {0x05, 1})},
        {"no pixels but a height past the limit", streamForm(4, 0, 0x34000000, &palette, 0, {})},
        {"no pixels but a width past the limit", streamForm(4, 0x10000, 0, &palette, 0, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WarningCapture warnings;
        auto zar = ImageZAR::constructEmpty();
        StreamRead r = readStream(*zar, c.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.state & Stream::Fail, 0u);
        EXPECT_FALSE(warnings.all().empty());
        EXPECT_EQ(zar->size(), (Size{0, 0}));
        EXPECT_TRUE(zar->runData().empty());
    }
}

// Palettes from files may be shorter than the indices in the runs: those
// indices read and draw as black.
TEST(ZarStream, IndicesPastAShortPaletteAreBlack)
{
    const std::vector<Color32> shortPalette = {kColour, kNearBlack};
    auto zar = ImageZAR::constructEmpty();
    // Opaque index 1, opaque index 200, a shadow pixel whose shadow index is 99.
    ASSERT_TRUE(readStream(*zar, streamForm(4, 3, 1, &shortPalette, 99, {0x09, 1, 200, 0x07, 255})).ok);
    EXPECT_EQ(zar->getPixel(Point{0, 0}), kNearBlack);
    EXPECT_EQ(zar->getPixel(Point{1, 0}), Color32::black);
    EXPECT_EQ(zar->getPixel(Point{2, 0}), (Color32{0, 0, 0, 255}));

    // A white target tells black that was drawn from a pixel left alone.
    auto target = makeRef<Image32>(Size{3, 1});
    for (int x = 0; x < 3; ++x)
        target->setPixel(Point{x, 0}, Color32::white);
    zar->copyTo(target.get(), Point{0, 0}, nullptr, nullptr);
    EXPECT_EQ(target->getPixel(Point{0, 0}), kNearBlack);
    EXPECT_EQ(target->getPixel(Point{1, 0}), Color32::black);
    // blend(black, white, 255): 255 x 0 / 256 + 0 = 0, alpha bits 0.
    EXPECT_EQ(target->getPixel(Point{2, 0}), (Color32{0, 0, 0, 0}));
}
