// The software render: tiles with corner light, sprites with tints and
// opacity, hit tests, boxes and labels. Expected pixels are worked out from
// the drawing rules: a palette colour c modulated by m comes out as
// trunc(c / 255 x m x 255); under corner light L (a byte) it comes out as
// floor(c x L / 256), the light running linearly between the corners.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "halcyx/image/ZarDrawState.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/renders/software/RenderSettings.h"
#include "tests/halcyx/font/FontStrip.h"
#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"

namespace halcyx {
namespace {

using namespace fixture;

const Color32 kBackground = Color32::rgb(0, 0, 0);

std::vector<std::string> g_warnings;
int32_t captureWarning(const char* line)
{
    g_warnings.emplace_back(line);
    return 0;
}

CornerLights uniform(float l)
{
    const ColorVector c(l, l, l);
    return CornerLights{c, c, c, c};
}

CornerLights corners(float tl, float tr, float br, float bl)
{
    return CornerLights{ColorVector(tl, tl, tl), ColorVector(tr, tr, tr), ColorVector(br, br, br),
                        ColorVector(bl, bl, bl)};
}

class SoftwareRenderTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fileManager.isCreated()) {
            fileManager.setCreated(true);
            fileManager.create();
        }
        files = makeRef<MemoryFiles>();
        fileManager.addDevice(files.get());
        defaultCornerLights = uniform(1.0f);
        renderSettings = RenderSettings{};
        display = makeRef<MemoryDisplay>(64, 48);
        render = makeRef<SoftwareRender>(display.get(), nullptr);
        render->attachMap(&map);
        Region whole;
        whole.addRect(Rect{0, 0, 64, 48});
        context = std::make_unique<DrawContext>(&display->image(), whole, Point{0, 0});
        clear();
        render->setContext(context.get());
    }
    void TearDown() override
    {
        render.reset();
        fileManager.removeDevice(files.get());
        renderSettings = RenderSettings{};
    }

    void clear()
    {
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x)
                display->image().setPixel(Point{x, y}, kBackground);
    }
    Color32 at(int32_t x, int32_t y)
    {
        Color32 c = display->image().getPixel(Point{x, y});
        c.a = 255;
        return c;
    }
    static Color32 grey(uint8_t v) { return Color32::rgb(v, v, v); }
    int32_t changedPixels()
    {
        int32_t n = 0;
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x)
                n += at(x, y) == kBackground ? 0 : 1;
        return n;
    }
    int32_t count(Color32 colour)
    {
        int32_t n = 0;
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x)
                n += at(x, y) == colour ? 1 : 0;
        return n;
    }
    TileRenderInfo tileAt(uint16_t tile, int32_t x, int32_t y, CornerLights* lights)
    {
        TileRenderInfo t;
        t.tile = tile;
        t.x = x;
        t.y = y;
        t.lights = lights;
        return t;
    }

    // A sprite of one animation, one frame and one rotation: layer 0 a 4 x 4
    // picture of `base` (alpha `baseAlpha`), layer 3 a 2 x 2 white picture at
    // (2, 1); the cell's extent starts at (5, 7).
    uint16_t addTwoLayerSprite(Color32 base, uint8_t baseAlpha = 255)
    {
        RefPtr<SpriteAnimation> a = makeRef<SpriteAnimation>();
        a->resize(1, 1);
        a->palette(0).setColors({Color32::rgb(0, 0, 0), base});
        a->palette(3).setColors({Color32::rgb(0, 0, 0), Color32::white});
        SpriteCell& cell = *a->cell(0, 0);
        cell.extent = Rect{5, 7, 9, 11};
        cell.layers[0].picture = makeSolid(4, 4, base, baseAlpha);
        cell.layers[3].x = 2;
        cell.layers[3].y = 1;
        cell.layers[3].picture = makeSolid(2, 2, Color32::white);
        RefPtr<Sprite> sprite =
            makeRef<Sprite>(WideString::fromUtf8(("sprites/s" + std::to_string(++sprites) + ".spr").c_str()));
        sprite->addAnimation(a.get());
        return map.addSprite(*sprite, *files);
    }

    RefPtr<MemoryFiles> files;
    FixtureMap map;
    RefPtr<MemoryDisplay> display;
    RefPtr<SoftwareRender> render;
    std::unique_ptr<DrawContext> context;
    int32_t sprites = 0;
};

