/*
 * Keeps the view state and supplies plain defaults that derived renders may override. Each
 * viewport method sets rectangle, offset and centre together, so the latest call decides all
 * three.
 */
#include "halcyx/render/Render.h"

#include "halcyx/render/DrawContext.h"

namespace halcyx {

Render::Render(RenderDevice* device) : device_(device)
{
}

WideString Render::className() const
{
    return WideString("Render");
}

void Render::objectsDrawn()
{
}

// A render without caches of its own only starts afresh.
void Render::attachMap(RenderMap*)
{
    // Runs the derived render's purge; the map argument is not kept here.
    purge();
}

bool Render::drawsWholeView()
{
    return false;
}

void Render::beginFrame()
{
}

void Render::endFrame()
{
}

std::unique_ptr<DrawContext> Render::createDrawContext(Image* image, const Region& region, const Point& origin)
{
    return std::make_unique<DrawContext>(image, region, origin);
}

int32_t Render::setViewportCentered(const Rect& viewport)
{
    viewport_ = viewport;
    // Halves truncate toward zero, as the integer division does.
    viewOffset_ = Point{viewport.width() / 2, viewport.height() / 2};
    // A viewport with left 10 and width 101 gets offset 50 and centre 60.
    viewCentre_ = Point{viewport.left + viewOffset_.x, viewport.top + viewOffset_.y};
    return viewCentre_.x;
}

int32_t Render::setViewport(const Rect& viewport)
{
    viewport_ = viewport;
    viewOffset_ = Point{-viewport.left, -viewport.top};
    viewCentre_ = Point{0, 0};
    return 0;
}

} // namespace halcyx
