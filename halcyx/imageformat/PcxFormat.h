#pragma once
// ZSoft paintbrush images: 8 bits per pixel, run-length coded lines, the
// 256-colour palette after the marker byte 12 at the end of the file.
#include "halcyx/imageformat/ImageFormatDevice.h"

namespace halcyx {

class BOStream;

class PcxFormat : public ImageFormatDevice {
public:
    // "PcxFormat".
    WideString className() const override;
    // Byte 0 is 10, byte 2 is 1, byte 3 is 8.
    bool matchesHeader(const uint8_t* header) const override;
    // 4.
    uint32_t headerSize() const override;
    // An Image8Pal with the file's 256 colours; null on failure.
    RefPtr<Image> read(BIStream& in) override;
    // "pcx".
    String name() const override;

    // Decodes one line of `stored` pixels and keeps the first `count` of them,
    // `step` bytes apart from `destination`; false when the stream fails.
    static bool decodeLine(BIStream& in, uint8_t* destination, uint16_t step, uint16_t count, uint16_t stored);
    // Writes an 8-bit image with a palette; returns the bytes written, 0 when
    // refused (other images, or sides above 65535).
    static int32_t write(Image& image, BOStream& out);

private:
    RefPtr<Image> readImage(BIStream& in);
};

} // namespace halcyx
