// The map's group tables: building groups and user groups with their states,
// the building of the groups from the placed tiles, the visibility build that
// tells each tile which group hides it, and the map's consistency checks.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

#include "halcyx/imageformat/Status.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"
#include "halcyx/math/Region.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

// The source the map checks report under.
constexpr const char* GroupsSource = "halcyx/map/map_groups";
// Flag bit of placed tiles that stay out of the visibility build.
constexpr uint16_t FlagNoVisibility = 0x0080;
// Height levels that take part in group building.
constexpr int32_t GroupLevels = 256;
// The candidate scan of the visibility build stops this far away in depth.
constexpr double VisibilityDepthReach = 131.0;
constexpr double VisibilityDepthFactor = 0.7072;
// The depth is that factor times the difference of x + z in map units: the
// least whole difference that reaches the limit. The rounding of the depth
// (millionths for the largest coordinates) stays far from either side.
constexpr int64_t VisibilityDepthSumReach = 186;
static_assert(185 * VisibilityDepthFactor < VisibilityDepthReach - 0.1 &&
              186 * VisibilityDepthFactor >= VisibilityDepthReach + 0.1);
// A tile counts as seen where its own coverage exceeds this while the
// tiles in front of it cover less than the second value.
constexpr float VisibilityOwnCoverage = 0.3f;
constexpr float VisibilityCovered = 0.4f;
// Screen rectangles larger than this many pixels take no part in the
// visibility build (no tile image comes near it; a damaged record might).
constexpr int64_t VisibilityMaxPixels = int64_t(1) << 20;
// Coverage values and their aids (one each a pixel, all four bytes) kept
// between tiles before the cache starts afresh: at most 64 MB.
constexpr size_t VisibilityCacheValues = size_t(1) << 24;
// Tiles per progress step of the visibility build.
constexpr int32_t VisibilityProgressStep = 200;

// A rectangle of a building group on one level (ground: x left/right, z top/bottom).
struct GroupRect {
    Rect rect;
    int32_t level = 0;
    int32_t group = 0;
};

// Rectangles (ground or screen) by cells, so that a look-up visits only the
// rectangles near an area; each cell lists rectangle numbers in order.
class RectIndex {
public:
    // Indexes rectOf(items[i]) as rectangle i; empty ones are left out.
    // Cells are at least `minCell` units wide, at most 256 along an axis.
    template <class Item, class RectOf>
    RectIndex(const std::vector<Item>& items, RectOf&& rectOf, int64_t minCell = 8)
    {
        int64_t maxX = INT64_MIN;
        int64_t maxZ = INT64_MIN;
        for (const Item& item : items) {
            const Rect r = rectOf(item);
            if (r.isEmpty())
                continue;
            minX_ = std::min<int64_t>(minX_, r.left);
            minZ_ = std::min<int64_t>(minZ_, r.top);
            maxX = std::max<int64_t>(maxX, r.right);
            maxZ = std::max<int64_t>(maxZ, r.bottom);
        }
        if (maxX == INT64_MIN)
            return;
        sizeX_ = std::max<int64_t>(minCell, (maxX - minX_ + 255) / 256);
        sizeZ_ = std::max<int64_t>(minCell, (maxZ - minZ_ + 255) / 256);
        cols_ = std::max<int64_t>(1, (maxX - minX_ + sizeX_ - 1) / sizeX_);
        rows_ = std::max<int64_t>(1, (maxZ - minZ_ + sizeZ_ - 1) / sizeZ_);
        cells_.resize(static_cast<size_t>(cols_ * rows_));
        for (size_t i = 0; i < items.size(); ++i) {
            const Rect r = rectOf(items[i]);
            const Span c = span(r.left, r.top, r.right, r.bottom);
            for (int64_t z = c.firstRow; z < c.endRow; ++z)
                for (int64_t x = c.firstColumn; x < c.endColumn; ++x)
                    cells_[static_cast<size_t>(z * cols_ + x)].push_back(static_cast<uint32_t>(i));
        }
    }

