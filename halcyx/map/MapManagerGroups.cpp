// The map's group tables: building groups and user groups with their states,
// the building of the groups from the placed tiles, the visibility build that
// tells each tile which group hides it, and the map's consistency checks.
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <tuple>

#include "halcyx/imageformat/Status.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"
#include "halcyx/math/Region.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

// Flag bit of placed tiles that stay out of the visibility build.
constexpr uint16_t FlagNoVisibility = 0x0080;
// Height levels that take part in group building.
constexpr int32_t GroupLevels = 256;
// The candidate scan of the visibility build stops this far away in depth.
constexpr double VisibilityDepthReach = 131.0;
constexpr double VisibilityDepthFactor = 0.7072;
// A tile counts as seen where its own coverage exceeds this while the
// tiles in front of it cover less than the second value.
constexpr float VisibilityOwnCoverage = 0.3f;
constexpr float VisibilityCovered = 0.4f;
// Screen rectangles larger than this many pixels take no part in the
// visibility build (no tile image comes near it; a damaged record might).
constexpr int64_t VisibilityMaxPixels = int64_t(1) << 22;
// Tiles per progress step of the visibility build.
constexpr int32_t VisibilityProgressStep = 200;

// A rectangle of a building group on one level (ground: x left/right, z top/bottom).
struct GroupRect {
    Rect rect;
    int32_t level = 0;
    int32_t group = 0;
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
Rect groundRect(const MapObjectCore& tile)
{
    return Rect{tile.box.minimum.x, tile.box.minimum.z, tile.box.maximum.x, tile.box.maximum.z};
}

// The screen rectangle of a map object.
Rect screenRect(const MapObjectCore& object)
{
    const MapObjectCore::ScreenBounds& s = object.screenBounds;
    return Rect{s.left, s.top, s.right, s.bottom};
}

// The pixel count of a rectangle; 0 for an empty one.
int64_t pixelCount(const Rect& r)
{
    if (r.isEmpty())
        return 0;
    return (static_cast<int64_t>(r.right) - r.left) * (static_cast<int64_t>(r.bottom) - r.top);
}

// The coverage of a tile over a screen rectangle of its size, asked of the
// render once per tile number and size.
class CoverageCache {
public:
    explicit CoverageCache(Render& render) : render_(render) {}

