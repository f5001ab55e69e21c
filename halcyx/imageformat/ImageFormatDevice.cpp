#include "halcyx/imageformat/ImageFormatDevice.h"

#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

int32_t ImageFormatDevice::readAll(BIStream& in, std::vector<RefPtr<Image>>& images)
{
    images.clear();
    if (RefPtr<Image> image = read(in))
        images.push_back(std::move(image));
    return static_cast<int32_t>(images.size());
}

bool ImageFormatDevice::acceptSize(int64_t width, int64_t height, const char* source, long line)
{
    // Sizes come from files: refuse what no picture of the game needs before
    // anything is allocated for it.
    if (width >= 1 && height >= 1 && width <= MaxSide && height <= MaxSide && width * height <= MaxPixels)
        return true;
    reportErrorAt(warningChannel, source, line, "Refused an image of %lld x %lld pixels", static_cast<long long>(width),
                  static_cast<long long>(height));
    return false;
}

} // namespace halcyx