    // The numbers, ascending, of the rectangles from `first` on and before
    // `end` that may share ground with the area (left and top inclusive,
    // right and bottom exclusive).
    void query(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t first, std::vector<uint32_t>& out,
               uint32_t end = UINT32_MAX) const
    {
        out.clear();
        const Span c = span(left, top, right, bottom);
        for (int64_t z = c.firstRow; z < c.endRow; ++z)
            for (int64_t x = c.firstColumn; x < c.endColumn; ++x) {
                const std::vector<uint32_t>& cell = cells_[static_cast<size_t>(z * cols_ + x)];
                const auto from = std::lower_bound(cell.begin(), cell.end(), first);
                out.insert(out.end(), from, std::lower_bound(from, cell.end(), end));
            }
        if (c.endRow - c.firstRow > 1 || c.endColumn - c.firstColumn > 1) {
            std::sort(out.begin(), out.end());
            out.erase(std::unique(out.begin(), out.end()), out.end());
        }
    }
    // The last rectangle number near the area that the test accepts; -1 for none.
    template <class Accept>
    int64_t findLast(int64_t left, int64_t top, int64_t right, int64_t bottom, Accept&& accept) const
    {
        int64_t best = -1;
        const Span c = span(left, top, right, bottom);
        for (int64_t z = c.firstRow; z < c.endRow; ++z)
            for (int64_t x = c.firstColumn; x < c.endColumn; ++x) {
                const std::vector<uint32_t>& cell = cells_[static_cast<size_t>(z * cols_ + x)];
                for (auto it = cell.rbegin(); it != cell.rend() && int64_t(*it) > best; ++it)
                    if (accept(*it)) {
                        best = *it;
                        break;
                    }
            }
        return best;
    }
    // The first rectangle number near a point that the test accepts; -1 for none.
    template <class Accept> int64_t findFirst(int64_t x, int64_t z, Accept&& accept) const
    {
        const Span c = span(x, z, x + 1, z + 1);
        if (c.endRow == 0)
            return -1;
        for (uint32_t i : cells_[static_cast<size_t>(c.firstRow * cols_ + c.firstColumn)])
            if (accept(i))
                return i;
        return -1;
    }

private:
    // Cells from first (inclusive) to end (exclusive) on each axis.
    struct Span {
        int64_t firstColumn = 0;
        int64_t endColumn = 0;
        int64_t firstRow = 0;
        int64_t endRow = 0;
    };
    // The cells an area covers; none for an empty area or an empty index.
    Span span(int64_t left, int64_t top, int64_t right, int64_t bottom) const
    {
        if (cells_.empty() || left >= right || top >= bottom)
            return Span{};
        const auto column = [&](int64_t x) { return std::clamp<int64_t>((x - minX_) / sizeX_, 0, cols_ - 1); };
        const auto row = [&](int64_t z) { return std::clamp<int64_t>((z - minZ_) / sizeZ_, 0, rows_ - 1); };
        return Span{column(left), column(right - 1) + 1, row(top), row(bottom - 1) + 1};
    }

    int64_t minX_ = INT64_MAX;
    int64_t minZ_ = INT64_MAX;
    int64_t sizeX_ = 8;
    int64_t sizeZ_ = 8;
    int64_t cols_ = 0;
    int64_t rows_ = 0;
    std::vector<std::vector<uint32_t>> cells_;
};

// A coordinate moved by one map unit, held to the 32-bit range.
int32_t groupEdgeOut(int32_t v, int32_t by)
{
    const int64_t moved = static_cast<int64_t>(v) + by;
    return static_cast<int32_t>(std::clamp<int64_t>(moved, INT32_MIN, INT32_MAX));
}

