#pragma once
// The double-byte (GB2312) glyphs shared by every font: set up once when the
// first font is made, and drawn for codes of two characters of 160 to 255.
// Glyph pictures come from three 1-bit glyph matrices (12, 16 and 24 pixels
// square), are encoded the first time they are drawn and kept for the run,
// and are appended to a cache file that later runs read back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "halcyx/image/Image.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

// A text starting with these 7 characters is drawn and measured without
// them; while it is drawn, fonts of 24 pixels or more use 24-pixel glyphs.
inline constexpr char16_t markedTextMarker[] = u"~ZQWPPP";
inline constexpr uint32_t markedTextMarkerLength = 7;

// The cache of built glyphs, in the user folder.
inline constexpr char16_t doubleByteGlyphCache[] = u"user/font.pkg";

// True when the text starts with the marker.
bool hasMarkedTextMarker(const char16_t* text, uint32_t length);
// Makes the double-byte glyph sources ready (once per process); a missing
// source leaves every double-byte code drawing nothing, with one warning.
void initDoubleByteGlyphs();
// Makes initDoubleByteGlyphs load nothing: for tools that draw no
// double-byte text and must leave no glyph cache behind.
void keepDoubleByteGlyphsOff();
// The glyph index of a double-byte code: (hi - 0xA1) x 94 + (lo - 0xA1) for
// both bytes within 0xA1..0xFE; -1 for any other code (above 0xFFFF among them).
int32_t doubleByteGlyphIndex(uint32_t code);
// The glyph of a double-byte code at a size (12, 16 or 24), or null (borrowed);
// null for a code without glyph index or another size, and while the sources are off.
ImageZAR* getDoubleByteGlyph(uint32_t code, int32_t size);

// The glyph sources and tables of one run (the process keeps one set).
class DoubleByteGlyphs {
public:
    // Bytes of one record buffer: a cache record longer than this is skipped.
    static constexpr size_t recordBufferSize = 1048576;

    // Glyphs a size's matrix holds (8836 at 12 and 16 pixels, 8334 at 24); 0 for another size.
    static int32_t glyphCount(int32_t size);
    // Bytes of one glyph in a size's matrix (24, 32, 72); 0 for another size.
    static int32_t glyphBytes(int32_t size);
    // The file name of a size's work image ("Chinese12.png", ...).
    static WideString workImageName(int32_t size);
    // The file name of a size's glyph matrix ("GLYPHMATRIX12.zqw", ...).
    static WideString matrixName(int32_t size);

    // Empty tables, no sources: every glyph is null until load succeeds.
    DoubleByteGlyphs();

    // Reads a glyph matrix's bytes through the file manager; false when it does not open or read.
    static bool loadGlyphMatrix(const WideString& name, std::vector<uint8_t>& bytes);
    // Loads the work images and matrices through the file manager and reads
    // the cache (made empty when absent); false, with one warning, when any
    // of them is missing or unfit: the glyphs stay off.
    bool load(const WideString& cachePath);
    // True once load succeeded.
    bool ready() const { return ready_; }
    // The glyph of a double-byte code at a size, built and appended to the
    // cache when the table has none; null as getDoubleByteGlyph says.
    ImageZAR* glyph(uint32_t code, int32_t size);
    // Places the well-formed records of a cache's bytes in the tables (the
    // first record of a key wins); true when every byte belonged to one.
    bool readCacheRecords(std::span<const uint8_t> bytes);
    // Glyphs built from the matrices (not found in the cache) since load.
    int32_t builtCount() const { return built_; }
    // Glyphs held in the tables.
    int32_t heldCount() const;

private:
    // One size's sources and table.
    struct Source {
        int32_t size = 0;
        RefPtr<Image> work;
        std::vector<uint8_t> matrix;
        std::vector<RefPtr<ImageZAR>> table;
    };

    // Drops sources, tables and cache path.
    void clear();
    // The source of a size once loaded; null before or for another size.
    Source* sourceOf(int32_t size);
    // Loads a size's work image and matrix; false with a warning.
    bool loadSource(Source& source);
    // Reads the cache file, made empty when absent; false with a warning when it cannot be had.
    bool openCache();
    // Encodes a glyph from its matrix bits through the work image.
    RefPtr<ImageZAR> build(Source& source, int32_t index);
    // The record of a glyph: length, size, key, memory form; false when it does not fit the buffer.
    bool writeRecord(const Source& source, int32_t index, const ImageZAR& picture, std::vector<uint8_t>& out) const;
    // Appends a record to the cache; after a failure (one warning) nothing more is appended.
    void append(const std::vector<uint8_t>& record);
    // Writes every held glyph as the whole cache, replacing a damaged one.
    void rewriteCache();

    std::array<Source, 3> sources_;
    WideString cachePath_;
    bool ready_ = false;
    bool appending_ = true;
    int32_t built_ = 0;
};

} // namespace halcyx
