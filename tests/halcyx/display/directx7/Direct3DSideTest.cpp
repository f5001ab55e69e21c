/*
 * Exercises the Direct3D half of the DirectDraw 7 display: the probe of the device's abilities,
 * the render state blocks, texture creation and restoration, and the mix of 3D and software
 * pictures on the screen. Most tests open a display through the fixture, with bits and sometimes
 * texture memory chosen, then either change its recorded abilities or draw and read pixels back.
 * Display system settings have to be changed before open, because the display takes its abilities
 * from them while it is built. The last test needs no open display and looks at how the devices
 * are listed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/halcyx/display/directx7/HardwareDisplayFixture.h"
#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/directx7/DD7DisplayDevice.h"
#include "halcyx/display/directx7/DD7Init.h"
#include "halcyx/image/Image32.h"
#include "halcyx/render/Render.h"
#include "halcyx/render/RenderDevice.h"
#include "platform/HardwareCanvas.h"

using namespace halcyx;
using namespace displaytest;

namespace {

// Adds textured drawing to the hardware fixture. The display passed in must have a 3D device.
class Direct3DSideTest : public HardwareDisplayTest {
protected:
    // Draws the texture 1:1 at (x, y) with the plain texture block.
    static void drawTexture(DD7Display& d, DD7Texture& texture, float x, float y)
    {
        platform::HardwareCanvas& device = *d.device3D();
        // apply answers true when a block is refused, so false is the success looked for here and
        // in the tests below.
        ASSERT_FALSE(d.renderState().apply(device, Tex));
        device.setTexture(0, texture.surface.get());
        // The quad has the size of the picture, not of the surface, which may be larger. uMax and
        // vMax end the texture coordinates at the picture's edge, so the padding is not drawn and
        // one texel covers one pixel.
        const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
        const uint32_t white = 0xffffffffu;
        // A fan needs its corners in order around the edge: top left, top right, bottom right,
        // bottom left. White at full alpha leaves the texture's colours unchanged when they are
        // modulated.
        const std::vector<platform::CanvasVertex> quad{{x, y, 0, white, 0, 0},
                                                       {x + w, y, 0, white, texture.uMax, 0},
                                                       {x + w, y + h, 0, white, texture.uMax, texture.vMax},
                                                       {x, y + h, 0, white, 0, texture.vMax}};
        ASSERT_TRUE(device.draw(platform::CanvasPrimitive::triangleFan, quad));
    }
};

// The hardware render's device as the display knows it: by its name.
class HardwareRenderDevice : public RenderDevice {
public:
    // The tests build their render by hand and pass this device to it, so nothing has to be
    // created here.
    RefPtr<Render> createRender(Display*) override { return nullptr; }
    bool isHardware() const override { return true; }
    WideString name() const override { return WideString("DirectX7_Render"); }
};

// A render of that device over a view that draws nothing itself.
class ViewRender : public Render {
public:
    // The view is set at construction, so it is already in place when the render is attached to a
    // display.
    ViewRender(RenderDevice* device, const Rect& view) : Render(device) { setViewportRect(view); }
    void drawTile(TileRenderInfo&) override {}
    void preloadTiles(Status*) override {}
    float tileHitTest(uint16_t, const Point&) override { return 0.0f; }
    void drawSprite(SpriteRenderInfo&) override {}
    float spriteHitTest(const SpriteRenderInfo&, const Point&) override { return 0.0f; }
    void drawBox3D(const IntegerBox&, const IsoProjection&, const ColorVector&, bool) override {}
    void drawString(DrawContext&, Style*, const WideString&, const Point&, const ColorVector&) override {}
    void drawSpriteTinted(DrawContext&, SpriteRenderInfo&) override {}
    void purge() override {}
};

// A picture with a different colour at every pixel, opaque.
RefPtr<Image32> patternImage(int32_t width, int32_t height, int32_t seed)
{
    RefPtr<Image32> image = makeRef<Image32>(Size{width, height});
    drawPattern(*image, seed);
    return image;
}

} // namespace

TEST_F(Direct3DSideTest, TheStateProbeRecordsWhatTheCanvasCanDo)
{
    DD7Display* d = open(0);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->device3D());
    EXPECT_EQ(d->lastResult(), DD7Display::kResultSuccess);
    const platform::CanvasCaps& caps = d->device3D()->caps();
    const DD7RenderState& rs = d->renderState();
    // No alpha test, one texture stage, no depth buffer: so no stipple texture.
    EXPECT_FALSE(rs.alphaTestCapable);
    EXPECT_FALSE(rs.dualTexture);
    EXPECT_FALSE(rs.zBufferSurfaces);
    EXPECT_FALSE(d->hasZBuffer());
    EXPECT_EQ(d->stippleTexture(), nullptr);
    ASSERT_TRUE(d->validationTexture());
    EXPECT_TRUE(d->validationTexture()->hasSurface());
    EXPECT_FALSE(d->device3D()->state().alphaTest);
    EXPECT_EQ(d->device3D()->state().alphaFunc, platform::CanvasCompare::always);
    EXPECT_FALSE(d->textureFormats().empty());
    EXPECT_TRUE(d->luminanceAlphaFormats().empty());
    EXPECT_EQ(d->viewport3D(), (Rect{0, 0, 800, 600}));
    // The expected value is 512 / 800 = 0.64.
    EXPECT_FLOAT_EQ(d->projection()[0][0], 2.0f * 256.0f / 800.0f);
    // The expected value is -3072000 / 11744, about -261.58.
    EXPECT_FLOAT_EQ(d->projection()[3][2], -256.0f * 12000.0f / (12000.0f - 256.0f));

    // Additive blending differs between canvases, so the four plain additive blocks follow the
    // capability instead of a fixed answer.
    const bool add = caps.additiveBlend;
    const bool expected[kRenderStateBlockCount] = {
        true,  true,  true, add, // tex, tex A, tex gA, tex add
        true,  true,  true, add, // gtex, gtex A, gtex gA, gtex add
        true,                    // gtex add alpha: the standard additive mode
        true,  add,              // shade, shade add
        false,                   // shade falpha: colour from the vertices, alpha from a bound texture
        true,                    // shade valpha
        false, false, false};    // the dual-texture blocks need a second stage
    // Block numbers start at 1, and None is not among those tested, so block n is compared with
    // entry n - 1.
    for (int32_t block = 1; block <= kRenderStateBlockCount; ++block)
        EXPECT_EQ(rs.isAllowed(block), expected[block - 1]) << DD7RenderState::blockName(block);
    EXPECT_EQ(rs.current, None);
    EXPECT_TRUE(d->additiveAlpha());
}

TEST_F(Direct3DSideTest, ABlockIsIssuedOnlyWhenItChangesAndARefusedOneChangesNothing)
{
    DD7Display* d = open(0);
    ASSERT_TRUE(d);
    platform::HardwareCanvas& device = *d->device3D();
    DD7RenderState& rs = d->renderState();
    // The canvas counts its state calls. Comparing the count before and after shows whether a
    // block was really issued, which the state alone could not show for a repeated block.
    int64_t calls = device.stateCalls();
    EXPECT_FALSE(rs.apply(device, GTexA));
    EXPECT_EQ(rs.current, GTexA);
    EXPECT_GT(device.stateCalls(), calls);
    EXPECT_TRUE(device.state().blend);
    EXPECT_EQ(device.state().stages[0].colourOp, platform::CanvasOp::modulate);

    // The same block a second time succeeds without a single call to the canvas.
    calls = device.stateCalls();
    EXPECT_FALSE(rs.apply(device, GTexA));
    EXPECT_EQ(device.stateCalls(), calls);
    // Refused: answers true, current and the device stay.
    EXPECT_TRUE(rs.apply(device, DualAlphaV1));
    EXPECT_EQ(rs.current, GTexA);
    EXPECT_EQ(device.stateCalls(), calls);
    // None forgets the block in force: the same block is issued again.
    EXPECT_FALSE(rs.apply(device, None));
    EXPECT_EQ(device.stateCalls(), calls);
    EXPECT_FALSE(rs.apply(device, GTexA));
    EXPECT_GT(device.stateCalls(), calls);
    // Shade leaves the blend factors as they are.
    EXPECT_FALSE(rs.apply(device, Shade));
    EXPECT_FALSE(device.state().blend);
    // The source factor is left over from GTexA. Code that turns blending on after Shade therefore
    // cannot count on default factors.
    EXPECT_EQ(device.state().sourceBlend, platform::CanvasBlend::srcAlpha);
}

// A depth buffer is required when the device lists Z buffer surfaces and cannot remove hidden
// surfaces without one. The canvas has none, so that combination is the one that fails to open;
// the other two open without a depth buffer.
TEST_F(Direct3DSideTest, TheDepthBufferFollowsTheDevicesCapsAndFailsWhenTheCanvasHasNone)
{
    struct Case {
        bool zBufferSurfaces;
        bool zBufferlessHSR;
        bool builds;
    };
    for (const Case c : {Case{false, false, true}, Case{true, true, true}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.zBufferSurfaces << c.zBufferlessHSR);
        // Puts back the capabilities the previous case changed. The adapter reference is taken
        // after it, since the reset may replace the list.
        resetDisplaySystem();
        AdapterDescription& adapter = displaySystem().adapters[0];
        if (c.zBufferSurfaces)
            adapter.hardwareCaps.surfaceCaps |= kSurfaceCapsZBuffer;
        adapter.devices3D[0].triangleCaps.zBufferlessHSR = c.zBufferlessHSR;
        reports().clear();
        // Opened after the adapter is altered, because the display reads the capabilities as it is
        // built.
        DD7Display* d = open(0);
        if (c.builds) {
            ASSERT_TRUE(d);
            EXPECT_FALSE(d->hasZBuffer());
            EXPECT_EQ(d->stippleTexture(), nullptr);
        } else {
            EXPECT_EQ(d, nullptr);
            // open gave no pointer, but the fixture still holds the display, so its result code
            // and missing 3D device can be looked at.
            auto* dd7 = static_cast<DD7Display*>(display_.get());
            EXPECT_EQ(dd7->lastResult(), DD7Display::kResultZBuffer);
            EXPECT_TRUE(reported("halcyx/display/directx7/dd7_display(908): warning: Failed to create Z buffer\n"));
            EXPECT_EQ(dd7->device3D(), nullptr);
        }
        // Releases the display before the next pass resets the system it was opened on.
        display_ = nullptr;
    }
}

TEST_F(Direct3DSideTest, TextureMemoryTiersSetLowColourAndReduction)
{
    struct Case {
        uint64_t memory;
        int32_t bits;
        bool low;
        int32_t reduction;
    };
    // Little memory brings both low colour and smaller textures: 6 MiB gives a reduction of 1 and
    // 3 MiB gives 2. With 50 MiB nothing is reduced, but a 16-bit display still takes low colour.
    for (const Case c : {Case{6 * kMiB, 32, true, 1}, Case{3 * kMiB, 32, true, 2}, Case{50 * kMiB, 16, true, 0},
                         Case{50 * kMiB, 32, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.memory / kMiB << " MB at " << c.bits);
        resetDisplaySystem();
        DD7Display* d = open(c.bits, c.memory);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->lowTextureMemory(), c.low);
        EXPECT_EQ(d->textureReduction(), c.reduction);
        // Textures then take the 4-bit formats and are made smaller.
        std::vector<uint32_t> pixels(64 * 64, 0xff808080u);
        RefPtr<DD7Texture> t = d->createTextureFromPixels(pixels.data(), 64, 64, 64, 0);
        ASSERT_TRUE(t);
        // No flags are passed, so the display's reduction applies in full. Each step halves the
        // sides: 64 becomes 32 at shift 1.
        EXPECT_EQ(t->shift, c.reduction);
        EXPECT_EQ(t->surface->layout().format,
                  c.low ? platform::TexelFormat::argb4444 : platform::TexelFormat::argb8888);
        display_ = nullptr;
    }
}

TEST_F(Direct3DSideTest, TextureSurfacesFollowTheDeviceRules)
{
    DD7Display* d = open(32);
    ASSERT_TRUE(d);
    DD7RenderState& rs = d->renderState();
    // The first group of fields sets the device's rules and the request. The second, from
    // surfaceWidth on, is the expected result, where a surface width of 0 means that no texture is
    // made.
    struct Case {
        int32_t width, height;
        bool pow2, square;
        int32_t reduction, maxWidth, maxHeight;
        uint32_t flags;
        int32_t surfaceWidth, surfaceHeight, shift, pictureWidth, pictureHeight;
    };
    const uint32_t full = DD7Display::kTextureFullSize;
    // In order: sides rounded up to powers of two (100 by 50 becomes 128 by 64); then made square
    // as well; a reduction of 1 halving 64 to 32; the full-size flag overriding that reduction; a
    // height of 64 over the limit of 32, which shrinks the picture by one step; and a full-size
    // picture wider than the limit, which is refused since it may not be shrunk.
    const Case cases[] = {
        {100, 50, true, false, 0, 2048, 2048, full, 128, 64, 0, 100, 50},
        {100, 50, true, true, 0, 2048, 2048, full, 128, 128, 0, 100, 50},
        {64, 64, false, false, 1, 2048, 2048, 0, 32, 32, 1, 32, 32},
        {64, 64, false, false, 1, 2048, 2048, full, 64, 64, 0, 64, 64},
        {256, 64, false, false, 0, 256, 32, 0, 256, 32, 1, 128, 32},
        {300, 10, false, false, 0, 256, 256, full, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " flags " << c.flags);
        // One display serves all the cases, so each rule is written again on every pass. Leaving
        // one out would let the previous case's value through.
        rs.pow2Textures = c.pow2;
        rs.squareTexturesOnly = c.square;
        rs.maxTextureWidth = c.maxWidth;
        rs.maxTextureHeight = c.maxHeight;
        d->setTextureReduction(c.reduction);
        std::vector<uint32_t> pixels(static_cast<size_t>(c.width) * c.height, 0xff40c020u);
        // The second 'width' is the row length of the pixel buffer, here without padding.
        RefPtr<DD7Texture> t = d->createTextureFromPixels(pixels.data(), c.width, c.width, c.height,
                                                          c.flags | DD7Display::kTextureNoPremultiply);
        if (c.surfaceWidth == 0) {
            EXPECT_FALSE(t);
            continue;
        }
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->surface);
        EXPECT_EQ(t->surface->width(), c.surfaceWidth);
        EXPECT_EQ(t->surface->height(), c.surfaceHeight);
        EXPECT_EQ(t->shift, c.shift);
        EXPECT_EQ(t->width, c.pictureWidth);
        EXPECT_EQ(t->height, c.pictureHeight);
        // The picture, then nothing right of it and below it.
        EXPECT_EQ(t->surface->argbAt(c.pictureWidth - 1, c.pictureHeight - 1), 0xff40c020u);
        // Padding exists only where the surface is larger than the picture. When the sizes match,
        // this texel would lie outside the surface.
        if (c.pictureWidth < c.surfaceWidth) {
            EXPECT_EQ(t->surface->argbAt(c.pictureWidth, 0), 0u);
        }
        if (c.pictureHeight < c.surfaceHeight) {
            EXPECT_EQ(t->surface->argbAt(0, c.surfaceHeight - 1), 0u);
        }
    }
    // Five of the six cases made a texture. The loop's own references are gone by now, so the
    // count does not depend on them.
    EXPECT_GE(d->textureCount(), 5);
}

TEST_F(Direct3DSideTest, FourBitTexturesAreDitheredUnlessAskedNotTo)
{
    DD7Display* d = open(32);
    ASSERT_TRUE(d);
    // A smooth grey ramp, which 4 bits per channel can only show in steps.
    const int32_t w = 64, h = 16;
    std::vector<uint32_t> ramp(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Runs from 3 at the left to 63 * 4 + 3 = 255 at the right. All rows are alike, so a
            // difference between rows in the result can only come from dithering.
            const uint32_t v = static_cast<uint32_t>(x * 4 + 3);
            ramp[static_cast<size_t>(y) * w + x] = 0xff000000u | v << 16 | v << 8 | v;
        }
    const uint32_t flags = DD7Display::kTextureFourBitColour | DD7Display::kTextureFullSize;
    // The mean error of a column's 4-bit values over its rows.
    const auto columnError = [&](DD7Texture& t, int32_t x) {
        // Compares the average of the column's 16 rows with the exact grey. Column 5 holds 23; cut
        // to its high four bits that is 16, an error of -7. Dithering mixes 16 and 32 over the
        // rows and brings the average closer. The mask takes the high half of the blue byte, which
        // stands for all three equal channels.
        double sum = 0;
        for (int32_t y = 0; y < h; ++y)
            sum += static_cast<double>(t.surface->argbAt(x, y) & 0xf0);
        return sum / h - static_cast<double>(x * 4 + 3);
    };
    // Separate copies, so that both textures start from the same ramp even if the first call
    // alters its buffer.
    std::vector<uint32_t> a = ramp, b = ramp;
    RefPtr<DD7Texture> plain = d->createTextureFromPixels(a.data(), w, w, h, flags | DD7Display::kTextureNoDither);
    RefPtr<DD7Texture> dithered = d->createTextureFromPixels(b.data(), w, w, h, flags);
    ASSERT_TRUE(plain && dithered);
    EXPECT_EQ(plain->surface->layout().format, platform::TexelFormat::argb4444);
    double plainError = 0, ditheredError = 0;
    bool rowsDiffer = false;
    for (int32_t x = 0; x < w; ++x) {
        plainError += std::abs(columnError(*plain, x));
        ditheredError += std::abs(columnError(*dithered, x));
        // Looks at two neighbouring rows with equal source colours. One differing column is
        // enough.
        rowsDiffer = rowsDiffer || dithered->surface->argbAt(x, 0) != dithered->surface->argbAt(x, 1);
        // Without dithering the texel is the value with its low bits dropped.
        EXPECT_EQ(plain->surface->argbAt(x, 5) & 0xf0, static_cast<uint32_t>(x * 4 + 3) & 0xf0);
    }
    EXPECT_TRUE(rowsDiffer);
    // Half the plain error is a loose limit: it proves the benefit without fixing a particular
    // dither pattern.
    EXPECT_LT(ditheredError, plainError / 2);
}

TEST_F(Direct3DSideTest, FontTexturesHoldEveryGlyphCellWithItsRectangle)
{
    DD7Display* d = open(32);
    ASSERT_TRUE(d);
    // 30 wide: markers at columns 9 and 19 make cells 0-9, 10-19 and 20-29.
    RefPtr<Image32> font = makeRef<Image32>(Size{30, 6});
    {
        Image::Access access(font.get());
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 30; ++x) {
                // Row 0 holds markers, not glyph pixels. A marker stands in the last column of its
                // cell, and the third cell ends at the picture's edge without one, so two markers
                // give three cells.
                const bool marker = y == 0 && (x == 9 || x == 19);
                // The colours depend on column, row and cell, so a glyph copied from the wrong
                // place does not match. The largest values, 29 * 8 = 232 and 5 * 40 = 200, fit in
                // a byte.
                font->setPixel(Point{x, y},
                               marker ? Color32::rgb(255, 0, 255)
                                      : Color32::rgb(static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 40),
                                                     static_cast<uint8_t>(x / 10 * 100)));
            }
    }
    std::vector<GlyphRect> rects;
    RefPtr<DD7Texture> t = d->createFontTexture(font.get(), rects);
    ASSERT_TRUE(t);
    ASSERT_EQ(rects.size(), 3u);
    ASSERT_TRUE(t->sourceImage);
    // The texture keeps its packed picture as its source image, with the same width as the
    // texture's picture.
    EXPECT_EQ(t->sourceImage->width(), t->width);
    for (size_t g = 0; g < rects.size(); ++g) {
        SCOPED_TRACE(g);
        EXPECT_FLOAT_EQ(rects[g].right - rects[g].left, 10.0f);
        // The cell is 6 rows high less the marker row.
        EXPECT_FLOAT_EQ(rects[g].bottom - rects[g].top, 5.0f);
        // The cell's rows 1.. land at the rectangle, texel for texel.
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 10; ++x) {
                // Cell 1's first texel comes from font pixel (10, 1): one cell width to the right
                // and one row below the markers.
                const Color32 want = font->getPixel(Point{static_cast<int32_t>(g) * 10 + x, y + 1});
                ASSERT_EQ(
                    t->surface->argbAt(static_cast<int32_t>(rects[g].left) + x, static_cast<int32_t>(rects[g].top) + y),
                    want.value());
            }
    }
    // Neighbouring cells in a row keep an empty column between them.
    if (rects[1].top == rects[0].top) {
        EXPECT_GE(rects[1].left, rects[0].right + 1.0f);
    }
}

TEST_F(Direct3DSideTest, ALostAndRebuiltDisplayRestoresItsTexturesAndDrawsTheSameFrame)
{
    DD7Display* d = open(0);
    ASSERT_TRUE(d);
    RefPtr<Image32> picture = patternImage(24, 20, 5);
    RefPtr<DD7Texture> texture = d->createTextureFromImage(picture.get());
    ASSERT_TRUE(texture);
    // Set by hand, because a lost texture is rebuilt from its source image. The user value is
    // there to show that the restored texture takes it over.
    texture->sourceImage = RefPtr<Image>(picture.get());
    texture->userValue = 77;
    // While its surface is there the texture is its own restoration.
    EXPECT_EQ(d->restoreTexture(texture).get(), texture.get());

    const platform::PixelRect area{0, 0, 64, 48};
    std::vector<uint32_t> before, after;
    // The 24 by 20 picture covers (10, 8)-(34, 28), which lies inside the area read back.
    drawTexture(*d, *texture, 10, 8);
    ASSERT_TRUE(d->device3D()->readPixels(area, before));
    // The picture shows 1:1.
    EXPECT_EQ(before[static_cast<size_t>(8 + 3) * 64 + 10 + 4] & 0xffffffu,
              picture->getPixel(Point{4, 3}).value() & 0xffffffu);

    // The surfaces are lost and the display rebuilds: the device and its
    // textures are new, the old texture has lost its surface.
    d->backSurface()->markLost();
    ASSERT_TRUE(d->recreateBuffers());
    ASSERT_TRUE(d->device3D());
    // Callers that keep a texture across a rebuild must pass it through restoreTexture before
    // drawing, because its surface belonged to the old device.
    EXPECT_FALSE(texture->hasSurface());
    RefPtr<DD7Texture> restored = d->restoreTexture(texture);
    // Drops the old texture first, so the checks below show that the restored one stands on its
    // own.
    texture = nullptr;
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->hasSurface());
    EXPECT_EQ(restored->userValue, 77u);
    EXPECT_EQ(restored->sourceImage.get(), picture.get());
    drawTexture(*d, *restored, 10, 8);
    ASSERT_TRUE(d->device3D()->readPixels(area, after));
    // Compares the whole area, background included, not just the quad.
    EXPECT_EQ(before, after);

    // Without a surface and without a source there is nothing to restore.
    std::vector<uint32_t> pixels(16, 0xffffffffu);
    RefPtr<DD7Texture> bare = d->createTextureFromPixels(pixels.data(), 4, 4, 4, 0);
    ASSERT_TRUE(bare);
    // Made from bare pixels, so there is no source image to rebuild from once the surface is
    // released. The answer is then null, as it is for a null texture.
    bare->releaseSurface();
    EXPECT_FALSE(d->restoreTexture(bare));
    EXPECT_FALSE(d->restoreTexture(nullptr));
}

TEST_F(Direct3DSideTest, TheViewportDrawnByTheDeviceIsPresentedAndTheRestFromTheSoftwareSurface)
{
    DD7Display* d = open(16);
    ASSERT_TRUE(d);
    Image& back = *display_->getBackBuffer();
    drawPattern(back, 3);
    RefPtr<RenderDevice> device = makeRef<HardwareRenderDevice>();
    RefPtr<ViewRender> render = makeRef<ViewRender>(device.get(), Rect{100, 50, 300, 250});
    // Attaching a render whose device is a hardware one switches the display to hardware
    // rendering, which beginScene below relies on.
    display_->attachRender(render.get());
    ASSERT_TRUE(display_->isHardwareRendering());
    ASSERT_EQ(d->beginScene(), DD7Display::kSceneOk);

    // The frame's 3D region is the view (starting the frame clears it); the
    // device fills part of it.
    platform::HardwareCanvas& canvas = *d->device3D();
    // Makes the whole canvas black, so that view pixels outside the box have a known value.
    ASSERT_TRUE(canvas.clear(nullptr, 0xff000000u));
    Region view;
    // Given relative to the view. set3DRegion moves it by the view's corner: (0, 0)-(200, 200) at
    // (100, 50) becomes (100, 50)-(300, 250).
    view.addRect(Rect{0, 0, 200, 200});
    d->set3DRegion(Point{100, 50}, view);
    EXPECT_EQ(d->region3D().rects().front(), (Rect{100, 50, 300, 250}));
    const platform::PixelRect box{120, 60, 160, 80};
    ASSERT_TRUE(canvas.clear(&box, 0xff3060f0u));

    Region dirty;
    dirty.addRect(Rect{0, 0, 800, 600});
    // The dirty region is the whole screen, so the present has to choose between the two pictures
    // by the 3D region. It also uses that region up, so the next frame must set its own.
    display_->present(dirty, nullptr);
    EXPECT_TRUE(d->region3D().isEmpty());
    // The back surface took the device's frame; the screen shows it in the
    // view and the software surface's picture around it.
    const DisplaySurface& screen = *d->primarySurface();
    // Converts the colour to the surface's own 16-bit layout before comparing, as the low bits are
    // lost there.
    const uint32_t blue = platform::rgbToRaw(0x3060f0u, d->backSurface()->layout());
    EXPECT_EQ(surfaceRaw(*d->backSurface(), 130, 70), blue);
    EXPECT_EQ(surfaceRaw(screen, 130, 70), blue);
    // Inside the view but outside the box, so it shows the device's black and not the software
    // pattern. The two points after it lie outside the view and show the pattern.
    EXPECT_EQ(surfaceRaw(screen, 200, 200), 0u);
    EXPECT_EQ(surfaceRaw(screen, 50, 20), rawOf(back, patternColour(50, 20, 3)));
    EXPECT_EQ(surfaceRaw(screen, 400, 300), rawOf(back, patternColour(400, 300, 3)));
    // Detaches the render before the local reference to it ends.
    display_->attachRender(nullptr);
}

// Uses the plain display fixture, since the test works on device lists and not on an open display.
class ServiceDeviceListingTest : public DisplayTest {};

TEST_F(ServiceDeviceListingTest, TheService3DDeviceIsListedAsHardwareOnlyWhenItIsOrCountsAsIt)
{
    const platform::CanvasCaps& caps = platform::HardwareCanvas::probe();
    // Without a usable renderer there is no 3D device entry to look at, and at(0) below would
    // throw.
    if (!caps.available)
        GTEST_SKIP() << "no renderer with render targets in this environment";
    const Device3DDescription& device = displaySystem().adapters[0].devices3D.at(0);
    EXPECT_EQ((device.deviceCaps & kDeviceHardwareRasterization) != 0, caps.accelerated);
    EXPECT_EQ(device.triangleCaps.maxSimultaneousTextures, 1);
    EXPECT_FALSE(device.triangleCaps.alphaCompareGreater);
    for (bool counts : {false, true}) {
        SCOPED_TRACE(counts);
        // Empties the list so that this pass counts only the devices dd7Init registers under the
        // new option.
        clearDevices();
        softwareDeviceCountsAsHardware = counts;
        // Called directly instead of through the manager's create(), so a failure cannot fall back
        // to DirectX 3 or GDI. It also makes the cast below valid, as the devices listed are
        // DirectDraw 7 ones.
        ASSERT_TRUE(dd7Init());
        int hardwareEntries = 0;
        for (DisplayDevice* d : devices()) {
            auto* dd7 = static_cast<DD7DisplayDevice*>(d);
            if (!dd7->hasHardware3D())
                continue;
            ++hardwareEntries;
            // A hardware entry is marked as counted only when the renderer is not accelerated.
            // With real acceleration the option makes no difference.
            EXPECT_EQ(dd7->softwareCountedAsHardware(), !caps.accelerated);
            EXPECT_NE(dd7->description().toUtf8().find("Direct3D in hardware"), std::string::npos);
        }
        // The condition groups as (accelerated || counts) ? 1 : 0. A software renderer gives no
        // hardware entry on the first pass and one on the second; an accelerated one gives one on
        // both.
        EXPECT_EQ(hardwareEntries, caps.accelerated || counts ? 1 : 0);
    }
}