// Enlarged rectangles that overlap or touch belong to one group: floors up
// to 2 map units apart join, 3 apart stay apart.
bool groupRectsMeet(const Rect& a, const Rect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The ground rectangle of a placed tile.
Rect groupGroundRect(const MapObjectCore& tile)
{
    return Rect{tile.box.minimum.x, tile.box.minimum.z, tile.box.maximum.x, tile.box.maximum.z};
}

// The screen rectangle of a map object.
Rect pvsScreenRect(const MapObjectCore& object)
{
    const MapObjectCore::ScreenBounds& s = object.screenBounds;
    return Rect{s.left, s.top, s.right, s.bottom};
}

// The pixel count of a rectangle; 0 for an empty one.
int64_t pvsPixelCount(const Rect& r)
{
    if (r.isEmpty())
        return 0;
    return (static_cast<int64_t>(r.right) - r.left) * (static_cast<int64_t>(r.bottom) - r.top);
}

// A tile's coverage over a screen rectangle of its size, row by row, with
// two aids that let the visibility build step over runs of pixels:
// `coverEnd` gives for each pixel the end (exclusive, within its row) of the
// run from there of pixels that cover alone, the pixel itself where it does
// not; `nextOwn` gives the first pixel from there on in its row that counts
// as the tile's own, the row's width for none.
struct PvsCoverage {
    std::vector<float> values;
    std::vector<int32_t> coverEnd;
    std::vector<int32_t> nextOwn;
    // No value below zero: sums over layers only grow then.
    bool nonNegative = true;
};

// The coverage of a tile over a screen rectangle of its size, asked of the
// render once per tile number and size.
class PvsCoverageCache {
public:
    explicit PvsCoverageCache(Render& render) : render_(render) {}

    const PvsCoverage& coverage(uint16_t tile, int32_t w, int32_t h)
    {
        PvsCoverage& c = cache_[std::make_tuple(tile, w, h)];
        if (c.values.empty() && w > 0 && h > 0) {
            const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
            c.values.resize(n);
            c.coverEnd.resize(n);
            c.nextOwn.resize(n);
            held_ += 3 * n;
            for (int32_t v = 0; v < h; ++v) {
                const size_t row = static_cast<size_t>(v) * static_cast<size_t>(w);
                for (int32_t u = 0; u < w; ++u)
                    c.values[row + static_cast<size_t>(u)] = render_.tileHitTest(tile, Point{u, v});
                int32_t coverEnd = w;
                int32_t nextOwn = w;
                for (int32_t u = w; u-- > 0;) {
                    const float value = c.values[row + static_cast<size_t>(u)];
                    // Alone it covers as the first term of a pixel's sum would (a NaN too).
                    if (value < VisibilityCovered)
                        coverEnd = u;
                    c.coverEnd[row + static_cast<size_t>(u)] = coverEnd;
                    if (value > VisibilityOwnCoverage)
                        nextOwn = u;
                    c.nextOwn[row + static_cast<size_t>(u)] = nextOwn;
                    if (value < 0.0f)
                        c.nonNegative = false;
                }
            }
        }
        return c;
    }
    // Forgets every value once more than a limit are held (pictures of many
    // odd sizes); the values handed out before are gone then.
    void trim(size_t limit)
    {
        if (held_ > limit) {
            cache_.clear();
            held_ = 0;
        }
    }

private:
    Render& render_;
    size_t held_ = 0;
    std::map<std::tuple<uint16_t, int32_t, int32_t>, PvsCoverage> cache_;
};

// A tile in front with its picture's rectangle and coverage.
struct PvsCoverLayer {
    Rect rect;
    const PvsCoverage* coverage = nullptr;
};

// True when the pixel (x, y) is covered little by the layers in front. It
// sums the layers that hold it in their order, as a coverage buffer over the
// tile would, and stops once it is covered.
bool pvsPixelSeen(int32_t x, int32_t y, const std::vector<const PvsCoverLayer*>& layers)
{
    float sum = 0.0f;
    for (const PvsCoverLayer* layer : layers) {
        const Rect& r = layer->rect;
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
            continue;
        const int64_t lw = static_cast<int64_t>(r.right) - r.left;
        sum += layer->coverage->values[static_cast<size_t>((static_cast<int64_t>(y) - r.top) * lw +
                                                           (static_cast<int64_t>(x) - r.left))];
        if (!(sum < VisibilityCovered))
            break;
    }
    return sum < VisibilityCovered;
}

// True when some pixel that the tile covers well is covered little by the
// layers in front (see pvsPixelSeen). Where no value is negative a sum only
// grows, so a pixel that one layer covers alone is covered whatever the
// others add: such runs are stepped over, and only the remaining pixels summed.
bool pvsSeenThrough(const Rect& g, const PvsCoverage& own, const std::vector<PvsCoverLayer>& layers,
                    std::vector<const PvsCoverLayer*>& rowLayers)
{
    const int64_t w = static_cast<int64_t>(g.right) - g.left;
    const int64_t h = static_cast<int64_t>(g.bottom) - g.top;
    if (w <= 0 || h <= 0)
        return false;
    bool runs = true;
    for (const PvsCoverLayer& layer : layers)
        runs = runs && layer.coverage->nonNegative;
    for (int64_t v = 0; v < h; ++v) {
        const int32_t y = static_cast<int32_t>(g.top + v);
        rowLayers.clear();
        for (const PvsCoverLayer& layer : layers)
            if (y >= layer.rect.top && y < layer.rect.bottom)
                rowLayers.push_back(&layer);
        const int32_t* nextOwn = own.nextOwn.data() + v * w;
        for (int64_t u = nextOwn[0]; u < w;) {
            const int32_t x = static_cast<int32_t>(g.left + u);
            int64_t reach = u;
            if (runs)
                for (const PvsCoverLayer* layer : rowLayers) {
                    const Rect& r = layer->rect;
                    if (x < r.left || x >= r.right)
                        continue;
                    const int64_t lw = static_cast<int64_t>(r.right) - r.left;
                    const int64_t lu = static_cast<int64_t>(x) - r.left;
                    const int64_t end = layer->coverage->coverEnd[static_cast<size_t>(
                        (static_cast<int64_t>(y) - r.top) * lw + lu)];
                    reach = std::max(reach, u + (end - lu));
                }
            if (reach == u) {
                if (pvsPixelSeen(x, y, rowLayers))
                    return true;
                ++reach;
            }
            u = reach < w ? nextOwn[reach] : w;
        }
    }
    return false;
}

// A new building group: name "g<index>", empty lists, shown.
MapGroup newBuildingGroup(int32_t index)
{
    MapGroup group;
    char name[16];
    std::snprintf(name, sizeof name, "g%d", static_cast<int>(index));
    group.name = WideString(name);
    return group;
}

// The groups of one level: connected sets of enlarged rectangles, each
// grown outward from its first rectangle in list order. Appends the level's
// rectangles with their groups to `out`; false when the group table is full.
bool buildLevelGroups(const Region& level, int32_t levelIndex, std::vector<GroupRect>& out,
                      const std::function<int32_t()>& openGroup)
{
    std::vector<GroupRect> working;
    working.reserve(level.count());
    for (const Rect& r : level)
        working.push_back(GroupRect{Rect{groupEdgeOut(r.left, -1), groupEdgeOut(r.top, -1), groupEdgeOut(r.right, 1),
                                         groupEdgeOut(r.bottom, 1)},
                                    levelIndex, 0});
    const RectIndex index(working, [](const GroupRect& r) { return r.rect; });
    std::vector<bool> taken(working.size(), false);
    size_t waiting = working.size();
    size_t nextFree = 0;
    size_t head = out.size();
    int32_t current = -1;
    std::vector<uint32_t> near;
    const auto take = [&](size_t i) {
        taken[i] = true;
        --waiting;
        out.push_back(GroupRect{working[i].rect, levelIndex, current});
    };
    while (waiting > 0) {
        if (head == out.size()) {
            current = openGroup();
            if (current < 0)
                return false;
            while (taken[nextFree])
                ++nextFree;
            take(nextFree);
            continue;
        }
        // Every working rectangle meeting this result rectangle joins, in
        // list order; those touching it from outside lie in the cells one unit around it.
        const Rect reached = out[head].rect;
        index.query(int64_t(reached.left) - 1, int64_t(reached.top) - 1, int64_t(reached.right) + 1,
                    int64_t(reached.bottom) + 1, 0, near);
        for (uint32_t i : near)
            if (!taken[i] && groupRectsMeet(working[i].rect, reached))
                take(i);
        ++head;
    }
    return true;
}

} // namespace

