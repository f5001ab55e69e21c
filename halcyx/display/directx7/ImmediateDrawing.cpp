/*
 * Draws tiles, polygons and region clears straight to the display's 3D canvas. A draw first puts a
 * render state block in force, then binds its texture, then submits vertices, which are converted
 * in one shared buffer and shifted to the canvas's pixel centres. Geometry that may cross the clip
 * rectangle goes through a PolygonClipper and is submitted as triangle fans. The last draw kind
 * and the clip box are static, so they carry over from one call to the next and between instances.
 */
#include "halcyx/display/directx7/ImmediateDrawing.h"

#include <vector>

#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/directx7/DD7RenderState.h"
#include "halcyx/display/directx7/DD7Texture.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/render/RenderInfo.h"
#include "platform/HardwareCanvas.h"

namespace halcyx {

// While this equals the tile kind, drawTile trusts that its block is still in force. Code that
// applies another block must change it, or the next tile is drawn with the wrong settings.
int32_t ImmediateDrawing::lastDrawKind = 0;
ClipBox ImmediateDrawing::clipBox;

namespace {

const char* const kDirectSource = "halcyx/display/directx7/dd7_renderdirect";

constexpr int32_t kTileKind = 1;

// The positions the drawing computes address texel corners half a pixel in
// from the pixel grid; the canvas samples at pixel centres, so every vertex
// moves back by half a pixel and each texel lands on one pixel.
constexpr float kCanvasShift = -0.5f;

uint8_t channelByte(float value)
{
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<uint8_t>(toIntChecked(clamped * 255.0f, 0, 255, 0));
}

uint32_t withAlpha(uint32_t argb, uint32_t alpha)
{
    return (argb & 0x00FFFFFFu) | ((alpha & 0xFFu) << 24);
}

// Each colour byte x alpha >> 8, alpha 255.
uint32_t premultiplied(uint32_t argb)
{
    // With alpha 96, a channel of 200 becomes 200 * 96 >> 8 = 75.
    const uint32_t a = argb >> 24;
    const uint32_t r = (((argb >> 16) & 0xFFu) * a) >> 8;
    const uint32_t g = (((argb >> 8) & 0xFFu) * a) >> 8;
    const uint32_t b = ((argb & 0xFFu) * a) >> 8;
    return packArgb(255, r, g, b);
}

platform::CanvasVertex toCanvas(const TLVertex& v)
{
    return platform::CanvasVertex{v.x + kCanvasShift, v.y + kCanvasShift, v.z, v.diffuse, v.u, v.v};
}

platform::CanvasVertex toCanvas(const ColourVertex& v)
{
    return platform::CanvasVertex{v.x + kCanvasShift, v.y + kCanvasShift, v.z, v.diffuse, 0.0f, 0.0f};
}

// One conversion buffer for every submission (the drawing is single-threaded).
std::vector<platform::CanvasVertex>& canvasBuffer()
{
    static std::vector<platform::CanvasVertex> buffer;
    return buffer;
}

template <class Vertex>
void submit(DD7Display& display, platform::CanvasPrimitive primitive, const Vertex* vertices, int32_t count)
{
    platform::HardwareCanvas* canvas = display.device3D();
    if (canvas == nullptr || vertices == nullptr || count <= 0)
        return;
    std::vector<platform::CanvasVertex>& buffer = canvasBuffer();
    buffer.clear();
    for (int32_t i = 0; i < count; ++i)
        buffer.push_back(toCanvas(vertices[i]));
    canvas->draw(primitive, buffer);
}

template <class Vertex> void submitClipped(DD7Display& display, const PolygonClipper<Vertex>& polygon)
{
    // The fan holds indices into the clipper's vertices, in drawing order; fewer than three cannot
    // form a triangle.
    platform::HardwareCanvas* canvas = display.device3D();
    if (canvas == nullptr || polygon.fanCount() < 3)
        return;
    std::vector<platform::CanvasVertex>& buffer = canvasBuffer();
    buffer.clear();
    for (int32_t i = 0; i < polygon.fanCount(); ++i)
        buffer.push_back(toCanvas(polygon.vertices()[polygon.fan()[i]]));
    canvas->draw(platform::CanvasPrimitive::triangleFan, buffer);
}

void setClipBox(const Rect& clip)
{
    ImmediateDrawing::clipBox.left = static_cast<float>(clip.left);
    ImmediateDrawing::clipBox.top = static_cast<float>(clip.top);
    ImmediateDrawing::clipBox.right = static_cast<float>(clip.right);
    ImmediateDrawing::clipBox.bottom = static_cast<float>(clip.bottom);
}

// Clips each triangle of a strip separately, since one clipped outline may have more than three
// corners. A null clip keeps the box set by the last call that gave one.
template <class Vertex> void clipStrip(DD7Display& display, const Vertex* vertices, int32_t count, const Rect* clip)
{
    if (vertices == nullptr || count < 3)
        return;
    if (clip != nullptr)
        setClipBox(*clip);
    PolygonClipper<Vertex> clipper;
    for (int32_t i = 0; i + 2 < count; ++i) {
        if (clipper.clip(vertices[i], vertices[i + 1], vertices[i + 2], ImmediateDrawing::clipBox))
            submitClipped(display, clipper);
    }
}

} // namespace

// Sets the depth values that drawTile never writes, so this must have run before the first tile is
// drawn.
void ImmediateDrawing::resetTileStrip()
{
    for (TLVertex& v : tileStrip_) {
        v.z = kFlatDepth;
        v.rhw = kFlatRhw;
    }
    tileStrip_[0].v = 0.0f;
    tileStrip_[1].v = 0.0f;
}

std::array<uint32_t, 4> ImmediateDrawing::cornerColours(const CornerLights& lights, const ColorVector& blendColour,
                                                        float blendAmount)
{
    // Blends from white towards the colour: amount 0 gives factor 1 and leaves the lights alone,
    // while amount 0.5 with a component of 0.2 gives 0.1 + 1 - 0.5 = 0.6.
    const ColorVector factor(blendAmount * blendColour.r + 1.0f - blendAmount,
                             blendAmount * blendColour.g + 1.0f - blendAmount,
                             blendAmount * blendColour.b + 1.0f - blendAmount);
    // The result follows this order, clockwise from the top left; drawTile relies on the indices.
    const ColorVector* corners[4] = {&lights.topLeft, &lights.topRight, &lights.bottomRight, &lights.bottomLeft};
    std::array<uint32_t, 4> result{};
    for (int32_t k = 0; k < 4; ++k) {
        const ColorVector& l = *corners[k];
        result[k] =
            packArgb(255, channelByte(l.r * factor.r), channelByte(l.g * factor.g), channelByte(l.b * factor.b));
    }
    return result;
}

uint32_t ImmediateDrawing::averageColour(uint32_t a, uint32_t b)
{
    uint32_t result = 0;
    // Each byte, alpha included, is averaged on its own and rounded down, so 255 and 0 give 127
    // and no carry reaches the next channel.
    for (int32_t shift = 0; shift < 32; shift += 8)
        result |= ((((a >> shift) & 0xFFu) + ((b >> shift) & 0xFFu)) >> 1) << shift;
    return result;
}

uint8_t ImmediateDrawing::fadeAlpha(float x, float y, float centreX, float centreY)
{
    const float dx = x - centreX;
    const float dy = y - centreY;
    // Alpha grows with the squared distance: 0 at the centre, and 255 at a squared distance of
    // 8000, about 89 pixels away.
    return static_cast<uint8_t>(toIntChecked((dx * dx + dy * dy) * 0.031875f, 0, 255, 255));
}

void ImmediateDrawing::drawTile(DD7Display& display, DD7Texture* texture, const Point& at,
                                const ColorVector& blendColour, float blendAmount, const CornerLights* lights,
                                bool seeThrough, const Rect& clip)
{
    std::array<uint32_t, 4> corner =
        cornerColours(lights != nullptr ? *lights : defaultCornerLights, blendColour, blendAmount);
    if (texture == nullptr)
        return;
    if (seeThrough) {
        // An alpha of 96 is below the 220 tested further down, so see-through tiles take the
        // additive path on devices that refuse GTexGA.
        for (uint32_t& c : corner)
            c = withAlpha(c, 96);
    }

    // A run of tiles selects its block once. applyBlock returns true on refusal, so GTexA is tried
    // just when GTexGA was refused, and the refusal is remembered for the later tiles of the run.
    if (lastDrawKind != kTileKind) {
        tileBlendRefused_ = applyBlock(display, RenderStateBlock::GTexGA);
        if (tileBlendRefused_ && applyBlock(display, RenderStateBlock::GTexA))
            reportErrorAt(warningChannel, kDirectSource, 89, "No render state");
        lastDrawKind = kTileKind;
    }
    bool additive = false;
    // All four corners share one alpha, 255 or 96, so testing the first is enough.
    if ((corner[0] >> 24) < 220 && tileBlendRefused_) {
        // The device cannot fade by vertex alpha: add the tile, darkened by its alpha.
        applyFirst(display, kDirectSource, 99, RenderStateBlock::GTexAddAlpha, RenderStateBlock::GTexAdd);
        // Adding ignores the usual fade, so the colours are darkened here by alpha 96. The fade
        // step below still replaces the alpha of 255 this leaves.
        for (uint32_t& c : corner)
            c = premultiplied(c);
        additive = true;
    }

    // A reduced texture starts o further left and up, while its right and bottom edges stay put.
    // With at.x 100, scaledWidth 64 and o 2, x0 is 98.5, w is 66 and x1 is 164.5, the same right
    // edge as with o at 0.
    const float o = texture->halfScale;
    const float x0 = static_cast<float>(at.x) + 0.5f - o;
    const float y0 = static_cast<float>(at.y) + 0.5f - o;
    const float w = static_cast<float>(texture->scaledWidth) + o;
    const float h = static_cast<float>(texture->scaledHeight) + o;
    const float xm = x0 + w / 2.0f;
    const float ym = y0 + h / 2.0f;
    const float x1 = x0 + w;
    const float y1 = y0 + h;
    const float uMax = texture->uMax;
    const float vMax = texture->vMax;

    TLVertex* s = tileStrip_.data();
    // The five vertices form three triangles covering the left half. The corner lights sit at the
    // middles of the top, right, bottom and left edges, like the points of a diamond, and each
    // real corner of the rectangle averages the two nearest.
    s[0].x = x0, s[0].y = y0, s[0].u = 0.0f, s[0].v = 0.0f, s[0].diffuse = averageColour(corner[0], corner[3]);
    s[1].x = xm, s[1].y = y0, s[1].u = uMax / 2.0f, s[1].v = 0.0f, s[1].diffuse = corner[0];
    s[2].x = x0, s[2].y = ym, s[2].u = 0.0f, s[2].v = vMax / 2.0f, s[2].diffuse = corner[3];
    s[3].x = xm, s[3].y = y1, s[3].u = uMax / 2.0f, s[3].v = vMax, s[3].diffuse = corner[2];
    s[4].x = x0, s[4].y = y1, s[4].u = 0.0f, s[4].v = vMax, s[4].diffuse = averageColour(corner[3], corner[2]);
    const float cx = display.renderOriginX();
    const float cy = display.renderOriginY();
    // Makes a see-through tile most transparent near the render origin. It replaces the alpha of
    // each vertex, so it must run after the diffuse colours are set, once for each half.
    const auto fade = [&] {
        if (!seeThrough)
            return;
        for (TLVertex& v : tileStrip_)
            v.diffuse = withAlpha(v.diffuse, fadeAlpha(v.x, v.y, cx, cy));
    };
    fade();
    bindTexture(display, 0, texture);
    // One test on the whole tile serves both halves. The right and bottom limits are exclusive, so
    // a tile that touches them goes through the clipper.
    const bool inside = static_cast<float>(clip.left) <= x0 && x1 < static_cast<float>(clip.right) &&
        static_cast<float>(clip.top) <= y0 && y1 < static_cast<float>(clip.bottom);
    drawHalf(display, clip, inside);

    // Mirrors the strip for the right half. Vertices 1 and 3 lie on the centre line and keep their
    // values, as do the y and v of the others, so the halves meet without a seam.
    s[0].x = x1, s[0].u = uMax, s[0].diffuse = averageColour(corner[0], corner[1]);
    s[2].x = x1, s[2].u = uMax, s[2].diffuse = corner[1];
    s[4].x = x1, s[4].u = uMax, s[4].diffuse = averageColour(corner[1], corner[2]);
    fade();
    drawHalf(display, clip, inside);
    // An additive block is now in force, so the tile kind is forgotten and the next tile selects
    // its normal block again.
    if (additive)
        lastDrawKind = 0;
}

void ImmediateDrawing::drawHalf(DD7Display& display, const Rect& clip, bool inside)
{
    if (inside) {
        drawVertices(display, platform::CanvasPrimitive::triangleStrip, tileStrip_.data(), 5);
        return;
    }
    setClipBox(clip);
    // Five strip vertices make three triangles, each starting one vertex later. A triangle for
    // which the clipper returns false is skipped.
    for (int32_t i = 0; i < 3; ++i) {
        if (clipper_.clip(tileStrip_[i], tileStrip_[i + 1], tileStrip_[i + 2], clipBox))
            drawClipped(display, clipper_);
    }
}

void ImmediateDrawing::clearRegion(DD7Display& display, uint32_t argb, float depth, const Region& region,
                                   uint32_t flags)
{
    platform::HardwareCanvas* canvas = display.device3D();
    if (canvas == nullptr || region.isEmpty())
        return;
    // The depth flag is dropped when there is no depth buffer, so a combined request still clears
    // the colour.
    if (!display.hasZBuffer())
        flags &= ~kClearDepth;
    for (const Rect& r : region) {
        const platform::PixelRect area{r.left, r.top, r.right, r.bottom};
        if ((flags & kClearTarget) != 0)
            canvas->clear(&area, argb);
        if ((flags & kClearDepth) != 0)
            canvas->clearDepth(&area, depth);
    }
}

bool ImmediateDrawing::applyBlock(DD7Display& display, int32_t block)
{
    platform::HardwareCanvas* canvas = display.device3D();
    // A missing device counts as a refusal, so callers need no separate check.
    return canvas == nullptr || display.renderState().apply(*canvas, block);
}

bool ImmediateDrawing::applyFirst(DD7Display& display, const char* source, long line, int32_t first, int32_t second,
                                  int32_t third)
{
    // Tries the blocks in order of preference and skips 0, which marks an unused place. The result
    // has the opposite sense to applyBlock: true means that a block is in force.
    for (const int32_t block : {first, second, third}) {
        if (block != 0 && !applyBlock(display, block))
            return true;
    }
    reportErrorAt(warningChannel, source, line, "No render state");
    return false;
}

void ImmediateDrawing::bindTexture(DD7Display& display, int32_t stage, DD7Texture* texture)
{
    // A null texture, or one whose surface was released, passes null for the stage, so the
    // previous texture does not stay bound.
    if (platform::HardwareCanvas* canvas = display.device3D())
        canvas->setTexture(stage, texture != nullptr ? texture->surface.get() : nullptr);
}

void ImmediateDrawing::drawVertices(DD7Display& display, platform::CanvasPrimitive primitive, const TLVertex* vertices,
                                    int32_t count)
{
    submit(display, primitive, vertices, count);
}

void ImmediateDrawing::drawVertices(DD7Display& display, platform::CanvasPrimitive primitive,
                                    const ColourVertex* vertices, int32_t count)
{
    submit(display, primitive, vertices, count);
}

void ImmediateDrawing::drawClipped(DD7Display& display, const PolygonClipper<TLVertex>& polygon)
{
    submitClipped(display, polygon);
}

void ImmediateDrawing::drawClipped(DD7Display& display, const PolygonClipper<ColourVertex>& polygon)
{
    submitClipped(display, polygon);
}

void ImmediateDrawing::drawClippedPolygon(DD7Display& display, const ColourVertex* vertices, int32_t count,
                                          const Rect* clip)
{
    clipStrip(display, vertices, count, clip);
}

void ImmediateDrawing::drawClippedTexturedPolygon(DD7Display& display, const TLVertex* vertices, int32_t count,
                                                  const Rect* clip)
{
    clipStrip(display, vertices, count, clip);
}

} // namespace halcyx
