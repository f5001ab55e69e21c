// A tile's foot position may lie a frame's size outside its picture, no
// further: extreme values are refused before any arithmetic on them.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "SpriteTestSupport.h"
#include "halcyx/image/Image32.h"
#include "tile/TileImport.h"

namespace {

using namespace halcyx;
using namespace halcyx::test;
using namespace kyv;

TEST(TileFootReachTest, AFootBeyondTheImagesReachIsRefusedAndTheTileKept)
{
    RefPtr<Image32> image = makeRef<Image32>(Size{16, 16});
    const std::vector<Argb> pixels = frameWithBlock(16, 16, 4, 2, 10, 14, 0xFF807060);
    for (int32_t y = 0; y < 16; ++y)
        std::memcpy(image->row(y), &pixels[size_t(y * 16)], 16 * 4);
    Image* frames[] = {image.get()};
    // For a 16 x 16 picture each coordinate may run from -16 to 32, both ends included: 32 is the
    // width plus one more frame. The limit goes by the whole picture, not by the smaller crop.
    const struct {
        Point foot;
        bool built;
    } cases[] = {
        {{5, 9}, true},         {{-16, -16}, true},       {{32, 32}, true},          {{8, 40}, false},
        {{-17, 0}, false},      {{INT_MIN, 9}, false},    {{5, INT_MIN}, false},     {{INT_MAX, 9}, false},
        {{5, INT_MAX}, false},
    };
    for (const auto& c : cases) {
        TileConfig config;
        config.box = Integer3(2, 6, 1);
        config.foot = c.foot;
        // A new pair for each case, so that no tile from an earlier case hides in a refused one.
        TilePair tile;
        EXPECT_EQ(buildTile(config, frames, tile), c.built) << c.foot.x << "," << c.foot.y;
        // The crop begins at the block's corner (4, 2), so the foot (5, 9) becomes (1, 7).
        if (c.built)
            EXPECT_EQ(tile.tile->anchor, (Point{c.foot.x - 4, c.foot.y - 2}));
        else
            EXPECT_FALSE(tile.tile) << "a refused foot builds no tile";
    }
}

} // namespace
