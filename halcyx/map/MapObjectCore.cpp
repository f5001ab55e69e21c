/*
 * Holds the working parts of a map record: drawing its serial, reading and writing it, fitting it
 * to a tile and working out where it lies on screen. Data flows one way: the box corner and the
 * tile give the far corner and the image rectangle, and from these updateScreenBounds derives the
 * screen edges and depths. Code that changes the box or the image rectangle must call it again
 * afterwards. Serials come from one counter shared by the whole program.
 */
#include "halcyx/map/MapObjectCore.h"

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

#include "halcyx/map/Tile.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/render/IsoProjection.h"

namespace halcyx {

namespace {

int32_t mapObjectSerialCounter = 0;

// Depth along the view axis: (ground sum - height x sqrt(2/3)) x 10 sqrt(2/3).
int32_t viewDepth(int32_t x, int32_t z, int32_t y)
{
    // The ground sum is made in 64 bits before it becomes a float. For x 100, z 50 and height 0
    // the depth is about 1224.7 before conversion; at height 10 it is about 1158.1, so higher
    // points have smaller depths.
    const float ground = static_cast<float>(static_cast<int64_t>(x) + z);
    const float height = static_cast<float>(y) * 0.8164966f;
    return toIntChecked((ground - height) * 8.164966f);
}

// A screen coordinate plus an image edge, held to the 32-bit range.
int32_t screenEdge(int32_t at, int32_t edge)
{
    const int64_t sum = static_cast<int64_t>(at) + edge;
    return static_cast<int32_t>(sum < INT32_MIN ? INT32_MIN : (sum > INT32_MAX ? INT32_MAX : sum));
}

} // namespace

// Raises the counter first, so the first serial is 1.
int32_t MapObjectCore::newSerial()
{
    // Wraps like the 32-bit counter it is, without signed overflow.
    mapObjectSerialCounter = static_cast<int32_t>(static_cast<uint32_t>(mapObjectSerialCounter) + 1u);
    return mapObjectSerialCounter;
}

int32_t MapObjectCore::serialCounter()
{
    return mapObjectSerialCounter;
}

// The copy is a tile of its own: it gets a new serial, and setting the kind afresh drops the
// selection mark.
void MapObjectCore::duplicate(const MapObjectCore& other)
{
    copyTileFields(other);
    kind = KindPlacedTile;
    clearRenderLink();
    stamp = 0;
    serial = newSerial();
    updateScreenBounds();
}

IntegerBox MapObjectCore::readBox(BIStream& in)
{
    IntegerBox box;
    box.minimum.x = in.readInt();
    box.minimum.y = in.readInt();
    box.minimum.z = in.readInt();
    box.maximum.x = in.readInt();
    box.maximum.y = in.readInt();
    box.maximum.z = in.readInt();
    return box;
}

// Reads a record of any version. Fields that a version lacks keep the zeros set first, so nothing
// of the object's earlier contents shows through.
void MapObjectCore::readRecord(BIStream& in, const Integer3& origin, int32_t version)
{
    clearRenderLink();
    stamp = 0;
    serial = newSerial();
    kind = KindPlacedTile;
    pvsGroup = 0;
    floorGroup = 0;
    userGroup = 0;
    drawOrder = 0;
    tileIndex = in.readUShort();
    if (version <= 2) {
        // Old records store single bytes, the corner relative to origin and then the size: origin
        // 256 with bytes 10 and 16 gives 266 to 282. Later ones store whole coordinates and ignore
        // origin.
        box.minimum.x = origin.x + in.readByte();
        box.minimum.y = origin.y + in.readByte();
        box.minimum.z = origin.z + in.readByte();
        group = in.readShort();
        in.readByte();
        box.maximum.x = box.minimum.x + in.readByte();
        box.maximum.y = box.minimum.y + in.readByte();
        box.maximum.z = box.minimum.z + in.readByte();
        flags = 0;
    } else {
        flags = version >= 8 ? in.readUShort() : in.readByte();
        box = readBox(in);
    }
    imageRect.left = in.readInt();
    imageRect.top = in.readInt();
    imageRect.right = in.readInt();
    imageRect.bottom = in.readInt();
    if (version >= 3) {
        // Versions 3 to 6 have one byte here; it is read and dropped so that the fields behind it
        // line up.
        if (version >= 7)
            pvsGroup = in.readShort();
        else
            in.readByte();
        group = in.readShort();
        if (version >= 4)
            floorGroup = in.readShort();
        if (version >= 6)
            userGroup = in.readShort();
        if (version >= 5)
            drawOrder = in.readUInt();
    }
    updateScreenBounds();
}

// Writes the layout that readRecord expects for version 8 and up, so the order and widths must
// change together. The serial is not stored; reading draws a new one.
void MapObjectCore::writeRecord(BOStream& out) const
{
    out.writeUShort(tileIndex);
    out.writeUShort(flags);
    out.writeInt(box.minimum.x);
    out.writeInt(box.minimum.y);
    out.writeInt(box.minimum.z);
    out.writeInt(box.maximum.x);
    out.writeInt(box.maximum.y);
    out.writeInt(box.maximum.z);
    out.writeInt(imageRect.left);
    out.writeInt(imageRect.top);
    out.writeInt(imageRect.right);
    out.writeInt(imageRect.bottom);
    out.writeShort(pvsGroup);
    out.writeShort(group);
    out.writeShort(floorGroup);
    out.writeShort(userGroup);
    out.writeUInt(drawOrder);
}

// Leaves the kind, image rectangle and screen bounds alone, so the result is a source for placing
// and not a finished tile.
void MapObjectCore::assign(const MapObjectCore& other)
{
    tileIndex = other.tileIndex;
    serial = other.serial;
    group = other.group;
    userGroup = other.userGroup;
    box = other.box;
    flags = other.flags;
}

void MapObjectCore::initFromTile(uint16_t tileIndex_, const Tile* tile, const Integer3& position, int16_t userGroup_,
                                 int16_t /*ignoredGroup*/, int32_t serial_)
{
    tileIndex = tileIndex_;
    clearRenderLink();
    kind = 0;
    flags = 0;
    stamp = 0;
    pvsGroup = 0;
    group = 0;
    floorGroup = 0;
    drawOrder = 0;
    userGroup = userGroup_;
    // 0 asks for a new serial.
    serial = serial_ != 0 ? serial_ : newSerial();
    kind |= KindPlacedTile;
    box.minimum = position;
    if (tile == nullptr)
        return;
    // Set before changeTile, which takes the FlagFromOldWord bits from the current flags; with the
    // 0 from above, the tile's own would be lost.
    flags = tile->flags;
    changeTile(tile);
}

void MapObjectCore::changeTile(const Tile* tile)
{
    if (tile == nullptr)
        return;
    uint16_t word = tile->flags;
    // This bit stays once set, whether it came from the object or the new tile, while the
    // FlagFromOldWord bits come from the object alone.
    if ((flags & FlagKeptOnChange) != 0)
        word |= FlagKeptOnChange;
    word = static_cast<uint16_t>((word & ~FlagFromOldWord) | (flags & FlagFromOldWord));
    flags = word;
    box.maximum = Integer3(box.minimum.x + tile->size[0], box.minimum.y + tile->size[1], box.minimum.z + tile->size[2]);
    // The rectangle is relative to the anchor: anchor (20, 30) and image size (64, 48) give left
    // -20, top -30, right 44, bottom 18.
    imageRect =
        Rect{-tile->anchor.x, -tile->anchor.y, tile->imageSize.x - tile->anchor.x, tile->imageSize.y - tile->anchor.y};
    updateScreenBounds();
}

void MapObjectCore::updateScreenBounds()
{
    // Always through the program's default projection, whatever a map draws with.
    const IsoProjection& projection = defaultProjection();
    const int64_t s = projection.tileScale();
    const float a = static_cast<float>(-(static_cast<int64_t>(box.minimum.x) * s));
    const float c = static_cast<float>(-(static_cast<int64_t>(box.minimum.z) * s));
    const float b = -(static_cast<float>(box.minimum.y) * projection.heightScale());
    // This equals 2s(x - z), and the line below -s(x + z) less the scaled height: x 10, z 4 and
    // height 0 give 12s and -14s.
    const int32_t sx = toIntChecked(2.0f * c - 2.0f * a);
    const int32_t sy = toIntChecked(c + b + a);
    screenBounds.left = screenEdge(sx, imageRect.left);
    screenBounds.right = screenEdge(sx, imageRect.right);
    screenBounds.top = screenEdge(sy, imageRect.top);
    screenBounds.bottom = screenEdge(sy, imageRect.bottom);
    // Depth grows with the ground sum and falls with height, so the nearest point pairs the
    // smallest ground corner with the top, the farthest the largest with the bottom.
    screenBounds.nearDepth = viewDepth(box.minimum.x, box.minimum.z, box.maximum.y);
    screenBounds.farDepth = viewDepth(box.maximum.x, box.maximum.z, box.minimum.y);
}

} // namespace halcyx
