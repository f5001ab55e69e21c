/*
 * Draws tiles, sprites, boxes and labels on a DirectX 7 display. Tiles go straight to the
 * display's immediate drawing, while sprites, boxes and strings are queued in its render list.
 * Tile and sprite pictures come from two caches that exist while a map is attached, and their
 * textures are made at the first draw that needs them. The font and the named textures are kept
 * apart from the caches and have their own release and restore path.
 */
#include "halcyx/renders/directx7/DirectX7Render.h"

#include <array>
#include <memory>

#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/Trace.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/render/RenderMap.h"
#include "halcyx/renders/directx7/DX7DrawContext.h"
#include "halcyx/renders/directx7/RenderItem_Box3D.h"
#include "halcyx/renders/directx7/RenderItem_Sprite.h"
#include "halcyx/renders/directx7/RenderItem_String.h"
#include "halcyx/sprite/SpriteCell.h"

namespace halcyx {

namespace {

// The sprite cache's initial key count.
constexpr int32_t kSpriteCacheKeys = 10000;

uint32_t colourByte(float channel)
{
    return static_cast<uint32_t>(toIntChecked(static_cast<double>(channel) * 255.0, 0, 255, 0));
}

// The low byte of truncate(channel x 255): callers keep channels within 0..1.
uint32_t lowByte(float channel)
{
    // 0.5 gives 127; 1.5 would give 382, whose low byte is 126, hence the bound on the channels.
    return static_cast<uint32_t>(toIntChecked(static_cast<double>(channel) * 255.0)) & 0xFFu;
}

} // namespace

DirectX7Render::DirectX7Render(DD7Display* display, RenderDevice* device) : Render(device), display_(display)
{
    traceMessage("    begin DirectX7Render::DirectX7Render (create)\n");
    purge();
    if (display_)
        display_->attachRender(this);
    // Needs display_. When the image or its texture cannot be made, font_ stays null and
    // queueString() queues nothing.
    font_ = loadFont(WideString(kLabelFontImage));
    traceMessage("    end   DirectX7Render::DirectX7Render (created) ... render set\n");
}

DirectX7Render::~DirectX7Render()
{
    traceMessage("    DirectX7Render::~DirectX7Render (deleted) ... render NULL\n");
    // The font goes and the render detaches itself while display_ is still held; the caches are
    // dropped before that reference is given up.
    font_.reset();
    if (display_)
        display_->attachRender(nullptr);
    tileCache_.reset();
    spriteCache_.reset();
    display_.reset();
    textures_.clear();
}

void DirectX7Render::attachMap(RenderMap* map)
{
    // The map must be stored before purge(), which builds the new caches from it. A null map
    // leaves the render without caches, and tile and sprite drawing then does nothing.
    renderMap_ = map;
    purge();
}

void DirectX7Render::purge()
{
    traceMessage("    DirectX7Render::purge ... destroy and recreate image caches\n");
    // The tile textures are filed in the tile cache, so they go with it and are made again when
    // next drawn.
    tileCache_.reset();
    spriteCache_.reset();
    if (renderMap_ == nullptr)
        return;
    tileCache_ = makeRef<DirectX7TileCache>(renderMap_, 0, renderMap_->tileCount());
    spriteCache_ = makeRef<DirectX7SpriteCache>(renderMap_, 0, kSpriteCacheKeys);
}

Point DirectX7Render::screenPoint(int32_t x, int32_t y) const
{
    // Positions count from the middle of the view. With a context origin of (10, 20) and a 640 x
    // 480 viewport, (0, 0) becomes (330, 260). Without a context the viewport's left and top take
    // the origin's place.
    const Rect& v = viewport();
    const Point base = context() != nullptr ? context()->origin() : Point{v.left, v.top};
    return Point{x + base.x + (v.right - v.left) / 2, y + base.y + (v.bottom - v.top) / 2};
}

// Tiles -------------------------------------------------------------------------

DD7Texture* DirectX7Render::findTileTexture(uint16_t tile, uint32_t frame) const
{
    // Null can mean that the tile has no entry yet or that this frame's slot is empty; drawTile()
    // treats both alike. With 4 slots, frame 6 looks in slot 2.
    const TextureSlots* slots = tileCache_ ? tileCache_->textures().find(tile) : nullptr;
    if (slots == nullptr || slots->textures.empty())
        return nullptr;
    return slots->textures[frame % slots->textures.size()].get();
}

void DirectX7Render::addTileTexture(RefPtr<DD7Texture> texture)
{
    // The caller must have set key, slot and slotCount on the texture, and the tile cache must
    // exist.
    HashPool& pool = tileCache_->textures();
    const uint32_t key = static_cast<uint32_t>(texture->key);
    const size_t slot = static_cast<size_t>(texture->slot);
    if (TextureSlots* slots = pool.find(key)) {
        if (slots->textures.size() <= slot)
            slots->textures.resize(slot + 1);
        slots->textures[slot] = std::move(texture);
        return;
    }
    auto slots = std::make_unique<TextureSlots>();
    // A new entry gets a slot for each of the tile's images at once, so that the frame modulo
    // picks the right slot while others are still empty: slot 1 of 4 makes four slots, one of them
    // filled.
    slots->textures.resize(static_cast<size_t>(texture->slotCount) > slot ? size_t(texture->slotCount) : slot + 1);
    slots->textures[slot] = std::move(texture);
    if (pool.add(key, std::move(slots)) != 1)
        reportErrorAt(warningChannel, "render/directx7_render/dx7_data_device", 54, "could not add Texture to cache");
}

void DirectX7Render::makeTileTextures(uint16_t tile, const RenderTileData& data)
{
    const std::vector<RefPtr<ImageZAR>>& images = data.images();
    const TextureSlots* filed = tileCache_->textures().find(tile);
    for (size_t j = 0; j < images.size(); ++j) {
        ImageZAR* image = images[j].get();
        if (image == nullptr)
            continue;
        // Textures already made are kept, so a repeated call fills just the gaps.
        if (filed != nullptr && j < filed->textures.size() && filed->textures[j])
            continue;
        // The texture takes its colours from the picture now, so an adjustment left in the palette
        // would be baked into it.
        if (Palette* palette = image->palette())
            palette->resetColorAdjust();
        RefPtr<DD7Texture> texture = display_->createTextureFromZAR(image);
        if (!texture)
            continue;
        // Offsets wrap by their own count: with 4 images and 2 offsets, image 3 takes offset 1.
        // The offset is stored in the texture, where drawTile() reads it.
        const Point offset = data.offsets().empty() ? Point{0, 0} : data.offsets()[j % data.offsets().size()];
        texture->offsetX = offset.x;
        texture->offsetY = offset.y;
        texture->key = tile;
        texture->slot = static_cast<int32_t>(j);
        texture->slotCount = static_cast<int32_t>(images.size());
        addTileTexture(std::move(texture));
        // The first texture added creates the tile's entry, so the pointer from before the loop
        // may be null and is looked up again.
        filed = tileCache_->textures().find(tile);
    }
}

void DirectX7Render::drawTile(TileRenderInfo& info)
{
    if (!tileCache_ || !display_)
        return;
    DD7Texture* texture = findTileTexture(info.tile, info.frame);
    // On a miss the textures of all the tile's frames are made together, then the lookup is
    // repeated. A frame that still has none is not drawn, and the next draw tries again.
    if (texture == nullptr) {
        const RenderTileData* data = tileCache_->get(info.tile);
        if (data == nullptr)
            return;
        makeTileTextures(info.tile, *data);
        texture = findTileTexture(info.tile, info.frame);
        if (texture == nullptr)
            return;
    }
    const Point at = screenPoint(info.x + texture->offsetX, info.y + texture->offsetY);
    display_->immediateDrawing().drawTile(*display_, texture, at, info.blendColour, info.blendAmount, info.lights,
                                          info.checker, viewport());
}

void DirectX7Render::preloadTiles(Status* progress)
{
    const int32_t count = renderMap_ != nullptr ? renderMap_->tileCount() : 0;
    // Makes the textures ahead of the first draw. Tiles without data are skipped but still count
    // as progress; for 3 tiles the reports are 0, 1 and 2 of 3.
    for (int32_t t = 0; t < count; ++t) {
        if (tileCache_ && display_) {
            if (const RenderTileData* data = tileCache_->get(static_cast<uint16_t>(t)))
                makeTileTextures(static_cast<uint16_t>(t), *data);
        }
        if (progress != nullptr)
            progress->setProgress(t, count);
    }
}

float DirectX7Render::tileHitTest(uint16_t tile, const Point& p)
{
    // Answered from the cache rather than a texture, so the tile need not have been drawn; without
    // a map the result is 0.
    return tileCache_ ? tileCache_->alphaAt(tile, p, "halcyx/render/DirectX7_Render/dx7_render", 83) : 0.0f;
}

// Sprites -----------------------------------------------------------------------

SpriteCell* DirectX7Render::findCell(const SpriteRenderInfo& info, SpriteAnimation*& animation)
{
    // Cleared first, so that the caller also gets a null animation when there is no cache.
    animation = nullptr;
    return spriteCache_ ? spriteCache_->findCell(info, animation) : nullptr;
}

void DirectX7Render::drawSprite(SpriteRenderInfo& info)
{
    SpriteAnimation* animation = nullptr;
    SpriteCell* cell = findCell(info, animation);
    if (cell == nullptr || !display_)
        return;
    // The default is written into the caller's record, because the light is read from it further
    // down.
    if (info.lights == nullptr)
        info.lights = &defaultCornerLights;
    // A layer's texture is made once and stays in the cell for later draws.
    for (SpriteCellLayer& layer : cell->layers) {
        if (!layer.picture || layer.texture)
            continue;
        if (Palette* palette = layer.picture->palette()) {
            palette->resetColorAdjust();
            // The texture is made with a fixed white colourise. The sprite's own tint colours and
            // amounts travel in the render item instead, so one texture serves sprites of
            // different colours.
            palette->setColorize(ColorVector(1.0f, 1.0f, 1.0f), 1.0f, 0.3f);
        }
        layer.texture = display_->createTextureFromZAR(layer.picture.get());
    }
    std::array<RenderItem_Sprite::Colourise, 4> colourise{};
    if (info.tints != nullptr) {
        for (size_t k = 0; k < colourise.size(); ++k) {
            const SpriteTint& tint = info.tints->layers[k];
            colourise[k] = RenderItem_Sprite::Colourise{tint.colour.r, tint.colour.g, tint.colour.b, tint.amount};
        }
    }
    const Point at = screenPoint(info.x, info.y);
    // The item gets the top-left light alone, whereas drawSpriteTinted() averages the four
    // corners.
    display_->renderList().addDrawn(*display_,
                                    std::make_unique<RenderItem_Sprite>(at.x, at.y, animation, cell, colourise,
                                                                        info.opacity, info.checker,
                                                                        info.lights->topLeft, viewport()));
}

float DirectX7Render::spriteHitTest(const SpriteRenderInfo& info, const Point& p)
{
    SpriteAnimation* animation = nullptr;
    const SpriteCell* cell = findCell(info, animation);
    return cell != nullptr ? cell->alphaAt(p) : 0.0f;
}

void DirectX7Render::drawSpriteTinted(DrawContext& context, SpriteRenderInfo& info)
{
    SpriteAnimation* animation = nullptr;
    const SpriteCell* cell = findCell(info, animation);
    if (cell == nullptr)
        return;
    if (info.lights == nullptr)
        info.lights = &defaultCornerLights;
    const CornerLights& l = *info.lights;
    // The four corners become one light, capped at 2 per channel: reds of 1, 1, 3 and 3 average 2,
    // while four reds of 4 are cut to 2.
    ColorVector light = (l.topLeft + l.topRight + l.bottomRight + l.bottomLeft) * 0.25f;
    light.r = light.r > 2.0f ? 2.0f : light.r;
    light.g = light.g > 2.0f ? 2.0f : light.g;
    light.b = light.b > 2.0f ? 2.0f : light.b;
    for (size_t k = 0; k < cell->layers.size(); ++k) {
        const SpriteCellLayer& layer = cell->layers[k];
        if (!layer.picture)
            continue;
        // Here the tint goes into the palette itself, so each layer's palette is reset before use;
        // otherwise the last sprite drawn from the same picture would colour this one.
        if (Palette* palette = layer.picture->palette()) {
            palette->resetColorAdjust();
            if (info.tints != nullptr) {
                const SpriteTint& tint = info.tints->layers[k];
                palette->setColorize(tint.colour, tint.amount, tint.desaturation);
            }
            // The light applies with or without tints.
            palette->setModulation(light);
        }
        // The position is in the given context's coordinates, so unlike in drawSprite() no
        // viewport centre is added.
        context.drawImage(*layer.picture,
                          Point{info.x + cell->extent.left + layer.x, info.y + cell->extent.top + layer.y});
    }
    // The draw state belongs to no single picture, so one reset after the last layer is enough.
    ImageZAR::resetDrawState();
}

// Boxes and labels --------------------------------------------------------------

void DirectX7Render::drawBox3D(const IntegerBox& box, const IsoProjection& projection, const ColorVector& colour, bool)
{
    if (!display_)
        return;
    const uint32_t argb = packArgb(255, colourByte(colour.r), colourByte(colour.g), colourByte(colour.b));
    const Rect& v = viewport();
    // The halves are taken in whole pixels, as in screenPoint(), so both agree on the centre: a
    // width of 801 gives 400.
    const float halfWidth = static_cast<float>((v.right - v.left) / 2);
    const float halfHeight = static_cast<float>((v.bottom - v.top) / 2);
    // Outside a frame the viewport stands in for the context's bounds.
    const Rect clip = context() != nullptr ? context()->getBounds() : v;
    const std::array<float, 6> corners = {static_cast<float>(box.minimum.x), static_cast<float>(box.minimum.y),
                                          static_cast<float>(box.minimum.z), static_cast<float>(box.maximum.x),
                                          static_cast<float>(box.maximum.y), static_cast<float>(box.maximum.z)};
    display_->renderList().addDrawn(
        *display_, std::make_unique<RenderItem_Box3D>(corners, argb, halfWidth, halfHeight, projection, clip));
}

void DirectX7Render::drawString(DrawContext& context, Style*, const WideString& text, const Point& point,
                                const ColorVector& colour)
{
    const uint32_t argb = packArgb(255, lowByte(colour.r), lowByte(colour.g), lowByte(colour.b));
    // The queued item knows nothing of the context, so its origin is added here: (5, 5) in a
    // context at (100, 40) becomes (105, 45).
    const Point at{point.x + context.origin().x, point.y + context.origin().y};
    // No clip is passed, so the text is bounded by the back buffer and not by the context's
    // region.
    queueString(text, at, argb, nullptr);
}

void DirectX7Render::queueString(const WideString& text, const Point& point, uint32_t argb, const Rect* clip)
{
    if (!font_ || !display_)
        return;
    // Stays empty when there is neither a clip nor a back buffer.
    Rect bounds{0, 0, 0, 0};
    if (clip != nullptr) {
        bounds = *clip;
    } else if (Image* back = display_->getBackBuffer()) {
        bounds = Rect{0, 0, back->width(), back->height()};
    }
    display_->renderList().addString(
        std::make_unique<RenderItem_String>(font_.get(), point.x, point.y, argb, text, bounds));
}

RefPtr<DD7Font> DirectX7Render::loadFont(const WideString& imageName)
{
    if (!display_)
        return nullptr;
    RefPtr<Image> image = imageFormatManager.loadImage(imageName);
    if (!image)
        return nullptr;
    return DD7Font::create(*display_, image.get());
}

// Frames and surfaces -----------------------------------------------------------

bool DirectX7Render::drawsWholeView()
{
    return !display_ || !display_->hasZBuffer();
}

bool DirectX7Render::isDeviceLost() const
{
    return display_ && display_->isDeviceLost();
}

void DirectX7Render::beginFrame()
{
    if (!display_)
        return;
    const Rect& v = viewport();
    // Inside a frame the context supplies origin and region. Otherwise the region has the
    // viewport's size but starts at (0, 0), without its left and top.
    Point origin{0, 0};
    Region region;
    if (DrawContext* current = context()) {
        origin = current->origin();
        region.copy(current->region());
    } else {
        region.addRect(Rect{0, 0, v.right - v.left, v.bottom - v.top});
    }
    display_->set3DRegion(origin, region);
    // The same centre as in screenPoint(), moved by viewShift, which must therefore be set before
    // this call. A shift of (4, 0) with an origin of (10, 20) and a 640 x 480 viewport gives (334,
    // 260).
    display_->setRenderOrigin(static_cast<float>(viewShift.x + origin.x + (v.right - v.left) / 2),
                              static_cast<float>(viewShift.y + origin.y + (v.bottom - v.top) / 2));
}

std::unique_ptr<DrawContext> DirectX7Render::createDrawContext(Image* image, const Region& region, const Point& origin)
{
    return std::make_unique<DX7DrawContext>(image, region, origin, this);
}

void DirectX7Render::purgeTextures()
{
    traceMessage("    DirectX7Render::purgeTextures\n");
    // Unlike purge(), this keeps the cache objects and empties them of textures, which later draws
    // make again. The font and the named textures are not touched.
    if (tileCache_) {
        HashPool& pool = tileCache_->textures();
        pool.forEach([](uint32_t, TextureSlots* slots) {
            if (slots != nullptr)
                slots->releaseAll();
        });
        pool.flush();
    }
    if (spriteCache_)
        spriteCache_->purgeTextures();
}

void DirectX7Render::releaseSurfaces()
{
    // The texture objects, their names and groups stay, so that restoreSurfaces() can work from
    // them. Tile and sprite textures are not handled here; purgeTextures() drops those.
    if (font_ && font_->texture() != nullptr)
        font_->texture()->releaseSurface();
    for (auto& [name, named] : textures_) {
        if (named.texture) {
            named.texture->releaseSurface();
            named.texture->secondSurface.reset();
        }
    }
}

void DirectX7Render::restoreSurfaces(DD7Display& display)
{
    if (font_ && font_->texture() != nullptr)
        font_->setTexture(display.restoreTexture(RefPtr<DD7Texture>(font_->texture())));
    // The display's result replaces the old reference. If it is null, the name keeps an entry
    // without a texture, and getTexture() loads it anew.
    for (auto& [name, named] : textures_) {
        if (named.texture)
            named.texture = display.restoreTexture(named.texture);
    }
}

// Named textures ----------------------------------------------------------------

DD7Texture* DirectX7Render::getTexture(const String& name, uint32_t flags, int32_t group)
{
    auto it = textures_.find(name);
    if (it != textures_.end() && it->second.texture) {
        // A texture already present is returned as it is, and its group stays the one it was
        // stored with, whatever group is passed.
        if ((flags & kReleaseFirst) == 0)
            return it->second.texture.get();
        it->second.texture.reset();
    }
    // Both flags together release the texture and return null without loading.
    if ((flags & kLookUpOnly) != 0 || !display_)
        return nullptr;
    RefPtr<Image> image = imageFormatManager.loadImage(WideString::fromUtf8(name.c_str()));
    if (!image)
        return nullptr;
    RefPtr<DD7Texture> texture = display_->createTextureFromImage(image.get());
    if (!texture)
        return nullptr;
    texture->sourceImage = image;
    // Reached once the texture exists, so a failed load adds no entry. The entry holds the
    // reference; the returned pointer lasts until the texture is replaced or released.
    NamedTexture& entry = textures_[name];
    entry.texture = std::move(texture);
    entry.group = group;
    return entry.texture.get();
}

DD7Texture* DirectX7Render::setTexture(const String& name, Image* image, uint32_t flags, int32_t group)
{
    auto it = textures_.find(name);
    // The old texture goes before the checks, so a null image serves to release the name, and a
    // failed creation leaves it without a texture too.
    if (it != textures_.end())
        it->second.texture.reset();
    if (image == nullptr || !display_)
        return nullptr;
    // An image that is not an ImageZAR gives null here and takes the plain path despite the flag.
    ImageZAR* zar = (flags & kFromZAR) != 0 ? dynamic_cast<ImageZAR*>(image) : nullptr;
    RefPtr<DD7Texture> texture =
        zar != nullptr ? display_->createTextureFromZAR(zar) : display_->createTextureFromImage(image);
    if (!texture)
        return nullptr;
    texture->sourceImage = RefPtr<Image>(image);
    NamedTexture& entry = textures_[name];
    entry.texture = std::move(texture);
    entry.group = group;
    return entry.texture.get();
}

void DirectX7Render::releaseTextureGroup(int32_t group)
{
    // A negative group stands for all groups.
    if (group < 0) {
        textures_.clear();
        return;
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.group == group)
            it->second.texture.reset();
        // Entries that were already empty are erased as well, whatever their group. Taking the
        // next iterator from erase() keeps the walk valid.
        it = it->second.texture ? std::next(it) : textures_.erase(it);
    }
}

} // namespace halcyx
