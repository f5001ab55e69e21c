#pragma once
// The engine map of one world: the region grid with its cells, the objects
// that lie outside it, the tile set and the sprite table the entities draw
// with, the editors' record buffers, the projection and the render that
// draws the map. Objects are placed, moved and removed here, placed tiles
// pasted and sorted into draw order; searches walk its regions.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "halcyx/map/LightingSettings.h"
#include "halcyx/map/MapGroup.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapRegion.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/IntegerBox.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Region.h"
#include "halcyx/math/Size.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/render/IsoProjection.h"
#include "halcyx/render/Render.h"
#include "halcyx/render/RenderMap.h"
#include "halcyx/string/String.h"

namespace halcyx {

class BOStream;
class Image32;
class MapEntity;
class MapBoxCache;
class MapLightManager;
class MapSearch;
class MapViewState;
struct RenderInfo;
class Sprite;
class Status;
class Tile;
class WWindow;

class MapManager : public RenderMap {
public:
    // The region grid in region indices, maximum exclusive.
    struct Grid {
        int16_t minX = 0;
        int16_t minY = 0;
        int16_t minZ = 0;
        int16_t maxX = 0;
        int16_t maxY = 0;
        int16_t maxZ = 0;
    };
    // `snapStep` that switches snapping off.
    static constexpr uint16_t NoSnap = 99;

    // Default bounds (0, 0, 0)-(2560, 0, 2560), no regions, the index-0 entries installed.
    MapManager();
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;
    // Releases the content and tells the render it draws no map any more.
    ~MapManager() override;

    // Life cycle.
    // Deletes the regions, releases tiles and sprites and empties their tables.
    void releaseContent();
    // releaseContent, then installs the empty tile and sprite of index 0; true.
    bool reset();
    // Keeps the render (retained) and attaches this map's tiles and sprites to it
    // (its caches start afresh); the one held before lets go of this map. Null: none.
    void setRender(Render* render);
    // The render held, or null.
    Render* render() const { return render_.get(); }
    // Has the render build its drawing data of this map afresh (the lighting counts as changed).
    void rebuildRenderData();

    // Region grid.
    // Stores the bounds (y forced to 0..256) and derives the grid; bounds
    // whose grid does not fit 16-bit arithmetic are refused with a warning (false).
    bool setBounds(const Integer3& minimum, const Integer3& maximum);
    // A new empty map of empty regions over the bounds; an empty or refused box keeps the old map.
    void buildGrid(const IntegerBox& bounds);
    // buildGrid with the current bounds.
    void rebuildGrid();
    // New bounds keeping the regions (and their tiles) the new grid still covers.
    void resizeGrid(const IntegerBox& bounds);
    // The map's extent in map units.
    const IntegerBox& bounds() const { return bounds_; }
    // The region grid.
    const Grid& grid() const { return grid_; }
    // The region at grid column x and row z, or null outside the grid or where none exists.
    // (Inline: every tile placed and every search asks it.)
    MapRegion* regionAt(int32_t x, int32_t z) const
    {
        if (regions_.empty() || grid_.minY > 0 || grid_.maxY <= 0)
            return nullptr;
        if (x < grid_.minX || x >= grid_.maxX || z < grid_.minZ || z >= grid_.maxZ)
            return nullptr;
        const size_t i = static_cast<size_t>((grid_.maxX - grid_.minX) * (z - grid_.minZ) + (x - grid_.minX));
        return i < regions_.size() ? regions_[i].get() : nullptr;
    }
    // Every grid entry in order (x fastest), null where no region exists.
    const std::vector<std::unique_ptr<MapRegion>>& regions() const { return regions_; }

