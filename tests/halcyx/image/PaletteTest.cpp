#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Palette.h"
#include "halcyx/image/PixelFormat.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/halcyx/image/TestPixelFormats.h"

using namespace halcyx;

namespace {

// Captures the warning channel for the life of the object.
class PaletteWarnings {
public:
    PaletteWarnings() : saved_(warningChannel.handler)
    {
        lines().clear();
        warningChannel.setHandler(&PaletteWarnings::handle);
    }
    ~PaletteWarnings() { warningChannel.setHandler(saved_); }
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> captured;
        return captured;
    }

private:
    static int32_t handle(const char* line)
    {
        lines().emplace_back(line);
        return 0;
    }
    ReportHandler saved_;
};

using imagetest::k565;
const PixelFormat kArgb(32, 0xFF0000, 0xFF00, 0xFF);

// A deterministic palette of n colours spread over the cube.
std::vector<Color32> spreadColours(uint32_t n)
{
    std::vector<Color32> colours(n);
    uint32_t x = 12345;
    for (Color32& c : colours) {
        x = x * 1103515245u + 12345u;
        c = Color32::fromValue(x | 0xFF000000u);
    }
    return colours;
}

RefPtr<Palette> blackAndWhite()
{
    RefPtr<Palette> p = makeRef<Palette>();
    p->setColors({Color32::black, Color32::white});
    return p;
}

} // namespace

TEST(Palette, BasicsAndGrayscale)
{
    RefPtr<Palette> p = makeRef<Palette>();
    EXPECT_EQ(p->className(), WideString("Palette"));
    EXPECT_EQ(p->memorySize(), 125u);
    EXPECT_TRUE(p->dirty());
    EXPECT_EQ(p->currentAdjusted(), nullptr);
    EXPECT_EQ(p->modulation(), ColorVector::white);
    EXPECT_EQ(p->blendAmount(), 0.0f);
    p->setGrayscale();
    ASSERT_EQ(p->size(), 256u);
    EXPECT_EQ(p->memorySize(), 125u + 1024u);
    EXPECT_EQ(p->color(0).value(), 0xFF000000u);
    EXPECT_EQ(p->color(0x80).value(), 0xFF808080u);
    EXPECT_EQ(p->color(255).value(), 0xFFFFFFFFu);
}

TEST(Palette, SwatchesAreTenPixelSquaresSixteenToARow)
{
    RefPtr<Palette> p = makeRef<Palette>();
    std::vector<Color32> colours;
    for (uint32_t i = 0; i < 18; ++i) {
        colours.push_back(Color32::rgb(static_cast<uint8_t>(10 * i + 5), 7, static_cast<uint8_t>(200 - i), 255));
    }
    p->setColors(colours);
    const Color32 background = Color32::rgb(1, 2, 3, 255);
    auto image = makeRef<Image32>(Size{170, 40});
    Image::Access access(image.get());
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 170; ++x) {
            image->setPixel(Point{x, y}, background);
        }
    }
    p->drawSwatches(*image, Point{5, 3});
    const struct {
        Point at;
        Color32 expect;
    } probes[] = {
        {{5, 3}, colours[0]},     {{14, 12}, colours[0]}, {{15, 3}, colours[1]},  {{155, 3}, colours[15]},
        {{164, 12}, colours[15]}, {{165, 3}, background}, {{5, 13}, colours[16]}, {{24, 22}, colours[17]},
        {{25, 13}, background},   {{4, 3}, background},   {{5, 2}, background},   {{5, 23}, background},
    };
    for (const auto& probe : probes) {
        EXPECT_EQ(image->getPixel(probe.at), probe.expect) << probe.at.x << "," << probe.at.y;
    }
    // Swatches beyond the image are cut to it.
    p->drawSwatches(*image, Point{-8, 35});
    EXPECT_EQ(image->getPixel(Point{0, 39}), colours[0]);
    EXPECT_EQ(image->getPixel(Point{2, 39}), colours[1]);
}

TEST(Palette, FindColourWithoutColoursGivesTheGreyLevel)
{
    RefPtr<Palette> p = makeRef<Palette>();
    EXPECT_EQ(p->findColor(Color32::red), 53u);
    EXPECT_EQ(p->findColor(Color32::white), 255u);
}