// Tables -------------------------------------------------------------------------------

WideString MapManager::getGroupName(int32_t index, bool building) const
{
    const std::vector<MapGroup>& table = building ? groups : userGroups;
    if (index < 0 || static_cast<size_t>(index) >= table.size())
        return WideString();
    return table[static_cast<size_t>(index)].name;
}

void MapManager::setGroupName(int32_t index, const WideString& name, bool building)
{
    std::vector<MapGroup>& table = building ? groups : userGroups;
    if (index >= 0 && static_cast<size_t>(index) < table.size())
        table[static_cast<size_t>(index)].name = name;
}

int32_t MapManager::findFreeUserGroup(bool building) const
{
    if (building)
        return -1;
    const size_t end = std::min<size_t>(userGroups.size(), UserGroupCount);
    for (size_t i = 1; i < end; ++i)
        if (userGroups[i].name.isEmpty())
            return static_cast<int32_t>(i);
    return -1;
}

void MapManager::clearGroups()
{
    groups.clear();
    groupFlags.clear();
}

// States -------------------------------------------------------------------------------

void MapManager::setGroupState(int32_t index, int32_t state, bool building, bool recursive, int64_t timeMs,
                               int32_t stamp)
{
    if (!building) {
        if (index >= 0 && static_cast<size_t>(index) < userGroups.size())
            userGroups[static_cast<size_t>(index)].state = state;
        return;
    }
    // The children are visited depth first in list order, as nested calls
    // would visit them, but from a list of their own: links read from a file
    // may chain far deeper than the call stack reaches.
    std::vector<std::pair<int32_t, int32_t>> pending{{index, state}}; // group, state
    while (!pending.empty()) {
        const auto [at, value] = pending.back();
        pending.pop_back();
        if (at < 0 || static_cast<size_t>(at) >= groups.size())
            continue;
        MapGroup& group = groups[static_cast<size_t>(at)];
        if (recursive && group.stamp == stamp)
            continue;
        group.stamp = stamp;
        if (value == 1) {
            group.state = 1;
            if (group.expiry == 0)
                group.expiry = timeMs + GroupHoldMs;
        } else if (value != 6) {
            group.state = value;
        }
        if (!recursive)
            continue;
        const int32_t passed = value == 6 ? 1 : value;
        for (auto it = group.children.rbegin(); it != group.children.rend(); ++it)
            pending.emplace_back(static_cast<uint16_t>(*it), passed);
    }
}

