/*
 * Stores a sprite animation in two separate pieces: a small record with name, image offset and
 * cell extents, and a picture block with four palettes and the layer pictures. The record has to
 * be read first, because the picture block carries no frame or rotation counts and is walked using
 * the grid that read built. Both directions check the tag and version or the grid's shape before
 * handling any data, and report trouble by adding Fail to the stream as well as returning false. A
 * current picture block is compressed, so it runs through a second stream laid over the same file,
 * while the older version is read directly.
 */
#include "halcyx/sprite/SpriteAnimation.h"

#include "halcyx/file/CompressFile.h"
#include "halcyx/file/UncompressFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

const char* const kRecordTag = "<spranim>";
const char* const kImageTag = "<spranim_img>";
// Counts above this are refused, as everywhere in binary files.
constexpr uint32_t kMaxCount = 0x1000000;
// Bytes of one extent in the record.
constexpr uint64_t kExtentBytes = 16;

bool hasTag(const TaggedHeader& header, const char* tag)
{
    return header.tag == String(tag);
}

} // namespace

SpriteAnimation::SpriteAnimation()
{
    // Each layer gets a palette at once, since palette() and the block code dereference these
    // entries without a null check.
    for (RefPtr<Palette>& palette : palettes_)
        palette = makeRef<Palette>();
}

void SpriteAnimation::resize(uint32_t frames, uint32_t rotations)
{
    // Assigning fresh frames drops every old cell and its pictures, even when the size stays the
    // same.
    frames_.assign(frames, SpriteFrame{});
    for (SpriteFrame& frame : frames_)
        frame.cells.resize(rotations);
}

SpriteCell* SpriteAnimation::cell(uint32_t frame, uint32_t rotation)
{
    if (frame >= frames_.size() || rotation >= frames_[frame].cells.size())
        return nullptr;
    return &frames_[frame].cells[rotation];
}

const SpriteCell* SpriteAnimation::cell(uint32_t frame, uint32_t rotation) const
{
    // The other overload only looks the cell up, so casting const away changes nothing.
    return const_cast<SpriteAnimation*>(this)->cell(frame, rotation);
}

bool SpriteAnimation::hasUniformFrames() const
{
    // No frames counts as uniform, but frames without cells do not, which matches what read
    // refuses.
    if (frames_.empty())
        return true;
    const size_t cells = frames_[0].cells.size();
    if (cells == 0)
        return false;
    for (const SpriteFrame& frame : frames_)
        if (frame.cells.size() != cells)
            return false;
    return true;
}

bool SpriteAnimation::read(BIStream& in)
{
    TaggedHeader header;
    readTaggedHeader(header, in);
    if (!hasTag(header, kRecordTag) || header.version != RecordVersion) {
        in.addState(Stream::Fail);
        return false;
    }
    // Offset and name are stored before the counts are checked, so a refused record leaves them
    // changed while the old grid stays.
    imageOffset_ = in.readUInt();
    in.readString(name_);
    const uint32_t frameCount = in.readUInt();
    // The rotation count is present only when there are frames; reading it for an empty animation
    // would swallow the start of whatever follows.
    const uint32_t cellCount = frameCount > 0 ? in.readUInt() : 0;
    if (in.failed())
        return false;
    // Frames without cells take no bytes, so they could not be checked
    // against the file; the writer never makes them.
    if (frameCount > kMaxCount || cellCount > kMaxCount || (frameCount > 0 && cellCount == 0) ||
        !in.fits(uint64_t(frameCount) * cellCount * kExtentBytes)) {
        HX_WARNING("Sprite animation %s refused: %u frames of %u rotations do not fit the file", name_.c_str(),
                   frameCount, cellCount);
        in.addState(Stream::Fail);
        return false;
    }
    // Memory is taken only after the counts passed. For example, 3 frames of 8 rotations need 3 *
    // 8 * 16 = 384 bytes in the file. At the largest counts the product is 2^52, which still fits
    // 64 bits.
    resize(frameCount, cellCount);
    for (SpriteFrame& frame : frames_) {
        for (SpriteCell& cell : frame.cells) {
            cell.extent.left = in.readInt();
            cell.extent.top = in.readInt();
            cell.extent.right = in.readInt();
            cell.extent.bottom = in.readInt();
            if (in.failed())
                return false;
            // The subtraction is done in 64 bits because right 2147483647 and left -1 would
            // overflow 32. An inverted extent only warns: it is kept and reading goes on.
            if (int64_t(cell.extent.right) - cell.extent.left < 0 || int64_t(cell.extent.bottom) - cell.extent.top < 0)
                reportErrorAt(warningChannel, "halcyx/sprite/sprite_data", __LINE__, "Sprite with bad screen extents");
        }
    }
    return !in.failed();
}

