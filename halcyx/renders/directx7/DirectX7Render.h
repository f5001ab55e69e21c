#pragma once
// The render of a DirectDraw 7 display with a 3D device: tiles are drawn at
// once as lit textured diamonds, sprites and boxes become render items that
// draw as they are made, labels are queued and drawn over everything when
// the frame is presented. Tile and sprite-layer textures are made from their
// ZAR pictures on first use and kept in two caches until a purge; the label
// font is one texture. Textures go before the display drops its surfaces and
// are made again (or restored from their source images) afterwards.
#include <cstdint>
#include <map>

#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/directx7/DD7TextureOwner.h"
#include "halcyx/render/Render.h"
#include "halcyx/renders/directx7/DD7Font.h"
#include "halcyx/renders/directx7/DirectX7SpriteCache.h"
#include "halcyx/renders/directx7/DirectX7TileCache.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class RenderMap;
class RenderTileData;

class DirectX7Render : public Render, public DD7TextureOwner {
public:
    // The label font's image.
    static constexpr const char* kLabelFontImage = "gui/font/kyv_ui_black.png";

    // Retains the display, attaches itself to it and loads the label font;
    // empty viewport, no caches until a map is attached.
    DirectX7Render(DD7Display* display, RenderDevice* device);

    // A tile of the map's tile set, its frame's texture made on first use.
    void drawTile(TileRenderInfo& info) override;
    // Makes every tile's textures, reporting (t, count) after each tile number.
    void preloadTiles(Status* progress) override;
    // The alpha (0..1) of the tile's first image at the point; "Missing tile data" without it.
    float tileHitTest(uint16_t tile, const Point& p) override;
    // A sprite frame as a render item, its layer textures made on first use.
    void drawSprite(SpriteRenderInfo& info) override;
    // The alpha of the first layer not transparent at the point, or 0.
    float spriteHitTest(const SpriteRenderInfo& info, const Point& p) override;
    // The box's twelve edges as a render item (the filled flag is ignored).
    void drawBox3D(const IntegerBox& box, const IsoProjection& projection, const ColorVector& colour,
                   bool filled) override;
    // A label in the render's own font at the point of the context (the style is ignored).
    void drawString(DrawContext& context, Style* style, const WideString& text, const Point& point,
                    const ColorVector& colour) override;
    // A sprite frame drawn through the context with palette adjustment (no textures).
    void drawSpriteTinted(DrawContext& context, SpriteRenderInfo& info) override;
    // New caches for the attached map (none without a map).
    void purge() override;
    // True exactly when the display has no depth buffer.
    bool drawsWholeView() override;
    // Starts the frame's 3D region and sets the display's render origin.
    void beginFrame() override;
    // True while the display's surfaces are lost (after a renderer reset, until restored).
    bool isDeviceLost() const override;
    // A DX7DrawContext carrying this render.
    std::unique_ptr<DrawContext> createDrawContext(Image* image, const Region& region, const Point& origin) override;

    // Queues a label (ARGB colour) at a screen point, clipped to the rectangle
    // or to the back buffer; nothing without a font.
    void queueString(const WideString& text, const Point& point, uint32_t argb, const Rect* clip);
    // A texture font from the image of that name, or null.
    RefPtr<DD7Font> loadFont(const WideString& imageName);
    // Deletes every tile texture and sprite layer texture.
    void purgeTextures() override;
    // Lets the font texture's surface go (before the display recreates its surfaces).
    void releaseSurfaces() override;
    // Rebuilds the font texture on the display (after the recreation).
    void restoreSurfaces(DD7Display& display) override;
    // Gives the render the map it draws (not retained) and purges.
    void attachMap(RenderMap* map) override;

    // Flags of the named textures.
    enum TextureFlag : uint32_t { kLookUpOnly = 1, kReleaseFirst = 2, kFromZAR = 4 };
    // The texture of a name: the one kept (released first on kReleaseFirst),
    // else made from the image of that name and kept in the group; null on
    // kLookUpOnly or when none can be made.
    DD7Texture* getTexture(const String& name, uint32_t flags, int32_t group);
    // Keeps a texture made from the image under the name, in the group (the
    // one kept before released); null when none can be made.
    DD7Texture* setTexture(const String& name, Image* image, uint32_t flags, int32_t group);
    // Releases the textures of a group (every one for a negative group) and
    // forgets the names left without a texture.
    void releaseTextureGroup(int32_t group);

    // The display drawn to, the label font, the map and the caches.
    DD7Display* display() const { return display_.get(); }
    DD7Font* font() const { return font_.get(); }
    RenderMap* renderMap() const { return renderMap_; }
    DirectX7TileCache* tileCache() const { return tileCache_.get(); }
    DirectX7SpriteCache* spriteCache() const { return spriteCache_.get(); }

protected:
    // Releases the font, detaches from the display and drops the caches.
    ~DirectX7Render() override;

private:
    // Makes the textures of the tile's frames that have none yet.
    void makeTileTextures(uint16_t tile, const RenderTileData& data);
    // Files a tile texture under its key and slot.
    void addTileTexture(RefPtr<DD7Texture> texture);
    // The texture of a tile frame, or null.
    DD7Texture* findTileTexture(uint16_t tile, uint32_t frame) const;
    // The cell a record names, its animation filled in; null for a miss.
    SpriteCell* findCell(const SpriteRenderInfo& info, SpriteAnimation*& animation);
    // The screen point of a record point: context origin (or viewport left
    // and top) plus half the viewport.
    Point screenPoint(int32_t x, int32_t y) const;

    // A texture kept by name, with its group.
    struct NamedTexture {
        RefPtr<DD7Texture> texture;
        int32_t group = 0;
    };

    RefPtr<DD7Display> display_;
    RefPtr<DD7Font> font_;
    std::map<String, NamedTexture> textures_;
    RenderMap* renderMap_ = nullptr;
    RefPtr<DirectX7TileCache> tileCache_;
    RefPtr<DirectX7SpriteCache> spriteCache_;
};

} // namespace halcyx
