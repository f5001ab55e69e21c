/*
 * Draws tiles, sprites, wireframe or filled boxes and labels into a draw context. Tiles and
 * sprites take the same path: fetch the picture from a cache, adjust its palette, set the shared
 * ZAR draw state, copy the picture, then reset that state so the next draw starts plain. The
 * palettes belong to cached pictures and outlive a draw, so each draw resets their colours before
 * setting its own. The caches exist while a map is attached; without them tile and sprite draws do
 * nothing and hit tests give 0.
 */
#include "halcyx/renders/software/SoftwareRender.h"

#include "halcyx/display/Display.h"
#include "halcyx/font/Font.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/image/ZarDrawState.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/render/RenderMap.h"
#include "halcyx/renders/software/RenderSettings.h"
#include "halcyx/style/Style.h"
#include "halcyx/sprite/SpriteAnimation.h"

namespace halcyx {

namespace {

bool sameColour(const ColorVector& a, const ColorVector& b)
{
    // The comparison is exact, so corners that differ by the smallest amount still count as
    // different and take the smooth path.
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

bool allCornersEqual(const CornerLights& l)
{
    return sameColour(l.topLeft, l.topRight) && sameColour(l.topLeft, l.bottomRight) &&
        sameColour(l.topLeft, l.bottomLeft);
}

ColorVector half(const ColorVector& a, const ColorVector& b)
{
    return (a + b) * 0.5f;
}

ColorVector mean(const CornerLights& l)
{
    return (l.topLeft + l.topRight + l.bottomRight + l.bottomLeft) * 0.25f;
}

// The byte of an opacity: opacity x 256 cut toward zero, limited to 0..255.
uint8_t opacityByte(float opacity)
{
    // An opacity of 0.5 gives 128; 1.0 gives 256, which a byte cannot hold, so it is limited to
    // 255.
    return static_cast<uint8_t>(toIntChecked(opacity * 256.0f, 0, 255, 0));
}

Point offsetBy(const Point& p, const Point& d)
{
    return Point{p.x + d.x, p.y + d.y};
}

} // namespace

SoftwareRender::SoftwareRender(Display* display, RenderDevice* device) : Render(device), display_(display)
{
    // Without a display or a back buffer the viewport is left as the base class set it.
    Image* backBuffer = display ? display->getBackBuffer() : nullptr;
    if (backBuffer != nullptr)
        setViewportRect(Rect{0, 0, backBuffer->width(), backBuffer->height()});
    // The display's own draw contexts stay plain ones.
    if (display)
        display->attachRender(nullptr);
}

SoftwareRender::~SoftwareRender()
{
    // The display is told to detach before the reference is given up, since that reference may be
    // the last one keeping it alive.
    if (display_)
        display_->attachRender(nullptr);
    display_.reset();
    tileCache_.reset();
    spriteCache_.reset();
}

void SoftwareRender::attachMap(RenderMap* map)
{
    // The map is held as a plain pointer and handed to both caches, so it must outlive them or be
    // replaced here first.
    renderMap_ = map;
    purge();
}

void SoftwareRender::purge()
{
    // The old caches go before the map is checked, so attaching null leaves none behind. Cell and
    // tile pointers taken from them must not be used after this.
    tileCache_.reset();
    spriteCache_.reset();
    if (renderMap_ == nullptr)
        return;
    // The key tables start empty; each cache grows its own as keys are asked for.
    tileCache_ = makeRef<SoftwareTileCache>(renderMap_, TileCacheBytes, 0);
    spriteCache_ = makeRef<SoftwareSpriteCache>(renderMap_, SpriteCacheBytes, 0);
}

// Tiles -------------------------------------------------------------------------

void SoftwareRender::drawTile(TileRenderInfo& info)
{
    DrawContext* target = context();
    if (!tileCache_ || target == nullptr)
        return;
    const RenderTileData* data = tileCache_->get(info.tile);
    if (data == nullptr)
        return;
    ImageZAR* image = data->imageForFrame(info.frame);
    if (image == nullptr)
        return;
    const Point offset = data->offsetForFrame(info.frame);
    Palette* palette = image->palette();
    if (palette != nullptr) {
        // Whatever an earlier draw of this picture left in its palette is cleared before the new
        // blend is set.
        palette->resetColorAdjust();
        palette->setBlendColor(info.blendColour, info.blendAmount);
    }

    // From here on the shared draw state is changed, so the code must run through to the reset at
    // the end; the early returns above come before any change to it.
    zarDrawState.checker = info.checker;
    zarDrawState.checkerOdd = true;
    // A tile can ask for hard edges itself, even while antialiasing is on.
    if (!renderSettings.aaTiles || info.hardEdges) {
        zarDrawState.alphaTest = true;
        zarDrawState.alphaThreshold = 128;
    }
    // Record position, frame offset and view offset add up: x 100, offset -4 and view 10 draw at
    // 106.
    const Point at{info.x + offset.x + viewOffset().x, info.y + offset.y + viewOffset().y};
    const CornerLights& lights = info.lights != nullptr ? *info.lights : defaultCornerLights;

    // When all four corners match, one flat light gives the same colour for less work, so the
    // corner path is kept for corners that differ.
    if (renderSettings.smoothShade && !allCornersEqual(lights)) {
        const Color32 c0 = lights.topLeft.toColor32();
        const Color32 c1 = lights.topRight.toColor32();
        const Color32 c2 = lights.bottomRight.toColor32();
        const Color32 c3 = lights.bottomLeft.toColor32();
        if (!info.subdivide) {
            // Corner colours go clockwise from the top left, the same order the quadrants use
            // below.
            ImageZAR::setCornerLight(c0, c1, c2, c3);
            target->drawImage(*image, at);
        } else {
            // Four quadrants, each lit from its own corners: the tile's corner,
            // the two edge midpoints beside it and the centre.
            const int32_t w = image->width() / 2;
            const int32_t h = image->height() / 2;
            // The right and lower quadrants run to the full size, so odd pictures lose nothing: a
            // width of 65 splits into 32 and 33.
            const int32_t right = image->width();
            const int32_t bottom = image->height();
            // Quadrants that touch use the same midpoint colours, so the light agrees along the
            // seams.
            const Color32 top = half(lights.topLeft, lights.topRight).toColor32();
            const Color32 side = half(lights.topRight, lights.bottomRight).toColor32();
            const Color32 foot = half(lights.bottomRight, lights.bottomLeft).toColor32();
            const Color32 edge = half(lights.topLeft, lights.bottomLeft).toColor32();
            const Color32 centre = mean(lights).toColor32();
            const struct {
                Rect source;
                Color32 light[4];
            } quadrants[4] = {
                {Rect{0, 0, w, h}, {c0, top, centre, edge}},
                {Rect{w, 0, right, h}, {top, c1, side, centre}},
                {Rect{w, h, right, bottom}, {centre, side, c2, foot}},
                {Rect{0, h, w, bottom}, {edge, centre, foot, c3}},
            };
            for (const auto& q : quadrants) {
                ImageZAR::setCornerLight(q.light[0], q.light[1], q.light[2], q.light[3]);
                // The quadrant's own left and top are added to the target point, which puts the
                // four pieces back together as the whole picture.
                target->drawImage(*image, Point{at.x + q.source.left, at.y + q.source.top}, &q.source);
            }
        }
    } else {
        // One light for the whole tile: the average of the corners, which also serves corners that
        // differ when smooth shading is off.
        if (palette != nullptr)
            palette->setModulation(mean(lights));
        target->drawImage(*image, at);
    }
    ImageZAR::resetDrawState();
}

void SoftwareRender::preloadTiles(Status* progress)
{
    const int32_t count = renderMap_ != nullptr ? renderMap_->tileCount() : 0;
    // The cache keeps to its byte budget here too, so in a large tile set later tiles may push out
    // the earlier ones. Tile 0 yields no data but still counts as progress.
    for (int32_t i = 0; i < count; ++i) {
        if (tileCache_)
            tileCache_->get(static_cast<uint16_t>(i));
        if (progress != nullptr)
            progress->setProgress(i, count);
    }
}

float SoftwareRender::tileHitTest(uint16_t tile, const Point& p)
{
    // The name and number passed along are what the cache reports as the place of its missing-tile
    // warning.
    return tileCache_ ? tileCache_->alphaAt(tile, p, "halcyx/render/software/software_render", 58) : 0.0f;
}

// Sprites -----------------------------------------------------------------------

const SpriteCell* SoftwareRender::findCell(const SpriteRenderInfo& info, SpriteAnimation*& animation)
{
    // Cleared first, so the caller gets null when there is no cache to ask.
    animation = nullptr;
    return spriteCache_ ? spriteCache_->findCell(info, animation) : nullptr;
}

void SoftwareRender::drawLayers(DrawContext& context, SpriteRenderInfo& info, const SpriteCell& cell,
                                const Point& origin, bool blend)
{
    // This writes to the caller's record, which keeps pointing at the default lights afterwards.
    if (info.lights == nullptr)
        info.lights = &defaultCornerLights;
    ColorVector light = mean(*info.lights);
    // Each channel is capped at twice full light; there is no lower limit here.
    light.r = light.r > 2.0f ? 2.0f : light.r;
    light.g = light.g > 2.0f ? 2.0f : light.g;
    light.b = light.b > 2.0f ? 2.0f : light.b;

    for (size_t k = 0; k < cell.layers.size(); ++k) {
        const SpriteCellLayer& layer = cell.layers[k];
        ImageZAR* picture = layer.picture.get();
        if (picture == nullptr)
            continue;
        if (Palette* palette = picture->palette()) {
            palette->resetColorAdjust();
            if (info.tints != nullptr) {
                // Tints are matched to layers by index, so skipping a layer without a picture must
                // not shift k.
                const SpriteTint& tint = info.tints->layers[k];
                palette->setColorize(tint.colour, tint.amount, tint.desaturation);
            }
            palette->setModulation(light);
            // A blend in use is strengthened by 0.15, so 0.5 becomes 0.65, while an amount of 0
            // sets no blend at all.
            if (blend && info.blendAmount > 0.0f)
                palette->setBlendColor(info.blendColour, info.blendAmount + 0.15f);
        }
        context.drawImage(*picture, Point{origin.x + layer.x, origin.y + layer.y});
    }
}

void SoftwareRender::drawSprite(SpriteRenderInfo& info)
{
    DrawContext* target = context();
    if (target == nullptr)
        return;
    SpriteAnimation* animation = nullptr;
    const SpriteCell* cell = findCell(info, animation);
    if (cell == nullptr)
        return;
    // The state is set after the cell is found, so a miss returns with nothing to undo.
    zarDrawState.opacity = opacityByte(info.opacity);
    zarDrawState.checker = info.checker;
    zarDrawState.checkerOdd = info.checkerPhase;
    if (!renderSettings.aaSprites) {
        zarDrawState.alphaTest = true;
        // With a threshold of 0 in place of the tiles' 128, faint edge pixels are kept and drawn
        // solid.
        zarDrawState.alphaThreshold = 0;
    }
    // The anchor alone places the layers: the frame's own offset is not added.
    drawLayers(*target, info, *cell, offsetBy(Point{info.x, info.y}, viewOffset()), true);
    ImageZAR::resetDrawState();
}

void SoftwareRender::drawSpriteTinted(DrawContext& context, SpriteRenderInfo& info)
{
    SpriteAnimation* animation = nullptr;
    const SpriteCell* cell = findCell(info, animation);
    if (cell == nullptr)
        return;
    if (!renderSettings.aaSprites) {
        zarDrawState.alphaTest = true;
        zarDrawState.alphaThreshold = 0;
    }
    // The caller's context is used without the view offset, and the cell's extent shifts the
    // anchor: x 50 with an extent left of -20 draws at 30. Blend, opacity and checker from the
    // record are not applied.
    drawLayers(context, info, *cell, Point{info.x + cell->extent.left, info.y + cell->extent.top}, false);
    ImageZAR::resetDrawState();
}

float SoftwareRender::spriteHitTest(const SpriteRenderInfo& info, const Point& p)
{
    SpriteAnimation* animation = nullptr;
    // Looking up the cell loads the animation on a miss, so a hit test may read from the sprite
    // file.
    const SpriteCell* cell = findCell(info, animation);
    return cell != nullptr ? cell->alphaAt(p) : 0.0f;
}

// Boxes and labels --------------------------------------------------------------

void SoftwareRender::drawBox3D(const IntegerBox& box, const IsoProjection& projection, const ColorVector& colour,
                               bool filled)
{
    DrawContext* target = context();
    if (target == nullptr)
        return;
    const int32_t x0 = box.minimum.x, y0 = box.minimum.y, z0 = box.minimum.z;
    const int32_t x1 = box.maximum.x, y1 = box.maximum.y, z1 = box.maximum.z;
    // Corners get the same view offset as tiles and sprites, so a box lines up with what it
    // surrounds.
    auto corner = [&](int32_t x, int32_t y, int32_t z) {
        return offsetBy(projection.projectUnscaled(Integer3(x, y, z)), viewOffset());
    };
    // Corner d (low x, high y, low z) is shared by the three faces that are filled; e is the
    // corner opposite it.
    const Point a = corner(x1, y1, z1);
    const Point b = corner(x0, y1, z1);
    const Point c = corner(x1, y1, z0);
    const Point d = corner(x0, y1, z0);
    const Point e = corner(x1, y0, z1);
    const Point f = corner(x0, y0, z1);
    const Point g = corner(x1, y0, z0);
    const Point h = corner(x0, y0, z0);

    const Color32 edge = colour.toColor32();
    // The edges behind the box are drawn at 45 percent of the colour with alpha 128.
    Color32 hidden = (colour * 0.45f).toColor32();
    hidden.a = 128;
    const Color32 top = (colour * 0.9f).toColor32();
    const Color32 sideX0 = (colour * 0.5f).toColor32();
    const Color32 sideZ0 = (colour * 0.7f).toColor32();

    if (filled) {
        // The corners must go round the face in order; swapping two neighbours would make the
        // outline cross itself.
        face_ = {a, c, d, b};
        target->polygon(face_, top);
        face_ = {b, d, h, f};
        target->polygon(face_, sideX0);
        face_ = {d, c, g, h};
        target->polygon(face_, sideZ0);
    } else {
        // The three hidden edges all meet at e. They come first so that the visible edges are
        // drawn over them.
        target->line(e, a, hidden);
        target->line(e, f, hidden);
        target->line(e, g, hidden);
    }
    // These nine edges and the three at e make up the twelve of the box; they are drawn last in
    // both modes, over the faces when filled.
    const Point edges[9][2] = {{a, b}, {a, c}, {d, b}, {d, c}, {h, d}, {h, f}, {h, g}, {f, b}, {g, c}};
    for (const auto& segment : edges)
        target->line(segment[0], segment[1], edge);
}

void SoftwareRender::drawString(DrawContext& context, Style* style, const WideString& text, const Point& point,
                                const ColorVector& colour)
{
    // The label is drawn in the text style's normal font.
    drawLabel(context, style != nullptr ? style->normalFont() : nullptr, text, point, colour);
}

void SoftwareRender::drawLabel(DrawContext& context, Font* font, const WideString& text, const Point& point,
                               const ColorVector& colour)
{
    // The font writes straight to the image and not through the context, so the context's origin
    // and region have to be applied here by hand.
    Image* target = context.target();
    if (font == nullptr || target == nullptr)
        return;
    font->setColor(colour);
    const Point origin = context.origin();
    // A point of (10, 20) in a context with origin (100, 50) lands at (110, 70) on the image.
    const Point at = offsetBy(point, origin);
    // The text is drawn once for each rectangle of the region, clipped to it; an empty region
    // draws nothing.
    for (const Rect& r : context.region()) {
        const Rect clip{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
        font->drawString(*target, at, text, &clip);
    }
}

} // namespace halcyx
