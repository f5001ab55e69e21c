// The map manager's view: the view state, the dirty rectangles and the
// per-frame update that lists, culls, fades and picks the objects in view.
#include <algorithm>

#include "halcyx/imageformat/Status.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapLightManager.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapViewOptions.h"
#include "halcyx/map/MapViewState.h"
#include "halcyx/map/Tile.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/time/Clock.h"

namespace halcyx {

namespace {

// A rectangle moved by an offset, held to the 32-bit range.
Rect movedRect(const Rect& r, int64_t dx, int64_t dy)
{
    // The sum is taken in 64 bits and clamped, so a left edge of 2147483640 moved by 20 stops at
    // 2147483647 instead of wrapping to a negative coordinate.
    const auto clampTo = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return Rect{clampTo(r.left + dx), clampTo(r.top + dy), clampTo(r.right + dx), clampTo(r.bottom + dy)};
}

// A rectangle grown by n on every side, held to the 32-bit range.
Rect grownRect(const Rect& r, int64_t n)
{
    const Rect low = movedRect(r, -n, -n);
    const Rect high = movedRect(r, n, n);
    return Rect{low.left, low.top, high.right, high.bottom};
}

} // namespace

// View state ----------------------------------------------------------------------

void MapManager::resetView()
{
    // The old state is destroyed before the new one is built, so the two never exist together.
    viewState_.reset();
    viewState_ = std::make_unique<MapViewState>();
    // The clock starts at the present, or the first update would see an elapsed time counted from
    // zero and finish its fades at once.
    viewState_->time = static_cast<float>(currentTimeMs()) * 0.001f;
    animTick = 0;
}

// The mark lasts until the end of the next updateView, which clears it once the objects are lit.
// Without a view state the call does nothing.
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

// Marks two areas for redrawing: the one the object covered at the last call and the one it covers
// now. The record's screenRect must be up to date, as it is taken as the new place.
void MapManager::invalidateObject(MapEntity& object)
{
    RenderInfo* info = RenderInfo::of(object);
    if (info == nullptr)
        return;
    const int32_t ox = projection_.screenOffsetX();
    const int32_t oy = projection_.screenOffsetY();
    // The old rectangle was stored without the screen offset, so today's offset is added back. A
    // left edge of 100 stored at offset 30 is kept as 70 and becomes 120 once the offset is 50.
    if (!info->lastDirtyRect.isEmpty())
        invalidateRect(movedRect(info->lastDirtyRect, ox, oy));
    info->lastDirtyRect = Rect{};
    // An object without a footprint gets its old area redrawn and no new one; its remembered
    // rectangle stays empty.
    if (object.footprint.isZero())
        return;
    // Grown by 20 pixels for what the picture draws beyond its rectangle (shadows, outlines).
    const Rect around = grownRect(info->screenRect, 20);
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

// Screen rectangles -----------------------------------------------------------------

Rect MapManager::tileScreenRect(const MapObjectCore& tile, const IsoProjection& projection)
{
    const MapObjectCore::ScreenBounds& b = tile.screenBounds;
    return movedRect(Rect{b.left, b.top, b.right, b.bottom}, projection.screenOffsetX(), projection.screenOffsetY());
}

Rect MapManager::entityScreenRect(const MapEntity& entity) const
{
    // The image rectangle is relative to the point where the drawn position projects, so it moves
    // with the entity.
    const Point p = projection_.project(entity.drawnPosition());
    const Rect& image = entity.imageRect;
    return movedRect(Rect{image.left, image.top, image.right, image.bottom}, p.x, p.y);
}

bool MapManager::isInViewport(const Render& render, const Rect& rect)
{
    const Rect& viewport = render.viewport();
    const Point offset = render.viewOffset();
    return Region::overlaps(movedRect(rect, offset.x, offset.y), Rect{0, 0, viewport.width(), viewport.height()});
}

MapObjectCore* MapManager::getTileInstance(int32_t index) const
{
    if (pickList.empty())
        return nullptr;
    // An index outside the list, such as -1, selects the last pick in the order updateView sorted
    // them.
    if (index < 0 || static_cast<size_t>(index) >= pickList.size())
        return pickList.back();
    return pickList[static_cast<size_t>(index)];
}

// The update -------------------------------------------------------------------------

namespace {

// The progress of building and lighting the records: a call follows every
// step that starts at an even count.
class ViewProgress {
public:
    ViewProgress(Status* status, size_t total) : status_(status), total_(static_cast<int32_t>(total)) {}
    void step()
    {
        // The count is tested before it rises: steps 1, 3 and 5 report those numbers, while steps
        // 2 and 4 stay silent.
        const bool report = (done_ & 1) == 0;
        ++done_;
        if (report && status_ != nullptr)
            status_->setProgress(done_, total_);
    }

private:
    Status* status_;
    int32_t total_;
    int32_t done_ = 0;
};

// A stamp for one listing of the entities, new in every update of every map
// and view state, so that a stamp left by an earlier view never matches.
int32_t nextListingStamp()
{
    static int32_t counter = 0;
    // The wrap goes from INT32_MAX to 1, which avoids signed overflow and never hands out zero.
    counter = counter == INT32_MAX ? 1 : counter + 1;
    return counter;
}

// The lowest placed tile above a height in a one-unit column; null when none.
const MapObjectCore* roofAbove(MapManager& map, int32_t x, int32_t z, int32_t height)
{
    ListCollision probe(Integer3(x, height, z), Integer3(x + 1, 255, z + 1), nullptr);
    probe.includeTrellis = 1;
    probe.includeEthereal = 1;
    map.runSearch(probe);
    const MapObjectCore* roof = nullptr;
    int32_t best = 255;
    // A tile whose box starts at or below the height is no roof, even if it reaches into the
    // column. The comparison with the best so far is strict, so the first of two equally low tiles
    // wins.
    for (const MapObjectCore* found : probe.results)
        if (found->isPlacedTile() && found->box.minimum.y > height && found->box.minimum.y < best) {
            best = found->box.minimum.y;
            roof = found;
        }
    return roof;
}

} // namespace

// Runs one frame: it copies the world's settings into the view state, updates the roofs, builds
// the draw list, gives the listed objects records, lights them and sorts the picks. Later steps
// read what earlier ones left in the view state, so their order matters. It does nothing before
// resetView has made a state.
void MapManager::updateView(Render* render, const void* viewer, int32_t viewerId, int32_t tick,
                            MapLightManager* lightGatherer, const std::vector<MapEntity*>& objects, Status* progress)
{
    if (!viewState_ || render == nullptr)
        return;
    MapViewState& vs = *viewState_;
    vs.render = render;
    vs.viewer = viewer;
    vs.viewerId = viewer != nullptr ? viewerId : 0;
    vs.tick = tick;
    vs.lightGatherer = lightGatherer;
    vs.objects = objects;

    // Frame start.
    const uint64_t clock = currentTimeMs();
    const float seconds = static_cast<float>(clock) * 0.001f;
    // Seconds since the last update or reset; fadeEntity uses this directly as its change in
    // alpha.
    vs.elapsed = seconds - vs.time;
    vs.time = seconds;
    vs.nowMs = static_cast<int64_t>(clock);
    vs.animTickDue = vs.nowMs > vs.nextAnimTick;
    vs.frame += 1;
    vs.showExitGrids = showExitGrids || mapViewOptions.editorRunning;
    // The first update after a reset lights everything, whatever tick the world is at.
    vs.tickChanged = vs.frame == 1 || vs.tick != vs.lastTick;
    vs.lastTick = vs.tick;
    // collectPickable only appends, so last frame's picks must go before this frame's objects are
    // tested.
    pickList.clear();
    // World units become map units, four to one: a camera x of 10.5 gives a focus x of 42.
    vs.focus = Integer3(toIntChecked(cameraFocus.x * 4.0f), toIntChecked(cameraFocus.y * 4.0f),
                        toIntChecked(cameraFocus.z * 4.0f));
    vs.focusScreen = projection_.project(cameraFocus);
    viewShift = vs.focusScreen;
    std::copy(lighting.cameraBounds, lighting.cameraBounds + 4, vs.cameraBounds);
    const float* ambient = lighting.ambientColour;
    // With dynamic lighting off the ambient light is full white.
    vs.ambient = mapViewOptions.dynamicLighting ? ColorVector(ambient[0], ambient[1], ambient[2])
                                                : ColorVector(1.0f, 1.0f, 1.0f);
    const Vector3 sun(lighting.sunDirection[0], lighting.sunDirection[1], lighting.sunDirection[2]);
    vs.sunChanged = !(sun == vs.sunDirection);
    if (vs.sunChanged) {
        vs.sunDirection = sun;
        vs.lightingDirty = true;
    }
    vs.sunColour = ColorVector(lighting.sunColour[0], lighting.sunColour[1], lighting.sunColour[2]);
    vs.overlayColour = ColorVector(lighting.overlayColour[0], lighting.overlayColour[1], lighting.overlayColour[2]);
    vs.overlayStrength = lighting.overlayStrength;
    // The test sets the flag but never clears it, so a request to list the tiles again that was
    // already pending is kept.
    if (!(projection_.origin() == vs.lastOrigin)) {
        viewMoved_ = true;
        vs.lastOrigin = projection_.origin();
    }

    // Roof groups are settled before prepareObject asks for group states, so a roof over the focus
    // can be left out in this same frame.
    updateRoofs();

    // The draw list: the visible tiles (listed again only when the view moved), then the entities.
    int32_t minX = 0;
    int32_t minZ = 0;
    int32_t maxX = -1;
    int32_t maxZ = -1;
    regionRangeInView(*render, minX, minZ, maxX, maxZ);
    if (viewMoved_) {
        // The tile list is kept between frames. This update does not notice tiles added or removed
        // while viewMoved_ is false.
        vs.tileList.clear();
        for (int32_t x = maxX; x >= minX; --x)
            for (int32_t z = maxZ; z >= minZ; --z)
                if (const MapRegion* region = regionAt(x, z))
                    region->appendVisibleTiles(*render, vs.tileList);
        viewMoved_ = false;
    }
    // The entities are appended to a copy, which keeps them out of the tile list reused next
    // frame.
    vs.drawList = vs.tileList;
    const bool includeHidden = mapViewOptions.editorView && mapViewOptions.showInvisibleObjects;
    // One stamp serves the whole listing, so an entity reached through several regions can be
    // recognised.
    const int32_t listing = nextListingStamp();
    for (int32_t x = maxX; x >= minX; --x)
        for (int32_t z = maxZ; z >= minZ; --z)
            if (MapRegion* region = regionAt(x, z))
                region->appendVisibleEntities(*render, vs.drawList, listing, includeHidden);
    // Emptied even without a gatherer, or lights from an earlier frame would go on shining.
    vs.pointLights.clear();
    vs.overlayLights.clear();
    if (lightGatherer != nullptr)
        lightGatherer->gatherLights(render, vs.pointLights, vs.overlayLights, vs.frame);
    for (MapEntity* object : unbounded_)
        if (isInViewport(*render, entityScreenRect(*object)))
            vs.drawList.push_back(object);

    // The records: made for newcomers, kept for the objects still listed, freed for the rest.
    ViewProgress steps(progress, vs.drawList.size() * 2);
    // Last frame's records move aside but stay linked to their objects, so RenderInfo::of still
    // finds them below and fades and colours carry over.
    std::swap(vs.renderInfos, vs.previousInfos);
    vs.renderInfos.clear();
    vs.renderInfos.reserve(vs.drawList.size());
    for (MapObjectCore* object : vs.drawList) {
        RenderInfo* info = RenderInfo::of(*object);
        if (info == nullptr) {
            info = vs.createRecord(*object);
            // The orientation is taken once, when the record is made; prepareObject refreshes the
            // tile pointer but not this value.
            if (object->isPlacedTile() && object->tileIndex != 0) {
                info->tile = tile(object->tileIndex);
                info->orientation = info->tile != nullptr ? info->tile->shape : 0;
            }
        }
        // The frame number marks the record as in use and must be written before freeStaleRecords
        // runs, or a listed object would lose its record.
        info->frame = vs.frame;
        vs.renderInfos.push_back(info);
        info->culled = !prepareObject(*object, *info);
        steps.step();
    }
    vs.freeStaleRecords(vs.frame);
    // Lighting is a second pass, so the whole list has its rectangles, heights and culling settled
    // before the first object is lit.
    for (RenderInfo* info : vs.renderInfos) {
        if (!info->culled && info->object != nullptr && !lightObject(*info->object))
            info->culled = true;
        steps.step();
    }

    sortDrawOrder(pickList, false);
    // Cleared last, since each object lit in this update must still be able to see the mark.
    vs.lightingDirty = false;
}

// Decides whether the focus is under a roof by probing four columns around it, and pops the roof's
// group if so. With the focus at (40, 8, 40) the columns are x 37 and 42 by z 37 and 42, and a
// roof tile must start above height 12.
void MapManager::updateRoofs()
{
    MapViewState& vs = *viewState_;
    vs.roofFocus = vs.focus;
    static constexpr int32_t ProbeX[4] = {-3, 2, -3, 2};
    static constexpr int32_t ProbeZ[4] = {-3, -3, 2, 2};
    bool roofed = true;
    int16_t roofGroup = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const MapObjectCore* roof =
            roofAbove(*this, vs.roofFocus.x + ProbeX[i], vs.roofFocus.z + ProbeZ[i], vs.roofFocus.y + 4);
        // One open column is enough to count as outdoors, so standing at the edge of a roof does
        // not pop it.
        if (roof == nullptr) {
            roofed = false;
            break;
        }
        // The group comes from the first column alone; the other three need a roof, but not one of
        // the same group.
        if (i == 0)
            roofGroup = roof->group;
    }
    if (!mapViewOptions.editorView || mapViewOptions.roofPopping) {
        if (roofed && roofGroup != 0)
            setGroupState(roofGroup, 1, true, true, vs.nowMs, vs.frame);
        if (updateGroups(vs.nowMs, vs.frame))
            invalidateView();
    }
    // This comes before the objects are prepared, because prepareObject clears the flag of single
    // groups under the cursor and a later call would undo that.
    setAllGroupFlags();
}

bool MapManager::regionRangeInView(const Render& render, int32_t& minX, int32_t& minZ, int32_t& maxX,
                                   int32_t& maxZ) const
{
    // A grid of zeros holds no regions; the caller's range is left untouched.
    if (grid_.minX == 0 && grid_.minY == 0 && grid_.minZ == 0 && grid_.maxX == 0 && grid_.maxY == 0 && grid_.maxZ == 0)
        return false;
    const Rect& viewport = render.viewport();
    const Point offset = render.viewOffset();
    const int32_t w = viewport.width();
    const int32_t h = viewport.height();
    const Point corners[4] = {{0, 0}, {w, h}, {w, 0}, {0, h}};
    int64_t lowX = INT64_MAX;
    int64_t lowZ = INT64_MAX;
    int64_t highX = INT64_MIN;
    int64_t highZ = INT64_MIN;
    for (const Point& corner : corners) {
        // Viewport corners become view coordinates by taking the offset off, the reverse of what
        // toViewport does.
        const Rect at = movedRect(Rect{corner.x, corner.y, corner.x, corner.y}, -static_cast<int64_t>(offset.x),
                                  -static_cast<int64_t>(offset.y));
        const Integer3 m = projection_.unproject(Point{at.left, at.top}, 255);
        // A region is 256 map units wide, so the shift turns x 700 into region 2.
        lowX = std::min<int64_t>(lowX, m.x >> 8);
        lowZ = std::min<int64_t>(lowZ, m.z >> 8);
        highX = std::max<int64_t>(highX, m.x >> 8);
        highZ = std::max<int64_t>(highZ, m.z >> 8);
    }
    // The grid's maximum is exclusive; the range's is inclusive.
    minX = static_cast<int32_t>(std::max<int64_t>(lowX, grid_.minX));
    minZ = static_cast<int32_t>(std::max<int64_t>(lowZ, grid_.minZ));
    // The high side gets two extra regions before it is held to the grid: a highest region of 2
    // with grid_.maxX at 4 gives min(4, 3) = 3.
    maxX = static_cast<int32_t>(std::min<int64_t>(highX + 2, grid_.maxX - 1));
    maxZ = static_cast<int32_t>(std::min<int64_t>(highZ + 2, grid_.maxZ - 1));
    return minX <= maxX && minZ <= maxZ;
}

// Object rules -------------------------------------------------------------------------

bool MapManager::prepareObject(MapObjectCore& object, RenderInfo& info)
{
    MapViewState& vs = *viewState_;
    const MapViewOptions& options = mapViewOptions;
    // This exit comes before the geometry is refreshed, so the record keeps its previous
    // rectangle.
    if (getGroupState(object.userGroup, false) == 1)
        return false;
    const IntegerBox& box = object.box;
    const Tile* placed = nullptr;
    if (object.isPlacedTile()) {
        // Taken again each frame: the tile set may have changed under the record.
        info.tile = tile(object.tileIndex);
        placed = info.tile;
        if (placed == nullptr)
            return false;
        info.worldMin = Vector3(static_cast<float>(box.minimum.x) * 0.25f, static_cast<float>(box.minimum.y) * 0.25f,
                                static_cast<float>(box.minimum.z) * 0.25f);
        info.worldMax = Vector3(static_cast<float>(box.maximum.x) * 0.25f, static_cast<float>(box.maximum.y) * 0.25f,
                                static_cast<float>(box.maximum.z) * 0.25f);
        info.baseY = box.minimum.y;
        info.screenRect = tileScreenRect(object, projection_);
    } else {
        MapEntity& entity = static_cast<MapEntity&>(object);
        const Vector3 at = entity.drawnPosition();
        info.worldMin = at;
        info.worldMax = at;
        info.baseY = toIntChecked(at.y * 4.0f);
        info.screenRect = entityScreenRect(entity);
        info.fullBright = (entity.drawingFlags & MapEntity::DrawingFullBright) != 0;
        info.glow = (entity.drawingFlags & MapEntity::DrawingSelected) != 0;
        // Without the viewer test, an entity with no owner would count as owned when there is no
        // viewer.
        info.ownedByViewer = vs.viewer != nullptr && entity.owningPlayer() == vs.viewer;
    }
    const Integer3& f = vs.focus;
    // Large means a ground area above 4: a 2 by 2 tile is not large, a 3 by 3 tile is.
    const bool large = placed != nullptr && placed->size[0] * placed->size[2] > 4;

    // Cut-away: a large tile of a building between the camera and the focus hides its building.
    if (!options.editorView && large && object.group != 0 && box.minimum.y >= f.y + 8 && box.minimum.x < f.x - 4 &&
        box.minimum.z < f.z - 4) {
        // The higher the tile's top is above the focus, the further away it may be and still hide
        // its building. A top 20 above gives h = 31.54 and a square near 995; a centre 20 away on
        // both axes gives 800 and pops, while 25 away gives 1250 and does not.
        const float h = static_cast<float>(box.maximum.y - f.y) * 1.577f;
        const int64_t dx = (static_cast<int64_t>(box.minimum.x) + box.maximum.x) / 2 - f.x;
        const int64_t dz = (static_cast<int64_t>(box.minimum.z) + box.maximum.z) / 2 - f.z;
        if (h * h > static_cast<float>(dx * dx + dz * dz))
            setGroupState(object.group, 1, true, true, vs.nowMs, vs.frame + 1);
    }

    // Reveal: what stands over the cursor in the editor is seen through.
    bool revealed = false;
    if (options.editorView && options.revealCursor) {
        const int64_t cx = (static_cast<int64_t>(info.screenRect.left) + info.screenRect.right) / 2 - vs.focusScreen.x;
        const int64_t cy = (static_cast<int64_t>(info.screenRect.top) + info.screenRect.bottom) / 2 - vs.focusScreen.y;
        // The limit moves with the view mode: with the focus at x 40 the box must start below 46
        // in mode 1 and below 36 otherwise.
        const int32_t e = viewMode == 1 ? 6 : -4;
        // The screen test is a circle just under 200 pixels in radius: offsets of 120 and 160 give
        // 40000 and fall outside.
        if (cx * cx + cy * cy <= 39999 && box.maximum.y >= f.y + 6 && box.minimum.x < f.x + e &&
            box.minimum.z < f.z + e && (object.flags & MapSearch::FlagClimbable) == 0) {
            revealed = true;
            if (large && object.group != 0)
                setGroupFlag(object.group, 0);
        }
    }
    if (revealed != info.revealed) {
        info.revealed = revealed;
        info.dirty = true;
    }

    // Asked only after the cut-away and reveal steps, which may change this group and must run for
    // objects that end up hidden too.
    if ((object.flags & MapObjectCore::FlagNeverPops) == 0 && getGroupState(object.group, true) == 1)
        return false;
    const bool invisible = (object.flags & MapObjectCore::FlagInvisible) != 0;
    // The remaining rules belong to the editor; in the game invisibility alone decides.
    if (!options.editorView)
        return !invisible;
    if (!isLevelVisible(info.baseY))
        return false;
    if (options.onlyCurrentLevel && box.minimum.y != f.y)
        return false;
    if (options.floorHiding && placed != nullptr && placed->type == Tile::TypeFloor)
        return false;
    return !invisible || options.showInvisibleTiles;
}

// Fades and picks ---------------------------------------------------------------------

void MapManager::fadeEntity(MapEntity& entity, RenderInfo& info)
{
    MapViewState& vs = *viewState_;
    uint8_t& flags = entity.drawingFlags;
    int32_t answer = MapEntity::Seen;
    if (vs.viewer != nullptr && (flags & MapEntity::DrawingSeen) == 0)
        answer = entity.visibilityTo(vs.viewer, vs.objects);
    bool target = false;
    if (answer != MapEntity::NotSeen) {
        // An entity hidden until seen stays hidden while it is merely sensed.
        if ((flags & MapEntity::DrawingHiddenUntilSeen) == 0) {
            target = true;
        } else if (answer == MapEntity::Seen) {
            // Fully seen once: shown from now on.
            target = true;
            flags = static_cast<uint8_t>((flags & ~MapEntity::DrawingHiddenUntilSeen) | MapEntity::DrawingSeen);
            info.dirty = true;
        }
    }
    const auto setShown = [&flags](bool shown) {
        flags = static_cast<uint8_t>(shown ? flags | MapEntity::DrawingShown : flags & ~MapEntity::DrawingShown);
    };
    // A negative alpha means no fade has begun, so the entity takes its final value at once
    // instead of fading in as the view opens.
    if (info.alpha < 0.0f) {
        info.alpha = target ? 1.0f : 0.0f;
        info.dirty = true;
        setShown(target);
    } else {
        float alpha = 0.0f;
        if (target) {
            // A full fade takes one second: 0.4 after a frame of 0.25 seconds becomes 0.65.
            alpha = std::min(info.alpha + vs.elapsed, 1.0f);
        } else {
            alpha = info.alpha - vs.elapsed;
            // Small remainders snap to zero, so 0.30 less 0.26 ends at 0 and not at 0.04.
            if (!(alpha > 0.05f))
                alpha = 0.0f;
        }
        if (alpha != info.alpha) {
            info.alpha = alpha;
            info.dirty = true;
            // Shown stays set in the frame where alpha reaches zero, so that last change is still
            // handled; the next frame finds alpha unchanged and clears it.
            setShown(true);
        } else {
            setShown(target);
        }
    }
    // During a fade-out the answer is NotSeen, which would drop the sensed look halfway, so the
    // flag waits until the fade is over.
    const bool fadingOut = !target && (flags & MapEntity::DrawingShown) != 0;
    if (!fadingOut) {
        const bool sensed = answer == MapEntity::Sensed;
        if (sensed != ((flags & MapEntity::DrawingSensedOnly) != 0)) {
            flags = static_cast<uint8_t>(sensed ? flags | MapEntity::DrawingSensedOnly
                                                : flags & ~MapEntity::DrawingSensedOnly);
            info.dirty = true;
        }
    }
}

void MapManager::collectPickable(MapObjectCore& object, RenderInfo& info)
{
    const Rect& s = info.screenRect;
    const Rect& p = pickRect;
    // A pick rectangle larger than one pixel takes whatever it overlaps, with no look at the
    // picture itself.
    if (p.width() > 1 || p.height() > 1) {
        if (Region::overlaps(s, p))
            pickList.push_back(&object);
        return;
    }
    const Point at{p.left, p.top};
    if (!s.contains(at))
        return;
    Render* render = viewState_ ? viewState_->render : nullptr;
    const Point inside{at.x - s.left, at.y - s.top};
    bool taken = false;
    if (object.isPlacedTile()) {
        // A climbable tile is taken anywhere in its rectangle; others need a hit value above 0.3
        // at the point.
        taken = (object.flags & MapSearch::FlagClimbable) != 0 ||
            (render != nullptr && render->tileHitTest(object.tileIndex, inside) > 0.3f);
    } else {
        // Small pictures are easy to miss, so up to 225 square pixels the whole rectangle counts:
        // 15 by 15 is taken outright, 16 by 15 needs coverage.
        const int64_t area = static_cast<int64_t>(s.width()) * s.height();
        taken =
            area <= 225 || (render != nullptr && static_cast<MapEntity&>(object).pickCoverage(*render, inside) > 0.3f);
    }
    if (taken)
        pickList.push_back(&object);
}

} // namespace halcyx