    // Objects on the map.
    // Lists an object by the box's ground rectangle (or among the unbounded
    // objects); the same footprint again changes nothing.
    void moveObject(MapEntity& object, const IntegerBox& box);
    // Takes an object off the map; its footprint becomes 0.
    void removeObject(MapEntity& object);
    // Lists the objects on the map again where they stand, one after another in the order given, so that every
    // cell lists them in that order (after the placed tiles), as it did when they were last placed in that order.
    // Objects off the map stay off it.
    void relistInOrder(const std::vector<MapEntity*>& objects);
    // Lists an object in the cells its box covers, in every region.
    void linkToCells(MapObjectCore& object);
    // Removes the object's first entry from every cell its box (or the box given) covers.
    void unlinkFromCells(MapObjectCore& object);
    void unlinkFromCells(MapObjectCore& object, const IntegerBox& box);
    // unlinkFromCells by the box the object was listed by, then linkToCells;
    // over the same ground an entry already last in its cell stays.
    void relinkToCells(MapObjectCore& object, const IntegerBox& listedBox);
    // For a placed tile of a move whose ground stays (and whose box has no
    // side reversed): relinkToCells, then the overlap marking of a tile
    // placed (see MapRegion::markIntersections), in one walk over its cells;
    // false, with nothing done, for any other tile.
    bool relinkAndCheck(MapObjectCore& tile, const IntegerBox& listedBox, uint32_t moveStart);
    // Notes that a region owns a placed tile with the serial from now on, or no longer.
    void indexTile(int32_t serial, MapRegion* region);
    void unindexTile(int32_t serial, MapRegion* region);
    // True when exactly one placed tile of the map has the serial.
    bool isSerialUnique(int32_t serial) const
    {
        return tileOwners_.soleOwner(serial) != nullptr || tileOwners_.unique(serial);
    }
    // A blank placed-tile object, reused from the tiles taken off the map when there are any.
    std::unique_ptr<MapObjectCore> newTileObject();
    // Keeps a tile object taken off the map (unlinked from every cell) for the next newTileObject.
    void recycleTileObject(std::unique_ptr<MapObjectCore> tile);
    // The objects listed outside the grid.
    const std::vector<MapEntity*>& unbounded() const { return unbounded_; }

    // Placed tiles.
    // Places a new tile made from a record moved by an offset, when inside
    // the bounds and a region; selected on request.
    void placeTile(const MapObjectCore& record, const Integer3& offset, bool select);
    // placeTile for each record in order.
    void forEachRecordCall(const std::vector<MapObjectCore>& records, const Integer3& offset, bool select);
    // Places the records with their smallest corner at the position (x and z
    // snapped to `snapStep`); nothing for no records.
    void pasteAt(const std::vector<MapObjectCore>& records, const Integer3& position, bool select);
    // Moves the placed tiles of the records by an offset, keeping their serials (records shifted too).
    void moveTiles(std::vector<MapObjectCore>& records, const Integer3& offset);
    // As moveTiles with records of the tiles of the serials, without copying
    // them: each tile keeps its object and is placed again, in the serials'
    // order, as placeTile places its record moved by the offset (selected).
    // Tiles that end outside the map are kept in `outside` with their place
    // in that order; the ones already there move too and come back when they
    // land inside the map, in their place.
    void moveTiles(const MapRegion::Serials& serials, const Integer3& offset, std::vector<TakenTile>& outside);
    // The placing step of that move, for tiles taken already (the list ends empty).
    void moveTakenTiles(std::vector<TakenTile>& taken, const Integer3& offset, std::vector<TakenTile>& outside);
    // Takes the placed tiles of the serials off the map, as forEachRegion
    // removes them, into a list in the serials' order (each with its place).
    void takeTiles(const MapRegion::Serials& serials, std::vector<TakenTile>& taken);
    // Takes the selected tiles off the map into a list in the order
    // copySelectedTiles lists them, appending their serials in that order.
    void takeSelectedTiles(MapRegion::Serials& serials, std::vector<TakenTile>& taken);
    // takeSelectedTiles then moveTakenTiles with no tiles outside yet, in one
    // walk: each selected tile in turn leaves its cells and is placed again,
    // while the overlap search passes by the tiles still waiting, so that
    // each tile object is read once, its cells while they are at hand.
    void moveSelectedTiles(MapRegion::Serials& serials, const Integer3& offset, std::vector<TakenTile>& outside);
    // One tile's step of that walk, for its region: the tile, still listed
    // where it was as a tile of `from`, moves by the offset and is placed
    // again; given back (off the map) when it lands outside.
    std::unique_ptr<MapObjectCore> relocateTile(std::unique_ptr<MapObjectCore> tile, MapRegion& from,
                                                const Integer3& offset, uint32_t moveStart);
    // Places taken tiles again in their order, each as placeTile places a
    // record equal to it; the ones outside the map are recycled. The list ends empty.
    void placeTakenTiles(std::vector<TakenTile>& tiles, bool select);
    // Moves the selected tiles by an offset, still selected.
    void moveSelection(const Integer3& offset);
    // The paste step for x and z (1 at first; NoSnap: none).
    uint16_t snapStep() const { return snapStep_; }
    void setSnapStep(uint16_t step) { snapStep_ = step; }
    // Copies the clip buffer into a vector.
    void getClipBuffer(std::vector<MapObjectCore>& records) const;
    // Makes the clip buffer a copy of a vector.
    void setClipBuffer(const std::vector<MapObjectCore>& records);
    // True when the clip buffer holds records.
    bool hasClip() const { return !clipBuffer_.empty(); }
    // Appends a copy of a tile that an editor placement replaced.
    void addDisplacedTile(const MapObjectCore& record);
    // Copies the replaced tiles into a vector.
    void getDisplacedTiles(std::vector<MapObjectCore>& records) const;
    // Forgets the replaced tiles.
    void clearDisplacedTiles();
    // Calls the function for every placed tile of every region.
    void forEachTile(const std::function<void(MapObjectCore&)>& function);

