// The map's tile set and sprite table: the tile files by index, what the
// renders read of them, loading, adding, compacting and purging entries.
#include "halcyx/map/MapManager.h"

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/map/TileData.h"
#include "halcyx/map/Tile.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sprite/Sprite.h"

namespace halcyx {

// Tile set and sprite table ------------------------------------------------------------

Tile* MapManager::tile(uint16_t index) const
{
    // Index 0 stands for no tile, even when the table has an entry there. Null also comes back for
    // a listed tile that has not been loaded, so callers must be ready for it at any index.
    if (index == 0 || index >= tileTable_.size())
        return nullptr;
    return tileTable_[index].get();
}

// Gives the sprite's place in the table, reading the file at the first request for a name. 0 is
// the answer for a failure, and later requests get it from the index without opening the file.
uint16_t MapManager::getSpriteIndex(const WideString& name)
{
    const String key = name.toNarrow();
    const auto found = spriteIndex_.find(key);
    if (found != spriteIndex_.end())
        return found->second;
    // Remembered as 0 first: a sprite that cannot be had is never tried again.
    spriteIndex_[key] = 0;
    // At 65536 entries the next number would be 65536, which no longer fits the 16-bit index.
    if (sprites_.size() > UINT16_MAX) {
        HX_WARNING("The sprite table is full: %s", key.c_str());
        return 0;
    }
    BIStream in(fileManager.open(name, openRead).detach(), false);
    if (!in.good())
        return 0;
    RefPtr<Sprite> sprite = makeRef<Sprite>(name);
    if (!sprite->read(in))
        return 0;
    // The number is the size before the sprite is added. As this follows a successful read, a
    // broken sprite takes up no number.
    const uint16_t index = static_cast<uint16_t>(sprites_.size());
    sprites_.push_back(std::move(sprite));
    spriteIndex_[key] = index;
    return index;
}

// What the renders read ------------------------------------------------------------------

uint16_t MapManager::tileCount() const
{
    return static_cast<uint16_t>(tileNames_.size());
}

// An unknown index or an empty name, as clearTileEntry leaves it, gives a stream that is not good,
// so callers need just one test.
BIStream MapManager::openTileStream(uint16_t tile)
{
    if (tile >= tileNames_.size() || tileNames_[tile].isEmpty())
        return BIStream();
    // Content names: the file manager refuses absolute paths and ".." climbing out.
    return BIStream(fileManager.open(WideString(tileNames_[tile].c_str()), openRead).detach(), false);
}

RefPtr<RenderTileData> MapManager::readTileData(BIStream& in)
{
    // The tile in front is read to bring the stream to the data behind it and is then let go. Null
    // means that either part could not be read.
    RefPtr<Tile> tile = makeRef<Tile>();
    if (tile->read(in) < 0)
        return nullptr;
    RefPtr<TileData> data = makeRef<TileData>();
    if (!data->read(in))
        return nullptr;
    return data;
}

// Tile set ---------------------------------------------------------------------------

const char* const MapManager::NoTileName = "tiles/SPECIAL_no_tile.til";
// Takes the place of a tile whose file opens but cannot be read; the name above is for one that
// cannot be opened.
const char* const MapManager::CorruptTileName = "tiles/SPECIAL_corrupt_tile.til";

String MapManager::getTileName(uint16_t index) const
{
    return index < tileNames_.size() ? tileNames_[index] : String();
}

// Loads an entry again, falling back to one of the two special tiles. The fallback's name replaces
// the entry's own in tileNames_, so later loads go to the special file and no longer try the first
// one.
bool MapManager::loadTile(uint16_t index)
{
    if (index == 0 || index >= tileNames_.size())
        return false;
    // The old tile is dropped before opening, so an entry whose files cannot be opened ends as
    // null and not with outdated contents.
    tileTable_[index].reset();
    BIStream in = openTileStream(index);
    if (!in.good()) {
        tileNames_[index] = String(NoTileName);
        in = openTileStream(index);
        if (!in.good()) {
            reportErrorAt(warningChannel, "halcyx/map/map_file", 197, "Tile file could not be opened");
            return false;
        }
    }
    RefPtr<Tile> tile = makeRef<Tile>();
    tileTable_[index] = tile;
    if (tile->read(in) >= 0)
        return true;
    tileNames_[index] = String(CorruptTileName);
    tileTable_[index].reset();
    in = openTileStream(index);
    if (!in.good()) {
        reportErrorAt(warningChannel, "halcyx/map/map_file", 219, "Tile file could not be opened");
        return false;
    }
    tile = makeRef<Tile>();
    tileTable_[index] = tile;
    return tile->read(in) >= 0;
}

// Appends without looking for the same name, so adding one twice gives two entries. The two lists
// grow together, which lets one index serve both. If the file cannot be opened the entry stays
// null, and isTileEmpty can still load it later.
uint16_t MapManager::addTileName(const String& name)
{
    if (tileNames_.size() > UINT16_MAX) {
        HX_WARNING("The tile set is full: %s", name.c_str());
        return 0;
    }
    tileNames_.push_back(name);
    tileTable_.emplace_back();
    const uint16_t index = static_cast<uint16_t>(tileNames_.size() - 1);
    BIStream in = openTileStream(index);
    if (in.good()) {
        RefPtr<Tile> tile = makeRef<Tile>();
        tile->read(in);
        tileTable_[index] = tile;
    }
    return index;
}

// Returns the first match of a linear search; 0 means that the name is not in the set.
uint16_t MapManager::findTileName(const String& name) const
{
    for (size_t i = 0; i < tileNames_.size(); ++i)
        if (tileNames_[i] == name)
            return static_cast<uint16_t>(i);
    return 0;
}

// Empties the entry but keeps its place, so the indices held by placed tiles still point to the
// right entries.
void MapManager::clearTileEntry(uint16_t index)
{
    if (index == 0 || index >= tileNames_.size())
        return;
    tileNames_[index] = String();
    tileTable_[index].reset();
}

// May load the tile, and with that rename its entry. A tile that cannot be loaded counts as empty,
// as does one with no extent along any single axis.
bool MapManager::isTileEmpty(uint16_t index)
{
    if (index == 0 || index >= tileNames_.size())
        return true;
    if (!tileTable_[index] && !loadTile(index))
        return true;
    const Tile* t = tileTable_[index].get();
    return t == nullptr || t->size[0] == 0 || t->size[1] == 0 || t->size[2] == 0;
}

// Drops entries that no placed tile uses and closes the gaps. The first walk counts uses, then
// names and numbers are rebuilt, and the second walk gives each tile its new index.
void MapManager::compactTileSet()
{
    const size_t count = tileNames_.size();
    std::vector<uint32_t> uses(count, 0);
    forEachTile([&](MapObjectCore& t) {
        if (t.tileIndex < count)
            ++uses[t.tileIndex];
    });
    // With five entries of which 1 and 3 are used, the numbers become 0, 1, 1, 2, 2 and tile 3
    // turns into 2. An unused entry gets its predecessor's number, which no placed tile ever looks
    // up.
    std::vector<uint16_t> renumber(count, 0);
    std::vector<String> names{String()};
    uint16_t used = 0;
    for (size_t i = 1; i < count; ++i) {
        if (uses[i] > 0) {
            ++used;
            names.push_back(tileNames_[i]);
        }
        renumber[i] = used;
    }
    tileNames_ = std::move(names);
    tileTable_.clear();
    // Entry 0 gets a blank tile, matching the empty name that the new list starts with.
    tileTable_.push_back(makeRef<Tile>());
    tileTable_.resize(tileNames_.size());
    forEachTile([&](MapObjectCore& t) {
        // A placed tile outside the set stays outside it: it keeps drawing and hitting as nothing.
        t.tileIndex = t.tileIndex < count ? renumber[t.tileIndex] : static_cast<uint16_t>(tileNames_.size());
        if (t.tileIndex != 0 && t.tileIndex < tileNames_.size()) {
            // The table was cleared, so the first placed tile of each index loads it and the rest
            // share it. After a failed load the entry is null, and changeTile leaves the placed
            // tile's box as it was.
            if (!tileTable_[t.tileIndex])
                loadTile(t.tileIndex);
            t.changeTile(tileTable_[t.tileIndex].get());
        }
    });
    if (render_)
        render_->purge();
}

int32_t MapManager::purgeMissingTiles()
{
    int32_t removed = 0;
    for (const std::unique_ptr<MapRegion>& region : regions_)
        if (region)
            removed += region->purgeMissingTiles();
    return removed;
}

uint32_t MapManager::spriteCount() const
{
    return static_cast<uint32_t>(sprites_.size());
}

Sprite* MapManager::sprite(uint32_t number) const
{
    return number < sprites_.size() ? sprites_[number].get() : nullptr;
}

} // namespace halcyx
