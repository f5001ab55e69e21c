#include "halcyx/imageformat/ImageFormatManager.h"

#include <algorithm>

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/imageformat/BmpFormat.h"
#include "halcyx/imageformat/JpegFormat.h"
#include "halcyx/imageformat/PcxFormat.h"
#include "halcyx/imageformat/PngFormat.h"
#include "halcyx/imageformat/TargaFormat.h"
#include "halcyx/imageformat/ZARFormat.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

// Part of the report format: this source name, not __FILE__.
const char* const kSource = "halcyx/format/format_manager";

} // namespace

ImageFormatManager imageFormatManager;

ImageFormatManager::ImageFormatManager() = default;

ImageFormatManager::~ImageFormatManager() = default;

WideString ImageFormatManager::className() const
{
    return WideString("ImageFormatManager");
}

bool ImageFormatManager::create()
{
    if (!fileManager.isCreated()) {
        reportErrorAt(fatalChannel, kSource, __LINE__, "fileManager not created");
        return false;
    }
    addDevice(makeRef<BmpFormat>().get());
    addDevice(makeRef<PngFormat>().get());
    addDevice(makeRef<JpegFormat>().get());
    addDevice(makeRef<TargaFormat>().get());
    addDevice(makeRef<PcxFormat>().get());
    addDevice(makeRef<ZARFormat>().get());
    return true;
}

void ImageFormatManager::destroy()
{
}

void ImageFormatManager::addDevice(ImageFormatDevice* device)
{
    if (!device)
        return;
    objects_.add(device);
    largestHeaderSize_ = std::max(largestHeaderSize_, device->headerSize());
}

void ImageFormatManager::removeDevice(ImageFormatDevice* device)
{
    if (!device)
        return;
    objects_.remove(device);
    for (const RefPtr<Object>& entry : objects_)
        largestHeaderSize_ = std::max(largestHeaderSize_, static_cast<ImageFormatDevice*>(entry.get())->headerSize());
}

void ImageFormatManager::getDevices(std::vector<ImageFormatDevice*>& devices) const
{
    objects_.get(devices);
}

ImageFormatDevice* ImageFormatManager::findFormat(BIStream& in)
{
    const int32_t position = in.tell();
    const uint32_t n = largestHeaderSize_;
    std::vector<uint8_t> header(n + 1, 0);
    in.read(header.data(), static_cast<int32_t>(n));
    const auto k = static_cast<uint32_t>(in.lastReadCount());
    if (k == 0) {
        reportErrorAt(warningChannel, kSource, __LINE__, "Cannot read %u bytes of header during image load", n);
        return nullptr;
    }
    in.seek(position);
    if (ImageFormatDevice* device = objects_.findIf<ImageFormatDevice>([&](ImageFormatDevice* candidate) {
            return candidate->headerSize() <= k && candidate->matchesHeader(header.data());
        }))
        return device;
    reportErrorAt(warningChannel, kSource, __LINE__, "Could not match file format with any implemented device");
    return nullptr;
}

RefPtr<Image> ImageFormatManager::readImage(BIStream& in)
{
    ImageFormatDevice* device = findFormat(in);
    return device ? device->read(in) : RefPtr<Image>();
}

int32_t ImageFormatManager::readImages(BIStream& in, std::vector<RefPtr<Image>>& images)
{
    ImageFormatDevice* device = findFormat(in);
    return device ? device->readAll(in, images) : 0;
}

RefPtr<Image> ImageFormatManager::readImageZAR(BIStream& in, uint8_t flags)
{
    RefPtr<Image> image = readImage(in);
    if (!image || image->format().name == WideString("zar"))
        return image;
    return ImageFormatDevice::catchAllocation(kSource, __LINE__, RefPtr<Image>(), [&] {
        return RefPtr<Image>(ImageZAR::constructFromImage(image.get(), flags));
    });
}

RefPtr<Image> ImageFormatManager::loadImage(const WideString& name)
{
    RefPtr<File> file = fileManager.open(name, openRead);
    if (!file)
        return {};
    BIStream in(file.get(), true);
    file.reset();
    return readImage(in);
}

int32_t ImageFormatManager::loadImages(const WideString& name, std::vector<RefPtr<Image>>& images)
{
    images.clear();
    RefPtr<File> file = fileManager.open(name, openRead);
    if (!file)
        return 0;
    BIStream in(file.get(), true);
    file.reset();
    return readImages(in, images);
}

} // namespace halcyx
