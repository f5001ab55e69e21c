#pragma once
// What the world targets share: a world kept from input to input released
// at exit, the built-in content as the search path (a saved game opens its
// base mission, a command stream needs a mission), and a world file framed
// around a body, so that the fuzzer mutates the inflated body rather than the
// compressed bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Language.h"
#include "game/core/GameData.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "halcyx/file/CompressFile.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace fuzzing {

// A current world kept from input to input is released when the program
// exits, before the managers it uses in its destructor (made before it) go.
inline void releaseWorldAtExit()
{
    static const bool registered = std::atexit([] { kyv::World::current.reset(); }) == 0;
    (void)registered;
}

// The world file's newest layout; the framed bodies are read as this version.
constexpr int32_t kWorldFileVersion = 70;

// Once: every entity class registered, the built content's core folder as
// the search path (KYV_FUZZ_DATA names another data folder), its texts and
// game tables loaded, then reports quiet. Without the content the target
// cannot run: it says why on stderr and stops.
inline void useBuiltContent()
{
    static const bool ready = [] {
        kyv::registerEntityClasses();
        const char* data = std::getenv("KYV_FUZZ_DATA");
        const std::string folder = std::string(data != nullptr ? data : KYV_FUZZ_DATA_DIR) + "/core";
        std::error_code error;
        if (!std::filesystem::is_directory(folder + "/locale", error)) {
            std::fprintf(stderr,
                         "fuzz: no built-in content in %s (build the kyv_content target, or set KYV_FUZZ_DATA to "
                         "a data folder that holds core/)\n",
                         folder.c_str());
            std::exit(1);
        }
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8(folder.c_str()));
        kyv::language.load(halcyx::WideString("locale"));
        kyv::gameData.load();
        halcyx::setReportSink([](const char*) {});
        return true;
    }();
    (void)ready;
}

// A world file as the reader finds it on disk. Bytes that start as a saved
// game or a world file ("<saveh>", "<world>") are the file itself. Otherwise
// the first byte says whether the rest is a saved game's body (non-zero) or
// a mission's, and the body is framed as a world file of the newest version:
// its header, its length and the compressed body. savedGame receives what the
// world's saved-game mode must be before the read (a whole file sets it itself).
inline halcyx::RefPtr<halcyx::StringFile> worldFile(const uint8_t* data, size_t size, int32_t& savedGame)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    savedGame = 0;
    const auto startsWith = [&](const char* tag) {
        const size_t length = std::strlen(tag) + 1; // with its terminating zero
        return size >= length && std::memcmp(data, tag, length) == 0;
    };
    if (startsWith("<saveh>") || startsWith("<world>")) {
        file->write(data, static_cast<int32_t>(size));
    } else {
        if (size > 0) {
            savedGame = data[0] != 0 ? 1 : 0;
            ++data;
            --size;
        }
        {
            halcyx::BOStream out(file.get(), true);
            halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String("<world>"), kWorldFileVersion}, out);
            out.writeUInt(static_cast<uint32_t>(size));
            out.clearLookahead();
        }
        auto block = halcyx::makeRef<halcyx::CompressFile>();
        const int32_t length = static_cast<int32_t>(size);
        if (!block->open(file.get(), 0x10000) || block->write(data, length) != length || block->flush() != 0)
            std::abort();
        block->close();
    }
    file->seek(0);
    return file;
}

} // namespace fuzzing
