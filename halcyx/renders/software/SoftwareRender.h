#pragma once
// The render of every display without 3D hardware: draws the map's tiles and
// sprites by copying their ZAR pictures through the current draw context onto
// the display's back buffer, with the span blitters doing light, blending,
// transparency and opacity; also the editors' 3D boxes and map labels. Tile
// and sprite pictures come from two MRU caches rebuilt at every purge.
#include <array>
#include <cstdint>

#include "halcyx/render/Render.h"
#include "halcyx/renders/software/SoftwareSpriteCache.h"
#include "halcyx/renders/software/SoftwareTileCache.h"

namespace halcyx {

class Display;
class Font;
class RenderMap;
class SpriteAnimation;
struct SpriteCell;

class SoftwareRender : public Render {
public:
    // Byte budgets of the caches.
    static constexpr int32_t TileCacheBytes = 10485760;
    static constexpr int32_t SpriteCacheBytes = 36700160;

    // Retains the display; viewport = its back buffer; no caches, no map, no
    // context; the display is told to attach no render.
    SoftwareRender(Display* display, RenderDevice* device);

    // A tile at its position plus its frame offset, lit by its corner lights.
    void drawTile(TileRenderInfo& info) override;
    // Loads every tile of the tile set, reporting (i, count) after each.
    void preloadTiles(Status* progress) override;
    // The alpha (0..1) of the tile's first image at the point; "Missing tile data" without it.
    float tileHitTest(uint16_t tile, const Point& p) override;
    // A sprite frame's layers at its anchor, tinted, lit, faded and stippled as the record says.
    void drawSprite(SpriteRenderInfo& info) override;
    // The alpha of the first layer not transparent at the point, or 0.
    float spriteHitTest(const SpriteRenderInfo& info, const Point& p) override;
    // The twelve edges of a box (three hidden ones dimmed), or three faces and nine edges.
    void drawBox3D(const IntegerBox& box, const IsoProjection& projection, const ColorVector& colour,
                   bool filled) override;
    // A label in the text style's font (nothing while styles carry no font).
    void drawString(DrawContext& context, Style* style, const WideString& text, const Point& point,
                    const ColorVector& colour) override;
    // A sprite frame through the context at its anchor plus the frame offset:
    // tints and light only.
    void drawSpriteTinted(DrawContext& context, SpriteRenderInfo& info) override;
    // New empty caches for the attached map (none without a map).
    void purge() override;

    // A label in a font: the font's colour set, then the text drawn through the context.
    void drawLabel(DrawContext& context, Font* font, const WideString& text, const Point& point,
                   const ColorVector& colour);
    // Gives the render the map it draws (not retained) and purges.
    void attachMap(RenderMap* map) override;

    // The display drawn to.
    Display* display() const { return display_.get(); }
    // The map drawn, or null.
    RenderMap* renderMap() const { return renderMap_; }
    // The caches (null without a map).
    SoftwareTileCache* tileCache() const { return tileCache_.get(); }
    SoftwareSpriteCache* spriteCache() const { return spriteCache_.get(); }

protected:
    // Detaches from the display, releases it and drops the caches.
    ~SoftwareRender() override;

private:
    // The frame cell a record names, its animation filled in; null for a miss.
    const SpriteCell* findCell(const SpriteRenderInfo& info, SpriteAnimation*& animation);
    // Draws the layers of a cell through a context, each palette adjusted.
    void drawLayers(DrawContext& context, SpriteRenderInfo& info, const SpriteCell& cell, const Point& origin,
                    bool blend);

    RefPtr<Display> display_;
    RenderMap* renderMap_ = nullptr;
    RefPtr<SoftwareTileCache> tileCache_;
    RefPtr<SoftwareSpriteCache> spriteCache_;
    std::array<Point, 4> face_{}; // the polygon of a box face, refilled for each
};

} // namespace halcyx