bool MapManager::updateGroups(int64_t timeMs, int32_t stamp)
{
    bool changed = false;
    for (MapGroup& group : groups) {
        if (group.state == 1 && group.stamp != stamp && group.expiry < timeMs) {
            group.state = 0;
            group.expiry = 0;
        }
        if (group.state != group.previousState)
            changed = true;
        group.previousState = group.state;
    }
    return changed;
}

int32_t MapManager::getGroupState(int32_t index, bool building) const
{
    const std::vector<MapGroup>& table = building ? groups : userGroups;
    const size_t end = building ? table.size() : std::min<size_t>(table.size(), UserGroupCount);
    if (index < 0 || static_cast<size_t>(index) >= end)
        return 0;
    return table[static_cast<size_t>(index)].state;
}

void MapManager::resetGroupStates()
{
    // A shown group has no hold left either, so that its next hiding holds it in full.
    for (std::vector<MapGroup>* table : {&groups, &userGroups})
        for (MapGroup& group : *table) {
            group.state = 0;
            group.previousState = 0;
            group.expiry = 0;
        }
}

void MapManager::setGroupFlag(int32_t index, int32_t value)
{
    if (index < 0 || static_cast<size_t>(index) >= groups.size())
        return;
    if (groupFlags.size() < groups.size())
        groupFlags.resize(groups.size(), 0);
    groupFlags[static_cast<size_t>(index)] = value;
}

int32_t MapManager::getGroupFlag(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= groupFlags.size())
        return 0;
    return groupFlags[static_cast<size_t>(index)];
}

void MapManager::setAllGroupFlags()
{
    groupFlags.assign(groups.size(), 1);
}

bool MapManager::isAbove(int32_t a, int32_t b) const
{
    if (b < 0 || static_cast<size_t>(b) >= groups.size())
        return false;
    // Links read from a file may form a loop: every group is searched once.
    std::vector<bool> searched(groups.size(), false);
    std::vector<size_t> pending{static_cast<size_t>(b)};
    searched[static_cast<size_t>(b)] = true;
    while (!pending.empty()) {
        const size_t at = pending.back();
        pending.pop_back();
        const std::vector<int32_t>& children = groups[at].children;
        for (int32_t child : children)
            if (static_cast<uint16_t>(child) == a)
                return true;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const size_t next = static_cast<uint16_t>(*it);
            if (next < groups.size() && !searched[next]) {
                searched[next] = true;
                pending.push_back(next);
            }
        }
    }
    return false;
}

// Building the groups -----------------------------------------------------------------------