    // Fan-outs over the regions in order.
    // Selects only the tiles whose serials match; 0.
    int32_t selectOnly(const std::vector<MapObjectCore>& records);
    // Flips the selection of the matching tiles; 0.
    int32_t toggleSelection(const std::vector<MapObjectCore>& records);
    int32_t toggleSelection(const MapRegion::Serials& serials);
    // Deselects the matching tiles; returns the count.
    int32_t deselect(const std::vector<MapObjectCore>& records);
    int32_t deselect(const MapRegion::Serials& serials);
    // Deselects every tile.
    void clearSelection();
    // Appends copies of the tiles overlapping a box on visible levels; returns the count.
    int32_t collectInBox(const IntegerBox& box, std::vector<MapObjectCore>& out, bool skipFloors);
    // Appends copies (or the serials) of the tiles on visible levels; returns the count.
    int32_t collectVisible(std::vector<MapObjectCore>& out, bool skipFloors);
    int32_t collectVisible(MapRegion::Serials& out, bool skipFloors);
    // Removes the selected tiles.
    void removeSelected();
    // Gives the selected tiles a building group (building) or user group.
    void setSelectedGroup(int16_t index, bool building);
    // Selects the tiles of a group, after clearing the selection unless kept.
    void selectByGroup(int16_t index, bool building, bool keep);
    // Sets a building or user group to 0 on the tiles that have it.
    void clearGroupFromTiles(int16_t index, bool building);
    // Removes the tiles whose serials match the records.
    void forEachRegion(const std::vector<MapObjectCore>& records);
    // Sets or clears mask bits in the flags of the selected tiles.
    void setSelectedFlags(uint16_t mask, bool set);
    // The number of selected tiles.
    int32_t countSelected() const;
    // Appends copies (or the serials) of the selected tiles.
    void copySelectedTiles(std::vector<MapObjectCore>& records) const;
    void copySelectedTiles(MapRegion::Serials& serials) const;
    // copySelectedTiles, then removes the selected tiles.
    void cutSelectedTiles(std::vector<MapObjectCore>& records);