// Weights 30, 59, 11 on the channel differences before squaring. Blue 0,
// green 128, red 128: to black 128^2 x (900 + 3481) = 71,778,304; to white
// 127^2 x 4381 + 255^2 x 121 = 78,529,174, so black.
TEST(Palette, NearestColourByWeightedDistance)
{
    struct Case {
        const char* what;
        std::vector<Color32> colours;
        Color32 colour;
        uint32_t index;
    };
    const Case cases[] = {
        {"black and white", {Color32::black, Color32::white}, Color32::rgb(128, 128, 0), 0},
        {"green weighs most", {Color32::rgb(0, 60, 0), Color32::rgb(120, 0, 120)}, Color32::rgb(60, 0, 60), 1},
        {"equal distances: lower index", {Color32::rgb(0, 0, 10), Color32::rgb(0, 0, 30)}, Color32::rgb(0, 0, 20), 0},
        {"duplicates: lower index", {Color32::red, Color32::blue, Color32::blue}, Color32::blue, 1},
        {"alpha plays no part",
         {Color32::rgb(9, 9, 9, 0), Color32::rgb(10, 10, 10, 255)},
         Color32::rgb(10, 10, 10, 0),
         1},
    };
    PaletteWarnings warnings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Palette> p = makeRef<Palette>();
        p->setColors(c.colours);
        EXPECT_EQ(p->findColorExhaustive(c.colour), c.index);
        EXPECT_EQ(p->findColor(c.colour), c.index); // slow path
        p->beginLookup();
        EXPECT_EQ(p->findColor(c.colour), c.index); // through the table
        p->endLookup();
    }
    EXPECT_EQ(PaletteWarnings::lines().size(), std::size(cases));
}

TEST(Palette, SlowSearchWarnsOnEveryCall)
{
    PaletteWarnings warnings;
    RefPtr<Palette> p = makeRef<Palette>();
    std::vector<Color32> colours(300, Color32::black);
    colours[299] = Color32::rgb(1, 2, 3);
    p->setColors(colours);
    p->beginLookup(); // refused: more than 256 colours
    EXPECT_EQ(p->lookupCount(), 0);
    EXPECT_FALSE(p->hasLookupTable());
    EXPECT_EQ(p->findColor(Color32::rgb(1, 2, 3)), 299u); // all 300 searched
    EXPECT_EQ(p->findColor(Color32::rgb(1, 2, 3)), 299u);
    ASSERT_EQ(PaletteWarnings::lines().size(), 2u);
    EXPECT_NE(PaletteWarnings::lines()[0].find("Performance issue: call to findColor()"), std::string::npos);
    EXPECT_NE(PaletteWarnings::lines()[0].find("halcyx/image/"), std::string::npos);
    p->endLookup(); // the refused bracket: the count does not go below 0
    EXPECT_EQ(p->lookupCount(), 0);
}

// The table answers the exhaustive search at every cell centre it has filled:
// the candidate pruning of a box never loses the nearest colour.
TEST(Palette, LookupTableAgreesWithExhaustiveSearchAtCellCentres)
{
    for (uint32_t n : {1u, 2u, 17u, 256u}) {
        SCOPED_TRACE(n);
        RefPtr<Palette> p = makeRef<Palette>();
        p->setColors(spreadColours(n));
        p->beginLookup();
        for (uint32_t r6 = 0; r6 < 64; r6 += 3) {
            for (uint32_t g6 = 0; g6 < 64; g6 += 5) {
                for (uint32_t b5 = 0; b5 < 32; b5 += 2) {
                    Color32 centre = Color32::rgb(static_cast<uint8_t>(r6 * 4 + 2), static_cast<uint8_t>(g6 * 4 + 2),
                                                  static_cast<uint8_t>(b5 * 8 + 4));
                    // Ties too: candidates keep palette order, so the first of equals wins both ways.
                    ASSERT_EQ(p->findColor(centre), p->findColorExhaustive(centre))
                        << "centre " << std::hex << centre.value();
                }
            }
        }
        p->endLookup();
    }
}