void MapManager::buildGroups(Status* status)
{
    groups.clear();
    groupFlags.clear();
    MapGroup defaultGroup;
    defaultGroup.name = WideString("Defualt Group");
    groups.push_back(defaultGroup);
    groupFlags.push_back(0);
    setGroupState(0, 0, true, false, 0, 0);
    if (status != nullptr)
        status->setTitle(WideString("Building Groups"));
    progress(status, 0, 0);

    // The ground of the large tiles, level by level.
    std::vector<Region> levels(GroupLevels);
    for (const std::unique_ptr<MapRegion>& region : regions_) {
        if (!region)
            continue;
        for (const std::unique_ptr<MapObjectCore>& placed : region->tiles()) {
            if (!placed || placed->tileIndex == 0 || (placed->flags & MapObjectCore::FlagNoGroup) != 0)
                continue;
            const Tile* t = tile(placed->tileIndex);
            if (t == nullptr || int32_t(t->size[0]) * int32_t(t->size[2]) <= 3)
                continue;
            const int32_t level = placed->box.minimum.y;
            if (level < 0 || level >= GroupLevels)
                continue;
            levels[static_cast<size_t>(level)].addRect(groupGroundRect(*placed));
        }
    }

    // Connected ground on each level makes a group; tile fields hold at most INT16_MAX.
    std::vector<GroupRect> rects;
    const std::function<int32_t()> openGroup = [this]() -> int32_t {
        if (groups.size() > static_cast<size_t>(INT16_MAX))
            return -1;
        const int32_t index = static_cast<int32_t>(groups.size());
        groups.push_back(newBuildingGroup(index));
        groupFlags.push_back(0);
        setGroupState(index, 0, true, false, 0, 0);
        return index;
    };
    for (int32_t level = 0; level < GroupLevels; ++level)
        if (!buildLevelGroups(levels[static_cast<size_t>(level)], level, rects, openGroup)) {
            HX_WARNING("The map has more than %d building groups; the rest stay in the default group", INT16_MAX);
            break;
        }

    // Each tile's group is the highest group under it; its floor group the
    // first group at least two levels below that holds the tile's centre.
    const RectIndex index(rects, [](const GroupRect& r) { return r.rect; });
    for (const std::unique_ptr<MapRegion>& region : regions_) {
        if (!region)
            continue;
        for (const std::unique_ptr<MapObjectCore>& placed : region->tiles()) {
            if (!placed)
                continue;
            MapObjectCore& t = *placed;
            const Rect ground = groupGroundRect(t);
            const int32_t y = t.box.minimum.y;
            t.group = 0;
            t.floorGroup = 0;
            const int64_t above = index.findLast(ground.left, ground.top, ground.right, ground.bottom, [&](uint32_t i) {
                return rects[i].level <= y && Region::overlaps(rects[i].rect, ground);
            });
            if (above >= 0)
                t.group = static_cast<int16_t>(rects[static_cast<size_t>(above)].group);
            const int64_t cx = (static_cast<int64_t>(t.box.minimum.x) + t.box.maximum.x) / 2;
            const int64_t cz = (static_cast<int64_t>(t.box.minimum.z) + t.box.maximum.z) / 2;
            const int64_t under = index.findFirst(cx, cz, [&](uint32_t i) {
                const GroupRect& r = rects[i];
                return static_cast<int64_t>(r.level) + 1 < y && cx >= r.rect.left && cx < r.rect.right &&
                    cz >= r.rect.top && cz < r.rect.bottom && r.group != t.group;
            });
            if (under >= 0)
                t.floorGroup = static_cast<int16_t>(rects[static_cast<size_t>(under)].group);
        }
    }

    // Links to the groups directly above: each higher rectangle over a
    // group's rectangle that no nearer one already covers. Every rectangle
    // is visited, the first too, so the first group links to the groups above it.
    std::vector<uint32_t> near;
    for (size_t q = rects.size(); q-- > 0;) {
        Region covered;
        const GroupRect& below = rects[q];
        index.query(below.rect.left, below.rect.top, below.rect.right, below.rect.bottom, static_cast<uint32_t>(q),
                    near);
        for (uint32_t d : near) {
            const GroupRect& above = rects[d];
            if (above.level <= below.level || !Region::overlaps(above.rect, below.rect))
                continue;
            if (covered.intersectsRect(above.rect))
                continue;
            covered.addRect(above.rect);
            groups[static_cast<size_t>(below.group)].children.push_back(above.group);
        }
    }
}

// Visibility ----------------------------------------------------------------------------------

