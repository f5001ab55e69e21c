#include "halcyx/map/MapRegion.h"

#include <algorithm>

#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"

namespace halcyx {

namespace {

// The first cell of a minimum and the end cell of a maximum relative to an
// origin, with division truncating toward zero.
int64_t firstCell(int64_t minimum, int32_t origin)
{
    return (minimum - origin) / MapRegion::CellSize;
}

int64_t endCell(int64_t maximum, int32_t origin)
{
    return (maximum - origin + MapRegion::CellSize - 1) / MapRegion::CellSize;
}

void removeFirst(std::vector<MapObjectCore*>& list, const MapObjectCore* object)
{
    const auto it = std::find(list.begin(), list.end(), object);
    if (it != list.end())
        list.erase(it);
}

constexpr uint8_t FloorType = 1;

} // namespace

MapRegion::MapRegion(MapManager* manager, const Integer3& origin) : manager_(manager), origin_(origin)
{
}

MapRegion::~MapRegion()
{
    clear();
}

bool MapRegion::cellRange(int64_t minX, int64_t minZ, int64_t maxX, int64_t maxZ, CellRange& range) const
{
    const int64_t fx = firstCell(minX, origin_.x);
    const int64_t ex = endCell(maxX, origin_.x);
    const int64_t fz = firstCell(minZ, origin_.z);
    const int64_t ez = endCell(maxZ, origin_.z);
    if (fx >= CellsPerSide || ex < 0 || fz >= CellsPerSide || ez < 0)
        return false;
    range.firstX = static_cast<int32_t>(std::max<int64_t>(fx, 0));
    range.endX = static_cast<int32_t>(std::min<int64_t>(ex, CellsPerSide));
    range.firstZ = static_cast<int32_t>(std::max<int64_t>(fz, 0));
    range.endZ = static_cast<int32_t>(std::min<int64_t>(ez, CellsPerSide));
    return true;
}

void MapRegion::clear()
{
    for (std::unique_ptr<MapObjectCore>& tile : tiles_)
        if (tile)
            dropTile(tile);
    tiles_.clear();
    entities_.clear();
    selectedCount_ = 0;
}

void MapRegion::dropTile(std::unique_ptr<MapObjectCore>& tile)
{
    // A tile is listed in the cells of every region its box covers: no cell
    // may keep pointing at it once it is freed.
    manager_->unlinkFromCells(*tile);
    tile.reset();
}

void MapRegion::compactTiles()
{
    tiles_.erase(std::remove(tiles_.begin(), tiles_.end(), nullptr), tiles_.end());
}

void MapRegion::addToCells(MapObjectCore& object, const IntegerBox& box)
{
    CellRange r;
    if (!cellRange(box.minimum.x, box.minimum.z, box.maximum.x, box.maximum.z, r))
        return;
    for (int32_t x = r.firstX; x < r.endX; ++x)
        for (int32_t z = r.firstZ; z < r.endZ; ++z)
            cells_[static_cast<size_t>(x * CellsPerSide + z)].push_back(&object);
}

void MapRegion::removeFromCells(MapObjectCore& object, const IntegerBox& box)
{
    CellRange r;
    if (!cellRange(box.minimum.x, box.minimum.z, box.maximum.x, box.maximum.z, r))
        return;
    for (int32_t x = r.firstX; x < r.endX; ++x)
        for (int32_t z = r.firstZ; z < r.endZ; ++z)
            removeFirst(cells_[static_cast<size_t>(x * CellsPerSide + z)], &object);
}

void MapRegion::linkObject(MapEntity& entity, const MapObject::Footprint& f)
{
    addToCells(entity, IntegerBox{{f.minX, 0, f.minZ}, {f.maxX, 0, f.maxZ}});
    entities_.push_back(&entity);
}

void MapRegion::unlinkObject(MapEntity& entity, const MapObject::Footprint& f)
{
    removeFromCells(entity, IntegerBox{{f.minX, 0, f.minZ}, {f.maxX, 0, f.maxZ}});
    entities_.erase(std::remove(entities_.begin(), entities_.end(), &entity), entities_.end());
}

void MapRegion::clearStamps()
{
    for (std::vector<MapObjectCore*>& list : cells_)
        for (MapObjectCore* object : list)
            object->stamp = 0;
    for (std::unique_ptr<MapObjectCore>& tile : tiles_)
        if (tile)
            tile->stamp = 0;
    for (MapEntity* entity : entities_)
        entity->stamp = 0;
}

void MapRegion::addTile(std::unique_ptr<MapObjectCore> tile)
{
    if (!tile)
        return;
    MapObjectCore& added = *tile;
    tiles_.push_back(std::move(tile));
    if (added.isSelected())
        ++selectedCount_;
    manager_->linkToCells(added);
    // The overlap marking of the editor runs here once the searches mark intersections.
}

template <class F> void MapRegion::forMatching(const std::vector<MapObjectCore>& records, F&& f)
{
    for (const MapObjectCore& record : records)
        for (std::unique_ptr<MapObjectCore>& tile : tiles_)
            if (tile && tile->serial == record.serial)
                f(tile);
}

void MapRegion::removeMatching(const std::vector<MapObjectCore>& records)
{
    if (tiles_.empty())
        return;
    forMatching(records, [this](std::unique_ptr<MapObjectCore>& tile) {
        if (tile->isSelected())
            --selectedCount_;
        dropTile(tile);
    });
    compactTiles();
}

int32_t MapRegion::setSelection(const std::vector<MapObjectCore>& records, bool value, bool toggle)
{
    int32_t count = 0;
    forMatching(records, [&](std::unique_ptr<MapObjectCore>& tile) {
        if (toggle) {
            if (tile->isSelected()) {
                dropDuplicate(*tile);
                tile->kind &= static_cast<uint8_t>(~MapObjectCore::KindSelected);
                --selectedCount_;
            } else {
                tile->kind |= MapObjectCore::KindSelected;
                ++selectedCount_;
            }
        } else if (tile->isSelected() != value) {
            if (tile->isSelected())
                dropDuplicate(*tile);
            if (value)
                tile->kind |= MapObjectCore::KindSelected;
            else
                tile->kind &= static_cast<uint8_t>(~MapObjectCore::KindSelected);
            ++count;
        }
    });
    compactTiles();
    if (toggle)
        return 0;
    selectedCount_ += value ? count : -count;
    return count;
}

void MapRegion::dropDuplicate(const MapObjectCore& tile)
{
    for (std::unique_ptr<MapObjectCore>& other : tiles_) {
        if (!other || other.get() == &tile || other->isSelected())
            continue;
        if (other->box.minimum == tile.box.minimum && other->box.maximum == tile.box.maximum) {
            manager_->addDisplacedTile(*other);
            dropTile(other);
            return;
        }
    }
}

int32_t MapRegion::selectOnly(const std::vector<MapObjectCore>& records)
{
    clearSelection();
    return setSelection(records, true, true);
}

int32_t MapRegion::toggleSelection(const std::vector<MapObjectCore>& records)
{
    return setSelection(records, true, true);
}

int32_t MapRegion::deselect(const std::vector<MapObjectCore>& records)
{
    return setSelection(records, false, false);
}

void MapRegion::clearSelection()
{
    for (std::unique_ptr<MapObjectCore>& tile : tiles_)
        if (tile)
            tile->kind &= static_cast<uint8_t>(~MapObjectCore::KindSelected);
    selectedCount_ = 0;
}

bool MapRegion::collectable(const MapObjectCore& tile, bool skipFloors) const
{
    if (!manager_->isLevelVisible(tile.box.minimum.y))
        return false;
    if (skipFloors && tile.isPlacedTile()) {
        const Tile* t = manager_->tile(tile.tileIndex);
        if (t != nullptr && t->type == FloorType)
            return false;
    }
    return true;
}

int32_t MapRegion::collectInBox(const IntegerBox& box, std::vector<MapObjectCore>& out, bool skipFloors) const
{
    // The region widened by one region beyond its maximum sides: tiles reach past their owner.
    const int64_t reach = 2 * Size;
    if (!(box.minimum.y < origin_.y + reach && origin_.y < box.maximum.y && box.minimum.x < origin_.x + reach &&
          origin_.x < box.maximum.x && box.minimum.z < origin_.z + reach && origin_.z < box.maximum.z))
        return 0;
    int32_t count = 0;
    for (const std::unique_ptr<MapObjectCore>& tile : tiles_) {
        if (!tile)
            continue;
        const IntegerBox& b = tile->box;
        if (!(b.maximum.x > box.minimum.x && b.minimum.x < box.maximum.x && b.maximum.y > box.minimum.y &&
              b.minimum.y < box.maximum.y && b.maximum.z > box.minimum.z && b.minimum.z < box.maximum.z))
            continue;
        if (!collectable(*tile, skipFloors))
            continue;
        MapObjectCore copy;
        copy.assign(*tile);
        out.push_back(copy);
        ++count;
    }
    return count;
}

int32_t MapRegion::collectVisible(std::vector<MapObjectCore>& out, bool skipFloors) const
{
    int32_t count = 0;
    for (const std::unique_ptr<MapObjectCore>& tile : tiles_) {
        if (!tile || !collectable(*tile, skipFloors))
            continue;
        MapObjectCore copy;
        copy.assign(*tile);
        out.push_back(copy);
        ++count;
    }
    return count;
}

void MapRegion::copySelected(std::vector<MapObjectCore>& out) const
{
    for (const std::unique_ptr<MapObjectCore>& tile : tiles_) {
        if (!tile || !tile->isPlacedTile() || !tile->isSelected())
            continue;
        MapObjectCore copy;
        copy.assign(*tile);
        out.push_back(copy);
    }
}

void MapRegion::removeSelected()
{
    for (std::unique_ptr<MapObjectCore>& tile : tiles_)
        if (tile && tile->isSelected())
            dropTile(tile);
    compactTiles();
    selectedCount_ = 0;
}

void MapRegion::setSelectedFlags(uint16_t mask, bool set)
{
    for (std::unique_ptr<MapObjectCore>& tile : tiles_) {
        if (!tile || !tile->isSelected())
            continue;
        tile->flags = set ? static_cast<uint16_t>(tile->flags | mask) : static_cast<uint16_t>(tile->flags & ~mask);
    }
}

void MapRegion::setSelectedGroup(int16_t index, bool building)
{
    for (std::unique_ptr<MapObjectCore>& tile : tiles_) {
        if (!tile || !tile->isSelected())
            continue;
        (building ? tile->group : tile->userGroup) = index;
    }
}

void MapRegion::selectByGroup(int16_t index, bool building, bool keep)
{
    if (!keep)
        clearSelection();
    for (std::unique_ptr<MapObjectCore>& tile : tiles_) {
        if (!tile || tile->isSelected() || (building ? tile->group : tile->userGroup) != index)
            continue;
        tile->kind |= MapObjectCore::KindSelected;
        ++selectedCount_;
    }
}

void MapRegion::clearGroupFromTiles(int16_t index, bool building)
{
    for (std::unique_ptr<MapObjectCore>& tile : tiles_) {
        if (!tile)
            continue;
        int16_t& g = building ? tile->group : tile->userGroup;
        if (g == index)
            g = 0;
    }
}

void MapRegion::forEachTile(const std::function<void(MapObjectCore&)>& function)
{
    for (std::unique_ptr<MapObjectCore>& tile : tiles_)
        if (tile && tile->isPlacedTile())
            function(*tile);
}

} // namespace halcyx
