/*
 * Saves a trigger list to a file and loads it back. One pair of functions opens files by path and
 * reports failures; the other pair handles the bytes of an open file. Saving serialises the
 * manager into memory first, because the plain length has to be written ahead of the compressed
 * block. Loading undoes these steps and fills a separate manager, whose triggers replace the
 * caller's list only once the whole block has been read.
 */
#include "game/script/TriggerFile.h"

#include <memory>
#include <vector>

#include "halcyx/file/CompressFile.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/file/UncompressFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerManager.h"

namespace kyv {

namespace {

constexpr int32_t kBufferSize = 65536;

void warn(int line, const char* format, const halcyx::WideString& path)
{
    halcyx::reportErrorAt(halcyx::warningChannel, "script/trigger-file", line, format,
                          path.toUtf8().c_str());
}

// Moves every trigger of the source to the end of the target.
void moveTriggers(TriggerManager& source, TriggerManager& target)
{
    // triggerList returns a separate vector of pointers, so taking triggers out of the source does
    // not disturb this loop.
    for (Trigger* trigger : source.triggerList())
        target.add(source.remove(trigger));
}

} // namespace

bool writeTriggerFile(const TriggerManager& manager, halcyx::File& file)
{
    halcyx::RefPtr<halcyx::StringFile> block = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream blockOut(block.get(), true);
        if (!manager.write(blockOut))
            return false;
        blockOut.clearLookahead();
    }
    const halcyx::String& bytes = block->text();
    const int32_t length = static_cast<int32_t>(bytes.length());
    // Lowest byte first, whatever the machine's own byte order: a length of 300 is stored as 44,
    // 1, 0, 0.
    const uint8_t field[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                              static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    if (file.write(field, 4) != 4)
        return false;
    halcyx::RefPtr<halcyx::CompressFile> compressed = halcyx::makeRef<halcyx::CompressFile>();
    bool ok = compressed->open(&file, kBufferSize) && compressed->write(bytes.c_str(), length) == length &&
        compressed->flush() == 0;
    compressed->close();
    return ok && file.flush() == 0;
}

bool saveTriggerFile(const TriggerManager& manager, const halcyx::WideString& path)
{
    const halcyx::WideString temporary = path + halcyx::WideString(".tmp");
    bool ok = false;
    {
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(temporary, halcyx::openWrite);
        if (!file) {
            warn(__LINE__, "Failed to open trigger file (%s) for write", path);
            return false;
        }
        ok = writeTriggerFile(manager, *file);
    }
    // The inner scope has given up its reference to the file by now, so it is not still held here
    // during the rename. A failed write skips commitFile, and what was at the path stays.
    ok = ok && halcyx::fileManager.commitFile(temporary, path);
    if (!ok) {
        halcyx::fileManager.removeFile(temporary);
        warn(__LINE__, "Failed to write trigger file (%s)", path);
    }
    return ok;
}

bool readTriggerFile(TriggerManager& manager, halcyx::File& file)
{
    uint8_t field[4] = {};
    if (file.read(field, 4) != 4)
        return false;
    const uint32_t length = static_cast<uint32_t>(field[0]) | static_cast<uint32_t>(field[1]) << 8 |
        static_cast<uint32_t>(field[2]) << 16 | static_cast<uint32_t>(field[3]) << 24;
    // Tested before the buffer is allocated, so a damaged length cannot ask for up to 4 GiB. The
    // cap also keeps the cast to int32_t below in range.
    if (length > kMaxTriggerBlock)
        return false;
    halcyx::RefPtr<halcyx::UncompressFile> compressed = halcyx::makeRef<halcyx::UncompressFile>();
    if (!compressed->open(&file, kBufferSize))
        return false;
    // The compressed block carries the length again: both must agree.
    if (static_cast<uint32_t>(compressed->length()) != length)
        return false;
    std::vector<uint8_t> buffer(length);
    const int32_t want = static_cast<int32_t>(length);
    // An empty block skips the read, as the data pointer of an empty vector may be null.
    if (want > 0 && compressed->read(buffer.data(), want) != want)
        return false;
    compressed->close();

    halcyx::RefPtr<halcyx::RamFile> ram = halcyx::makeRef<halcyx::RamFile>();
    ram->open(buffer.data(), want);
    // A local manager is needed because TriggerManager::read empties its list before it looks at
    // the header. A failure leaves the caller's triggers in place, yet it still moves the shared
    // clear count on, which stops a walk in progress.
    TriggerManager fresh;
    bool ok = false;
    {
        halcyx::BIStream in(ram.get(), true);
        ok = fresh.read(in) && !in.failed();
    }
    if (!ok)
        return false;
    manager.clear();
    moveTriggers(fresh, manager);
    return true;
}

bool loadTriggerFile(TriggerManager& manager, const halcyx::WideString& path)
{
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    if (!file) {
        warn(__LINE__, "Failed to open trigger file (%s) for read", path);
        return false;
    }
    if (!readTriggerFile(manager, *file)) {
        warn(__LINE__, "The trigger file (%s) is damaged or holds no trigger list", path);
        return false;
    }
    return true;
}

} // namespace kyv