TEST(Palette, LookupFillsWholeBoxesAndBracketsNest)
{
    RefPtr<Palette> p = blackAndWhite();
    p->beginLookup();
    p->beginLookup();
    EXPECT_EQ(p->lookupCount(), 2);
    const Color32 a = Color32::rgb(130, 140, 20);
    const Color32 sameBox = Color32::rgb(159, 128, 31); // red 128-159, green 128-159, blue 0-31
    const Color32 otherBox = Color32::rgb(160, 140, 20);
    EXPECT_EQ(p->lookupEntry(a), 0);
    EXPECT_EQ(p->lookupEntry(sameBox), 0);
    p->findColor(a);
    EXPECT_NE(p->lookupEntry(sameBox), 0); // filled with the first search in its box
    EXPECT_EQ(p->lookupEntry(otherBox), 0);
    EXPECT_EQ(p->findColor(sameBox), p->lookupEntry(sameBox) - 1u);

    // New colours while open: the table is emptied and refilled lazily.
    p->setColors({Color32::white, Color32::black});
    EXPECT_EQ(p->lookupEntry(a), 0);
    EXPECT_EQ(p->findColor(Color32::rgb(10, 10, 10)), 1u);

    p->endLookup();
    EXPECT_TRUE(p->hasLookupTable());
    p->endLookup();
    EXPECT_FALSE(p->hasLookupTable());
    EXPECT_EQ(p->lookupEntry(a), 0);
}

TEST(Palette, StreamForm)
{
    RefPtr<Palette> p = makeRef<Palette>();
    p->setColors({Color32::rgb(0, 0, 0, 255), Color32::rgb(255, 255, 255, 255)});
    RefPtr<StringFile> file = makeRef<StringFile>(String());
    {
        BOStream out(file.get(), true);
        p->writeColors(out);
        EXPECT_TRUE(out.good());
    }
    const uint8_t expected[] = {2, 0, 0, 0, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(file->text().length(), sizeof expected);
    EXPECT_EQ(std::memcmp(file->text().chars(), expected, sizeof expected), 0);

    file->seek(0);
    BIStream in(file.get(), true);
    RefPtr<Palette> back = makeRef<Palette>();
    back->beginLookup();
    back->setColors({Color32::red});
    back->findColor(Color32::red);
    back->readColors(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(back->colors(), p->colors());
    EXPECT_EQ(back->lookupEntry(Color32::red), 0); // emptied by the read
    back->endLookup();
}

// A count read from a file must fit the format's limit and what the file holds.
TEST(Palette, StreamCountsAreBounded)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool good;
        uint32_t colours;
    };
    const Case cases[] = {
        {"count beyond the file", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}, false, 1},
        {"count beyond the limit", {0x01, 0x00, 0x00, 0x01, 1, 2, 3, 4}, false, 1},
        {"one colour short", {2, 0, 0, 0, 1, 2, 3, 4}, false, 1},
        // passes the bound (which allows for a byte in the look-ahead), then the read
        // comes up short: the colours take the count, contents unspecified
        {"one byte short", {2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}, false, 2},
        {"truncated count", {2, 0}, false, 1},
        {"empty palette", {0, 0, 0, 0}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<StringFile> file =
            makeRef<StringFile>(String::fromBytes(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size()));
        BIStream in(file.get(), true);
        RefPtr<Palette> p = makeRef<Palette>();
        p->setColors({Color32::green});
        p->readColors(in);
        EXPECT_EQ(in.good(), c.good);
        EXPECT_EQ(p->size(), c.colours);
    }
}

