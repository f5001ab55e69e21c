#pragma once
// The engine's own image kind: a palettised picture with per-pixel alpha,
// held as run-length coded lines (transparent, opaque, translucent and
// shadow runs). Built once, by encoding another image or by reading the
// "<zar>" stream form or the memory form, and only read from then on: its
// pixels can be queried, decoded into ordinary images and drawn onto 16- and
// 32-bit images by the span blitters. Run data that comes from outside is
// checked when it is read, so every reader can trust the runs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "halcyx/image/Image.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class BIStream;
class BOStream;
struct ZarRunCursor;
struct ZarExpansion;

class ImageZAR : public Image {
public:
    // Newest version of the stream form, and the oldest one read.
    static constexpr int32_t StreamVersion = 4;
    static constexpr int32_t OldestStreamVersion = 2;
    // Largest width or height a stored picture may have, as for the other image readers.
    static constexpr int32_t MaxSide = 65535;

    // Construction.

    // 0 x 0, no palette, no runs.
    ImageZAR();
    // A new image encoding an image of any depth (encode).
    static RefPtr<ImageZAR> constructFromImage(Image* image, uint8_t flags);
    // A new image encoding a colour image with a separate alpha image (encodeWithAlpha).
    static RefPtr<ImageZAR> constructFromImageWithPalette(Image* colour, Image* alpha, uint8_t flags);
    // A new empty image, to be filled by read or readFromMemory.
    static RefPtr<ImageZAR> constructEmpty();

    // Encoding; each returns success.

    // 32 bits: with an alpha image split (flags set) or taken from it; 8 bits:
    // as indices; other depths: palettised first.
    bool encode(Image* image, uint8_t flags);
    // A colour image with an alpha image of the same size.
    bool encodeWithAlpha(Image* colour, Image* alpha, uint8_t flags);
    // An 8-bit image as palette indices, with an 8-bit alpha image or none (all opaque).
    bool encodeIndexed(Image* image, Image* alpha);

    // Queries.

    // The pixel's colour: palette colour with the run's alpha; 0 without a
    // palette, for transparent pixels and outside the image.
    Color32 getPixel(const Point& p) const override;
    // Does nothing: a ZAR image is not drawn into.
    void setPixel(const Point& p, const Color32& colour) override;
    // Bytes of the runs plus the palette's memory usage plus 16.
    uint32_t memorySize() const override;
    // A new Image32 holding the pixels of the rectangle (outside the image: 0).
    RefPtr<Image32> decodeToImage32(const Rect& rect) const;
    // A new Image8Pal (a copy of the palette) and Image8Gray holding the
    // indices and alpha values of the rectangle.
    void decodeToImage8(const Rect& rect, RefPtr<Image8Pal>& indices, RefPtr<Image8Gray>& alpha) const;

    // Drawing.

    // Draws the image (or a source rectangle of it) at a point of a 16- or
    // 32-bit image, under the ZAR draw state.
    void copyTo(Image* destination, const Point& at, const Rect* source, const Rect* clip);
    // Opacity 255, every other draw setting off or 0 (corner lights kept); false.
    static bool resetDrawState();
    // Stores the corner lights (top-left, top-right, bottom-right, bottom-left) and turns light on.
    static void setCornerLight(const Color32& topLeft, const Color32& topRight, const Color32& bottomRight,
                               const Color32& bottomLeft);

    // The opaque pixels expanded for plain draws onto 32-bit images.

