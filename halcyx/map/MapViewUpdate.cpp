// The map manager's view: the view state, the dirty rectangles and the
// per-frame update that lists, culls, fades and picks the objects in view.
#include <algorithm>

#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapViewState.h"
#include "halcyx/time/Clock.h"

namespace halcyx {

namespace {

// A rectangle moved by an offset, held to the 32-bit range.
Rect movedRect(const Rect& r, int64_t dx, int64_t dy)
{
    const auto clampTo = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return Rect{clampTo(r.left + dx), clampTo(r.top + dy), clampTo(r.right + dx), clampTo(r.bottom + dy)};
}

} // namespace

// View state ----------------------------------------------------------------------

void MapManager::resetView()
{
    viewState_.reset();
    viewState_ = std::make_unique<MapViewState>();
    viewState_->time = static_cast<float>(currentTimeMs()) * 0.001f;
    animTick = 0;
}

void MapManager::markLightingChanged()
{
    if (viewState_)
        viewState_->lightingDirty = true;
}

bool MapManager::lightingChanged() const
{
    return viewState_ && viewState_->lightingDirty;
}

void MapManager::clearLightingChanged()
{
    if (viewState_)
        viewState_->lightingDirty = false;
}

// Dirty rectangles ----------------------------------------------------------------

namespace {

// A view rectangle in viewport coordinates, clipped to the viewport; empty without one.
Rect toViewport(const Render* render, const Rect& rect)
{
    if (render == nullptr)
        return Rect{};
    const Point offset = render->viewOffset();
    const Rect& viewport = render->viewport();
    const Rect moved = movedRect(rect, offset.x, offset.y);
    return moved.intersected(Rect{0, 0, viewport.width(), viewport.height()});
}

} // namespace

void MapManager::invalidateRect(const Rect& rect)
{
    const Rect r = toViewport(render_.get(), rect);
    if (!r.isEmpty())
        dirtyRegion_.addRect(r);
}

void MapManager::validateRect(const Rect& rect)
{
    const Rect r = toViewport(render_.get(), rect);
    if (!r.isEmpty())
        dirtyRegion_.subtractRect(r);
}

void MapManager::invalidateView()
{
    if (!render_)
        return;
    const Rect& viewport = render_->viewport();
    const Rect whole{0, 0, viewport.width(), viewport.height()};
    if (!whole.isEmpty())
        dirtyRegion_.addRect(whole);
}

void MapManager::invalidateObject(MapEntity& object)
{
    RenderInfo* info = RenderInfo::of(object);
    if (info == nullptr)
        return;
    const int32_t ox = projection_.screenOffsetX();
    const int32_t oy = projection_.screenOffsetY();
    if (!info->lastDirtyRect.isEmpty())
        invalidateRect(movedRect(info->lastDirtyRect, ox, oy));
    info->lastDirtyRect = Rect{};
    if (object.footprint.isZero())
        return;
    const Rect grown = movedRect(info->screenRect, 0, 0);
    const Rect around{grown.left > INT32_MIN + 20 ? grown.left - 20 : INT32_MIN,
                      grown.top > INT32_MIN + 20 ? grown.top - 20 : INT32_MIN,
                      grown.right < INT32_MAX - 20 ? grown.right + 20 : INT32_MAX,
                      grown.bottom < INT32_MAX - 20 ? grown.bottom + 20 : INT32_MAX};
    if (!around.isEmpty())
        invalidateRect(around);
    info->lastDirtyRect = movedRect(around, -static_cast<int64_t>(ox), -static_cast<int64_t>(oy));
    info->dirty = false;
}

void MapManager::invalidateObjectIfDrawn(MapEntity& object)
{
    if (RenderInfo::of(object) != nullptr)
        invalidateObject(object);
}

void MapManager::offsetDirtyRects(const Point& displacement)
{
    dirtyRegion_.translate(displacement);
}

} // namespace halcyx
