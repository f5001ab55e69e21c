#pragma once
// The one place where image files become images: a list of format devices,
// tried in registration order, that recognise a file by its first bytes
// (never by its name).
#include <cstdint>
#include <vector>

#include "halcyx/memory/ObjectManager.h"
#include "halcyx/image/Image.h"
#include "halcyx/imageformat/ImageFormatDevice.h"

namespace halcyx {

class BIStream;

class ImageFormatManager : public ObjectManager {
public:
    // No devices, largest header size 0.
    ImageFormatManager();
    // Releases every device.
    ~ImageFormatManager() override;

    // "ImageFormatManager".
    WideString className() const override;
    // Registers the standard formats in match order; fatal error when the file
    // manager has not been created.
    bool create() override;
    // Nothing.
    void destroy() override;
    // Appends a device (retained); null is ignored. Raises the largest header size.
    virtual void addDevice(ImageFormatDevice* device);
    // Releases and removes every entry of the device; null is ignored. The
    // largest header size never shrinks.
    virtual void removeDevice(ImageFormatDevice* device);
    // The devices in match order (no references added).
    virtual void getDevices(std::vector<ImageFormatDevice*>& devices) const;

    // The greatest header size of every device ever added.
    uint32_t largestHeaderSize() const { return largestHeaderSize_; }

    // The first device whose header test accepts the stream's first bytes
    // (not retained); the stream is moved back to where it was. Null with a warning.
    ImageFormatDevice* findFormat(BIStream& in);
    // One image read by the matching device; null when none matches or the read fails.
    RefPtr<Image> readImage(BIStream& in);
    // Every image the matching device reads into the vector; the count (0 when none matches).
    int32_t readImages(BIStream& in, std::vector<RefPtr<Image>>& images);
    // Opens the name through the file manager and reads one image; null
    // (without a message) when the file does not open.
    RefPtr<Image> loadImage(const WideString& name);
    // Empties the vector, then as loadImage with readImages.
    int32_t loadImages(const WideString& name, std::vector<RefPtr<Image>>& images);

    // readImage, with any image but a ZAR one encoded into a new ImageZAR with the flags.
    RefPtr<Image> readImageZAR(BIStream& in, uint8_t flags);
    // The cached image of a name (getProxy) is ProxyMapCache::getProxy, in the proxy layer above this one.

private:
    uint32_t largestHeaderSize_ = 0;
};

// The one image format manager of the process.
extern ImageFormatManager imageFormatManager;

} // namespace halcyx
