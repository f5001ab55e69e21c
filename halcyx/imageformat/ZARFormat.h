#pragma once
// The engine's own run-length images, "<zar>" files: recognised by their
// tagged header and read by the ZAR image itself.
#include "halcyx/imageformat/ImageFormatDevice.h"

namespace halcyx {

class ZARFormat : public ImageFormatDevice {
public:
    // "ZARFormat".
    WideString className() const override;
    // "<zar>" followed by a NUL.
    bool matchesHeader(const uint8_t* header) const override;
    // 6.
    uint32_t headerSize() const override;
    // An ImageZAR read from the stream, tagged header included; null when the stream fails.
    RefPtr<Image> read(BIStream& in) override;
    // "zar".
    String name() const override;
};

} // namespace halcyx