    // Tile set and sprite table.
    // The tile of an index, or null for index 0 and beyond the set.
    Tile* tile(uint16_t index) const;
    // Names of the stand-ins for a tile file that does not open and one that cannot be read.
    static const char* const NoTileName;
    static const char* const CorruptTileName;
    // The number of tile-set entries, entry 0 included.
    size_t tileSetSize() const { return tileNames_.size(); }
    // The entry's file name, empty beyond the set.
    String getTileName(uint16_t index) const;
    // (Re)reads the entry's tile from its file, falling back to the special
    // tiles; true when a tile was read.
    bool loadTile(uint16_t index);
    // Appends an entry and reads its tile when the file opens (else a null tile); its index.
    uint16_t addTileName(const String& name);
    // The first entry with the name, 0 when none.
    uint16_t findTileName(const String& name) const;
    // Empties the name and tile of an entry (not 0, inside the set).
    void clearTileEntry(uint16_t index);
    // True for index 0, beyond the set, a tile that cannot be loaded or one with a size 0.
    bool isTileEmpty(uint16_t index);
    // Drops the entries no placed tile uses and renumbers the placed tiles.
    void compactTileSet();
    // Removes every placed tile whose tile file is missing or whose tile is empty; the count.
    int32_t purgeMissingTiles();

    // Lighting.
    // The lighting settings, stored with the map (the sun direction is the map's own).
    LightingSettings lighting;
    // Stores the ground rectangle of a box (map units) as the camera bounds in world units.
    void setCameraBounds(const IntegerBox& box);
    // Reads a box of six 32-bit integers (map units) and stores it as the camera bounds (not after a failed read).
    void readCameraBounds(BIStream& in);
    // Sets FlagOutsideCamera on every placed tile not wholly inside the camera
    // bounds (in map units), clears it on the others; the lighting counts as changed.
    void markOutsideCamera();
    // Store a setting; a new value marks the lighting as changed.
    void setAmbientLight(const float colour[3]);
    void setSunColour(const float colour[3]);
    void setOverlayLight(const float colour[3], float strength);
    // Stores the sun direction; the view notices a new one itself.
    void setSunDirection(const float direction[3]);
    // True when a placed tile other than the object lies on the ray from a
    // point (world units) toward the sun.
    bool shadowRayBlocked(MapObjectCore& object, const Vector3& point, const Vector3& sunDirection);
    // Marks the lighting as changed for the next view update.
    void markLightingChanged();
    // True while a lighting change waits for the view; clearLightingChanged forgets it.
    bool lightingChanged() const;
    void clearLightingChanged();
    // The building groups (entry 0 the default group) and the user groups (entry 0 none).
    std::vector<MapGroup> groups;
    std::vector<MapGroup> userGroups;
    // One value per building group: while 1, the view skips the tiles that
    // need the group hidden as long as it is shown.
    std::vector<int32_t> groupFlags;

