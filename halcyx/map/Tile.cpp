#include "halcyx/map/Tile.h"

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
    if (2 * a < b && 2 * c < b)
        return 4;
    return 0;
}

} // namespace halcyx
