#pragma once
// The plain record of everything that stands on the map: a placed tile is
// one of these, and every entity starts with one. It holds the tile index,
// flag word, box in map units, image rectangle, group fields, draw-order
// number, kind bits, render link, search stamp, projected screen bounds and
// serial number.
#include <cstdint>

#include "halcyx/math/Integer3.h"
#include "halcyx/math/IntegerBox.h"
#include "halcyx/math/Rect.h"

namespace halcyx {

class BIStream;
class BOStream;
class Tile;

class MapObjectCore {
public:
    // Bits of `kind`.
    static constexpr uint8_t KindPlacedTile = 0x01; // clear for entities
    static constexpr uint8_t KindSelected = 0x02;   // selected in the editor
    static constexpr uint8_t KindIntersects = 0x04; // overlaps another object
    static constexpr uint8_t KindDrawLate = 0x08;   // after objects without it at equal depth
    // Bits of `flags` this layer reads or sets.
    static constexpr uint16_t FlagKeptOnChange = 0x0020; // stays set across a change of tile
    static constexpr uint16_t FlagNoGroup = 0x0040;      // takes no part in group building
    static constexpr uint16_t FlagFromOldWord = 0x0100;  // always kept across a change of tile
    static constexpr uint16_t FlagOutsideCamera = 0x0200;
    // Bits of `flags` the map view reads.
    static constexpr uint16_t FlagAnimated = 0x0002;
    static constexpr uint16_t FlagWontTakeShadow = 0x0020;
    static constexpr uint16_t FlagNeverPops = 0x0040; // shown while its building is hidden
    static constexpr uint16_t FlagHidden = 0x0080;    // an entity shown only with the editor's hidden objects
    static constexpr uint16_t FlagExitGrid = 0x0100;
    static constexpr uint16_t FlagNoAlpha = 0x0400;
    static constexpr uint16_t FlagInvisible = 0x8000;

    // Projected screen rectangle with the near and far depth (greater is farther).
    struct ScreenBounds {
        int32_t left = 0;
        int32_t top = 0;
        int32_t nearDepth = 0;
        int32_t right = 0;
        int32_t bottom = 0;
        int32_t farDepth = 0;
    };

    // Every field 0, no render link.
    MapObjectCore() = default;
    // Copies every field but the render link: the copy starts unlinked, so it
    // never reaches into the original's render entry. (Inline: the editor
    // copies whole maps of records at a time.)
    MapObjectCore(const MapObjectCore& other)
        : tileIndex(other.tileIndex),
          flags(other.flags),
          box(other.box),
          imageRect(other.imageRect),
          pvsGroup(other.pvsGroup),
          group(other.group),
          floorGroup(other.floorGroup),
          userGroup(other.userGroup),
          drawOrder(other.drawOrder),
          kind(other.kind),
          stamp(other.stamp),
          screenBounds(other.screenBounds),
          serial(other.serial)
    {
    }
    // Copies every field but the render link; keeps its own link.
    MapObjectCore& operator=(const MapObjectCore& other)
    {
        if (this == &other)
            return *this;
        copyTileFields(other);
        kind = other.kind;
        stamp = other.stamp;
        screenBounds = other.screenBounds;
        serial = other.serial;
        return *this;
    }
    // Clears the back-pointer of the render entry that refers to the record.
    ~MapObjectCore() { clearRenderLink(); }

    // Takes another record's tile, flags, box, image and groups as a new
    // placed tile: kind 1, no link, no stamp, a new serial, bounds recomputed.
    void duplicate(const MapObjectCore& other);
    // Copies tile index, serial, group, user group, box and flags only.
    void assign(const MapObjectCore& other);
    // Makes the record a placed tile of a tile at a position (serial 0: a new
    // one); without a tile the box maximum, image and bounds stay.
    void initFromTile(uint16_t tileIndex, const Tile* tile, const Integer3& position, int16_t userGroup,
                      int16_t ignoredGroup, int32_t serial);
    // Takes a new tile's flags (0x0020 kept, 0x0100 from the old word), box
    // size and image; nothing for null.
    void changeTile(const Tile* tile);
    // Recomputes `screenBounds` from the box and image through the default projection.
    void updateScreenBounds();
    // Reads a box stored as six 32-bit integers: minimum x, y, z, then maximum x, y, z.
    static IntegerBox readBox(BIStream& in);
    // Bytes of the stored part of a placed tile (tile index through draw order).
    static constexpr int32_t RecordSize = 56;
    // Reads a placed tile in the layout of a "<region>" version (1 to 8) as a
    // new placed tile: new serial, kind 1, bounds recomputed; old layouts place
    // their box relative to the region's origin.
    void readRecord(BIStream& in, const Integer3& origin, int32_t version);
    // Writes the stored part in the newest layout.
    void writeRecord(BOStream& out) const;

    // True for a placed tile (kind bit 0).
    bool isPlacedTile() const { return (kind & KindPlacedTile) != 0; }
    // True while selected in the editor (kind bit 1).
    bool isSelected() const { return (kind & KindSelected) != 0; }
    // Points the record at the back-pointer of the render entry that now
    // refers to it (or null); the entry's pointer is set by its owner.
    void setRenderLink(MapObjectCore** entry) { renderLink = entry; }
    // Clears the render entry's back-pointer and forgets the link.
    void clearRenderLink()
    {
        if (renderLink != nullptr && *renderLink == this)
            *renderLink = nullptr;
        renderLink = nullptr;
    }

    // The next serial number of the whole program (the first is 1).
    static int32_t newSerial();
    // The last serial number handed out.
    static int32_t serialCounter();

    uint16_t tileIndex = 0;               // index in the map's tile set; 0 for none
    uint16_t flags = 0;                   // flag word
    IntegerBox box;                       // minimum and maximum corner in map units
    Rect imageRect;                       // image relative to the screen point of the box minimum
    int16_t pvsGroup = 0;                 // group that must be hidden for the object to show
    int16_t group = 0;                    // building group
    int16_t floorGroup = 0;               // building group under the centre
    int16_t userGroup = 0;                // named user group
    uint32_t drawOrder = 0;               // 1-based position of the last numbered sort; 0 unsorted
    uint8_t kind = 0;                     // Kind bits
    MapObjectCore** renderLink = nullptr; // the render entry's pointer back to the record
    int32_t stamp = 0;                    // last search id or sort stamp written on the record
    ScreenBounds screenBounds;
    int32_t serial = 0;

private:
    // Copies the tile's part: tile index, flags, box, image, groups and draw order.
    void copyTileFields(const MapObjectCore& other)
    {
        tileIndex = other.tileIndex;
        flags = other.flags;
        box = other.box;
        imageRect = other.imageRect;
        pvsGroup = other.pvsGroup;
        group = other.group;
        floorGroup = other.floorGroup;
        userGroup = other.userGroup;
        drawOrder = other.drawOrder;
    }
};

} // namespace halcyx