    // Groups. `building` picks the building groups (true) or the user groups (false).
    // Size of the user-group table that buildGrid makes.
    static constexpr int32_t UserGroupCount = 1024;
    // How long a building group hidden by state 1 stays hidden at least, in milliseconds.
    static constexpr int64_t GroupHoldMs = 2000;
    // The entry's name; empty beyond the table.
    WideString getGroupName(int32_t index, bool building) const;
    // Names an entry inside the table.
    void setGroupName(int32_t index, const WideString& name, bool building);
    // The first user group from 1 to 1023 without a name; -1 when none is free and for building groups.
    int32_t findFreeUserGroup(bool building) const;
    // Sets a group's state (1 hides a building group and starts its hold, 6
    // hides only its children); with recursion the children follow, and a
    // building group already carrying the stamp is left alone.
    void setGroupState(int32_t index, int32_t state, bool building, bool recursive, int64_t timeMs, int32_t stamp);
    // Shows the hidden building groups not stamped with this stamp whose hold
    // has run out; true when any building group's state changed since the last update.
    bool updateGroups(int64_t timeMs, int32_t stamp);
    // The entry's state; 0 beyond the table.
    int32_t getGroupState(int32_t index, bool building) const;
    // Shows every building and user group.
    void resetGroupStates();
    // Sets a building group's flag (inside the building table).
    void setGroupFlag(int32_t index, int32_t value);
    // A building group's flag; 0 beyond the table.
    int32_t getGroupFlag(int32_t index) const;
    // Sets every building group's flag to 1.
    void setAllGroupFlags();
    // True when building group a lies above building group b (through the child links).
    bool isAbove(int32_t a, int32_t b) const;
    // Empties the building-group table.
    void clearGroups();
    // Builds the building groups from the placed tiles and gives every tile its group and floor group.
    void buildGroups(Status* status);
    // buildGroups, then gives every tile the group that must be hidden for it
    // to be seen, using the render's tile coverage; without a render only the groups are built.
    void buildVisibility(Status* status, Render* render);
    // Marks overlapping placed tiles in every region; the number of tiles that overlap any.
    int32_t checkRegions(Status* status);
    // Removes every placed tile that checkRegions finds overlapping; the number removed.
    int32_t deleteBadTiles();
    // Reports every object listed in a cell but in no region's entity list; the number of reports.
    int32_t checkEntityLists() const;
    // Reports an object that is listed in a cell; true when it is.
    bool checkUnbound(const MapObjectCore& object) const;

    // Map file.
    // Newest "<mapManager>" version.
    static constexpr int32_t Version = 50;
    // Writes the "<mapManager>" block; true when the stream is good.
    bool write(BOStream& out, Status* status, int32_t base, int32_t scale, int32_t maximum);
    // Reads a "<mapManager>" block of version 1 to 50 into the map; true when read and the stream is good.
    bool read(BIStream& in, Status* status, int32_t base, int32_t scale, int32_t maximum);

    // Clip files (native paths: the editor's file dialog picks them).
    // Writes the clip buffer as a clip file; false (with a warning) when the file does not open.
    bool writeClip(const WideString& path);
    // Replaces the clip buffer by a clip file's records, adding the tiles the
    // set lacks (asking once for a folder to search for moved tile files);
    // false when the file is not a clip, an entry is malformed (the records
    // read so far stay) or a tile is not found or the search cancelled (buffer emptied).
    bool readClip(const WideString& path, WWindow* parent);
    // The path of a file of the name: the name itself when it exists, else the
    // first file of its file part under the folder (native, depth first, no
    // linked folders, at most ClipSearchDepth folders deep); empty when none.
    static WideString findFileUnder(const WideString& name, const WideString& folder);
    // How many folders deep findFileUnder goes below its folder.
    static constexpr int32_t ClipSearchDepth = 16;
    // Asks the user for a file whose folder is searched for missing tiles
    // (parent window, path in and out, title); false when cancelled.
    using FolderQuestion = std::function<bool(WWindow*, WideString&, const WideString&)>;
    // The folder question readClip asks; empty: the open-file dialog.
    static FolderQuestion folderQuestion;

    // Pictures of the map through the attached render.
    // The screen rectangle holding every placed tile (default projection); empty without tiles.
    Rect pictureBounds() const;
    // The target's folder + "/<name> - NNNN.jpg" with the first number no entry of the folder has.
    static WideString pictureFileName(const WideString& target);
    // Draws every placed tile into one picture and writes it as a JPEG under
    // pictureFileName(target); nothing is written (a warning instead) when the
    // map has no tiles, the picture is too large or the file does not open.
    void renderWholeMap(const WideString& target, MapLightManager* lights, Status* status);
    // Draws the area left of and above the viewport's centre, of the size, into
    // a new opaque image; null (with a warning) for a size beyond the image limits.
    RefPtr<Image32> renderArea(const Size& size, MapLightManager* lights, const std::vector<MapEntity*>& objects);

    // The index of a sprite file in the sprite table, loading it on first
    // use; 0 (for good) when it cannot be opened or read.
    uint16_t getSpriteIndex(const WideString& name);