    // The image's pixels through a table of 256 32-bit destination values
    // (width x height values, row by row; only opaque pixels are meaningful),
    // or null while none is kept for exactly this table. Made on the second
    // draw in a row with the same table, dropped when the image is refilled or
    // another table comes, and the least recently used ones dropped while all
    // together exceed the byte limit. Drawing is single-threaded; so is this.
    const uint32_t* expandedPixels(const uint8_t* table) const;
    // Per line of the expansion: 1 when the line is opaque from edge to edge.
    const uint8_t* expandedOpaqueLines() const;
    // The byte limit of all expansions at start.
    static constexpr size_t DefaultExpansionLimit = size_t{32} << 20;
    // Sets the byte limit of all expansions; lowering it drops the oldest.
    static void setExpansionLimit(size_t bytes);
    // Bytes all expansions hold now, and how many were dropped for the limit so far.
    static size_t expansionBytes();
    static uint64_t expansionsDropped();

    // Streams and memory blocks.

    // Writes the stream form, version 4; false when the stream failed.
    bool write(BOStream& out) const;
    // Reads the stream form, versions 2 to 4. A wrong tag or version leaves the
    // image unchanged; damaged data leaves it empty. Failures warn, set the
    // stream's fail state and return false.
    bool read(BIStream& in);
    // Writes a u32 count, then each image's stream form.
    static bool writeList(const std::vector<RefPtr<ImageZAR>>& images, BOStream& out);
    // Reads a list written by writeList; false (the list holding the images read
    // before) when one fails.
    static bool readList(BIStream& in, std::vector<RefPtr<ImageZAR>>& images);
    // Bytes the memory form takes.
    size_t memoryFormSize() const;
    // Writes the memory form at the offset and advances it; false (nothing
    // written) when the buffer has no room.
    bool writeToMemory(std::span<uint8_t> buffer, size_t& offset) const;
    // Reads the memory form at the offset and advances it; false with a warning
    // (the offset kept, the image empty) when the block is short or damaged.
    bool readFromMemory(std::span<const uint8_t> buffer, size_t& offset);

    // Fields.

    // Palette index whose colour every shadow pixel takes.
    uint8_t shadowIndex() const { return shadowIndex_; }
    // Byte offset of each line's first run within the run data (may be empty until needed).
    const std::vector<int32_t>& lineOffsets() const { return lineOffsets_; }
    // The runs of all lines.
    const std::vector<uint8_t>& runData() const { return runData_; }

protected:
    ~ImageZAR() override;

private:
    // Rebuilds the line-offset table when it is empty; true when every line can be read.
    bool prepareLines() const;
    // Sets width and height (the runs must be made to fit).
    void setZarSize(const Size& size);
    // After an encode or read: pixel pointer on the runs, pitch 0, depth 0, name "zar".
    void finishFormat();
    // Drops size, runs and offsets after a refused read.
    void makeEmpty();
    // Checks runs just read (and a line-offset table, when one was read)
    // against the size; warns and returns false when they do not fit.
    bool acceptRuns(const std::vector<int32_t>* offsets);
    // The palette colour of an index (black past the palette's end).
    Color32 paletteColour(uint8_t index) const;
    // The colour of the pixel at a run cursor.
    Color32 colourAt(const ZarRunCursor& cursor) const;
    // Walks the runs of the rectangle's pixels that lie on the image, line by
    // line: visit(line, column, cursor), counted from the rectangle's corner.
    // Nothing without a palette or when the lines cannot be read.
    template <class Visit> void walkRect(const Rect& rect, Visit visit) const;
    // Forgets the expansion, e.g. when the runs are refilled.
    void dropExpansion() const;
    // Fills the expansion's pixels and line flags from the runs.
    void expand(ZarExpansion& expansion) const;
    friend struct ZarExpansionList;

    uint8_t shadowIndex_ = 0;
    mutable std::vector<int32_t> lineOffsets_;
    std::vector<uint8_t> runData_;
    // The runs cover every line exactly (a finished encode or a checked read).
    bool runsValid_ = false;
    // The opaque pixels expanded for the last table drawn with (null until a draw).
    mutable std::unique_ptr<ZarExpansion> expansion_;
    // Fingerprint of the table of the last draw that found no expansion (0: none).
    mutable uint64_t expansionCandidate_ = 0;
};

} // namespace halcyx
