#include "game/gui/SaveHeader.h"

#include "halcyx/file/FileManager.h"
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
    if (!image)
        image = halcyx::ImageZAR::constructEmpty();
    image->write(out);
}

// Replaces the image by a new empty one and lets it read itself.
void readImage(halcyx::RefPtr<halcyx::ImageZAR>& image, halcyx::BIStream& in)
{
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
    sizeText.format("%dK", (length > 0 ? length : 0) / 1024);

    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (header.tag != halcyx::String(kSaveTag) || header.version < 1 || header.version > RecordVersion) {
        halcyx::reportErrorAt(halcyx::warningChannel, "game/gui/wsaveload", 489, "Unknown file type");
        in.addState(halcyx::Stream::Fail);
        return;
    }
    flags = in.readByte();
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

bool SaveHeader::readFromFile(const halcyx::WideString& path)
{
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    if (!file)
        return false;
    halcyx::BIStream in(file.get(), true);
    file.reset();
    read(in);
    return !in.failed();
}

} // namespace kyv
