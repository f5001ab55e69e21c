// Drawing one cell of a sprite through a draw context: where each layer
// lands, its tint, and the indices that draw nothing.
#include <gtest/gtest.h>

#include "halcyx/image/Image32.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/sprite/Sprite.h"
#include "tests/support/SamePixels.h"

using namespace halcyx;

namespace {

// Differs from the colours of the test pictures, so a drawn pixel can be told from an untouched
// one.
const Color32 kBackground = Color32::rgb(9, 8, 7);

// A w x h opaque picture of one colour, with its own palette.
RefPtr<ImageZAR> solidPicture(int32_t w, int32_t h, const Color32& colour)
{
    // The palette holds a single colour, so each index is 0, and an alpha of 255 makes each pixel
    // fully opaque. A palette for each picture matters because tints are stored on the palette:
    // with a shared one, tinting one layer would change the other.
    RefPtr<Image8Pal> indices = makeRef<Image8Pal>(Size{w, h});
    RefPtr<Palette> palette = makeRef<Palette>();
    palette->setColors({colour});
    indices->setPalette(palette.get());
    RefPtr<Image8Gray> alpha = makeRef<Image8Gray>(Size{w, h});
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            indices->row(y)[x] = 0;
            alpha->row(y)[x] = 255;
        }
    }
    return ImageZAR::constructFromImageWithPalette(indices.get(), alpha.get(), 0);
}

// Each call makes a fresh picture filled with the background, so results can be compared pixel by
// pixel with an untouched or separately built one.
RefPtr<Image32> canvas()
{
    RefPtr<Image32> image = makeRef<Image32>(Size{32, 24});
    Image::Access access(image.get());
    for (int32_t y = 0; y < image->height(); ++y)
        for (int32_t x = 0; x < image->width(); ++x)
            image->setPixel(Point{x, y}, kBackground);
    return image;
}

using testsupport::samePixels;

} // namespace

TEST(SpriteDrawCell, LayersLandAtOriginPlusExtentPlusOffsetEachWithItsTint)
{
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString("walker"));
    RefPtr<SpriteAnimation> animation = makeRef<SpriteAnimation>();
    // Two frames with two rotations each; the cell at (1, 1) is the last one, so drawing has to
    // use both indices to find it.
    animation->resize(2, 2);
    SpriteCell* cell = animation->cell(1, 1);
    ASSERT_NE(cell, nullptr);
    cell->extent = Rect{3, 2, 9, 8};
    RefPtr<ImageZAR> base = solidPicture(2, 2, Color32::rgb(40, 200, 60));
    RefPtr<ImageZAR> tcol = solidPicture(3, 1, Color32::rgb(220, 220, 220));
    // The layers have different offsets, one pixel right for base and three down for tcol, so
    // mixing up the layers or the axes would show in the picture.
    cell->layers[SpriteLayerBase] = SpriteCellLayer{1, 0, base, {}};
    cell->layers[SpriteLayerTcol] = SpriteCellLayer{0, 3, tcol, {}};
    sprite->addAnimation(animation.get());

    // An adjustment left over from an earlier draw is reset first.
    base->palette()->setModulation(ColorVector(0.5f, 0.5f, 0.5f));
    // These three arrays hold one entry for each layer. The last entries belong to tcol, while the
    // second ones, with an amount of 0.5, belong to a layer that this cell leaves empty.
    const std::array<ColorVector, 4> colours{ColorVector::white, ColorVector(0.1f, 0.2f, 0.3f), ColorVector::white,
                                             ColorVector(1.0f, 0.0f, 0.0f)};
    const std::array<float, 4> amounts{0.0f, 0.5f, 0.0f, 0.75f};
    const std::array<float, 4> desaturations{0.0f, 0.0f, 0.0f, 0.25f};

    RefPtr<Image32> image = canvas();
    Region region;
    region.addRect(Rect{0, 0, 32, 24});
    DrawContext context(image.get(), region, Point{2, 1});
    sprite->drawCell(context, Point{10, 5}, 0, 1, 1, colours, amounts, desaturations);

    // White and zero are the neutral values passed for base, so the 0.5 modulation set above must
    // be gone after the draw.
    EXPECT_EQ(base->palette()->modulation(), ColorVector::white);
    EXPECT_EQ(base->palette()->colorizeAmount(), 0.0f);
    EXPECT_EQ(tcol->palette()->colorizeColor(), ColorVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(tcol->palette()->colorizeAmount(), 0.75f);
    EXPECT_EQ(tcol->palette()->desaturation(), 0.25f);

    // Context origin (2, 1) + origin (10, 5) + extent (3, 2) + layer offset.
    RefPtr<Image32> expected = canvas();
    // The same pictures are copied here, so their palettes still carry the adjustments drawCell
    // left on them. The comparison therefore tests where the layers land, while the palette checks
    // above test the tints. Base covers (16, 8) to (17, 9) and tcol (15, 11) to (17, 11); they
    // don't overlap, so the order of copying doesn't matter.
    copyTo(*base, *expected, Point{2 + 10 + 3 + 1, 1 + 5 + 2 + 0}, nullptr, nullptr);
    copyTo(*tcol, *expected, Point{2 + 10 + 3 + 0, 1 + 5 + 2 + 3}, nullptr, nullptr);
    // Guards against a comparison of two empty canvases: base must really have changed its top
    // left pixel.
    EXPECT_FALSE(expected->readPixel(Point{16, 8}, nullptr) == kBackground);
    EXPECT_TRUE(samePixels(*image, *expected));
}

