// Clip files: the clip buffer's placed tiles as text, each named by its tile
// file, so that a clip can be pasted into another map. Tiles the set lacks
// are added; a moved tile file is looked for under a folder the user picks.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

MapManager::FolderQuestion MapManager::folderQuestion;

namespace {

constexpr const char* FileSource = "halcyx/map/map_file";
constexpr const char* ManagerSource = "halcyx/map/map_manager";
constexpr const char* ClipHeader = "SavedClipV1.4";
constexpr const char* OldClipHeader = "SavedClipV1.3";
// Clip files are small text; a larger file is not a clip.
constexpr int32_t MaxClipBytes = 64 * 1024 * 1024;

// The clip text read token by token; a mismatch fails it for good.
class ClipText {
public:
    explicit ClipText(std::string text) : text_(std::move(text)) {}

    // True once every character but white space has been read (never after a failure).
    bool atEnd()
    {
        skipSpace();
        return ok_ && at_ >= text_.size();
    }
    bool ok() const { return ok_; }
    // The next run of characters up to white space.
    std::string token()
    {
        skipSpace();
        const size_t start = at_;
        while (at_ < text_.size() && !isSpace(text_[at_]))
            ++at_;
        if (start == at_)
            ok_ = false;
        return ok_ ? text_.substr(start, at_ - start) : std::string();
    }
    // The character, white space skipped before it.
    void expect(char c)
    {
        skipSpace();
        if (!ok_ || at_ >= text_.size() || text_[at_] != c)
            ok_ = false;
        else
            ++at_;
    }
    // A signed decimal number that fits 32 bits.
    int32_t number()
    {
        skipSpace();
        size_t end = at_;
        if (end < text_.size() && (text_[end] == '-' || text_[end] == '+'))
            ++end;
        const size_t digits = end;
        while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end])))
            ++end;
        if (!ok_ || end == digits || end - digits > 10) {
            ok_ = false;
            return 0;
        }
        const long long value = std::strtoll(text_.substr(at_, end - at_).c_str(), nullptr, 10);
        if (value < INT32_MIN || value > INT32_MAX) {
            ok_ = false;
            return 0;
        }
        at_ = end;
        return static_cast<int32_t>(value);
    }
    // A double-quoted string, or a single token.
    std::string name()
    {
        skipSpace();
        if (!ok_ || at_ >= text_.size() || text_[at_] != '"')
            return token();
        const size_t close = text_.find('"', at_ + 1);
        if (close == std::string::npos) {
            ok_ = false;
            return std::string();
        }
        std::string quoted = text_.substr(at_ + 1, close - at_ - 1);
        at_ = close + 1;
        return quoted;
    }

private:
    static bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    void skipSpace()
    {
        while (at_ < text_.size() && isSpace(text_[at_]))
            ++at_;
    }

    std::string text_;
    size_t at_ = 0;
    bool ok_ = true;
};

// One entry of the table: "Integer3", "(", x, ",", y, ",", z, ")", the name.
bool readEntry(ClipText& text, int32_t version, Integer3& at, std::string& name)
{
    for (const char* k = "Integer3"; *k != 0; ++k)
        text.expect(*k);
    text.expect('(');
    at.x = text.number();
    text.expect(',');
    at.y = text.number();
    text.expect(',');
    at.z = text.number();
    text.expect(')');
    name = text.name();
    if (version == 3)
        name = name.size() > 4 ? name.substr(4) : std::string();
    // A tile is named by a file: no name, or one a line cannot hold, is no entry.
    return text.ok() && !name.empty() && name.find_first_of("\r\n") == std::string::npos;
}

// folder + m, a "/" between them unless the folder ends in a separator.
WideString joinFolder(const WideString& folder, const WideString& name)
{
    const std::string bytes = folder.toUtf8();
    const bool separated = !bytes.empty() && (bytes.back() == '/' || bytes.back() == '\\');
    return separated ? folder + name : folder + WideString("/") + name;
}

// Depth-first search of a native folder for a file name.
WideString searchFolder(const WideString& folder, const WideString& name, int32_t depth)
{
    const WideString candidate = joinFolder(folder, name);
    if (fileManager.existsNative(candidate))
        return candidate;
    if (depth >= MapManager::ClipSearchDepth)
        return WideString();
    FolderListing listing;
    if (!fileManager.getFolderNative(folder, listing)) {
        reportErrorAt(warningChannel, ManagerSource, 480, "could not get folder information");
        return WideString();
    }
    for (size_t i = 0; i < listing.names.size(); ++i) {
        const WideString& entry = listing.names[i];
        if (entry == WideString(".") || entry == WideString(".."))
            continue;
        // Only folders are searched, and no linked one: a link back up the tree would never end.
        if ((listing.infos[i].flags & fileInfoFolder) == 0 || listing.infos[i].link)
            continue;
        const WideString found = searchFolder(joinFolder(folder, entry) + WideString("/"), name, depth + 1);
        if (!found.isEmpty())
            return found;
    }
    return WideString();
}

