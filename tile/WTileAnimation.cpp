/*
 * Shows a tile through a preview window and turns mouse input into changes of its foot position.
 * setTile takes references to the Tile and its TileData, and draw reads both afresh on each
 * repaint, so edits made elsewhere to the same tile show up once the window is invalidated. In the
 * other direction, a press or a captured move writes the anchor straight into the shared Tile and
 * then fires texChanged_.
 */
#include "tile/WTileAnimation.h"

#include "halcyx/image/ImageZAR.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "sprite/WSpriteBox.h"

namespace kyv {

using namespace halcyx;

// Kept under the name the editor's registry gave it first.
const int32_t TexChangedEvent::eventTypeId = registerEventType("button press");

std::unique_ptr<Event> TexChangedEvent::clone() const
{
    return std::make_unique<TexChangedEvent>(source, x, y);
}

WTileAnimation::WTileAnimation(WWindow* parent, const Rect& rect, const WideString& imageName,
                               const EventCallback& texChanged)
    : WAnimation(parent, rect, imageName), texChanged_(texChanged)
{
}

WTileAnimation::~WTileAnimation() = default;

void WTileAnimation::setTile(Tile* tile, TileData* data)
{
    tile_ = RefPtr<Tile>(tile);
    data_ = RefPtr<TileData>(data);
    frameNumber_ = 0;
    invalidate();
}

int32_t WTileAnimation::shownFrame() const
{
    if (!data_ || data_->images().empty())
        return -1;
    const auto count = static_cast<int32_t>(data_->images().size());
    // The second modulo brings negative numbers into range: with 4 frames, -1 gives -1, then 3,
    // then 3, while 6 gives 2.
    return ((frameNumber_ % count) + count) % count;
}

void WTileAnimation::draw(DrawContext& context)
{
    const Rect area{0, 0, width(), height()};
    context.rect(area, Color32::rgb(230, 230, 230), true);
    if (Style* s = style())
        s->drawSunkenPanel(context, area, false);
    const int32_t frame = shownFrame();
    if (!tile_ || frame < 0)
        return;
    if (ImageZAR* image = data_->images()[size_t(frame)].get()) {
        const auto& offsets = data_->offsets();
        const auto n = static_cast<int32_t>(offsets.size());
        // Offsets wrap by their own count, not the image count: number 5 with 4 images and 3
        // offsets draws image 1 at offset 2.
        const Point at = n == 0 ? Point{} : offsets[size_t(((frameNumber_ % n) + n) % n)];
        context.drawImage(*image, at);
        context.rect(Rect{0, 0, tile_->imageSize.x, tile_->imageSize.y}, Color32::rgb(0, 0, 0, 32), false);
    }
    const Point foot = tile_->anchor;
    WSpriteBox::drawIsoBox(context, foot, tile_->size[0], tile_->size[1], tile_->size[2]);
    context.setPixel(foot, Color32::rgb(255, 255, 0));
    context.ellipse(Rect{foot.x - 4, foot.y - 4, foot.x + 5, foot.y + 5}, Color32::rgb(255, 255, 0), false);
}

void WTileAnimation::moveFoot(const Point& point)
{
    // Callers check tile_ first. The anchor is stored before the event fires, so a listener
    // reading the tile sees the new point.
    tile_->anchor = point;
    texChanged_.fire(TexChangedEvent(this, point.x, point.y));
    invalidate();
}

uint8_t WTileAnimation::onMouseMove(const Point& point, KeyModifiers)
{
    if (hasCapture() && tile_)
        moveFoot(point);
    return 1;
}

uint8_t WTileAnimation::onMousePress(const Point& point, uint8_t, KeyModifiers)
{
    // A press without a tile has nothing to move.
    if (!tile_)
        return 1;
    moveFoot(point);
    captureMouse();
    return 1;
}

uint8_t WTileAnimation::onMouseRelease(const Point&, uint8_t, KeyModifiers)
{
    releaseMouse();
    return 1;
}

} // namespace kyv