void MapManager::buildVisibility(Status* status, Render* render)
{
    buildGroups(status);
    if (render == nullptr) {
        HX_WARNING("No render to build the visibility sets with");
        return;
    }
    progress(status, 0, 1);
    if (status != nullptr)
        status->setTitle(WideString("Building PVS Phase 1"));
    progress(status, 0, 1);
    std::vector<MapObjectCore*> list;
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            for (const std::unique_ptr<MapObjectCore>& placed : region->tiles())
                if (placed && (placed->flags & FlagNoVisibility) == 0)
                    list.push_back(placed.get());
    sortDrawOrder(list, false);
    std::vector<Rect> screens(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        screens[i] = pvsScreenRect(*list[i]);

    if (status != nullptr)
        status->setTitle(WideString("Building PVS Phase 2"));
    const int32_t steps = static_cast<int32_t>(std::min<size_t>(list.size() / VisibilityProgressStep, INT32_MAX));
    progress(status, 0, steps);
    if (list.size() < 2)
        return;

    // The candidates of a tile are the tiles after it in draw order up to
    // the first one beyond the depth reach, whose pictures overlap its own.
    // The end of that run is found over blocks of depth sums, the
    // overlapping pictures through an index of the screen rectangles.
    std::vector<int64_t> depthSums(list.size());
    std::vector<int16_t> groupOf(list.size());
    std::vector<bool> fits(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        depthSums[i] = static_cast<int64_t>(list[i]->box.minimum.x) + list[i]->box.minimum.z;
        groupOf[i] = list[i]->group;
        fits[i] = pvsPixelCount(screens[i]) <= VisibilityMaxPixels;
    }
    const size_t last = list.size() - 1;
    constexpr size_t DepthBlock = 32;
    std::vector<int64_t> blockLeast((last + DepthBlock - 1) / DepthBlock, INT64_MAX);
    for (size_t i = 0; i < last; ++i)
        blockLeast[i / DepthBlock] = std::min(blockLeast[i / DepthBlock], depthSums[i]);
    const auto depthEnd = [&](size_t from, int64_t reach) {
        size_t t = from;
        while (t < last) {
            if (t % DepthBlock == 0 && blockLeast[t / DepthBlock] > reach) {
                t += DepthBlock;
                continue;
            }
            if (depthSums[t] <= reach)
                return t;
            ++t;
        }
        return last;
    };
    std::vector<Rect> fitting(last);
    for (size_t i = 0; i < last; ++i)
        fitting[i] = fits[i] ? screens[i] : Rect{};
    const RectIndex screenIndex(fitting, [](const Rect& r) { return r; }, 128);

    PvsCoverageCache coverage(*render);
    std::vector<uint32_t> near;
    std::vector<size_t> candidates;
    std::vector<const PvsCoverage*> candidateCoverage;
    std::vector<PvsCoverLayer> layers;
    std::vector<const PvsCoverLayer*> rowLayers;
    std::vector<int32_t> hiddenGroups;
    bool statesReset = false;
    bool warnedLarge = false;
    for (size_t g = 0; g < last; ++g) {
        if (g % VisibilityProgressStep == 0)
            progress(status, static_cast<int32_t>(std::min<size_t>(g / VisibilityProgressStep, INT32_MAX)), steps);
        MapObjectCore& front = *list[g];
        const Rect& gRect = screens[g];
        // The tiles near enough in depth whose pictures overlap this one's.
        candidates.clear();
        const size_t end = depthEnd(g + 1, depthSums[g] - VisibilityDepthSumReach);
        screenIndex.query(gRect.left, gRect.top, gRect.right, gRect.bottom, static_cast<uint32_t>(g + 1), near,
                          static_cast<uint32_t>(end));
        for (const uint32_t t : near)
            if (groupOf[t] != groupOf[g] && Region::overlaps(screens[t], gRect) && fits[t])
                candidates.push_back(t);
        if (candidates.empty() || !fits[g]) {
            if (!candidates.empty() && !warnedLarge) {
                HX_WARNING("A tile's picture is too large for the visibility build");
                warnedLarge = true;
            }
            front.pvsGroup = 0;
            continue;
        }
        const int32_t w = gRect.width();
        const int32_t h = gRect.height();
        coverage.trim(VisibilityCacheValues);
        const PvsCoverage& own = coverage.coverage(front.tileIndex, w, h);
        // Every group shown again: all of them the first time, after that
        // only those the tile before hid.
        if (!statesReset) {
            resetGroupStates();
            statesReset = true;
        } else {
            for (int32_t group : hiddenGroups) {
                MapGroup& reset = groups[static_cast<size_t>(group)];
                reset.state = 0;
                reset.previousState = 0;
                reset.expiry = 0;
            }
        }
        hiddenGroups.clear();
        // Lowest first; equal heights keep their draw order.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](size_t a, size_t b) { return list[a]->box.minimum.y < list[b]->box.minimum.y; });
        candidateCoverage.clear();
        for (size_t c : candidates)
            candidateCoverage.push_back(&coverage.coverage(list[c]->tileIndex, screens[c].width(), screens[c].height()));
        // Hide the highest shown group in front, one at a time, until the tile shows through.
        int32_t hidden = 0;
        int32_t answer = 0;
        for (;;) {
            layers.clear();
            int32_t topGroup = 0;
            for (size_t i = 0; i < candidates.size(); ++i) {
                const int16_t group = groupOf[candidates[i]];
                if (getGroupState(group, true) != 0)
                    continue;
                topGroup = group;
                layers.push_back(PvsCoverLayer{screens[candidates[i]], candidateCoverage[i]});
            }
            if (layers.empty() || pvsSeenThrough(gRect, own, layers, rowLayers))
                break;
            setGroupState(topGroup, 1, true, false, 0, 0);
            if (getGroupState(topGroup, true) != 1)
                break; // not a group of the table: nothing more can be hidden
            hiddenGroups.push_back(topGroup);
            ++hidden;
            answer = topGroup;
        }
        front.pvsGroup = hidden > 0 ? static_cast<int16_t>(answer) : 0;
    }
}

// Checks -----------------------------------------------------------------------------------------

int32_t MapManager::checkRegions(Status* status)
{
    if (status != nullptr)
        status->setTitle(WideString("Checking Regions"));
    const int32_t count = static_cast<int32_t>(std::min<size_t>(regions_.size(), INT32_MAX));
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        progress(status, i, count);
        if (const std::unique_ptr<MapRegion>& region = regions_[static_cast<size_t>(i)])
            total += region->checkIntersections();
        if (status != nullptr && status->isCancelled())
            break;
    }
    return total;
}