    // Draw order.
    // Sorts every region's tiles into one draw order and numbers them.
    void sortTiles(Status* status);
    // Reorders objects into drawing order, first drawn first; numbering writes 1, 2, 3...
    static void sortDrawOrder(std::vector<MapObjectCore*>& objects, bool numbering);
    // True when the left object may be drawn before the right one.
    static bool drawsBefore(const MapObjectCore& left, const MapObjectCore& right, bool strict);

    // Searches.
    // Walks a search over the regions its box covers until every one is visited or the search is done.
    void runSearch(MapSearch& search);
    // The same walk for a box-mode search whose visit passes over every
    // object whose box misses the search's box: such objects are passed over
    // on the cache's copies of their boxes without a visit. The cache must
    // have been cleared since the map last changed. (A segment-mode search,
    // and one whose filters keep objects the cache leaves out, takes the
    // plain walk.)
    void runSearch(MapSearch& search, MapBoxCache& cache);
    // The next id of the program's search counter; when the counter wraps,
    // every map's stamps are cleared and the ids start again.
    static int32_t nextSearchId();
    // The last id handed out.
    static int32_t searchCounter();
    // Sets the counter (the next id is one more).
    static void setSearchCounter(int32_t value);
    // Sets the search stamp of every object of the map to 0.
    void clearStamps();

    // View state.
    // Frees the view state (its records unlinked) and makes a new one; the animation tick restarts at 0.
    void resetView();
    // The view state (null only while being replaced).
    MapViewState* viewState() const { return viewState_.get(); }
    // The rectangles of the viewport that must be redrawn (viewport coordinates).
    const Region& dirtyRegion() const { return dirtyRegion_; }
    Region& dirtyRegion() { return dirtyRegion_; }
    // Adds a view rectangle, moved by the render's view offset and clipped to the viewport, to the dirty region.
    void invalidateRect(const Rect& rect);
    // Removes a view rectangle, moved and clipped the same way, from the dirty region.
    void validateRect(const Rect& rect);
    // Marks the whole viewport dirty.
    void invalidateView();
    // Redraws where an entity was and where it is now (grown by 20 pixels); nothing without a record.
    void invalidateObject(MapEntity& object);
    // invalidateObject only for an object that has a render record.
    void invalidateObjectIfDrawn(MapEntity& object);
    // Moves every dirty rectangle (when the view scrolls).
    void offsetDirtyRects(const Point& displacement);

    // View update and drawing.
    // Brings the view up to date for a frame: roofs, the objects in view with
    // their records, culling, lighting, picking and the dirty rectangles.
    // The viewer (opaque) and its player id may be null and 0; progress may be null.
    void updateView(Render* render, const void* viewer, int32_t viewerId, int32_t tick, MapLightManager* lightGatherer,
                    const std::vector<MapEntity*>& objects, Status* progress);
    // Draws the records in view that meet the render's update region, in two passes; progress may be null.
    void drawView(Render* render, Status* progress);
    // Draws one placed tile or entity (the first pass).
    void drawObject(MapObjectCore& object);
    // Draws an entity's second pass (what appears above every tile).
    void drawEntityOverlay(MapObjectCore& object);
    // The object rules of a frame; fills the record's place on the screen. False: not drawn.
    bool prepareObject(MapObjectCore& object, RenderInfo& info);
    // Fades an entity in or out as the viewer sees it.
    void fadeEntity(MapEntity& entity, RenderInfo& info);
    // Appends the object to the pick list when it lies under the pick point or in the pick rectangle.
    void collectPickable(MapObjectCore& object, RenderInfo& info);
    // The regions (x and z, inclusive) the render's viewport shows; false when none.
    bool regionRangeInView(const Render& render, int32_t& minX, int32_t& minZ, int32_t& maxX, int32_t& maxZ) const;
    // The number of picked objects.
    int32_t getTileInstanceCount() const { return static_cast<int32_t>(pickList.size()); }
    // The picked object at an index; the last one beyond the count, null when none is picked.
    MapObjectCore* getTileInstance(int32_t index) const;
    // A placed tile's screen rectangle in view coordinates.
    static Rect tileScreenRect(const MapObjectCore& tile, const IsoProjection& projection);
    // An entity's screen rectangle in view coordinates: its drawn position projected plus its image.
    Rect entityScreenRect(const MapEntity& entity) const;
    // True when a view rectangle, moved into the render's viewport, overlaps it strictly.
    static bool isInViewport(const Render& render, const Rect& rect);