TEST_F(SoftwareRenderTest, ARenderHasCachesOnlyWithAMap)
{
    // The display is told to attach no render, so its contexts stay plain ones.
    const int32_t attachCalls = display->attachCalls();
    RefPtr<SoftwareRender> fresh = makeRef<SoftwareRender>(display.get(), nullptr);
    EXPECT_EQ(display->attachCalls(), attachCalls + 1);
    EXPECT_EQ(display->attachedRender(), nullptr);
    EXPECT_EQ(fresh->viewport(), (Rect{0, 0, 64, 48}));
    EXPECT_EQ(fresh->viewOffset(), (Point{0, 0}));
    EXPECT_EQ(fresh->tileCache(), nullptr);
    EXPECT_EQ(fresh->className(), WideString("Render"));
    // Without caches nothing draws and nothing is reported.
    const uint16_t tile = map.addTile({makeSolid(4, 4, Color32::white)});
    CornerLights light = uniform(1.0f);
    TileRenderInfo t = tileAt(tile, 0, 0, &light);
    fresh->setContext(context.get());
    fresh->drawTile(t);
    g_warnings.clear();
    const ReportHandler saved = warningChannel.handler;
    warningChannel.setHandler(&captureWarning);
    EXPECT_EQ(fresh->tileHitTest(tile, Point{1, 1}), 0.0f);
    warningChannel.setHandler(saved);
    EXPECT_TRUE(g_warnings.empty());
    EXPECT_EQ(changedPixels(), 0);
    // Attached to a map, a purge makes new empty caches.
    fresh->attachMap(&map);
    ASSERT_NE(fresh->tileCache(), nullptr);
    EXPECT_EQ(fresh->tileCache()->capacity(), 10485760);
    EXPECT_EQ(fresh->spriteCache()->capacity(), 36700160);
    fresh->drawTile(t);
    EXPECT_EQ(changedPixels(), 16);
    SoftwareTileCache* before = fresh->tileCache();
    EXPECT_TRUE(before->isCached(tile));
    fresh->purge();
    EXPECT_FALSE(fresh->tileCache()->isCached(tile));
    fresh->attachMap(nullptr);
    EXPECT_EQ(fresh->tileCache(), nullptr);
    EXPECT_EQ(fresh->spriteCache(), nullptr);
}

TEST_F(SoftwareRenderTest, EqualCornersModulateThePaletteOnce)
{
    const uint16_t tile = map.addTile({makeSolid(8, 8, Color32::white)});
    CornerLights light{ColorVector(0.5f, 0.25f, 0.75f), ColorVector(0.5f, 0.25f, 0.75f),
                       ColorVector(0.5f, 0.25f, 0.75f), ColorVector(0.5f, 0.25f, 0.75f)};
    for (bool subdivide : {false, true}) {
        SCOPED_TRACE(subdivide);
        clear();
        TileRenderInfo t = tileAt(tile, 3, 2, &light);
        t.subdivide = subdivide;
        render->drawTile(t);
        EXPECT_EQ(at(3, 2), Color32::rgb(127, 63, 191));
        EXPECT_EQ(at(10, 9), Color32::rgb(127, 63, 191));
        EXPECT_EQ(changedPixels(), 64);
        EXPECT_FALSE(zarDrawState.lightOn);
    }
}

TEST_F(SoftwareRenderTest, UnequalCornersLightTheTileCornerByCorner)
{
    const uint16_t tile = map.addTile({makeSolid(4, 4, Color32::white)});
    CornerLights light = corners(1.0f, 0.5f, 0.0f, 0.0f);
    TileRenderInfo t = tileAt(tile, 0, 0, &light);
    render->drawTile(t);
    // Top left: light 255, so floor(255 x 255 / 256). Along the top row the
    // light (in 1/256) steps from 65280 towards 127 x 256 by -32768 / 4 a pixel:
    // 40704 at column 3, and 255 x 40704 / 65536 = 158.4.
    EXPECT_EQ(at(0, 0), grey(254));
    EXPECT_EQ(at(3, 0), grey(158));
    // Bottom left: down the left edge 255 + (0 - 255) x 3 / 4 = 64.
    EXPECT_EQ(at(0, 3), grey(63));
    EXPECT_FALSE(zarDrawState.lightOn);

    // With smooth shading off the same tile is modulated by the mean light, 0.375.
    renderSettings.smoothShade = false;
    clear();
    render->drawTile(t);
    EXPECT_EQ(at(0, 0), grey(95));
    EXPECT_EQ(at(3, 3), grey(95));
}

