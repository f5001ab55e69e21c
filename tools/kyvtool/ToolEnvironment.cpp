/*
 * Connects the command-line tool to the engine's global managers and wraps file access and error
 * output in plain std::string calls. startEngine has to come first, because searching, reading and
 * writing all go through the file manager it creates. Paths are taken as UTF-8 and widened by
 * nativePath on their way in.
 */
#include "tools/kyvtool/ToolEnvironment.h"

#include <cstdio>

#include "game/entity/EntityRecords.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/image/FilterManager.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyvtool {

namespace {

int32_t warningToStandardError(const char* line)
{
    std::fputs(line, stderr);
    return 0;
}

} // namespace

void startEngine()
{
    halcyx::warningChannel.setHandler(&warningToStandardError);
    halcyx::fileManager.setCreated(true);
    halcyx::fileManager.create();
    halcyx::imageFormatManager.setCreated(true);
    halcyx::imageFormatManager.create();
    // The resampling filters, registered right after the image formats as the game's start does: the saves'
    // portraits and pictures are scaled with them.
    if (halcyx::filterManager.count() == 0)
        halcyx::filterManager.registerDefaults();
}

void searchFolder(const std::string& folder)
{
    // An empty folder name means the current directory.
    halcyx::fileManager.setSearchPath(nativePath(folder.empty() ? std::string(".") : folder));
}

halcyx::WideString nativePath(const std::string& path)
{
    return halcyx::WideString::fromUtf8(path.c_str());
}

bool readNative(const std::string& path, std::string& bytes)
{
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath(path), halcyx::openRead);
    if (!file)
        return false;
    const int32_t length = file->length();
    // Checked before the resize, so a negative length never turns into a huge size_t.
    if (length < 0 || length > kyv::MaxEntityFileLength)
        return false;
    bytes.resize(static_cast<size_t>(length));
    // An empty file succeeds without a read; a short read counts as failure, although bytes
    // already has the full length by then.
    return length == 0 || file->read(bytes.data(), length) == length;
}

bool writeNative(const std::string& path, const std::string& bytes)
{
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath(path), halcyx::openWrite);
    const int32_t length = static_cast<int32_t>(bytes.size());
    return file && (length == 0 || file->write(bytes.data(), length) == length);
}

int64_t sessionClock(int64_t playedSeconds)
{
    // Zero played seconds give 1000, sixty give 1060.
    return 1000 + playedSeconds;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "kyvtool: %s\n", message.c_str());
    return 1;
}

} // namespace kyvtool
