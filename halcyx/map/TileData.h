#pragma once
// The pictures of one tile as its file stores them after the "<tile>" block:
// the frame images with one offset each and the palette they share, as the
// "<tiledata>" block.
#include <cstdint>

#include "halcyx/image/Palette.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/render/RenderTileData.h"

namespace halcyx {

class BIStream;
class BOStream;

class TileData : public RenderTileData {
public:
    // No images, no palette.
    TileData() = default;
    // One image at an offset; the palette becomes the image's.
    TileData(ImageZAR* image, int32_t x, int32_t y);

    // "TileData".
    WideString className() const override;
    // Appends an image (retained) and its offset; nothing for null.
    void addImage(ImageZAR* image, int32_t x, int32_t y);
    // Keeps a new palette and gives it to every image.
    void setPalette(Palette* palette);
    // The shared palette, or null.
    Palette* palette() const { return palette_.get(); }
    // Releases the images and the palette.
    void releaseImages();

    // Reads a "<tiledata>" block; false (stream failed) for a wrong tag or
    // version, an image count beyond what remains or a damaged image.
    bool read(BIStream& in);
    // Writes a "<tiledata>" block; true when the stream is good.
    bool write(BOStream& out) const;

protected:
    ~TileData() override = default;

private:
    RefPtr<Palette> palette_;
};

} // namespace halcyx
