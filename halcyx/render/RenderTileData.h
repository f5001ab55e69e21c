#pragma once
// The pictures of one tile as the renders draw them: one image per animation
// frame (the first is also the hit-test image) and an optional offset per
// frame, each picked by the frame number modulo its count. The map's tile data
// derives from it and adds its files.
#include <vector>

#include "halcyx/image/ImageZAR.h"
#include "halcyx/math/Point.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class RenderTileData : public Object {
public:
    // The sum of the images' memory usage.
    uint32_t memorySize() const override;

    // The frame images.
    std::vector<RefPtr<ImageZAR>>& images() { return images_; }
    const std::vector<RefPtr<ImageZAR>>& images() const { return images_; }
    // The frame offsets (may be empty).
    std::vector<Point>& offsets() { return offsets_; }
    const std::vector<Point>& offsets() const { return offsets_; }

    // The image of a frame (null without images).
    ImageZAR* imageForFrame(uint32_t frame) const;
    // The offset of a frame ((0, 0) without offsets).
    Point offsetForFrame(uint32_t frame) const;

protected:
    ~RenderTileData() override = default;

private:
    std::vector<RefPtr<ImageZAR>> images_;
    std::vector<Point> offsets_;
};

} // namespace halcyx
