/*
 * Reads and writes tile descriptions as a tagged header followed by fixed fields, and derives the
 * shape from the three sizes. The shape is not stored, so reading computes it again. Older
 * versions can be read, but writing uses the current one.
 */
#include "halcyx/map/Tile.h"

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

Tile::Tile(uint8_t sizeX, uint8_t sizeY, uint8_t sizeZ, const Point& anchor_, const Point& imageSize_,
           uint8_t material_)
    : shape(tileShape(sizeX, sizeY, sizeZ)), anchor(anchor_), imageSize(imageSize_), material(material_)
{
    size[0] = sizeX;
    size[1] = sizeY;
    size[2] = sizeZ;
}

WideString Tile::className() const
{
    return WideString("Tile");
}

uint32_t Tile::memorySize() const
{
    return sizeof(Tile);
}

int32_t Tile::tileShape(uint8_t a, uint8_t b, uint8_t c)
{
    // The order of tests matters: a 1 by 1 by 1 cube gives 5 here and would otherwise give 2 as a
    // flat tile.
    if (a == b && b == c)
        return 5;
    if (b <= 1)
        return 2;
    if (c < a)
        return 3;
    if (a < c)
        return 1;
    // a == c from here.
    if (2 * b < a && 2 * b < c)
        return 2;
    if (2 * a < b && 2 * a < c)
        return 1;
    if (2 * c < b && 2 * c < a)
        return 3;
    // A tall column with equal sides: 4, 9, 4 gives 4, while 4, 8, 4 falls through to 0.
    if (2 * a < b && 2 * c < b)
        return 4;
    return 0;
}

int32_t Tile::read(BIStream& in)
{
    TaggedHeader header;
    readTaggedHeader(header, in);
    // A rejected header leaves the tile's fields unchanged.
    if (header.tag != String("<tile>") || header.version < OldestVersion || header.version > Version) {
        reportErrorAt(warningChannel, "halcyx/map/tile", 145, "Unknown tile file type");
        in.addState(Stream::Fail);
        return -1;
    }
    const int32_t version = header.version;
    flags = 0;
    for (uint8_t& s : size)
        s = in.readByte();
    anchor.x = in.readInt();
    anchor.y = in.readInt();
    imageSize.x = in.readInt();
    imageSize.y = in.readInt();
    type = in.readByte();
    material = in.readByte();
    // Bytes without a field are still consumed, or the following fields would be read from the
    // wrong place.
    if (version <= 8)
        in.readByte();
    if (version <= 7) {
        // Up to version 7 each flag has its own byte, of which the lowest bit counts.
        if (in.readByte() & 1)
            flags |= 0x0001;
        if (version == 6)
            in.readByte();
        if (in.readByte() & 1)
            flags |= 0x0002;
    } else if (version <= 9) {
        flags = in.readByte();
    } else {
        flags = in.readUShort();
    }
    shape = tileShape(size[0], size[1], size[2]);
    return in.failed() ? -1 : version;
}

bool Tile::write(BOStream& out) const
{
    writeTaggedHeader(TaggedHeader{String("<tile>"), Version}, out);
    for (uint8_t s : size)
        out.writeByte(s);
    out.writeInt(anchor.x);
    out.writeInt(anchor.y);
    out.writeInt(imageSize.x);
    out.writeInt(imageSize.y);
    out.writeByte(type);
    out.writeByte(material);
    out.writeUShort(flags);
    return out.good();
}

} // namespace halcyx