TEST_F(SoftwareRenderTest, SubdividedTilesAreDrawnAsFourQuadrants)
{
    // 31 x 8: the quadrants split at column 15 and row 4.
    const uint16_t tile = map.addTile({makeSolid(31, 8, Color32::white)});
    CornerLights light = corners(1.0f, 0.0f, 0.0f, 1.0f);
    TileRenderInfo t = tileAt(tile, 0, 0, &light);
    t.subdivide = true;
    render->drawTile(t);
    // Lights: top-left 255, top midpoint and centre 127, left midpoint 255, others 0.
    EXPECT_EQ(at(0, 0), grey(254));
    // Column 14, the last of the first quadrant: 65280 + 14 x (32512 - 65280) / 15 = 34704.
    EXPECT_EQ(at(14, 0), grey(135));
    // Column 15 starts the second quadrant at the top midpoint's light, 127.
    EXPECT_EQ(at(15, 0), grey(126));
    EXPECT_EQ(at(15, 4), grey(126)); // third quadrant: the centre
    EXPECT_EQ(at(0, 4), grey(254));  // fourth quadrant: the left midpoint
    // Second quadrant, last column: 32512 - 15 x 2032 = 2032, and 255 x 2032 / 65536 = 7.9.
    EXPECT_EQ(at(30, 0), grey(7));
    EXPECT_EQ(at(31, 0), kBackground);

    // Drawn whole, column 15 would be lit 33705 / 256 of the way: 131.
    t.subdivide = false;
    clear();
    render->drawTile(t);
    EXPECT_EQ(at(15, 0), grey(131));
}