    // View lighting.
    // Decides the last visibility questions of an object with a render record
    // and lights its corners and overlay; false when it must not be drawn this frame.
    bool lightObject(MapObjectCore& object);
    // Places a record's four corners on its world box by the tile's
    // orientation (1 and 3 wall faces, 4 a post, else the top face).
    static void computeCorners(RenderInfo& info);

    // View.
    // Where the camera looks, world units.
    Vector3 cameraFocus;
    // The view mode: 1 selects the near reveal offset.
    int32_t viewMode = 0;
    // The objects under the pick point or inside the pick rectangle, in draw order after an update.
    std::vector<MapObjectCore*> pickList;
    // The pick point (at most 1 x 1) or selection rectangle, screen coordinates.
    Rect pickRect;
    // Counts the animation ticks of the drawn tiles.
    int32_t animTick = 0;
    // Exit-grid tiles are tinted.
    bool showExitGrids = false;
    // The projection the map draws with.
    IsoProjection& projection() { return projection_; }
    // True after an object was linked into or unlinked from cells.
    bool viewMoved() const { return viewMoved_; }
    void setViewMoved(bool moved) { viewMoved_ = moved; }
    // True when the editor shows a height (map units, modulo 256).
    bool isLevelVisible(int32_t height) const { return levelVisible_[static_cast<uint8_t>(height & 0xFF)] != 0; }
    // Shows or hides a height in the editor.
    void setLevelVisible(int32_t height, bool visible)
    {
        levelVisible_[static_cast<uint8_t>(height & 0xFF)] = visible ? 0xFF : 0;
    }
    // Set when the editor changed a height's visibility, for the view to redraw (it clears it).
    uint8_t levelsChanged = 0;

    // What the renders read: the tile set (empty until tile files are read) and the sprite table.
    uint16_t tileCount() const override;
    BIStream openTileStream(uint16_t tile) override;
    RefPtr<RenderTileData> readTileData(BIStream& in) override;
    uint32_t spriteCount() const override;
    Sprite* sprite(uint32_t number) const override;

private:
    // The lit colours of the four corners: ambient, point lights, the sun
    // with its shadow rays, quantised; dirty when a drawn colour changed.
    void lightCorners(MapObjectCore& object, RenderInfo& info);
    // The overlay colour and strength at corner 0; dirty when either changed.
    void lightOverlay(RenderInfo& info);
    // Every region index range (x and z) a ground rectangle overlaps, limited to the grid.
    template <class F> void forEachRegionOver(int64_t minX, int64_t minZ, int64_t maxX, int64_t maxZ, F&& f) const;
    // Deletes the regions (their entities leave the map).
    void deleteRegions();
    // Calls emit(grid entry, i) once for every region that owns a tile of the
    // i-th of count serials, i rising; owners from the lasting index.
    template <class SerialAt, class Emit> void splitByOwner(size_t count, SerialAt serialAt, Emit emit) const;
    // The serials split by the regions that own tiles of them (one list per grid entry).
    template <class SerialAt> std::vector<MapRegion::Serials> serialsByRegion(size_t count, SerialAt serialAt) const;
    std::vector<MapRegion::Serials> recordsByRegion(const std::vector<MapObjectCore>& records) const;
    // The visible (or selected) tiles appended to a list of records or of serials.
    template <class Out> int32_t collectVisibleInto(Out& out, bool skipFloors);
    template <class Out> void copySelectedInto(Out& out) const;
    // Where placeTile puts a record moved by an offset: the corner and the owning region; false for none.
    bool placementOf(const MapObjectCore& record, const Integer3& offset, Integer3& at, MapRegion*& region) const;
    // Makes a blank object the placed tile of a record at the corner.
    void fillPlacedTile(MapObjectCore& placed, const MapObjectCore& record, const Integer3& at, bool select);
    // Makes a taken tile afresh the placed tile of a record equal to it, at the corner.
    void restartTile(MapObjectCore& tile, const Integer3& at, bool select);
    // fillPlacedTile, then hands the object to the region.
    void addPlacedTile(std::unique_ptr<MapObjectCore> placed, const MapObjectCore& record, const Integer3& at,
                       bool select, MapRegion& region);
    // Places a taken tile as placeTile places a record equal to it; gives it back when outside the map.
    std::unique_ptr<MapObjectCore> placeTakenTile(std::unique_ptr<MapObjectCore> tile, bool select);
    // Reads the group tables of a block version.
    void readGroupTables(BIStream& in, int32_t version);
    // Reads n group records onto the end of a table; false when n cannot fit.
    static bool readGroups(BIStream& in, std::vector<MapGroup>& table, int64_t n, int32_t version);
    // The roof probes over the focus: pops the building overhead, updates the group states.
    void updateRoofs();
    // Sets a status's progress.
    static void progress(Status* status, int32_t done, int32_t maximum);

