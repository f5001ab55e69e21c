#pragma once
// Helpers of the map file tests: bytes written through a binary stream,
// bytes read back, and a scratch content folder with tile files.
#include <cstdint>
#include <functional>
#include <string>

#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/map/Tile.h"
#include "tests/support/TestFiles.h"

namespace maptest {

using namespace halcyx;

// The bytes a writer puts through a binary output stream.
inline std::string bytesOf(const std::function<void(BOStream&)>& writer)
{
    RefPtr<StringFile> file = makeRef<StringFile>(String());
    BOStream out(file.get(), true);
    writer(out);
    const String& text = file->text();
    return std::string(text.c_str(), text.length());
}

// A binary input stream over bytes.
inline BIStream streamOver(const std::string& bytes)
{
    return BIStream(makeRef<StringFile>(String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()))).detach(),
                    false);
}

// A tagged header's bytes.
inline std::string header(const char* tag, int32_t version)
{
    return bytesOf([&](BOStream& out) { writeTaggedHeader(TaggedHeader{String(tag), version}, out); });
}

// A tile of the sizes, its block's bytes.
inline std::string tileBytes(uint8_t x, uint8_t y, uint8_t z, uint8_t type = 0)
{
    RefPtr<Tile> tile = makeRef<Tile>(x, y, z, Point{3, 4}, Point{12, 10}, 2);
    tile->type = type;
    return bytesOf([&](BOStream& out) { tile->write(out); });
}

// A scratch content folder on the search path while it lives.
class ContentFolder {
public:
    ContentFolder() : folder_(test::scratchFolder())
    {
        if (!fileManager.isCreated()) {
            fileManager.setCreated(true);
            fileManager.create();
        }
        fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
    }
    ~ContentFolder() { fileManager.setSearchPath(WideString()); }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    // The folder.
    const test::fs::path& path() const { return folder_; }
    // Writes a file under the folder.
    void write(const std::string& name, const std::string& bytes) const { test::writeBytes(folder_ / name, bytes); }

private:
    test::fs::path folder_;
};

} // namespace maptest
