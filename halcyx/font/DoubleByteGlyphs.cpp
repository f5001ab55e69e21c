/*
 * Supplies pictures for double-byte character codes in three sizes, building each from a bit
 * matrix when it is first asked for and keeping it in memory and in a cache file.
 * initDoubleByteGlyphs runs the one load of the shared object: first the work image and matrix of
 * each size, then the cache records, and only then does ready_ let requests through. glyph looks
 * in the size's table, and on an empty entry it runs build, writeRecord and append in turn. If a
 * work image or matrix is unusable or the cache cannot be opened, all sizes are off and requests
 * return null. A cache that fails to write merely stops the caching.
 */
#include "halcyx/font/DoubleByteGlyphs.h"

#include <cstring>
#include <string>

#include "halcyx/file/ByteReader.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

constexpr int32_t kSizes[] = {12, 16, 24};
// The record's fields before the picture: size and key.
constexpr uint32_t kRecordHead = 8;
// A cache larger than this is not read (its glyphs are built again).
constexpr int32_t kLargestCache = 64 * 1024 * 1024;

// The process's glyphs and whether initDoubleByteGlyphs already ran.
DoubleByteGlyphs g_glyphs;
bool g_initDone = false;

// Reads the whole file; false when a read fails.
bool readAll(File& file, std::vector<uint8_t>& bytes)
{
    const int32_t length = file.length();
    if (length < 0)
        return false;
    bytes.resize(static_cast<size_t>(length));
    int32_t done = 0;
    while (done < length) {
        const int32_t n = file.read(bytes.data() + done, length - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Low byte first: 108 is written as 6C 00 00 00. readCacheRecords reads these fields back, so both
// sides must keep the same order.
void putU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

bool hasMarkedTextMarker(const char16_t* text, uint32_t length)
{
    if (length < markedTextMarkerLength)
        return false;
    for (uint32_t i = 0; i < markedTextMarkerLength; ++i) {
        if (text[i] != markedTextMarker[i])
            return false;
    }
    return true;
}

void initDoubleByteGlyphs()
{
    if (g_initDone)
        return;
    // Set before the load, so a failed load is not tried again for each new font.
    g_initDone = true;
    g_glyphs.load(WideString(doubleByteGlyphCache));
}

// Works only ahead of initDoubleByteGlyphs: the load is then skipped, ready_ stays false and
// getDoubleByteGlyph returns null. After a successful load it changes nothing.
void keepDoubleByteGlyphsOff()
{
    g_initDone = true;
}

int32_t doubleByteGlyphIndex(uint32_t code)
{
    constexpr uint32_t kFirst = 0xA1;
    constexpr uint32_t kLast = 0xFE;
    constexpr uint32_t kPerRow = 94;
    if (code > 0xFFFF)
        return -1;
    const uint32_t hi = code >> 8;
    const uint32_t lo = code & 0xFF;
    if (hi < kFirst || hi > kLast || lo < kFirst || lo > kLast)
        return -1;
    // Rows of 94 codes follow each other: 0xB0A1 is row 0xB0 - 0xA1 = 15, column 0, so index 15 *
    // 94 = 1410. The last code, 0xFEFE, gives 8835.
    return static_cast<int32_t>((hi - kFirst) * kPerRow + (lo - kFirst));
}

ImageZAR* getDoubleByteGlyph(uint32_t code, int32_t size)
{
    return g_glyphs.glyph(code, size);
}

int32_t DoubleByteGlyphs::glyphCount(int32_t size)
{
    switch (size) {
    case 12:
    case 16:
        return 94 * 94;
    case 24:
        // Less than the full grid of 8836: the last index, 8333, is row 88, column 61, which is
        // code 0xF9DE.
        return 8334;
    default:
        return 0;
    }
}

// Each of the size's columns takes whole bytes: 12 pixels need 2 bytes a column and 24 a glyph,
// size 16 needs 32, and size 24 needs 24 * 3 = 72. An unknown size gives 0.
int32_t DoubleByteGlyphs::glyphBytes(int32_t size)
{
    return glyphCount(size) > 0 ? size * ((size + 7) / 8) : 0;
}

WideString DoubleByteGlyphs::workImageName(int32_t size)
{
    return WideString(("Chinese" + std::to_string(size) + ".png").c_str());
}

WideString DoubleByteGlyphs::matrixName(int32_t size)
{
    return WideString(("GLYPHMATRIX" + std::to_string(size) + ".zqw").c_str());
}

DoubleByteGlyphs::Source* DoubleByteGlyphs::sourceOf(int32_t size)
{
    for (Source& source : sources_) {
        // Until load has finished, each size counts as unknown here; the loading steps therefore
        // go through sources_ directly.
        if (source.size == size && ready_)
            return &source;
    }
    return nullptr;
}

// Just sizes the empty tables, so constructing the global object opens no file.
DoubleByteGlyphs::DoubleByteGlyphs()
{
    clear();
}

// Back to the state before a load. It drops the tables' references to their pictures, so pointers
// handed out by glyph must not be used past it. kSizes needs an entry for each element of
// sources_.
void DoubleByteGlyphs::clear()
{
    ready_ = false;
    appending_ = true;
    built_ = 0;
    cachePath_ = WideString();
    for (size_t i = 0; i < sources_.size(); ++i) {
        sources_[i] = Source{};
        sources_[i].size = kSizes[i];
        sources_[i].table.resize(static_cast<size_t>(glyphCount(kSizes[i])));
    }
}

// All or nothing: one size without its sources clears the others too. The sources come first, so
// the cache file is not touched when they are missing.
bool DoubleByteGlyphs::load(const WideString& cachePath)
{
    clear();
    for (Source& source : sources_) {
        if (!loadSource(source)) {
            clear();
            return false;
        }
    }
    cachePath_ = cachePath;
    if (!openCache()) {
        clear();
        return false;
    }
    ready_ = true;
    return true;
}

bool DoubleByteGlyphs::loadSource(Source& source)
{
    const int32_t s = source.size;
    const WideString imageName = workImageName(s);
    source.work = imageFormatManager.loadImage(imageName);
    // build writes 4 bytes per pixel over an s by s square, so depth and size must fit exactly.
    if (!source.work || source.work->depth() != 32 || source.work->width() != s || source.work->height() != s) {
        HX_WARNING("double-byte glyphs are off: no %dx%d 32-bit work image \"%s\"", s, s, imageName.toUtf8().c_str());
        source.work = nullptr;
        return false;
    }
    const WideString name = matrixName(s);
    // Checked once here so that build can index the matrix without a bounds test: size 12 needs
    // 8836 * 24 = 212064 bytes. A longer file is accepted and its tail ignored.
    const size_t needed = static_cast<size_t>(glyphCount(s)) * static_cast<size_t>(glyphBytes(s));
    if (!loadGlyphMatrix(name, source.matrix) || source.matrix.size() < needed) {
        HX_WARNING("double-byte glyphs are off: the glyph matrix \"%s\" is missing or shorter than %zu bytes",
                   name.toUtf8().c_str(), needed);
        source.matrix.clear();
        return false;
    }
    return true;
}

bool DoubleByteGlyphs::loadGlyphMatrix(const WideString& name, std::vector<uint8_t>& bytes)
{
    RefPtr<File> file = fileManager.open(name, openRead);
    return file && readAll(*file, bytes);
}

bool DoubleByteGlyphs::openCache()
{
    RefPtr<File> file = fileManager.open(cachePath_, openRead);
    if (!file) {
        // A first run: an empty cache is made now, so a folder that takes no
        // files shows before any glyph is drawn.
        file = fileManager.open(cachePath_, openAppend);
        // The game makes its user folder after its first fonts: the cache's
        // folder is made here when it is not there yet.
        WideString folder;
        splitPath(cachePath_, &folder, nullptr, nullptr);
        if (!file && !folder.isEmpty() && fileManager.makeFolder(folder))
            file = fileManager.open(cachePath_, openAppend);
        if (!file) {
            HX_WARNING("double-byte glyphs are off: the glyph cache \"%s\" cannot be opened",
                       cachePath_.toUtf8().c_str());
            return false;
        }
        return true;
    }
    std::vector<uint8_t> bytes;
    bool whole = file->length() <= kLargestCache && readAll(*file, bytes);
    if (!whole)
        HX_WARNING("the glyph cache \"%s\" cannot be read: it is made again", cachePath_.toUtf8().c_str());
    // Gives up the reading reference before rewriteCache opens the same path for writing.
    file = nullptr;
    // Records appended after a damaged or cut one would never be read
    // again: the cache is written anew from the records that could be read.
    whole = whole && readCacheRecords(bytes);
    // When the file was too large or unreadable the tables are still empty, so this leaves a cache
    // without records.
    if (!whole)
        rewriteCache();
    return true;
}

// Fills the tables from records of a length word, size, key and picture; the length counts all but
// itself, so a 100-byte picture has length 108 and takes 112 bytes. False when something was cut
// or damaged, though the good records are kept.
bool DoubleByteGlyphs::readCacheRecords(std::span<const uint8_t> bytes)
{
    ByteReader reader(bytes.data(), bytes.size());
    bool whole = true;
    while (reader.remaining() > 0) {
        const uint32_t length = reader.u32();
        if (!reader.ok() || length > reader.remaining()) {
            // A cut record ends the cache.
            whole = false;
            break;
        }
        // Taken before the record is judged, so the reader already stands at the next record when
        // this one is skipped.
        const uint8_t* record = reader.bytes(length);
        if (length < kRecordHead || length > recordBufferSize) {
            whole = false;
            continue;
        }
        ByteReader fields(record, length);
        const int32_t size = static_cast<int32_t>(fields.u32());
        const uint32_t key = fields.u32();
        Source* source = nullptr;
        for (Source& candidate : sources_) {
            if (candidate.size == size)
                source = &candidate;
        }
        if (!fields.ok() || source == nullptr || key >= source->table.size()) {
            whole = false;
            continue;
        }
        // A duplicate is no damage: it is passed over without asking for a rewrite.
        if (source->table[key])
            continue; // an earlier record of the key holds it
        RefPtr<ImageZAR> picture = ImageZAR::constructEmpty();
        size_t offset = kRecordHead;
        // The picture must end exactly where the record does and have the size the record names,
        // or it would be served at the wrong size.
        if (!picture->readFromMemory(std::span<const uint8_t>(record, length), offset) || offset != length ||
            picture->width() != size || picture->height() != size) {
            whole = false;
            continue;
        }
        source->table[key] = picture;
    }
    return whole;
}

int32_t DoubleByteGlyphs::heldCount() const
{
    int32_t count = 0;
    for (const Source& source : sources_) {
        for (const RefPtr<ImageZAR>& picture : source.table)
            count += picture ? 1 : 0;
    }
    return count;
}

// The table owns the picture it returns. A failed build leaves the entry null, so the next request
// tries again.
ImageZAR* DoubleByteGlyphs::glyph(uint32_t code, int32_t size)
{
    const int32_t index = doubleByteGlyphIndex(code);
    Source* source = sourceOf(size);
    // A code past the matrix's glyphs (the 24-pixel matrix stops short of
    // the grid's end) has no picture.
    if (source == nullptr || index < 0 || static_cast<size_t>(index) >= source->table.size())
        return nullptr;
    RefPtr<ImageZAR>& entry = source->table[static_cast<size_t>(index)];
    if (!entry) {
        entry = build(*source, index);
        if (!entry)
            return nullptr;
        ++built_;
        std::vector<uint8_t> record;
        // A picture that does not fit a record is still returned and kept in memory; it just isn't
        // cached.
        if (writeRecord(*source, index, *entry, record))
            append(record);
    }
    return entry.get();
}

// Draws the glyph's bits into the size's work image and converts that. The image is shared by all
// glyphs of the size, which works because each pixel is overwritten, clear ones included.
RefPtr<ImageZAR> DoubleByteGlyphs::build(Source& source, int32_t index)
{
    const int32_t s = source.size;
    const int32_t groupBytes = (s + 7) / 8;
    const uint8_t* bits = source.matrix.data() + static_cast<size_t>(index) * static_cast<size_t>(glyphBytes(s));
    {
        Image::Access access(source.work.get());
        if (!access.ok())
            return nullptr;
        static constexpr uint8_t kInk[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        static constexpr uint8_t kClear[4] = {0, 0, 0, 0};
        for (int32_t y = 0; y < s; ++y) {
            uint8_t* row = source.work->row(y);
            for (int32_t x = 0; x < s; ++x) {
                // Each group of bytes runs down one column, top bit first.
                const uint8_t byte = bits[x * groupBytes + y / 8];
                const bool set = (byte >> (7 - y % 8)) & 1;
                std::memcpy(row + 4 * x, set ? kInk : kClear, 4);
            }
        }
    }
    return ImageZAR::constructFromImage(source.work.get(), 1);
}

bool DoubleByteGlyphs::writeRecord(const Source& source, int32_t index, const ImageZAR& picture,
                                   std::vector<uint8_t>& out) const
{
    const size_t pictureBytes = picture.memoryFormSize();
    // The same limit that readCacheRecords applies; a larger record would be rejected on the next
    // load and force a rewrite.
    if (pictureBytes + kRecordHead > recordBufferSize)
        return false;
    out.clear();
    putU32(out, static_cast<uint32_t>(pictureBytes + kRecordHead));
    putU32(out, static_cast<uint32_t>(source.size));
    putU32(out, static_cast<uint32_t>(index));
    const size_t start = out.size();
    out.resize(start + pictureBytes);
    size_t offset = start;
    // The 12 bytes of head are in place and the picture must fill the rest exactly, so the length
    // word holds true.
    return picture.writeToMemory(out, offset) && offset == out.size();
}

void DoubleByteGlyphs::append(const std::vector<uint8_t>& record)
{
    if (!appending_)
        return;
    RefPtr<File> file = fileManager.open(cachePath_, openAppend);
    const int32_t n = static_cast<int32_t>(record.size());
    if (!file || file->write(record.data(), n) != n || file->flush() != 0) {
        // The glyph still draws; it is built again by the next run.
        HX_WARNING("the glyph cache \"%s\" cannot be written: glyphs are no longer cached",
                   cachePath_.toUtf8().c_str());
        // A record written in part would spoil the reading of those after it, so the first failure
        // ends appending until the next load.
        appending_ = false;
    }
}

// Replaces the file with the pictures now in the tables, by size and then index, so that later
// appends follow whole records. On failure appending stops, as the old contents may still be
// damaged.
void DoubleByteGlyphs::rewriteCache()
{
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> record;
    for (const Source& source : sources_) {
        for (size_t i = 0; i < source.table.size(); ++i) {
            if (source.table[i] && writeRecord(source, static_cast<int32_t>(i), *source.table[i], record))
                bytes.insert(bytes.end(), record.begin(), record.end());
        }
    }
    RefPtr<File> file = fileManager.open(cachePath_, openWrite);
    const int32_t n = static_cast<int32_t>(bytes.size());
    if (!file || file->write(bytes.data(), n) != n || file->flush() != 0) {
        HX_WARNING("the glyph cache \"%s\" cannot be written: glyphs are no longer cached",
                   cachePath_.toUtf8().c_str());
        appending_ = false;
    }
}

} // namespace halcyx