int32_t MapManager::deleteBadTiles()
{
    checkRegions(nullptr);
    std::vector<MapObjectCore> bad;
    forEachTile([&](MapObjectCore& tile) {
        if (tile.kind & MapObjectCore::KindIntersects)
            bad.push_back(tile);
    });
    forEachRegion(bad);
    return static_cast<int32_t>(std::min<size_t>(bad.size(), INT32_MAX));
}

int32_t MapManager::checkEntityLists() const
{
    std::vector<MapObjectCore*> listed;
    std::vector<MapObjectCore*> inCells;
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            region->collectEntities(listed, inCells);
    // Sorted by address only to look objects up; the reports keep cell order.
    std::sort(listed.begin(), listed.end());
    int32_t reports = 0;
    for (const MapObjectCore* object : inCells) {
        if (std::binary_search(listed.begin(), listed.end(), object))
            continue;
        reportErrorAt(warningChannel, GroupsSource, 980, "Found entity in subRegion, but not in Region...");
        reportErrorAt(warningChannel, GroupsSource, 981, "...index is: %d", object->serial);
        ++reports;
    }
    return reports;
}

bool MapManager::checkUnbound(const MapObjectCore& object) const
{
    for (const std::unique_ptr<MapRegion>& region : regions_) {
        if (!region)
            continue;
        for (int32_t cx = 0; cx < MapRegion::CellsPerSide; ++cx)
            for (int32_t cz = 0; cz < MapRegion::CellsPerSide; ++cz) {
                const std::vector<MapObjectCore*>& cell = region->cell(cx, cz);
                if (std::find(cell.begin(), cell.end(), &object) != cell.end()) {
                    reportErrorAt(warningChannel, GroupsSource, 1010, "Found unbound object in subRegion");
                    reportErrorAt(warningChannel, GroupsSource, 1011, "...index is: %d", object.serial);
                    return true;
                }
            }
    }
    return false;
}

} // namespace halcyx
