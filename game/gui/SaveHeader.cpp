/*
 * Stores, loads and fills the record that describes a saved game. write and read walk the same
 * fields in the same order, so a change to one needs a matching change in the other. setPictures
 * and setPortrait finish an image before they assign it to a member, so a failed step keeps the
 * earlier one. readFromFile wraps read and turns the stream's state into a result.
 */
#include "game/gui/SaveHeader.h"

#include "halcyx/file/FileManager.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageResample.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

const char* const kSaveTag = "<saveh>";

// Writes the image, first putting an empty one in its place when there is none.
void writeImage(halcyx::RefPtr<halcyx::ImageZAR>& image, halcyx::BOStream& out)
{
    // The reference is the header's own member, so the empty image stays in it after writing.
    // Skipping a missing image instead would shift every field after it.
    if (!image)
        image = halcyx::ImageZAR::constructEmpty();
    image->write(out);
}

// A new ZAR image of the picture resampled to the size; null when it cannot be made.
halcyx::RefPtr<halcyx::Image32> scaled(halcyx::Image32& picture, int32_t width, int32_t height)
{
    auto image = halcyx::makeRef<halcyx::Image32>(halcyx::Size{width, height});
    if (!halcyx::resample(picture, *image, halcyx::WideString("triangle"), 1.0f))
        return nullptr;
    return image;
}

// Replaces the image by a new empty one and lets it read itself.
void readImage(halcyx::RefPtr<halcyx::ImageZAR>& image, halcyx::BIStream& in)
{
    // A new object each time, so an image shared with another holder is not overwritten.
    image = halcyx::ImageZAR::constructEmpty();
    image->read(in);
}

} // namespace

void SaveHeader::write(halcyx::BOStream& out)
{
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(kSaveTag), RecordVersion}, out);
    out.writeByte(flags);
    out.writeWideString(speechFile);
    out.writeWideString(name);
    out.writeWideString(leaderName);
    out.writeWideString(location);
    out.writeWideString(date);
    writeImage(preview, out);
    writeImage(thumbnail, out);
    for (halcyx::RefPtr<halcyx::ImageZAR>& portrait : portraits)
        writeImage(portrait, out);
    for (float hitPoints : portraitHitPoints)
        out.writeFloat(hitPoints);
}

void SaveHeader::read(halcyx::BIStream& in)
{
    halcyx::File* file = in.file();
    const int32_t length = file ? file->length() : 0;
    // The length is that of the whole file, not of the header. Kilobytes are rounded down: 5000
    // bytes give 4K, 1000 give 0K.
    sizeText.format("%dK", (length > 0 ? length : 0) / 1024);

    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    // After a refusal every field but sizeText keeps its earlier value, and the caller learns of
    // it from the Fail state.
    if (header.tag != halcyx::String(kSaveTag) || header.version < 1 || header.version > RecordVersion) {
        halcyx::reportErrorAt(halcyx::warningChannel, "game/gui/wsaveload", 489, "Unknown file type");
        in.addState(halcyx::Stream::Fail);
        return;
    }
    flags = in.readByte();
    // A version 1 record has no speech file field; speechFile then keeps the value it had.
    if (header.version > 1)
        in.readWideString(speechFile);
    in.readWideString(name);
    in.readWideString(leaderName);
    in.readWideString(location);
    in.readWideString(date);
    readImage(preview, in);
    readImage(thumbnail, in);
    for (halcyx::RefPtr<halcyx::ImageZAR>& portrait : portraits)
        readImage(portrait, in);
    for (float& hitPoints : portraitHitPoints)
        hitPoints = in.readFloat();
}

void SaveHeader::setPictures(halcyx::Image32& picture)
{
    halcyx::RefPtr<halcyx::Image32> large = scaled(picture, PreviewWidth, PreviewHeight);
    if (!large)
        return;
    // Scaled from the preview, not from the picture, so a failure here costs only the thumbnail
    // and the preview is still replaced.
    halcyx::RefPtr<halcyx::Image32> small = scaled(*large, ThumbnailWidth, ThumbnailHeight);
    halcyx::RefPtr<halcyx::ImageZAR> newPreview = halcyx::ImageZAR::constructFromImage(large.get(), 0);
    halcyx::RefPtr<halcyx::ImageZAR> newThumbnail =
        small ? halcyx::ImageZAR::constructFromImage(small.get(), 0) : nullptr;
    if (newPreview)
        preview = newPreview;
    if (newThumbnail)
        thumbnail = newThumbnail;
}

bool SaveHeader::setPortrait(int32_t index, const halcyx::WideString& imageName)
{
    if (index < 0 || index >= PortraitCount || imageName.isEmpty())
        return false;
    halcyx::RefPtr<halcyx::Image> found = halcyx::imageProxyCache.getProxy(imageName, 0);
    // Only a ZAR image is accepted; any other kind the cache returns counts as no portrait.
    auto* zar = dynamic_cast<halcyx::ImageZAR*>(found.get());
    if (zar == nullptr)
        return false;
    halcyx::RefPtr<halcyx::Image32> full = zar->decodeToImage32(halcyx::Rect{0, 0, zar->width(), zar->height()});
    halcyx::RefPtr<halcyx::Image32> small = full ? scaled(*full, PortraitWidth, PortraitHeight) : nullptr;
    halcyx::RefPtr<halcyx::ImageZAR> portrait = small ? halcyx::ImageZAR::constructFromImage(small.get(), 0) : nullptr;
    if (!portrait)
        return false;
    portraits[static_cast<size_t>(index)] = portrait;
    return true;
}

halcyx::WideString SaveHeader::portraitName(const halcyx::WideString& displayName)
{
    // One refused part anywhere empties the whole name: "Anna" gives "gui/char/Anna", "a..b" gives
    // an empty text.
    for (const char* refused : {"/", "\\", ":", ".."})
        if (displayName.isEmpty() || displayName.find(halcyx::WideString(refused)) >= 0)
            return halcyx::WideString();
    return halcyx::WideString("gui/char/") + displayName;
}

bool SaveHeader::readFromFile(const halcyx::WideString& path)
{
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    if (!file)
        return false;
    halcyx::BIStream in(file.get(), true);
    // read still asks the stream for its file, so from here on the stream's own hold has to keep
    // it alive.
    file.reset();
    read(in);
    return !in.failed();
}

} // namespace kyv