    RefPtr<Render> render_;
    IsoProjection projection_;
    uint8_t levelVisible_[256];
    bool viewMoved_ = false;
    std::unique_ptr<MapViewState> viewState_;
    Region dirtyRegion_;
    IntegerBox bounds_;
    Grid grid_;
    std::vector<std::unique_ptr<MapRegion>> regions_;
    uint16_t snapStep_ = 1;
    std::vector<String> tileNames_;
    std::vector<RefPtr<Tile>> tileTable_;
    std::map<String, uint16_t> spriteIndex_;
    std::deque<RefPtr<Sprite>> sprites_;
    std::vector<MapEntity*> unbounded_;
    uint64_t listings_ = 0; // objects listed by moveObject so far: the next one's listed order
    std::vector<MapObjectCore> clipBuffer_;
    std::vector<MapObjectCore> displacedTiles_;
    // The owning region of every placed tile by serial (one entry per tile).
    // Serials come from the program's counter: a small positive one has its
    // slot in a flat table holding its single owner; a serial owned more than
    // once, or one beyond the table, keeps its owners in a side list.
    class TileOwners {
    public:
        void add(int32_t serial, MapRegion* region);
        void remove(int32_t serial, MapRegion* region);
        bool unique(int32_t serial) const;
        // The owner of a serial with a flat slot and one tile; null otherwise (none, shared or no slot).
        MapRegion* soleOwner(int32_t serial) const
        {
            if (!flat(serial) || static_cast<size_t>(serial) >= slots_.size())
                return nullptr;
            const Slot& slot = slots_[static_cast<size_t>(serial)];
            return slot.shared ? nullptr : slot.owner;
        }
        // Calls the function once per owning entry (a region owning two tiles of the serial comes twice).
        template <class F> void forEachOwner(int32_t serial, F&& f) const;
        // The number of entries, one per placed tile.
        size_t size() const { return count_; }

    private:
        // Serials from 1 below this limit have a flat slot.
        static constexpr int32_t FlatLimit = 1 << 22;
        struct Slot {
            MapRegion* owner = nullptr; // the one owner, null when none or shared
            bool shared = false;        // the owners are in the side list
        };
        bool flat(int32_t serial) const { return serial > 0 && serial < FlatLimit; }
        std::vector<Slot> slots_;
        std::multimap<int32_t, MapRegion*> shared_;
        size_t count_ = 0;
    };
    TileOwners tileOwners_;
    // Tile objects taken off the map, kept for the next tiles placed (a move
    // takes every tile out and puts it back).
    std::vector<std::unique_ptr<MapObjectCore>> spareTiles_;
};

} // namespace halcyx
