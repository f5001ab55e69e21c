/*
 * Sums a tile's picture memory and picks its image and offset by frame number.
 */
#include "halcyx/render/RenderTileData.h"

namespace halcyx {

uint32_t RenderTileData::memorySize() const
{
    uint32_t total = 0;
    for (const RefPtr<ImageZAR>& image : images_) {
        if (image)
            total += image->memorySize();
    }
    return total;
}

ImageZAR* RenderTileData::imageForFrame(uint32_t frame) const
{
    if (images_.empty())
        return nullptr;
    // Frame 7 of 3 images gives image 1; the entry itself may be null.
    return images_[frame % images_.size()].get();
}

Point RenderTileData::offsetForFrame(uint32_t frame) const
{
    if (offsets_.empty())
        return Point{0, 0};
    return offsets_[frame % offsets_.size()];
}

} // namespace halcyx
