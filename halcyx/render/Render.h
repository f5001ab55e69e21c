#pragma once
// What the map and the windows draw through besides plain images: map tiles
// with corner light, sprite frames with per-layer tints, debug boxes and
// labels. A render belongs to one display and is made by a render device; the
// map attaches it and brackets each view with beginFrame and endFrame around
// the draw context it sets as current.
#include <cstdint>
#include <memory>

#include "halcyx/math/ColorVector.h"
#include "halcyx/math/IntegerBox.h"
#include "halcyx/math/Point.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Region.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/render/IsoProjection.h"
#include "halcyx/render/RenderInfo.h"

namespace halcyx {

class DrawContext;
class Image;
class MapManager;
class RenderDevice;
class RenderMap;
class Status;
class Style;

class Render : public Object {
public:
    // Made by the device (not retained); empty viewport, no context, no map.
    explicit Render(RenderDevice* device);

    // "Render".
    WideString className() const override;

    // Draws a tile of the map's tile set at its position relative to the view centre.
    virtual void drawTile(TileRenderInfo& info) = 0;
    // Makes every tile of the map's tile set ready, reporting (i, tile count)
    // to the progress listener (may be null) after each tile number i.
    virtual void preloadTiles(Status* progress) = 0;
    // The alpha (0..1) of the tile's first image at a point relative to the image.
    virtual float tileHitTest(uint16_t tile, const Point& p) = 0;
    // Draws a sprite frame at its anchor relative to the view centre; a record
    // without lights is given defaultCornerLights.
    virtual void drawSprite(SpriteRenderInfo& info) = 0;
    // The alpha (0..1) of the first layer not transparent at a point relative
    // to the anchor; 0 when none is.
    virtual float spriteHitTest(const SpriteRenderInfo& info, const Point& p) = 0;
    // Draws a box between two corners in map units (y is height), outlined or filled.
    virtual void drawBox3D(const IntegerBox& box, const IsoProjection& projection, const ColorVector& colour,
                           bool filled) = 0;
    // Draws a label at a point of the context with the font of the text style.
    virtual void drawString(DrawContext& context, Style* style, const WideString& text, const Point& point,
                            const ColorVector& colour) = 0;
    // Draws a sprite frame through the context with palette colour adjustment
    // (portraits and previews).
    virtual void drawSpriteTinted(DrawContext& context, SpriteRenderInfo& info) = 0;
    // Drops the caches and makes new ones for the attached map.
    virtual void purge() = 0;
    // Takes the tiles and sprites it draws from the map (not retained; null: none), then purges.
    virtual void attachMap(RenderMap* map);
    // The map has drawn its objects (nothing here).
    virtual void objectsDrawn();
    // True: the map draws the objects of all its active regions; false (here):
    // only of those meeting the current context's clip region.
    virtual bool drawsWholeView();
    // Begins the map's drawing of one view (nothing here); the context is set.
    virtual void beginFrame();
    // Ends it (nothing here).
    virtual void endFrame();
    // True while the device behind the render lost what it drew with (false here).
    virtual bool isDeviceLost() const { return false; }
    // A new draw context on the image, owned by the caller (a plain one here).
    virtual std::unique_ptr<DrawContext> createDrawContext(Image* image, const Region& region, const Point& origin);
    // Viewport = the rectangle, view offset = half its size, view centre =
    // its top left + the offset; returns the centre's x.
    virtual int32_t setViewportCentered(const Rect& viewport);
    // Viewport = the rectangle, view offset = minus its top left, centre (0, 0); returns 0.
    virtual int32_t setViewport(const Rect& viewport);

    // The device that made the render.
    RenderDevice* device() const { return device_; }
    // The view rectangle on the screen.
    const Rect& viewport() const { return viewport_; }
    // Added to the positions of the records.
    const Point& viewOffset() const { return viewOffset_; }
    // The view centre set by the viewport operations.
    const Point& viewCentre() const { return viewCentre_; }
    // The context the map draws through between beginFrame and endFrame, or null.
    DrawContext* context() const { return context_; }
    // Sets or clears the current context (not owned).
    void setContext(DrawContext* context) { context_ = context; }
    // The attached map, or null.
    MapManager* map() const { return map_; }
    // Stores the map (not retained; the map then attaches its tiles and sprites).
    void setMap(MapManager* map) { map_ = map; }

protected:
    // The viewport itself, for renders that set it on their own.
    void setViewportRect(const Rect& viewport) { viewport_ = viewport; }

private:
    RenderDevice* device_;
    Rect viewport_;
    Point viewOffset_;
    Point viewCentre_;
    DrawContext* context_ = nullptr;
    MapManager* map_ = nullptr;
};

} // namespace halcyx
