/*
 * Draws small shapes through a HardwareCanvas and reads the frame back pixel by pixel to check
 * what the drawing state produced. Each test gets a fresh 64 by 48 window with a canvas open on
 * it, or is skipped when the probe finds no usable renderer. A test sets stage, filter and blend
 * state, binds a texture if it needs one, draws, and compares pixels with known colours. State
 * stays on the canvas between draws, so later steps of a test build on earlier ones. Textures are
 * lost when their canvas is reopened or its window is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/DesktopWindow.h"
#include "platform/HardwareCanvas.h"
#include "platform/PixelSurface.h"

using namespace platform;

namespace {

// A square of side pixels at (x, y) with texture coordinates over the whole texture.
std::vector<CanvasVertex> quad(float x, float y, float side, uint32_t diffuse = 0xffffffffu)
{
    // Two triangles that share the diagonal from top left to bottom right. A triangle list shares
    // no vertices, so both ends of the diagonal appear twice and a square takes six.
    return {{x, y, 0.0f, diffuse, 0.0f, 0.0f},
            {x + side, y, 0.0f, diffuse, 1.0f, 0.0f},
            {x + side, y + side, 0.0f, diffuse, 1.0f, 1.0f},
            {x, y, 0.0f, diffuse, 0.0f, 0.0f},
            {x + side, y + side, 0.0f, diffuse, 1.0f, 1.0f},
            {x, y + side, 0.0f, diffuse, 0.0f, 1.0f}};
}

bool near(uint32_t a, uint32_t b, int tolerance)
{
    // Only the three low bytes are compared, each by itself, so alpha is ignored: 0x80007f and
    // 0x7f0080 differ by one in red and one in blue and pass with a tolerance of 1.
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
        if (std::abs(d) > tolerance)
            return false;
    }
    return true;
}

class HardwareCanvasTest : public testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    void SetUp() override
    {
        // A skip or a failed assertion in SetUp() keeps the test body from running, so the bodies
        // can rely on an open canvas.
        if (!HardwareCanvas::probe().available)
            GTEST_SKIP() << "no renderer with render targets in this environment";
        ASSERT_TRUE(window.create("canvas", kWidth, kHeight, WindowStyle::fixedWindow, false));
        ASSERT_TRUE(canvas.open(window, kWidth, kHeight));
    }
    // Texture on stage 0 taken as it is, blending off, point filtering.
    void plainTextureState()
    {
        canvas.setStageColour(0, CanvasOp::selectArg1, CanvasArg::texture, CanvasArg::diffuse);
        canvas.setStageAlpha(0, CanvasOp::selectArg1, CanvasArg::texture, CanvasArg::diffuse);
        canvas.setStageFilters(0, CanvasFilter::point, CanvasFilter::point);
        canvas.setBlend(false);
    }
    // Gives one frame pixel without its alpha. A failed read records a failure and may return 0,
    // which is also black, so the returned colour alone does not tell the two apart.
    uint32_t pixel(int x, int y)
    {
        std::vector<uint32_t> p;
        EXPECT_TRUE(canvas.readPixels(PixelRect{x, y, x + 1, y + 1}, p));
        return p.empty() ? 0u : p[0] & 0xffffffu;
    }

    // Members are destroyed in reverse order, so the canvas goes before the window it was opened
    // on.
    DesktopWindow window;
    HardwareCanvas canvas;
};

} // namespace

TEST_F(HardwareCanvasTest, EveryTexelLayoutComesBackFromTheFrameAsItsWidenedColours)
{
    for (const TexelLayout& layout : canvasTexelLayouts()) {
        SCOPED_TRACE(static_cast<int>(layout.format));
        std::unique_ptr<CanvasTexture> texture = canvas.createTexture(8, 8, layout.format);
        ASSERT_TRUE(texture);
        uint8_t* texels = nullptr;
        int32_t pitch = 0;
        ASSERT_TRUE(texture->lock(texels, pitch));
        // The value grows by 0x2f1b a column and 0x1c37 a row, so texel (1, 0) is 0x5a8975 before
        // its alpha bits are set. Layouts of fewer than four bytes store only the first bytes of
        // it, the low ones on a little-endian machine.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Every channel bit pattern differs from texel to texel; alpha full.
                const uint32_t t = static_cast<uint32_t>(x * 0x2f1b + y * 0x1c37 + 0x5a5a5a) | layout.alphaMask;
                std::memcpy(texels + y * pitch + x * layout.bytesPerTexel, &t, layout.bytesPerTexel);
            }
        ASSERT_TRUE(texture->unlock());
        plainTextureState();
        canvas.setTexture(0, texture.get());
        ASSERT_TRUE(canvas.validate());
        // Eight texels cover eight pixels, so with point filtering each pixel takes one texel:
        // texel (3, 2) shows at (11, 6).
        ASSERT_TRUE(canvas.draw(CanvasPrimitive::triangleList, quad(8.0f, 4.0f, 8.0f)));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(pixel(8 + x, 4 + y), texture->argbAt(x, y) & 0xffffffu) << x << "," << y;
    }
}

TEST_F(HardwareCanvasTest, WhatTheRendererLacksIsReportedAndRefusedByValidation)
{
    const CanvasCaps& caps = canvas.caps();
    // The canvas draws with the renderer the probe described, whatever shows its window.
    EXPECT_EQ(caps.rendererName, HardwareCanvas::probe().rendererName);
    EXPECT_EQ(caps.additiveBlend, HardwareCanvas::probe().additiveBlend);
    EXPECT_FALSE(caps.depthBuffer);
    EXPECT_FALSE(caps.alphaTest);
    EXPECT_EQ(caps.textureStages, 1);
    EXPECT_FALSE(canvas.clearDepth(nullptr, 1.0f));

    std::unique_ptr<CanvasTexture> texture = canvas.createTexture(4, 4, TexelFormat::argb8888);
    plainTextureState();
    canvas.setTexture(0, texture.get());
    // The starting state passes, so each refusal below comes from the state changed just before
    // it. That state is put back before the next one is tried.
    ASSERT_TRUE(canvas.validate());
    canvas.setAlphaTest(true, CanvasCompare::greater, 0);
    EXPECT_FALSE(canvas.validate());
    canvas.setAlphaTest(false, CanvasCompare::always, 0);
    canvas.setDepth(true, true, CanvasCompare::lessEqual);
    EXPECT_FALSE(canvas.validate());
    canvas.setDepth(false, false, CanvasCompare::lessEqual);
    // A second stage is not combined.
    canvas.setStageColour(1, CanvasOp::modulate, CanvasArg::texture, CanvasArg::current);
    EXPECT_FALSE(canvas.validate());
    canvas.setStageColour(1, CanvasOp::disable, CanvasArg::texture, CanvasArg::current);
    // Colour from the vertices with alpha from a bound texture takes two samples' worth.
    canvas.setStageColour(0, CanvasOp::selectArg1, CanvasArg::diffuse, CanvasArg::diffuse);
    EXPECT_FALSE(canvas.validate());
    // Stage alpha still selects the texture, as plainTextureState() left it, yet with none bound
    // the same state passes.
    canvas.setTexture(0, nullptr);
    EXPECT_TRUE(canvas.validate());
    // One / one blending only where the renderer composes it.
    canvas.setBlend(true);
    canvas.setBlendFactors(CanvasBlend::one, CanvasBlend::one);
    // The expected result follows the caps, so the test holds on renderers with and without
    // additive blending.
    EXPECT_EQ(canvas.validate(), caps.additiveBlend);
}

TEST_F(HardwareCanvasTest, VertexColoursBlendAndModulateAsTheStateSays)
{
    ASSERT_TRUE(canvas.clear(nullptr, 0xff0000ffu));
    // Shaded, half transparent red over blue.
    canvas.setStageColour(0, CanvasOp::selectArg1, CanvasArg::diffuse, CanvasArg::diffuse);
    canvas.setStageAlpha(0, CanvasOp::selectArg1, CanvasArg::diffuse, CanvasArg::diffuse);
    canvas.setBlend(true);
    canvas.setBlendFactors(CanvasBlend::srcAlpha, CanvasBlend::invSrcAlpha);
    ASSERT_TRUE(canvas.draw(CanvasPrimitive::triangleList, quad(0.0f, 0.0f, 16.0f, 0x80ff0000u)));
    // Alpha 0x80 is 128 of 255: the red adds 255 * 128 / 255 = 0x80 and the blue beneath keeps 255
    // * 127 / 255 = 0x7f. The tolerance leaves room for rounding.
    EXPECT_TRUE(near(pixel(8, 8), 0x80007f, 2)) << std::hex << pixel(8, 8);

    // A white texture modulated by a grey vertex colour, blending off; a fan and a strip cover the same square.
    std::unique_ptr<CanvasTexture> white = canvas.createTexture(2, 2, TexelFormat::argb8888);
    uint8_t* texels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(white->lock(texels, pitch));
    std::memset(texels, 0xff, static_cast<size_t>(pitch) * 2);
    ASSERT_TRUE(white->unlock());
    canvas.setTexture(0, white.get());
    canvas.setStageColour(0, CanvasOp::modulate, CanvasArg::texture, CanvasArg::diffuse);
    canvas.setStageAlpha(0, CanvasOp::selectArg1, CanvasArg::texture, CanvasArg::diffuse);
    canvas.setBlend(false);
    const uint32_t grey = 0xff404040u;
    const std::vector<CanvasVertex> fan{
        {20, 0, 0, grey, 0, 0}, {36, 0, 0, grey, 1, 0}, {36, 16, 0, grey, 1, 1}, {20, 16, 0, grey, 0, 1}};
    ASSERT_TRUE(canvas.draw(CanvasPrimitive::triangleFan, fan));
    EXPECT_TRUE(near(pixel(28, 8), 0x404040, 1));
    // A strip builds its second triangle from the last three vertices, so the corners must zigzag
    // and the fan's last two change places.
    const std::vector<CanvasVertex> strip{fan[0], fan[1], fan[3], fan[2]};
    // The factor differs from the vertex grey, so 0x80 at the same pixel proves that the strip was
    // drawn and the fan's 0x40 is not just still there.
    canvas.setTextureFactor(0xff808080u);
    canvas.setStageColour(0, CanvasOp::modulate, CanvasArg::texture, CanvasArg::factor);
    ASSERT_TRUE(canvas.draw(CanvasPrimitive::triangleStrip, strip));
    EXPECT_TRUE(near(pixel(28, 8), 0x808080, 1));
    // A line one pixel across.
    canvas.setTexture(0, nullptr);
    canvas.setStageColour(0, CanvasOp::selectArg1, CanvasArg::diffuse, CanvasArg::diffuse);
    // y = 30.5 runs through the pixel centres of row 30.
    const std::vector<CanvasVertex> line{{0, 30.5f, 0, 0xff00ff00u, 0, 0}, {40, 30.5f, 0, 0xff00ff00u, 0, 0}};
    ASSERT_TRUE(canvas.draw(CanvasPrimitive::lineList, line));
    EXPECT_EQ(pixel(20, 30), 0x00ff00u);
    EXPECT_NE(pixel(20, 32), 0x00ff00u);
    // Malformed counts draw nothing.
    EXPECT_FALSE(canvas.draw(CanvasPrimitive::triangleList, std::span(line)));
    // Index 2 points past the two vertices, 0 and 1.
    const std::vector<uint16_t> outside{0, 1, 2};
    EXPECT_FALSE(canvas.drawIndexed(std::span(line), outside));
}

TEST_F(HardwareCanvasTest, TheFrameGoesIntoASurfaceAndComesBackFromOne)
{
    ASSERT_TRUE(canvas.clear(nullptr, 0xff000000u));
    const PixelRect area{4, 4, 20, 12};
    ASSERT_TRUE(canvas.clear(&area, 0xff20c060u));
    std::unique_ptr<PixelSurface> surface = PixelSurface::create(kWidth, kHeight, kLayout565);
    ASSERT_TRUE(canvas.copyToSurface(*surface, PixelRect{0, 0, kWidth, kHeight}));
    uint16_t v = 0;
    // Pixel (10, 6) lies inside the cleared area, at two bytes a pixel; (2, 2), read next, lies
    // outside it.
    std::memcpy(&v, surface->pixels() + 6 * surface->pitch() + 10 * 2, 2);
    EXPECT_EQ(v, rgbToRaw(0x20c060u, kLayout565));
    std::memcpy(&v, surface->pixels() + 2 * surface->pitch() + 2 * 2, 2);
    EXPECT_EQ(v, 0);

    // Black again, so the colour found below can only have come from the surface.
    ASSERT_TRUE(canvas.clear(nullptr, 0xff000000u));
    ASSERT_TRUE(canvas.loadFromSurface(*surface, area));
    // The expected colour makes the same trip through 565, since the surface kept only 16 bits of
    // it.
    EXPECT_EQ(pixel(10, 6), rawToRgb(rgbToRaw(0x20c060u, kLayout565), kLayout565));
    std::vector<uint32_t> outside;
    EXPECT_FALSE(canvas.readPixels(PixelRect{0, 0, kWidth + 1, 1}, outside));
}

TEST_F(HardwareCanvasTest, TexturesAreLostWithTheirCanvasAndItsWindow)
{
    std::unique_ptr<CanvasTexture> texture = canvas.createTexture(16, 16, TexelFormat::argb4444);
    ASSERT_TRUE(texture);
    EXPECT_EQ(canvas.textureBytes(), 16u * 16u * 2u);
    EXPECT_FALSE(canvas.createTexture(canvas.caps().maxTextureWidth + 1, 1, TexelFormat::argb8888));
    canvas.setTexture(0, texture.get());

    // Reopened: the old texture is lost, a new one works.
    ASSERT_TRUE(canvas.open(window, kWidth, kHeight));
    EXPECT_TRUE(texture->isLost());
    uint8_t* texels = nullptr;
    int32_t pitch = 0;
    EXPECT_FALSE(texture->lock(texels, pitch));
    // Reopening also clears the stage's binding, so the canvas does not hand out a lost texture.
    EXPECT_EQ(canvas.texture(0), nullptr);
    EXPECT_EQ(canvas.textureBytes(), 0u);
    std::unique_ptr<CanvasTexture> second = canvas.createTexture(4, 4, TexelFormat::rgb565);
    ASSERT_TRUE(second);

    // The window goes: the canvas closes and its textures are lost before the renderer.
    window.destroy();
    EXPECT_FALSE(canvas.isOpen());
    EXPECT_TRUE(second->isLost());
    EXPECT_FALSE(canvas.draw(CanvasPrimitive::triangleList, quad(0, 0, 4)));
    // Lost textures still belong to the test and are released after the canvas has closed.
    second.reset();
    texture.reset();
}
