#pragma once
// Truevision Targa images in their true-colour forms: 24 or 32 bits,
// uncompressed (type 2) or run-length coded (type 10), no colour map.
#include "halcyx/imageformat/ImageFormatDevice.h"

namespace halcyx {

class BOStream;

class TargaFormat : public ImageFormatDevice {
public:
    // "TargaFormat".
    WideString className() const override;
    // Colour-map type 0, image type 2 or 10, depth 24 or 32.
    bool matchesHeader(const uint8_t* header) const override;
    // 17.
    uint32_t headerSize() const override;
    // An Image32 (alpha 255 from 24-bit files); a truncated file still gives
    // its image, the missing pixels zero, with a warning. Null on failure.
    RefPtr<Image> read(BIStream& in) override;
    // "tga".
    String name() const override;

    // Writes the image bottom-up as an uncompressed 24-bit file, or 32-bit
    // when withAlpha is non-zero; returns the bytes written, 0 when refused.
    static int32_t write(Image& image, BOStream& out, uint8_t withAlpha);

private:
    RefPtr<Image> readImage(BIStream& in);
};

} // namespace halcyx
