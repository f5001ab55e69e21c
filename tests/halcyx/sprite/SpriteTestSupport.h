#pragma once
// Helpers of the sprite tests: captured warnings, binary streams over bytes
// in memory, small ZAR pictures, PNG files written with the system library,
// and a file manager searching a scratch folder of the build.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx::test {

using Bytes = std::vector<uint8_t>;

// Warnings reported while a WarningCapture lives.
class WarningCapture {
public:
    WarningCapture();
    ~WarningCapture();
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;
    // True when a captured line contains the text.
    bool saw(const std::string& text) const;
    // Every captured line.
    const std::vector<std::string>& lines() const;

private:
    ReportHandler saved_;
};

// A binary output stream into a growing string.
class MemoryOutput {
public:
    MemoryOutput();
    BOStream& stream() { return out_; }
    // The bytes written so far.
    Bytes bytes() const;

private:
    RefPtr<StringFile> file_;
    BOStream out_;
};

// A binary input stream over a copy of the bytes.
class MemoryInput {
public:
    explicit MemoryInput(const Bytes& bytes);
    BIStream& stream() { return in_; }

private:
    RefPtr<StringFile> file_;
    BIStream in_;
};

// A w x h ZAR picture: palette index (x + y) % 4 of a 4-colour palette, all
// opaque except a transparent first column.
RefPtr<ImageZAR> makePicture(int32_t width, int32_t height);

// A 32-bit pixel: 0xAARRGGBB.
using Argb = uint32_t;
// Writes an RGBA PNG (or, with alpha false, an RGB one) of the pixels, row by row.
void writePng(const std::filesystem::path& path, int32_t width, int32_t height, const std::vector<Argb>& pixels,
              bool alpha = true);
// A w x h frame, transparent except the opaque rectangle [left, right) x [top, bottom) of the colour.
std::vector<Argb> frameWithBlock(int32_t width, int32_t height, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom, Argb colour);

// A scratch folder of the build (emptied) that the file manager searches;
// the image format manager is created once.
std::filesystem::path useScratchFolder(const std::string& name);

} // namespace halcyx::test