bool SpriteAnimation::write(BOStream& out)
{
    if (!hasUniformFrames()) {
        HX_WARNING("Sprite animation %s not written: its frames differ in rotation count", name_.c_str());
        out.addState(Stream::Fail);
        return false;
    }
    // This changes the animation itself, not just the output.
    for (SpriteFrame& frame : frames_)
        for (SpriteCell& cell : frame.cells)
            if (cell.extent.isEmpty())
                cell.extent = Rect{};
    writeTaggedHeader(TaggedHeader{String(kRecordTag), RecordVersion}, out);
    // The offset goes out as it stands; writeImages does not update it, so it must be set before
    // this call.
    out.writeUInt(imageOffset_);
    out.writeString(name_);
    out.writeUInt(frameCount());
    if (!frames_.empty())
        out.writeUInt(rotationCount());
    for (const SpriteFrame& frame : frames_) {
        for (const SpriteCell& cell : frame.cells) {
            out.writeInt(cell.extent.left);
            out.writeInt(cell.extent.top);
            out.writeInt(cell.extent.right);
            out.writeInt(cell.extent.bottom);
        }
    }
    return !out.failed();
}

bool SpriteAnimation::readImages(BIStream& in)
{
    TaggedHeader header;
    readTaggedHeader(header, in);
    if (!hasTag(header, kImageTag) || (header.version != 1 && header.version != 2)) {
        in.addState(Stream::Fail);
        return false;
    }
    if (header.version == 1)
        return readImageData(in, 1) && !in.failed();

    // The rest of the block is one compressed block; reading it leaves the
    // file right after the compressed data, where the next block starts.
    in.sync();
    // The decompressor works on the underlying file rather than on the stream, hence the sync
    // before it.
    RefPtr<UncompressFile> block = makeRef<UncompressFile>();
    if (in.failed() || !block->open(in.file(), ImageBufferSize)) {
        in.addState(Stream::Fail);
        return false;
    }
    bool ok;
    {
        // The inner scope ends the stream's life before the block it reads from is closed.
        BIStream inner(block.get(), true);
        ok = readImageData(inner, 2) && !inner.failed();
        // Whatever the block holds beyond the pictures is skipped.
        if (ok && block->tell() < block->length())
            ok = block->seek(block->length()) == block->length();
    }
    block->close();
    if (!ok)
        in.addState(Stream::Fail);
    return ok && !in.failed();
}

bool SpriteAnimation::writeImages(BOStream& out)
{
    if (!hasUniformFrames()) {
        HX_WARNING("Sprite animation %s not written: its frames differ in rotation count", name_.c_str());
        out.addState(Stream::Fail);
        return false;
    }
    writeTaggedHeader(TaggedHeader{String(kImageTag), ImageVersion}, out);
    // The tag goes through the outer stream and the compressed data straight to its file, so this
    // has to come between the two.
    out.clearLookahead();
    if (out.failed())
        return false;
    RefPtr<CompressFile> block = makeRef<CompressFile>();
    if (!block->open(out.file(), ImageBufferSize)) {
        out.addState(Stream::Fail | Stream::Bad);
        return false;
    }
    bool ok;
    {
        BOStream inner(block.get(), true);
        ok = writeImageData(inner);
    }
    // The flush stands first in the condition so that it runs even after a failed write; its own
    // failure also fails the block.
    ok = block->flush() == 0 && ok;
    block->close();
    if (!ok)
        out.addState(Stream::Fail | Stream::Bad);
    return ok && !out.failed();
}

