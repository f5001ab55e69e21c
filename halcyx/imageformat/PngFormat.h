#pragma once
// PNG images through the system's PNG library (reading only). A corrupt or
// short file ends the read without an image and with a warning.
#include "halcyx/imageformat/ImageFormatDevice.h"

namespace halcyx {

class PngFormat : public ImageFormatDevice {
public:
    // "PngFormat".
    WideString className() const override;
    // The 8-byte PNG signature.
    bool matchesHeader(const uint8_t* header) const override;
    // 8.
    uint32_t headerSize() const override;
    // One image: Image8Gray, Image24, Image8Pal (256 colours) or Image32 (with alpha).
    RefPtr<Image> read(BIStream& in) override;
    // The colour image, then for files with alpha a separate Image8Gray of the
    // alpha values; returns the count (0, 1 or 2).
    int32_t readAll(BIStream& in, std::vector<RefPtr<Image>>& images) override;
    // "png".
    String name() const override;

    // Decodes the stream; in split mode the alpha of grey-alpha and colour-alpha
    // files goes into its own image. True when a colour image was made.
    static bool decode(BIStream& in, RefPtr<Image>& colour, RefPtr<Image>& alpha, bool split);
};

} // namespace halcyx
