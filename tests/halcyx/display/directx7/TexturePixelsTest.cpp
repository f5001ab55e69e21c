/*
 * Checks the texture side's plain computations on small hand-made inputs: downscaling,
 * premultiplying, packing into texel formats, glyph layout, the stipple, texture coordinates, the
 * hash pool and the reading of device caps. No display is opened; textures are made with a null
 * first argument and have no surface. Expected values are exact bytes and positions, so a change
 * of rounding shows up as a failure. Tests that expect warnings hold a CapturedWarnings object,
 * which diverts the warning channel into one list shared by the whole file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyx/display/directx7/DD7RenderState.h"
#include "halcyx/display/directx7/DD7Texture.h"
#include "halcyx/display/directx7/DD7TexturePixels.h"
#include "halcyx/display/directx7/HashPool.h"
#include "halcyx/memory/ErrorReport.h"

using namespace halcyx;

namespace {

// The handler is a plain function that receives only the line, so the list has to be reachable
// without an object. It is created on first use.
std::vector<std::string>& warnings()
{
    static std::vector<std::string> list;
    return list;
}

int32_t keepWarning(const char* line)
{
    warnings().push_back(line);
    return 0;
}

// Warnings captured for the time of a test.
class CapturedWarnings {
public:
    // The old handler is saved before it is replaced, and the destructor puts it back even when an
    // assertion leaves the test early. The list is emptied here, so a second instance inside the
    // scope of a first would discard the lines caught so far.
    CapturedWarnings() : saved_(warningChannel.handler)
    {
        warnings().clear();
        warningChannel.setHandler(keepWarning);
    }
    ~CapturedWarnings() { warningChannel.setHandler(saved_); }
    // Looks for a fragment in any line caught since construction, so callers can leave out the
    // prefix.
    bool saw(const std::string& text) const
    {
        for (const std::string& w : warnings())
            if (w.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    ReportHandler saved_;
};

} // namespace

TEST(TexturePixels, DownscalingWeighsColoursByAlpha)
{
    // White, white over red, red with alphas 255, 255, 0, 0: white at alpha 127.
    const uint32_t block[4] = {0xffffffffu, 0xffffffffu, 0x00ff0000u, 0x00ff0000u};
    int32_t w = 0, h = 0;
    std::vector<uint32_t> out = downscalePixels(block, 2, 2, 2, 1, w, h);
    ASSERT_EQ(out.size(), 1u);
    // Alpha is the plain mean, (255 + 255 + 0 + 0) / 4 = 127 after truncation. Colour is weighted
    // by alpha, so the two red pixels count for nothing; an unweighted mean would pull green and
    // blue down to 127.
    EXPECT_EQ(w, 1);
    EXPECT_EQ(out[0], 0x7fffffffu);
    // A transparent block gives transparent black; partial blocks at the edges are dropped.
    const uint32_t clear[6] = {0x00ffffffu, 0x00ffffffu, 0xff102030u, 0x00ffffffu, 0x00ffffffu, 0xff102030u};
    // Three pixels wide and two high, halved: 3 >> 1 leaves one column, and the opaque third
    // column is dropped. The remaining block has an alpha sum of zero, which must not be divided
    // by.
    out = downscalePixels(clear, 3, 3, 2, 1, w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(out, std::vector<uint32_t>{0u});
}

TEST(TexturePixels, MostlyTranslucentPicturesArePremultipliedFromElevenPercentOn)
{
    for (const int translucent : {10, 11}) {
        std::vector<uint32_t> pixels(100, 0xff808080u);
        // The stride of 9 keeps the last index at 10 * 9 = 90, inside the 100 pixels. Pixel 0 is
        // always translucent and pixel 1 always opaque, which the checks below rely on.
        for (int i = 0; i < translucent; ++i)
            pixels[static_cast<size_t>(i) * 9] = 0x80ff4020u;
        const bool done = premultiplyTranslucentPixels(pixels.data(), 10, 10, 10);
        EXPECT_EQ(done, translucent == 11);
        // The numbers fit colour * alpha / 256, truncated: 255 * 128 / 256 = 127 (7f) and 64 * 128
        // / 256 = 32 (20). Alpha itself becomes 255. Opaque pixels are scaled too, so 128 * 255 /
        // 256 gives 127, one step darker.
        EXPECT_EQ(pixels[0], done ? 0xff7f2010u : 0x80ff4020u);
        EXPECT_EQ(pixels[1], done ? 0xff7f7f7fu : 0xff808080u);
    }
}

TEST(TexturePixels, PackingDropsLowBitsAndClearsTheRestOfTheSurface)
{
    const TextureFormat f4444 = TextureFormat::fromLayout(platform::texelLayout(platform::TexelFormat::argb4444));
    EXPECT_EQ(f4444.bytesPerTexel, 2);
    EXPECT_EQ(f4444.alphaBits, 4);
    EXPECT_EQ(f4444.alphaShift, 12);
    const TextureFormat f565 = TextureFormat::fromLayout(platform::texelLayout(platform::TexelFormat::rgb565));
    EXPECT_EQ(f565.alphaBits, 0);
    // Without alpha bits the shift reads 32, which is outside the bit positions 0 to 31 of a
    // 32-bit pixel.
    EXPECT_EQ(f565.alphaShift, 32);
    const uint32_t pixels[2] = {0x89abcdefu, 0xfff00f0fu};
    // Three texels by two rows at two bytes each. The filler byte is neither zero nor an expected
    // result, so bytes the packing skips are noticed.
    std::vector<uint8_t> texels(3 * 2 * 2, 0xee);
    packTexturePixels(f4444, pixels, 2, 2, 1, texels.data(), 6, 3, 2);
    // The low byte comes first in memory. Each channel keeps its upper four bits: 89 ab cd ef
    // becomes 8 a c e.
    EXPECT_EQ(texels[0] | texels[1] << 8, 0x8ace);
    EXPECT_EQ(texels[2] | texels[3] << 8, 0xff00);
    for (size_t i = 4; i < texels.size(); ++i)
        EXPECT_EQ(texels[i], 0) << i;
    // The picture is one pixel wide in rows of two, so only the first pixel is packed. Its
    // channels become 21, 51 and 29, which makes 0xae7d; its alpha is lost.
    packTexturePixels(f565, pixels, 2, 1, 1, texels.data(), 6, 1, 1);
    EXPECT_EQ(texels[0] | texels[1] << 8, ((0xab >> 3) << 11) | ((0xcd >> 2) << 5) | (0xef >> 3));
}

TEST(TexturePixels, GlyphCellsEndAtTheirMagentaMarkers)
{
    std::vector<uint32_t> row(30, 0xff000000u);
    row[9] = row[19] = 0x00ff00ffu; // alpha does not matter
    row[0] = 0xffff00ffu;           // column 0 is never a marker
    EXPECT_EQ(findGlyphColumns(row.data(), 30), (std::vector<int32_t>{0, 10, 20, 30}));
    // A marker in the last column ends the cell at 30, where the row ends anyway, so no empty
    // fourth cell may appear.
    row[29] = 0xffff00ffu;
    EXPECT_EQ(findGlyphColumns(row.data(), 30), (std::vector<int32_t>{0, 10, 20, 30}));

    // Three cells of 10 on an image 6 high: rows 24 + 2 wide, so two cells in
    // the first row with an empty column between them, the third below.
    FontGlyphLayout layout = packFontGlyphs({0, 10, 20, 30}, 6);
    ASSERT_EQ(layout.cellX.size(), 3u);
    EXPECT_TRUE(layout.complete);
    EXPECT_EQ(layout.width, 26);
    // The first cell covers columns 1 to 10, column 11 stays empty and the second covers 12 to 21.
    // A third at 23 would reach 32, past the width of 26, so it starts a new row. Rows advance by
    // the image height: 1, 7, and 13 as the used height.
    EXPECT_EQ(layout.cellX, (std::vector<int32_t>{1, 12, 1}));
    EXPECT_EQ(layout.cellY, (std::vector<int32_t>{1, 1, 7}));
    EXPECT_EQ(layout.usedHeight, 13);
    // A cell much wider than the average still fits inside the rows.
    layout = packFontGlyphs({0, 1, 2, 3, 200}, 4);
    ASSERT_EQ(layout.cellX.size(), 4u);
    for (size_t c = 0; c < layout.cellX.size(); ++c) {
        // The cell widths are 1, 1, 1 and 197, an average of 50. Checking the right edge of each
        // cell catches a row width taken from the average alone.
        const int32_t width = c == 3 ? 197 : 1;
        EXPECT_LE(layout.cellX[c] + width, layout.width);
        EXPECT_LE(layout.cellY[c] + 3, layout.plannedHeight);
    }
}

TEST(TexturePixels, TheStippleAlternatesStartingTransparentOnEvenRows)
{
    const std::vector<uint32_t> s = makeStippleImage();
    ASSERT_EQ(s.size(), 256u * 256u);
    EXPECT_EQ(s[0], 0u);
    EXPECT_EQ(s[1], 0xff000000u);
    EXPECT_EQ(s[256], 0xff000000u);
    EXPECT_EQ(s[2 * 256], 0u);
    EXPECT_EQ(nextPowerOfTwo(0), 1u);
    EXPECT_EQ(nextPowerOfTwo(100), 128u);
    // The next power, 2 to the 32nd, does not fit in 32 bits, so the result stops at the highest
    // one that does. Above that limit it is smaller than the argument.
    EXPECT_EQ(nextPowerOfTwo(0x80000001u), 0x80000000u);
}

TEST(DD7TextureRecord, CoordinatesFollowPictureSurfaceAndShift)
{
    // A 48 by 20 picture on a 64 by 32 surface with shift 1: the limits are 48/64 and 20/32, while
    // the shift doubles the width to 96 and halves the texel step to 1/128.
    RefPtr<DD7Texture> t = makeRef<DD7Texture>(nullptr, 48, 20, 64, 32, 1);
    EXPECT_FLOAT_EQ(t->uMax, 0.75f);
    EXPECT_FLOAT_EQ(t->vMax, 0.625f);
    EXPECT_FLOAT_EQ(t->texelU, 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(t->scaledTexelU, 1.0f / 128.0f);
    EXPECT_EQ(t->scaledWidth, 96);
    EXPECT_FLOAT_EQ(t->halfScale, 1.0f);
    EXPECT_EQ(t->memorySize(), 4u);
    EXPECT_EQ(t->className().toUtf8(), "DD7Texture");
    EXPECT_FALSE(t->hasSurface());
    EXPECT_FLOAT_EQ(makeRef<DD7Texture>(nullptr, 8, 8, 8, 8, 0)->halfScale, 0.0f);
}

TEST(TexturePool, KeysAreFiledOnceAndChainsFindTheLatestFirst)
{
    CapturedWarnings captured;
    HashPool pool;
    EXPECT_EQ(pool.flush(), 0);
    // Before init there are no buckets to file into, so add answers -1; a duplicate key answers 0
    // and a filed one 1.
    EXPECT_EQ(pool.add(1, std::make_unique<TextureSlots>()), -1);
    EXPECT_TRUE(captured.saw("halcyx/display/directx7/dd7_texture(81): warning: Attempt to put into uninitialised "
                             "HashPool\n"));

    pool.init(7);
    auto first = std::make_unique<TextureSlots>();
    // Taken before the move empties the unique_ptr. The pool owns the slots from then on, so this
    // pointer must not be followed after the flush.
    TextureSlots* kept = first.get();
    EXPECT_EQ(pool.add(5, std::move(first)), 1);
    EXPECT_EQ(pool.add(5, std::make_unique<TextureSlots>()), 0);
    EXPECT_TRUE(captured.saw("halcyx/display/directx7/dd7_texture(95): warning: Key already present on add\n"));
    EXPECT_EQ(pool.find(5), kept);
    EXPECT_EQ(pool.add(12, std::make_unique<TextureSlots>()), 1);
    EXPECT_EQ(pool.find(99), nullptr);
    // 5 and 12 share a bucket: the later one heads the chain.
    std::vector<uint32_t> order;
    pool.forEach([&](uint32_t key, TextureSlots*) { order.push_back(key); });
    EXPECT_EQ(order, (std::vector<uint32_t>{12, 5}));

    // A tile's slots hold its textures; releasing them empties the slots.
    RefPtr<DD7Texture> texture = makeRef<DD7Texture>(nullptr, 4, 4, 4, 4, 0);
    kept->textures.assign(3, nullptr);
    kept->textures[1] = texture;
    EXPECT_EQ(texture->refCount(), 2);
    // The result counts released textures and not slots: three slots, one of them filled, give 1.
    EXPECT_EQ(kept->releaseAll(), 1);
    EXPECT_EQ(texture->refCount(), 1);

    // The flush answers with the 7 that init was given, not with the two entries it dropped. The
    // entry count still reads 2 afterwards, so it does not tell whether the pool is empty.
    EXPECT_EQ(pool.flush(), 7);
    EXPECT_EQ(pool.find(5), nullptr);
    EXPECT_EQ(pool.entryCount(), 2);
    // Flushed, the pool takes the same keys again.
    EXPECT_EQ(pool.add(5, std::make_unique<TextureSlots>()), 1);
}

TEST(RenderStateRecord, TheProjectionAndTheCapsAreReadAsTheDeviceSaysThem)
{
    const ProjectionMatrix m = makeProjection(800.0f, 600.0f, 256.0f, 12000.0f);
    // Twice the third argument over the width: 2 * 256 / 800 = 0.64. The height follows the same
    // pattern one line below.
    EXPECT_FLOAT_EQ(m[0][0], 0.64f);
    EXPECT_FLOAT_EQ(m[1][1], 512.0f / 600.0f);
    EXPECT_FLOAT_EQ(m[2][3], 1.0f);
    EXPECT_FLOAT_EQ(m[3][3], 0.0f);

    AdapterCaps caps;
    caps.surfaceCaps = kSurfaceCapsZBuffer;
    caps.caps2 = kCaps2No2DDuring3DScene;
    Device3DDescription device;
    device.triangleCaps.maxSimultaneousTextures = 2;
    device.triangleCaps.alphaCompareGreater = true;
    device.triangleCaps.alphaGouraudBlend = true;
    DD7RenderState rs;
    // Set beforehand to show that readCaps clears old values and does not merely add new ones.
    rs.spare.fill(true);
    rs.readCaps(caps, device);
    EXPECT_TRUE(rs.zBufferSurfaces);
    EXPECT_TRUE(rs.no2DDuring3DScene);
    EXPECT_TRUE(rs.dualTexture);
    EXPECT_TRUE(rs.alphaTestCapable);
    EXPECT_TRUE(rs.alphaShading);
    EXPECT_FALSE(rs.spare[0]);
    // Reading the caps again must also take a capability away: with one simultaneous texture, the
    // dualTexture flag set above has to fall.
    device.triangleCaps.maxSimultaneousTextures = 1;
    rs.readCaps(caps, device);
    EXPECT_FALSE(rs.dualTexture);
    EXPECT_STREQ(DD7RenderState::blockName(ShadeFAlpha), "shade falpha");
    EXPECT_STREQ(DD7RenderState::blockName(DualAlphaV3), "v3");
}
