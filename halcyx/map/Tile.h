#pragma once
// One building block of the map: a box of map units with an image drawn at
// the box's projected minimum corner. Placed tiles copy its flag word, sizes
// and image placement. Stored as the "<tile>" block at the start of a tile file.
#include <cstdint>

#include "halcyx/math/Point.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class BIStream;
class BOStream;

class Tile : public Object {
public:
    // Reference count 1, every field 0.
    Tile() = default;
    // The sizes (x, height, z), anchor, image size (x width, y height) and
    // material; flags and type 0, shape from the sizes.
    Tile(uint8_t sizeX, uint8_t sizeY, uint8_t sizeZ, const Point& anchor, const Point& imageSize, uint8_t material);

    // Values of `type` the map view reads.
    static constexpr uint8_t TypeFloor = 1;
    static constexpr uint8_t TypeStair = 3;

    // "Tile".
    WideString className() const override;
    // The size of a tile record.
    uint32_t memorySize() const override;

    // The shape class (0 to 5) of three sizes.
    static int32_t tileShape(uint8_t a, uint8_t b, uint8_t c);

    // Newest "<tile>" version, and the oldest one read.
    static constexpr int32_t Version = 10;
    static constexpr int32_t OldestVersion = 6;
    // Reads a "<tile>" block; its version, or -1 (stream failed) for a wrong tag or version.
    int32_t read(BIStream& in);
    // Writes a "<tile>" block of the newest version; true when the stream is good.
    bool write(BOStream& out) const;

    uint16_t flags = 0;   // flag word copied into every placed tile
    int32_t shape = 0;    // shape class derived from the sizes
    uint8_t size[3] = {}; // extent along x, y (height) and z in map units
    Point anchor;         // the image pixel on the box's projected minimum corner
    Point imageSize;      // image width (x) and height (y) in pixels
    uint8_t type = 0;     // 0 Wall, 1 Floor, 2 Object, 3 Stair, 4 Roof
    uint8_t material = 0; // 0 Stone, 1 Gravel, 2 Metal, 3 Wood, 4 Water, 5 Snow

protected:
    ~Tile() override = default;
};

} // namespace halcyx