TEST_F(SoftwareRenderTest, AntialiasedTilesBlendTheirEdges)
{
    // Alpha 100 and 200 over black.
    const uint16_t tile = map.addTile({makePicture(2, 1, {Color32::black, Color32::white}, [](int32_t x, int32_t) {
        return Texel{1, uint8_t(x ? 200 : 100)};
    })});
    CornerLights light = uniform(1.0f);
    const struct {
        bool aaTiles;
        bool hardEdges;
        Color32 first;
        Color32 second;
    } cases[] = {
        {true, false, grey(99), grey(199)}, // 255 x 100 / 256, 255 x 200 / 256
        {false, false, kBackground, grey(255)},
        {true, true, kBackground, grey(255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aaTiles << c.hardEdges);
        clear();
        renderSettings.aaTiles = c.aaTiles;
        TileRenderInfo t = tileAt(tile, 5, 5, &light);
        t.hardEdges = c.hardEdges;
        render->drawTile(t);
        EXPECT_EQ(at(5, 5), c.first);
        EXPECT_EQ(at(6, 5), c.second);
        EXPECT_FALSE(zarDrawState.alphaTest);
    }
}

TEST_F(SoftwareRenderTest, TheFramePicksImageAndOffsetAndTheViewOffsetMovesTheTile)
{
    const uint16_t tile =
        map.addTile({makeSolid(2, 2, Color32::red), makeSolid(2, 2, Color32::green), makeSolid(2, 2, Color32::blue)},
                    {Point{1, 0}, Point{0, 3}});
    CornerLights light = uniform(1.0f);
    render->setViewportCentered(Rect{0, 0, 20, 10}); // view offset (10, 5)
    TileRenderInfo t = tileAt(tile, 2, 1, &light);
    t.frame = 4; // image 4 % 3 = 1, offset 4 % 2 = 0
    render->drawTile(t);
    EXPECT_EQ(at(2 + 1 + 10, 1 + 0 + 5), Color32::green);
    EXPECT_EQ(changedPixels(), 4);
    // Blend and checkerboard: the blend colour pulls the palette halfway
    // to blue; only pixels with x + y odd are drawn.
    clear();
    t.frame = 3; // image 0, offset (0, 3)
    t.blendColour = ColorVector(0.0f, 0.0f, 1.0f);
    t.blendAmount = 0.5f;
    t.checker = true;
    render->drawTile(t);
    EXPECT_EQ(at(12, 9), Color32::rgb(127, 0, 127));
    EXPECT_EQ(at(13, 9), kBackground);
    EXPECT_EQ(changedPixels(), 2);
    EXPECT_FALSE(zarDrawState.checker);
}

TEST_F(SoftwareRenderTest, TileHitTestsReadTheFirstImage)
{
    const uint16_t tile = map.addTile({makePicture(3, 1, {Color32::black, Color32::white},
                                                   [](int32_t x, int32_t) {
                                                       return Texel{1, uint8_t(x * 100)};
                                                   }),
                                       makeSolid(3, 1, Color32::white)},
                                      {Point{5, 5}});
    EXPECT_FLOAT_EQ(render->tileHitTest(tile, Point{2, 0}), 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(render->tileHitTest(tile, Point{1, 0}), 100.0f / 255.0f);
    EXPECT_EQ(render->tileHitTest(tile, Point{0, 0}), 0.0f);
    EXPECT_EQ(render->tileHitTest(tile, Point{3, 0}), 0.0f);
    const uint16_t empty = map.addTile({});
    EXPECT_EQ(render->tileHitTest(empty, Point{0, 0}), 0.0f);
    // Tile 0 and a tile beyond the set are missing.
    const ReportHandler saved = warningChannel.handler;
    warningChannel.setHandler(&captureWarning);
    for (uint16_t missing : {uint16_t(0), static_cast<uint16_t>(empty + 1)}) {
        g_warnings.clear();
        EXPECT_EQ(render->tileHitTest(missing, Point{0, 0}), 0.0f);
        ASSERT_EQ(g_warnings.size(), 1u);
        EXPECT_EQ(g_warnings[0], "halcyx/render/software/software_render(58): warning: Missing tile data\n");
    }
    warningChannel.setHandler(saved);
}

TEST_F(SoftwareRenderTest, SpriteOpacityBecomesAByteOfOpacityTimes256)
{
    const uint16_t sprite = addTwoLayerSprite(Color32::white);
    const struct {
        float opacity;
        Color32 pixel;
    } cases[] = {
        {1.0f, grey(255)},
        {2.0f, grey(255)},
        {0.5f, grey(127)}, // 128: 255 x 128 / 256
        {-0.25f, kBackground},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opacity);
        clear();
        SpriteRenderInfo s;
        s.sprite = sprite;
        s.x = 1;
        s.y = 1;
        s.opacity = c.opacity;
        render->drawSprite(s);
        EXPECT_EQ(at(1, 1), c.pixel);
        EXPECT_EQ(zarDrawState.opacity, 255);
    }
}

TEST_F(SoftwareRenderTest, SpritesAreLitByTheMeanLightUpToTwice)
{
    const uint16_t sprite = addTwoLayerSprite(Color32::rgb(100, 100, 100));
    CornerLights bright{ColorVector(3.0f, 1.0f, 0.5f), ColorVector(3.0f, 1.0f, 0.5f), ColorVector(3.0f, 1.0f, 0.5f),
                        ColorVector(3.0f, 1.0f, 0.5f)};
    SpriteRenderInfo s;
    s.sprite = sprite;
    s.lights = &bright;
    render->drawSprite(s);
    // Red 3.0 is limited to 2.0: 100 becomes 200; blue 0.5 gives 50.
    EXPECT_EQ(at(0, 0), Color32::rgb(200, 100, 50));
    // A record without lights is given the default ones.
    SpriteRenderInfo unlit;
    unlit.sprite = sprite;
    unlit.x = 10;
    render->drawSprite(unlit);
    EXPECT_EQ(unlit.lights, &defaultCornerLights);
    EXPECT_EQ(at(10, 0), grey(100));
}

TEST_F(SoftwareRenderTest, LayersAreTintedAndPlacedByTheirOffsets)
{
    const uint16_t sprite = addTwoLayerSprite(Color32::white);
    SpriteTints tints;
    tints.layers[0] = SpriteTint{ColorVector(0.0f, 0.0f, 1.0f), 0.5f, 0.0f};
    tints.layers[3] = SpriteTint{ColorVector(1.0f, 0.0f, 0.0f), 1.0f, 0.0f};
    render->setViewportCentered(Rect{0, 0, 40, 20}); // view offset (20, 10)
    SpriteRenderInfo s;
    s.sprite = sprite;
    s.x = -10;
    s.y = -5;
    s.tints = &tints;
    render->drawSprite(s);
    // The anchor alone places the layers (the cell's extent is not added):
    // layer 0 at (10, 5), layer 3 at (12, 6).
    const Color32 base = Color32::rgb(127, 127, 255); // halfway to (0, 0, 1)
    EXPECT_EQ(at(10, 5), base);
    EXPECT_EQ(at(13, 8), base);
    EXPECT_EQ(at(12, 6), Color32::rgb(255, 0, 0));
    EXPECT_EQ(at(13, 7), Color32::rgb(255, 0, 0));
    EXPECT_EQ(changedPixels(), 16);
    // A blend adds 0.15 to its amount: black at 0.35 halves the colours.
    clear();
    s.tints = nullptr;
    s.blendColour = ColorVector(0.0f, 0.0f, 0.0f);
    s.blendAmount = 0.35f;
    render->drawSprite(s);
    EXPECT_EQ(at(10, 5), grey(127));
    // The tinted draw goes into the given context at the anchor plus the
    // extent, without the view offset, and without blend or opacity.
    clear();
    s.opacity = 0.25f;
    s.x = 1;
    s.y = 2;
    s.tints = &tints;
    render->drawSpriteTinted(*context, s);
    EXPECT_EQ(at(1 + 5, 2 + 7), base);
    EXPECT_EQ(at(1 + 5 + 2, 2 + 7 + 1), Color32::rgb(255, 0, 0));
    EXPECT_EQ(changedPixels(), 16);
}

TEST_F(SoftwareRenderTest, SpriteEdgesFollowTheAntialiasingSetting)
{
    const uint16_t sprite = addTwoLayerSprite(Color32::white, 40);
    for (bool aa : {true, false}) {
        SCOPED_TRACE(aa);
        clear();
        renderSettings.aaSprites = aa;
        SpriteRenderInfo s;
        s.sprite = sprite;
        render->drawSprite(s);
        EXPECT_EQ(at(0, 0), aa ? grey(39) : grey(255)); // 255 x 40 / 256
    }
}

TEST_F(SoftwareRenderTest, TheCheckerboardPhaseChoosesThePixels)
{
    const uint16_t sprite = addTwoLayerSprite(Color32::white);
    for (bool phase : {false, true}) {
        SCOPED_TRACE(phase);
        clear();
        SpriteRenderInfo s;
        s.sprite = sprite;
        s.checker = true;
        s.checkerPhase = phase;
        render->drawSprite(s);
        EXPECT_EQ(at(0, 0) == kBackground, phase);
        EXPECT_EQ(at(1, 0) == kBackground, !phase);
        EXPECT_EQ(changedPixels(), 8);
    }
}

TEST_F(SoftwareRenderTest, MissingSpritePartsDrawNothing)
{
    const uint16_t sprite = addTwoLayerSprite(Color32::white);
    SpriteRenderInfo s;
    s.sprite = sprite;
    const struct {
        uint16_t sprite, animation, direction, frame;
    } misses[] = {{0, 0, 0, 0},
                  {static_cast<uint16_t>(sprite + 1), 0, 0, 0},
                  {sprite, 1, 0, 0},
                  {sprite, 0, 1, 0},
                  {sprite, 0, 0, 1}};
    for (const auto& m : misses) {
        SCOPED_TRACE(testing::Message() << m.sprite << m.animation << m.direction << m.frame);
        s.sprite = m.sprite;
        s.animation = m.animation;
        s.direction = m.direction;
        s.frame = m.frame;
        render->drawSprite(s);
        EXPECT_EQ(render->spriteHitTest(s, Point{1, 1}), 0.0f);
    }
    EXPECT_EQ(changedPixels(), 0);
}

TEST_F(SoftwareRenderTest, SpriteHitTestsFindTheFirstLayerWithAPixel)
{
    const uint16_t sprite = addTwoLayerSprite(Color32::white, 100);
    SpriteRenderInfo s;
    s.sprite = sprite;
    s.x = 30; // the position does not matter: the point is relative to the anchor
    EXPECT_FLOAT_EQ(render->spriteHitTest(s, Point{0, 0}), 100.0f / 255.0f);
    EXPECT_FLOAT_EQ(render->spriteHitTest(s, Point{3, 2}), 100.0f / 255.0f);
    // Layer 3 covers (2..3, 1..2) and (4, 2) lies beyond layer 0 only in x.
    EXPECT_EQ(render->spriteHitTest(s, Point{4, 2}), 0.0f);
    const uint16_t sparse = addTwoLayerSprite(Color32::white, 0);
    s.sprite = sparse;
    EXPECT_EQ(render->spriteHitTest(s, Point{0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(render->spriteHitTest(s, Point{2, 1}), 1.0f);
}

TEST_F(SoftwareRenderTest, BoxesDrawTwelveEdgesOrThreeFacesAndNineEdges)
{
    IsoProjection projection;
    projection.setOrigin(Vector3(0.0f, 0.0f, 0.0f));
    render->setViewportCentered(Rect{0, 0, 64, 48}); // view offset (32, 24)
    // Corners on the screen, before the view offset: x = 6 (x - z),
    // y = -3 (x + z) - 7.5 y cut toward zero. A (0, -19), B (-24, -7),
    // C (24, -7), D (0, 4), E (0, -12), F (-24, 0), G (24, 0), H (0, 12).
    const IntegerBox box{Integer3(-2, 0, -2), Integer3(2, 1, 2)};
    const ColorVector colour(1.0f, 0.5f, 0.0f);
    const Color32 edge = Color32::rgb(255, 127, 0);
    const Color32 hidden = Color32::rgb(114, 57, 0); // x 0.45
    const Color32 top = Color32::rgb(229, 114, 0);   // x 0.9
    const Color32 sideX0 = Color32::rgb(127, 63, 0); // x 0.5
    const Color32 sideZ0 = Color32::rgb(178, 89, 0); // x 0.7

    render->drawBox3D(box, projection, colour, false);
    EXPECT_EQ(at(32, 5), edge) << "A";
    EXPECT_EQ(at(32, 12), hidden) << "E, where only the hidden edges run";
    EXPECT_EQ(at(32, 36), edge) << "H";
    EXPECT_GT(count(hidden), 0);
    EXPECT_EQ(count(top) + count(sideX0) + count(sideZ0), 0);

    clear();
    render->drawBox3D(box, projection, colour, true);
    EXPECT_EQ(count(hidden), 0);
    EXPECT_EQ(at(32, 16), top) << "inside A C D B";
    EXPECT_EQ(at(20, 26), sideX0) << "inside B D H F";
    EXPECT_EQ(at(44, 26), sideZ0) << "inside D C G H";
    EXPECT_EQ(at(32, 36), edge);
    EXPECT_EQ(at(32, 5), edge);
}

TEST_F(SoftwareRenderTest, LabelsAreDrawnThroughTheContextInTheGivenColour)
{
    RefPtr<AntiFont> font = test::makeStripFont({3, 2}, 12);
    Region clipped;
    clipped.addRect(Rect{0, 0, 4, 20});
    DrawContext moved(&display->image(), clipped, Point{10, 10});
    render->drawLabel(moved, font.get(), WideString("!!!"), Point{1, 0}, ColorVector(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(font->getColor(), ColorVector(0.0f, 1.0f, 0.0f));
    // '!' is 2 wide plus 1: at local x 1 and 4; the region keeps local x 0..3.
    EXPECT_EQ(at(11, 11), Color32::green);
    EXPECT_EQ(at(14, 11), kBackground);
    EXPECT_EQ(changedPixels(), 11);
    // Without a font nothing happens.
    render->drawLabel(moved, nullptr, WideString("!"), Point{0, 0}, ColorVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(changedPixels(), 11);
}

TEST_F(SoftwareRenderTest, PreloadingLoadsEveryTileAndReportsProgress)
{
    class Progress : public Status {
    public:
        void setProgress(int32_t done, int32_t total) override { calls.emplace_back(done, total); }
        std::vector<std::pair<int32_t, int32_t>> calls;
    };
    const uint16_t a = map.addTile({makeSolid(2, 2, Color32::red)});
    map.addMissingTile();
    const uint16_t c = map.addTile({makeSolid(2, 2, Color32::blue)});
    Progress progress;
    render->preloadTiles(&progress);
    EXPECT_EQ(progress.calls, (std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
    EXPECT_TRUE(render->tileCache()->isCached(a));
    EXPECT_TRUE(render->tileCache()->isCached(c));
    EXPECT_EQ(render->tileCache()->entries().size(), 2u);
    render->preloadTiles(nullptr);
}

} // namespace
} // namespace halcyx