TEST(Palette, MemoryForm)
{
    RefPtr<Palette> p = makeRef<Palette>();
    p->setColors({Color32::rgb(1, 2, 3, 4), Color32::rgb(5, 6, 7, 8)});
    std::vector<uint8_t> buffer(3 + p->memoryFormSize() + 2, 0xEE);
    size_t offset = 3;
    ASSERT_TRUE(p->writeToMemory(buffer, offset));
    EXPECT_EQ(offset, 3u + 12u);
    const uint8_t expected[] = {2, 0, 0, 0, 3, 2, 1, 4, 7, 6, 5, 8};
    EXPECT_EQ(std::memcmp(buffer.data() + 3, expected, sizeof expected), 0);
    EXPECT_EQ(buffer[15], 0xEE);

    RefPtr<Palette> back = makeRef<Palette>();
    offset = 3;
    ASSERT_TRUE(back->readFromMemory(buffer, offset));
    EXPECT_EQ(offset, 15u);
    EXPECT_EQ(back->colors(), p->colors());

    // Refused without touching anything: no room to write, a count beyond the
    // buffer, an offset past its end.
    size_t at = 6;
    EXPECT_FALSE(p->writeToMemory(buffer, at));
    EXPECT_EQ(at, 6u);
    const uint8_t lying[] = {3, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    at = 0;
    EXPECT_FALSE(back->readFromMemory(lying, at));
    EXPECT_EQ(at, 0u);
    EXPECT_EQ(back->size(), 2u);
    at = 100;
    EXPECT_FALSE(back->readFromMemory(lying, at));
    EXPECT_EQ(back->size(), 2u);
}

TEST(Palette, AdjustColour)
{
    struct Case {
        const char* what;
        ColorVector modulation;
        ColorVector blend;
        float blendAmount;
        ColorVector tint;
        float colorizeAmount;
        float desaturation;
        ColorVector in;
        ColorVector out;
    };
    const ColorVector w = ColorVector::white;
    const Case cases[] = {
        {"defaults leave the colour", w, w, 0, w, 0, 0, {0.2f, 0.4f, 0.6f}, {0.2f, 0.4f, 0.6f}},
        {"modulation", {0.5f, 1, 2}, w, 0, w, 0, 0, {0.2f, 0.4f, 0.6f}, {0.1f, 0.4f, 1.2f}},
        {"half blend to black", w, {0, 0, 0}, 0.5f, w, 0, 0, {0.2f, 0.4f, 0.6f}, {0.1f, 0.2f, 0.3f}},
        {"full colourise red turns white red", w, w, 0, {1, 0, 0}, 1, 1, {1, 1, 1}, {1, 0, 0}},
        {"and black stays black", w, w, 0, {1, 0, 0}, 1, 1, {0, 0, 0}, {0, 0, 0}},
        // lum = 0.212671 x 1 = 0.212671: full desaturation gives lum x tint
        {"desaturate red to grey", w, w, 0, w, 1, 1, {1, 0, 0}, {0.212671f, 0.212671f, 0.212671f}},
        // colourise, then blend, then modulate: 0.5 -> 0.25 -> 0.625 -> 0.3125
        {"all three in order",
         {0.5f, 0.5f, 0.5f},
         {1, 1, 1},
         0.5f,
         {0.5f, 0.5f, 0.5f},
         1,
         0,
         {0.5f, 0.5f, 0.5f},
         {0.3125f, 0.3125f, 0.3125f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Palette> p = makeRef<Palette>();
        p->setModulation(c.modulation);
        p->setBlendColor(c.blend, c.blendAmount);
        p->setColorize(c.tint, c.colorizeAmount, c.desaturation);
        ColorVector got = p->adjustColor(c.in);
        EXPECT_NEAR(got.r, c.out.r, 1e-6f);
        EXPECT_NEAR(got.g, c.out.g, 1e-6f);
        EXPECT_NEAR(got.b, c.out.b, 1e-6f);
    }
}

TEST(Palette, AdjustedPixelTables)
{
    RefPtr<Palette> p = makeRef<Palette>();
    p->setColors({Color32::rgb(255, 128, 8, 3), Color32::rgb(100, 50, 0)});
    p->setModulation(ColorVector(1.0f, 1.0f, 2.0f)); // blue doubled (and clamped)

    AdjustedPalette* e32 = p->selectAdjusted(kArgb);
    ASSERT_NE(e32, nullptr);
    EXPECT_EQ(e32->depth, 32);
    ASSERT_EQ(e32->count(), 2u);
    // 8 x 0.003921569 x 2 x 255 = 16.00000...: truncation keeps 16 (0x10); alpha 255
    EXPECT_EQ(e32->pixel32(0), 0xFFFF8010u);
    EXPECT_EQ(e32->pixel32(1), 0xFF643200u);
    EXPECT_EQ(p->adjustedColors()[0].value(), 0xFFFF8010u);

    AdjustedPalette* e16 = p->selectAdjusted(k565);
    EXPECT_NE(e16, e32);
    ASSERT_EQ(e16->count(), 2u);
    EXPECT_EQ(e16->pixel16(0), 0xFC02); // (255 >> 3) << 11 | (128 >> 2) << 5 | (16 >> 3)
    EXPECT_EQ(e16->pixels.size(), 4u);

    // Other depths get an empty table and leave the adjusted colours alone.
    PixelFormat eight;
    eight.bitsPerPixel = 8;
    AdjustedPalette* e8 = p->selectAdjusted(eight);
    EXPECT_TRUE(e8->pixels.empty());
    EXPECT_EQ(e8->count(), 0u);
    EXPECT_EQ(p->adjustedColors()[0].value(), 0xFFFF8010u);
}

TEST(Palette, SelectAdjustedReusesCurrentAndCache)
{
    RefPtr<Palette> p = makeRef<Palette>();
    p->setColors({Color32::rgb(200, 100, 50)});
    AdjustedPalette* first = p->selectAdjusted(kArgb);
    EXPECT_FALSE(p->dirty());
    // Storing the values already there keeps it clean; selecting again does nothing.
    p->setModulation(ColorVector::white);
    p->setBlendColor(ColorVector::white, 0.0f);
    p->setColorize(ColorVector::white, 0.0f, 0.0f);
    EXPECT_FALSE(p->dirty());
    EXPECT_EQ(p->selectAdjusted(kArgb), first);
    EXPECT_EQ(p->adjustedCache().size(), 1u);

    // A changed adjustment dirties; going back finds the cached entry.
    p->setModulation(ColorVector(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(p->dirty());
    AdjustedPalette* half = p->selectAdjusted(kArgb);
    EXPECT_NE(half, first);
    EXPECT_EQ(half->pixel32(0), 0xFF643219u); // 100, 50, 25
    p->setModulation(ColorVector::white);
    EXPECT_EQ(p->selectAdjusted(kArgb), first);
    EXPECT_EQ(p->adjustedCache().front().get(), first); // most recent first
    // resetColorAdjust always dirties, and the same values find the same entry.
    p->resetColorAdjust();
    EXPECT_TRUE(p->dirty());
    EXPECT_EQ(p->selectAdjusted(kArgb), first);
}

// Six adjustments in turn: the cache keeps five, the first is destroyed.
// Reuse shows in the pixel values: the colours are changed after the
// entries were built, so a reused entry keeps the old colour and a rebuilt
// one shows the new.
TEST(Palette, CacheKeepsFiveMostRecentlyUsed)
{
    RefPtr<Palette> p = makeRef<Palette>();
    p->setColors({Color32::rgb(200, 200, 200)});
    auto select = [&](int k) {
        p->setBlendColor(ColorVector::black, 0.1f * static_cast<float>(k + 1));
        return p->selectAdjusted(kArgb);
    };
    std::vector<AdjustedPalette*> entries;
    for (int k = 0; k < 6; ++k) {
        entries.push_back(select(k));
    }
    EXPECT_EQ(p->adjustedCache().size(), 5u);
    for (const auto& cached : p->adjustedCache()) {
        EXPECT_NE(cached->modulationBlend[6], 0.1f); // the first one's blend amount is gone
    }
    EXPECT_EQ(entries[1]->pixel32(0) & 0xFF, 160u); // 200 blended 0.2 towards black

    p->setColors({Color32::rgb(100, 100, 100)});
    AdjustedPalette* second = select(1);
    EXPECT_EQ(second, entries[1]);              // reused, not rebuilt
    EXPECT_EQ(second->pixel32(0) & 0xFF, 160u); // still from the old colour
    EXPECT_EQ(p->adjustedCache().front().get(), second);

    AdjustedPalette* firstAgain = select(0); // rebuilt from the new colour
    EXPECT_NE(firstAgain, entries[1]);
    EXPECT_EQ(firstAgain->pixel32(0) & 0xFF, 90u); // 100 blended 0.1 towards black
    EXPECT_EQ(p->adjustedCache().size(), 5u);

    p->dropAdjustedPalettes();
    EXPECT_EQ(p->currentAdjusted(), nullptr);
    EXPECT_TRUE(p->adjustedCache().empty());
}