bool SpriteAnimation::readImageData(BIStream& in, int32_t version)
{
    for (RefPtr<Palette>& palette : palettes_)
        palette->readColors(in);
    if (in.failed())
        return false;

    auto readLayer = [&](SpriteCellLayer& layer, int32_t index) {
        const uint8_t present = in.readByte();
        if (in.failed())
            return false;
        // An absent layer is fully reset, so a picture from an earlier load does not linger.
        if (present == 0) {
            layer = SpriteCellLayer{};
            return true;
        }
        const int32_t x = in.readInt();
        const int32_t y = in.readInt();
        if (in.failed())
            return false;
        RefPtr<ImageZAR> picture = readPicture(in, index);
        if (!picture)
            return false;
        // The layer is touched only once the picture has been read, so a failure leaves its old
        // contents.
        layer.x = x;
        layer.y = y;
        layer.picture = std::move(picture);
        return true;
    };

    if (version == 1) {
        for (SpriteFrame& frame : frames_)
            for (SpriteCell& cell : frame.cells)
                for (int32_t layer = 0; layer < SpriteLayerCount; ++layer)
                    if (!readLayer(cell.layers[size_t(layer)], layer))
                        return false;
        return true;
    }
    // Version 2 runs layer by layer, then rotation by rotation, over the
    // frames; every frame has as many cells as the first.
    if (!hasUniformFrames())
        return false;
    const uint32_t cells = rotationCount();
    // With 2 frames and 2 rotations, each layer comes as frame 0 rotation 0, frame 1 rotation 0,
    // frame 0 rotation 1, frame 1 rotation 1. writeImageData must keep the same order.
    for (int32_t layer = 0; layer < SpriteLayerCount; ++layer)
        for (uint32_t c = 0; c < cells; ++c)
            for (SpriteFrame& frame : frames_)
                if (!readLayer(frame.cells[c].layers[size_t(layer)], layer))
                    return false;
    return true;
}

bool SpriteAnimation::writeImageData(BOStream& out)
{
    for (const RefPtr<Palette>& palette : palettes_)
        palette->writeColors(out);
    // Indexing each frame by the first one's cell count relies on the uniformity check in
    // writeImages.
    const uint32_t cells = rotationCount();
    for (int32_t layer = 0; layer < SpriteLayerCount; ++layer)
        for (uint32_t c = 0; c < cells; ++c)
            for (SpriteFrame& frame : frames_)
                writeLayer(out, frame.cells[c].layers[size_t(layer)]);
    return !out.failed();
}

RefPtr<ImageZAR> SpriteAnimation::readPicture(BIStream& in, int32_t layer)
{
    RefPtr<ImageZAR> picture = ImageZAR::constructEmpty();
    if (!picture->read(in)) {
        in.addState(Stream::Fail);
        return {};
    }
    // Pictures are stored without a palette, so the layer's shared one is attached here.
    picture->setPalette(palettes_[size_t(layer)].get());
    return picture;
}

void SpriteAnimation::writeLayer(BOStream& out, SpriteCellLayer& layer)
{
    // A picture with a negative size is dropped from the animation and stored as absent.
    if (layer.picture && (layer.picture->width() < 0 || layer.picture->height() < 0))
        layer.picture.reset();
    if (!layer.picture) {
        out.writeByte(0);
        return;
    }
    out.writeByte(1);
    out.writeInt(layer.x);
    out.writeInt(layer.y);
    // The picture shares its layer's palette, which the block holds once.
    RefPtr<Palette> palette(layer.picture->palette());
    // The local reference keeps the palette alive while it is detached, so that it can be put back
    // after writing.
    layer.picture->setPalette(nullptr);
    layer.picture->write(out);
    layer.picture->setPalette(palette.get());
}

RefPtr<SpriteAnimation> SpriteAnimation::clone() const
{
    RefPtr<SpriteAnimation> copy = makeRef<SpriteAnimation>();
    // Layer positions are not copied either, so the copy's layers start at 0, 0.
    copy->memorySize_ = memorySize_;
    copy->frames_.resize(frames_.size());
    for (size_t f = 0; f < frames_.size(); ++f) {
        copy->frames_[f].cells.resize(frames_[f].cells.size());
        for (size_t c = 0; c < frames_[f].cells.size(); ++c)
            copy->frames_[f].cells[c].extent = frames_[f].cells[c].extent;
    }
    return copy;
}

} // namespace halcyx