    // Coverage values, row by row, of a tile's image over w x h pixels.
    const std::vector<float>& coverage(uint16_t tile, int32_t w, int32_t h)
    {
        std::vector<float>& values = cache_[std::make_tuple(tile, w, h)];
        if (values.empty() && w > 0 && h > 0) {
            values.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
            for (int32_t v = 0; v < h; ++v)
                for (int32_t u = 0; u < w; ++u)
                    values[static_cast<size_t>(v) * static_cast<size_t>(w) + static_cast<size_t>(u)] =
                        render_.tileHitTest(tile, Point{u, v});
        }
        return values;
    }

private:
    Render& render_;
    std::map<std::tuple<uint16_t, int32_t, int32_t>, std::vector<float>> cache_;
};

// Adds a candidate's coverage inside G's rectangle to the buffer over G's rectangle.
void addCoverage(const Rect& g, const Rect& s, const std::vector<float>& sCoverage, std::vector<float>& buffer)
{
    const Rect inside = s.intersected(g);
    const int64_t gw = static_cast<int64_t>(g.right) - g.left;
    const int64_t sw = static_cast<int64_t>(s.right) - s.left;
    for (int32_t y = inside.top; y < inside.bottom; ++y) {
        const size_t gRow = static_cast<size_t>((static_cast<int64_t>(y) - g.top) * gw);
        const size_t sRow = static_cast<size_t>((static_cast<int64_t>(y) - s.top) * sw);
        for (int32_t x = inside.left; x < inside.right; ++x)
            buffer[gRow + static_cast<size_t>(static_cast<int64_t>(x) - g.left)] +=
                sCoverage[sRow + static_cast<size_t>(static_cast<int64_t>(x) - s.left)];
    }
}

// True when some pixel the tile covers well is covered little by the tiles in front.
bool seenThrough(const std::vector<float>& own, const std::vector<float>& buffer)
{
    for (size_t i = 0; i < own.size(); ++i)
        if (own[i] > VisibilityOwnCoverage && buffer[i] < VisibilityCovered)
            return true;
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
    std::vector<Rect> working;
    working.reserve(level.count());
    for (const Rect& r : level)
        working.push_back(Rect{groupEdgeOut(r.left, -1), groupEdgeOut(r.top, -1), groupEdgeOut(r.right, 1),
                               groupEdgeOut(r.bottom, 1)});
    std::vector<size_t> remaining(working.size());
    for (size_t i = 0; i < remaining.size(); ++i)
        remaining[i] = i;
    const size_t first = out.size();
    size_t head = first;
    int32_t current = -1;
    std::vector<size_t> kept;
    while (!remaining.empty()) {
        if (head == out.size()) {
            current = openGroup();
            if (current < 0)
                return false;
            out.push_back(GroupRect{working[remaining.front()], levelIndex, current});
            remaining.erase(remaining.begin());
            continue;
        }
        // Every working rectangle meeting this result rectangle joins, in list order.
        kept.clear();
        const Rect reached = out[head].rect;
        for (size_t i : remaining) {
            if (groupRectsMeet(working[i], reached))
                out.push_back(GroupRect{working[i], levelIndex, current});
            else
                kept.push_back(i);
        }
        remaining.swap(kept);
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
    if (index < 0 || static_cast<size_t>(index) >= groups.size())
        return;
    MapGroup& group = groups[static_cast<size_t>(index)];
    if (recursive && group.stamp == stamp)
        return;
    group.stamp = stamp;
    if (state == 1) {
        group.state = 1;
        if (group.expiry == 0)
            group.expiry = timeMs + GroupHoldMs;
    } else if (state != 6) {
        group.state = state;
    }
    if (!recursive)
        return;
    const int32_t passed = state == 6 ? 1 : state;
    // A copy: the table does not change size here, but the list is the group's own.
    const std::vector<int32_t> children = group.children;
    for (int32_t child : children)
        setGroupState(static_cast<uint16_t>(child), passed, true, true, timeMs, stamp);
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
            levels[static_cast<size_t>(level)].addRect(groundRect(*placed));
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
    for (const std::unique_ptr<MapRegion>& region : regions_) {
        if (!region)
            continue;
        for (const std::unique_ptr<MapObjectCore>& placed : region->tiles()) {
            if (!placed)
                continue;
            MapObjectCore& t = *placed;
            const Rect ground = groundRect(t);
            const int32_t y = t.box.minimum.y;
            t.group = 0;
            t.floorGroup = 0;
            for (auto it = rects.rbegin(); it != rects.rend(); ++it)
                if (it->level <= y && Region::overlaps(it->rect, ground)) {
                    t.group = static_cast<int16_t>(it->group);
                    break;
                }
            const int64_t cx = (static_cast<int64_t>(t.box.minimum.x) + t.box.maximum.x) / 2;
            const int64_t cz = (static_cast<int64_t>(t.box.minimum.z) + t.box.maximum.z) / 2;
            for (const GroupRect& r : rects)
                if (static_cast<int64_t>(r.level) + 1 < y && cx >= r.rect.left && cx < r.rect.right &&
                    cz >= r.rect.top && cz < r.rect.bottom && r.group != t.group) {
                    t.floorGroup = static_cast<int16_t>(r.group);
                    break;
                }
        }
    }

    // Links to the groups directly above: each higher rectangle over a
    // group's rectangle that no nearer one already covers. Every rectangle
    // is visited, the first too, so the first group links to the groups above it.
    for (size_t q = rects.size(); q-- > 0;) {
        Region covered;
        const GroupRect& below = rects[q];
        for (size_t d = q; d < rects.size(); ++d) {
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
        screens[i] = screenRect(*list[i]);

    if (status != nullptr)
        status->setTitle(WideString("Building PVS Phase 2"));
    const int32_t steps = static_cast<int32_t>(std::min<size_t>(list.size() / VisibilityProgressStep, INT32_MAX));
    progress(status, 0, steps);
    if (list.size() < 2)
        return;

    CoverageCache coverage(*render);
    std::vector<size_t> candidates;
    std::vector<float> buffer;
    bool warnedLarge = false;
    const size_t last = list.size() - 1;
    for (size_t g = 0; g < last; ++g) {
        if (g % VisibilityProgressStep == 0)
            progress(status, static_cast<int32_t>(std::min<size_t>(g / VisibilityProgressStep, INT32_MAX)), steps);
        MapObjectCore& front = *list[g];
        const Rect& gRect = screens[g];
        // The tiles near enough in depth whose pictures overlap this one's.
        candidates.clear();
        for (size_t t = g + 1; t < last; ++t) {
            const MapObjectCore& other = *list[t];
            const double depth =
                (static_cast<double>(front.box.minimum.x) - other.box.minimum.x) * VisibilityDepthFactor +
                (static_cast<double>(front.box.minimum.z) - other.box.minimum.z) * VisibilityDepthFactor;
            if (depth >= VisibilityDepthReach)
                break;
            if (other.group != front.group && Region::overlaps(screens[t], gRect) &&
                pixelCount(screens[t]) <= VisibilityMaxPixels)
                candidates.push_back(t);
        }
        if (candidates.empty() || pixelCount(gRect) > VisibilityMaxPixels) {
            if (!candidates.empty() && !warnedLarge) {
                HX_WARNING("A tile's picture is too large for the visibility build");
                warnedLarge = true;
            }
            front.pvsGroup = 0;
            continue;
        }
        const int32_t w = gRect.width();
        const int32_t h = gRect.height();
        const std::vector<float>& own = coverage.coverage(front.tileIndex, w, h);
        buffer.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f);
        resetGroupStates();
        // Lowest first; equal heights keep their draw order.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](size_t a, size_t b) { return list[a]->box.minimum.y < list[b]->box.minimum.y; });
        // Hide the highest shown group in front, one at a time, until the tile shows through.
        int32_t hidden = 0;
        int32_t answer = 0;
        for (;;) {
            std::fill(buffer.begin(), buffer.end(), 0.0f);
            int32_t counted = 0;
            int32_t topGroup = 0;
            for (size_t c : candidates) {
                const MapObjectCore& s = *list[c];
                if (getGroupState(s.group, true) != 0)
                    continue;
                ++counted;
                topGroup = s.group;
                const Rect& sRect = screens[c];
                addCoverage(gRect, sRect, coverage.coverage(s.tileIndex, sRect.width(), sRect.height()), buffer);
            }
            if (counted == 0 || seenThrough(own, buffer))
                break;
            setGroupState(topGroup, 1, true, false, 0, 0);
            if (getGroupState(topGroup, true) != 1)
                break; // not a group of the table: nothing more can be hidden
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
        HX_WARNING("Found entity in subRegion, but not in Region...");
        HX_WARNING("...index is: %d", object->serial);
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
                    HX_WARNING("Found unbound object in subRegion");
                    HX_WARNING("...index is: %d", object.serial);
                    return true;
                }
            }
    }
    return false;
}

} // namespace halcyx
