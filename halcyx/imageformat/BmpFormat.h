#pragma once
// Windows and OS/2 bitmaps: 8-bit palettised (uncompressed or RLE8) and
// 24-bit uncompressed, rows stored bottom-up.
#include "halcyx/imageformat/ImageFormatDevice.h"

namespace halcyx {

class BOStream;

class BmpFormat : public ImageFormatDevice {
public:
    // "BmpFormat".
    WideString className() const override;
    // Bytes 0 and 1 are 'B' and 'M'.
    bool matchesHeader(const uint8_t* header) const override;
    // 2.
    uint32_t headerSize() const override;
    // An Image8Pal (palette of 256 entries) or an Image24; null on failure.
    RefPtr<Image> read(BIStream& in) override;
    // "bmp".
    String name() const override;

    // Writes an 8-bit image with a palette as an 8-bit bitmap, any other as a
    // 24-bit one; returns the bytes written, 0 when the image cannot be locked.
    static int32_t write(Image& image, BOStream& out);

private:
    RefPtr<Image> readImage(BIStream& in);
};

} // namespace halcyx