// The whole file as text; false when it does not open or is not plausibly a clip.
bool readWholeFile(const WideString& path, std::string& text)
{
    RefPtr<File> file = fileManager.openNative(path, openRead);
    if (!file)
        return false;
    const int32_t length = file->length();
    if (length < 0 || length > MaxClipBytes)
        return false;
    text.assign(static_cast<size_t>(length), '\0');
    return length == 0 || file->read(text.data(), length) == length;
}

} // namespace

bool MapManager::writeClip(const WideString& path)
{
    // Written beside the clip and renamed over it: a failed write leaves the old clip whole.
    const WideString temporary = path + WideString(".tmp");
    RefPtr<File> file = fileManager.openNative(temporary, openWrite);
    if (!file) {
        reportErrorAt(warningChannel, FileSource, 241, "Failed to open clip file (%s) for write",
                      path.toUtf8().c_str());
        return false;
    }
    std::string text = std::string(ClipHeader) + "\r\n";
    for (const MapObjectCore& record : clipBuffer_) {
        char position[96];
        std::snprintf(position, sizeof position, "Integer3( %d, %d, %d ) \"", record.box.minimum.x,
                      record.box.minimum.y, record.box.minimum.z);
        text += position;
        text += getTileName(record.tileIndex).c_str();
        text += "\"\r\n";
    }
    const int32_t length = static_cast<int32_t>(text.size());
    bool written = file->write(text.data(), length) == length && file->flush() == 0;
    file.reset();
    written = written && fileManager.commitFileNative(temporary, path);
    if (!written) {
        fileManager.removeFileNative(temporary);
        reportErrorAt(warningChannel, FileSource, __LINE__, "Failed to write clip file (%s)", path.toUtf8().c_str());
    }
    return written;
}

bool MapManager::readClip(const WideString& path, WWindow* parent)
{
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        reportErrorAt(warningChannel, FileSource, 271, "Failed to open map file (%s) for read", path.toUtf8().c_str());
        return false;
    }
    ClipText text(std::move(bytes));
    const std::string first = text.token();
    int32_t version = 0;
    if (first == ClipHeader)
        version = 4;
    else if (first == OldClipHeader)
        version = 3;
    else
        return false;

    clipBuffer_.clear();
    WideString searchRoot;
    while (!text.atEnd()) {
        Integer3 at;
        std::string name;
        if (!readEntry(text, version, at, name)) {
            // The records read so far stay: the rest of the file cannot be read past the fault.
            reportErrorAt(warningChannel, FileSource, __LINE__, "Malformed clip entry %zu in %s",
                          clipBuffer_.size() + 1, path.toUtf8().c_str());
            return false;
        }
        const String tileName(name.c_str());
        uint16_t index = findTileName(tileName);
        if (index == 0 && fileManager.exists(WideString::fromUtf8(name.c_str()))) {
            index = addTileName(tileName);
        } else if (index == 0) {
            if (searchRoot.isEmpty()) {
                WideString chosen("tiles/.til");
                const WideString title("Find base search directory");
                const bool picked = folderQuestion ? folderQuestion(parent, chosen, title)
                                                   : WFileDialog::askOpen(parent, chosen, title);
                if (!picked) {
                    clipBuffer_.clear();
                    return false;
                }
                splitPath(chosen, &searchRoot, nullptr, nullptr);
                if (searchRoot.isEmpty())
                    searchRoot = WideString(".");
            }
            const WideString found = findFileUnder(WideString::fromUtf8(name.c_str()), searchRoot);
            // The tile set holds content names: a file found outside the content folders cannot join it.
            const WideString content = found.isEmpty() ? found : fileManager.makeRelativePath(found);
            if (content.isEmpty() || !isContentPath(normalisePath(content))) {
                reportErrorAt(warningChannel, FileSource, 338, "failed to find file");
                clipBuffer_.clear();
                return false;
            }
            index = addTileName(String(content.toUtf8().c_str()));
        }
        if (index == 0) {
            clipBuffer_.clear();
            return false;
        }
        MapObjectCore record;
        record.tileIndex = index;
        record.box.minimum = at;
        clipBuffer_.push_back(record);
    }
    return true;
}

WideString MapManager::findFileUnder(const WideString& name, const WideString& folder)
{
    if (fileManager.existsNative(name))
        return name;
    WideString base;
    WideString extension;
    splitPath(name, nullptr, &base, &extension);
    return searchFolder(folder, makePath(WideString(), base, extension), 0);
}

} // namespace halcyx
