#pragma once
// JFIF images through the system's JPEG library: 3-component images are read
// into Image24, any image is written as a 24-bit JPEG. A corrupt or short file
// ends the read without an image and with a warning.
#include "halcyx/imageformat/ImageFormatDevice.h"

namespace halcyx {

class BOStream;
class Status;

class JpegFormat : public ImageFormatDevice {
public:
    // "JpegFormat".
    WideString className() const override;
    // FF D8 FF E0, then "JFIF" at offset 6.
    bool matchesHeader(const uint8_t* header) const override;
    // 10.
    uint32_t headerSize() const override;
    // An Image24; null for other component counts, and for files the library
    // found damaged or short.
    RefPtr<Image> read(BIStream& in) override;
    // "jpeg".
    String name() const override;

    // Writes the image at the quality (0-100), telling the status after every
    // scanline; returns the bytes written, 0 when the library refuses the image.
    static int32_t write(Image& image, BOStream& out, uint8_t quality, Status& status);
};

} // namespace halcyx
