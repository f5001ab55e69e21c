/*
 * Recognises tagged images by their first six bytes and leaves the decoding to the image class.
 */
#include "halcyx/imageformat/ZARFormat.h"

#include <cstring>

#include "halcyx/format/BIStream.h"
#include "halcyx/image/ImageZAR.h"

namespace halcyx {

WideString ZARFormat::className() const
{
    return WideString("ZARFormat");
}

bool ZARFormat::matchesHeader(const uint8_t* header) const
{
    // Six bytes take in the literal's closing NUL.
    return std::memcmp(header, "<zar>", 6) == 0;
}

uint32_t ZARFormat::headerSize() const
{
    return 6;
}

String ZARFormat::name() const
{
    return String("zar");
}

RefPtr<Image> ZARFormat::read(BIStream& in)
{
    return catchAllocation("halcyx/format/format_manager", __LINE__, RefPtr<Image>(), [&] {
        RefPtr<ImageZAR> image = ImageZAR::constructEmpty();
        image->read(in);
        // Only the stream's state decides: after a failed read the image is dropped.
        return in.failed() ? RefPtr<Image>() : RefPtr<Image>(std::move(image));
    });
}

} // namespace halcyx
