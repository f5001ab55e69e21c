#pragma once
// The immediate path of the 3D side of a DirectDraw 7 display: map tiles drawn
// at once as two five-vertex strips with per-corner light, blend colour and
// the see-through fade; triangles trimmed to a clip rectangle in software;
// the region clear that starts a frame. Also the few device calls the render
// list shares with it (state blocks, texture binding, vertex submission),
// so that every primitive reaches the canvas through one place.
#include <array>
#include <cstdint>

#include "halcyx/display/directx7/PolygonClipper.h"
#include "halcyx/display/directx7/TLVertex.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Point.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Region.h"
#include "platform/CanvasTypes.h"

namespace halcyx {

class DD7Display;
struct CornerLights;
class DD7Texture;

class ImmediateDrawing {
public:
    // Clear flags.
    static constexpr uint32_t kClearTarget = 1;
    static constexpr uint32_t kClearDepth = 2;

    // Depth and rhw of the strip; v 0 at its top two vertices.
    void resetTileStrip();
    // Draws a tile texture with its image's top left at the point, lit per
    // corner, blended, faded around the render origin when see-through,
    // clipped to the rectangle (left, top, right, bottom); a null texture
    // draws nothing.
    void drawTile(DD7Display& display, DD7Texture* texture, const Point& at, const ColorVector& blendColour,
                  float blendAmount, const CornerLights* lights, bool seeThrough, const Rect& clip);
    // Clears the region's rectangles to the colour and depth (kClear flags);
    // without a depth buffer only the target.
    static void clearRegion(DD7Display& display, uint32_t argb, float depth, const Region& region, uint32_t flags);

    // The corner colours of a tile (ARGB, alpha 255): light x (amount x blend + 1 - amount), clamped.
    static std::array<uint32_t, 4> cornerColours(const CornerLights& lights, const ColorVector& blendColour,
                                                 float blendAmount);
    // The byte-wise mean of two ARGB colours, alpha included.
    static uint32_t averageColour(uint32_t a, uint32_t b);
    // The see-through alpha at a point for a fade centred on the origin.
    static uint8_t fadeAlpha(float x, float y, float centreX, float centreY);

    // The whole tile strip as drawn last (left half, then the right).
    const std::array<TLVertex, 5>& tileStrip() const { return tileStrip_; }
    // Whether the gouraud-alpha tile block was refused at the last choice.
    bool tileBlendRefused() const { return tileBlendRefused_; }

    // Applies a state block (RenderStateBlock value); true when refused.
    static bool applyBlock(DD7Display& display, int32_t block);
    // Applies the first block the device allows of up to three (0 ends the
    // list); false and a "No render state" warning, reported with the
    // caller's source and line, when all are refused.
    static bool applyFirst(DD7Display& display, const char* source, long line, int32_t first, int32_t second = 0,
                           int32_t third = 0);
    // Binds a texture (null: none) to a stage.
    static void bindTexture(DD7Display& display, int32_t stage, DD7Texture* texture);
    // Hands vertices to the device as one primitive.
    static void drawVertices(DD7Display& display, platform::CanvasPrimitive primitive, const TLVertex* vertices,
                             int32_t count);
    static void drawVertices(DD7Display& display, platform::CanvasPrimitive primitive, const ColourVertex* vertices,
                             int32_t count);
    // Draws a clipped polygon (a fan of indices over the clipper's vertices).
    static void drawClipped(DD7Display& display, const PolygonClipper<TLVertex>& polygon);
    static void drawClipped(DD7Display& display, const PolygonClipper<ColourVertex>& polygon);
    // Takes the vertices as a triangle strip, clips each triangle to the box
    // (or the rectangle, when given, which becomes the box) and draws the rest.
    static void drawClippedPolygon(DD7Display& display, const ColourVertex* vertices, int32_t count, const Rect* clip);
    static void drawClippedTexturedPolygon(DD7Display& display, const TLVertex* vertices, int32_t count,
                                           const Rect* clip);

    // The kind of primitive drawn last in the frame (0 none, 1 tile, 2 sprite,
    // 3 hilite box, 4 3D box, 5..9 other items, 10 string).
    static int32_t lastDrawKind;
    // The clip box of the polygon clippers.
    static ClipBox clipBox;

private:
    // Draws one half of the tile from the strip: whole, or clipped triangle by triangle.
    void drawHalf(DD7Display& display, const Rect& clip, bool inside);

    std::array<TLVertex, 5> tileStrip_{};
    bool tileBlendRefused_ = false;
    PolygonClipper<TLVertex> clipper_;
};

} // namespace halcyx
