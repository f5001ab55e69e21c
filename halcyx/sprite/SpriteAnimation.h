#pragma once
// One animation of a sprite: a grid of cells, one per frame and rotation,
// four layer palettes, and the "<spranim>" record and "<spranim_img>" block
// that hold it in a sprite file. Read without pictures, an animation knows
// where its picture block lies so that the pictures can be read on demand.
#include <array>
#include <cstdint>
#include <vector>

#include "halcyx/image/Palette.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/sprite/SpriteCell.h"
#include "halcyx/string/String.h"

namespace halcyx {

class BIStream;
class BOStream;
class Sprite;

class SpriteAnimation : public Object {
public:
    // Memory size of a new animation.
    static constexpr uint32_t NewMemorySize = 548;
    // Versions of the record and of the picture block (1 is still read).
    static constexpr int32_t RecordVersion = 1;
    static constexpr int32_t ImageVersion = 2;
    // Buffer size of the compressed picture block.
    static constexpr int32_t ImageBufferSize = 65536;

    // No frames, four empty palettes, offset and key 0, no name, no owner, size 548.
    SpriteAnimation();

    // The recorded memory size.
    uint32_t memorySize() const override { return memorySize_; }
    // Replaces the recorded memory size.
    void setMemorySize(uint32_t size) { memorySize_ = size; }

    // Grid.
    // Number of frames.
    uint32_t frameCount() const { return static_cast<uint32_t>(frames_.size()); }
    // Cells of the first frame: the number of rotations (0 without frames).
    uint32_t rotationCount() const { return frames_.empty() ? 0 : static_cast<uint32_t>(frames_[0].cells.size()); }
    // Gives the animation `frames` frames of `rotations` empty cells each.
    void resize(uint32_t frames, uint32_t rotations);
    // The frames (every frame should hold as many cells as the first).
    std::vector<SpriteFrame>& frames() { return frames_; }
    const std::vector<SpriteFrame>& frames() const { return frames_; }
    // The cell at (frame, rotation), or null outside the grid.
    SpriteCell* cell(uint32_t frame, uint32_t rotation);
    const SpriteCell* cell(uint32_t frame, uint32_t rotation) const;
    // True when every frame has as many cells as the first, and at least one when there are frames.
    bool hasUniformFrames() const;

    // Fields.
    // The palette of a layer (0 base .. 3 tcol); every picture of the layer uses it.
    Palette& palette(int32_t layer) const { return *palettes_[static_cast<size_t>(layer)]; }
    // Absolute position of the "<spranim_img>" block in the sprite file.
    uint32_t imageOffset() const { return imageOffset_; }
    void setImageOffset(uint32_t offset) { imageOffset_ = offset; }
    // Key given by a render cache (0 until then).
    uint32_t cacheKey() const { return cacheKey_; }
    void setCacheKey(uint32_t key) { cacheKey_ = key; }
    // The animation's name.
    const String& name() const { return name_; }
    void setName(const String& name) { name_ = name; }
    // The sprite whose pictures a render cache loads into this animation (not owned).
    Sprite* owner() const { return owner_; }
    void setOwner(Sprite* owner) { owner_ = owner; }

    // Files.
    // Reads a "<spranim>" record: frames and extents, no pictures. A wrong tag
    // or version adds Fail and reads nothing; damaged counts warn and add Fail.
    bool read(BIStream& in);
    // Writes the "<spranim>" record, first turning empty extents into zeros.
    bool write(BOStream& out);
    // Reads a "<spranim_img>" block, version 1 or 2: palettes and pictures.
    // A wrong tag or version adds Fail and reads nothing.
    bool readImages(BIStream& in);
    // Writes the "<spranim_img>" block, version 2 (compressed).
    bool writeImages(BOStream& out);

    // A new animation with the same memory size, frames, cell counts and
    // extents; no pictures, empty palettes, offset 0, no name.
    RefPtr<SpriteAnimation> clone() const;

protected:
    // Releases the pictures, the palettes and the name.
    ~SpriteAnimation() override = default;

private:
    // The pictures and palettes of a block after its header.
    bool readImageData(BIStream& in, int32_t version);
    bool writeImageData(BOStream& out);
    // One picture of a layer; null (with Fail) when it cannot be read.
    RefPtr<ImageZAR> readPicture(BIStream& in, int32_t layer);
    // One presence byte and, for a present picture, its offset and "<zar>" form.
    void writeLayer(BOStream& out, SpriteCellLayer& layer);

    std::vector<SpriteFrame> frames_;
    std::array<RefPtr<Palette>, SpriteLayerCount> palettes_;
    uint32_t imageOffset_ = 0;
    uint32_t cacheKey_ = 0;
    String name_;
    Sprite* owner_ = nullptr;
    uint32_t memorySize_ = NewMemorySize;
};

} // namespace halcyx
