#include "game/gui/SaveHeader.h"

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/TaggedHeader.h"

namespace kyv {

bool SaveHeader::readFromFile(const halcyx::WideString& path)
{
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    if (!file)
        return false;
    halcyx::BIStream in(file.get(), true);
    file.reset();
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (header.tag != halcyx::String("<saveh>") || header.version < 1 || header.version > 2)
        return false;
    const uint8_t read = in.readByte();
    // The texts, previews and portraits that follow are read here with the save and load screen.
    if (in.failed())
        return false;
    flags = read;
    return true;
}

} // namespace kyv
