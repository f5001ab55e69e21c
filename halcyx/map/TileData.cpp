/*
 * Loads, holds and saves the images of a tile with the palette they share. Images and offsets sit
 * in two parallel lists that are appended and cleared together, so one index serves both. Reading
 * lets each image parse itself and then takes its offset; the palette follows the last image and
 * is handed to all of them in one step.
 */
#include "halcyx/map/TileData.h"

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

// The smallest stored image with its offset: a record can never take fewer bytes.
constexpr uint64_t SmallestImageRecord = 16;

} // namespace

TileData::TileData(ImageZAR* image, int32_t x, int32_t y)
{
    addImage(image, x, y);
    if (image != nullptr)
        setPalette(image->palette());
}

WideString TileData::className() const
{
    return WideString("TileData");
}

void TileData::addImage(ImageZAR* image, int32_t x, int32_t y)
{
    if (image == nullptr)
        return;
    images().push_back(RefPtr<ImageZAR>(image));
    offsets().push_back(Point{x, y});
}

void TileData::setPalette(Palette* palette)
{
    // Holding a reference first keeps the palette alive while the old one is replaced, even when
    // both are the same object.
    RefPtr<Palette> kept(palette);
    palette_ = kept;
    for (RefPtr<ImageZAR>& image : images())
        if (image)
            image->setPalette(palette);
}

void TileData::releaseImages()
{
    images().clear();
    offsets().clear();
    palette_.reset();
}

bool TileData::read(BIStream& in)
{
    TaggedHeader header;
    readTaggedHeader(header, in);
    if (header.tag != String("<tiledata>") || header.version != 1) {
        reportErrorAt(warningChannel, "halcyx/map/tile", 227, "Unknown tiledata file type");
        in.addState(Stream::Fail);
        return false;
    }
    const uint32_t count = in.readUInt();
    // Checked before the old images are released, so an impossible count leaves them in place. The
    // product needs 64 bits: 0x10000000 images times 16 would wrap to 0 in 32.
    if (in.failed() || !in.fits(uint64_t(count) * SmallestImageRecord))
        return false;
    releaseImages();
    // An empty set ends here, because write stores no palette after a zero count.
    if (count == 0)
        return true;
    for (uint32_t i = 0; i < count && !in.failed(); ++i) {
        RefPtr<ImageZAR> image = ImageZAR::constructEmpty();
        if (!image->read(in)) {
            in.addState(Stream::Fail);
            break;
        }
        const int32_t x = in.readInt();
        const int32_t y = in.readInt();
        images().push_back(image);
        offsets().push_back(Point{x, y});
    }
    RefPtr<Palette> palette = makeRef<Palette>();
    palette->readColors(in);
    // Also catches a failure inside the loop. By now the previous images are gone, so the object
    // ends up empty, not half filled.
    if (in.failed()) {
        releaseImages();
        return false;
    }
    setPalette(palette.get());
    return true;
}

bool TileData::write(BOStream& out) const
{
    writeTaggedHeader(TaggedHeader{String("<tiledata>"), 1}, out);
    out.writeUInt(static_cast<uint32_t>(images().size()));
    if (images().empty())
        return out.good();
    for (size_t i = 0; i < images().size(); ++i) {
        images()[i]->write(out);
        const Point offset = i < offsets().size() ? offsets()[i] : Point{};
        out.writeInt(offset.x);
        out.writeInt(offset.y);
    }
    // After at least one image, read goes on to the palette, so a 0 fills its place when there is
    // none.
    if (palette_)
        palette_->writeColors(out);
    else
        out.writeUInt(0);
    return out.good();
}

} // namespace halcyx
