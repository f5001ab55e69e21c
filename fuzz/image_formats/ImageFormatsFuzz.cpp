// Feeds arbitrary bytes to the image readers: once through the format
// manager's detection (single and all-images reads), then to every device
// directly, so each reader sees every input whatever its first bytes say.
// Images that come back are walked pixel by pixel.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "halcyx/file/RamFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/imageformat/BmpFormat.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/imageformat/JpegFormat.h"
#include "halcyx/imageformat/PcxFormat.h"
#include "halcyx/imageformat/PngFormat.h"
#include "halcyx/imageformat/TargaFormat.h"
#include "halcyx/imageformat/ZARFormat.h"
#include "halcyx/memory/ErrorReport.h"

using namespace halcyx;

namespace {

int32_t quiet(const char*)
{
    return 0;
}

// Reads every pixel of small images and the first and last rows of large
// ones, so a bad buffer shows.
uint32_t touch(Image* image)
{
    uint32_t sum = 0;
    if (!image)
        return sum;
    Image::Access access(image);
    if (!access.ok())
        return sum;
    const int32_t h = image->height();
    if (image->width() <= 0 || h <= 0)
        return sum;
    const bool small = int64_t(image->width()) * h <= (int64_t(1) << 20);
    for (int32_t y = 0; y < h; y += (small || y + 1 == h) ? 1 : h - 1 - y)
        for (int32_t x = 0; x < image->width(); ++x)
            sum += image->getPixel(Point{x, y}).value();
    return sum;
}

struct Devices {
    Devices()
    {
        warningChannel.setHandler(quiet);
        list = {makeRef<BmpFormat>(),   makeRef<PngFormat>(), makeRef<JpegFormat>(),
                makeRef<TargaFormat>(), makeRef<PcxFormat>(), makeRef<ZARFormat>()};
        for (const RefPtr<ImageFormatDevice>& device : list)
            manager.addDevice(device.get());
    }
    std::vector<RefPtr<ImageFormatDevice>> list;
    ImageFormatManager manager;
};

// Runs f over a fresh stream on the bytes.
template <class F> void withStream(std::vector<uint8_t>& bytes, F f)
{
    auto file = makeRef<RamFile>();
    file->open(bytes.data(), static_cast<int32_t>(bytes.size()));
    BIStream in(file.get(), true);
    f(in);
}

volatile uint32_t sink;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Devices devices;
    std::vector<uint8_t> bytes(data, data + size);

    withStream(bytes, [](BIStream& in) {
        RefPtr<Image> image = devices.manager.readImage(in);
        sink = touch(image.get());
    });
    withStream(bytes, [](BIStream& in) {
        std::vector<RefPtr<Image>> images;
        devices.manager.readImages(in, images);
        for (const RefPtr<Image>& image : images)
            sink = touch(image.get());
    });
    for (const RefPtr<ImageFormatDevice>& device : devices.list) {
        withStream(bytes, [&](BIStream& in) {
            RefPtr<Image> image = device->read(in);
            sink = touch(image.get());
        });
    }
    withStream(bytes, [](BIStream& in) {
        std::vector<RefPtr<Image>> images;
        PngFormat().readAll(in, images);
        for (const RefPtr<Image>& image : images)
            sink = touch(image.get());
    });
    return 0;
}