TEST(SpriteDrawCell, IndicesOutsideTheAnimationsOrTheGridDrawNothing)
{
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString("walker"));
    RefPtr<SpriteAnimation> animation = makeRef<SpriteAnimation>();
    animation->resize(2, 3);
    // Every cell gets a picture, so an unchanged canvas can't be explained by an empty cell.
    for (SpriteFrame& frame : animation->frames())
        for (SpriteCell& cell : frame.cells)
            cell.layers[SpriteLayerBase] = SpriteCellLayer{0, 0, solidPicture(2, 2, Color32::white), {}};
    sprite->addAnimation(animation.get());
    const std::array<ColorVector, 4> colours{ColorVector::white, ColorVector::white, ColorVector::white,
                                             ColorVector::white};
    const std::array<float, 4> zero{};
    // Each row has exactly one index out of range. Frame 1 with rotation -1 would be 1 x 3 - 1 = 2
    // in a flat grid, which is a valid position, so the rotation has to be checked by itself and
    // not only the combined index.
    const struct {
        const char* what;
        int32_t animation, frame, rotation;
    } cases[] = {
        {"animation past the end", 1, 0, 0}, {"negative animation", -1, 0, 0},   {"frame past the end", 0, 2, 0},
        {"negative frame", 0, -1, 0},        {"rotation past the end", 0, 0, 3}, {"negative rotation", 0, 1, -1},
    };
    RefPtr<Image32> untouched = canvas();
    Region region;
    region.addRect(Rect{0, 0, 32, 24});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new canvas for each row keeps a stray draw in one case from failing the ones after it.
        RefPtr<Image32> image = canvas();
        DrawContext context(image.get(), region, Point{0, 0});
        sprite->drawCell(context, Point{4, 4}, c.animation, c.frame, c.rotation, colours, zero, zero);
        EXPECT_TRUE(samePixels(*image, *untouched));
    }
    // The last cell of the grid does draw.
    RefPtr<Image32> image = canvas();
    DrawContext context(image.get(), region, Point{0, 0});
    // Frame 1 and rotation 2 are the highest valid indices of the 2 x 3 grid, so a bounds check
    // that is one too strict fails here.
    sprite->drawCell(context, Point{4, 4}, 0, 1, 2, colours, zero, zero);
    EXPECT_FALSE(samePixels(*image, *untouched));
}
